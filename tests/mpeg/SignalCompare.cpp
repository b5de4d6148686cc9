/*
 * Measures how far one channel of two interleaved signals differs, as a peak and an RMS. Compare
 * first takes the difference sample by sample; with the whole band kept, the RMS comes straight
 * from it. Below that, the RMS is built from the power of windowed blocks put through Fft, summing
 * the bins under the cut-off.
 */
#include "mpeg/SignalCompare.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace mpatest {

namespace {

// In-place forward transform without scaling. The length must be a power of two: the bit reversal
// and the doubling of `len` both rely on it.
void Fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    // Bit-reversed order: j counts along with i but carries from the top bit down. For n = 8, i =
    // 1, 2, 3 give j = 4, 2, 6; the test i < j swaps a pair once, not back again.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = x[i + k];
                const std::complex<double> v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

Difference Compare(const double* a, const double* b, int channels, int channel, size_t frames, double band) {
    Difference d;
    d.samples = frames;
    std::vector<double> diff(frames);
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        diff[i] = a[i * channels + channel] - b[i * channels + channel];
        d.peak = std::max(d.peak, std::fabs(diff[i]));
        sum += diff[i] * diff[i];
    }
    if (frames == 0) return d;
    if (band >= 1.0) {
        d.rms = std::sqrt(sum / static_cast<double>(frames));
        return d;
    }
    constexpr size_t kBlock = 4096;
    std::vector<double> window(kBlock);
    double windowPower = 0.0;
    for (size_t i = 0; i < kBlock; ++i) {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(i) / kBlock;
        window[i] = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        windowPower += window[i] * window[i];
    }
    // Short signals are zero-padded into one block; the padding dilutes the estimate, so the
    // power is scaled back by the share of real samples.
    const size_t kept = static_cast<size_t>(band * kBlock / 2);
    double power = 0.0;
    int blocks = 0;
    std::vector<std::complex<double>> x(kBlock);
    // Blocks after the first are taken only if they fit whole, so up to 2047 samples at the end of
    // a long signal count in the peak but not in this RMS.
    for (size_t start = 0; start == 0 || start + kBlock <= frames; start += kBlock / 2) {
        for (size_t i = 0; i < kBlock; ++i) {
            x[i] = start + i < frames ? diff[start + i] * window[i] : 0.0;
        }
        Fft(x);
        // The input is real, so bins above 0 count twice, for their mirror images. A band of 0.5
        // sums bins 0 to 1023.
        double p = std::norm(x[0]);
        for (size_t k = 1; k < kept; ++k) p += 2.0 * std::norm(x[k]);
        // By Parseval the full bin sum is kBlock times the windowed energy; this division leaves a
        // mean square per sample.
        power += p / (kBlock * windowPower);
        ++blocks;
    }
    double scale = 1.0;
    if (frames < kBlock) {
        double used = 0.0;
        for (size_t i = 0; i < frames; ++i) used += window[i] * window[i];
        scale = used > 0.0 ? windowPower / used : 1.0;
    }
    d.rms = std::sqrt(power * scale / blocks);
    return d;
}

std::vector<double> ToDouble(const int16_t* pcm, size_t samples) {
    return std::vector<double>(pcm, pcm + samples);
}

}  // namespace mpatest
