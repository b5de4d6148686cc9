/*
 * Runs the project's own decoder over a whole stream in memory and gathers its samples, with small
 * helpers to read files, find the conformance streams and run shell commands. DecodeWithMpa finds
 * a header, starts the stream from it and then decodes frame by frame, moving on by the bytes each
 * call consumed. The decoder calls take no handle, so two decodes must not overlap.
 */
#include "mpeg/MpaTestKit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "mpegaudio/MpaProbe.h"

namespace mpatest {

MpaDecoded DecodeWithMpa(const std::vector<uint8_t>& stream, bool withSums) {
    MpaDecoded out;
    MpaInit();
    int32_t offset = 0;
    // The header is looked for in the first 1024 bytes only. If none is found there, the result
    // comes back with ok false.
    const int32_t head = static_cast<int32_t>(std::min<size_t>(stream.size(), 1024));
    if (!MpaFindHeader(stream.data(), head, &out.header, &offset)) return out;
    if (!MpaGetOutputInfo(out.header, &out.info) || !MpaStartStream(out.header)) return out;
    out.ok = true;
    // The zeros at the end keep the look at pos + 3 below inside the buffer, even when pos is the
    // stream's last byte.
    std::vector<uint8_t> input(stream.size() + static_cast<size_t>(out.info.inputBufferBytes) + 2, 0);
    std::copy(stream.begin(), stream.end(), input.begin());
    const size_t samples = static_cast<size_t>(out.info.pcmBytesPerFrame / 2);
    std::vector<int16_t> pcm(samples);
    std::vector<double> sums(samples);
    MpaSetSynthProbe(withSums ? sums.data() : nullptr);
    for (size_t pos = static_cast<size_t>(offset); pos < stream.size();) {
        // The top two bits of a header's fourth byte are the channel mode, and 3 means a single
        // channel: 0xC0 >> 6 is 3. It is read for each frame because it may differ from the first
        // header.
        const int frameChannels = (input[pos + 3] >> 6) == 3 ? 1 : 2;
        const MpaFrameResult r = MpaDecodeFrame(input.data() + pos, pcm.data());
        // Without this stop a frame that consumes nothing would be tried forever.
        if (r.consumed == 0) break;
        pos += static_cast<size_t>(r.consumed);
        out.consumed = pos - static_cast<size_t>(offset);
        ++out.frames;
        out.frameChannels.push_back(frameChannels);
        out.pcm.insert(out.pcm.end(), pcm.begin(), pcm.end());
        if (withSums) out.sums.insert(out.sums.end(), sums.begin(), sums.end());
    }
    // The probe points into the local sums vector, so it must be cleared before that goes away.
    // The early returns above come before it is set.
    MpaSetSynthProbe(nullptr);
    return out;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int16_t> ReadPcm16(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    std::vector<int16_t> pcm(bytes.size() / 2);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Low byte first: 0x34, 0x12 gives 0x1234. An odd last byte is dropped.
        pcm[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return pcm;
}

std::string VectorDir() {
    if (const char* dir = std::getenv("KEZ_MPEG_VECTORS")) return dir;
    const char* source = std::getenv("KEZ_SOURCE_DIR");
    if (!source) return {};
    const std::filesystem::path dir = std::filesystem::path(source) / ".." / "shared" / "mpeg-vectors";
    return std::filesystem::is_directory(dir) ? dir.lexically_normal().string() : std::string();
}

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace mpatest
