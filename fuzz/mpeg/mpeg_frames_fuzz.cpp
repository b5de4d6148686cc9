// Any bytes through the decoder: as a stream from its first header, and as the 80 bytes of stored
// MpaHeader and MpaOutputInfo records that NP30 files carry, followed by frames. Every buffer is
// exactly as long as the decoder may read, so the sanitizers see any step outside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mpegaudio/MpaDecoder.h"

namespace {

int32_t ReadI32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void DecodeAll(const MpaHeader& header, const uint8_t* data, size_t size) {
    MpaOutputInfo info;
    if (!MpaGetOutputInfo(header, &info) || !MpaStartStream(header)) return;
    std::vector<uint8_t> input(data, data + size);
    input.resize(size + static_cast<size_t>(info.inputBufferBytes) + 1, 0);
    std::vector<int16_t> pcm(static_cast<size_t>(info.pcmBytesPerFrame / 2));
    for (size_t pos = 0; pos < size;) {
        const MpaFrameResult r = MpaDecodeFrame(input.data() + pos, pcm.data());
        if (r.consumed == 0) break;
        if (r.pcmBytes != info.pcmBytesPerFrame || r.consumed < info.frameBytes) std::abort();
        pos += static_cast<size_t>(r.consumed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MpaInit();
    MpaHeader header;
    int32_t offset = 0;
    const int32_t probe = static_cast<int32_t>(size < 1024 ? size : 1024);
    if (MpaFindHeader(data, probe, &header, &offset))
        DecodeAll(header, data + offset, size - static_cast<size_t>(offset));
    if (size >= 80) {
        int32_t fields[14];
        for (ptrdiff_t i = 0; i < 14; ++i) fields[i] = ReadI32(data + 4 * i);
        MpaHeader stored{fields[0], fields[1], fields[2], fields[3],  fields[4],  fields[5],  fields[6],
                         fields[7], fields[8], fields[9], fields[10], fields[11], fields[12], fields[13]};
        DecodeAll(stored, data + 80, size - 80);
    }
    return 0;
}
