// The standard's conformance streams against their reference output, within the band this
// decoder decodes. The streams are read where they lie (KEZ_MPEG_VECTORS, or ../shared/mpeg-vectors
// beside the source tree); without them the tests are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mpeg/MpaBand.h"
#include "mpeg/MpaTestKit.h"
#include "mpeg/SignalCompare.h"

namespace {

struct Vector {
    const char* name;
    int frames;  // frames this decoder decodes
};

void PrintTo(const Vector& v, std::ostream* os) {
    *os << v.name;
}

class MpaConformanceTest : public testing::TestWithParam<Vector> {};

TEST_P(MpaConformanceTest, MatchesTheReferenceInBand) {
    const std::string dir = mpatest::VectorDir();
    if (dir.empty()) GTEST_SKIP() << "conformance streams not found";
    const Vector& v = GetParam();
    const mpatest::MpaDecoded ours = mpatest::DecodeWithMpa(mpatest::ReadBytes(dir + "/" + v.name + ".bit"));
    const std::vector<int16_t> reference = mpatest::ReadPcm16(dir + "/" + v.name + ".pcm");
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.frames, v.frames);

    // The reference holds each frame in that frame's own channel count; ours keeps the stream's
    // layout (a single-channel frame on both channels, the left of a two-channel one alone).
    const int channels = ours.info.channels;
    const size_t perFrame = static_cast<size_t>(ours.info.pcmBytesPerFrame / 2 / channels);
    std::vector<double> ref, got;
    size_t at = 0;
    for (int f = 0; f < ours.frames; ++f) {
        const int own = ours.frameChannels[static_cast<size_t>(f)];
        if (at + perFrame * own > reference.size()) break;
        for (size_t i = 0; i < perFrame; ++i) {
            for (int ch = 0; ch < channels; ++ch) {
                ref.push_back(reference[at + i * own + (ch < own ? ch : 0)]);
                got.push_back(ours.pcm[(static_cast<size_t>(f) * perFrame + i) * channels + ch]);
            }
        }
        at += perFrame * own;
    }
    const size_t frames = ref.size() / channels;
    ASSERT_GT(frames, 0u);
    const double band = mpatest::DecodedBand(ours.header);
    for (int ch = 0; ch < channels; ++ch) {
        const mpatest::Difference d = mpatest::Compare(got.data(), ref.data(), channels, ch, frames, band);
        std::printf("%-14s channel %d: %d frames, RMS difference below %.3f of Nyquist %.3f LSB\n", v.name,
                    ch, ours.frames, band, d.rms);
        RecordProperty("rms_in_band_ch" + std::to_string(ch), std::to_string(d.rms));
        // Truncation toward zero costs about 0.58 steps against a rounded reference; a decoding
        // fault costs hundreds.
        EXPECT_LT(d.rms, 1.0) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, MpaConformanceTest,
                         testing::Values(Vector{"l1-fl1", 49}, Vector{"l1-fl2", 49}, Vector{"l1-fl3", 49},
                                         Vector{"l1-fl4", 49}, Vector{"l2-fl10", 49}, Vector{"l2-fl11", 49},
                                         Vector{"l2-fl12", 49}, Vector{"l2-fl13", 49},
                                         Vector{"l3-compl", 217}, Vector{"l3-si", 118},
                                         Vector{"l3-si_block", 64}, Vector{"l3-si_huff", 75},
                                         Vector{"l3-he_mode", 128},
                                         // Constant bit rate only: the stream ends where the bit
                                         // rate first changes.
                                         Vector{"l3-test45", 456}, Vector{"M2L3_compl24", 212}),
                         [](const testing::TestParamInfo<Vector>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
