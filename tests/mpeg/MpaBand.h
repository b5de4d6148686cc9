// The part of the band this decoder decodes, for in-band comparisons with decoders that decode
// it all.
#pragma once

#include "mpegaudio/MpaDecoder.h"
#include "mpegaudio/MpaTables.h"

namespace mpatest {

// Share of the Nyquist band below the last decoded subband, leaving one subband for the filter
// bank's transition: Layer I and MPEG-1 Layer III never decode subband 31, low-rate Layer III
// keeps the lines below its last scale-factor band, Layer II decodes all its tables hold.
inline double DecodedBand(const MpaHeader& h) {
    if (h.layerCode == 2) return 1.0;
    int subbands = 31;
    if (h.layerCode == 1 && h.id == 0) subbands = kMpaL3LongBounds[1][h.sampleRateIndex][21] / 18;
    return (subbands - 1) / 32.0;
}

}  // namespace mpatest
