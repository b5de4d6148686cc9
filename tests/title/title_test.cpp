// The title: the attract timer and the demos it starts, the main menu's ends and choices, the
// option screen as a state of the title, the hidden sequence, and the settled logo and menu.
#include <gtest/gtest.h>

#include "src/screens/ModeSelect.h"
#include "src/screens/OptionScreen.h"
#include "src/screens/TitleScene.h"
#include "title/TitleKit.h"

namespace {

using namespace titletest;

// Drives the title by keys alone after starting it fresh, so a test can call ToMenu again and
// again. The menu's cursor survives such a restart, which is why MoveCursorTo works from wherever
// it stands.
struct Title : TitlePath {
    // From a fresh title through PUSH START and the logo's zoom to the menu.
    void ToMenu() {
        Start(TitleSceneProc, kTitleFresh);
        Frame();
        Press(kOk);
        ASSERT_EQ(g_title.state, kTitlePushStart);
        Press(kOk);
        ASSERT_EQ(g_title.state, kTitleLogoZoom);
        EXPECT_EQ(sounds, std::set<int>{kSeDecide});
        // Frame 0 of the zoom came with the release; 64 more, the last the settled logo.
        Frames(kLogoZoomFrames - 1);
        // Checked on both sides of the boundary: one frame before the end the zoom still runs, and
        // the next frame has to bring the menu.
        ASSERT_EQ(g_title.state, kTitleLogoZoom);
        Frame();
        ASSERT_EQ(g_title.state, kTitleMainMenu);
    }
    // At most one of the two loops moves the cursor. Their counters end them after kTitleMenuItems
    // presses even if it is stuck, and the assertion then reports it.
    void MoveCursorTo(int item) {
        for (int i = 0; i < kTitleMenuItems && g_title.menuCursor > item; ++i) Press(kUp);
        for (int i = 0; i < kTitleMenuItems && g_title.menuCursor < item; ++i) Press(kDown);
        ASSERT_EQ(g_title.menuCursor, item);
    }
};

TEST_F(Title, TheAttractTimerCountsOnlyOnTheBackdrop) {
    Start(TitleSceneProc, kTitleFresh);
    Frames(1198);
    EXPECT_EQ(g_title.attractTimer, 1198);
    // The frame that takes OK still counts, so the timer goes from 1198 to 1199, one short of the
    // replay, and must then stand still for 600 frames.
    Frame({kOk});
    EXPECT_EQ(g_title.state, kTitlePushStart);
    EXPECT_TRUE(sounds.empty()) << "leaving the backdrop is silent";
    Frames(600);
    EXPECT_EQ(g_title.attractTimer, 1199);
    EXPECT_EQ(g_title.state, kTitlePushStart) << "PUSH START waits";
    EXPECT_TRUE(g_switches.empty());
}

// One timer serves the whole cycle: the replay starts at 1200, the battle demo 1200 later, and
// then the timer returns to 0. The ranking pages in between neither advance nor reset it. The
// demos are only recorded as switches, so the test starts the title again with the matching
// parameter.
TEST_F(Title, TheAttractCycleRunsBothDemosEachWithItsRankingPages) {
    Start(TitleSceneProc, kTitleFresh);
    Frames(1199);
    EXPECT_TRUE(g_switches.empty());
    Frame();
    ASSERT_EQ(g_switches.size(), 1u);
    EXPECT_EQ(g_switches[0].scene, kDemoReplay);
    EXPECT_EQ(g_switches[0].param, 0);
    EXPECT_EQ(g_title.attractTimer, kAttractReplayFrames);

    // The replay comes back with 3: the first ranking pages, then the backdrop again.
    Start(TitleSceneProc, kTitleRankings0);
    Frame();
    EXPECT_EQ(g_title.state, kTitleRankingPages0);
    RunUntil([] { return g_title.state == kTitleBackdrop; }, 1000);
    ASSERT_EQ(g_title.state, kTitleBackdrop);
    EXPECT_EQ(g_title.attractTimer, kAttractReplayFrames) << "kept through the pages";
    // The first switch is still in the list, so the battle demo is the second entry.
    const int frames = RunUntil([] { return g_switches.size() == 2; }, 2000);
    ASSERT_EQ(g_switches.size(), 2u);
    EXPECT_EQ(g_switches[1].scene, kDemoBattle);
    EXPECT_EQ(frames, 1200) << "the battle demo 1200 frames later";
    EXPECT_EQ(g_title.attractTimer, 0);

    Start(TitleSceneProc, kTitleRankings1);
    Frame();
    EXPECT_EQ(g_title.state, kTitleRankingPages1);
    Press(kOk);  // OK ends the pages
    RunUntil([] { return g_title.state == kTitleBackdrop; }, 1000);
    EXPECT_EQ(g_title.state, kTitleBackdrop);
    EXPECT_EQ(g_title.attractTimer, 0);
}

TEST_F(Title, TheMenuStopsSilentlyAtItsEndsAndCancelGoesBackToTheBackdrop) {
    ToMenu();
    EXPECT_EQ(Music(), kBgmSelect1);
    EXPECT_EQ(g_title.menuCursor, 0);
    Press(kUp);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(g_title.menuCursor, 0);
    // The last press lands on the option item, so the extra one after the loop tests the lower
    // end.
    for (int item = 1; item < kTitleMenuItems; ++item) {
        Press(kDown);
        EXPECT_EQ(sounds, std::set<int>{kSeCursor});
        EXPECT_EQ(g_title.menuCursor, item);
    }
    Press(kDown);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(g_title.menuCursor, kTitleMenuOption);
    Frames(40);
    // Press takes two updates: the first goes back and sets the timer to 0, the release is the
    // first frame counted on the backdrop.
    Press(kCancel);
    EXPECT_EQ(sounds, std::set<int>{kSeCancel});
    EXPECT_EQ(g_title.state, kTitleBackdrop);
    EXPECT_EQ(g_title.attractTimer, 1) << "from 0, and one frame on the backdrop since";
    EXPECT_EQ(Music(), -1);

    // The menu opens again on the item it was left on.
    Press(kOk);
    Press(kOk);
    Frames(kLogoZoomFrames);
    EXPECT_EQ(g_title.menuCursor, kTitleMenuOption);
}

TEST_F(Title, EachGameTypeGoesToTheModeSelectAndOptionComesBackToTheMenu) {
    // The option item comes last, so the loop covers exactly the items that are game types, and
    // each item's index is its game type.
    for (int item = 0; item < kTitleMenuOption; ++item) {
        SCOPED_TRACE(item);
        ToMenu();
        MoveCursorTo(item);
        // No item has this value, so a type left over from the round before cannot pass the check.
        g_stage.gameType = -1;
        Frame({kOk});
        EXPECT_EQ(sounds, std::set<int>{kSeDecide});
        EXPECT_EQ(g_stage.gameType, item);
        EXPECT_EQ(Scene(), &ModeSelectEnterSceneProc);
        // An update without keys releases OK before the next round presses it again.
        Frame();
    }

    ToMenu();
    MoveCursorTo(kTitleMenuOption);
    // The option screen runs in three steps: 0 still draws the menu while the fade closes, 1 is
    // the screen itself, and 2 draws the menu again while the fade opens. The state returns to the
    // main menu only when that fade is done.
    Frame({kOk});
    EXPECT_EQ(g_title.state, kTitleOption);
    EXPECT_EQ(RunUntil([] { return g_title.optionStep == 1; }, 100), 19)
        << "the menu until the fade is black";
    RunUntil([] { return optState == kOptMainMenu; }, 200);
    ASSERT_EQ(optState, kOptMainMenu);
    Press(kCancel);
    RunUntil([] { return g_title.optionStep == 2; }, 200);
    ASSERT_EQ(g_title.optionStep, 2);
    Frame();
    EXPECT_FALSE(Drawn(22, 9).empty()) << "the menu under the fade back";
    RunUntil([] { return g_title.state == kTitleMainMenu; }, 100);
    EXPECT_EQ(g_title.state, kTitleMainMenu);
    EXPECT_EQ(g_fadeStatus, kFadeDone);
    EXPECT_EQ(g_title.menuCursor, kTitleMenuOption);
}

TEST_F(Title, BackFromTheModeSelectTheMenuIsShownWithoutLoadingAnything) {
    ToMenu();
    // The device's log keeps its earlier lines, so an unchanged count proves that the return
    // created no texture.
    const size_t loads = device.LogLines("texture create").size();
    Start(TitleSceneProc, kTitleToMenu);
    Frame();
    EXPECT_EQ(g_title.state, kTitleMainMenu);
    EXPECT_EQ(device.LogLines("texture create").size(), loads);
    EXPECT_FALSE(Drawn(22, 9).empty());
}

TEST_F(Title, ATitleSetThatDoesNotLoadEndsTheProgram) {
    GrpSetDataArchive(nullptr);  // loose files, of which there are none
    Start(TitleSceneProc, kTitleFresh);
    // The failed load shows in the value of the first update, 2.
    EXPECT_EQ(Frame(), 2);
}

// The sequence is right, down, up, left. It needs the game to be completed, accepts keyboard and
// pad alike, and flips the set in either direction.
TEST_F(Title, TheHiddenSequenceTogglesTheAlternateRoundSet) {
    // Player 1's pad stays plugged in, centred between the steps.
    const plat::PadState centred = Pad(0, 0);
    // The input of one update. Empty pads stand for the centred pad, which the loop fills in so
    // that the pad never appears unplugged.
    struct Step {
        std::vector<uint8_t> keys;
        std::vector<plat::PadState> pads;
    };
    const Step R{{kRight}, {}}, D{{kDown}, {}}, U{{kUp}, {}}, L{{kLeft}, {}};
    // Full deflection of a signed 16-bit axis, with positive y pointing down.
    const Step PR{{}, {Pad(32767, 0)}}, PD{{}, {Pad(0, 32767)}}, PU{{}, {Pad(0, -32768)}},
        PL{{}, {Pad(-32768, 0)}};
    // The same direction on both devices at once has to count as one step, not two.
    const Step BR{{kRight}, {Pad(32767, 0)}};
    // Two directions in one update are no valid step, so the up and left that follow it complete
    // nothing.
    const Step RD{{kRight, kDown}, {}}, OK{{kOk}, {}}, Idle{{}, {centred}};
    // The sound column says whether the last step plays one: decide when the alternate set is
    // switched on, cancel when it is switched off.
    const struct Case {
        const char* what;
        int allClear;
        int before;
        std::vector<Step> steps;
        int after;
        bool sound;
    } cases[] = {
        {"keyboard", 1, 0, {R, D, U, L}, 1, true},
        {"pad", 1, 0, {PR, PD, PU, PL}, 1, true},
        {"both halves and mixed", 1, 0, {BR, PD, U, PL}, 1, true},
        {"back to the normal set", 1, 1, {R, D, U, L}, 0, true},
        {"idle updates between steps", 1, 0, {R, Idle, Idle, D, Idle, U, L}, 1, true},
        {"two directions at once", 1, 0, {RD, U, L}, 0, false},
        {"a wrong step starts over", 1, 0, {R, D, L, R, D, U, L}, 1, true},
        {"before the game is completed", 0, 0, {R, D, U, L}, 0, false},
        {"OK between the steps", 1, 0, {R, D, OK, U, L}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_saveBlock.allClearSeen = static_cast<uint8_t>(c.allClear);
        g_stage.anotherSet = c.before;
        Start(TitleSceneProc, kTitleFresh);
        // Brings up the backdrop with the pad already centred before the first step is entered.
        Update({{}, {centred}});
        std::set<int> last;
        for (const Step& s : c.steps) {
            Update({s.keys, s.pads.empty() ? std::vector<plat::PadState>{centred} : s.pads});
            // Taken before the idle update, which refills sounds. That update also releases every
            // direction, so the next step is a new press.
            last = sounds;
            Update({{}, {centred}});
        }
        EXPECT_EQ(g_stage.anotherSet, c.after);
        if (c.sound)
            EXPECT_EQ(last, std::set<int>{c.after ? kSeDecide : kSeCancel});
        else
            EXPECT_TRUE(last.empty());
        // The mark of the alternate set stands at (576, 416) while it is chosen.
        const auto marks = Drawn(122, 6);
        ASSERT_EQ(marks.size(), c.after ? 1u : 0u);
        if (c.after) {
            EXPECT_EQ(marks[0]->command.x, 576.0f);
            EXPECT_EQ(marks[0]->command.y, 416.0f);
        }
    }
}

TEST_F(Title, TheLogoSettlesOverTheMenuAndTheChosenItemPulses) {
    // The drawing routines are called directly, without a scene, so the draw list has to be
    // emptied first to hold nothing but their quads.
    GrpResetOrder();
    DrawLogoZoom(kLogoZoomFrames);
    const auto bar = Drawn(7, 8);
    ASSERT_EQ(bar.size(), 3u) << "the middle and its two caps";
    const KezRect middle = BoxOf(*bar[0]);
    EXPECT_EQ(middle.right - middle.left, 408);
    EXPECT_EQ(middle.bottom - middle.top, 80);
    EXPECT_EQ((middle.top + middle.bottom) / 2, 80);
    // The bar is still drawn at the end of the zoom, but at alpha 0, while the logo's two halves
    // have reached 128.
    EXPECT_EQ(AlphaOf(*bar[0]), 0.0f);
    const auto left = Drawn(14, 7), right = Drawn(15, 7);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(left[0]->command.kind, KEZ_SPRITE_POINT) << "at its own size, 256 x 80";
    EXPECT_EQ(left[0]->command.x, 248.0f);
    EXPECT_EQ(left[0]->command.y, 120.0f);
    EXPECT_EQ(AlphaOf(*left[0]), 128.0f);
    EXPECT_EQ(right[0]->command.x, 451.0f);
    EXPECT_EQ(right[0]->command.y, 120.0f);
    for (const DrawOrder* part : Drawn(16, 5)) EXPECT_NEAR(part->command.angle, 0.0f, 1e-3f) << "unturned";

    // The chosen item's alpha falls by 2 a frame from 128 and rises again from 64 at frame 32:
    // frame 31 gives 128 - 62 = 66, frame 63 gives 64 + 62 = 126. The arrows lie symmetrically
    // about x = 322, since 134 + 510 = 133 + 511 = 644. Items 0 to 3 are 50 apart; the last one is
    // 45 below item 3.
    const struct {
        int f, cursor;
        float alpha;
        int leftX, rightX, y;
    } cases[] = {
        {0, 0, 128, 134, 510, 193},  {31, 0, 66, 133, 511, 193}, {32, 1, 64, 134, 510, 243},
        {63, 3, 126, 133, 511, 343}, {8, 4, 112, 170, 474, 388},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        // Without this the glyphs of the previous case would be counted again.
        GrpResetOrder();
        DrawMainMenu(c.f, c.cursor);
        int chosen = 0, others = 0;
        // The pulse never falls below 64, so it cannot be mistaken for the fixed 32 of the other
        // items.
        for (const DrawOrder* glyph : Drawn(22, 9)) {
            if (AlphaOf(*glyph) == c.alpha)
                ++chosen;
            else if (AlphaOf(*glyph) == 32.0f)
                ++others;
        }
        EXPECT_GT(chosen, 4);
        EXPECT_GT(others, 20);
        const auto arrows = Drawn(19, 6);
        ASSERT_EQ(arrows.size(), 2u);
        EXPECT_EQ(arrows[0]->command.x, c.leftX);
        EXPECT_EQ(arrows[1]->command.x, c.rightX);
        EXPECT_EQ(arrows[0]->command.y, c.y);
    }
}

}  // namespace
