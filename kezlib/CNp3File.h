// The packed MPEG audio music stream ("np3"): a 104-byte header with the decoder's records, then
// MPEG audio frames, each stored with its first byte inverted.
//
// Header, little-endian: "NP30", the 18-byte format of the decoded PCM, 2 bytes not read, the
// frames' MpaHeader (14 int32), their MpaOutputInfo (6 int32).
#pragma once

#include <cstdint>

#include "kezlib/CMp3File.h"

class CNp3File : public CMp3File {
public:
    static constexpr uint32_t kHeaderSize = 104;

    CNp3File() = default;

    // Fails (reported) unless the header is whole, says "NP30", and its records describe a stream
    // the decoder can play with the stored output description and format.
    int Open(const char* name) override;

protected:
    bool FramesStartInverted() const override { return true; }
};
