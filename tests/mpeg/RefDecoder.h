// The reference decoder of the accuracy tests and benchmarks: libmpg123 (test and benchmark
// builds only), decoding from memory to float at the stream's own rate and channel count, with
// gapless trimming off so that its output lines up frame for frame with ours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mpatest {

struct RefDecoded {
    bool ok = false;
    std::string error;
    int rate = 0;
    int channels = 0;
    std::vector<double> pcm;  // interleaved, full scale 32768
};

// `decoder` names one of libmpg123's decoders; "generic" gives results that do not depend on the
// machine, the empty string its fastest.
RefDecoded DecodeWithMpg123(const std::vector<uint8_t>& stream, const char* decoder = "generic");

// Decodes the whole stream and returns the sample count (for timing); 0 on failure.
size_t DecodeWithMpg123Timed(const uint8_t* data, size_t size, const char* decoder, float* scratch,
                             size_t scratchFloats);

}  // namespace mpatest
