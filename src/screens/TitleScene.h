// The title: the backdrop with the attract timer that starts the recorded demos, the blinking PUSH
// START prompt, the logo that zooms into place, the five-item main menu, and the option screen and
// the attract ranking pages as states of its own. Every finished game, demo and menu comes back
// here. A hidden four-step sequence on the backdrop and the prompt toggles the alternate round
// set once a 1P PUZZLE course has been completed.
#pragma once

#include <cstdint>

#include "src/base/GrpSystem.h"

// Parameters of TitleSceneProc; any other value starts fresh.
enum : int32_t {
    kTitleFresh = 0,
    kTitleToMenu = 1,     // back from the mode select: nothing is loaded
    kTitleRankings0 = 3,  // after the demo replay
    kTitleRankings1 = 4,  // after the battle demo
};

// TitleWork::state.
enum : int {
    kTitleBackdrop = 0,
    kTitlePushStart = 1,
    kTitleLogoZoom = 2,
    kTitleMainMenu = 3,
    kTitleOption = 4,
    kTitleRankingPages0 = 10,
    kTitleRankingPages1 = 11,
};

constexpr int kTitleMenuItems = 5;  // 1P PUZZLE, CPU BATTLE, 2P BATTLE, CHALLENGE, OPTION
constexpr int kTitleMenuOption = 4;
constexpr int kAttractReplayFrames = 1200;  // on the backdrop before the demo replay
constexpr int kAttractBattleFrames = 2400;  // before the battle demo
constexpr int kLogoZoomFrames = 64;         // the logo settles on its 64th frame
constexpr int kHiddenSequenceLength = 4;
constexpr int kTitleColourCount = 8;

struct TitleWork {
    int state = kTitleBackdrop;
    int frameCount = 0;    // frames in the state
    int attractTimer = 0;  // frames on the backdrop; kept across the demos and the ranking pages
    int menuCursor = 0;    // kept when the title is entered again
    int optionStep = 0;    // 0 fading to the option screen, 1 on it, 2 fading back
    int sequencePos = 0;   // steps of the hidden sequence matched
};
extern TitleWork g_title;

// The prompt's bar and gems, and the logo, take their colours from here.
extern const GrpColor TitleColourTable[kTitleColourCount];
// The hidden sequence: each step one direction binding on the keyboard and the pad.
extern const uint32_t HiddenSequence[kHiddenSequenceLength];

// phase 1 enter with a parameter above, 0 one frame, 2 leave; 1 only when a load fails on entry.
int32_t TitleSceneProc(int32_t phase, int32_t param, int32_t arg);

// The still backdrop with its notice lines and the another-set mark.
void DrawTitleBackdrop();
// The backdrop with the PUSH START prompt on frame f of its blink.
void DrawPushStart(int f);
// Frame a (0-64) of the logo's zoom; 64 and above draw the settled logo.
void DrawLogoZoom(int a);
// The two halves of the logo's lower part turned by a 20-bit angle about (x, y), 1/16 pixel from
// the screen centre.
void DrawLogoParts(int x, int y, int angle, int alpha, int layer);
// The settled logo with the five items, the cursor's item pulsing between two arrows.
void DrawMainMenu(int f, int cursor);
// The mark of the alternate round set, while it is chosen.
void DrawAnotherMark();
// reset 1 starts the sequence over; 0 runs one step on player 1's input word of this update.
void CheckHiddenSequence(int reset);
