// The scene of every match, whatever the game type: it plays the rounds and, between them, runs
// the screens of the front end (round-clear result, route map, round-end caption, continue,
// player select, name entry, game over, all-clear, ending, the challenge level map and result)
// until the game ends and the title takes over. Its heart is the match phase, advanced once a
// frame; every phase that shows the playfield runs one frame of play, so the fields, shooters and
// HUD keep running and drawing behind banners and wipes.
#pragma once

#include <cstdint>

#include "kezlib/CKezTaskList.h"
#include "src/base/ScreenFade.h"

enum MatchPhaseId : int32_t {
    kPhaseStart = 0,
    kPhaseReady = 1,
    kPhaseBanner = 2,
    kPhasePlay = 3,
    kPhasePuzzleCleared = 4,
    kPhaseCpuRoundEnd = 5,
    kPhaseBattleRoundEnd = 6,  // 2P BATTLE
    kPhaseContinue = 7,
    kPhaseRouteMap = 8,
    kPhasePlayerSelect = 9,  // after a continue in the battles
    kPhaseGameOver = 10,
    kPhaseNameEntry = 11,
    kPhaseAllClear = 12,
    kPhaseEnding = 13,
    kPhaseChallengeEnd = 14,
    kPhaseWait = 15,  // counts the sub-counter down, then goes to the next phase
};

// The scene's globals; they live for the program and survive between rounds.
struct MatchPhase {
    int32_t phase = kPhaseStart;
    int32_t subCounter = 0;  // frames or steps inside the phase
    int32_t nextPhase = 0;   // where the wait goes
    int32_t bannerStarted = 0;
    int32_t continueStarted = 0;
    FadeStatus wipeStatus = 0;  // of the wipes this scene starts
};
extern MatchPhase g_matchPhase;

// The screens and scenes the match hands over to, each named as its screen calls itself. An
// init/frame screen is called once with init 1 and then once a frame with 0 until it reports done.
// The game's own are in place from the start; tests put scripted ones in their place. An empty
// entry is passed over: the screen counts as done at once (a banner as having said go).
struct MatchScreens {
    int (*runRoundClearScreen)(int init);  // 1 next round, 2 area finished, -1 a load failed
    int (*runRouteMapScreen)(int init);    // 1 when the area is chosen
    int (*playLetterBanner)(int init);     // the round-end caption: 1 when done
    int (*runChallengeLevelScreen)(int init);
    int (*runChallengeResultScreen)(int init);
    void (*startContinueScreen)();                        // its answer lands in the stage's continue answer
    int (*runPlayerSelect)(int init, int afterContinue);  // 1 done, -1 a load failed
    // 1 when a name entry follows the game; a 2P BATTLE is added to the records instead.
    int (*checkNameEntry)();
    int (*runNameEntry)(int init);
    int (*runGameOverScreen)(int init);  // non-zero when done
    int (*startBestSequence)();          // 1, or 0 when it could not load
    int (*runBestSequence)(int init);
    int (*runEnding)(int init);  // 1 done, negative when a picture failed to load
    int (*holdThenFade)(int reset);
    void (*startPlayBanner)();  // sets the stage's go flag on its frame 103
    SceneProc titleScene;       // where every game and demo ends, with parameter 0, 3 or 4
};
extern MatchScreens g_matchScreens;

// phase 1 enter, 0 one frame, 2 leave; 1 when a load failed (the program ends).
int32_t GameSceneProc(int32_t phase, int32_t param, int32_t arg);
