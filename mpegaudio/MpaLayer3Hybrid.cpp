// Layer III from the quantised spectrum to PCM: requantisation with the reordering of short
// blocks, mid/side and intensity stereo, alias reduction, and the hybrid filterbank (IMDCT,
// windows, overlap-add, frequency inversion) feeding the synthesis. Every stage stops at the
// granule's non-zero line count.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "mpegaudio/MpaInternal.h"

namespace {

constexpr double kPi = std::numbers::pi;

// |q|^(4/3) with the sign of q: a table for small magnitudes, computed for the rare large ones.
inline float Pow43(int q) {
    if (static_cast<unsigned>(q + 32) < 64u) return g_mpaTables.pow43[q + 32];
    const double d = q;
    return static_cast<float>(std::cbrt(std::fabs(d)) * d);
}

// Plain window values of the four block types (type 2: the 12-point short window).
double BlockWindow(int type, int i) {
    auto longWin = [](int n) { return std::sin(kPi * (n + 0.5) / 36.0); };
    auto shortWin = [](int n) { return std::sin(kPi * (n + 0.5) / 12.0); };
    switch (type) {
        case 1:
            if (i < 18) return longWin(i);
            if (i < 24) return 1.0;
            if (i < 30) return shortWin(i - 18);
            return 0.0;
        case 2:
            return i < 12 ? shortWin(i) : 0.0;
        case 3:
            if (i < 6) return 0.0;
            if (i < 12) return shortWin(i - 6);
            if (i < 18) return 1.0;
            return longWin(i);
        default:
            return longWin(i);
    }
}

// DCT-IV of length 18: y[m] = sum x[k] cos(pi / 18 (m + 1/2)(k + 1/2)), into 24 values (the
// coefficient rows are padded for whole vectors). Built for AVX2 as well, chosen at run time.
using Float8 = float __attribute__((vector_size(32)));

__attribute__((target_clones("avx2", "default"))) void Dct4Of18(const float* x, float* y) {
    Float8 a0 = {}, a1 = {}, a2 = {};
    for (int k = 0; k < 18; ++k) {
        const float* c = g_mpaTables.imdct18[k];
        const float xk = x[k];
        Float8 c0, c1, c2;
        __builtin_memcpy(&c0, c, sizeof(c0));
        __builtin_memcpy(&c1, c + 8, sizeof(c1));
        __builtin_memcpy(&c2, c + 16, sizeof(c2));
        a0 += xk * c0;
        a1 += xk * c1;
        a2 += xk * c2;
    }
    __builtin_memcpy(y, &a0, sizeof(a0));
    __builtin_memcpy(y + 8, &a1, sizeof(a1));
    __builtin_memcpy(y + 16, &a2, sizeof(a2));
}

// The 36-point IMDCT of one subband is the DCT-IV read out with the symmetries
// x[i] = y[9 + i], x[9 + i] = -y[17 - i], x[27 + i] = -y[i]; the windows carry those signs.
inline void Imdct36(const float* in, const float* overlap, float* out, float* newOverlap, const float* win) {
    float y[24];
    Dct4Of18(in, y);
    for (int i = 0; i < 9; ++i) {
        out[i] = y[9 + i] * win[i] + overlap[i];
        out[9 + i] = y[17 - i] * win[9 + i] + overlap[9 + i];
        newOverlap[i] = y[8 - i] * win[18 + i];
        newOverlap[9 + i] = y[i] * win[27 + i];
    }
}

// Three 12-point IMDCTs of the interleaved windows of one subband, windowed and overlapped at
// offsets 6, 12 and 18 of the 36 outputs.
inline void Imdct12x3(const float* in, const float* overlap, float* out, float* newOverlap,
                      const float* win) {
    float z[36] = {};
    for (ptrdiff_t w = 0; w < 3; ++w) {
        float y[6];
        for (int m = 0; m < 6; ++m) {
            float s = 0.0f;
            for (ptrdiff_t k = 0; k < 6; ++k) s += in[3 * k + w] * g_mpaTables.imdct6[k][m];
            y[m] = s;
        }
        float* zw = z + 6 + 6 * w;
        for (int i = 0; i < 3; ++i) {
            zw[i] += y[3 + i] * win[i];
            zw[3 + i] += y[5 - i] * win[3 + i];
            zw[6 + i] += y[2 - i] * win[6 + i];
            zw[9 + i] += y[i] * win[9 + i];
        }
    }
    for (int i = 0; i < 18; ++i) {
        out[i] = z[i] + overlap[i];
        newOverlap[i] = z[18 + i];
    }
}

}  // namespace

void L3InitFilterTables() {
    MpaConstTables& t = g_mpaTables;
    for (int i = 0; i < 262; ++i) t.gain[i] = static_cast<float>(std::exp2((i - 156) / 4.0));
    for (int a = 0; a < 2; ++a) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 32; ++k)
                t.sfFactor[a][j][k] = static_cast<float>(std::exp2(-(k + j) * (a + 1) / 2.0));
        }
    }
    for (int k = 0; k < 8; ++k) t.subblockGain[k] = static_cast<float>(std::exp2(-2.0 * k));
    for (int x = -32; x < 32; ++x)
        t.pow43[x + 32] = static_cast<float>(std::copysign(std::pow(std::abs(x), 4.0 / 3.0), x));
    for (int i = 0; i < 8; ++i) {
        const double c = kMpaL3AliasC[i];
        const double root = std::sqrt(1.0 + c * c);
        t.aliasCs[i] = static_cast<float>(1.0 / root);
        t.aliasCa[i] = static_cast<float>(c / root);
    }
    const double sqrt2 = std::numbers::sqrt2;
    for (int p = 0; p < 8; ++p) {
        double kl = 1.0, kr = 0.0;
        if (p < 6) {
            const double r = std::tan(p * kPi / 12.0);
            kl = r / (1.0 + r);
            kr = 1.0 / (1.0 + r);
        }
        t.isRatio[0][p][0] = static_cast<float>(kl);
        t.isRatio[0][p][1] = static_cast<float>(kr);
        t.isRatio[1][p][0] = static_cast<float>(p == 7 ? 1.0 : kl * sqrt2);
        t.isRatio[1][p][1] = static_cast<float>(p == 7 ? 1.0 : kr * sqrt2);
    }
    for (int s = 0; s < 2; ++s) {
        const double f = std::exp2(-(s + 1) / 4.0);
        for (int ms = 0; ms < 2; ++ms) {
            const double m = ms ? sqrt2 : 1.0;
            float(*pairs)[2] = t.lsfIsRatio[s][ms];
            pairs[63][0] = pairs[63][1] = 0.0f;
            for (int slen = 0; slen <= 5; ++slen) {
                const int run = 1 << slen;
                for (int k = 0; k < run; ++k) {
                    double kl = m, kr = m;
                    if (k == run - 1) {
                        // The largest value of the field marks a band that is not intensity coded.
                        kl = 1.0;
                        kr = ms ? 1.0 : 0.0;
                    } else if (k % 2 == 1) {
                        kl = std::pow(f, (k + 1) / 2) * m;
                    } else if (k > 0) {
                        kr = std::pow(f, k / 2) * m;
                    }
                    pairs[run - 1 + k][0] = static_cast<float>(kl);
                    pairs[run - 1 + k][1] = static_cast<float>(kr);
                }
            }
        }
    }
    for (int type = 0; type < 4; ++type) {
        for (int i = 0; i < 36; ++i) {
            const bool negate = type == 2 ? i >= 3 : i >= 9;
            t.imdctWindow[type][i] =
                static_cast<float>(negate ? -BlockWindow(type, i) : BlockWindow(type, i));
        }
    }
    for (int k = 0; k < 18; ++k) {
        for (int m = 0; m < 20; ++m) {
            t.imdct18[k][m] =
                m < 18 ? static_cast<float>(std::cos(kPi / 18.0 * (m + 0.5) * (k + 0.5))) : 0.0f;
        }
    }
    for (int k = 0; k < 6; ++k) {
        for (int m = 0; m < 6; ++m)
            t.imdct6[k][m] = static_cast<float>(std::cos(kPi / 6.0 * (m + 0.5) * (k + 0.5)));
    }
}

void L3Dequantize(float* xr, int32_t* nonZero, const int32_t* scalefac, const MpaL3GranuleInfo& gi,
                  MpaL3BlockRecord* block, int mixedLongBands) {
    const MpaConstTables& t = g_mpaTables;
    const int16_t* longBounds = g_mpa.l3.longBounds;
    const int16_t* shortBounds = g_mpa.l3.shortBounds;
    const int lines = *nonZero;
    const float gain = t.gain[gi.globalGain + 6];
    const int scale = gi.scalefacScale;
    const bool isShort = gi.blockType == 2;
    const bool mixed = isShort && gi.mixedBlock;
    block->hasShort = isShort;
    block->blockType = gi.blockType;
    block->longBands = !isShort ? 22 : mixed ? mixedLongBands : 0;
    block->firstShortBand = !isShort ? 12 : mixed ? 3 : 0;
    // "None" sits just below the first band, so an empty right channel starts its intensity
    // region at the first band.
    for (int w = 0; w < 3; ++w) block->lastShortBand[w] = block->firstShortBand - 1;
    int lastLong = -1;
    int processed = 0;

    for (int band = 0; band < block->longBands && longBounds[band] < lines; ++band) {
        const int pre = gi.preflag ? kMpaL3Pretab[band] : 0;
        const float f = gain * t.sfFactor[scale][pre][scalefac[kMpaSfLong + band]];
        int any = 0;
        for (int i = longBounds[band]; i < longBounds[band + 1]; ++i) {
            const int q = static_cast<int>(xr[i]);
            any |= q;
            xr[i] = Pow43(q) * f;
        }
        if (any) lastLong = band;
        processed = longBounds[band + 1];
    }
    if (isShort) {
        for (int band = block->firstShortBand; band < 13 && 3 * shortBounds[band] < lines; ++band) {
            const int start = 3 * shortBounds[band];
            const int width = shortBounds[band + 1] - shortBounds[band];
            float reordered[576];  // a band's three windows (up to 3 x 66 lines at 48 kHz)
            for (ptrdiff_t w = 0; w < 3; ++w) {
                const float f = gain * t.subblockGain[gi.subblockGain[w]] *
                                t.sfFactor[scale][0][scalefac[kMpaSfShort + 13 * w + band]];
                const float* in = xr + start + w * width;
                int any = 0;
                for (ptrdiff_t i = 0; i < width; ++i) {
                    const int q = static_cast<int>(in[i]);
                    any |= q;
                    reordered[3 * i + w] = Pow43(q) * f;
                }
                if (any) block->lastShortBand[w] = band;
            }
            std::memcpy(xr + start, reordered, sizeof(float) * 3 * static_cast<size_t>(width));
            processed = 3 * shortBounds[band + 1];
        }
        block->lastBand =
            std::max({block->lastShortBand[0], block->lastShortBand[1], block->lastShortBand[2]});
    } else {
        block->lastBand = lastLong;
    }
    block->lastLongBand = lastLong;
    *nonZero = processed;
}

void L3MidSide(float* left, float* right, int lines) {
    for (int i = 0; i < lines; ++i) {
        const float a = left[i];
        const float b = right[i];
        left[i] = a + b;
        right[i] = a - b;
    }
}

namespace {

// A mixed block whose short part holds nothing in any window takes its long part into the
// intensity region as well.
bool LongPartInRegion(const MpaL3BlockRecord& block) {
    if (!block.hasShort) return true;
    if (block.firstShortBand != 3) return false;
    return block.lastShortBand[0] < 3 && block.lastShortBand[1] < 3 && block.lastShortBand[2] < 3;
}

inline void IntensityBand(float* left, float* right, int from, int to, const float* ratio) {
    for (int i = from; i < to; ++i) {
        const float v = left[i];
        right[i] = v * ratio[1];
        left[i] = v * ratio[0];
    }
}

// Line i of window w of a reordered short band lies at start + 3 i + w.
inline void IntensityShortBand(float* left, float* right, int start, int width, int w, const float* ratio) {
    for (int i = 0; i < width; ++i) {
        const int at = start + 3 * i + w;
        const float v = left[at];
        right[at] = v * ratio[1];
        left[at] = v * ratio[0];
    }
}

// The intensity region of the right channel: the long bands after its last non-zero one up to
// `lastLong`, and for short blocks in each window the short bands after that window's last
// non-zero one up to band 11; nothing beyond the left channel's non-zero lines. `ratio`(band,
// window) gives the (left, right) pair, window -1 for long bands.
template <typename Ratio>
void IntensityRegion(float* left, float* right, const MpaL3BlockRecord& rightBlock, int lastLong,
                     int leftNonZero, Ratio ratio) {
    const MpaL3State& s = g_mpa.l3;
    if (LongPartInRegion(rightBlock)) {
        const int end = std::min(lastLong, rightBlock.longBands - 1);
        for (int band = rightBlock.lastLongBand + 1; band <= end && s.longBounds[band] < leftNonZero;
             ++band) {
            IntensityBand(left, right, s.longBounds[band], s.longBounds[band + 1], ratio(band, -1));
        }
    }
    if (!rightBlock.hasShort) return;
    for (int w = 0; w < 3; ++w) {
        for (int band = rightBlock.lastShortBand[w] + 1; band <= 11 && 3 * s.shortBounds[band] < leftNonZero;
             ++band) {
            IntensityShortBand(left, right, 3 * s.shortBounds[band],
                               s.shortBounds[band + 1] - s.shortBounds[band], w, ratio(band, w));
        }
    }
}

int ScalefacAt(const int32_t* scalefac, int band, int window) {
    return window < 0 ? scalefac[kMpaSfLong + band] : scalefac[kMpaSfShort + 13 * window + band];
}

}  // namespace

int L3IntensityStart(const MpaL3BlockRecord& rightBlock) {
    const MpaL3State& s = g_mpa.l3;
    if (LongPartInRegion(rightBlock)) return s.longBounds[rightBlock.lastLongBand + 1];
    return 3 * s.shortBounds[rightBlock.lastBand + 1];
}

// The last long band (21) and short band (12) carry no position and stay as they are.
void L3IntensityMpeg1(float* left, float* right, const int32_t* rightScalefac,
                      const MpaL3BlockRecord& rightBlock, int leftNonZero, bool ms) {
    const float(*pairs)[2] = g_mpaTables.isRatio[ms];
    // Four-bit scale factors can exceed the last position, which marks a band as not coded.
    IntensityRegion(left, right, rightBlock, 20, leftNonZero, [&](int band, int window) {
        return pairs[std::min(ScalefacAt(rightScalefac, band, window), 7)];
    });
}

void L3IntensityLsf(float* left, float* right, const int32_t* rightScalefac,
                    const MpaL3BlockRecord& rightBlock, int leftNonZero, bool ms,
                    const MpaL3IntensityRecord& is) {
    const float(*pairs)[2] = g_mpaTables.lsfIsRatio[is.intensityScale][ms];
    // The partitions count long bands from 0 and short bands from the block's first short band;
    // a mixed block's first partition holds its long bands. Bands past the third have no slen.
    const bool mixed = rightBlock.firstShortBand == 3;
    auto slenOf = [&](int band, int window) {
        int index = band;
        int p = 0;
        if (window >= 0 && mixed) index -= 3, p = 1;
        for (int end = 0; p < 3; ++p) {
            end += is.bandCounts[p];
            if (index < end) return is.slen[p];
        }
        return 0;
    };
    IntensityRegion(left, right, rightBlock, 20, leftNonZero, [&](int band, int window) {
        const int illegal = (1 << slenOf(band, window)) - 1;
        return pairs[illegal + std::min(ScalefacAt(rightScalefac, band, window), illegal)];
    });
}

void L3Antialias(float* xr, int boundaries) {
    const float* cs = g_mpaTables.aliasCs;
    const float* ca = g_mpaTables.aliasCa;
    for (ptrdiff_t i = 1; i <= boundaries; ++i) {
        float* lo = xr + 18 * i - 1;
        float* hi = xr + 18 * i;
        for (int k = 0; k < 8; ++k) {
            const float a = lo[-k];
            const float b = hi[k];
            lo[-k] = a * cs[k] - b * ca[k];
            hi[k] = b * cs[k] + a * ca[k];
        }
    }
}

int L3Hybrid(float* xr, float* overlap, float (*matrix)[32], int blockType, bool mixedLow, int longLines,
             int lines, int previous) {
    const MpaConstTables& t = g_mpaTables;
    const int longSubbands = (longLines + 17) / 18;
    const int subbands = (lines + 17) / 18;
    const int previousSubbands = (previous + 17) / 18;
    const int outputSubbands = g_mpa.l3.outputSubbands;
    float out[18];
    ptrdiff_t sb = 0;
    for (; sb < subbands; ++sb) {
        float* in = xr + 18 * sb;
        const float* ov = overlap + 18 * sb;
        if (std::all_of(in, in + 18, [](float v) { return v == 0.0f; })) {
            std::memcpy(out, ov, sizeof(out));
        } else if (sb < longSubbands) {
            const int type = mixedLow && sb < 2 ? 0 : blockType;
            float fresh[18];
            Imdct36(in, ov, out, fresh, t.imdctWindow[type]);
            std::memcpy(in, fresh, sizeof(fresh));
        } else {
            float fresh[18];
            Imdct12x3(in, ov, out, fresh, t.imdctWindow[2]);
            std::memcpy(in, fresh, sizeof(fresh));
        }
        for (int i = 0; i < 18; ++i) matrix[i][sb] = out[i];
    }
    for (; sb < previousSubbands; ++sb) {
        const float* ov = overlap + 18 * sb;
        std::fill(xr + 18 * sb, xr + 18 * sb + 18, 0.0f);
        for (int i = 0; i < 18; ++i) matrix[i][sb] = ov[i];
    }
    const int carried = static_cast<int>(sb);
    for (; sb < outputSubbands; ++sb) {
        for (int i = 0; i < 18; ++i) matrix[i][sb] = 0.0f;
    }
    return 18 * carried;
}

void L3FreqInvert(float (*matrix)[32], int lines) {
    const int end = std::min((lines + 17) / 18 + 1, 32);
    for (int t = 1; t < 18; t += 2) {
        for (int sb = 1; sb < end; sb += 2) matrix[t][sb] = -matrix[t][sb];
    }
}

namespace {

int HybridChannel(int ch, int slot) {
    MpaL3State& s = g_mpa.l3;
    const MpaL3GranuleInfo& gi = s.granule[slot][ch];
    const int lines = std::min<int>(s.nonZero[slot][ch], s.huffLimit);
    const bool mixedBlock = gi.windowSwitching && gi.mixedBlock;
    int longLines = lines;
    if (gi.blockType == 2) longLines = mixedBlock ? std::min(36, lines) : 0;
    const int carried = L3Hybrid(s.xr[ch][slot], s.xr[ch][1 - slot], s.subbands, gi.blockType, mixedBlock,
                                 longLines, lines, s.nonZero[1 - slot][ch]);
    s.nonZero[slot][ch] = carried;
    L3FreqInvert(s.subbands, carried);
    return carried;
}

}  // namespace

void L3OutputMono(int16_t* pcm, int slot) {
    HybridChannel(0, slot);
    L3SynthMono(g_mpa.l3.subbands, pcm);
}

void L3OutputStereo(int16_t* pcm, int slot) {
    for (int ch = 0; ch < 2; ++ch) {
        HybridChannel(ch, slot);
        L3SynthDual(g_mpa.l3.subbands, pcm, ch);
    }
}
