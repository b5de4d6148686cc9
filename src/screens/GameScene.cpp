/*
 * Runs a match as a state machine. GameSceneProc prepares the game on entry and then calls
 * RunMatchPhase once a frame, which hands control to the one function for the current phase. That
 * function reports kOk or kFailed and names its successor by writing the phase in g_matchPhase, so
 * a change takes effect on the next frame. Inside a phase the shared sub-counter holds either a
 * frame count or a step number, and whoever enters a phase that uses it must set it first.
 * Textures and sounds are released and loaded on the roads between phases, before the next screen
 * is initialised.
 */
#include "src/screens/GameScene.h"

#include <cstdlib>

#include "src/base/CGameTaskList.h"
#include "src/base/FadeCover.h"
#include "src/base/GameArchives.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/SixPiecePicture.h"
#include "src/base/SoundFrontEnd.h"
#include "src/base/TextureSets.h"
#include "src/play/CMatchView.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/StartBanner.h"
#include "src/screens/AllClear.h"
#include "src/screens/ChallengeScreens.h"
#include "src/screens/ContinueScreen.h"
#include "src/screens/Ending.h"
#include "src/screens/GameOver.h"
#include "src/screens/NameEntry.h"
#include "src/screens/PlayerSelect.h"
#include "src/screens/Rankings.h"
#include "src/screens/RoundClearResult.h"
#include "src/screens/RoundEndCaption.h"
#include "src/screens/RouteMap.h"
#include "src/screens/TitleScene.h"

// Outlives the scene, so EnterGameScene overwrites it with a fresh MatchPhase for each game.
MatchPhase g_matchPhase;

MatchScreens g_matchScreens = {
    .runRoundClearScreen = RunRoundClearScreen,
    .runRouteMapScreen = RunRouteMapScreen,
    .playLetterBanner = PlayLetterBanner,
    .runChallengeLevelScreen = RunChallengeLevelScreen,
    .runChallengeResultScreen = RunChallengeResultScreen,
    .startContinueScreen = StartContinueScreen,
    .runPlayerSelect = RunPlayerSelect,
    .checkNameEntry = CheckNameEntry,
    .runNameEntry = RunNameEntry,
    .runGameOverScreen = RunGameOverScreen,
    .startBestSequence = StartBestSequence,
    .runBestSequence = RunBestSequence,
    .runEnding = RunEnding,
    .holdThenFade = HoldThenFade,
    .startPlayBanner = StartPlayBanner,
    .titleScene = TitleSceneProc,
};

namespace {

// The results the scene acts on.
enum : int {
    kOk = 0,
    kFailed = 1,  // a load failed: the scene returns 1 and the program ends
};

// The kLast... values are compared with >=, < or == against the stage's own round and depth
// numbers, so they are the last valid number, not a count.
enum : int {
    kStartWait = 5,
    kReadyWait = 32,
    kPuzzleLostWait = 60,
    kCaptionStart = 60,  // frames of play after a battle round before its caption
    kLastRound = 4,
    kLastOpponent = 9,
    kLastChallengeRound = 4,
    kLastChallengeLevel = 4,
    // A value of the sub-counter, not a duration: the picture starts at 243, so it is counted for
    // 57 frames before the fade begins at 300.
    kChallengePictureEnd = 300,
    kChallengeBaseScore = 10000,
    kMaxContinues = 255,
};

// Sub-counter steps of the round ends.
enum : int {
    // Named steps and counted frames share one sub-counter, so their ranges must not overlap
    // within a phase. Each wipe-wait step has to be its wipe step plus 1, because
    // PlayIntoClosingWipe gets there by adding 1. For the same reason kCpuWipe must follow
    // kCpuCaption directly: the finished caption leaves the counter at 61.
    kCpuCaption = 60,
    kCpuWipe = 61,
    kCpuWipeWait = 62,
    kCpuResult = 63,
    kCpuNextOpponent = 64,
    kCpuPicture = 100,
    kCpuPictureFade = 160,
    kClearedWipe = 240,
    kClearedWipeWait = 241,
    kClearedResult = 242,
    kChallengeWipe = 240,
    kChallengeWipeWait = 241,
    kChallengePicture = 243,
    kChallengeLevelMap = 301,
    kChallengeResult = 400,
};

MatchPhase& M() {
    return g_matchPhase;
}

// --- the between-round screens; an empty one is done at once -----------------------------------

int Screen(int (*screen)(int), int init) {
    // An empty entry gives 0 on init, which no caller takes for a failure, and 1 on a frame. For
    // the round-clear screen that 1 means "next round", so the match simply goes on.
    return screen ? screen(init) : (init ? 0 : 1);
}

void PlayOnce(int bgm) {
    PlayBGM(bgm, 0);
}
void PlayLoop(int bgm) {
    PlayBGM(bgm, 1);
}

bool FadeIsBlack() {
    return g_fadeStatus == kFadeBlack;
}

// Wait(5, kPhaseReady) gives five frames of PhaseWait, each with a step of play; PhaseReady runs
// on the sixth. It overwrites the sub-counter, so the next phase can't inherit a value through it.
void Wait(int frames, int next) {
    M().subCounter = frames;
    M().nextPhase = next;
    M().phase = kPhaseWait;
}

void GameStep() {
    g_stage.GameStep();
}

// Counts the fields in play; the player indexes run from 0 to this number minus 1.
int Players() {
    return IsBattleType(g_stage.gameType) ? 2 : 1;
}

// Player 1's character picture, loaded with the character art where the wipe takes its picture.
void DrawCharacterPicture(int layer) {
    DrawBackground(g_wipePictureSlot, layer);
}

// The next round of the same area, level or match.
int Restart() {
    // NextRound comes before RestartRound so that the round is set up from the advanced stage
    // state. A continue that repeats the round calls RestartRound directly instead.
    g_stage.NextRound();
    g_stage.continued = 0;
    if (!RestartRound(g_dataArchive)) return kFailed;
    M().phase = kPhaseStart;
    return kOk;
}

// A new area or level begins with a fresh round set.
int StartNewArea() {
    // The textures are loaded again here because the map screens shown before a new area use their
    // own set.
    if (!LoadGameTextures() || !StartGame(g_dataArchive, 1)) return kFailed;
    M().phase = kPhaseStart;
    g_stage.continued = 0;
    return kOk;
}

// Removes the shots in flight before freezing the shooter, so a shot can't go on to change a field
// whose round is already settled.
void EndRoundFor(int player) {
    g_playerField[player].pool.RemoveShots();
    g_shooter[player].FreezeField();
}

// --- the end of a game ---------------------------------------------------------------------------

int EnterGameOver(bool fadeIn) {
    // The phase is changed last: if the load fails, the scene ends without the screen or its music
    // having been started.
    if (!LoadGameOverTextures()) return kFailed;
    Screen(g_matchScreens.runGameOverScreen, 1);
    PlayOnce(kBgmGameover);
    if (fadeIn) StartFadeFromBlackDefault(&g_fadeStatus);
    M().phase = kPhaseGameOver;
    return kOk;
}

// Also drops the sound effects, which EnterGameOver alone leaves loaded.
int GameOverRoad(bool fadeIn) {
    GrpReleaseAllTextures();
    ReleaseAllSE();
    return EnterGameOver(fadeIn);
}

// After the last round of a game: the name entry when the result ranks, else the game over.
int CheckNameEntryRoad(bool fadeIn) {
    // Only the answer 1 opens the name entry; an empty entry counts as 0 and goes straight to the
    // game over. The check comes before any release, and anything it reads, such as the score or
    // the declined continue, must be set by then.
    const int entry = g_matchScreens.checkNameEntry ? g_matchScreens.checkNameEntry() : 0;
    if (entry != 1) return GameOverRoad(fadeIn);
    GrpReleaseAllTextures();
    if (!LoadOptionTextures()) return kFailed;
    Screen(g_matchScreens.runNameEntry, 1);
    PlayLoop(kBgmName);
    if (fadeIn) StartFadeFromBlackDefault(&g_fadeStatus);
    M().phase = kPhaseNameEntry;
    return kOk;
}

int EnterEnding() {
    // Unlike most screens, the ending can already fail on its init call, so that result is tested
    // too.
    if (Screen(g_matchScreens.runEnding, 1) < 0) return kFailed;
    PlayOnce(kBgmEnd);
    M().subCounter = 0;
    M().phase = kPhaseEnding;
    return kOk;
}

// --- phases ----------------------------------------------------------------------------------------

int PhaseStart() {
    g_stage.inputAllowed = 1;
    // A choice of tune is a decoration: the platform's generator, never the match's.
    const int r = std::rand();
    if (IsBattleType(g_stage.gameType)) {
        // Relies on consecutive tune numbers: an even r plays kBgmTaisen2 and an odd one the
        // number after it. The other branch spreads over three numbers from kBgmGame1 in the same
        // way.
        PlayLoop(kBgmTaisen2 + r % 2);
    } else {
        PlayLoop(kBgmGame1 + r % 3);
    }
    GameStep();
    Wait(kStartWait, kPhaseReady);
    return kOk;
}

// Holds the match here, a frame of play at a time, until introCount is no longer 0; the other game
// types pass at once.
int PhaseReady() {
    // The CPU's character makes its entrance first.
    if (g_stage.gameType == kGameCpuBattle && g_stage.introCount == 0) {
        GameStep();
        return kOk;
    }
    M().bannerStarted = 0;
    GameStep();
    Wait(kReadyWait, kPhaseBanner);
    return kOk;
}

int PhaseBanner() {
    if (!M().bannerStarted) {
        if (g_matchScreens.startPlayBanner) {
            g_matchScreens.startPlayBanner();
        } else {
            g_stage.goFlag = 1;
        }
        M().bannerStarted = 1;
    }
    // Read before the step, so a flag raised during GameStep is acted on in the next frame.
    // Without a banner the flag is set just above and play is released on this very frame.
    const bool go = g_stage.goFlag != 0;
    if (go) {
        for (int p = 0; p < Players(); ++p) g_shooter[p].ReleaseField();
    }
    GameStep();
    // Aiming is enabled after the step, so the frame that releases the fields still runs without
    // it; the first step with aiming is the one in PhasePlay.
    if (go) {
        g_stage.aimEnabled = 1;
        M().phase = kPhasePlay;
    }
    return kOk;
}

int EndPuzzleRound() {
    EndRoundFor(0);
    if (g_stage.lost) {
        g_shooter[0].PlayLoseAnimation();
        // Clears the answer of an earlier continue. PhaseContinue reads it on its first frame and
        // would otherwise take the old answer as a new one.
        g_stage.continueAnswer = 0;
        M().continueStarted = 0;
        Wait(kPuzzleLostWait, kPhaseContinue);
        return kOk;
    }
    g_shooter[0].PlayWinAnimation();
    M().subCounter = 0;
    // Tested before any clear music starts, because an all-clear stops the round's tune and plays
    // its own after the sequence has loaded.
    if (!IsPuzzleAllClear()) {
        PlayOnce(kBgmClear);
        M().phase = kPhasePuzzleCleared;
        return kOk;
    }
    StopBGM();
    if (g_matchScreens.startBestSequence && g_matchScreens.startBestSequence() != 1) return kFailed;
    PlayOnce(kBgmBest);
    g_grpDrawSkip = 1;
    g_saveBlock.allClearSeen = 1;
    M().phase = kPhaseAllClear;
    return kOk;
}

// Both fields are stopped before the result is settled, and the sub-counter starts from 0 for
// either of the two round-end phases.
void EndBattleRound() {
    for (int p = 0; p < 2; ++p) EndRoundFor(p);
    SettleBattleRound();
    M().subCounter = 0;
    M().phase = g_stage.gameType == kGameCpuBattle ? kPhaseCpuRoundEnd : kPhaseBattleRoundEnd;
}

// A lost and a cleared round go to the same phase; only the animation and the tune differ.
void EndChallengeRound() {
    EndRoundFor(0);
    if (g_stage.lost) {
        g_shooter[0].PlayLoseAnimation();
    } else {
        g_shooter[0].PlayWinAnimation();
        PlayOnce(kBgmClear);
    }
    M().subCounter = 0;
    M().phase = kPhaseChallengeEnd;
}

int PhasePlay() {
    GameStep();
    // Tested after the step, so a round is ended on the same frame in which it was decided. If
    // both flags are set, the puzzle and challenge ends treat it as lost.
    if (!g_stage.lost && !g_stage.cleared) return kOk;
    g_stage.aimEnabled = 0;
    switch (g_stage.gameType) {
        case kGame1PPuzzle:
            return EndPuzzleRound();
        case kGameCpuBattle:
        case kGame2PBattle:
            EndBattleRound();
            return kOk;
        default:
            EndChallengeRound();
            return kOk;
    }
}

// A result of 0 keeps the screen running. For 2 the stage moves to the next area before the route
// map is initialised, so the map starts from the new state.
int TakeRoundClearResult(int result) {
    if (result < 0) return kFailed;
    if (result == 1) {
        StopBGM();
        return Restart();
    }
    if (result == 2) {
        StopBGM();
        g_stage.NextArea();
        Screen(g_matchScreens.runRouteMapScreen, 1);
        PlayLoop(kBgmSelect2);
        M().phase = kPhaseRouteMap;
    }
    return kOk;
}

// The wipe has closed: the round-clear screen begins under it.
int BeginRoundClearScreen() {
    if (!LoadFlowTextures()) return kFailed;
    Screen(g_matchScreens.runRoundClearScreen, 1);
    // Runs the first frame right after the init, so the screen is already drawn on the frame the
    // wipe closed. Only a negative result is used here.
    const int first = Screen(g_matchScreens.runRoundClearScreen, 0);
    PlayOnce(kBgmCpu);
    return first < 0 ? kFailed : kOk;
}

// Consumes the status: it is reset when found done, so a finished wipe is reported once and can't
// be taken for the next one.
bool WipeClosed() {
    if (M().wipeStatus != kFadeDone) return false;
    M().wipeStatus = 0;
    return true;
}

// A frame of play on the way out of a round: the sub-counter counts up to wipeAt, where the
// closing wipe starts; true on the frame the wipe has closed, the sub-counter then past wipeAt.
bool PlayIntoClosingWipe(int& sub, int wipeAt) {
    // With wipeAt 240 and a counter from 0, 240 frames count up to 240, the next starts the wipe
    // and moves to 241, and later frames only poll it. A counter that enters at wipeAt starts the
    // wipe at once. Callers must stop calling after true by moving the counter or the phase on.
    GameStep();
    if (sub < wipeAt) {
        sub += 1;
        return false;
    }
    if (sub == wipeAt) {
        StartWipe(&M().wipeStatus, 1);
        sub += 1;
        return false;
    }
    return WipeClosed();
}

int PhasePuzzleCleared() {
    int& sub = M().subCounter;
    if (sub <= kClearedWipeWait) {
        if (!PlayIntoClosingWipe(sub, kClearedWipe)) return kOk;
        StopBGM();
        sub = kClearedResult;
        // The screen's first frame is taken here; what it reports is seen from the next one on.
        return BeginRoundClearScreen();
    }
    // Reached from 242 on; the counter then stays put and the screen's own result decides when to
    // leave.
    return TakeRoundClearResult(Screen(g_matchScreens.runRoundClearScreen, 0));
}

// A battle round's end: frames of play up to captionAt, then the round-end caption over the
// play. When it has finished the sub-counter moves on, and the continue question follows if the
// match is over for the player.
void PlayRoundEndCaption(int& sub, int captionAt, bool (*matchOver)()) {
    // With captionAt 60, the 60th frame brings the counter to 60 and initialises the caption,
    // which is first run on the frame after. Finishing it makes the counter 61, and that is how
    // the callers know to stop calling this function.
    if (sub < captionAt) {
        GameStep();
        sub += 1;
        if (sub == captionAt) {
            g_stage.captionStatus = 0;
            Screen(g_matchScreens.playLetterBanner, 1);
        }
        return;
    }
    if (Screen(g_matchScreens.playLetterBanner, 0)) {
        sub += 1;
        if (matchOver()) {
            g_stage.continueAnswer = 0;
            M().continueStarted = 0;
            M().phase = kPhaseContinue;
        }
    }
    GameStep();
}

// Looks at the lowest bit only: a loser of 0 or 2 gives true, 1 gives false.
bool LostToTheCpu() {
    return (g_stage.loser & 1) == 0;
}

// Steps 0 to 60 are play and caption, 61 and 62 the wipe. From there it goes to 63 and 64, result
// and next opponent, or after the last opponent to 100 to 160, the picture and its fade.
int PhaseCpuRoundEnd() {
    int& sub = M().subCounter;
    if (sub <= kCpuCaption) {
        PlayRoundEndCaption(sub, kCpuCaption, LostToTheCpu);
        return kOk;
    }
    switch (sub) {
        case kCpuWipe:
        case kCpuWipeWait:
            if (!PlayIntoClosingWipe(sub, kCpuWipe)) return kOk;
            sub = kCpuResult;
            StopBGM();
            g_grpDrawSkip = 1;
            if (g_stage.round >= kLastOpponent) {
                // The last opponent is beaten: the ending follows the character's picture.
                sub = kCpuPicture;
                return kOk;
            }
            return BeginRoundClearScreen();
        case kCpuResult: {
            const int r = Screen(g_matchScreens.runRoundClearScreen, 0);
            if (r < 0) return kFailed;
            if (r == 1) {
                StopBGM();
                // Asks for round + 1 because the stage still stands on the finished round; Restart
                // calls NextRound only after the fade in the following step.
                if (!LoadNextOpponentTextures(CpuOpponentCharacter(g_stage.round + 1),
                                              g_shooter[1].alternateColours))
                    return kFailed;
                Screen(g_matchScreens.holdThenFade, 1);
                sub += 1;
            }
            return kOk;
        }
        case kCpuNextOpponent:
            if (Screen(g_matchScreens.holdThenFade, 0) == 1) return Restart();
            return kOk;
        case kCpuPictureFade:
            // Under the fade now, which draws on the same layer.
            DrawCharacterPicture(kFadeLayer - 1);
            if (!FadeIsBlack()) return kOk;
            g_grpDrawSkip = 1;
            g_saveBlock.endingSeen = 1;
            g_stage.endingSeen = 1;
            return EnterEnding();
        default:
            // Draws the picture for the 60 counts from 100 to 159. Reaching 160 starts the fade,
            // and the case above takes over on the next frame.
            if (sub >= kCpuPicture && sub < kCpuPictureFade) {
                DrawCharacterPicture(kFadeLayer);
                sub += 1;
                if (sub == kCpuPictureFade) StartFadeDefault(&g_fadeStatus);
            }
            return kOk;
    }
}

// With a match point of 2, sets of 2 to 1 decide the match and 1 to 1 play on.
bool MatchDecided() {
    const int point = g_saveBlock.matchPoint;
    return g_stage.setsWon[0] >= point || g_stage.setsWon[1] >= point;
}

int PhaseBattleRoundEnd() {
    int& sub = M().subCounter;
    if (sub <= kCaptionStart) {
        PlayRoundEndCaption(sub, kCaptionStart, MatchDecided);
        return kOk;
    }
    // The caption leaves the counter at 61, which equals wipeAt here, so the wipe starts at once
    // with no further counting.
    if (!PlayIntoClosingWipe(sub, kCaptionStart + 1)) return kOk;
    StopBGM();
    if (Restart() != kOk) return kFailed;
    // Started only after the new round is set up, so the opening wipe uncovers the new round and
    // not the old one.
    StartWipe(&M().wipeStatus, 0);
    return kOk;
}

// Play keeps stepping while the question is open. An answer of 1 continues, 2 declines, and
// anything else waits another frame.
int PhaseContinue() {
    GameStep();
    if (!M().continueStarted) {
        M().continueStarted = 1;
        if (g_matchScreens.startContinueScreen) g_matchScreens.startContinueScreen();
        PlayLoop(kBgmContinue);
    }
    if (g_stage.continueAnswer == 1) {
        StopBGM();
        CShooter& first = g_shooter[0];
        // Stops at 255: a further continue is still granted, but the digit no longer grows.
        if (first.continuesDigit < kMaxContinues) first.continuesDigit += 1;
        g_stage.setsWon[0] = g_stage.setsWon[1] = 0;
        g_stage.battleCounter = 0;
        g_stage.continued = 1;
        if (IsBattleType(g_stage.gameType)) {
            g_grpDrawSkip = 1;
            // The player select runs without key repeat; PhasePlayerSelect restores the default
            // when it is done.
            InputSetRepeatNone();
            StartFadeFromBlackDefault(&g_fadeStatus);
            if (g_matchScreens.runPlayerSelect && g_matchScreens.runPlayerSelect(1, 1) < 0) return kFailed;
            M().phase = kPhasePlayerSelect;
            return kOk;
        }
        // Calls RestartRound rather than Restart, which would advance the round and clear the
        // continued flag just set.
        if (!RestartRound(g_dataArchive)) return kFailed;
        StartFadeFromBlackDefault(&g_fadeStatus);
        M().phase = kPhaseStart;
        return kOk;
    }
    if (g_stage.continueAnswer == 2) {
        g_grpDrawSkip = 1;
        g_stage.NextRound();
        // Must be set before CheckNameEntryRoad, which runs the name-entry check inside the call.
        g_matchContinueDeclined = 1;
        g_stage.continued = 0;
        return CheckNameEntryRoad(true);
    }
    return kOk;
}

int PhaseRouteMap() {
    if (Screen(g_matchScreens.runRouteMapScreen, 0) != 1) return kOk;
    StopBGM();
    return StartNewArea();
}

int PhasePlayerSelect() {
    // The second argument tells the screen it follows a continue, matching its init call. An empty
    // entry counts as done.
    const int r = g_matchScreens.runPlayerSelect ? g_matchScreens.runPlayerSelect(0, 1) : 1;
    if (r < 0) return kFailed;
    if (r != 1) return kOk;
    g_grpDrawSkip = 1;
    GrpReleaseAllTextures();
    ReleaseAllSE();
    if (!LoadGameTextures() || !LoadGameSE()) return kFailed;
    GrpResetOrder();
    InputSetRepeatDefault();
    if (!RestartRound(g_dataArchive)) return kFailed;
    // The select's pictures took the background's slots; a 2P background is not loaded again by
    // later rounds of the match.
    if (!MatchView().SetupStageBG(g_stage.round)) return kFailed;
    M().phase = kPhaseStart;
    return kOk;
}

// Sets no new phase: the match ends by handing the task list its next scene.
int PhaseGameOver() {
    if (!Screen(g_matchScreens.runGameOverScreen, 0)) return kOk;
    StopBGM();
    SaveGameData(GrpIsFullscreen());
    g_stage.anotherSet = 0;
    if (g_matchScreens.titleScene) g_gameTaskList.SetNextScene(g_matchScreens.titleScene, 0);
    return kOk;
}

int PhaseNameEntry() {
    if (Screen(g_matchScreens.runNameEntry, 0) != 1) return kOk;
    g_grpDrawSkip = 1;
    StopBGM();
    return GameOverRoad(true);
}

// All four conditions must hold. EnterGameOver then follows directly, without ending or name
// entry.
bool IsPracticeAllClear() {
    return g_stage.gameType == kGame1PPuzzle && g_stage.course == 0 && g_stage.depth == 0 &&
           g_stage.round == kLastRound;
}

int PhaseAllClear() {
    int& sub = M().subCounter;
    GameStep();
    // The sequence is run on every frame, also during the fade, so its picture stays up until the
    // screen is black; its result counts only while the sub-counter is 0.
    const int shown = Screen(g_matchScreens.runBestSequence, 0);
    if (sub == 0) {
        if (shown == 1) {
            StartFadeDefault(&g_fadeStatus);
            sub = 1;
        }
        return kOk;
    }
    if (!FadeIsBlack()) return kOk;
    StopBGM();
    g_grpDrawSkip = 1;
    // Tasks are deleted before the textures are released or the ending is set up, so none is left
    // running on what the all-clear used.
    g_gameTaskList.DeleteAll();
    if (IsPracticeAllClear()) {
        GrpReleaseAllTextures();
        return EnterGameOver(true);
    }
    return EnterEnding();
}

int PhaseEnding() {
    const int r = Screen(g_matchScreens.runEnding, 0);
    if (r < 0) return kFailed;
    if (r != 1) return kOk;
    StopBGM();
    g_grpDrawSkip = 1;
    return CheckNameEntryRoad(true);
}

// Counts 0 to 241 cover play and the wipe. Rounds below the last restart from there; the last goes
// on to the picture at 243, the fade at 300, and then either the level map at 301 or the final
// result at 400.
int PhaseChallengeEnd() {
    int& sub = M().subCounter;
    if (sub <= kChallengeWipeWait) {
        if (!PlayIntoClosingWipe(sub, kChallengeWipe)) return kOk;
        sub = kChallengeWipeWait + 1;
        StopBGM();
        g_grpDrawSkip = 1;
        // The lost flag isn't consulted, so the challenge takes the same road after a lost round
        // as after a cleared one.
        if (g_stage.round < kLastChallengeRound) {
            if (Restart() != kOk) return kFailed;
            StartWipe(&M().wipeStatus, 0);
            return kOk;
        }
        sub = kChallengePicture;
        return kOk;
    }
    if (sub >= kChallengePicture && sub < kChallengePictureEnd) {
        DrawCharacterPicture(kFadeLayer - 1);
        sub += 1;
        if (sub == kChallengePictureEnd) StartFade(&g_fadeStatus, 2);
        return kOk;
    }
    if (sub == kChallengePictureEnd) {
        DrawCharacterPicture(kFadeLayer - 1);
        if (!FadeIsBlack()) return kOk;
        if (g_stage.depth >= kLastChallengeLevel) {
            if (!LoadChallengeResultTextures() || !LoadSpecialSE()) return kFailed;
            Screen(g_matchScreens.runChallengeResultScreen, 1);
            PlayLoop(kBgmGame4);
            sub = kChallengeResult;
            return kOk;
        }
        // Advances the level before the map is initialised; StartNewArea later builds the rounds
        // from this state.
        g_stage.NextArea();
        if (!LoadMapTextures()) return kFailed;
        Screen(g_matchScreens.runChallengeLevelScreen, 1);
        g_grpDrawSkip = 1;
        sub = kChallengeLevelMap;
        PlayLoop(kBgmTaisen3);
        return kOk;
    }
    if (sub == kChallengeLevelMap) {
        if (Screen(g_matchScreens.runChallengeLevelScreen, 0) != 1) return kOk;
        StopBGM();
        return StartNewArea();
    }
    if (sub == kChallengeResult) {
        if (Screen(g_matchScreens.runChallengeResultScreen, 0) != 1) return kOk;
        StopBGM();
        // The challenge ranks by the bubbles fired over all its levels: fewer is better.
        g_shooter[0].score = kChallengeBaseScore - g_shooter[0].shotCounter;
        g_grpDrawSkip = 1;
        return CheckNameEntryRoad(false);
    }
    return kOk;
}

// The counter is lowered before the test, so even a wait of 0 frames takes one frame of play.
int PhaseWait() {
    GameStep();
    M().subCounter -= 1;
    if (M().subCounter <= 0) M().phase = M().nextPhase;
    return kOk;
}

// Dispatches once per call, so two phases never run in the same frame. An unknown phase idles
// without failing.
int RunMatchPhase() {
    switch (M().phase) {
        case kPhaseStart:
            return PhaseStart();
        case kPhaseReady:
            return PhaseReady();
        case kPhaseBanner:
            return PhaseBanner();
        case kPhasePlay:
            return PhasePlay();
        case kPhasePuzzleCleared:
            return PhasePuzzleCleared();
        case kPhaseCpuRoundEnd:
            return PhaseCpuRoundEnd();
        case kPhaseBattleRoundEnd:
            return PhaseBattleRoundEnd();
        case kPhaseContinue:
            return PhaseContinue();
        case kPhaseRouteMap:
            return PhaseRouteMap();
        case kPhasePlayerSelect:
            return PhasePlayerSelect();
        case kPhaseGameOver:
            return PhaseGameOver();
        case kPhaseNameEntry:
            return PhaseNameEntry();
        case kPhaseAllClear:
            return PhaseAllClear();
        case kPhaseEnding:
            return PhaseEnding();
        case kPhaseChallengeEnd:
            return PhaseChallengeEnd();
        case kPhaseWait:
            return PhaseWait();
        default:
            return kOk;
    }
}

int EnterGameScene() {
    GrpReleaseAllTextures();
    ReleaseAllSE();
    g_stage.cpuDriven = 0;
    if (!g_stage.BeginGame()) return kFailed;
    // Only the 1P PUZZLE courses keep the area the route map chose.
    if (!(g_stage.gameType == kGame1PPuzzle && (g_stage.course == 1 || g_stage.course == 2)))
        g_stage.area = 0;
    // The area is settled by now, before the textures are loaded and the game is started. The 0
    // given to StartGame marks the start of a game, where StartNewArea passes 1.
    if (!LoadGameTextures() || !LoadGameSE() || !StartGame(g_dataArchive, 0)) return kFailed;
    GrpResetOrder();
    InputSetRepeatDefault();
    g_matchPhase = MatchPhase{};
    return kOk;
}

}  // namespace

// Turns the internal result into the scene's own: 0 to go on, 1 to end the program.
int32_t GameSceneProc(int32_t phase, int32_t, int32_t) {
    switch (phase) {
        case KEZ_SCENE_ENTER:
            return EnterGameScene() == kOk ? 0 : 1;
        case KEZ_SCENE_LEAVE:
            GrpResetOrder();
            return 0;
        case KEZ_SCENE_FRAME:
            // The frame counter advances only after a successful frame, so during its first frame
            // the match still sees the value it was entered with.
            if (RunMatchPhase() != kOk) return 1;
            g_stage.frameCounter += 1;
            return 0;
        default:
            return 0;
    }
}
