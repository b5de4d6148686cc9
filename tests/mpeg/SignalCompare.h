// Comparing decoded signals: the RMS and peak of a difference, over the whole band or only below
// a cut-off, where a decoder drops the top of the band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mpatest {

struct Difference {
    double rms = 0.0;   // in 16-bit steps
    double peak = 0.0;  // largest single difference (whole band)
    size_t samples = 0;
};

// One channel of two interleaved signals, compared over the first `frames` sample frames.
// `band` is the kept part of the band, 0 < band <= 1 of the Nyquist frequency; below 1 the RMS is
// measured below band x Nyquist only (Blackman-Harris windowed spectra, half-overlapping blocks),
// and the peak still over the whole band.
Difference Compare(const double* a, const double* b, int channels, int channel, size_t frames,
                   double band = 1.0);

std::vector<double> ToDouble(const int16_t* pcm, size_t samples);

}  // namespace mpatest
