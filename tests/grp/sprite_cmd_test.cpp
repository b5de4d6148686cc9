/*
 * Checks how a sprite command becomes vertices: position, depth, reciprocal w, packed colour and
 * texture coordinates, for point sprites, quads, untextured fills and triangles. A test fills a
 * command, by hand or through Quad, passes it to Build and compares the result with values worked
 * out beforehand. Quad corners are numbered clockwise from the top-left, but quads come out as a
 * strip in the order 3, 0, 2, 1, so expectations are indexed by strip slot rather than by corner.
 * Tests that want round positions pass a view without the half-pixel offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "kezlib/KezSpriteCmd.h"

namespace {

// The first two values are added to x and y; the third divides depth, so z = 100 becomes 0.1.
constexpr KezSpriteView kView{-0.5f, -0.5f, 1000.0f};

// Corner 0 is top-left, 1 top-right, 2 bottom-right and 3 bottom-left. Passing left greater than
// right gives a mirrored quad with the opposite winding. Colours and source are left for the
// caller to set.
KezSpriteCmd Quad(uint8_t kind, float left, float top, float right, float bottom) {
    KezSpriteCmd cmd;
    cmd.kind = kind;
    cmd.texture = 0;
    const float x[4] = {left, right, right, left};
    const float y[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        cmd.cornerX[i] = x[i];
        cmd.cornerY[i] = y[i];
        cmd.cornerZ[i] = 100.0f;
        cmd.cornerW[i] = 1.0f;
    }
    return cmd;
}

// The picture size w by h is what source texels are divided by to get u and v. A refused build
// fails the test but does not stop it, and out starts zeroed so later checks read defined values.
KezSpriteVertices Build(const KezSpriteCmd& cmd, int w = 64, int h = 32, const KezSpriteView& view = kView) {
    KezSpriteVertices out{};
    EXPECT_EQ(KezBuildSpriteVertices(cmd, view, w, h, &out), 1);
    return out;
}

TEST(SpriteCmd, NewCommandHoldsTheDefaults) {
    KezSpriteCmd cmd;
    // Texture -1 means none, so an untouched command of the default kind is skipped rather than
    // drawn with slot 0.
    EXPECT_EQ(cmd.texture, -1);
    EXPECT_EQ(cmd.kind, KEZ_SPRITE_POINT);
    EXPECT_EQ(cmd.alpha, 1.0f);
    EXPECT_EQ(cmd.scale, 1.0f);
    EXPECT_EQ(cmd.angle, 0.0f);
    EXPECT_EQ(cmd.offsetX, 0.0f);
    EXPECT_EQ(cmd.offsetY, 0.0f);
}

// The byte is alpha times 255 with the fraction dropped: 0.5 gives 127.5 and so 127, 0.999 gives
// 254.7 and so 254. Values outside 0 to 1 are held at the ends and NaN counts as 0; converting
// such floats to an integer unchecked can be undefined behaviour.
TEST(SpriteCmd, AlphaByteTruncatesAndHoldsTheRange) {
    const struct {
        float alpha;
        int byte;
    } cases[] = {{0.5f, 127},
                 {1.0f, 255},
                 {0.0f, 0},
                 {0.999f, 254},
                 {-0.5f, 0},
                 {1.5f, 255},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto c : cases) EXPECT_EQ(KezAlphaByte(c.alpha), c.byte) << c.alpha;
}

// The second argument is the number of texture slots, so 699 is the last valid index of 700. A
// fill needs no texture and draws even with -1, while an unknown kind is skipped even though its
// texture is valid.
TEST(SpriteCmd, WhichCommandsDrawAndWithWhatTexture) {
    KezSpriteCmd fill;
    fill.kind = KEZ_SPRITE_FILL;
    KezSpriteCmd noTexture;  // kind 0, texture -1
    KezSpriteCmd lastSlot;
    lastSlot.texture = 699;
    KezSpriteCmd pastEnd;
    pastEnd.texture = 700;
    KezSpriteCmd badKind;
    badKind.kind = 5;
    badKind.texture = 3;
    EXPECT_EQ(KezSpriteCmdTexture(nullptr, 700), KEZ_SPRITE_SKIP);
    EXPECT_EQ(KezSpriteCmdTexture(&fill, 700), KEZ_SPRITE_UNTEXTURED);
    EXPECT_EQ(KezSpriteCmdTexture(&noTexture, 700), KEZ_SPRITE_SKIP);
    EXPECT_EQ(KezSpriteCmdTexture(&lastSlot, 700), 699);
    EXPECT_EQ(KezSpriteCmdTexture(&pastEnd, 700), KEZ_SPRITE_SKIP);
    EXPECT_EQ(KezSpriteCmdTexture(&badKind, 700), KEZ_SPRITE_SKIP);

    KezSpriteVertices out{};
    EXPECT_EQ(KezBuildSpriteVertices(badKind, kView, 64, 64, &out), 0);
    KezSpriteCmd textured = Quad(KEZ_SPRITE_TINTED, 0, 0, 8, 8);
    // The size is a divisor for u and v, so a textured command with a zero width is refused; the
    // fill below never divides by it and passes with 0 by 0.
    EXPECT_EQ(KezBuildSpriteVertices(textured, kView, 0, 64, &out), 0) << "a picture without size";
    EXPECT_EQ(KezBuildSpriteVertices(Quad(KEZ_SPRITE_FILL, 0, 0, 8, 8), kView, 0, 0, &out), 1);
}

TEST(SpriteCmd, PointSpriteSitsCentredOnThePointWithOffsetAndDepth) {
    KezSpriteCmd cmd;
    cmd.texture = 0;
    cmd.x = 100;
    cmd.y = 50;
    cmd.z = 100.0f;
    cmd.alpha = 0.5f;
    cmd.source[0] = 16, cmd.source[1] = 0, cmd.source[2] = 48, cmd.source[3] = 16;  // 32 x 16
    // The 32 x 16 source is centred on (100, 50): left is 100 - 16 - 0.5 = 83.5 and top is 50 - 8
    // - 0.5 = 41.5. In the 64 x 32 picture u runs from 16/64 to 48/64 and v from 0 to 16/32.
    KezSpriteVertices out = Build(cmd);
    ASSERT_EQ(out.primitive, KEZ_PRIM_STRIP);
    ASSERT_EQ(out.count, 4);
    // Strip corners 3, 0, 2, 1: bottom-left, top-left, bottom-right, top-right.
    const float ex[4] = {83.5f, 83.5f, 115.5f, 115.5f};
    const float ey[4] = {57.5f, 41.5f, 57.5f, 41.5f};
    const float eu[4] = {0.25f, 0.25f, 0.75f, 0.75f};
    const float ev[4] = {0.5f, 0.0f, 0.5f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out.v[i].x, ex[i]) << i;
        EXPECT_EQ(out.v[i].y, ey[i]) << i;
        EXPECT_FLOAT_EQ(out.v[i].z, 0.1f);
        EXPECT_EQ(out.v[i].rhw, 1.0f);
        // Alpha 0.5 gives 0x7F in the top byte; the colour of a point sprite is plain white.
        EXPECT_EQ(out.v[i].diffuse, 0x7FFFFFFFu);
        EXPECT_EQ(out.v[i].u, eu[i]) << i;
        EXPECT_EQ(out.v[i].v, ev[i]) << i;
    }
    // With the offset switched off the picture moves by half a pixel.
    KezSpriteVertices plain = Build(cmd, 64, 32, KezSpriteView{0, 0, 1000.0f});
    EXPECT_EQ(plain.v[1].x, 84.0f);
    EXPECT_EQ(plain.v[1].y, 42.0f);
}

TEST(SpriteCmd, QuarterTurnPutsTheTopEdgeOnTheRight) {
    KezSpriteCmd cmd;
    cmd.texture = 0;
    cmd.x = 100, cmd.y = 100;
    // A positive angle turns clockwise on screen, as y grows downwards. The top-left corner lies
    // at (-16, -8) from the centre and moves to (8, -16), which is (108, 84). The checks allow a
    // small error because the cosine of a float quarter turn is not exactly 0.
    cmd.angle = std::numbers::pi_v<float> / 2;
    cmd.source[2] = 32, cmd.source[3] = 16;
    KezSpriteVertices out = Build(cmd, 32, 16, KezSpriteView{0, 0, 1000.0f});
    // Top-left (strip slot 1) and top-right (slot 3) of the picture end up on the right-hand side.
    EXPECT_NEAR(out.v[1].x, 108.0f, 1e-4);
    EXPECT_NEAR(out.v[1].y, 84.0f, 1e-4);
    EXPECT_NEAR(out.v[3].x, 108.0f, 1e-4);
    EXPECT_NEAR(out.v[3].y, 116.0f, 1e-4);
    EXPECT_NEAR(out.v[0].x, 92.0f, 1e-4);  // bottom-left
}

TEST(SpriteCmd, PivotAndScaleTurnAboutThePivot) {
    KezSpriteCmd cmd;
    cmd.texture = 0;
    cmd.x = 200, cmd.y = 100;
    cmd.scale = 2.0f;
    // The offset is measured from the picture's centre and taken away before scaling. The left
    // edge becomes -16 + 16 = 0 and stays at x = 200, the right edge becomes 32 * 2 = 64 and lands
    // on 264, and the top is 100 - 8 * 2 = 84.
    cmd.offsetX = -16;  // the pivot is the picture's left edge middle
    cmd.source[2] = 32, cmd.source[3] = 16;
    KezSpriteVertices out = Build(cmd, 32, 16, KezSpriteView{0, 0, 1000.0f});
    EXPECT_EQ(out.v[1].x, 200.0f);  // top-left on the point's column
    EXPECT_EQ(out.v[1].y, 84.0f);
    EXPECT_EQ(out.v[3].x, 264.0f);  // 32 px wide, doubled

    cmd.angle = std::numbers::pi_v<float>;  // half a turn about the pivot: the picture now lies left
    out = Build(cmd, 32, 16, KezSpriteView{0, 0, 1000.0f});
    EXPECT_NEAR(out.v[1].x, 200.0f, 1e-4);
    EXPECT_NEAR(out.v[3].x, 136.0f, 1e-4);
    EXPECT_NEAR(out.v[1].y, 116.0f, 1e-4);
}

TEST(SpriteCmd, MirroredSourceMirrorsThePictureNotThePlacement) {
    KezSpriteCmd cmd;
    cmd.texture = 0;
    cmd.x = 100, cmd.y = 100;
    // Source left 32 and right 0 still give a width of 32, so the left edge stays at 100 - 16 =
    // 84; only u is swapped, starting at 32/32 = 1.
    cmd.source[0] = 32, cmd.source[2] = 0, cmd.source[3] = 16;
    KezSpriteVertices out = Build(cmd, 32, 16, KezSpriteView{0, 0, 1000.0f});
    EXPECT_EQ(out.v[1].x, 84.0f);  // top-left still on the left
    EXPECT_EQ(out.v[1].u, 1.0f);   // showing the picture's right edge
    EXPECT_EQ(out.v[3].u, 0.0f);
}

TEST(SpriteCmd, FourCornerSpriteTakesOneAlphaAndAlwaysFacesTheViewer) {
    KezSpriteCmd cmd = Quad(KEZ_SPRITE_CORNERS, 10, 20, 74, 52);
    cmd.alpha = 1.0f;
    cmd.source[2] = 64, cmd.source[3] = 32;
    KezSpriteVertices out = Build(cmd);
    // The strip's triangles are 3-0-2 and 0-2-1, which share the diagonal 0-2.
    const int strip[4] = {3, 0, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out.v[i].x, cmd.cornerX[strip[i]] - 0.5f);
        EXPECT_EQ(out.v[i].y, cmd.cornerY[strip[i]] - 0.5f);
        EXPECT_EQ(out.v[i].diffuse, 0xFFFFFFFFu);
    }
    EXPECT_EQ(out.v[1].u, 0.0f);
    EXPECT_EQ(out.v[3].u, 1.0f);

    // A box of negative width has its corners mirrored: the triangles are wound the other way, so
    // the device draws them, with the same diagonal 0-2.
    KezSpriteCmd mirrored = Quad(KEZ_SPRITE_CORNERS, 74, 20, 10, 52);
    mirrored.source[2] = 64, mirrored.source[3] = 32;
    out = Build(mirrored);
    // Swapping the two middle slots turns the winding round and keeps the shared diagonal; corner
    // 0 therefore sits in slot 2 here.
    const int reversed[4] = {3, 2, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out.v[i].x, mirrored.cornerX[reversed[i]] - 0.5f) << i;
    EXPECT_EQ(out.v[2].u, 0.0f);  // corner 0 keeps the source's left edge
}

TEST(SpriteCmd, TintedQuadIsTheStripThreeZeroTwoOneWithCornerColours) {
    KezSpriteCmd cmd = Quad(KEZ_SPRITE_TINTED, 0, 0, 64, 32);
    cmd.source[0] = 8, cmd.source[1] = 4, cmd.source[2] = 40, cmd.source[3] = 20;
    for (int i = 0; i < 4; ++i) {
        // Red alone differs, 0x10 for corner 0 up to 0x40 for corner 3, so the red byte of each
        // vertex tells which corner it came from.
        cmd.cornerRed[i] = static_cast<uint8_t>(0x10 * (i + 1));
        cmd.cornerGreen[i] = 0x20;
        cmd.cornerBlue[i] = 0x30;
        cmd.cornerAlpha[i] = 0.5f;
    }
    KezSpriteVertices out = Build(cmd, 64, 32);
    EXPECT_EQ(out.v[0].diffuse, 0x7F402030u);  // corner 3
    EXPECT_EQ(out.v[1].diffuse, 0x7F102030u);  // corner 0
    EXPECT_EQ(out.v[2].diffuse, 0x7F302030u);  // corner 2
    EXPECT_EQ(out.v[3].diffuse, 0x7F202030u);  // corner 1
    // Slot 1 is corner 0: 8/64 and 4/32 are both 0.125. Slot 2 is corner 2: 40/64 and 20/32 are
    // both 0.625.
    EXPECT_EQ(out.v[1].u, 0.125f);
    EXPECT_EQ(out.v[1].v, 0.125f);
    EXPECT_EQ(out.v[2].u, 0.625f);
    EXPECT_EQ(out.v[2].v, 0.625f);

    KezSpriteCmd mirrored = Quad(KEZ_SPRITE_TINTED, 64, 0, 0, 32);
    out = Build(mirrored);
    EXPECT_EQ(out.v[0].x, mirrored.cornerX[3] - 0.5f) << "kinds 2 to 4 keep the given winding";
    EXPECT_EQ(out.v[1].x, mirrored.cornerX[0] - 0.5f);
}

TEST(SpriteCmd, UntexturedQuadUsesUnitCoordinatesAndCornerDepth) {
    KezSpriteCmd cmd = Quad(KEZ_SPRITE_FILL, 0, 0, 640, 480);
    cmd.texture = -1;
    cmd.cornerZ[0] = 300.0f;
    cmd.cornerW[0] = 2.0f;
    // With no picture to divide by, u and v run from 0 to 1 across the quad.
    KezSpriteVertices out = Build(cmd, 0, 0);
    const float eu[4] = {0, 0, 1, 1};
    const float ev[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out.v[i].u, eu[i]);
        EXPECT_EQ(out.v[i].v, ev[i]);
    }
    // Corner 0 comes out in slot 1: depth 300/1000 = 0.3 and reciprocal w 1/2 = 0.5.
    EXPECT_FLOAT_EQ(out.v[1].z, 0.3f);
    EXPECT_EQ(out.v[1].rhw, 0.5f);
}

TEST(SpriteCmd, TriangleTakesItsTexelsFromTheSourceWords) {
    KezSpriteCmd cmd;
    cmd.kind = KEZ_SPRITE_TRIANGLE;
    cmd.texture = 2;
    const int u[3] = {0, 64, -32};
    const int v[3] = {32, 0, 16};
    // Three texel pairs share the source words, so packing must keep the sign; -32 is there to
    // show a lost one. Each pair is read back before the vertices are built.
    KezSetTriangleTexels(&cmd, u, v);
    for (int i = 0; i < 3; ++i) {
        cmd.cornerX[i] = 10.0f * i;
        cmd.cornerY[i] = 5.0f * i;
        cmd.cornerW[i] = 1.0f;
        cmd.cornerRed[i] = cmd.cornerGreen[i] = cmd.cornerBlue[i] = 255;
        cmd.cornerAlpha[i] = 1.0f;
        int tu, tv;
        KezGetTriangleTexel(cmd, i, &tu, &tv);
        EXPECT_EQ(tu, u[i]);
        EXPECT_EQ(tv, v[i]);
    }
    KezSpriteVertices out = Build(cmd, 64, 32);
    ASSERT_EQ(out.primitive, KEZ_PRIM_TRIANGLE);
    ASSERT_EQ(out.count, 3);
    // Triangle vertices stay in corner order, without the strip's reordering. Texels are divided
    // by 64 and 32 and not clamped, so -32 gives u = -0.5.
    const float eu[3] = {0.0f, 1.0f, -0.5f};
    const float ev[3] = {1.0f, 0.0f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out.v[i].x, 10.0f * i - 0.5f);
        EXPECT_EQ(out.v[i].u, eu[i]);
        EXPECT_EQ(out.v[i].v, ev[i]);
        EXPECT_EQ(out.v[i].diffuse, 0xFFFFFFFFu);
    }
}

}  // namespace
