// Shared pieces of the decoder tests: running this decoder over a whole stream, the conformance
// streams' location, and Debian's encoders for test signals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mpegaudio/MpaDecoder.h"

namespace mpatest {

struct MpaDecoded {
    bool ok = false;  // a header was found and the stream started
    MpaHeader header{};
    MpaOutputInfo info{};
    int frames = 0;
    size_t consumed = 0;  // stream bytes taken by frames (from the first header on)
    std::vector<int16_t> pcm;
    std::vector<double> sums;        // the synthesis sums of every sample, when asked for
    std::vector<int> frameChannels;  // each frame's own channel count
};

// Decodes from the first header until a frame call consumes nothing or the data ends. The
// stream is copied into a buffer with zeros after it, as the readers hold it.
MpaDecoded DecodeWithMpa(const std::vector<uint8_t>& stream, bool withSums = false);

std::vector<uint8_t> ReadBytes(const std::string& path);
std::vector<int16_t> ReadPcm16(const std::string& path);

// The conformance streams' folder, or empty when it is not on this machine.
std::string VectorDir();

// Runs a shell command line; true when it exits with 0.
bool Run(const std::string& command);

}  // namespace mpatest
