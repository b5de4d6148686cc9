// Layer III: line limits, the reservoir, Huffman quadruples, requantisation, stereo processing and
// the hybrid filterbank, each against the rule it follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

#include "mpeg/BitWriter.h"
#include "mpeg/MpaTestKit.h"
#include "mpeg/StreamWriters.h"
#include "mpegaudio/MpaInternal.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Packs the fields into the four header bytes and lets MpaFindHeader parse them, so tests start
// from a header the decoder itself produced. With id 1 the second byte is 0xF2 | 8 | 1 = 0xFB:
// Layer III, no checksum. The padding bit stays clear. The check inside is EXPECT because ASSERT
// cannot be used in a function that returns a value.
MpaHeader Layer3Header(int id, int bitRateIndex, int sampleRateIndex, int mode, int modeExtension = 0) {
    const uint8_t bytes[4] = {0xFF, static_cast<uint8_t>(0xF2 | id << 3 | 1),
                              static_cast<uint8_t>(bitRateIndex << 4 | sampleRateIndex << 2),
                              static_cast<uint8_t>(mode << 6 | modeExtension << 4)};
    MpaHeader h{};
    int32_t offset = 0;
    EXPECT_EQ(MpaFindHeader(bytes, 4, &h, &offset), 1);
    return h;
}

// Leaves g_mpa initialised and set up for one Layer III stream, which the tests then read or alter
// directly. A failing ASSERT here returns from Start alone, so the calling test would still run
// on.
void Start(int id, int sampleRateIndex, int mode) {
    MpaInit();
    ASSERT_EQ(MpaStartStream(Layer3Header(id, 9, sampleRateIndex, mode)), 1);
}

// The last column counts subbands of 18 lines: 558 lines fill exactly 31, while 530 lines reach 8
// lines into the 30th, since 29 * 18 = 522. At the low rates the kept limits lie 8 lines below the
// Huffman limit.
TEST(MpaLayer3Test, LineLimitsByRate) {
    struct Case {
        int id, rate, huffman, keptLong, keptShort, subbands;
    };
    const Case cases[] = {
        {1, 0, 558, 558, 558, 31}, {1, 1, 558, 558, 558, 31}, {1, 2, 558, 558, 558, 31},
        {0, 0, 530, 522, 522, 30}, {0, 1, 548, 540, 540, 31}, {0, 2, 530, 522, 522, 30},
    };
    for (const Case& c : cases) {
        Start(c.id, c.rate, 0);
        EXPECT_EQ(g_mpa.l3.huffLimit, c.huffman);
        EXPECT_EQ(g_mpa.l3.keptLong, c.keptLong);
        EXPECT_EQ(g_mpa.l3.keptShort, c.keptShort);
        EXPECT_EQ(g_mpa.l3.outputSubbands, c.subbands);
    }
}

// One granule's Huffman data in the reservoir: `pairs` big-value pairs of table 1 (all (1, 1))
// and nothing else.
void PutOnes(MpaL3GranuleInfo& gi, int pairs) {
    mpatest::BitWriter w;
    // Each pair takes five bits: the code 000 for (1, 1), then two clear sign bits. So 288 pairs
    // make 1440 bits, and 20 pairs make 100 bits, which need 13 bytes.
    for (int i = 0; i < pairs; ++i) w.Put(0b000, 3), w.Put(0, 1), w.Put(0, 1);
    w.Align();
    MpaL3State& s = g_mpa.l3;
    std::copy(w.Bytes().begin(), w.Bytes().end(), s.reservoir);
    s.fill = static_cast<int32_t>(w.Bytes().size());
    s.bitPos = 0;
    // Clearing the record first leaves the fields not set below at zero, so nothing from an
    // earlier call on the same granule carries over.
    gi = MpaL3GranuleInfo{};
    gi.part23Length = static_cast<int32_t>(w.Bits());
    gi.bigValues = pairs;
    // With the same table in all three regions, the place where the regions are split cannot
    // change the decoded values.
    gi.tableSelect[0] = gi.tableSelect[1] = gi.tableSelect[2] = 1;
    // The counts are stored one lower than the number of bands, so these ask for 16 + 8 = 24 bands
    // where a long block has 22.
    gi.region0Count = 15;
    gi.region1Count = 7;  // past the last boundary: every region is capped
}

TEST(MpaLayer3Test, HuffmanLinesStopAtTheLimitsOfTheRate) {
    struct Case {
        int id, rate;
        int bigLines, kept;
    };
    for (const Case& c : {Case{1, 0, 558, 558}, Case{0, 0, 530, 522}}) {
        Start(c.id, c.rate, 3);
        MpaL3State& s = g_mpa.l3;
        PutOnes(s.granule[0][0], 288);
        // Stale sevens make it visible if a line past the limit is skipped instead of written with
        // zero.
        std::fill(s.xr[0][0], s.xr[0][0] + 576, 7.0f);
        L3ReadGranuleData(0, 0);
        EXPECT_EQ(s.nonZero[0][0], c.bigLines);
        for (int i = 0; i < 576; ++i) ASSERT_EQ(s.xr[0][0][i], i < c.kept ? 1.0f : 0.0f) << i;
    }
}

// The reservoir is full of set bits, so a read would move bitPos. The granule's length is zero,
// yet the spectrum must still be cleared, or the threes left in it would sound again as the
// previous granule's lines.
TEST(MpaLayer3Test, AnEmptyGranuleReadsNothing) {
    Start(1, 0, 3);
    MpaL3State& s = g_mpa.l3;
    s.granule[0][0] = MpaL3GranuleInfo{};
    s.fill = 100;
    std::fill(s.reservoir, s.reservoir + 100, 0xFF);
    std::fill(s.xr[0][0], s.xr[0][0] + 576, 3.0f);
    L3ReadGranuleData(0, 0);
    EXPECT_EQ(s.bitPos, 0u);
    EXPECT_EQ(s.nonZero[0][0], 0);
    for (float v : s.xr[0][0]) EXPECT_EQ(v, 0.0f);
}

TEST(MpaLayer3Test, DataPastItsLengthOrPastTheReservoirIsSilenced) {
    Start(1, 0, 3);
    MpaL3State& s = g_mpa.l3;
    PutOnes(s.granule[0][0], 200);
    // 100 bits would cover the first 20 of the 200 pairs, but the result is silence for the whole
    // granule: an overrun discards everything decoded instead of keeping the part that fitted.
    s.granule[0][0].part23Length = 100;  // the pairs run far past the granule's own bits
    L3ReadGranuleData(0, 0);
    for (float v : s.xr[0][0]) ASSERT_EQ(v, 0.0f);
    // PutOnes also resets fill and bitPos, so this second case does not depend on where the first
    // one stopped reading.
    PutOnes(s.granule[0][0], 20);
    s.granule[0][0].part23Length = 4095;  // more bits than the reservoir holds
    L3ReadGranuleData(0, 0);
    for (float v : s.xr[0][0]) ASSERT_EQ(v, 0.0f);
}

// The returned count is the index after the last non-zero value, rounded up to a whole pair. In "x
// in the third" the value sits at index 2 * 4 + 2 = 10, so the end is 11, rounded to 12. In the
// overrun case the quadruples take 4 + 1 and 4 + 2 bits, 11 in all; with 10 allowed the second one
// is dropped and the count stays 2.
TEST(MpaLayer3Test, QuadruplesEndAtTheirLastNonZeroValue) {
    MpaInit();
    struct Case {
        const char* what;
        std::vector<int> quads;  // value bits v w x y; every non-zero value positive
        int bitsLeft;            // -1: exactly the bits written
        int expect;
    };
    const Case cases[] = {
        {"v alone", {0b1000}, -1, 2},   {"w then nothing", {0b0000, 0b0100, 0b0000}, -1, 6},
        {"y", {0b0001}, -1, 4},         {"x in the third", {0b1000, 0b0000, 0b0010}, -1, 12},
        {"all zero", {0, 0, 0}, -1, 0}, {"last one overruns", {0b1000, 0b0011}, 10, 2},
    };
    for (const Case& c : cases) {
        mpatest::BitWriter w;
        for (int v : c.quads) {
            // Table B codes a quadruple as its four bits inverted: 0b1000 is written as 0111. One
            // sign bit follows for each non-zero value.
            w.Put(~v & 15, 4);  // table B
            for (int i = 0; i < __builtin_popcount(static_cast<unsigned>(v)); ++i) w.PutBit(0);
        }
        // The length has to be taken before the padding is added. The zeros that follow would
        // decode in table B as quadruples of ones, so reading past the given length would raise
        // the count.
        const int bits = static_cast<int>(w.Bits());
        w.Put(0, 32);
        MpaBits b;
        BitsSetBuffer(b, w.Bytes().data(), static_cast<uint32_t>(w.Bytes().size()));
        BitsSetPtr(b, 0);
        float out[16] = {};
        EXPECT_EQ(L3HuffCount1(b, out, 16, c.bitsLeft < 0 ? bits : c.bitsLeft, 1), c.expect) << c.what;
    }
}

// Writes each code of each table as a single pair and reads it back, checking the values, the
// signs and the exact number of bits used. Entry i stands for x = i / size and y = i % size, so
// with size 16 entry 35 is (2, 3).
TEST(MpaLayer3Test, EveryHuffmanCodeDecodesToItsPair) {
    MpaInit();
    for (int t = 1; t < 32; ++t) {
        const MpaHuffCodeSet& set = kMpaHuffCodeSets[t];
        // Some table numbers have no codes of their own and cannot be tested.
        if (!set.codes) continue;
        for (int i = 0; i < set.size * set.size; ++i) {
            mpatest::BitWriter w;
            w.Put(set.codes[i].bits, set.codes[i].length);
            const int x = i / set.size, y = i % set.size;
            // The order in the stream is the code, x's extra bits, x's sign, y's extra bits, y's
            // sign. The extra bits follow only a value of 15 in a table that has linbits, and are
            // added to it: 15 + 1 = 16. In other tables 15 is an ordinary value.
            if (set.linbits && x == 15) w.Put(1, set.linbits);
            if (x) w.PutBit(1);
            // Giving y a different extra value from x shows up a swap of the two fields. With a
            // single linbit the value 2 would not fit, so 1 is used there.
            const int yExtra = set.linbits >= 2 ? 2 : 1;
            if (set.linbits && y == 15) w.Put(yExtra, set.linbits);
            if (y) w.PutBit(0);
            const int bits = static_cast<int>(w.Bits());
            // A mixed bit pattern follows the pair, so a reader that takes a bit too many or too
            // few ends at another position than `bits`.
            w.Put(0x5A5A5A5A, 32);
            MpaBits b;
            BitsSetBuffer(b, w.Bytes().data(), static_cast<uint32_t>(w.Bytes().size()));
            BitsSetPtr(b, 0);
            BitsSetEnd(b, 1000);
            float out[2];
            L3HuffBigValues(b, out, 2, t);
            ASSERT_EQ(out[0], x ? -(x + (set.linbits && x == 15 ? 1 : 0)) : 0) << t << " " << i;
            ASSERT_EQ(out[1], y + (set.linbits && y == 15 ? yExtra : 0)) << t << " " << i;
            ASSERT_EQ(static_cast<int>(BitsPosition(b)), bits) << t << " " << i;
        }
    }
}

// A global gain of 210 means a factor of one, leaving |x|^(4/3) times the 16-bit scale of 32768:
// -8 becomes -16 * 32768, with its sign kept.
TEST(MpaLayer3Test, RequantisationScale) {
    Start(1, 0, 3);
    MpaL3GranuleInfo gi{};
    gi.globalGain = 210;
    int32_t sf[62] = {};
    float xr[576] = {};
    xr[0] = 1.0f;
    xr[5] = -8.0f;
    xr[40] = 100.0f;
    // nonZero goes in as the end of the decoded lines and comes back moved up to the end of the
    // band holding the last one, which is why 41 becomes 44.
    int32_t nonZero = 41;
    MpaL3BlockRecord block{};
    L3Dequantize(xr, &nonZero, sf, gi, &block, 8);
    EXPECT_EQ(xr[0], 32768.0f);
    EXPECT_FLOAT_EQ(xr[5], -16.0f * 32768.0f);
    EXPECT_NEAR(xr[40], std::pow(100.0, 4.0 / 3.0) * 32768.0, 1.0);
    EXPECT_EQ(nonZero, 44);  // the end of band 8, which holds line 40
    EXPECT_EQ(block.lastBand, 8);
    // Each scale-factor step and pretab step halves the amplitude twice as fast with scale 1.
    sf[0] = 2;
    // With scalefacScale 1 a step halves the amplitude, so the factor 2 in sf[0] gives 2^-2 = 1/4;
    // with scale 0 it would be 1/2. The pretab entry of band 0 is zero, so preflag does not alter
    // this line.
    gi.scalefacScale = 1;
    gi.preflag = 1;
    xr[0] = 1.0f;
    nonZero = 1;
    L3Dequantize(xr, &nonZero, sf, gi, &block, 8);
    EXPECT_EQ(xr[0], 32768.0f / 4.0f);
}

TEST(MpaLayer3Test, ShortBandsAreReorderedWindowByWindow) {
    Start(1, 0, 3);
    MpaL3GranuleInfo gi{};
    gi.globalGain = 210;
    gi.windowSwitching = 1;
    gi.blockType = 2;
    // One step of subblock gain divides that window's amplitude by four, which is the 4.0 expected
    // for window 1 below.
    gi.subblockGain[1] = 1;
    int32_t sf[62] = {};
    float xr[576] = {};
    // Band 0 holds four lines per window: windows 0, 1, 2 one after another.
    for (int i = 0; i < 12; ++i) xr[i] = static_cast<float>(i % 4 + 1);
    int32_t nonZero = 12;
    MpaL3BlockRecord block{};
    L3Dequantize(xr, &nonZero, sf, gi, &block, 8);
    for (int line = 0; line < 4; ++line) {
        for (int w = 0; w < 3; ++w) {
            const double expect = std::pow(line + 1, 4.0 / 3.0) * 32768.0 / (w == 1 ? 4.0 : 1.0);
            EXPECT_NEAR(xr[3 * line + w], expect, 0.1) << line << " " << w;
        }
    }
    EXPECT_EQ(block.lastShortBand[0], 0);
    EXPECT_EQ(block.lastBand, 0);
}

// The widest short band: band 12 at 48 kHz, 66 lines a window.
TEST(MpaLayer3Test, TheWidestShortBandIsReordered) {
    Start(1, 1, 3);
    const int16_t* sb = g_mpa.l3.shortBounds;
    ASSERT_EQ(sb[13] - sb[12], 66);
    MpaL3GranuleInfo gi{};
    gi.globalGain = 210;
    gi.windowSwitching = 1;
    gi.blockType = 2;
    int32_t sf[62] = {};
    float xr[576] = {};
    // The band starts at 3 * 126 = 378 and runs to the last line, 575. A value on the final line
    // of each window moves as far as the band allows: window 0's goes from 378 + 65 = 443 to 378 +
    // 195 = 573.
    const int start = 3 * sb[12];
    for (int w = 0; w < 3; ++w) xr[start + 66 * w + 65] = static_cast<float>(w + 1);
    int32_t nonZero = 576;
    MpaL3BlockRecord block{};
    L3Dequantize(xr, &nonZero, sf, gi, &block, 8);
    for (int w = 0; w < 3; ++w)
        EXPECT_NEAR(xr[start + 3 * 65 + w], std::pow(w + 1, 4.0 / 3.0) * 32768.0, 0.1) << w;
    EXPECT_EQ(block.lastBand, 12);
}

// The sum and difference are taken without a factor of 1/sqrt(2); that factor comes from the
// lowered global gain checked in MidSideGainIsStoredTwoLower. The count of 3 leaves the fourth
// pair untouched, so 4 and 9 stay as they were.
TEST(MpaLayer3Test, MidSideSumsAndDifferences) {
    float left[4] = {1, 2, 3, 4}, right[4] = {1, -2, 0, 9};
    L3MidSide(left, right, 3);
    EXPECT_EQ(left[0], 2);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(right[1], 4);
    EXPECT_EQ(left[2], 3);
    EXPECT_EQ(right[2], 3);
    EXPECT_EQ(left[3], 4);
    EXPECT_EQ(right[3], 9);
}

// A long right channel with nothing in it: every band up to 20 takes the left channel's values
// by its position; band 21 has no position of its own and keeps them unscaled.
TEST(MpaLayer3Test, IntensityOverAnEmptyRightChannelStartsAtBandZero) {
    Start(1, 0, 1);
    const int16_t* bounds = g_mpa.l3.longBounds;
    float left[576], right[576] = {};
    for (int i = 0; i < 576; ++i) left[i] = 1000.0f;
    int32_t sf[62] = {};
    for (int b = 0; b < 21; ++b) sf[b] = b % 8;
    MpaL3BlockRecord rightBlock{};
    MpaL3GranuleInfo gi{};
    gi.globalGain = 210;
    int32_t nonZero = 0;
    float empty[576] = {};
    // Running the real dequantiser on an empty channel yields the block record the intensity code
    // works from: lastBand -1, meaning no band holds a value, so the region starts at band 0.
    L3Dequantize(empty, &nonZero, sf, gi, &rightBlock, 8);
    EXPECT_EQ(rightBlock.lastBand, -1);
    EXPECT_EQ(L3IntensityStart(rightBlock), 0);
    L3IntensityMpeg1(left, right, sf, rightBlock, 576, false);
    for (int b = 0; b < 22; ++b) {
        const int i = bounds[b];
        const int pos = b < 21 ? b % 8 : 7;
        // Positions 6 and 7 keep these defaults. At 6 the tangent's angle reaches 90 degrees and
        // the ratio has no finite value, but its limit is the same: all to the left. Position 3
        // gives a ratio of 1, so 1000 splits into 500 and 500; position 0 sends everything right.
        double kl = 1.0, kr = 0.0;
        if (pos < 6) {
            const double r = std::tan(pos * kPi / 12.0);
            kl = r / (1 + r), kr = 1 / (1 + r);
        }
        EXPECT_NEAR(left[i], 1000.0 * kl, 1e-3) << b;
        EXPECT_NEAR(right[i], 1000.0 * kr, 1e-3) << b;
    }
}

// A band without a usable position falls back to normal stereo. Without mid/side the left channel
// keeps 500 and the right stays silent. With it, the left value is a mid with a zero side, so both
// channels come out at 500.
TEST(MpaLayer3Test, IntensityPositionSevenAndBeyondIsNotCoded) {
    Start(1, 0, 1);
    for (bool ms : {false, true}) {
        for (int pos : {7, 8, 15}) {
            float left[576], right[576] = {};
            std::fill(left, left + 576, 500.0f);
            int32_t sf[62] = {};
            std::fill(sf, sf + 21, pos);
            MpaL3BlockRecord rightBlock{};
            // This record is filled by hand to describe an empty long block; L3Dequantize is not
            // involved here.
            rightBlock.lastBand = rightBlock.lastLongBand = -1;
            rightBlock.longBands = 22;
            rightBlock.firstShortBand = 12;
            L3IntensityMpeg1(left, right, sf, rightBlock, 576, ms);
            EXPECT_EQ(left[10], 500.0f) << pos;
            EXPECT_EQ(right[10], ms ? 500.0f : 0.0f) << pos;
        }
    }
}

// Short windows of the right channel end at different bands; each window's region starts after
// its own last value.
TEST(MpaLayer3Test, ShortIntensityRegionsArePerWindow) {
    Start(1, 0, 1);
    const int16_t* sb = g_mpa.l3.shortBounds;
    MpaL3BlockRecord rightBlock{};
    rightBlock.hasShort = 1;
    rightBlock.longBands = 0;
    rightBlock.firstShortBand = 0;
    rightBlock.lastShortBand[0] = 5, rightBlock.lastShortBand[1] = -1, rightBlock.lastShortBand[2] = 2;
    rightBlock.lastBand = 5;
    rightBlock.lastLongBand = -1;
    float left[576], right[576] = {};
    std::fill(left, left + 576, 100.0f);
    int32_t sf[62] = {};  // position 0: all to the right
    L3IntensityMpeg1(left, right, sf, rightBlock, 576, false);
    auto at = [&](int band, int w) { return 3 * sb[band] + w; };
    EXPECT_EQ(right[at(5, 0)], 0.0f);
    EXPECT_EQ(right[at(6, 0)], 100.0f);
    EXPECT_EQ(right[at(0, 1)], 100.0f);
    EXPECT_EQ(left[at(0, 1)], 0.0f);
    EXPECT_EQ(right[at(2, 2)], 0.0f);
    EXPECT_EQ(right[at(3, 2)], 100.0f);
    // Band 12 has no scale factor of its own, so the zero positions in sf do not apply to it: the
    // left value stays, as in band 21 of a long block.
    EXPECT_EQ(right[at(12, 0)], 0.0f);
    EXPECT_EQ(left[at(12, 0)], 100.0f);
}

TEST(MpaLayer3Test, LowRateIntensityUsesThePartitionsLargestValueAsIllegal) {
    Start(0, 0, 1);
    const int16_t* bounds = g_mpa.l3.longBounds;
    // Three groups of seven bands have scale factors of 1, 2 and 0 bits. The illegal position of a
    // group is 2^slen - 1, giving 1, 3 and 0, so the same value 0 is valid in band 0 and illegal
    // in band 14.
    MpaL3IntensityRecord is{{7, 7, 7}, {1, 2, 0}, 1};
    MpaL3BlockRecord rightBlock{};
    rightBlock.lastBand = rightBlock.lastLongBand = -1;
    rightBlock.longBands = 22;
    rightBlock.firstShortBand = 12;
    int32_t sf[62] = {};
    sf[0] = 0;   // slen 1: position 0 -> (1, 1)
    sf[1] = 1;   // slen 1: illegal
    sf[7] = 2;   // slen 2: even position 2 -> right scaled by 2^(-1/2)
    sf[8] = 3;   // slen 2: illegal
    sf[14] = 0;  // slen 0: illegal
    float left[576], right[576] = {};
    std::fill(left, left + 576, 64.0f);
    L3IntensityLsf(left, right, sf, rightBlock, 576, false, is);
    EXPECT_EQ(left[bounds[0]], 64.0f);
    EXPECT_EQ(right[bounds[0]], 64.0f);
    EXPECT_EQ(left[bounds[1]], 64.0f);
    EXPECT_EQ(right[bounds[1]], 0.0f);
    EXPECT_EQ(left[bounds[7]], 64.0f);
    EXPECT_NEAR(right[bounds[7]], 64.0 / std::sqrt(2.0), 1e-4);
    EXPECT_EQ(right[bounds[8]], 0.0f);
    EXPECT_EQ(right[bounds[14]], 0.0f);
}

TEST(MpaLayer3Test, AMixedBlockHasOneAliasBoundary) {
    MpaInit();
    float xr[576];
    for (int i = 0; i < 576; ++i) xr[i] = static_cast<float>(i + 1);
    float before[576];
    std::copy(xr, xr + 576, before);
    L3Antialias(xr, 1);
    for (int i = 0; i < 576; ++i) {
        if (i >= 10 && i < 26) {
            const int k = i < 18 ? 17 - i : i - 18;
            const double c = kMpaL3AliasC[k], cs = 1 / std::sqrt(1 + c * c), ca = c / std::sqrt(1 + c * c);
            const double a = before[17 - k], b = before[18 + k];
            EXPECT_NEAR(xr[i], i < 18 ? a * cs - b * ca : b * cs + a * ca, 1e-4) << i;
        } else {
            EXPECT_EQ(xr[i], before[i]) << i;
        }
    }
}

// The 36-point IMDCT with the standard's windows and the three overlapped 12-point ones.
void DirectHybrid(const float* in, int type, double* out36) {
    // Types 1 and 3 join long and short windows. Type 1 rises over 18 samples, stays at 1 for six,
    // falls along the second half of the short sine for six and ends in six zeros; type 3 is its
    // mirror image. Other types get the plain long sine.
    auto win = [&](int t, int i) {
        auto lw = [](int n) { return std::sin(kPi * (n + 0.5) / 36); };
        auto sw = [](int n) { return std::sin(kPi * (n + 0.5) / 12); };
        if (t == 1) return i < 18 ? lw(i) : i < 24 ? 1.0 : i < 30 ? sw(i - 18) : 0.0;
        if (t == 3) return i < 6 ? 0.0 : i < 12 ? sw(i - 6) : i < 18 ? 1.0 : lw(i);
        return lw(i);
    };
    // The short windows below add into the output, so it has to start at zero; samples 0 to 5 and
    // 30 to 35 receive nothing from them.
    std::fill(out36, out36 + 36, 0.0);
    if (type != 2) {
        for (int i = 0; i < 36; ++i) {
            double s = 0;
            for (int k = 0; k < 18; ++k) s += in[k] * std::cos(kPi / 72 * (2 * i + 1 + 18) * (2 * k + 1));
            out36[i] = s * win(type, i);
        }
        return;
    }
    // The three windows start at 6, 12 and 18 and are 12 samples long, so neighbours overlap by
    // six. Their lines are read from 3 * k + w, the interleaved order of the requantised spectrum.
    for (int w = 0; w < 3; ++w) {
        for (int i = 0; i < 12; ++i) {
            double s = 0;
            for (int k = 0; k < 6; ++k)
                s += in[3 * k + w] * std::cos(kPi / 24 * (2 * i + 1 + 6) * (2 * k + 1));
            out36[6 + 6 * w + i] += s * std::sin(kPi * (i + 0.5) / 12);
        }
    }
}

// Compares the hybrid with the slow direct sums for each block type. The first 18 outputs of a
// subband plus the previous overlap go to the matrix, one time slot per row; the last 18 are left
// in xr as the overlap for the next granule. Signs are not yet inverted here, which is
// L3FreqInvert's work.
TEST(MpaLayer3Test, HybridMatchesTheDirectTransforms) {
    Start(1, 0, 3);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    struct Case {
        int type;
        bool mixedLow;
        int longLines;
    };
    for (const Case& c : {Case{0, false, 576}, Case{1, false, 576}, Case{3, false, 576}, Case{2, false, 0},
                          Case{2, true, 36}, Case{3, true, 576}}) {
        float xr[576], overlap[576], matrix[18][32];
        for (float& v : xr) v = value(rng);
        for (float& v : overlap) v = value(rng);
        // L3Hybrid overwrites xr, so the inputs are copied before the call.
        const std::vector<float> spectrum(xr, xr + 576), previous(overlap, overlap + 576);
        EXPECT_EQ(L3Hybrid(xr, overlap, matrix, c.type, c.mixedLow, c.longLines, 558, 0), 558);
        for (int sb = 0; sb < 31; ++sb) {
            // In a mixed block the two lowest subbands use the normal window whatever the block
            // type is. Past longLines the windows are short: with 36 long lines, subbands 0 and 1
            // are long and the rest short.
            const int type = c.mixedLow && sb < 2 ? 0 : sb * 18 < c.longLines ? c.type : 2;
            double out[36];
            DirectHybrid(spectrum.data() + ptrdiff_t{18} * sb, type, out);
            for (int i = 0; i < 18; ++i) {
                ASSERT_NEAR(matrix[i][sb], out[i] + previous[18 * sb + i], 0.05)
                    << c.type << " " << sb << " " << i;
                ASSERT_NEAR(xr[18 * sb + i], out[18 + i], 0.05) << c.type << " " << sb << " " << i;
            }
        }
    }
}

TEST(MpaLayer3Test, AnEmptyGranulePlaysOutThePreviousOverlap) {
    Start(1, 0, 3);
    float xr[576] = {}, overlap[576] = {}, matrix[18][32];
    for (int i = 0; i < 90; ++i) overlap[i] = static_cast<float>(i + 1);
    // The spectrum has no lines, but the previous granule left 90, or five subbands, of overlap.
    // The call returns 90 because that much still has to be played. Subbands 5 and up must be
    // written as zeros, since the matrix starts uninitialised.
    EXPECT_EQ(L3Hybrid(xr, overlap, matrix, 0, false, 0, 0, 90), 90);
    for (int sb = 0; sb < 31; ++sb) {
        for (int i = 0; i < 18; ++i) EXPECT_EQ(matrix[i][sb], sb < 5 ? overlap[18 * sb + i] : 0.0f);
    }
    for (float v : xr) EXPECT_EQ(v, 0.0f);
}

TEST(MpaLayer3Test, FrequencyInversionNegatesOddSamplesOfOddSubbands) {
    float matrix[18][32];
    for (int t = 0; t < 18; ++t) {
        for (int s = 0; s < 32; ++s) matrix[t][s] = 1.0f;
    }
    // 72 lines are subbands 0 to 3, so the sign changes in subbands 1 and 3 at odd time slots.
    // Subband 5 is odd too but past the lines in use, and stays as it was.
    L3FreqInvert(matrix, 72);  // four subbands carry output
    for (int t = 0; t < 18; ++t) {
        for (int s = 0; s < 32; ++s) {
            EXPECT_EQ(matrix[t][s], t % 2 == 1 && s % 2 == 1 && s < 5 ? -1.0f : 1.0f) << t << " " << s;
        }
    }
}

TEST(MpaLayer3Test, TheReservoirFillsBeforeFramesPlay) {
    mpatest::L3Options o;
    o.bitRateIndex = 14, o.fill = 0.5;
    mpatest::L3Coverage cov;
    const std::vector<uint8_t> stream = mpatest::WriteL3Stream(o, 40, 17, &cov);
    ASSERT_GT(cov.maxMainDataBegin, 300);
    // From the start the first frame (main_data_begin 0) plays.
    const mpatest::MpaDecoded whole = mpatest::DecodeWithMpa(stream);
    ASSERT_EQ(whole.frames, 40);
    // Started at a frame that points back into data it has not seen: silent, data kept.
    MpaInit();
    size_t at = 0;
    int f = 0;
    for (; f < 40; ++f) {
        // main_data_begin is nine bits straight after the four header bytes, as the stream has no
        // checksum: all of byte 4 and the top bit of byte 5. The search wants a later frame whose
        // value is above zero.
        const uint32_t begin = static_cast<uint32_t>(stream[at + 4]) << 1 | stream[at + 5] >> 7;
        if (f > 0 && begin > 0) break;
        // At 320 kbit/s and 44100 Hz a frame is 144 * 320000 / 44100 = 1044 bytes, plus one when
        // the padding bit is set.
        at += 1044 + ((stream[at + 2] >> 1) & 1);
    }
    ASSERT_LT(f, 40);
    const std::vector<uint8_t> tail(stream.begin() + static_cast<long>(at), stream.end());
    const mpatest::MpaDecoded late = mpatest::DecodeWithMpa(tail);
    ASSERT_GT(late.frames, 2);
    const ptrdiff_t frame = late.info.pcmBytesPerFrame / 2;
    EXPECT_TRUE(std::all_of(late.pcm.begin(), late.pcm.begin() + frame, [](int16_t v) { return v == 0; }));
    // Once the reservoir holds what they point to, frames decode as in the whole stream.
    const ptrdiff_t from = static_cast<ptrdiff_t>(whole.pcm.size() - late.pcm.size());
    int matchedFrames = 0;
    // Counting back from the end stops at the first difference and leaves out frame 0, which is
    // silent. At most late.frames - 1 can match, so the limit below allows two further frames to
    // differ while the overlap and synthesis history settle.
    for (ptrdiff_t k = late.frames - 1; k > 0; --k) {
        if (!std::equal(late.pcm.begin() + k * frame, late.pcm.begin() + (k + 1) * frame,
                        whole.pcm.begin() + from + k * frame)) {
            break;
        }
        ++matchedFrames;
    }
    EXPECT_GE(matchedFrames, late.frames - 3);
}

TEST(MpaLayer3Test, TheReservoirMovesItsDataToTheFrontWhenNearlyFull) {
    mpatest::L3Options o;
    o.bitRateIndex = 14, o.sampleRateIndex = 2, o.fill = 1.0;  // 320 kbit/s at 32 kHz: 1440 bytes
    const std::vector<uint8_t> stream = mpatest::WriteL3Stream(o, 12, 4);
    MpaInit();
    MpaHeader h{};
    int32_t offset = 0;
    ASSERT_EQ(MpaFindHeader(stream.data(), 4, &h, &offset), 1);
    ASSERT_EQ(MpaStartStream(h), 1);
    std::vector<uint8_t> input(stream);
    // Zeros after the last frame give the decoder bytes to look at beyond its end.
    input.resize(stream.size() + 2000, 0);
    std::vector<int16_t> pcm(2304);
    bool compacted = false;
    for (size_t at = 0; at < stream.size();) {
        const int before = g_mpa.l3.fill;
        const MpaFrameResult r = MpaDecodeFrame(input.data() + at, pcm.data());
        // A frame that consumed nothing would leave `at` unchanged and the loop would never end.
        ASSERT_GT(r.consumed, 0);
        ASSERT_LE(g_mpa.l3.fill, kMpaReservoirBytes);
        if (before > kMpaReservoirCompactAbove) {
            compacted = true;
            // After the move the reservoir holds the bytes this frame points back to, then its own
            // main data: the frame less 4 header and 32 side information bytes. With mainDataBegin
            // 0 and 1440 bytes consumed, the fill is 1404.
            EXPECT_EQ(g_mpa.l3.fill, g_mpa.l3.mainDataBegin + r.consumed - 36);
            EXPECT_EQ(g_mpa.l3.mainDataStart, 0);
        }
        at += static_cast<size_t>(r.consumed);
    }
    EXPECT_TRUE(compacted);
}

TEST(MpaLayer3Test, TheLowRateGranuleSlotAlternatesAcrossStreams) {
    mpatest::L3Options o;
    o.id = 0, o.bitRateIndex = 8, o.mode = 3;
    const std::vector<uint8_t> stream = mpatest::WriteL3Stream(o, 3, 2);
    // The slot is a global that survives the start of a stream, so it is set here to make the
    // result independent of tests run earlier. Each low-rate frame has one granule and flips it
    // once: three frames go 0, 1, 0, 1, and the next three lead back to 0.
    g_mpaLsfSlot = 0;
    ASSERT_EQ(mpatest::DecodeWithMpa(stream).frames, 3);
    EXPECT_EQ(g_mpaLsfSlot, 1);
    ASSERT_EQ(mpatest::DecodeWithMpa(stream).frames, 3);
    EXPECT_EQ(g_mpaLsfSlot, 0);
}

// Lowering the gain by 2 multiplies the amplitude by 2^(-2/4) = 1/sqrt(2), the factor L3MidSide
// leaves out. The header fields are set by hand to joint stereo with mid/side on and intensity
// off.
TEST(MpaLayer3Test, MidSideGainIsStoredTwoLower) {
    Start(1, 0, 1);
    g_mpa.header.mode = 1, g_mpa.header.modeExtension = 2;
    mpatest::BitWriter w;
    w.Put(0, 9), w.Put(0, 3), w.Put(0, 8);
    // The four blocks are granule 0 left and right, then granule 1 left and right, with gains of
    // 150 to 153. Each has 59 bits; with the 20 before them that is 256 bits or 32 bytes, and the
    // returned 36 includes the header.
    for (int i = 0; i < 4; ++i) {
        w.Put(0, 12), w.Put(0, 9), w.Put(150 + i, 8), w.Put(0, 4), w.Put(0, 1);
        w.Put(0, 15), w.Put(0, 4), w.Put(0, 3), w.Put(0, 3);
    }
    w.Put(0, 32);
    MpaBits b;
    BitsSetBuffer(b, w.Bytes().data(), static_cast<uint32_t>(w.Bytes().size()));
    BitsSetPtr(b, 0);
    EXPECT_EQ(L3ReadSideInfoMpeg1(b), 36);
    EXPECT_EQ(g_mpa.l3.granule[0][0].globalGain, 148);
    EXPECT_EQ(g_mpa.l3.granule[1][1].globalGain, 151);
}

// A single-channel frame inside a two-channel stream plays on both channels; once a granule has
// passed, both channels hold the same.
TEST(MpaLayer3Test, SingleChannelFramesPlayOnBothChannels) {
    mpatest::L3Options o;
    o.bitRateIndex = 9, o.mode = 0, o.fill = 1.0;
    std::vector<uint8_t> stream = mpatest::WriteL3Stream(o, 4, 6);
    o.mode = 3;
    const std::vector<uint8_t> mono = mpatest::WriteL3Stream(o, 3, 7);
    stream.insert(stream.end(), mono.begin(), mono.end());
    const mpatest::MpaDecoded d = mpatest::DecodeWithMpa(stream);
    ASSERT_EQ(d.frames, 7);
    ASSERT_EQ(d.info.channels, 2);
    const size_t frame = size_t{1152} * 2;
    // Frames 0 to 3 are stereo and 4 to 6 are mono. Frame 4 still mixes in the differing history
    // of the two channels, so the comparison starts at frame 5. Samples are interleaved, left then
    // right.
    for (size_t i = 5 * frame; i < 7 * frame; i += 2) ASSERT_EQ(d.pcm[i], d.pcm[i + 1]) << i;
    // Each channel's synthesis moved 18 rows of 32 per granule: 1152 places back per frame.
    EXPECT_EQ(g_mpa.synth.pos[0], (512 - 7 * 1152 % 512) % 512);
    // Seven frames move a position 8064 places, which is 384 modulo 512, so it ends at 128. Equal
    // positions show that the right channel's synthesis ran during the mono frames as well.
    EXPECT_EQ(g_mpa.synth.pos[1], g_mpa.synth.pos[0]);
}

}  // namespace
