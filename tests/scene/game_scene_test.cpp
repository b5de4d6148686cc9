// The gameplay scene's phases on the sample archives: the round start and its waits, and every
// road a round's end can take (result screens, route map, continue, player select, all-clear,
// ending, name entry, game over), with the other parts' screens scripted.
#include <gtest/gtest.h>

#include "scene/MatchKit.h"
#include "src/base/FadeCover.h"
#include "src/base/SaveData.h"
#include "src/play/CPlayerField.h"

namespace {

using namespace scenetest;

// Walks the gameplay scene from phase to phase and checks where each round's end leads. A test
// begins a game, often moves g_stage straight to a late round, sets the scripts of the screens to
// come, then lets PlayTo end the round and RunToPhase or RunUntil carry the scene on. Scripted
// screens report back through their counts of inits and frames. The continue question is answered
// by replacing its start hook, where 1 is YES and 2 is NO, except in the one test that runs the
// real question.
struct GameSceneTest : MatchSceneTest {
    // Sets how long a scripted screen runs and what it returns at its end. The inits and frames
    // counts are left alone, so scripting the same screen again does not restart them.
    static int Script(int id, int doneAfter, int result = 1) {
        g_screenScripts[id].doneAfter = doneAfter;
        g_screenScripts[id].result = result;
        return 0;
    }
    static const ScreenScript& S(int id) { return g_screenScripts[id]; }
    static int FadeTasks() { return g_gameTaskList.GroupCount(kFadeTaskGroup); }
};

TEST_F(GameSceneTest, ARoundStartsWithItsWaitsAndTheBannerReleasesTheField) {
    Begin(kGame1PPuzzle, 1);
    EXPECT_EQ(g_stage.inputAllowed, 1);
    EXPECT_EQ(Phase(), kPhaseWait);
    EXPECT_EQ(g_playerField[0].fieldState, kFieldFrozen);
    // A wait of 5 switches on its fifth frame.
    Updates(4);
    EXPECT_EQ(Phase(), kPhaseWait);
    Update();
    EXPECT_EQ(Phase(), kPhaseReady);
    Update();
    EXPECT_EQ(Phase(), kPhaseWait);
    // The same wait phase serves twice, with its length in Sub: first 5 frames before ready, now
    // 32 before the banner.
    EXPECT_EQ(Sub(), 32);
    Updates(32);
    EXPECT_EQ(Phase(), kPhaseBanner);
    // The banner starts counting in the update after the scene starts it and says go on its
    // frame 103.
    Updates(104);
    EXPECT_EQ(Phase(), kPhaseBanner);
    EXPECT_EQ(g_stage.aimEnabled, 0);
    EXPECT_EQ(g_playerField[0].fieldState, kFieldFrozen);
    Update();
    EXPECT_EQ(Phase(), kPhasePlay);
    EXPECT_EQ(g_stage.aimEnabled, 1);
    EXPECT_EQ(g_playerField[0].fieldState, kFieldPlay);
    // The test makes 4 + 1 + 1 + 32 + 104 + 1 = 143 updates, and one frame is already counted when
    // Begin returns, so the sum is 144.
    EXPECT_EQ(g_stage.frameCounter, 1 + 5 + 1 + 32 + 105) << "every frame of the scene counts";
}

TEST_F(GameSceneTest, TheCpuBattleWaitsForTheEntranceBeforeTheBanner) {
    Begin(kGameCpuBattle, 1);
    ASSERT_GT(RunToPhase(kPhaseReady), 0);
    // The test plays the entrance's part: at 0 the ready phase holds however many frames pass, and
    // 1 releases it in the next update.
    g_stage.introCount = 0;
    Updates(10);
    EXPECT_EQ(Phase(), kPhaseReady);
    g_stage.introCount = 1;
    Update();
    EXPECT_EQ(Phase(), kPhaseWait);
    // The wait phase alone does not tell where it leads; its target is kept in nextPhase.
    EXPECT_EQ(g_matchPhase.nextPhase, kPhaseBanner);
}

TEST_F(GameSceneTest, AClearedPuzzleRoundWipesToTheResultAndGoesOnToTheNextRoundOrTheRouteMap) {
    Begin(kGame1PPuzzle, 1);
    // False ends the round cleared. The lost rounds in these tests pass true, with the losing side
    // as the second argument where two sides play.
    PlayTo(false);
    EXPECT_EQ(Phase(), kPhasePuzzleCleared);
    EXPECT_EQ(g_stage.aimEnabled, 0);
    EXPECT_EQ(g_playerField[0].fieldState, kFieldFrozen);
    Script(kScriptRoundClear, 3, 1);
    // 240 frames of play, the wipe's start, and its 21 updates until it reports done.
    EXPECT_EQ(RunUntil([] { return S(kScriptRoundClear).inits == 1; }), 262);
    EXPECT_EQ(S(kScriptRoundClear).frames, 1) << "the first frame comes with the init";
    EXPECT_EQ(g_matchPhase.wipeStatus, 0);
    // The script ends on its third frame. One came with the init, so two more updates finish it.
    Updates(2);
    EXPECT_EQ(Phase(), kPhaseStart);
    EXPECT_EQ(g_stage.round, 1);
    EXPECT_EQ(g_stage.continued, 0);

    // The fifth round of an area: the result says the area is finished.
    g_stage.round = 4;
    PlayTo(false);
    // The result's return value picks the road: 1 went on to the next round above, 2 leads to the
    // route map.
    Script(kScriptRoundClear, 1, 2);
    Script(kScriptRouteMap, 5);
    ASSERT_GT(RunToPhase(kPhaseRouteMap), 0);
    EXPECT_EQ(g_stage.depth, 1);
    EXPECT_EQ(S(kScriptRouteMap).inits, 1);
    g_stage.area = 2;  // as the route map chooses
    Updates(5);
    EXPECT_EQ(Phase(), kPhaseStart);
    // The new area starts at its first round, and the area written while the map was up is kept.
    EXPECT_EQ(g_stage.round, 0);
    EXPECT_EQ(g_stage.area, 2);
}

TEST_F(GameSceneTest, TheLastPuzzleRoundOfACourseGoesThroughTheAllClearAndTheEndingToTheNameEntry) {
    Begin(kGame1PPuzzle, 2);
    g_stage.depth = 5;
    g_stage.round = 4;
    // The scripts have to be set before PlayTo, because the all-clear screen has already started
    // when PlayTo returns.
    Script(kScriptBest, 10);
    Script(kScriptEnding, 20);
    Script(kScriptNameEntry, 3);
    Script(kScriptGameOver, 4);
    PlayTo(false);
    EXPECT_EQ(Phase(), kPhaseAllClear);
    EXPECT_EQ(g_saveBlock.allClearSeen, 1);
    EXPECT_EQ(S(kScriptBest).inits, 1);
    ASSERT_GT(RunToPhase(kPhaseEnding), 0);
    EXPECT_EQ(g_gameTaskList.Count(), 0u) << "the tasks go before the ending";
    EXPECT_EQ(S(kScriptEnding).inits, 1);
    ASSERT_GT(RunToPhase(kPhaseNameEntry), 0);
    EXPECT_EQ(S(kScriptNameEntry).inits, 1);
    EXPECT_EQ(FadeTasks(), 1) << "the name entry fades in from black";
    ASSERT_GT(RunToPhase(kPhaseGameOver), 0);
    EXPECT_EQ(S(kScriptGameOver).inits, 1);
    // Set by hand so that the check for 0 below shows that the way back to the title clears it.
    g_stage.anotherSet = 1;
    ASSERT_GT(RunUntil([] { return !g_titleEntries.empty(); }), 0);
    // Comparing the whole list proves that the title was entered once, with 0.
    EXPECT_EQ(g_titleEntries, std::vector<int>{0});
    EXPECT_EQ(g_stage.anotherSet, 0);
    EXPECT_EQ(testkit::ReadFileBytes("SaveData.dat").size(), static_cast<size_t>(kSaveDataSize))
        << "the game's end saves";
}

TEST_F(GameSceneTest, ThePracticeAllClearLeadsToTheGameOverWithoutTheEnding) {
    Begin(kGame1PPuzzle, 0);
    // Course 0 is over after its fifth round at depth 0, so no depth is set here as it is for
    // course 2.
    g_stage.round = 4;
    Script(kScriptBest, 2);
    PlayTo(false);
    EXPECT_EQ(Phase(), kPhaseAllClear);
    ASSERT_GT(RunToPhase(kPhaseGameOver), 0);
    // Running to the game over would also succeed by way of the ending, so the counts of 0 are
    // what prove the short road.
    EXPECT_EQ(S(kScriptEnding).inits, 0);
    EXPECT_EQ(S(kScriptNameEntry).inits, 0);
}

TEST_F(GameSceneTest, BeatingTheLastCpuOpponentShowsThePictureAndGoesToTheEnding) {
    Begin(kGameCpuBattle, 1);
    // The opponents count from 0 too: round 9 is the tenth and last.
    g_stage.round = 9;
    // Side 1, the CPU, loses, so the set and the win go to side 0.
    PlayTo(true, 1);
    EXPECT_EQ(Phase(), kPhaseCpuRoundEnd);
    EXPECT_EQ(g_stage.setsWon[0], 1);
    EXPECT_EQ(g_stage.totalWins[0], 1);
    EXPECT_EQ(g_stage.battleCounter, 1);
    Updates(60);
    EXPECT_EQ(S(kScriptCaption).inits, 1);
    ASSERT_GT(RunUntil([] { return Sub() == 100; }), 0);
    EXPECT_EQ(S(kScriptRoundClear).inits, 0) << "no result after the last opponent";
    Update();
    int pictures = 0;
    // One more update draws the picture; it must be in the log exactly once, on the fade layer and
    // from the wipe's picture slot.
    for (const DrawOrder& e : GrpDrawLog())
        if (e.layer == kFadeLayer && e.slot == g_wipePictureSlot) ++pictures;
    EXPECT_EQ(pictures, 1);
    ASSERT_GT(RunToPhase(kPhaseEnding), 0);
    EXPECT_EQ(S(kScriptEnding).inits, 1);
    EXPECT_EQ(g_saveBlock.endingSeen, 1);
    EXPECT_EQ(g_stage.endingSeen, 1);
}

TEST_F(GameSceneTest, AWonCpuRoundShowsTheResultAndTheNextOpponentThenTheNextRound) {
    Begin(kGameCpuBattle, 1);
    Script(kScriptRoundClear, 2, 1);
    PlayTo(true, 1);
    ASSERT_GT(RunUntil([] { return S(kScriptRoundClear).inits == 1; }), 0);
    ASSERT_GT(RunUntil([] { return Sub() == 64; }), 0);
    // The next opponent's picture is held until OK or 120 frames, then fades away.
    ASSERT_GT(RunToPhase(kPhaseStart, 400), 0);
    EXPECT_EQ(g_stage.round, 1);
    EXPECT_EQ(g_shooter[1].character, CpuOpponentCharacter(1));
}

TEST_F(GameSceneTest, ALostCpuRoundAsksToContinueAndYesGoesThroughThePlayerSelect) {
    Begin(kGameCpuBattle, 1);
    g_stage.round = 3;
    // Answers YES the moment the question would start, so the test needs no key presses.
    g_matchScreens.startContinueScreen = [] { g_stage.continueAnswer = 1; };
    Script(kScriptPlayerSelect, 4);
    PlayTo(true, 0);
    EXPECT_EQ(g_stage.setsWon[1], 1);
    ASSERT_GT(RunToPhase(kPhasePlayerSelect), 0);
    EXPECT_EQ(S(kScriptPlayerSelect).inits, 1);
    EXPECT_EQ(g_shooter[0].continuesDigit, 1);
    // These counters only count up from 0, so a sum of 0 means that all three were cleared.
    EXPECT_EQ(g_stage.setsWon[0] + g_stage.setsWon[1] + g_stage.battleCounter, 0);
    EXPECT_EQ(g_stage.continued, 1);
    ASSERT_GT(RunToPhase(kPhaseStart), 0);
    EXPECT_EQ(g_stage.round, 3) << "a continue keeps the round";
}

TEST_F(GameSceneTest, ContinueInPuzzleRestartsTheRoundAndNoEndsTheGame) {
    Begin(kGame1PPuzzle, 1);
    // One below the limit: the first YES makes it 255, and the second shows that it does not go
    // past that.
    g_shooter[0].continuesDigit = 254;
    PlayTo(true);
    // The real question: OK at once answers YES.
    ASSERT_GT(RunToPhase(kPhaseContinue), 0);
    EXPECT_EQ(Sub(), 0);
    // The question needs its opening frames before it takes a key, so OK comes after 38 updates.
    Updates(38);
    Update({kOk1});
    ASSERT_GT(RunToPhase(kPhaseStart), 0);
    EXPECT_EQ(g_stage.round, 0);
    EXPECT_EQ(g_shooter[0].continuesDigit, 255);
    EXPECT_EQ(g_stage.continued, 1);

    g_matchScreens.startContinueScreen = [] { g_stage.continueAnswer = 1; };
    PlayTo(true);
    ASSERT_GT(RunToPhase(kPhaseStart), 0);
    EXPECT_EQ(g_shooter[0].continuesDigit, 255) << "the digit stops at 255";

    g_matchScreens.startContinueScreen = [] { g_stage.continueAnswer = 2; };
    PlayTo(true);
    ASSERT_GT(RunToPhase(kPhaseNameEntry), 0) << "a NO on a course ranks the game";
    // The YES above kept round 0, while after the NO the round stands at 1.
    EXPECT_EQ(g_stage.round, 1);
    EXPECT_EQ(g_matchContinueDeclined, 1);
    EXPECT_EQ(g_stage.continued, 0);
}

TEST_F(GameSceneTest, NoInPracticeGoesStraightToTheGameOver) {
    Begin(kGame1PPuzzle, 0);
    g_matchScreens.startContinueScreen = [] { g_stage.continueAnswer = 2; };
    PlayTo(true);
    ASSERT_GT(RunToPhase(kPhaseGameOver), 0);
    EXPECT_EQ(S(kScriptNameEntry).inits, 0);
}

TEST_F(GameSceneTest, TwoPlayerRoundsCountByCharacterAndADecidedMatchAsksToContinue) {
    // With two sets to win, the rounds below stand at 1:0, then 1:1, and the third decides the
    // match at 1:2.
    g_saveBlock.matchPoint = 2;
    Begin(kGame2PBattle, 1, 0, 3, 6);
    PlayTo(true, 1);
    EXPECT_EQ(Phase(), kPhaseBattleRoundEnd);
    // Each side has 20 entries, ten for wins by character and then ten for losses, and side 1
    // starts at 20. Character 3 wins for side 0 at index 3, and character 6 loses for side 1 at 20
    // + 10 + 6 = 36.
    EXPECT_EQ(g_stage.battleStats[3], 1);
    EXPECT_EQ(g_stage.battleStats[20 + 6 + 10], 1);
    // Not decided: the caption, the wipe, and the next round behind an opening wipe.
    ASSERT_GT(RunToPhase(kPhaseStart), 0);
    EXPECT_EQ(g_stage.round, 1);
    EXPECT_EQ(S(kScriptCaption).inits, 1);
    EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), 1) << "the opening wipe";

    g_matchScreens.startContinueScreen = [] { g_stage.continueAnswer = 1; };
    PlayTo(true, 0);
    EXPECT_EQ(g_stage.battleStats[10 + 3], 1);
    EXPECT_EQ(g_stage.battleStats[20 + 6], 1);
    EXPECT_EQ(g_stage.setsWon[0], 1);
    EXPECT_EQ(g_stage.setsWon[1], 1);
    PlayTo(true, 0);
    ASSERT_GT(RunToPhase(kPhasePlayerSelect), 0) << "2 sets decide the match";
    // Side 1 had just reached 2 sets; a YES clears them for the new match.
    EXPECT_EQ(g_stage.setsWon[1], 0);
}

TEST_F(GameSceneTest, ChallengeRoundsFollowEachOtherAndTheLastLevelEndsWithItsResult) {
    Begin(kGameChallenge, 1);
    PlayTo(true);
    EXPECT_EQ(Phase(), kPhaseChallengeEnd);
    ASSERT_GT(RunToPhase(kPhaseStart), 0);
    EXPECT_EQ(g_stage.round, 1) << "a lost round goes on as well";

    // The fifth round below the last level: the level map, then the next level's first round.
    g_stage.round = 4;
    Script(kScriptChallengeLevel, 3);
    PlayTo(false);
    ASSERT_GT(RunUntil([] { return S(kScriptChallengeLevel).inits == 1; }), 0);
    EXPECT_EQ(g_stage.depth, 1);
    ASSERT_GT(RunToPhase(kPhaseStart), 0);
    EXPECT_EQ(g_stage.round, 0);

    // Depth counts from 0 as well, so 4 with round 4 is the last round of the last level.
    g_stage.depth = 4;
    g_stage.round = 4;
    g_shooter[0].shotCounter = 87;
    Script(kScriptChallengeResult, 60);  // past the end of the fade that led to it
    PlayTo(false);
    ASSERT_GT(RunUntil([] { return S(kScriptChallengeResult).inits == 1; }), 0);
    ASSERT_GT(RunToPhase(kPhaseNameEntry), 0);
    // The score is 10000 less the shots fired: 87 shots leave 9913.
    EXPECT_EQ(g_shooter[0].score, 10000 - 87);
    EXPECT_EQ(FadeTasks(), 0) << "no fade from black after the challenge result";
}

TEST_F(GameSceneTest, AFailedScreenEndsTheProgram) {
    Begin(kGame1PPuzzle, 1);
    Script(kScriptRoundClear, 2, -1);
    PlayTo(false);
    int result = 0;
    // Stops at the first result other than 0. The result screen starts 262 updates after the
    // round's end, so 400 leave room for its two frames.
    for (int i = 0; i < 400 && result == 0; ++i) result = Update();
    // The scene returns its own 255, not the screen's -1.
    EXPECT_EQ(result, 255);
}

}  // namespace
