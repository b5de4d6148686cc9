// Any file through each of the four music stream readers: open, read to the end in uneven
// pieces, rewind and read again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kezlib/CBgmFile.h"
#include "kezlib/CMp3File.h"
#include "kezlib/CNp3File.h"
#include "kezlib/dx/CWaveFile.h"

namespace {

const std::string& InputPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("stream_readers_fuzz_" + std::to_string(getpid())))
            .string();
    return path;
}

void ReadThrough(CKezStreamReader& reader) {
    if (!reader.Open(InputPath().c_str())) return;
    std::vector<uint8_t> buffer(9000);
    for (int pass = 0; pass < 2; ++pass) {
        // Bounded: a file of a few kilobytes decodes to far less than this.
        for (int i = 0; i < 4000; ++i) {
            const uint32_t n = 1 + static_cast<uint32_t>((i * uint64_t{2654435761u}) % buffer.size());
            if (reader.Read(buffer.data(), n) == 0) break;
        }
        reader.Rewind();
    }
    reader.Seek(100);
    reader.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(InputPath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CBgmFile bgm;
    CMp3File mp3;
    CNp3File np3;
    CWaveFile wave;
    ReadThrough(bgm);
    ReadThrough(mp3);
    ReadThrough(np3);
    ReadThrough(wave);
    std::remove(InputPath().c_str());
    return 0;
}
