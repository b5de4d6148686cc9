// The software transitions on the work surface: the circle's and iris's visible discs, the bar
// wipe's sweeps, the dissolve's tiles, and what every fill is held to.
#include <gtest/gtest.h>

#include "g2/G2Kit.h"
#include "src/dd16/GrpTransitions.h"

namespace {

constexpr uint16_t kLit = 0x7BEF;  // what the screen shows before the transition covers it
constexpr GrpColor kBlackColour{0, 0, 0};

struct G2Transition : g2test::FrontEnd16 {
    void SetUp() override {
        FrontEnd16::SetUp();
        FillScreen(kLit);
    }
    // The lit (visible) pixels of a row.
    static int LitIn(int row) { return CountOnScreen(kLit, {0, row, 640, row + 1}); }
    static int Covered() { return 640 * 480 - CountOnScreen(kLit); }
};

TEST_F(G2Transition, TheCircleClosesOnTheCentreCoversTheScreenAndOpensAgain) {
    GrpRunTransition(kTransitionCircle, 0);
    EXPECT_EQ(Covered(), 0) << "radius 400 covers nothing";

    FillScreen(kLit);
    GrpRunTransition(kTransitionCircle, 7);  // radius 201
    EXPECT_EQ(LitIn(239), 402);
    EXPECT_EQ(LitIn(39), 2 * 20) << "i = 200: half-width trunc(sqrt(401)) = 20";
    EXPECT_EQ(LitIn(38), 0);
    EXPECT_EQ(LitIn(441), 0);

    FillScreen(kLit);
    GrpRunTransition(kTransitionCircle, 14);  // radius 1: columns 319 and 320 of rows 239 and 240
    EXPECT_EQ(CountOnScreen(kLit), 4);
    for (int row : {239, 240})
        for (int column : {319, 320}) EXPECT_EQ(ScreenAt(column, row), kLit);

    for (int frame = 15; frame <= 21; ++frame) {
        FillScreen(kLit);
        GrpRunTransition(kTransitionCircle, frame);
        EXPECT_EQ(Covered(), 640 * 480) << frame;
    }

    FillScreen(kLit);
    GrpRunTransition(kTransitionCircle, 36);  // radius 399: one pixel at each end of rows 0 and 479
    EXPECT_EQ(Covered(), 4);
    for (int row : {0, 479})
        for (int column : {0, 639}) EXPECT_NE(ScreenAt(column, row), kLit);
}

TEST_F(G2Transition, FramesPastTheEndAndOtherIndicesDrawNothing) {
    for (int index : {kTransitionDissolve, kTransitionCircle})
        for (int frame : {-1, 37, 65535}) GrpRunTransition(index, frame);
    for (int index : {0, 3, 255}) GrpRunTransition(index, 18);
    EXPECT_EQ(Covered(), 0);
}

TEST_F(G2Transition, TheIrisShowsADiscOfTheRadiusLeftOpenInItsColour) {
    GrpEffectIris(GrpColor{0, 255, 0}, 0.5f);  // radius 200
    const uint16_t green = GrpPresentation().MakeColor(0, 255, 0);
    for (int row : {0, 39, 440, 479}) EXPECT_EQ(LitIn(row), 0) << row;
    for (int row : {40, 439}) EXPECT_GT(LitIn(row), 0) << row;
    EXPECT_EQ(LitIn(239), 400);
    EXPECT_EQ(CountOnScreen(green), Covered()) << "every fill in the iris's colour";

    FillScreen(kLit);
    GrpEffectIris(kBlackColour, 0.0f);
    EXPECT_EQ(Covered(), 0);
    GrpEffectIris(kBlackColour, 1.0f);
    EXPECT_EQ(Covered(), 640 * 480);
    FillScreen(kLit);
    GrpEffectIris(kBlackColour, -3.0f);
    EXPECT_EQ(Covered(), 0);
}

TEST_F(G2Transition, TheBarWipeSweepsRowPairsInFromBothSides) {
    GrpEffectHorizontalBars(kBlackColour, 0.25f);  // n = 640: rows 0 and 4 of every band
    for (int y = 0; y < 8; ++y) EXPECT_EQ(LitIn(8 * 10 + y), y == 0 || y == 4 ? 0 : 640) << y;
    EXPECT_EQ(Covered(), 640 * 60 * 2);

    FillScreen(kLit);
    GrpEffectHorizontalBars(kBlackColour, 0.3f);  // n = 768: 128 more, row 6 from the left, 2 from the right
    EXPECT_EQ(LitIn(16 + 6), 512);
    EXPECT_NE(ScreenAt(127, 16 + 6), kLit);
    EXPECT_EQ(ScreenAt(128, 16 + 6), kLit);
    EXPECT_EQ(LitIn(16 + 2), 512);
    EXPECT_EQ(ScreenAt(511, 16 + 2), kLit);
    EXPECT_NE(ScreenAt(512, 16 + 2), kLit);
    EXPECT_EQ(LitIn(16 + 1), 640);

    FillScreen(kLit);
    GrpEffectHorizontalBars(kBlackColour,
                            0.999f);  // n = 2557: row 7 from the left and 3 from the right short of 3 pixels
    EXPECT_EQ(Covered(), 640 * 480 - 60 * 2 * 3);

    FillScreen(kLit);
    GrpEffectHorizontalBars(kBlackColour, 0.0f);
    EXPECT_EQ(Covered(), 0);
    GrpEffectHorizontalBars(kBlackColour, 1.0f);
    EXPECT_EQ(Covered(), 640 * 480);
}

TEST_F(G2Transition, TheDissolveCoversWholeTilesInAGrowingThenShrinkingShare) {
    // A tile is wholly black or wholly untouched.
    auto tileCounts = [] {
        int black = 0;
        for (int y = 0; y < 480; y += 8)
            for (int x = 0; x < 640; x += 16) {
                const int lit = CountOnScreen(kLit, {x, y, x + 16, y + 8});
                EXPECT_TRUE(lit == 0 || lit == 128) << x << ", " << y;
                black += lit == 0;
            }
        return black;
    };
    const int tiles = 40 * 60;
    for (int frame : {14, 15, 21, 22}) {
        FillScreen(kLit);
        GrpRunTransition(kTransitionDissolve, frame);
        EXPECT_EQ(tileCounts(), tiles) << frame;
    }
    // About 8 in 15 tiles at frame 7, 2 in 15 at frame 36: a uniform draw is well inside these.
    FillScreen(kLit);
    GrpRunTransition(kTransitionDissolve, 7);
    const int half = tileCounts();
    EXPECT_GT(half, tiles * 6 / 15);
    EXPECT_LT(half, tiles * 10 / 15);
    FillScreen(kLit);
    GrpRunTransition(kTransitionDissolve, 36);
    const int few = tileCounts();
    EXPECT_GT(few, tiles / 15);
    EXPECT_LT(few, tiles * 3 / 15);
    // Drawn anew each frame: the same frame twice gives another pattern.
    FillScreen(kLit);
    GrpRunTransition(kTransitionDissolve, 7);
    std::vector<uint16_t> first(Screen().pixels, Screen().pixels + 640 * 480);
    FillScreen(kLit);
    GrpRunTransition(kTransitionDissolve, 7);
    EXPECT_NE(std::vector<uint16_t>(Screen().pixels, Screen().pixels + 640 * 480), first);
}

TEST_F(G2Transition, FillsAreHeldToTheScreensClipRectangle) {
    const KezRect left{0, 0, 320, 480};
    GrpPresentation().SetClipRect(&left);
    GrpRunTransition(kTransitionCircle, 18);
    EXPECT_EQ(CountOnScreen(kLit, {320, 0, 640, 480}), 320 * 480);
    EXPECT_EQ(CountOnScreen(kLit, left), 0);
}

}  // namespace
