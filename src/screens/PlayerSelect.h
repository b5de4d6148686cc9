// The character selection of CPU BATTLE, 2P BATTLE and CHALLENGE. Player 1 alone chooses in CPU
// BATTLE and CHALLENGE; in 2P BATTLE both choose at once, each with a cursor of their own, and
// then each sets an attack weight. The choice goes into the shooters; CPU BATTLE then shows the
// first opponent and CHALLENGE the level map before the gameplay scene. The same routine runs
// inside the gameplay scene after a continue in the battle types, where it cannot be cancelled.
#pragma once

#include <cstdint>

#include "src/base/ScreenFade.h"

enum : int {
    kRosterSize = 10,
    kRosterColumn = 5,  // entries 0-4 the left column, 5-9 the right
    kRosterLocked = -1,
    kPlayerSelectHold = 120,  // frames after everyone chose, before the screen darkens
    kPlayerSelectWait = 30,   // frames a player's input is ignored after a step
    kNameVoiceDelay = 10,
    kWeightLevels = 5,
};

struct RosterEntry {
    int16_t iconSlot;  // -1 locked
    int16_t character;
};
extern const RosterEntry Roster[kRosterSize];
// The name voice of each roster entry, a sound id.
extern const int RosterNameVoice[kRosterSize];

// selectState of a player.
enum : int16_t {
    kSelectChoosing = 0,
    kSelectWeight = 1,
    kSelectConfirmed = 2,
    kSelectDone = 3,
};
// selectResult.
enum : int {
    kSelectCancelled = -1,
    kSelectRunning = 0,
    kSelectAllChosen = 2,
};
// RunPlayerSelect's sub-step.
enum : int {
    kSelectStepChoose = 0,
    kSelectStepOpponent = 1,
    kSelectStepLevelMap = 2,
};

extern int16_t selectCursor[2];
extern int16_t selectState[2];
extern int16_t selectWait[2];
extern int16_t weightLevel[2];
extern int16_t altPicked[2];
extern int selectResult;
extern int selectHold;
extern int introRunning;
extern int freshEntry;
extern int selectStep;
extern FadeStatus selectFade;  // the screen's own fade; -1 while none runs

// CPU BATTLE: the opponent of the current battle (0-9) and the player at the controls.
extern int32_t g_battleIndex;
extern int32_t g_humanPlayer;

// enter: RunPlayerSelect(1, param); each frame: 1 goes on to the gameplay scene, 2 back to the
// mode select, -1 ends the program.
int32_t PlayerSelectSceneProc(int32_t phase, int32_t param, int32_t arg);
// init 1: set up (0, or -1 when a load fails). init 0: one frame: 0 running, 1 the game may
// start, 2 cancelled (fresh entries only), -1 a load failed.
int RunPlayerSelect(int init, int afterContinue);
// The selection itself: init 1 sets it up. A frame: 1 once everyone chose and the screen has gone
// black, -1 when cancelled and faded out, else 0.
int StepPlayerSelect(int init);
// CPU BATTLE: an opponent of player 1's own character plays in the other colours.
void PrepareCpuOpponent();
// A fresh CPU BATTLE: the first opponent, player 1 at the controls.
void ResetBattleCursor();
// The roster entry the cursor reaches from `from` by steps of `step` over the locked entries;
// `from` itself when every other entry in that direction is locked.
int MoveSelectCursor(int from, int step);
// The entry's icon slot, -1 while it is locked.
int RosterIconSlot(int entry);

// The screen's pictures, one frame of each.
void LayoutSelectTunnel(int seedA, int seedB);
void DrawSelectBackdrop();
void DrawPlayerSelectHeader();
void DrawSelectFrame();
void DrawSelectColumns();
void DrawSelectPortraits();
void DrawNamePlates();
void DrawSidePanel(int player);
void DrawSelectCursor(int player);
// The portrait's switch to another character (30 frames) or the name plate's confirm (20).
enum : int { kSelectAnimPortrait = 0, kSelectAnimPlate = 1 };
void SetSelectAnim(int player, int target, int frames);
void DrawSelectAnim(int player);
void SetChosenAnim(int player, int on);
void DrawChosenAnim(int player);
void SpawnSelectBurst(int player);
// The tunnel's scroll: 16 a frame while the players choose.
extern int selectScroll;
void AdvanceSelectScroll();
// Resets the pictures' animations and arms the icon board's fly-in.
void ResetSelectArt();
// One frame of the fly-in; 1 once the board is in place.
int StepSelectFlyIn();
