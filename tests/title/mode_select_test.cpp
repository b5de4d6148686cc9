// The mode select: the way in over the title menu and back, each entry's course and where it
// leads, the cursor's wraps, the return from the player select, and input after a decide.
#include <gtest/gtest.h>

#include "src/base/TextureSets.h"
#include "src/screens/DescriptionTicker.h"
#include "src/screens/ModeSelect.h"
#include "src/screens/PlayerSelect.h"
#include "src/screens/RouteMap.h"
#include "src/screens/TitleScene.h"
#include "title/TitleKit.h"

namespace {

using namespace titletest;

// The base SetUp must come first, since it opens the sample archive and the recording device that
// the title textures are loaded through.
struct ModeSelect : TitlePath {
    void SetUp() override {
        TitlePath::SetUp();
        ASSERT_EQ(LoadTitleTextures(), 1);
        ASSERT_EQ(LoadMenuSE(), 1);
    }
    // The game type is set before the scene is entered because the starting cursor depends on it:
    // 1 for the one-player puzzle, 0 for the other types. Parameter 0 is a fresh entry, unlike the
    // 1 used for the return from the player select.
    void Open(int gameType) {
        g_stage.gameType = gameType;
        Start(ModeSelectSceneProc, 0);
        Frame();
        ASSERT_EQ(Scene(), &ModeSelectSceneProc);
    }
    // A disc that was not drawn reads as scale 0, so a comparison fails cleanly instead of
    // indexing an empty list.
    static float DiscScale() {
        const auto disc = Drawn(23, 181);
        return disc.empty() ? 0.0f : disc[0]->command.scale;
    }
};

TEST_F(ModeSelect, TheDiscGrowsOverTheMenuOnTheWayInAndShrinksAwayOnTheWayBack) {
    g_stage.gameType = kGameCpuBattle;
    Start(ModeSelectEnterSceneProc, 0);
    for (int f = 1; f <= 11; ++f) {
        Frame();
        const auto emblem = Drawn(24, 181);
        ASSERT_EQ(emblem.size(), 1u);
        // The emblem starts invisible and gains 12 of 128 a frame: 0 on frame 1, 120 on frame 11.
        EXPECT_EQ(AlphaOf(*emblem[0]), 12.0f * static_cast<float>(f - 1)) << f;
        EXPECT_FALSE(Drawn(22, 9).empty()) << "the title menu under it";
    }
    EXPECT_EQ(panelState, kPanelGrowing);
    // RunUntil gives up silently at its limit, so a scene that never arrives would show here as
    // 100 frames.
    const int growing = RunUntil([] { return Scene() == &ModeSelectSceneProc; }, 100);
    EXPECT_EQ(growing, 21) << "2457 a frame to its full size";
    EXPECT_EQ(modeCursor, 0);
    EXPECT_EQ(modeStep, kModeChoosing);
    Frames(30);
    EXPECT_FLOAT_EQ(DiscScale(), 0.5f) << "settled at half its size in its corner";
    EXPECT_EQ(Drawn(23, 181)[0]->command.x, 560.0f);
    EXPECT_EQ(Drawn(23, 181)[0]->command.y, 64.0f);

    // Press also runs the update that releases the key, then puts back the sounds of the press, so
    // the next check still sees the cancel sound.
    Press(kCancel);
    EXPECT_EQ(sounds, std::set<int>{kSeCancel});
    EXPECT_EQ(modeStep, kModeCancelled);
    RunUntil([] { return Scene() == &ModeSelectLeaveSceneProc; }, 100);
    ASSERT_EQ(Scene(), &ModeSelectLeaveSceneProc);
    RunUntil([] { return Scene() == &TitleSceneProc; }, 100);
    ASSERT_EQ(Scene(), &TitleSceneProc);
    EXPECT_EQ(g_title.state, kTitleMainMenu) << "back on the menu";
    EXPECT_EQ(g_modePanel.scale, 0);
    EXPECT_LE(g_modePanel.alpha, 0);
}

TEST_F(ModeSelect, EachEntryWritesItsCourseAndLeadsOn) {
    enum Next { kGame, kRouteMap, kPlayerSelect };
    const struct {
        int type, entry;
        int course, collect;
        Next next;
    } cases[] = {
        {kGame1PPuzzle, 0, 0, 0, kGame},          {kGame1PPuzzle, 1, 1, 0, kRouteMap},
        {kGame1PPuzzle, 2, 2, 0, kRouteMap},      {kGameCpuBattle, 0, 1, 0, kPlayerSelect},
        {kGameCpuBattle, 1, 3, 0, kPlayerSelect}, {kGame2PBattle, 0, 1, 0, kPlayerSelect},
        {kGame2PBattle, 1, 3, 0, kPlayerSelect},  {kGame2PBattle, 2, 1, 1, kPlayerSelect},
        {kGameChallenge, 0, 1, 0, kPlayerSelect},
    };
    // All cases share one fixture, so each must undo what the one before left: another screen may
    // have replaced the title pictures, and an old recorded switch would end the wait below at
    // once.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " entry " << c.entry);
        ASSERT_EQ(LoadTitleTextures(), 1);
        g_switches.clear();
        // Starts from the opposite of the expected rule (1 when 0 is expected), so a match proves
        // that the entry wrote it. The area, character and colours below are likewise values that
        // the game and route map paths must overwrite.
        g_stage.collectRule = 1 - static_cast<uint8_t>(c.collect);
        g_stage.area = 9;
        g_shooter[0].character = 7;
        g_shooter[0].alternateColours = 1;
        Open(c.type);
        // Down alone reaches every entry because the cursor wraps: in the one-player puzzle, which
        // starts on 1, entry 0 takes two presses, 1 to 2 to 0.
        for (int i = 0; i < 3 && modeCursor != c.entry; ++i) Press(kDown);
        ASSERT_EQ(modeCursor, c.entry);
        // A single Frame rather than Press, whose extra release update would take one off the 19
        // counted below.
        Frame({kOk});
        EXPECT_EQ(sounds, std::set<int>{kSeDecide});
        EXPECT_EQ(modeChosen, 1);
        EXPECT_EQ(g_stage.course, c.course);
        EXPECT_EQ(g_stage.collectRule, c.collect);
        // The frame a scene is switched the tasks run again: the fade is on from black then.
        const int frames = RunUntil(
            [] {
                return g_fadeStatus == kFadeBlack || !g_switches.empty() || Scene() == &PlayerSelectSceneProc;
            },
            100);
        EXPECT_EQ(frames, 19) << "the screen is black on the fade's 19th update";
        switch (c.next) {
            case kGame:
                ASSERT_EQ(g_switches.size(), 1u);
                EXPECT_EQ(g_switches[0].scene, kGameScene);
                EXPECT_EQ(g_switches[0].param, 0);
                EXPECT_EQ(g_stage.area, 0);
                EXPECT_EQ(g_shooter[0].character, 3);
                EXPECT_EQ(g_shooter[0].alternateColours, 0);
                break;
            case kRouteMap:
                // The route map runs as a step inside the mode select, so it is recognised by
                // modeStep and not by a change of scene.
                EXPECT_EQ(modeStep, kModeRouteMap);
                EXPECT_EQ(routeStep, kRouteFromModeSelect);
                EXPECT_EQ(g_stage.area, kRouteStartArea);
                EXPECT_EQ(g_shooter[0].character, 3);
                EXPECT_EQ(Music(), kBgmSelect2);
                // Each update empties the draw queue first, so after one more the log holds the
                // route map's own drawing and nothing from the decide.
                Frame();
                EXPECT_TRUE(Drawn(23, 181).empty()) << "the route map has the screen alone";
                EXPECT_FALSE(Drawn(18, 136).empty()) << "its nodes";
                break;
            case kPlayerSelect:
                EXPECT_EQ(Scene(), &PlayerSelectSceneProc);
                EXPECT_EQ(g_shooter[0].character, 7) << "the player select chooses";
                break;
        }
    }
}

// With three entries, Up from 0 lands on 2; with two, both keys lead to the other one. The
// challenge has a single entry, so the cursor stays and makes no sound.
TEST_F(ModeSelect, TheCursorWrapsWhereThereIsMoreThanOneEntry) {
    const struct {
        int type, start;
        uint8_t key;
        int to;
        bool sound;
    } cases[] = {
        {kGame1PPuzzle, 1, kUp, 0, true},     {kGame1PPuzzle, 1, kDown, 2, true},
        {kGameCpuBattle, 0, kUp, 1, true},    {kGameCpuBattle, 0, kDown, 1, true},
        {kGame2PBattle, 0, kUp, 2, true},     {kGameChallenge, 0, kUp, 0, false},
        {kGameChallenge, 0, kDown, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << int{c.key});
        Open(c.type);
        EXPECT_EQ(modeCursor, c.start);
        Press(c.key);
        EXPECT_EQ(modeCursor, c.to);
        EXPECT_EQ(sounds.count(kSeCursor), c.sound ? 1u : 0u);
        // The entry's description comes up beside it.
        Frame();
        EXPECT_EQ(g_descriptionTicker.number, ModeEntryTable[c.type][c.to].ticker);
    }
}

TEST_F(ModeSelect, ADecideIsFinal) {
    Open(kGame2PBattle);
    Frame({kOk});
    const int step = modeStep;
    // Four presses take eight updates, fewer than the 19 the fade needs to reach black, so the
    // step has no reason of its own to change meanwhile. The last key is a fresh OK, the first
    // having been released.
    for (uint8_t key : {kUp, kDown, kCancel, kOk}) {
        Press(key);
        EXPECT_TRUE(sounds.empty()) << int{key};
        EXPECT_EQ(modeCursor, 0);
        EXPECT_EQ(modeStep, step);
    }
}

TEST_F(ModeSelect, BackFromThePlayerSelectTheCursorStaysAndTheMenuMusicStartsAgain) {
    Open(kGame2PBattle);
    // Moves off the starting entry, so that a cursor reset to 0 on the return would be noticed.
    Press(kDown);
    Press(kDown);
    ASSERT_EQ(modeCursor, 2);
    // The player select left its own pictures and music.
    GrpReleaseAllTextures();
    PlayBGM(kBgmSelect2, 1);
    // The device's log keeps growing, so only the difference from this count tells what the return
    // itself loaded: one texture for each member of the title set.
    const size_t loads = device.LogLines("texture create").size();
    Start(ModeSelectSceneProc, 1);
    Frame();
    EXPECT_EQ(modeCursor, 2);
    EXPECT_EQ(modeStep, kModeChoosing);
    EXPECT_EQ(Music(), kBgmSelect1);
    EXPECT_EQ(device.LogLines("texture create").size() - loads, TitleTextureSet().size());
}

}  // namespace
