// Polyphase synthesis against the standard's matrixing and window, and the PCM conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "mpegaudio/MpaInternal.h"
#include "mpegaudio/MpaProbe.h"
#include "mpegaudio/MpaTables.h"

namespace {

// Full double precision keeps the reference sums far more exact than the float code under test, so
// a difference points at the latter.
constexpr double kPi = std::numbers::pi;

TEST(MpaSynthTest, DctMatchesTheCosineSum) {
    MpaInit();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-20000.0f, 20000.0f);
    for (int trial = 0; trial < 20; ++trial) {
        float in[64];
        for (float& v : in) v = value(rng);
        float out[32];
        float outDual[32];
        SynthDct32(in, out);
        // The dual form reads every second float, so from in + 1 it takes in[1], in[3] and so on
        // up to in[63], the last element.
        SynthDct32Dual(in + 1, outDual);
        // Float butterflies: the error grows with the magnitude of the inputs.
        double magnitude = 0.0;
        for (float v : in) magnitude += std::fabs(v);
        // The inputs average about 10000 in size, so 64 of them give a magnitude near 640000 and a
        // tolerance near 0.64.
        const double tolerance = 1e-6 * magnitude;
        for (int k = 0; k < 32; ++k) {
            double expect = 0.0;
            double expectDual = 0.0;
            for (int n = 0; n < 32; ++n) {
                expect += in[n] * std::cos((2 * n + 1) * k * kPi / 64.0);
                expectDual += in[2 * n + 1] * std::cos((2 * n + 1) * k * kPi / 64.0);
            }
            EXPECT_NEAR(out[k], expect, tolerance) << k;
            EXPECT_NEAR(outDual[k], expectDual, tolerance) << k;
        }
    }
}

// The standard's synthesis: a 1024-value history V, matrixed with N[i][k], windowed with D.
class StandardSynth {
public:
    void Row(const float* s, double* out) {
        // The shift runs from the top down so that each value is read before it is overwritten.
        // Going upward would repeat the newest 64 values through the whole history.
        for (int i = 1023; i >= 64; --i) v_[i] = v_[i - 64];
        for (int i = 0; i < 64; ++i) {
            double sum = 0.0;
            for (int k = 0; k < 32; ++k) sum += std::cos((16 + i) * (2 * k + 1) * kPi / 64.0) * s[k];
            v_[i] = sum;
        }
        double u[512];
        // Slots 128 apart in V are two rows apart in age. For i = 0 this takes V[0..31] from the
        // newest row and V[96..127], the upper half of the row before it.
        for (int i = 0; i < 8; ++i) {
            for (int j = 0; j < 32; ++j) {
                u[64 * i + j] = v_[128 * i + j];
                u[64 * i + 32 + j] = v_[128 * i + 96 + j];
            }
        }
        for (int j = 0; j < 32; ++j) {
            double sum = 0.0;
            // The table holds the window scaled by 65536, hence the division. Each output sample
            // sums 16 products, one per 32-value block of u.
            for (int i = 0; i < 16; ++i) sum += u[j + 32 * i] * kMpaSynthWindowK[j + 32 * i] / 65536.0;
            out[j] = sum;
        }
    }

private:
    double v_[1024] = {};
};

TEST(MpaSynthTest, BothLayoutsMatchTheStandardSynthesis) {
    MpaInit();
    SynthReset();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(-4000.0f, 4000.0f);
    StandardSynth left, right;
    std::vector<int16_t> pcm(64);
    std::vector<double> sums(64);
    // The probe receives the sums before their conversion to 16 bits. It is global and points into
    // a local vector, so it has to be cleared before the test returns.
    MpaSetSynthProbe(sums.data());
    g_mpa.pcmBase = pcm.data();
    double worst = 0.0;
    // The reference history spans 16 rows (1024 / 64), so 100 rows replace it six times over.
    for (int row = 0; row < 100; ++row) {
        float rows[1][64];
        for (float& v : rows[0]) v = value(rng);
        float l[32], r[32];
        for (ptrdiff_t s = 0; s < 32; ++s) l[s] = rows[0][2 * s], r[s] = rows[0][2 * s + 1];
        double el[32], er[32];
        left.Row(l, el);
        right.Row(r, er);
        SynthDual(rows, pcm.data(), 1);
        for (size_t j = 0; j < 32; ++j) {
            worst = std::max({worst, std::fabs(sums[2 * j] - el[j]), std::fabs(sums[2 * j + 1] - er[j])});
            EXPECT_EQ(pcm[2 * j], SynthToPcm(sums[2 * j]));
        }
    }
    EXPECT_LT(worst, 0.02);
    MpaSetSynthProbe(nullptr);
}

TEST(MpaSynthTest, ZerosGiveZerosAfterAReset) {
    MpaInit();
    SynthReset();
    float rows[12][64] = {};
    // The filler 99 makes any sample the synthesis leaves unwritten fail the zero check.
    std::vector<int16_t> pcm(384, 99);
    g_mpa.pcmBase = pcm.data();
    SynthMono(rows, pcm.data(), 12);
    for (int16_t s : pcm) EXPECT_EQ(s, 0);
    // The position moves down 32 per row modulo 512, so 12 rows leave it at 128. Mono leaves the
    // second channel's position at 0.
    EXPECT_EQ(g_mpa.synth.pos[0], (512 - 12 * 32) & 511);
    EXPECT_EQ(g_mpa.synth.pos[1], 0);
}

TEST(MpaSynthTest, ConversionTruncatesTowardZeroAndClips) {
    // 32766.99 tells truncation from rounding, which would give 32767. NaN is expected at the
    // lower limit.
    const std::pair<double, int> cases[] = {
        {0.9, 0},         {-0.9, 0},        {-1.5, -1},         {1.5, 1},       {32766.99, 32766},
        {32767.5, 32767}, {40000.0, 32767}, {-32768.9, -32768}, {-1e9, -32768}, {NAN, -32768},
    };
    for (const auto& [sum, pcm] : cases) EXPECT_EQ(SynthToPcm(sum), pcm) << sum;
}

}  // namespace
