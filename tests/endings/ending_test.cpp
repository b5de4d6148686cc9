// The ending: glyph codes and their cells, the schedule of picture, backgrounds and staff roll in
// both modes, the typed caption, the centred roll, the closing logo and the cancel.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "endings/EndingsKit.h"
#include "src/screens/Ending.h"

namespace {

using namespace endingtest;

// Checks the ending's glyph decoding and drawing directly, then plays the ending frame by frame on
// a stage filled in by hand. Begin writes the shared ending globals and restarts StepEnding; each
// Frame then runs the screen once, and the tests read the draw log and the globals it leaves.
// Frames count from 0, so after Frames(150) the next Frame shows frame 150. The two glyph tests
// stand outside the fixture and need no stage.
TEST(EndingGlyph, CodesSelectCellsOfTheTenSheetsAndRowsPastThemAreRefused) {
    // The row is 13 * (code / 256) + (code % 256) / 16. The slot is 6 + 2 * (row / 8), plus one if
    // bit 3 is set; left is 32 * (code % 8) and top is 32 * (row % 8). Code 728 gives row 26 + 13
    // = 39, so slot 6 + 8 + 1 = 15 and top 224. Refusal goes by row, not by code: 784 lands on row
    // 40 although the smaller 760 lands on row 41.
    const struct {
        int code;
        int slot, left, top;  // slot 0: refused
    } kCases[] = {
        {1, 6, 32, 0},       // '!'
        {8, 7, 0, 0},        // bit 3: the odd sheet of the pair
        {33, 6, 32, 64},     // 'A': font row 2
        {94, 7, 192, 160},   // '~', the last character
        {136, 9, 0, 0},      // font row 8: the second pair of sheets
        {255, 9, 224, 224},  // row 15
        {256, 8, 0, 160},    // (code / 256) adds 13 rows: row 13
        {728, 15, 0, 224},   // row 39 on the last sheet
        {784, 0, 0, 0},      // row 40: past the sheets
        {760, 0, 0, 0},      // row 41
        {1023, 0, 0, 0},     // row 54, the farthest a code reaches
        {0, 0, 0, 0},        // a space
        {-1, 0, 0, 0},       // the end mark
    };
    for (const auto& c : kCases) {
        int slot = 0, left = -1, top = -1;
        const int ok = DecodeEndingGlyph(c.code, &slot, &left, &top);
        EXPECT_EQ(ok, c.slot ? 1 : 0) << "code " << c.code;
        if (!ok || !c.slot) continue;
        EXPECT_EQ(slot, c.slot) << "code " << c.code;
        EXPECT_EQ(left, c.left) << "code " << c.code;
        EXPECT_EQ(top, c.top) << "code " << c.code;
    }
}

struct Ending : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        // The counter goes up after the step, so a background that restarts it at 0 is seen with 1
        // once the frame is over.
        screen = [] {
            const int r = RunEnding(0);
            g_stage.frameCounter += 1;  // the gameplay scene's, every frame
            return r;
        };
    }
    // The state RunEnding's start leaves, without loading: the backgrounds' positions given.
    void Begin(GameType type, std::vector<int> positions, int finalPicture) {
        // StepEnding(1) comes last, once the globals are filled. The positions are background
        // numbers in showing order, and there must be no more of them than endingPictures holds.
        g_stage.gameType = type;
        g_stage.course = 1;
        endingCpu = type == kGameCpuBattle;
        endingPictureCount = static_cast<int>(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) endingPictures[i] = positions[i];
        endingFinalPicture = finalPicture;
        StepEnding(1);
    }
    static std::vector<const DrawOrder*> Glyphs() {
        return Drawn(kEndingFontFirstSlot, kEndingFontFirstSlot + 9);
    }
    static bool BackgroundDrawn() {
        // Orders below kEndingLayer are taken as the background's; the ending's own pictures and
        // text lie on that layer or above.
        for (const DrawOrder& e : GrpDrawLog())
            if (e.layer < kEndingLayer) return true;
        return false;
    }
};

TEST_F(Ending, BackgroundsTakeTurnsFromFrame1141ForTheirTimeAndTheEndingIsDoneAt9300) {
    const struct {
        GameType type;
        std::vector<int> positions;
        int time;
    } kModes[] = {
        {kGameCpuBattle, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kEndingCpuPictureTime},
        {kGame1PPuzzle, {1, 3, 6, 10, 15, 24}, kEndingPuzzlePictureTime},
    };
    for (const auto& mode : kModes) {
        Begin(mode.type, mode.positions, 4);
        std::vector<int> starts, shown;
        int backgroundFrames = 0, result = 0, frames = 0;
        // The margin of ten frames lets a late end show up as a wrong count, and keeps an ending
        // that never finishes from hanging the test.
        while (!result && frames < kEndingFrames + 10) {
            // Both are read before the step because it changes them: a drop in pictureLeft marks a
            // start, and endingFrame has already moved on afterwards.
            const int left = pictureLeft, frame = endingFrame;
            result = Frame();
            ++frames;
            if (pictureLeft < left) {
                starts.push_back(frame);
                shown.push_back(pictureIndex);
                EXPECT_EQ(g_stage.frameCounter, 1) << "restarted for the background";
            }
            if (BackgroundDrawn()) ++backgroundFrames;
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(frames, kEndingFrames) << "done on the frame that shows frame 9299";
        std::vector<int> expected;
        for (size_t i = 0; i < mode.positions.size(); ++i)
            expected.push_back(1141 + mode.time * static_cast<int>(i));
        EXPECT_EQ(starts, expected);
        EXPECT_EQ(shown, mode.positions) << "in the order chosen";
        // Both modes fill the same span: shared out evenly, 7560 frames are 756 for each of ten
        // backgrounds or 1260 for each of six.
        EXPECT_EQ(backgroundFrames, 7560);
        EXPECT_EQ(pictureFlag, 0);
    }
}

TEST_F(Ending, CancelEndsItOnTheSameFrame) {
    // Frame 10 lies before the first background at 1141, frame 2000 in the middle of the
    // backgrounds.
    for (int at : {10, 2000}) {
        Begin(kGameCpuBattle, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
        EXPECT_EQ(Frames(at), 0);
        EXPECT_EQ(Frame({kCancel}), 1) << "at frame " << at;
        EXPECT_EQ(endingFrame, at + 1);
    }
}

TEST_F(Ending, TheCaptionIsTypedGlyphByGlyphUnderTheCpuPicture) {
    Begin(kGameCpuBattle, {0}, 3);
    Frames(150);
    EXPECT_TRUE(Glyphs().empty()) << "nothing before frame 150";
    EXPECT_EQ(Drawn(0, 5).size(), 6u) << "the six pieces of the picture";
    Frame();  // 150
    auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(AlphaOf(*glyphs[0]), 2);
    // The log is compared by centres: a glyph is 27 by 32 pixels, so its left edge at 26 gives 26
    // + 13.5 and its top at 336 gives 336 + 16.
    EXPECT_FLOAT_EQ(CentreOf(*glyphs[0]).x, 26 + 13.5f);
    EXPECT_FLOAT_EQ(CentreOf(*glyphs[0]).y, 336 + 16);
    int slot, left, top;
    ASSERT_EQ(DecodeEndingGlyph(kEndingCaptions[3].lines[0].codes[0], &slot, &left, &top), 1);
    EXPECT_EQ(glyphs[0]->slot, slot);
    EXPECT_EQ(glyphs[0]->command.source[0], left);
    EXPECT_EQ(glyphs[0]->command.source[2] - left, 27);
    Frames(5);
    Frame();  // 156: the second glyph
    glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(CentreOf(*glyphs[1]).x, 26 + 27 + 13.5f);
    // A glyph gains 2 of alpha per frame, counting its first: frames 150 to 156 are seven, so 14.
    EXPECT_EQ(AlphaOf(*glyphs[0]), 14);
}

TEST_F(Ending, TheStaffRollIsCentredAndClosesOnTheLogoWithTheCommentIn1PPuzzle) {
    for (GameType type : {kGame1PPuzzle, kGameCpuBattle}) {
        Begin(type, {0}, 10);
        Frames(1500);
        Frame();  // 1500: the roll's first line 280 pixels down
        const EndingLine& first = kStaffRoll.lines[0];
        const int n = EndingLineLength(first);
        std::vector<float> xs;
        for (const DrawOrder* e : Glyphs())
            if (CentreOf(*e).y == 280 + 16) xs.push_back(CentreOf(*e).x);
        ASSERT_EQ(static_cast<int>(xs.size()), n);
        // The glyphs are 27 pixels wide but step by 20, and the centring counts the step alone. A
        // line of 10 starts at (640 - 200) / 2 = 220, which puts its first centre at 233.5.
        EXPECT_FLOAT_EQ(xs[0], (640 - 20 * n) / 2 + 13.5f) << "centred by the 20-pixel advance";
        for (int i = 1; i < n; ++i)
            EXPECT_FLOAT_EQ(xs[static_cast<size_t>(i)] - xs[static_cast<size_t>(i) - 1], 20);

        // Frames 0 to 1500 have been played, so this runs 1501 to 9239.
        Frames(9240 - 1501);
        Frame();  // 9240
        const auto logo = Drawn(16, 16);
        ASSERT_EQ(logo.size(), 1u);
        EXPECT_FLOAT_EQ(CentreOf(*logo[0]).y, 240);
        EXPECT_EQ(AlphaOf(*logo[0]), 64) << "half way through its fade";
        const auto comment = Drawn(17, 17);
        if (type == kGame1PPuzzle) {
            ASSERT_EQ(comment.size(), 1u);
            EXPECT_FLOAT_EQ(CentreOf(*comment[0]).y, 304);
        } else {
            EXPECT_TRUE(comment.empty());
        }
    }
}

TEST(EndingGlyph, AdvancesByKindAndSpacesOrRefusedCodesDrawNothing) {
    // Without the fixture the test must provide the order buffer itself.
    ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
    GrpResetOrder();
    // Positions and the returned advance are in sixteenths of a pixel: 224 is 14 pixels, 320 is 20
    // as in the roll, and 432 is 27 as in the caption. The advance is returned even when nothing
    // is drawn, so a space still moves the text on.
    EXPECT_EQ(DrawEndingGlyph(0, 0, 141, 128, 0, 1), 224);
    EXPECT_EQ(DrawEndingGlyph(0, 0, 141, 128, 784, 2), 320);
    EXPECT_EQ(DrawEndingGlyph(0, 0, 141, 0, 33, 0), 432) << "not yet visible";
    EXPECT_TRUE(GrpDrawLog().empty());
    // An x of -8 is half a pixel left of the edge. Rounding down gives -1, where truncation would
    // give 0.
    EXPECT_EQ(DrawEndingGlyph(-8, 16 * 100, 141, 128, 33, 3), 432);
    ASSERT_EQ(GrpDrawLog().size(), 1u);
    EXPECT_FLOAT_EQ(GrpDrawLog()[0].command.x, -1 + 13.5f) << "whole pixels, rounded down";
    EXPECT_FLOAT_EQ(GrpDrawLog()[0].command.y, 100 + 16);
    GrpResetOrder();
}

}  // namespace
