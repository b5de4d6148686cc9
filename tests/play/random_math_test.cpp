/*
 * Pins the random generator and the game's integer, angle and matrix helpers to exact results, so
 * that a change in sequence, rounding or wrapping shows. The generator and the last fired kind are
 * global state, so the random tests seed before they draw. RandomDrawCounter tells how many draws
 * were made since it was created or reset, which lets a test check that a path takes none.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "PlayKit.h"
#include "src/base/GameMath.h"
#include "src/base/GameRandom.h"

namespace {

TEST(Random, ReproducesTheWorkedSequences) {
    const struct {
        int seed;
        int values[5];
    } cases[] = {
        {0, {17268, 16327, 4755, 32064, 6262}},
        {1, {17272, 16343, 4691, 31808, 5238}},
        {0x10001, {17272, 16343, 4691, 31808, 5238}},  // only the low 16 bits are kept
    };
    for (const auto& c : cases) {
        SeedRandom(c.seed);
        for (int v : c.values) EXPECT_EQ(Random(), v) << "seed " << c.seed;
    }
}

TEST(Random, PickRandomBitTable) {
    // lastShotKind matters only for the empty mask, and state only when a draw is made.
    struct Case {
        uint32_t mask;
        int lastShotKind;
        uint16_t state;  // the draw, when one is made, is the first result from this state
        int expected;
        int draws;
    };
    // States whose next result lies in the lower or upper half.
    auto stateGiving = [](bool upperHalf) {
        for (int s = 0;; ++s) {
            SeedRandom(s);
            if ((Random() >= 16384) == upperHalf) return static_cast<uint16_t>(s);
        }
    };
    const uint16_t lower = stateGiving(false);
    const uint16_t upper = stateGiving(true);
    // With an empty mask the last kind gives the colour: 11 AND 7 is 3 and 15 AND 7 is 7, while -1
    // and 16 are outside the range and give 1. Mask 0x06 holds bits 1 and 2, and the draw chooses
    // between them.
    const Case cases[] = {
        {0, -1, 0, 1, 0},                                   // empty mask: no draw, colour 1
        {0, 11, 0, 3, 0},                                   // the last fired kind AND 7
        {0, 15, 0, 7, 0},         {0, 16, 0, 1, 0},         // outside 0..15
        {1u << 5, -1, 0, 5, 1},                             // one bit: that bit, still one draw
        {1u << 31, -1, 0, 31, 1}, {0x06, -1, lower, 2, 1},  // results below 16384 pick the higher bit
        {0x06, -1, upper, 1, 1},
    };
    for (const Case& c : cases) {
        g_lastShotKind = c.lastShotKind;
        SeedRandom(c.state);
        playkit::RandomDrawCounter counter;
        EXPECT_EQ(PickRandomBit(c.mask), c.expected) << "mask " << c.mask;
        EXPECT_EQ(counter.Draws(), c.draws) << "mask " << c.mask;
        // Seeded again so that RandomBitOf meets the same draw as PickRandomBit did and has to
        // give the same result.
        SeedRandom(c.state);
        EXPECT_EQ(RandomBitOf(c.mask), c.expected);
    }
}

TEST(Random, DrawCounterCountsEveryDraw) {
    SeedRandom(1234);
    playkit::RandomDrawCounter counter;
    for (int i = 0; i < 1000; ++i) Random();
    EXPECT_EQ(counter.Draws(), 1000);
    counter.Reset();
    EXPECT_EQ(counter.Draws(), 0);
}

TEST(Maths, CountBits) {
    EXPECT_EQ(CountBits(0), 0);
    // 222 is 11011110 in binary, six ones.
    EXPECT_EQ(CountBits(222), 6);
    EXPECT_EQ(CountBits(0xFFFFFFFFu), 32);
}

// A turn has 4096 steps and the amplitude is 4096, so step 1 is 6.28 cut to 6. Step 2049 gives -6,
// not -7, because the second half mirrors the first. Angles outside one turn wrap: -1024 reads as
// 3072 and 5120 as 1024.
TEST(Maths, SineTableTable) {
    const struct {
        int angle, value;
    } cases[] = {{0, 0},    {1, 6},     {2, 12},       {1023, 4095}, {1024, 4096},   {1025, 4095},
                 {2048, 0}, {2049, -6}, {3072, -4096}, {4096, 0},    {-1024, -4096}, {5120, 4096}};
    for (const auto& c : cases) EXPECT_EQ(SinTable(c.angle), c.value) << "angle " << c.angle;
    // The whole quarter wave follows its rule, truncated rather than rounded.
    for (int i = 0; i < 1024; ++i) {
        EXPECT_EQ(SinTable(i + 1),
                  static_cast<int>(std::floor(4096.0 * std::sin(2.0 * M_PI * (i + 1) / 4096.0))));
    }
}

// Cuts toward zero, clamps to the int range and turns NaN into 0. A plain cast would be undefined
// for the values that do not fit.
TEST(Maths, TruncToIntSaturates) {
    const struct {
        double in;
        int out;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {0.0, 0},
                 {1e300, INT_MAX},
                 {-1e300, INT_MIN},
                 {2147483647.5, INT_MAX},
                 {std::numeric_limits<double>::infinity(), INT_MAX},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}

// Angles are signed 20-bit values: 0xC0000 - 0x100000 = -0x40000, and 0x80000 wraps to -0x80000.
// AngleOfVector takes y before x, as atan2 does, and returns half a turn as +0x80000, without
// wrapping it.
TEST(Maths, AnglesWrapTwentyBits) {
    EXPECT_EQ(SignExtendAngle(-0x40000), -0x40000);
    EXPECT_EQ(SignExtendAngle(0xC0000), -0x40000);
    EXPECT_EQ(SignExtendAngle(0x80000), -0x80000);
    EXPECT_NEAR(AngleToRadians(-0x40000), -M_PI / 2, 1e-12);
    EXPECT_EQ(AngleOfVector(-1.0, 0.0), -0x40000);
    EXPECT_EQ(AngleOfVector(0.0, -1.0), 0x80000);
}

// The % operator keeps the sign of its left side, so -1009 % 1024 would be -1009. PosMod gives
// -1009 + 1024 = 15.
TEST(Maths, PosModStaysInRangeForNegativeValues) {
    const int cases[][3] = {{5, 3, 2}, {-1, 3, 2}, {-3, 3, 0}, {-1009, 1024, 15}, {0, 148, 0}, {148, 148, 0}};
    for (const auto& c : cases) EXPECT_EQ(PosMod(c[0], c[1]), c[2]) << c[0] << " mod " << c[1];
}

TEST(Maths, MatrixHelpers) {
    // A default matrix is the identity, so the point comes back unchanged with w = 1.
    Matrix4 m;
    const Vec4 same = Vec3TransformCoord(m, 3.0f, -4.0f, 5.0f);
    EXPECT_EQ(same.x, 3.0f);
    EXPECT_EQ(same.y, -4.0f);
    EXPECT_EQ(same.z, 5.0f);
    EXPECT_EQ(same.w, 1.0f);

    // Translate, then turn a quarter: (1, 0) moved by (1, 0) is (2, 0), turned to (0, 2).
    m.m[3][0] = 1.0f;
    const Vec4 turned = Vec3TransformCoord(Matrix4RotZMul(m, static_cast<float>(M_PI / 2)), 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6);
    EXPECT_NEAR(turned.y, 2.0f, 1e-6);

    m.m[3][3] = 2.0f;  // w' = 2 halves the point
    // The translation by 1 is still in the matrix, so x is (3 + 1) / 2 = 2 and y is 4 / 2 = 2.
    const Vec4 halved = Vec3TransformCoord(m, 3.0f, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(halved.x, 2.0f);
    EXPECT_FLOAT_EQ(halved.y, 2.0f);
}

}  // namespace
