// The round-clear result: the bonus and time texts, the score it adds, when an area is finished,
// its timeline to the fade or to the pink screen, and the glyphs lit by the sweep.
#include <gtest/gtest.h>

#include <string>

#include "scene/SceneKit.h"
#include "src/base/FadeCover.h"
#include "src/play/CShooter.h"
#include "src/screens/PlayerSelect.h"
#include "src/screens/RoundClearResult.h"
#include "src/screens/RouteMap.h"

namespace {

using namespace scenetest;

// Runs the round-clear screen alone and reads its state from g_roundClear. RunRoundClearScreen(1)
// sets the screen up from g_stage and adds the bonus to the score, so the stage has to be filled
// in first; called with 0 it runs one frame and returns something other than 0 when it is done or
// has failed. SetUpPuzzle does the first for a cleared puzzle round, and Frame does the second
// inside a normal update, so that tasks such as the fade move along with it.
struct RoundClearTest : ScreenTest {
    // A cleared 1P PUZZLE round of this many frames.
    static void SetUpPuzzle(int frames, int course = 1, int round = 0, int area = 0) {
        g_stage.gameType = kGame1PPuzzle;
        g_stage.course = course;
        g_stage.round = round;
        g_stage.area = area;
        g_stage.cleared = 1;
        g_stage.frameCounter = frames;
        // Cleared so that the score afterwards is just what this round added.
        g_shooter[0].score = 0;
        ASSERT_EQ(RunRoundClearScreen(1), 0);
    }
    static const FadeInText& Text(int i) { return g_roundClear.texts[i]; }
    int Frame() {
        int result = 0;
        screen = [&result] { result = RunRoundClearScreen(0); };
        Update();
        // The hook refers to the local result, so it has to be gone before this method returns.
        screen = nullptr;
        return result;
    }
};

TEST_F(RoundClearTest, TheBonusAndTheTimeAreWrittenAndRightAligned) {
    // The bonus cases fit 200 points for each frame short of 2800, held at 500000: 2799 frames
    // give 200, and 300 give 2500 * 200 = 500000. The time is frames / 60 in whole seconds: 45240
    // / 60 = 754, or 12 minutes 34. 400000 frames would be 111 minutes and stay at 99:59.
    // Positions are sixteenths of a pixel, so a digit is 512 wide, or 32 pixels, and the bonus
    // ends at 7680.
    const struct {
        int frames, bonus;
        const char* bonusText;
        int bonusX;
        const char* time;
        int timeX, timeGlyphs;
    } cases[] = {
        {0, 500000, "500000", 7680 - 6 * 512, "0 MIN 0 SEC", 3408, 8},
        {299, 500000, "500000", 4608, "0 MIN 4 SEC", 3424, 8},
        {300, 500000, "500000", 4608, "0 MIN 5 SEC", 3408, 8},
        {2799, 200, "200", 7680 - 3 * 512, "0 MIN 46 SEC", 8192 - 5280, 9},
        {2800, 0, "NO BONUS", 3840, "0 MIN 46 SEC", 8192 - 5280, 9},
        {45240, 0, "NO BONUS", 3840, "12 MIN 34 SEC", 8192 - 5648, 10},
        {359940, 0, "NO BONUS", 3840, "99 MIN 59 SEC", 8192 - 5808, 10},
        {400000, 0, "NO BONUS", 3840, "99 MIN 59 SEC", 8192 - 5808, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        SetUpPuzzle(c.frames);
        EXPECT_EQ(g_roundClear.bonus, c.bonus);
        EXPECT_EQ(RoundClearBonus(c.frames), c.bonus);
        EXPECT_STREQ(Text(2).text, c.bonusText);
        EXPECT_EQ(Text(2).x, c.bonusX);
        // Spaces are not glyphs: NO BONUS has 8 characters but 7 glyphs.
        EXPECT_EQ(Text(2).glyphCount, c.bonus ? static_cast<int>(std::string(c.bonusText).size()) : 7);
        EXPECT_STREQ(Text(4).text, c.time);
        EXPECT_EQ(Text(4).x, c.timeX);
        EXPECT_EQ(Text(4).glyphCount, c.timeGlyphs);
        // A tenth of the bonus shown goes to the score, so 500000 adds 50000.
        EXPECT_EQ(g_shooter[0].score, c.bonus / 10);
    }
    EXPECT_STREQ(Text(1).text, "TIME BONUS IS");
    EXPECT_EQ(Text(1).glyphCount, 11);
}

TEST_F(RoundClearTest, OnlyAClearedPuzzleRoundOrAWonCpuRoundAddsItsBonus) {
    const struct {
        int gameType, cleared, loser, gain;
    } cases[] = {
        {kGame1PPuzzle, 1, 0, 50000}, {kGame1PPuzzle, 0, 0, 0}, {kGameCpuBattle, 0, 1, 50000},
        {kGameCpuBattle, 0, 0, 0},    {kGame2PBattle, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType * 10 + c.loser);
        g_stage.gameType = c.gameType;
        g_stage.cleared = c.cleared;
        g_stage.loser = c.loser;
        g_stage.round = 2;
        // 100 frames earn the full bonus, so a case that counts gains 50000.
        g_stage.frameCounter = 100;
        // Starting from 7 tells adding to the score from overwriting it.
        g_shooter[0].score = 7;
        RunRoundClearScreen(1);
        EXPECT_EQ(g_shooter[0].score, 7 + c.gain);
        EXPECT_EQ(g_battleIndex, 3) << "the next opponent";
    }
}

TEST_F(RoundClearTest, AnAreaIsFinishedByTheFifthRoundOfACourseBelowArea20) {
    // The cases sit on both sides of each limit: area 19 can still be finished but 20 cannot,
    // round 3 is one too early, and course 0 does not finish an area even in its fifth round.
    const struct {
        int course, round, area, finished;
    } cases[] = {{1, 4, 0, 1}, {2, 4, 19, 1}, {1, 4, 20, 0}, {1, 3, 5, 0}, {0, 4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.course * 1000 + c.round * 100 + c.area);
        SetUpPuzzle(100, c.course, c.round, c.area);
        EXPECT_EQ(g_roundClear.areaFinished, c.finished);
    }
}

TEST_F(RoundClearTest, TheSweepBurstAndHoldLeadToTheFadeAndOneOnItsBlackFrame) {
    SetUpPuzzle(1000);
    // The -1 marks a moment not seen yet, so each of the three keeps the first frame on which it
    // happens.
    int frame = 0, fillStart = -1, burst = -1, spin = -1;
    while (g_roundClear.clearStep != kClearFade && frame < 1000) {
        ASSERT_EQ(Frame(), 0);
        ++frame;
        if (fillStart < 0 && g_roundClear.fillAlpha > 0) fillStart = frame;
        if (burst < 0 && g_roundClear.clearStep == kClearBurst) burst = frame;
        if (spin < 0 && g_roundClear.clearStep == kClearSpin) spin = frame;
    }
    // The last row waits 40 frames and travels 42; the burst takes 32 frames, the hold 300.
    EXPECT_EQ(burst, 82);
    EXPECT_EQ(spin - burst, 32);
    EXPECT_EQ(frame - spin, 300);
    EXPECT_GT(fillStart, 0);
    EXPECT_LT(fillStart, burst);
    EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), 1) << "the fade starts as the hold ends";
    // Frames that return 0 are counted and the one that ends the loop is not, so 18 means that the
    // result comes on the 19th frame from here.
    int toBlack = 0;
    while (Frame() == 0 && toBlack < 100) ++toBlack;
    EXPECT_EQ(g_fadeStatus, kFadeBlack);
    EXPECT_EQ(toBlack, 18);
    EXPECT_EQ(g_roundClear.fillAlpha, 128);
}

TEST_F(RoundClearTest, WithoutAClearedRoundAFrameShowsOnlyTheCharactersPicture) {
    g_stage.gameType = kGame2PBattle;
    RunRoundClearScreen(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Frame(), 0);
    for (const DrawOrder& e : GrpDrawLog()) {
        // The character's picture takes up to six slots in a row, starting at the wipe's picture
        // slot.
        EXPECT_GE(e.slot, g_wipePictureSlot);
        EXPECT_LT(e.slot, g_wipePictureSlot + 6);
    }
}

TEST_F(RoundClearTest, GlyphsLightUpOnceTheSweepHasPassedThem) {
    FadeInText text;
    text.glyphCount = 3;
    text.x = 1600;  // 100 pixels
    text.y = 160;
    std::snprintf(text.text, sizeof text.text, "A B C");
    // The reveal point 100 + 48 pixels: A (x 100) and B (x 148) stay dark, C (x 196) lights.
    const int reveal = (148 + 1) * 16 + 512;
    // Sixteen frames of 8 reach 128, so the last four show that the alpha stays there. The log is
    // reset each time and ends up with one frame's glyphs.
    for (int i = 0; i < 20; ++i) {
        GrpResetOrder();
        DrawFadeInText(text, 181, reveal);
    }
    ASSERT_EQ(GrpDrawLog().size(), 3u);
    // Dark glyphs are drawn too, with alpha 0, which is why the log holds three entries.
    EXPECT_EQ(AlphaOf(GrpDrawLog()[0]), 0);
    EXPECT_EQ(AlphaOf(GrpDrawLog()[1]), 0);
    EXPECT_EQ(AlphaOf(GrpDrawLog()[2]), 128) << "8 a frame, held at 128";
    EXPECT_EQ(text.alpha[0], 0);
    EXPECT_EQ(text.alpha[2], 128);
    GrpResetOrder();
    DrawFadeInText(text, 181, 0);
    // With the reveal point at 0 A lights as well, starting with its first step of 8.
    EXPECT_EQ(AlphaOf(GrpDrawLog()[0]), 8);
}

TEST_F(RoundClearTest, AFinishedAreaTurnsPinkAndFailsWhenTheMapCannotLoad) {
    SetUpPuzzle(100, 1, 4, 3);
    ASSERT_EQ(g_roundClear.areaFinished, 1);
    routeStep = kRouteChoosing;
    int frames = 0, result = 0;
    while ((result = Frame()) == 0 && frames < 1000) ++frames;
    // Without a device the route map's pictures cannot load.
    EXPECT_EQ(result, -1);
    // A finished area leaves by the pink step instead of the fade, and the route map is loaded
    // from there.
    EXPECT_EQ(g_roundClear.clearStep, kClearPink);
    EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), 0) << "no fade: the screen turns pink";
}

}  // namespace
