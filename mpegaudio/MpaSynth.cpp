// Polyphase synthesis: a fast 32-point DCT of each row of subband samples into a 512-value ring
// per channel, then 16 window taps per output sample, summed in double precision, truncated and
// clipped to 16 bits.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "mpegaudio/MpaInternal.h"

void SynthInitDctTables() {
    float* c = g_mpaTables.dctCoef;
    for (int n = 16; n >= 1; n /= 2) {
        for (int i = 0; i < n; ++i)
            *c++ = static_cast<float>(1.0 / (2.0 * std::cos(std::numbers::pi * (2 * i + 1) / (4.0 * n))));
    }
}

// The ring holds the DCT outputs X[k] themselves; the window sums are the standard's, written
// with the symmetries of its matrixing (V[i] = X[16 + i], V[16] = 0, V[i] = -X[48 - i] above, and
// so on) so that only 32 of each row's 64 values are kept.
void SynthInitWindow() {
    MpaConstTables& t = g_mpaTables;
    auto d = [](int i) { return kMpaSynthWindowK[i] / 65536.0; };
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 16; ++i) {
            // Even row at 16 + i: output i takes D[i + 64k]; output 32 - i (for i >= 1) takes
            // -D[32 - i + 64k].
            t.windowEvenLo[k][i] = d(i + 64 * k);
            t.windowEvenHi[k][i] = i > 0 ? -d(32 - i + 64 * k) : 0.0;
            // Odd row at 1 + i: output 15 - i takes -D[47 - i + 64k]; output 17 + i (for i < 15)
            // takes -D[49 + i + 64k].
            t.windowOddLo[k][i] = -d(47 - i + 64 * k);
            t.windowOddHi[k][i] = i < 15 ? -d(49 + i + 64 * k) : 0.0;
        }
        t.windowMid[k] = -d(48 + 64 * k);
    }
}

void SynthReset() {
    std::memset(&g_mpa.synth, 0, sizeof(g_mpa.synth));
}

namespace {

// One level of the recursive DCT-II of length L, in place: the sums and the scaled differences
// of mirrored inputs are transformed at half length, then the even outputs are the sums'
// outputs and each odd output adds two neighbouring outputs of the differences.
template <int L>
inline void DctLevel(float* x) {
    if constexpr (L > 1) {
        constexpr int kHalf = L / 2;
        const float* coef = g_mpaTables.dctCoef + (32 - L);
        float sum[kHalf];
        float diff[kHalf];
        for (int n = 0; n < kHalf; ++n) {
            sum[n] = x[n] + x[L - 1 - n];
            diff[n] = (x[n] - x[L - 1 - n]) * coef[n];
        }
        DctLevel<kHalf>(sum);
        DctLevel<kHalf>(diff);
        for (ptrdiff_t k = 0; k < kHalf - 1; ++k) {
            x[2 * k] = sum[k];
            x[2 * k + 1] = diff[k] + diff[k + 1];
        }
        x[L - 2] = sum[kHalf - 1];
        x[L - 1] = diff[kHalf - 1];
    }
}

template <int kStride>
inline void Dct32(const float* in, float* out) {
    float x[32];
    for (ptrdiff_t n = 0; n < 32; ++n) x[n] = in[n * kStride];
    DctLevel<32>(x);
    std::memcpy(out, x, sizeof(x));
}

using Double4 = double __attribute__((vector_size(32)));

// Sixteen taps per output from eight ring rows p, p + 64, ... ("even") and eight rows p + 32,
// p + 96, ... ("odd"), summed in double precision, where each product of two floats is exact.
// Each row position feeds two outputs, so the sums are gathered by position, four at a time, and
// put in output order at the end. Built for AVX2 as well, chosen at run time; every lane does
// the same operations in the same order, so both give the same sums.
__attribute__((target_clones("avx2", "default"))) void WindowSums(const float* ring, int p, double* sums) {
    const MpaConstTables& t = g_mpaTables;
    const float* even[8];
    const float* odd[8];
    double mid = 0.0;
    for (int k = 0; k < 8; ++k) {
        even[k] = ring + ((p + 64 * k) & 511) + 16;
        odd[k] = ring + ((p + 32 + 64 * k) & 511);
        mid += t.windowMid[k] * odd[k][0];
        ++odd[k];
    }
    alignas(32) double evenLo[16], evenHi[16], oddLo[16], oddHi[16];
    for (int i = 0; i < 16; i += 4) {
        Double4 el = {0.0, 0.0, 0.0, 0.0}, eh = el, ol = el, oh = el;
        for (int k = 0; k < 8; ++k) {
            const float* e = even[k] + i;
            const float* o = odd[k] + i;
            const Double4 ev = {e[0], e[1], e[2], e[3]};
            const Double4 ov = {o[0], o[1], o[2], o[3]};
            Double4 w;
            __builtin_memcpy(&w, t.windowEvenLo[k] + i, sizeof(w));
            el += w * ev;
            __builtin_memcpy(&w, t.windowEvenHi[k] + i, sizeof(w));
            eh += w * ev;
            __builtin_memcpy(&w, t.windowOddLo[k] + i, sizeof(w));
            ol += w * ov;
            __builtin_memcpy(&w, t.windowOddHi[k] + i, sizeof(w));
            oh += w * ov;
        }
        __builtin_memcpy(evenLo + i, &el, sizeof(el));
        __builtin_memcpy(evenHi + i, &eh, sizeof(eh));
        __builtin_memcpy(oddLo + i, &ol, sizeof(ol));
        __builtin_memcpy(oddHi + i, &oh, sizeof(oh));
    }
    for (int j = 0; j < 16; ++j) sums[j] = evenLo[j] + oddLo[15 - j];
    sums[16] = mid;
    for (int j = 17; j < 32; ++j) sums[j] = evenHi[32 - j] + oddHi[j - 17];
}

template <int kStride>
inline void Window(const float* ring, int p, int16_t* out) {
    double sums[32];
    WindowSums(ring, p, sums);
    if (g_mpa.probe) {
        double* probe = g_mpa.probe + (out - g_mpa.pcmBase);
        for (ptrdiff_t j = 0; j < 32; ++j) probe[j * kStride] = sums[j];
    }
    for (ptrdiff_t j = 0; j < 32; ++j) out[j * kStride] = SynthToPcm(sums[j]);
}

}  // namespace

void SynthDct32(const float* in, float* out) {
    Dct32<1>(in, out);
}
void SynthDct32Dual(const float* in, float* out) {
    Dct32<2>(in, out);
}
void SynthWindow(const float* ring, int p, int16_t* out) {
    Window<1>(ring, p, out);
}
void SynthWindowDual(const float* ring, int p, int16_t* out) {
    Window<2>(ring, p, out);
}

void SynthMono(const float (*rows)[64], int16_t* pcm, int rowCount) {
    MpaSynthState& s = g_mpa.synth;
    for (ptrdiff_t t = 0; t < rowCount; ++t) {
        SynthDct32(rows[t], s.ring[0] + s.pos[0]);
        SynthWindow(s.ring[0], s.pos[0], pcm + 32 * t);
        s.pos[0] = (s.pos[0] - 32) & 511;
    }
}

// Both channels move with position 0; position 1 belongs to Layer III alone.
void SynthDual(const float (*rows)[64], int16_t* pcm, int rowCount) {
    MpaSynthState& s = g_mpa.synth;
    for (ptrdiff_t t = 0; t < rowCount; ++t) {
        SynthDct32Dual(rows[t], s.ring[0] + s.pos[0]);
        SynthDct32Dual(rows[t] + 1, s.ring[1] + s.pos[0]);
        SynthWindowDual(s.ring[0], s.pos[0], pcm + 64 * t);
        SynthWindowDual(s.ring[1], s.pos[0], pcm + 64 * t + 1);
        s.pos[0] = (s.pos[0] - 32) & 511;
    }
}

void L3SynthMono(const float (*matrix)[32], int16_t* pcm) {
    MpaSynthState& s = g_mpa.synth;
    for (ptrdiff_t t = 0; t < 18; ++t) {
        SynthDct32(matrix[t], s.ring[0] + s.pos[0]);
        SynthWindow(s.ring[0], s.pos[0], pcm + 32 * t);
        s.pos[0] = (s.pos[0] - 32) & 511;
    }
}

void L3SynthDual(const float (*matrix)[32], int16_t* pcm, int channel) {
    MpaSynthState& s = g_mpa.synth;
    float* ring = s.ring[channel];
    int& pos = s.pos[channel];
    for (ptrdiff_t t = 0; t < 18; ++t) {
        SynthDct32(matrix[t], ring + pos);
        SynthWindowDual(ring, pos, pcm + 64 * t + channel);
        pos = (pos - 32) & 511;
    }
}
