// Accuracy against libmpg123 on the same streams. The synthesis sums before conversion must stay
// within the ISO 11172-4 full-accuracy limit (RMS below 2^-15 / sqrt(12) of full scale, no
// difference above 2^-14) in the band this decoder decodes, and the 16-bit output must be those
// sums truncated and clipped, exactly.
//
// Streams: Debian's encoders over short sox signals (made at test time in a temporary folder), and
// the test writers' streams for what encoders never write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mpeg/MpaBand.h"
#include "mpeg/MpaTestKit.h"
#include "mpeg/RefDecoder.h"
#include "mpeg/SignalCompare.h"
#include "mpeg/StreamWriters.h"
#include "testkit/TempDir.h"

namespace {

// Both limits are in steps of the 16-bit output, because the sums are compared at that scale. This
// one is about 0.289 steps, the RMS of an error spread evenly over one step.
constexpr double kFullAccuracyRms = 1.0 / std::sqrt(12.0);  // 2^-15 / sqrt(12) of 32768
constexpr double kFullAccuracyPeak = 2.0;                   // 2^-14 of 32768

// Gives the 16-bit value that a synthesis sum must turn into. The cast drops the fraction toward
// zero, so 1.9 becomes 1 and -1.9 becomes -1. The range tests have to come first, since casting a
// double that does not fit int16_t is undefined. Exactly -32768.0 falls through to the last
// return, which gives the same value.
int16_t Convert(double sum) {
    if (sum >= 32767.0) return 32767;
    if (sum > -32768.0) return static_cast<int16_t>(sum);
    return -32768;
}

// Decodes with both decoders and checks the three criteria; `ours` and `theirs` are normally one
// stream (the Layer I writer gives libmpg123 the twin without subband 31).
void ExpectAccurate(const std::string& what, const std::vector<uint8_t>& ours,
                    const std::vector<uint8_t>& theirs) {
    const mpatest::MpaDecoded d = mpatest::DecodeWithMpa(ours, true);
    // An ASSERT here leaves only this helper, so a caller that loops over cases goes on with the
    // next one.
    ASSERT_TRUE(d.ok) << what;
    const mpatest::RefDecoded r = mpatest::DecodeWithMpg123(theirs);
    ASSERT_TRUE(r.ok) << what << ": " << r.error;
    // Channel count and rate must agree before any sample is compared, because both outputs are
    // interleaved and paired by index.
    ASSERT_EQ(r.channels, d.info.channels) << what;
    ASSERT_EQ(r.rate, d.info.sampleRate) << what;
    // Counts 16-bit samples over all channels: 4608 bytes per frame make 2304 samples, or 1152 for
    // each of two channels.
    const size_t perFrame = static_cast<size_t>(d.info.pcmBytesPerFrame / 2);
    // The decoders may differ in length by up to one frame. The sizes are cast to a signed type
    // first, as an unsigned difference would wrap when ours is the shorter.
    EXPECT_LE(std::abs(static_cast<long>(d.pcm.size()) - static_cast<long>(r.pcm.size())),
              static_cast<long>(perFrame))
        << what;
    // Only the stretch both decoders produced is compared. It has to be longer than four frames,
    // so that a decode that stops almost at once cannot pass on a handful of samples.
    const size_t samples = std::min(d.sums.size(), r.pcm.size());
    ASSERT_GT(samples, 4 * perFrame) << what;
    size_t exact = 0;
    // Counting the matches gives one failure for the whole stream instead of one per sample. The
    // loop runs over the 16-bit output and needs a sum for each of its entries.
    for (size_t i = 0; i < d.pcm.size(); ++i) exact += d.pcm[i] == Convert(d.sums[i]);
    EXPECT_EQ(exact, d.pcm.size()) << what << ": 16-bit output and truncated sums differ";
    const double band = mpatest::DecodedBand(d.header);
    for (int ch = 0; ch < d.info.channels; ++ch) {
        // Compare gets the interleaved arrays with the channel count and the channel to pick, so
        // the length it is given is per channel: samples divided by channels.
        const mpatest::Difference diff = mpatest::Compare(d.sums.data(), r.pcm.data(), d.info.channels, ch,
                                                          samples / d.info.channels, band);
        std::printf("%-40s channel %d: RMS %.5f, peak %.4f steps\n", what.c_str(), ch, diff.rms, diff.peak);
        // The RMS must be strictly below its limit, while a peak of exactly 2 steps still passes,
        // as the standard's wording has it.
        EXPECT_LT(diff.rms, kFullAccuracyRms) << what << " channel " << ch;
        EXPECT_LE(diff.peak, kFullAccuracyPeak) << what << " channel " << ch;
    }
}

// One encoder run. The signal text is put behind "synth 1.2", so it may also carry effects such as
// vol. The label appears in messages and in the printed table, while the test's own name is made
// from the case index.
struct EncodedCase {
    const char* what;
    int rate;
    int channels;
    const char* signal;   // sox synth arguments
    const char* encoder;  // command with IN and OUT
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of EncodedCase.
// Without it a parameter would be printed as raw bytes, which here are mostly pointer values.
void PrintTo(const EncodedCase& c, std::ostream* os) {
    *os << c.what;
}

class MpaEncodedAccuracyTest : public testing::TestWithParam<EncodedCase> {};

TEST_P(MpaEncodedAccuracyTest, MatchesTheReference) {
    const EncodedCase& c = GetParam();
    // The commands and ReadBytes use the bare names in.wav and out.mpa, so the folder must exist
    // before sox runs and last until the stream has been read.
    testkit::TempDir dir;
    // The 1.2 seconds keep every case well above the four-frame minimum. The shortest is twolame
    // at 16 kHz: 19200 samples per channel, or more than 16 frames of 1152.
    const std::string sox = "sox -n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) +
                            " -b 16 in.wav synth 1.2 " + c.signal;
    ASSERT_TRUE(mpatest::Run(sox)) << sox;
    std::string command = c.encoder;
    // Replaces the first upper-case IN, then the first OUT, so neither may occur earlier in an
    // encoder's options. If one is absent, find returns npos and replace throws std::out_of_range.
    command.replace(command.find("IN"), 2, "in.wav");
    command.replace(command.find("OUT"), 3, "out.mpa");
    ASSERT_TRUE(mpatest::Run(command)) << command;
    const std::vector<uint8_t> stream = mpatest::ReadBytes("out.mpa");
    ExpectAccurate(c.what, stream, stream);
}

// lame: band-limited below the decoded band, kept at the input rate, no tag frame.
INSTANTIATE_TEST_SUITE_P(
    Encoders, MpaEncodedAccuracyTest,
    testing::Values(EncodedCase{"lame 44.1 kHz joint 128", 44100, 2, "sine 200-6000 sine 523 vol 0.5",
                                "lame --quiet -t -m j -b 128 --resample 44.1 --lowpass 15 IN OUT"},
                    EncodedCase{"lame 44.1 kHz short blocks", 44100, 2, "sine 440 square 4 vol 0.4",
                                "lame --quiet -t -m s -b 160 --resample 44.1 --lowpass 15 IN OUT"},
                    EncodedCase{"lame 48 kHz stereo crc", 48000, 2, "pinknoise vol 0.3",
                                "lame --quiet -t -m s -b 192 -p --resample 48 --lowpass 16 IN OUT"},
                    EncodedCase{"lame 32 kHz mono", 32000, 1, "sine 100-9000 vol 0.6",
                                "lame --quiet -t -m m -b 64 --resample 32 --lowpass 11 IN OUT"},
                    EncodedCase{"lame 44.1 kHz dual, no reservoir", 44100, 2, "sine 300 sine 3000 vol 0.5",
                                "lame --quiet -t -m d -b 160 --nores --resample 44.1 --lowpass 15 IN OUT"},
                    EncodedCase{"lame 22.05 kHz joint", 22050, 2, "pinknoise vol 0.3",
                                "lame --quiet -t -m j -b 64 --resample 22.05 --lowpass 7.5 IN OUT"},
                    EncodedCase{"lame 24 kHz stereo", 24000, 2, "sine 100-8000 sine 700 vol 0.5",
                                "lame --quiet -t -m s -b 80 --resample 24 --lowpass 9 IN OUT"},
                    EncodedCase{"lame 16 kHz mono", 16000, 1, "sine 440 square 3 vol 0.4",
                                "lame --quiet -t -m m -b 32 --resample 16 --lowpass 5.5 IN OUT"},
                    EncodedCase{"twolame 44.1 kHz stereo", 44100, 2, "pinknoise vol 0.3",
                                "twolame --quiet -m s -b 192 IN OUT"},
                    EncodedCase{"twolame 48 kHz joint", 48000, 2, "sine 200-9000 sine 440 vol 0.5",
                                "twolame --quiet -m j -b 128 IN OUT"},
                    EncodedCase{"twolame 32 kHz mono, crc", 32000, 1, "sine 300-8000 vol 0.5",
                                "twolame --quiet -m m -b 64 -p IN OUT"},
                    EncodedCase{"twolame 44.1 kHz dual, padding", 44100, 2, "sine 1000 pinknoise vol 0.3",
                                "twolame --quiet -m d -b 192 -d IN OUT"},
                    EncodedCase{"twolame 22.05 kHz stereo", 22050, 2, "pinknoise vol 0.3",
                                "twolame --quiet -m s -b 96 IN OUT"},
                    EncodedCase{"twolame 16 kHz mono", 16000, 1, "sine 200-6000 vol 0.5",
                                "twolame --quiet -m m -b 48 IN OUT"},
                    EncodedCase{"twolame 24 kHz joint", 24000, 2, "sine 300 sine 5000 vol 0.5",
                                "twolame --quiet -m j -b 64 IN OUT"}),
    [](const testing::TestParamInfo<EncodedCase>& info) { return "Case" + std::to_string(info.index); });

// Layer I streams go to libmpg123 as their twins without subband 31, which this decoder drops.
TEST(MpaWrittenAccuracyTest, LayersOneAndTwo) {
    // The numbers after the layer are raw header fields. An id of 1 is MPEG-1 and 0 the low rates;
    // rate 0, 1, 2 means 44.1, 48, 32 kHz or half of that; mode 0 to 3 is stereo, joint, dual,
    // mono.
    struct Case {
        const char* what;
        int layer, id, bitRate, rate, mode;
    };
    // Layer II picks its allocation table by sampling rate and bit rate per channel, so the pairs
    // are chosen for that. Index 11 is 224 kbit/s, 112 per channel at 44.1 kHz, which selects
    // table b; index 4 is 64 kbit/s, 32 per channel at 32 kHz, which selects table d.
    const Case cases[] = {
        {"layer I 44.1 kHz stereo", 1, 1, 12, 0, 0},  {"layer I 48 kHz joint", 1, 1, 10, 1, 1},
        {"layer I 32 kHz mono", 1, 1, 6, 2, 3},       {"layer I 22.05 kHz dual", 1, 0, 12, 0, 2},
        {"layer I 16 kHz joint", 1, 0, 14, 2, 1},     {"layer II table a, joint", 2, 1, 8, 1, 1},
        {"layer II table b, stereo", 2, 1, 11, 0, 0}, {"layer II table c, mono", 2, 1, 2, 1, 3},
        {"layer II table d, dual", 2, 1, 4, 2, 2},    {"layer II low rate, joint", 2, 0, 10, 1, 1},
    };
    for (const Case& c : cases) {
        mpatest::L12Options o;
        o.layer = c.layer, o.id = c.id, o.bitRateIndex = c.bitRate, o.sampleRateIndex = c.rate,
        o.mode = c.mode;
        // The mode extension has a meaning only in joint stereo.
        o.cycleModeExtension = c.mode == 1;
        o.padEvery = c.layer + 1;
        // Puts the CRC on one case per layer: the stereo one in Layer I (mode 0) and the mono one
        // in Layer II (mode 3).
        o.crc = c.mode == (c.layer == 1 ? 0 : 3);
        o.density = c.layer == 1 ? 0.5 : 0.7;
        const std::vector<uint8_t> ours = mpatest::WriteL12Stream(o, 24, 31);
        // Nothing but this option may change between the two calls. The same remaining arguments
        // make the streams twins, so what is left to compare is the decoders.
        o.topSubband = false;
        const std::vector<uint8_t> theirs = mpatest::WriteL12Stream(o, 24, 31);
        ExpectAccurate(c.what, ours, theirs);
    }
}

TEST(MpaWrittenAccuracyTest, LayerThree) {
    struct Case {
        const char* what;
        int id, bitRate, rate, mode;
        bool cycle;
    };
    const Case cases[] = {
        {"layer III 44.1 kHz M/S and intensity", 1, 11, 0, 1, true},
        {"layer III 48 kHz stereo", 1, 9, 1, 0, false},
        {"layer III 32 kHz mono", 1, 7, 2, 3, false},
        {"layer III 44.1 kHz dual", 1, 10, 0, 2, false},
        {"layer III 22.05 kHz M/S and intensity", 0, 10, 0, 1, true},
        {"layer III 24 kHz intensity", 0, 12, 1, 1, true},
        {"layer III 16 kHz mono", 0, 8, 2, 3, false},
    };
    // Incremented before use, so the cases get 41 to 47 in order. Inserting a case in the middle
    // changes the streams of all cases after it.
    uint32_t seed = 40;
    for (const Case& c : cases) {
        mpatest::L3Options o;
        o.id = c.id, o.bitRateIndex = c.bitRate, o.sampleRateIndex = c.rate, o.mode = c.mode;
        o.cycleModeExtension = c.cycle;
        // Only the dual-channel case carries a CRC.
        o.crc = c.mode == 2;
        o.padEvery = 3;
        o.fill = 0.7;
        const std::vector<uint8_t> stream = mpatest::WriteL3Stream(o, 24, ++seed);
        ExpectAccurate(c.what, stream, stream);
    }
}

// The written streams reach what the encoders above leave out.
TEST(MpaWrittenAccuracyTest, LayerThreeWritersCoverEveryPath) {
    // Collects over both passes of the loop. Both ids are needed: scale factor reuse between
    // granules (scfsi) exists only in MPEG-1, and the low rates have their own side information.
    mpatest::L3Coverage cov;
    for (int id : {1, 0}) {
        mpatest::L3Options o;
        o.id = id, o.bitRateIndex = 10, o.cycleModeExtension = true;
        mpatest::WriteL3Stream(o, 40, 9, &cov);
    }
    // Tables 4 and 14 are left out because the standard does not define them.
    for (int t : {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16,
                  17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}) {
        EXPECT_TRUE(cov.tables.count(t)) << "table " << t;
    }
    // The block type field has two bits and ends at 3, so 4 is a class of the writer's own.
    for (int b = 0; b <= 4; ++b) EXPECT_TRUE(cov.blockTypes.count(b)) << "block type " << b;
    EXPECT_EQ(cov.count1Tables.size(), 2u);
    EXPECT_EQ(cov.modeExtensions.size(), 4u);
    // Above zero means that some frame takes main data from the frames before it, which exercises
    // the bit reservoir.
    EXPECT_GT(cov.maxMainDataBegin, 0);
    EXPECT_GT(cov.scfsiUsed, 0);
    EXPECT_GT(cov.preflagUsed, 0);
    EXPECT_GT(cov.intensityGranules, 0);
    // In tables 16 to 31 a value of 15 is an escape, and linbits extra bits follow it.
    EXPECT_GT(cov.linbitsValues, 0);
}

TEST(MpaWrittenAccuracyTest, LayerOneAndTwoWritersCoverEveryAllocation) {
    mpatest::L12Coverage cov;
    mpatest::L12Options o;
    o.layer = 2, o.bitRateIndex = 14, o.mode = 1, o.cycleModeExtension = true, o.density = 0.6;
    // Uses 200 frames instead of 24, because all 270 pairs of subband and allocation checked below
    // have to turn up.
    mpatest::WriteL12Stream(o, 200, 3, &cov);
    for (int sb = 0; sb < 30; ++sb) {
        // The width of the allocation field shrinks with frequency: four bits up to subband 10,
        // three up to 22, two up to 29. Value 0 means no samples, which leaves 15, 7 and 3 values
        // to see.
        const int values = sb < 11 ? 15 : sb < 23 ? 7 : 3;
        for (int a = 1; a <= values; ++a) EXPECT_TRUE(cov.subbandAlloc.count({sb, a})) << sb << " " << a;
    }
    EXPECT_EQ(cov.scfsi.size(), 4u);
    EXPECT_EQ(cov.modeExtensions.size(), 4u);
}

}  // namespace
