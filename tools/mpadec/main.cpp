// mpadec IN OUT.wav: decodes an MPEG audio file (Layer I, II or III, MPEG-1 or the low sampling
// rates) or an NP30 stream with the game's stream readers, and writes the PCM as a WAVE file.
// Exit codes: 0 done, 1 usage, 2 the input cannot be decoded, 3 the output cannot be written.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "kezlib/CMp3File.h"
#include "kezlib/CNp3File.h"
#include "kezlib/KezReport.h"
#include "platform/plat_audio_format.h"

namespace {

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool StartsWithNp30(const char* path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in && std::memcmp(magic, "NP30", 4) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mpadec IN OUT.wav\n");
        return 1;
    }
    // The readers' own report lines go to standard error.
    g_kezReportFlags = KEZ_REPORT_DEBUGGER;
    CMp3File mp3;
    CNp3File np3;
    CMp3File& reader = StartsWithNp30(argv[1]) ? np3 : mp3;
    if (!reader.Open(argv[1])) {
        std::fprintf(stderr, "mpadec: %s: no MPEG audio stream this decoder can play\n", argv[1]);
        return 2;
    }
    WAVEFORMATEX format{};
    reader.GetFormat(&format);
    std::vector<uint8_t> pcm;
    std::vector<uint8_t> chunk(1 << 16);
    for (uint32_t got; (got = reader.Read(chunk.data(), static_cast<uint32_t>(chunk.size()))) > 0;) {
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got);
        if (pcm.size() > 0xFFFFFF00u - chunk.size()) {
            std::fprintf(stderr, "mpadec: %s: more PCM than a WAVE file holds\n", argv[1]);
            return 2;
        }
    }
    if (pcm.empty()) {
        std::fprintf(stderr, "mpadec: %s: no frame decoded\n", argv[1]);
        return 2;
    }
    std::vector<uint8_t> file;
    const char* riff = "RIFF";
    file.insert(file.end(), riff, riff + 4);
    PutU32(file, static_cast<uint32_t>(4 + 8 + 16 + 8 + pcm.size()));
    const char* ids = "WAVEfmt ";
    file.insert(file.end(), ids, ids + 8);
    PutU32(file, 16);
    uint8_t fmt[plat::kWaveFormatBytes];
    plat::WriteWaveFormat(format, fmt);
    file.insert(file.end(), fmt, fmt + 16);
    const char* data = "data";
    file.insert(file.end(), data, data + 4);
    PutU32(file, static_cast<uint32_t>(pcm.size()));
    file.insert(file.end(), pcm.begin(), pcm.end());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "mpadec: %s: cannot be written\n", argv[2]);
        return 3;
    }
    std::printf("%s: %u Hz, %u channel(s), %zu bytes of PCM\n", argv[2], format.samplesPerSec,
                static_cast<unsigned>(format.channels), pcm.size());
    return 0;
}
