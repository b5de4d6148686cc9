// Whole runs from the maker's logo to the switch into the gameplay scene: through the intro and
// the title to a 1P PUZZLE route, and to a 2P BATTLE chosen by both players.
#include <gtest/gtest.h>

#include "src/screens/AttractIntro.h"
#include "src/screens/LogoScene.h"
#include "src/screens/ModeSelect.h"
#include "src/screens/PlayerSelect.h"
#include "src/screens/RouteMap.h"
#include "src/screens/TitleScene.h"
#include "title/TitleKit.h"

namespace {

using namespace titletest;

struct Run : TitlePath {
    // Logo, intro and title, each left with OK, then the menu's item.
    void ToModeSelect(int item) {
        // The run depends on this link: the logo scene is started directly and has to find the
        // intro behind it.
        ASSERT_EQ(g_logoNextScene, &AttractSceneProc);
        Start(LogoSceneProc, 0);
        Frames(20);
        Press(kOk);
        ASSERT_EQ(Scene(), &AttractSceneProc);
        EXPECT_EQ(Music(), kBgmDemoE);
        Frames(30);
        Press(kOk);
        ASSERT_EQ(Scene(), &TitleSceneProc);
        EXPECT_EQ(Music(), -1);
        // The first OK leaves the backdrop for PUSH START, the second starts the logo's zoom,
        // which the 100 frames below outlast.
        Press(kOk);
        Press(kOk);
        RunUntil([] { return g_title.state == kTitleMainMenu; }, 100);
        ASSERT_EQ(g_title.state, kTitleMainMenu);
        EXPECT_EQ(Music(), kBgmSelect1);
        // The menu starts on item 0, so the number of presses is the item's index.
        for (int i = 0; i < item; ++i) Press(kDown);
        Press(kOk);
        RunUntil([] { return Scene() == &ModeSelectSceneProc; }, 100);
        ASSERT_EQ(Scene(), &ModeSelectSceneProc);
        EXPECT_EQ(Music(), kBgmSelect1) << "the menu's music goes on";
    }
};

TEST_F(Run, FromTheLogoAlongTheRouteMapIntoTheGame) {
    ToModeSelect(0);
    EXPECT_EQ(modeCursor, 1) << "NORMAL";
    Press(kDown);
    Press(kOk);
    // Both are tested because routeStep counts only once the mode select has handed over to the
    // route map.
    RunUntil([] { return modeStep == kModeRouteMap && routeStep == kRouteChoosing; }, 100);
    ASSERT_EQ(routeStep, kRouteChoosing);
    EXPECT_EQ(Music(), kBgmSelect2);
    // Right takes the right branch, area 1, and down moves the character from index 0 to 1; both
    // are checked after the switch.
    Press(kRight);
    Press(kDown);
    Press(kOk);
    // The slide, the hold and the fade take about 200 frames, so 300 leaves room.
    RunUntil([] { return !g_switches.empty(); }, 300);
    ASSERT_EQ(g_switches.size(), 1u);
    EXPECT_EQ(g_switches[0].scene, kGameScene);
    EXPECT_EQ(g_switches[0].param, 0);
    EXPECT_EQ(g_stage.gameType, kGame1PPuzzle);
    EXPECT_EQ(g_stage.course, 2) << "CLASSIC";
    EXPECT_EQ(g_stage.area, 1);
    EXPECT_EQ(g_shooter[0].character, RouteCharacterList[1]);
    EXPECT_EQ(Music(), -1);
}

TEST_F(Run, FromTheLogoThroughThePlayerSelectIntoATwoPlayerGame) {
    ToModeSelect(2);
    Press(kDown);
    Press(kDown);
    Press(kOk);
    RunUntil([] { return Scene() == &PlayerSelectSceneProc; }, 100);
    ASSERT_EQ(Scene(), &PlayerSelectSceneProc);
    EXPECT_EQ(g_stage.collectRule, 1);
    RunUntil([] { return introRunning == 0; }, 100);
    // Player 1 takes entry 1 while player 2 moves by 5 from 6, which wraps round to 1.
    Frame({kOk, kRight2});
    Frame();
    // A weight is not accepted during the wait after the character's choice, so each player's
    // second OK has to come after its own counter has run out.
    RunUntil([] { return selectWait[0] == 0; }, 40);
    // Player 1 keeps the starting weight 2 and player 2 takes its character in the same update.
    Frame({kOk, kOk2});
    Frame();
    RunUntil([] { return selectWait[1] == 0; }, 40);
    Frame({kOk2});
    RunUntil([] { return !g_switches.empty(); }, 300);
    ASSERT_EQ(g_switches.size(), 1u);
    EXPECT_EQ(g_switches[0].scene, kGameScene);
    EXPECT_EQ(g_stage.gameType, kGame2PBattle);
    EXPECT_EQ(g_shooter[0].character, Roster[1].character);
    EXPECT_EQ(g_shooter[1].character, Roster[1].character) << "player 2 went right from entry 6 to 1";
    // Both have the same character, and the second colours tell them apart.
    EXPECT_EQ(g_shooter[0].alternateColours, 0);
    EXPECT_EQ(g_shooter[1].alternateColours, 1);
    EXPECT_EQ(g_shooter[0].handicap, 2);
    EXPECT_EQ(g_shooter[1].handicap, 2);
}

}  // namespace
