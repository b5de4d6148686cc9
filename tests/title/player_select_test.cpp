// The player select: the cursor's way over locked entries, one chooser's timeline to the first
// opponent, the colour variants, the 2P attack weights and confirmations, the cancel rules on a
// fresh entry and after a continue, and the CHALLENGE level map.
#include <gtest/gtest.h>

#include "src/screens/ModeSelect.h"
#include "src/screens/PlayerSelect.h"
#include "title/TitleKit.h"

namespace {

using namespace titletest;

// The gameplay scene's use after a continue: the routine as a sub-step that cannot be cancelled.
int s_result = 0;
// The second argument is 1 on entry as well as on every frame. A negative result on entry is
// turned into 1. The frame phase returns 0 whatever the routine reports, so the scene stays up and
// the test reads the outcome from s_result.
int32_t AfterContinueScene(int32_t phase, int32_t, int32_t) {
    if (phase == KEZ_SCENE_ENTER) return RunPlayerSelect(1, 1) < 0 ? 1 : 0;
    if (phase == KEZ_SCENE_FRAME) s_result = RunPlayerSelect(0, 1);
    return 0;
}

// The level map as a recorder: done on its fifth frame.
std::vector<int> s_levelCalls;
// The init call is recorded too but never ends the map, so the sixth entry, one init call plus
// five frames, is the first to return 1.
int LevelMap(int init) {
    s_levelCalls.push_back(init);
    return !init && s_levelCalls.size() >= 6 ? 1 : 0;
}

struct PlayerSelect : TitlePath {
    // Brings the select to the point where its opening has run out and keys can be tested. The
    // game type must stand in g_stage before the scene starts. The 100 frames are only an upper
    // limit, and the assertion after them tells a timeout from a finished opening. A failed ASSERT
    // leaves this helper, not the test that called it.
    void Open(int gameType, SceneProc scene = PlayerSelectSceneProc) {
        g_stage.gameType = gameType;
        s_result = 0;
        Start(scene, 0);
        Frame();
        ASSERT_EQ(Scene(), scene);
        RunUntil([] { return introRunning == 0; }, 100);
        ASSERT_EQ(introRunning, 0);
    }
    // A key of player 2 as well as of player 1, in the same update.
    void PressBoth(uint8_t key1, uint8_t key2) {
        Frame({key1, key2});
        // The release frame refills sounds, so what the press itself played is kept aside and put
        // back for the test to read.
        const std::set<int> pressed = sounds;
        Frame();
        sounds = pressed;
    }
    // Ends as soon as the player's counter is 0; the limit of 40 only has to exceed the 30 frames
    // of the wait.
    void WaitOut(int player) {
        RunUntil([player] { return selectWait[player] == 0; }, 40);
    }
};

TEST_F(PlayerSelect, TheCursorSkipsLockedEntriesAndComesBackSilentlyWhenNoneIsOpen) {
    // A step is repeated, modulo ten entries, until it lands on an open one or on its start.
    // Entries 0 and 9 are locked until the ending has been seen: from 8 by 1 the cursor passes 9
    // and 0 and stops at 1, while from 4 by 5 it meets 9 and then 4 again.
    const struct {
        bool endingSeen;
        int from, step, to;
    } cases[] = {
        {false, 4, 5, 4},  {false, 5, -5, 5}, {false, 8, 1, 1}, {false, 1, -1, 8}, {false, 3, 5, 8},
        {false, 6, -5, 1}, {true, 4, 5, 9},   {true, 5, -5, 0}, {true, 8, 1, 9},   {true, 9, 1, 0},
    };
    for (const auto& c : cases) {
        g_stage.endingSeen = c.endingSeen;
        EXPECT_EQ(MoveSelectCursor(c.from, c.step), c.to)
            << c.from << " by " << c.step << " seen " << c.endingSeen;
    }
    // The last case left the flag set, and the key presses below need 0 and 9 locked.
    g_stage.endingSeen = 0;
    Open(kGameCpuBattle);
    for (int i = 0; i < 3; ++i) {
        Press(kDown);
        EXPECT_EQ(sounds, std::set<int>{kSeCursor});
    }
    ASSERT_EQ(selectCursor[0], 4);
    // Right adds 5: 9 is locked and the next step is back at 4, so nothing has moved and no cursor
    // sound is due.
    Press(kRight);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(selectCursor[0], 4);
    for (int i = 0; i < 4; ++i) Press(kDown);
    ASSERT_EQ(selectCursor[0], 8);
    Press(kDown);
    EXPECT_EQ(sounds, std::set<int>{kSeCursor}) << "down from 8 passes 9 and 0 to 1";
    EXPECT_EQ(selectCursor[0], 1);
}

TEST_F(PlayerSelect, OneChooserConfirmsAtOnceThenTheFirstOpponentIsShown) {
    Open(kGameCpuBattle);
    EXPECT_EQ(Music(), kBgmSelect2);
    EXPECT_FALSE(Drawn(38, 140).empty()) << "the name plate";
    // A single frame instead of Press, so that no release frame is used up and f below counts from
    // the frame of the decision.
    Frame({kOk});
    EXPECT_EQ(sounds, std::set<int>{kSeDecide});
    EXPECT_EQ(selectResult, kSelectAllChosen);
    EXPECT_EQ(selectState[0], kSelectDone);
    EXPECT_EQ(g_shooter[0].character, 3);
    EXPECT_EQ(g_shooter[0].alternateColours, 0);
    EXPECT_EQ(g_shooter[1].alternateColours, 1) << "the first opponent is DUV too";
    for (int f = 1; f <= 10; ++f) {
        Frame();
        EXPECT_EQ(sounds.count(RosterNameVoice[1]), f == 10 ? 1u : 0u) << f;
    }
    // The loop above has already used 10 frames, so they are added to what RunUntil counts: 10 +
    // 143 = 153.
    const int toBlack = 10 + RunUntil([] { return selectStep == kSelectStepOpponent; }, 300);
    EXPECT_EQ(toBlack, 120 + 32 + 1) << "the hold, 32 frames to black, the frame it reports";
    EXPECT_EQ(Music(), -1);
    // Black does not yet mean the game: the opponent step comes between the fade and the switch.
    EXPECT_TRUE(g_switches.empty());
    Frame();
    EXPECT_FALSE(Drawn(116, 161).empty()) << "the opponent's picture";
    RunUntil([] { return !g_switches.empty(); }, 400);
    ASSERT_EQ(g_switches.size(), 1u);
    EXPECT_EQ(g_switches[0].scene, kGameScene);
    EXPECT_EQ(g_switches[0].param, 0);
}

TEST_F(PlayerSelect, TheSecondColoursGoToPlayerTwoUnlessTheChoiceSwapsThem) {
    // In 2P the expected flag is the player's index XOR the pick: player 2 with the plain key gets
    // 1 ^ 0 = 1, with the swapping key 1 ^ 1 = 0.
    const struct {
        int type, player;
        uint8_t key;
        int alternate;
    } cases[] = {
        {kGameCpuBattle, 0, kSmallRight, 1}, {kGame2PBattle, 0, kOk, 0},
        {kGame2PBattle, 0, kSmallRight, 1},  {kGame2PBattle, 1, kOk2, 1},
        {kGame2PBattle, 1, kSmallRight2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " player " << c.player << " key " << int{c.key});
        Open(c.type);
        Press(c.key);
        EXPECT_EQ(altPicked[c.player], c.key == kSmallRight || c.key == kSmallRight2 ? 1 : 0);
        EXPECT_EQ(g_shooter[c.player].alternateColours, c.alternate);
        if (c.type == kGameCpuBattle) {
            EXPECT_EQ(g_shooter[1].alternateColours, 0) << "the opposite of player 1's";
        }
    }
}

// Each player goes through choosing, weight and confirmed separately; both become done in the same
// frame, once neither is left behind or still waiting.
TEST_F(PlayerSelect, InTwoPlayersBothSetAWeightAndMustStandConfirmedTogether) {
    Open(kGame2PBattle);
    EXPECT_EQ(selectCursor[1], 6);
    // One update serves both players: player 1 moves on to the weight while player 2's cursor goes
    // from 6 to 7.
    PressBoth(kOk, kDown2);
    EXPECT_EQ(selectState[0], kSelectWeight);
    EXPECT_EQ(selectCursor[1], 7);
    Press(kLeft);
    EXPECT_EQ(weightLevel[0], 2) << "input waits out the 30 frames";
    WaitOut(0);
    const struct {
        int level;
        bool sound;
    } lefts[] = {{1, true}, {0, true}, {0, false}};
    // From the starting weight 2 two presses reach 0, and the third changes nothing and stays
    // silent.
    for (const auto& l : lefts) {
        Press(kLeft);
        EXPECT_EQ(weightLevel[0], l.level);
        EXPECT_EQ(sounds.count(kSeCursor), l.sound ? 1u : 0u) << l.level;
    }
    for (int i = 0; i < 4; ++i) Press(kRight);
    EXPECT_EQ(weightLevel[0], 4);
    Press(kRight);
    EXPECT_TRUE(sounds.empty()) << "right at 4";
    EXPECT_EQ(weightLevel[0], 4);
    Press(kEnter);
    EXPECT_EQ(selectState[0], kSelectWeight) << "the Enter key does not set a weight";
    Press(kOk);
    EXPECT_EQ(sounds, std::set<int>{kSeDecide});
    EXPECT_EQ(selectState[0], kSelectConfirmed);
    EXPECT_EQ(g_shooter[0].handicap, 4);

    // Player 1 is already confirmed and has to stay so while player 2 still goes through both of
    // its steps.
    Press(kOk2);
    EXPECT_EQ(selectState[1], kSelectWeight);
    EXPECT_EQ(g_shooter[1].character, Roster[7].character);
    WaitOut(1);
    Press(kOk2);
    EXPECT_EQ(selectState[1], kSelectConfirmed);
    EXPECT_EQ(g_shooter[1].handicap, 2);
    EXPECT_EQ(selectResult, kSelectRunning) << "player 2 waits out its 30 frames";
    // The press and its release, 29 more frames of player 2's wait, and the frame that confirms.
    const int frames = RunUntil([] { return selectResult == kSelectAllChosen; }, 40);
    EXPECT_EQ(2 + frames, 32);
    EXPECT_EQ(selectState[0], kSelectDone);
    EXPECT_EQ(selectState[1], kSelectDone);
}

TEST_F(PlayerSelect, CancelStepsBackAndFromTheChoiceLeavesForTheModeSelect) {
    Open(kGame2PBattle);
    Press(kOk);
    WaitOut(0);
    Press(kOk);
    ASSERT_EQ(selectState[0], kSelectConfirmed);
    WaitOut(0);
    Press(kCancel);
    EXPECT_EQ(sounds, std::set<int>{kSeCancel});
    EXPECT_EQ(selectState[0], kSelectWeight);
    // Stepping back starts no new wait, so the second cancel can follow at once.
    EXPECT_EQ(selectWait[0], 0);
    Press(kCancel);
    EXPECT_EQ(sounds, std::set<int>{kSeCancel});
    EXPECT_EQ(selectState[0], kSelectChoosing);
    EXPECT_EQ(altPicked[0], 0);
    WaitOut(0);
    Press(kCancel2);  // player 2, still choosing
    EXPECT_EQ(sounds, std::set<int>{kSeCancel});
    EXPECT_EQ(selectResult, kSelectCancelled);
    // Waits for any other scene, so that a wrong destination is reported by the comparison below
    // and not as a timeout.
    RunUntil([] { return Scene() != &PlayerSelectSceneProc; }, 100);
    EXPECT_EQ(Scene(), &ModeSelectSceneProc);
    EXPECT_EQ(Music(), kBgmSelect1);
    EXPECT_TRUE(g_switches.empty());
}

TEST_F(PlayerSelect, AfterAContinueNeitherCancelNorTheOpponentsPictureComes) {
    // Values other than the 1 and 6 of a fresh entry, so that a reset of the cursors would show.
    selectCursor[0] = 3;
    selectCursor[1] = 8;
    Open(kGameCpuBattle, AfterContinueScene);
    EXPECT_EQ(selectCursor[0], 3) << "the cursors stay where they were";
    EXPECT_EQ(freshEntry, 0);
    Press(kCancel);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(selectResult, kSelectRunning);
    Frame({kOk});
    EXPECT_EQ(g_shooter[0].character, Roster[3].character);
    // Stops on any result but 0; the comparison with 1 then tells success from another ending.
    RunUntil([] { return s_result != 0; }, 300);
    EXPECT_EQ(s_result, 1) << "straight on to the round";
    EXPECT_EQ(selectStep, kSelectStepChoose);
}

TEST_F(PlayerSelect, ChallengeShowsTheLevelMapBeforeTheGame) {
    g_challengeLevelScreen = LevelMap;
    // Non-zero values, so that the zeros expected below prove a reset.
    g_stage.depth = 3;
    g_stage.round = 4;
    Open(kGameChallenge);
    EXPECT_TRUE(Drawn(38, 140).empty()) << "no name plate";
    Frame({kOk});
    RunUntil([] { return selectStep == kSelectStepLevelMap; }, 300);
    ASSERT_EQ(selectStep, kSelectStepLevelMap);
    EXPECT_EQ(g_stage.depth, 0);
    EXPECT_EQ(g_stage.round, 0);
    EXPECT_EQ(Music(), kBgmTaisen3);
    RunUntil([] { return !g_switches.empty(); }, 20);
    // The recorder returned 1 on its sixth call, and a further call would have made the list
    // longer.
    EXPECT_EQ(s_levelCalls, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    ASSERT_EQ(g_switches.size(), 1u);
    EXPECT_EQ(g_switches[0].scene, kGameScene);
    EXPECT_EQ(Music(), -1);
}

}  // namespace
