// The blit engine on planes: clipping rules, plain, keyed, mirrored and stretched copies, fills,
// the rotate-and-scale copy, and that no entry whatever writes outside its target's clip or reads
// outside its source.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "dd16/Dd16Kit.h"

namespace {

using namespace dd16test;

struct BlitTest : ::testing::Test {
    CKezDD16 dd{8};

    // A blank plane holding the pattern, keyed when asked.
    CKezDD16Plane& Source(int slot, int width, int height, bool keyed = false) {
        EXPECT_EQ(dd.CreatePlane(slot, width, height, 0, 0, 0, 0, 0), 0);
        CKezDD16Plane& plane = *dd.GetPlane(slot);
        FillPattern(plane);
        if (keyed) plane.SetColorKey(kKey);
        return plane;
    }
    CKezDD16Plane& Target(int slot, int width, int height) {
        EXPECT_EQ(dd.CreatePlane(slot, width, height, 0, 0, 0, 0, 0), 0);
        CKezDD16Plane& plane = *dd.GetPlane(slot);
        Fill(plane, kBack);
        return plane;
    }
};

TEST(ClipRects, TheSourceMovesWithTheClippedDestination) {
    struct Case {
        KezRect d, s;
        int visible;
        KezRect clippedD, clippedS;
    };
    const KezRect clip{0, 0, 100, 100};
    const Case cases[] = {
        // One to one: the source loses what the destination loses.
        {{-3, 0, 7, 10}, {0, 0, 10, 10}, 1, {0, 0, 7, 10}, {3, 0, 10, 10}},
        {{95, -2, 105, 8}, {0, 0, 10, 10}, 1, {95, 0, 100, 8}, {0, 2, 5, 10}},
        // Scaled: moved by the 16.16 scale, (4 * 32768) >> 16 = 2.
        {{-4, 0, 16, 20}, {0, 0, 10, 10}, 1, {0, 0, 16, 20}, {2, 0, 10, 10}},
        {{90, 90, 110, 110}, {0, 0, 10, 10}, 1, {90, 90, 100, 100}, {0, 0, 5, 5}},
        // Nothing visible, or nothing to copy.
        {{100, 0, 110, 10}, {0, 0, 10, 10}, 0, {100, 0, 110, 10}, {0, 0, 10, 10}},
        {{-10, 0, 0, 10}, {0, 0, 10, 10}, 0, {-10, 0, 0, 10}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {5, 0, 5, 10}, 0, {0, 0, 10, 10}, {5, 0, 5, 10}},
    };
    for (const Case& c : cases) {
        KezRect d = c.d, s = c.s;
        EXPECT_EQ(KezClipBlitRects(clip, &d, &s), c.visible) << c.d.left << "," << c.d.top;
        EXPECT_EQ(std::tie(d.left, d.top, d.right, d.bottom),
                  std::tie(c.clippedD.left, c.clippedD.top, c.clippedD.right, c.clippedD.bottom));
        EXPECT_EQ(std::tie(s.left, s.top, s.right, s.bottom),
                  std::tie(c.clippedS.left, c.clippedS.top, c.clippedS.right, c.clippedS.bottom));
    }

    KezRect r{-10, -10, 20, 20};
    EXPECT_EQ(KezClipRect(KezRect{0, 0, 640, 480}, &r), 1);
    EXPECT_EQ(std::tie(r.left, r.top, r.right, r.bottom), std::make_tuple(0, 0, 20, 20));
    KezRect outside{640, 0, 700, 10};
    EXPECT_EQ(KezClipRect(KezRect{0, 0, 640, 480}, &outside), 0);
}

TEST(ClipRects, ExtremeRectanglesWrapWithoutOverflow) {
    KezRect d{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, s{INT32_MAX, 0, INT32_MIN, 7};
    // Whatever comes out, the arithmetic is defined (the sanitizer build checks that).
    KezClipBlitRects(KezRect{0, 0, 640, 480}, &d, &s);
    EXPECT_EQ(d.left, 0);
    EXPECT_EQ(d.right, 640);
}

TEST_F(BlitTest, PlainCopyPlacesTheSourceAtTheDestinationCorner) {
    Source(0, 4, 3);
    CKezDD16Plane& t = Target(1, 5, 4);
    DrawEntry16 e = Entry(KEZ_ENTRY_PLAIN, {1, 0, 3, 2}, {2, 1, 4, 3});
    dd.Blit(1, 0, &e);
    const uint16_t B = kBack;
    EXPECT_EQ(
        GridOf(t),
        (Grid{{B, B, B, B, B}, {B, B, P(1, 0), P(2, 0), B}, {B, B, P(1, 1), P(2, 1), B}, {B, B, B, B, B}}));

    // A destination of another size changes nothing: the copy keeps the source's size.
    Fill(t, kBack);
    e.destination = {2, 1, 3, 2};
    dd.Blit(1, 0, &e);
    EXPECT_EQ(GridOf(t)[2][3], P(2, 1));
}

TEST_F(BlitTest, KeyedCopiesLeaveKeyPixelsUnwritten) {
    CKezDD16Plane& s = Source(0, 3, 1, true);
    s.GetSurface()->pixels[1] = kKey;
    CKezDD16Plane& t = Target(1, 3, 1);
    for (int32_t type : {KEZ_ENTRY_PLAIN, KEZ_ENTRY_STRETCH}) {
        Fill(t, kBack);
        DrawEntry16 e = Entry(type, {0, 0, 3, 1}, {0, 0, 3, 1});
        dd.Blit(1, 0, &e);
        EXPECT_EQ(GridOf(t), (Grid{{P(0, 0), kBack, P(2, 0)}})) << type;
    }
}

TEST_F(BlitTest, ReversedLeftAndRightMirrorsAndClipsFromTheFarSide) {
    Source(0, 32, 16);
    CKezDD16Plane& t = Target(1, 40, 16);
    DrawEntry16 e = Entry(KEZ_ENTRY_PLAIN, {32, 0, 0, 16}, {4, 0, 36, 16});
    dd.Blit(1, 0, &e);
    for (int x = 0; x < 32; ++x) ASSERT_EQ(At(t, 4 + x, 5), P(31 - x, 5)) << x;

    // Clipped 8 on the left: source columns 0..23, mirrored.
    Fill(t, kBack);
    e.destination = {-8, 0, 24, 16};
    dd.Blit(1, 0, &e);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) ASSERT_EQ(At(t, x, y), P(23 - x, y)) << x << "," << y;
        for (int x = 24; x < 40; ++x) ASSERT_EQ(At(t, x, y), kBack);
    }
}

TEST_F(BlitTest, ReversedTopAndBottomMirrorsAndBothReversedTurnsHalfway) {
    Source(0, 3, 4);
    CKezDD16Plane& t = Target(1, 3, 3);
    // Clipped one row at the top: the source's top row goes.
    DrawEntry16 e = Entry(KEZ_ENTRY_PLAIN, {0, 4, 3, 0}, {0, -1, 3, 3});
    dd.Blit(1, 0, &e);
    EXPECT_EQ(GridOf(t),
              (Grid{{P(0, 2), P(1, 2), P(2, 2)}, {P(0, 1), P(1, 1), P(2, 1)}, {P(0, 0), P(1, 0), P(2, 0)}}));

    e = Entry(KEZ_ENTRY_STRETCH, {3, 2, 0, 0}, {0, 0, 3, 2});
    Fill(t, kBack);
    dd.Blit(1, 0, &e);
    EXPECT_EQ(GridOf(t),
              (Grid{{P(2, 1), P(1, 1), P(0, 1)}, {P(2, 0), P(1, 0), P(0, 0)}, {kBack, kBack, kBack}}));
}

TEST_F(BlitTest, StretchedCopiesSampleByTheSixteenSixteenStep) {
    Source(0, 4, 4);
    CKezDD16Plane& t = Target(1, 4, 4);
    DrawEntry16 e = Entry(KEZ_ENTRY_STRETCH, {0, 0, 2, 2}, {0, 0, 4, 4});
    dd.Blit(1, 0, &e);
    const uint16_t a = P(0, 0), b = P(1, 0), c = P(0, 1), d = P(1, 1);
    EXPECT_EQ(GridOf(t), (Grid{{a, a, b, b}, {a, a, b, b}, {c, c, d, d}, {c, c, d, d}}));

    Fill(t, kBack);
    e = Entry(KEZ_ENTRY_STRETCH, {0, 0, 4, 3}, {0, 0, 2, 2});
    dd.Blit(1, 0, &e);
    // Columns step by 2, rows by 1.5: source rows 0 and 1.
    EXPECT_EQ(GridOf(t)[0], (std::vector<uint16_t>{P(0, 0), P(2, 0), kBack, kBack}));
    EXPECT_EQ(GridOf(t)[1], (std::vector<uint16_t>{P(0, 1), P(2, 1), kBack, kBack}));

    // Mirrored while stretched: the far column comes first.
    Fill(t, kBack);
    e = Entry(KEZ_ENTRY_STRETCH, {2, 0, 0, 1}, {0, 0, 4, 1});
    dd.Blit(1, 0, &e);
    EXPECT_EQ(GridOf(t)[0], (std::vector<uint16_t>{P(1, 0), P(1, 0), P(0, 0), P(0, 0)}));
}

TEST_F(BlitTest, AClippedStretchStartsAtTheMovedSourceEdge) {
    Source(0, 10, 10);
    CKezDD16Plane& t = Target(1, 20, 20);
    DrawEntry16 e = Entry(KEZ_ENTRY_STRETCH, {0, 0, 10, 10}, {-4, 0, 16, 20});
    dd.Blit(1, 0, &e);
    // The source's left edge moved by 2; what is left is 8 columns over 16.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(At(t, x, y), P(2 + x / 2, y / 2)) << x << "," << y;
        for (int x = 16; x < 20; ++x) ASSERT_EQ(At(t, x, y), kBack);
    }
}

TEST_F(BlitTest, FillsAreClippedAndTakeTheTargetsFormat) {
    CKezDD16 dd555{2, KEZ_PIXEL_555};
    for (CKezDD16* owner : {&dd, &dd555}) {
        ASSERT_EQ(owner->CreatePlane(1, 640, 480, 0, 0, 0, 0, 0), 0);
        CKezDD16Plane& t = *owner->GetPlane(1);
        DrawEntry16 e = Entry(KEZ_ENTRY_FILL, {}, {-10, -10, 20, 20});
        e.red = 255;
        owner->Blit(1, 1, &e);
        const uint16_t red = owner == &dd ? 0xF800 : 0x7C00;
        int filled = 0;
        for (const auto& row : GridOf(t))
            for (uint16_t p : row) filled += p == red;
        EXPECT_EQ(filled, 400);
        EXPECT_EQ(At(t, 19, 19), red);
        EXPECT_EQ(At(t, 20, 19), 0);
    }
}

TEST_F(BlitTest, WhatTheClipLeavesOutsideTheSurfaceOrReversedDrawsNothing) {
    Source(0, 4, 4);
    CKezDD16Plane& t = Target(1, 10, 10);
    const KezRect wide{-5, -5, 50, 50};
    t.SetClipRect(&wide);
    const DrawEntry16 entries[] = {
        Entry(KEZ_ENTRY_PLAIN, {0, 0, 4, 4}, {-2, 0, 2, 4}),    // left of the surface
        Entry(KEZ_ENTRY_STRETCH, {0, 0, 4, 4}, {8, 0, 12, 4}),  // right of it
        Entry(KEZ_ENTRY_FILL, {}, {0, 0, 11, 3}),               // wider than it
        Entry(KEZ_ENTRY_STRETCH, {0, 0, 4, 4}, {6, 0, 2, 4}),   // reversed destination
        Entry(KEZ_ENTRY_STRETCH, {0, 0, 5, 4}, {0, 0, 5, 4}),   // source wider than its plane
        Entry(KEZ_ENTRY_ROTSCALE, {0, 0, 4, 4}, {0, 0, 0, 4}),  // no width to scale into
        Entry(7, {0, 0, 4, 4}, {0, 0, 4, 4}),                   // no such type
    };
    for (const DrawEntry16& e : entries) {
        DrawEntry16 copy = e;
        copy.angle = 0.5f;
        dd.Blit(1, 0, &copy);
    }
    for (const auto& row : GridOf(t))
        for (uint16_t p : row) ASSERT_EQ(p, kBack);
}

TEST_F(BlitTest, ACopyOntoItsOwnSurfaceReadsThePixelsAsTheyWereBefore) {
    CKezDD16Plane& s = Source(0, 6, 1);
    DrawEntry16 e = Entry(KEZ_ENTRY_PLAIN, {0, 0, 4, 1}, {1, 0, 5, 1});
    dd.Blit(0, 0, &e);
    EXPECT_EQ(GridOf(s)[0], (std::vector<uint16_t>{P(0, 0), P(0, 0), P(1, 0), P(2, 0), P(3, 0), P(5, 0)}));
}

TEST_F(BlitTest, RotationAtAngleZeroIsTheStretchedCopyAndAReversedSourceDrawsNothing) {
    Source(0, 8, 8, true);
    CKezDD16Plane& rotated = Target(1, 16, 16);
    CKezDD16Plane& stretched = Target(2, 16, 16);
    DrawEntry16 e = Entry(KEZ_ENTRY_ROTSCALE, {1, 2, 7, 6}, {-3, 1, 15, 13});
    dd.Blit(1, 0, &e);
    e.type = KEZ_ENTRY_STRETCH;
    dd.Blit(2, 0, &e);
    EXPECT_EQ(GridOf(rotated), GridOf(stretched));
    EXPECT_NE(At(rotated, 0, 1), kBack);

    Fill(rotated, kBack);
    e = Entry(KEZ_ENTRY_ROTSCALE, {7, 2, 1, 6}, {0, 0, 16, 16});
    dd.Blit(1, 0, &e);
    e.angle = 1.0f;
    dd.Blit(1, 0, &e);
    for (const auto& row : GridOf(rotated))
        for (uint16_t p : row) ASSERT_EQ(p, kBack);
}

TEST_F(BlitTest, RotationWithoutAKeyWritesTheWholeClippedDestination) {
    Source(0, 16, 16);
    CKezDD16Plane& t = Target(1, 10, 10);
    const KezRect clip{1, 2, 8, 9};
    t.SetClipRect(&clip);
    DrawEntry16 e = Entry(KEZ_ENTRY_ROTSCALE, {0, 0, 16, 16}, {-3, -3, 12, 12});
    e.angle = 0.7f;
    dd.Blit(1, 0, &e);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x < 8 && y >= 2 && y < 9;
            ASSERT_EQ(At(t, x, y) != kBack, inside) << x << "," << y;
        }
}

TEST_F(BlitTest, AQuarterTurnClockwiseOnTheScreenPutsTheTopEdgeOnTheRight) {
    // A 6 x 6 picture in the middle of a key-coloured 16 x 16 plane.
    CKezDD16Plane& s = Source(0, 16, 16, true);
    Fill(s, kKey);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) s.GetSurface()->pixels[(5 + y) * 16 + 5 + x] = P(x, y);
    CKezDD16Plane& t = Target(1, 8, 8);
    // Clockwise on a screen whose y grows downward is a negative entry angle.
    DrawEntry16 e = Entry(KEZ_ENTRY_ROTSCALE, {5, 5, 11, 11}, {1, 1, 7, 7});
    e.angle = static_cast<float>(-M_PI / 2);
    dd.Blit(1, 0, &e);
    // From the second row on, destination column 1 + i shows source row 5 - i (the top row runs
    // down the right edge) and destination row 1 + j shows source column j - 1. The first row is a
    // pixel behind (source rows 6 - i: the key row under the picture, then rows 5 to 1). The shifts
    // come from the fixed arithmetic (the 1.57 of the row step, truncation) and are kept, so that
    // pictures turn the same everywhere.
    const uint16_t B = kBack;
    Grid expected = {{B, B, B, B, B, B, B, B}, {B, B, P(0, 5), P(0, 4), P(0, 3), P(0, 2), P(0, 1), B}};
    for (int j = 1; j < 6; ++j)
        expected.push_back(
            {B, P(j - 1, 5), P(j - 1, 4), P(j - 1, 3), P(j - 1, 2), P(j - 1, 1), P(j - 1, 0), B});
    expected.push_back({B, B, B, B, B, B, B, B});
    EXPECT_EQ(GridOf(t), expected);
}

TEST_F(BlitTest, ATurnedPictureComesOutTheSameInAPlaneOfAnySize) {
    // The same 5 x 5 picture, keyed round about, in a 16 x 16 plane and in a 13 x 11 one.
    for (int slot : {0, 1}) {
        CKezDD16Plane& s = Source(slot, slot == 0 ? 16 : 13, slot == 0 ? 16 : 11, true);
        Fill(s, kKey);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) s.GetSurface()->pixels[(3 + y) * s.GetWidth() + 4 + x] = P(x, y);
    }
    CKezDD16Plane& a = Target(2, 12, 12);
    CKezDD16Plane& b = Target(3, 12, 12);
    for (float angle : {0.4f, 2.0f, -2.9f}) {
        Fill(a, kBack);
        Fill(b, kBack);
        DrawEntry16 e = Entry(KEZ_ENTRY_ROTSCALE, {4, 3, 9, 8}, {1, 1, 11, 11});
        e.angle = angle;
        dd.Blit(2, 0, &e);
        dd.Blit(3, 1, &e);
        EXPECT_EQ(GridOf(a), GridOf(b)) << angle;
        int drawn = 0;
        for (const auto& row : GridOf(a))
            for (uint16_t p : row) drawn += p != kBack;
        EXPECT_GT(drawn, 25) << angle;
    }
}

TEST_F(BlitTest, RotatingASurfaceOntoItselfIsRefused) {
    CKezDD16Plane& s = Source(0, 8, 8);
    DrawEntry16 e = Entry(KEZ_ENTRY_ROTSCALE, {0, 0, 8, 8}, {0, 0, 8, 8});
    e.angle = 1.0f;
    const Grid before = GridOf(s);
    dd.Blit(0, 0, &e);
    EXPECT_EQ(GridOf(s), before);
}

// Random entries of every type, sizes and angles included that make no sense, over planes of
// awkward sizes: no pixel outside the target's clip rectangle changes and the source stays as it
// was. The sanitizer build catches any read or write outside a plane.
TEST_F(BlitTest, NoEntryWritesOutsideItsClipOrTouchesItsSource) {
    std::mt19937 random(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Mostly proper rectangles about a plane of that size, some reversed, empty or reaching out.
    auto rect = [&](int width, int height) {
        const int left = pick(-3, width), top = pick(-3, height);
        return KezRect{left, top, left + pick(-3, width + 3), top + pick(-3, height + 3)};
    };
    const float angles[] = {0.0f,
                            1.0f,
                            -0.3f,
                            3.5f,
                            1e30f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (int round = 0; round < 400; ++round) {
        CKezDD16Plane& s = Source(0, pick(1, 24), pick(1, 24), pick(0, 1) == 1);
        CKezDD16Plane& t = Target(1, pick(1, 24), pick(1, 24));
        const KezRect clip{pick(-2, 3), pick(-2, 3), t.GetWidth() - pick(-2, 3), t.GetHeight() - pick(-2, 3)};
        t.SetClipRect(&clip);
        const Grid source = GridOf(s);
        for (int i = 0; i < 20; ++i) {
            DrawEntry16 e =
                Entry(pick(-1, 4), rect(s.GetWidth(), s.GetHeight()), rect(t.GetWidth(), t.GetHeight()));
            if (pick(0, 3) == 0) std::swap(e.source.left, e.source.right);
            if (pick(0, 3) == 0) std::swap(e.source.top, e.source.bottom);
            e.angle = angles[pick(0, 6)];
            e.centreOffsetX = pick(0, 9) == 0 ? INT32_MAX : pick(-5, 5);
            e.centreOffsetY = pick(0, 9) == 0 ? INT32_MIN : pick(-5, 5);
            e.red = 0xFF;
            dd.Blit(1, 0, &e);
        }
        ASSERT_EQ(GridOf(s), source);
        const Grid target = GridOf(t);
        for (int y = 0; y < t.GetHeight(); ++y)
            for (int x = 0; x < t.GetWidth(); ++x)
                if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) {
                    ASSERT_EQ(target[y][x], kBack) << round << ": " << x << "," << y;
                }
    }
}

}  // namespace
