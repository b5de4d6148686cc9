/*
 * Calls the sprite, box, triangle, fill and part drawing functions and checks the command that
 * each puts in the order queue. Nothing reaches a device: the tests read the queue back through
 * GrpDrawLog, so slots need only a number and no picture. Two globals feed the commands,
 * g_grpRenderState with depth and colour source and g_grpTextureSlots with the texture of each
 * slot. The queue keeps growing until GrpResetOrder, so a test that looks at a single entry must
 * reset between draws. Many box functions share one path, from a turned box to an unturned one and
 * on to the plain sprite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "src/base/GrpSystem.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Width and height differ, so that a mix-up of the two shows in the corners.
const KezRect kSource32x16{0, 0, 32, 16};
const GrpColor kWhiteForTest{255, 255, 255};

// Starts each test with default render state and only slot 5 filled. The tests draw without
// resetting first, so allocating the order buffer has to leave the queue empty.
struct DrawTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
        g_grpRenderState = GrpRenderState{};
        g_grpTextureSlots.fill(-1);
        g_grpTextureSlots[5] = 5;
    }
    void TearDown() override { g_grpTextureSlots.fill(-1); }

    // The one entry queued since the last reset.
    static const DrawOrder& Only() {
        // Returned when nothing was queued: the expectation below fails without ending the test,
        // and callers still need something valid to refer to. Otherwise the reference points into
        // the queue, so GrpDrawLog must give a view and not a copy, and the entry should not be
        // used after a reset.
        static const DrawOrder none{};
        auto log = GrpDrawLog();
        EXPECT_EQ(log.size(), 1u);
        return log.empty() ? none : log.back();
    }
    static const KezSpriteCmd& OnlyCmd() { return Only().command; }
};

void ExpectSource(const KezSpriteCmd& cmd, const KezRect& r) {
    EXPECT_EQ(cmd.source[0], r.left);
    EXPECT_EQ(cmd.source[1], r.top);
    EXPECT_EQ(cmd.source[2], r.right);
    EXPECT_EQ(cmd.source[3], r.bottom);
}

// Corners run from top-left over top-right and bottom-right to bottom-left. The comparison is
// exact, and a mirrored box is passed with left greater than right.
void ExpectBox(const KezSpriteCmd& cmd, float left, float top, float right, float bottom) {
    const float x[4] = {left, right, right, left};
    const float y[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cmd.cornerX[i], x[i]) << "corner " << i;
        EXPECT_EQ(cmd.cornerY[i], y[i]) << "corner " << i;
    }
}

TEST_F(DrawTest, PointSpritesCarryTheirArguments) {
    const KezRect src{8, 4, 40, 20};
    // The functions take their arguments in different orders (GrpDrawSpriteAlpha has alpha and
    // slot before the position), so each row spells out its call. What a function has no argument
    // for is expected neutral: angle 0, scale 1, alpha 1, offset 0. Alpha is counted in 128ths, so
    // 96 is queued as 0.75.
    const struct {
        const char* name;
        std::function<void()> draw;
        float x, y, angle, scale, alpha, offsetX, offsetY;
    } cases[] = {
        {"Sprite", [&] { GrpDrawSprite(100, 50, 5, &src, 7); }, 100, 50, 0, 1, 1, 0, 0},
        {"Alpha", [&] { GrpDrawSpriteAlpha(64, 5, 100.5f, 50.25f, &src, 7); }, 100.5f, 50.25f, 0, 1, 0.5f, 0,
         0},
        {"Rot", [&] { GrpDrawSpriteRot(100, 50, 0.75f, 5, &src, 7); }, 100, 50, 0.75f, 1, 1, 0, 0},
        {"RotScale", [&] { GrpDrawSpriteRotScale(100, 50, 0.75f, 2.5f, 5, &src, 7); }, 100, 50, 0.75f, 2.5f,
         1, 0, 0},
        {"RotScaleAlpha", [&] { GrpDrawSpriteRotScaleAlpha(100, 50, 0.75f, 2.5f, 32, 5, &src, 7); }, 100, 50,
         0.75f, 2.5f, 0.25f, 0, 0},
        {"RotAlpha", [&] { GrpDrawSpriteRotAlpha(100, 50, 0.75f, 96, 5, &src, 7); }, 100, 50, 0.75f, 1, 0.75f,
         0, 0},
        {"RotOffset", [&] { GrpDrawSpriteRotOffset(100, 50, 0.75f, 5, &src, -3, 4, 7); }, 100, 50, 0.75f, 1,
         1, -3, 4},
        {"RotOffsetAlpha", [&] { GrpDrawSpriteRotOffsetAlpha(100, 50, 0.75f, 16, 5, &src, -3, 4, 7); }, 100,
         50, 0.75f, 1, 0.125f, -3, 4},
    };
    // Not the default depth, so that z can only come from the render state; no function here takes
    // it as an argument.
    g_grpRenderState.depthValue = 300.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GrpResetOrder();
        c.draw();
        const DrawOrder& e = Only();
        EXPECT_EQ(e.layer, 7);
        EXPECT_EQ(e.slot, 5);
        EXPECT_EQ(e.command.texture, 5);
        EXPECT_EQ(e.command.kind, KEZ_SPRITE_POINT);
        EXPECT_EQ(e.command.x, c.x);
        EXPECT_EQ(e.command.y, c.y);
        EXPECT_EQ(e.command.z, 300.0f);
        EXPECT_EQ(e.command.angle, c.angle);
        EXPECT_EQ(e.command.scale, c.scale);
        EXPECT_EQ(e.command.alpha, c.alpha);
        EXPECT_EQ(e.command.offsetX, c.offsetX);
        EXPECT_EQ(e.command.offsetY, c.offsetY);
        ExpectSource(e.command, src);
    }
}

TEST_F(DrawTest, AlphaAbove128DrawsOpaque) {
    const struct {
        int alpha;
        float queued;
    } cases[] = {{128, 1.0f}, {200, 1.0f}, {64, 0.5f}, {0, 0.0f}, {1, 1.0f / 128}};
    // Sprites carry alpha in the command, fills in their corners, so both places are checked.
    // Dividing by 128 is exact in a float, which allows comparing for equality.
    for (auto c : cases) {
        GrpResetOrder();
        GrpDrawSpriteAlpha(c.alpha, 5, 0, 0, &kSource32x16, 1);
        EXPECT_EQ(OnlyCmd().alpha, c.queued) << c.alpha;
        GrpResetOrder();
        GrpFillRect(&kSource32x16, c.alpha, &kWhiteForTest, 1);
        EXPECT_EQ(OnlyCmd().cornerAlpha[2], c.queued) << c.alpha;
    }
}

TEST_F(DrawTest, SlotsQueueTheirTextureAndBadSlotsQueueNothing) {
    // A valid slot without a texture is still queued, with texture -1 and its slot number kept.
    // Only numbers outside the range are dropped.
    GrpDrawSprite(0, 0, 6, &kSource32x16, 1);  // an empty slot
    EXPECT_EQ(OnlyCmd().texture, -1);
    EXPECT_EQ(Only().slot, 6);
    GrpResetOrder();
    // Both ends of the slot range for a sprite, a large slot for a rectangle, and last a good slot
    // with the first layer past the end.
    GrpDrawSprite(0, 0, -1, &kSource32x16, 1);
    GrpDrawSprite(0, 0, GRP_TEXTURE_SLOT_COUNT, &kSource32x16, 1);
    GrpDrawSpriteRect(&kSource32x16, 700, &kSource32x16, 1);
    GrpDrawSprite(0, 0, 5, &kSource32x16, GRP_LAYER_COUNT);
    EXPECT_TRUE(GrpDrawLog().empty());
}

TEST_F(DrawTest, BoxOfTheSourcesOwnSizeFallsBackToThePlainSprite) {
    // The box is given by its centre, and so is a point sprite; the fallback can pass 100, 60 on
    // unchanged.
    GrpDrawSpriteBox(100, 60, 32, 16, 5, &kSource32x16, 3);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_POINT);
    EXPECT_EQ(OnlyCmd().x, 100.0f);
    EXPECT_EQ(OnlyCmd().y, 60.0f);

    GrpResetOrder();
    // One pixel wider than the source is enough to need corners. This function halves in floats:
    // 33 / 2 = 16.5, hence 83.5 and 116.5.
    GrpDrawSpriteBox(100, 60, 33, 16, 5, &kSource32x16, 3);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_CORNERS);
    EXPECT_EQ(OnlyCmd().alpha, 1.0f);
    ExpectBox(OnlyCmd(), 83.5f, 52, 116.5f, 68);
    ExpectSource(OnlyCmd(), kSource32x16);
    EXPECT_EQ(OnlyCmd().cornerZ[3], 100.0f);
    EXPECT_EQ(OnlyCmd().cornerW[3], 1.0f);

    GrpResetOrder();
    // The variant with alpha falls back as well and must take its alpha along, 64 / 128 = 0.5.
    GrpDrawSpriteBoxAlpha(100, 60, 32, 16, 64, 5, &kSource32x16, 3);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_POINT);
    EXPECT_EQ(OnlyCmd().alpha, 0.5f);

    // The comparison is of signed sizes: a mirrored source is not its own size.
    const KezRect mirrored{32, 0, 0, 16};
    GrpResetOrder();
    // The source is 0 - 32 = -32 wide against a box of 32. Falling back here would be decided by
    // the size without its sign.
    GrpDrawSpriteBox(100, 60, 32, 16, 5, &mirrored, 3);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_CORNERS);
}

TEST_F(DrawTest, BoxHalvesInWholePixelsAndANegativeSizeMirrors) {
    // Unlike GrpDrawSpriteBox, this one halves as integers: 33 / 2 = 16 and 17 / 2 = 8, so a box
    // of 33 x 17 covers 32 x 16 pixels around its centre.
    GrpDrawSpriteBoxAlpha(100, 100, 33, 17, 128, 5, &kSource32x16, 3);
    ExpectBox(OnlyCmd(), 84, 92, 116, 108);

    GrpResetOrder();
    // Half of -40 is -20, so left becomes 100 + 20 and right 100 - 20: the corners swap sides,
    // which mirrors the picture.
    GrpDrawSpriteBoxAlpha(100, 100, -40, 20, 128, 5, &kSource32x16, 3);
    ExpectBox(OnlyCmd(), 120, 90, 80, 110);

    GrpResetOrder();
    GrpDrawSpriteBoxAlpha(100, 100, -33, 20, 128, 5, &kSource32x16, 3);
    EXPECT_EQ(OnlyCmd().cornerX[0], 116.0f) << "-33 / 2 truncates toward zero";
}

TEST_F(DrawTest, TurnedBoxCorners) {
    // A quarter turn takes the top-left corner (-w/2, -h/2) to (cx - h/2, cy + w/2).
    GrpDrawSpriteBoxRot(200, 100, 40, 20, 128, kPi / 2, 0, 0, 5, &kSource32x16, 3);
    const KezSpriteCmd& cmd = OnlyCmd();
    EXPECT_EQ(cmd.kind, KEZ_SPRITE_CORNERS);
    EXPECT_NEAR(cmd.cornerX[0], 190.0f, 1e-4);
    EXPECT_NEAR(cmd.cornerY[0], 120.0f, 1e-4);
    // The opposite corner goes the other way, to (cx + h/2, cy - w/2). Together the two fix the
    // direction of the turn, which a single distance would not.
    EXPECT_NEAR(cmd.cornerX[2], 210.0f, 1e-4);  // bottom-right (w/2, h/2)
    EXPECT_NEAR(cmd.cornerY[2], 80.0f, 1e-4);

    // The offset is in source pixels and stretches with the box: 32 px of source over 64 px of box.
    GrpResetOrder();
    GrpDrawSpriteBoxRot(200, 100, 64, 16, 128, kPi, 4, 0, 5, &kSource32x16, 3);
    EXPECT_NEAR(OnlyCmd().cornerX[0], 200.0f + 40.0f, 1e-4);  // L = -32 - 8, turned half a turn
    // The right edge is 32 - 8 = 24 from the centre, which half a turn puts on the left side.
    EXPECT_NEAR(OnlyCmd().cornerX[1], 200.0f - 24.0f, 1e-4);

    // A source without width has no stretch: its offset is dropped instead of turning into NaN.
    const KezRect thin{5, 0, 5, 16};
    GrpResetOrder();
    // Each axis has its own stretch. The width of 0 drops only the x offset, leaving 200 + 32; the
    // height is 16 on 16, so the y offset of 2 still counts and the top edge lies 8 + 2 from the
    // centre.
    GrpDrawSpriteBoxRot(200, 100, 64, 16, 128, kPi, 4, 2, 5, &thin, 3);
    EXPECT_NEAR(OnlyCmd().cornerX[0], 232.0f, 1e-4);
    EXPECT_NEAR(OnlyCmd().cornerY[0], 100.0f + 8.0f + 2.0f, 1e-4);

    // An angle of exactly 0 is the unturned box, and there the offset has no effect.
    GrpResetOrder();
    // The width halves to 16 as in GrpDrawSpriteBoxAlpha. Had the offset of 4 been applied, all
    // four edges would have moved.
    GrpDrawSpriteBoxRot(200, 100, 33, 16, 64, 0.0f, 4, 4, 5, &kSource32x16, 3);
    ExpectBox(OnlyCmd(), 184, 92, 216, 108);
    EXPECT_EQ(OnlyCmd().alpha, 0.5f);
    GrpResetOrder();
    // With no turn and the source's own size, the call goes all the way down to the plain sprite.
    GrpDrawSpriteBoxRotNoOffset(200, 100, 32, 16, 128, 0.0f, 5, &kSource32x16, 3);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_POINT);
}

TEST_F(DrawTest, RectanglesAndQuadsTakeTheirCornersAsGiven) {
    const KezRect dest{10, 20, 110, 70};
    GrpDrawSpriteRect(&dest, 5, &kSource32x16, 2);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_CORNERS);
    EXPECT_EQ(OnlyCmd().alpha, 1.0f);
    ExpectBox(OnlyCmd(), 10, 20, 110, 70);

    GrpResetOrder();
    GrpDrawSpriteRectAlpha(&dest, 32, 5, &kSource32x16, 2);
    EXPECT_EQ(OnlyCmd().alpha, 0.25f);
    ExpectBox(OnlyCmd(), 10, 20, 110, 70);

    // An uneven shape with fractions: rounding, reordering or squaring up the corners would change
    // at least one value.
    const float x[4] = {1.5f, 9, 8, 2};
    const float y[4] = {3, 4, 12, 11.25f};
    GrpResetOrder();
    GrpDrawSpriteQuad(x, y, 96, 5, &kSource32x16, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(OnlyCmd().cornerX[i], x[i]);
        EXPECT_EQ(OnlyCmd().cornerY[i], y[i]);
    }
    EXPECT_EQ(OnlyCmd().alpha, 0.75f);
}

TEST_F(DrawTest, TintsAndFillsColourEveryCorner) {
    const KezRect dest{0, 0, 64, 32};
    const GrpColor tint{10, 20, 30};
    GrpDrawSpriteRectTint(&dest, 64, &tint, 5, &kSource32x16, 4);
    // The plain sprite has no colour for each corner, so a tint always needs the box. The width
    // halves in whole pixels, giving 84 to 116.
    GrpDrawSpriteBoxTint(100, 100, 33, 16, 64, &tint, 5, &kSource32x16, 4);  // never the plain sprite
    GrpFillRect(&dest, 64, &tint, 4);
    auto log = GrpDrawLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].command.kind, KEZ_SPRITE_TINTED);
    EXPECT_EQ(log[1].command.kind, KEZ_SPRITE_TINTED);
    ExpectBox(log[1].command, 84, 92, 116, 108);
    EXPECT_EQ(log[2].command.kind, KEZ_SPRITE_FILL);
    // A fill has no picture, and -1 in both fields says so; here it is no sign of an empty slot.
    EXPECT_EQ(log[2].command.texture, -1);
    EXPECT_EQ(log[2].slot, -1);
    for (const DrawOrder& e : log) {
        EXPECT_EQ(e.command.alpha, 1.0f) << "kinds 2 and 3 keep the command's own alpha";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(e.command.cornerRed[i], 10);
            EXPECT_EQ(e.command.cornerGreen[i], 20);
            EXPECT_EQ(e.command.cornerBlue[i], 30);
            EXPECT_EQ(e.command.cornerAlpha[i], 0.5f);
        }
    }

    // Twelve different values, so a corner or channel taken from the wrong place cannot go
    // unnoticed.
    const GrpColor four[4] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    GrpResetOrder();
    GrpFillRectGradient(&dest, 128, four, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(OnlyCmd().cornerRed[i], four[i].red);
        EXPECT_EQ(OnlyCmd().cornerBlue[i], four[i].blue);
        EXPECT_EQ(OnlyCmd().cornerAlpha[i], 1.0f);
    }
}

TEST_F(DrawTest, FillsDrawWithVertexColourAndLeaveTheColourSourceAtZero) {
    const KezRect dest{0, 0, 8, 8};
    const GrpColor c{1, 2, 3};
    const GrpColor four[4] = {c, c, c, c};
    // The entry takes its own copy of the colour source when queued, and the call then sets the
    // global back to texture colour.
    g_grpRenderState.colorSource = GRP_COLOR_VERTEX;
    GrpFillRect(&dest, 128, &c, 1);
    EXPECT_EQ(Only().colorSource, GRP_COLOR_VERTEX);
    EXPECT_EQ(g_grpRenderState.colorSource, GRP_COLOR_TEXTURE);

    g_grpRenderState.colorSource = GRP_COLOR_VERTEX;
    // The layer is out of range, so no entry is queued, yet the global must be set back all the
    // same; otherwise the next sprite would draw with vertex colour.
    GrpFillRectGradient(&dest, 128, four, GRP_LAYER_COUNT);  // refused, still reset
    EXPECT_EQ(g_grpRenderState.colorSource, GRP_COLOR_TEXTURE);

    GrpResetOrder();
    // Sets no colour source of its own and so shows what the fills left behind.
    GrpDrawSprite(0, 0, 5, &dest, 1);
    EXPECT_EQ(Only().colorSource, GRP_COLOR_TEXTURE);
}

TEST_F(DrawTest, TriangleIsWhiteWithItsTexelsInTheSourceWords) {
    const float x[3] = {0, 10, 5};
    const float y[3] = {0, 0, 8};
    // Three texel pairs have to fit where other kinds keep a source rectangle. They are read back
    // with KezGetTriangleTexel, since the words do not hold a rectangle here.
    const int u[3] = {0, 32, 16};
    const int v[3] = {16, 16, 0};
    g_grpRenderState.depthValue = 250.0f;
    GrpDrawTriangle(x, y, 32, 5, u, v, 9);
    const KezSpriteCmd& cmd = OnlyCmd();
    EXPECT_EQ(cmd.kind, KEZ_SPRITE_TRIANGLE);
    EXPECT_EQ(cmd.texture, 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cmd.cornerX[i], x[i]);
        EXPECT_EQ(cmd.cornerY[i], y[i]);
        EXPECT_EQ(cmd.cornerZ[i], 250.0f);
        EXPECT_EQ(cmd.cornerW[i], 1.0f);
        EXPECT_EQ(cmd.cornerRed[i], 255);
        EXPECT_EQ(cmd.cornerGreen[i], 255);
        EXPECT_EQ(cmd.cornerBlue[i], 255);
        EXPECT_EQ(cmd.cornerAlpha[i], 0.25f);
        int tu, tv;
        KezGetTriangleTexel(cmd, i, &tu, &tv);
        EXPECT_EQ(tu, u[i]);
        EXPECT_EQ(tv, v[i]);
    }
}

TEST_F(DrawTest, GameCoordinatesTruncateTowardZeroAndSizesRoundDown) {
    // Sizes are in sixteenths of a pixel. The width of 33 differs from the source's 32 on purpose:
    // it keeps the box from falling back to a point sprite, which would have no corners to check.
    const SpritePart part{33 * 16, 16 * 16, 0, 0, 32, 16, 128};
    DrawPart(-8, 8, 5, &part, 11);  // -8/16 and 8/16 both truncate to 0
    ExpectBox(OnlyCmd(), 320 - 16, 240 - 8, 320 + 16, 240 + 8);
    EXPECT_EQ(Only().layer, 11);

    const SpritePart own{32 * 16, 16 * 16, 0, 0, 32, 16, 64};
    GrpResetOrder();
    // Positions are in sixteenths too, counted from (320, 240): -24 / 16 = -1 gives 319 and 31 /
    // 16 = 1 gives 241. The part has the size of its source, so a point sprite is queued.
    DrawPart(-24, 31, 5, &own, 11);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_POINT);
    EXPECT_EQ(OnlyCmd().x, 319.0f);
    EXPECT_EQ(OnlyCmd().y, 241.0f);
    EXPECT_EQ(OnlyCmd().alpha, 0.5f);

    // -40 >> 4 is -3 (toward minus infinity), where -40 / 16 would be -2.
    const SpritePart mirrored{-40, 16 * 16, 0, 0, 32, 16, 128};
    GrpResetOrder();
    DrawPart(0, 0, 5, &mirrored, 11);
    EXPECT_EQ(OnlyCmd().cornerX[0], 321.0f);  // 320 - (-3 / 2)
    EXPECT_EQ(OnlyCmd().cornerX[1], 319.0f);
}

TEST_F(DrawTest, TwentyBitAnglesFoldIntoHalfTurnsEitherWay) {
    // A whole turn is 1 << 20 and results lie from -pi up to but not including pi, so half a turn
    // comes out as -pi from either side. A turn and a quarter folds to a quarter.
    const struct {
        int angle;
        float radians;
    } cases[] = {
        {0, 0.0f},          {1 << 20, 0.0f},    {-(1 << 20), 0.0f},     {1 << 19, -kPi},
        {-(1 << 19), -kPi}, {1 << 18, kPi / 2}, {-(1 << 18), -kPi / 2}, {(1 << 20) + (1 << 18), kPi / 2},
        {(1 << 19) - 1, 0}};
    for (auto c : cases) {
        // The radians of the last row are not used. One step is 2 pi / 2^20, about 0.000006, so
        // this angle must land just under pi, within the 0.00001 allowed.
        if (c.angle == (1 << 19) - 1) {
            EXPECT_LT(GrpAngleToRadians(c.angle), kPi);
            EXPECT_GT(GrpAngleToRadians(c.angle), kPi - 1e-5f);
        } else {
            EXPECT_EQ(GrpAngleToRadians(c.angle), c.radians) << c.angle;
        }
    }

    const SpritePart part{32 * 16, 16 * 16, 0, 0, 32, 16, 128};
    // The part has its source's size, but a turn rules out the plain sprite, so corners are
    // queued: -16 from the centre at 320 becomes +16.
    DrawPartRot(0, 0, 1 << 19, 5, &part, 2);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_CORNERS);
    EXPECT_NEAR(OnlyCmd().cornerX[0], 336.0f, 1e-4) << "half a turn puts the top-left on the right";
    GrpResetOrder();
    DrawPartRot(0, 0, 1 << 20, 5, &part, 2);
    EXPECT_EQ(OnlyCmd().kind, KEZ_SPRITE_POINT) << "a whole turn is the unturned box";

    // The offset of DrawPartRotOffset moves the picture's point at the centre.
    GrpResetOrder();
    DrawPartRotOffset(0, 0, 1 << 18, 16, 0, 5, &part, 2);
    EXPECT_NEAR(OnlyCmd().cornerY[0], 240.0f + 32.0f, 1e-4);  // L = -32 turned a quarter
}

}  // namespace
