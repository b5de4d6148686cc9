// The mode select: the courses of the game type picked on the title menu (1P PUZZLE practice,
// NORMAL and CLASSIC; CPU BATTLE NORMAL and EXPERT; 2P BATTLE NORMAL, EXPERT and the collect
// rule; one CHALLENGE entry). It writes the choice into the stage record and hands over to the
// gameplay scene (practice), to the route map and then the gameplay scene (NORMAL, CLASSIC), or to
// the player select. A spinning disc, the panel, grows over the title menu on the way in and
// shrinks away on the way back.
#pragma once

#include <cstdint>

enum : int {
    kModeGameTypes = 4,
    kModeEntriesMax = 3,
    kModeNamePictures = 6,
};

struct ModeEntry {
    int16_t x, y;   // top-left of the entry's name picture, 1/16 pixel
    int16_t width;  // of the name picture, 1/16 pixel
    uint8_t namePicture;
    uint8_t ticker;  // the description's number
    int32_t value;   // the course; -1 the 2P course with the collect rule
};
extern const ModeEntry ModeEntryTable[kModeGameTypes][kModeEntriesMax];
extern const int ModeEntryCount[kModeGameTypes];

// modeStep.
enum : int {
    kModeChoosing = 0,
    kModeCancelled = 1,
    kModePractice = 2,
    kModeToRouteMap = 3,
    kModeRouteMap = 4,
    kModeToPlayerSelect = 5,
};

// panelState: how the disc's scale moves.
enum : int {
    kPanelShrinking = 0,  // to nothing
    kPanelShown = 1,      // to its small size
    kPanelGrowing = 2,    // to its full size, then shown
};
enum : int {
    kPanelScaleOne = 8192,  // the disc at its picture's size
    kPanelScaleShown = 4096,
    kPanelScaleFull = 49152,
    kPanelScaleStep = 2457,
    kPanelHomeX = 8960,  // 1/16 pixel from the screen's top-left
    kPanelHomeY = 1280,
};

// The disc and the emblem on it; the player select moves the emblem on from here.
struct ModePanel {
    int16_t x = kPanelHomeX, y = kPanelHomeY;
    int alpha = 0;
    int16_t angle = 0, speed = 0;  // 4096 units a turn
    int scale = 0;                 // kPanelScaleOne is 1.0
};
extern ModePanel g_modePanel;
extern int panelState;

// An entry's highlight bar. stage: 0 hidden, 1 growing, 2 settling, 3 pulsing, -1 closing.
struct ModeHighlight {
    int8_t stage = 0;
    int8_t step = 0;  // frames into the stage (the pulse's place in its 40-frame cycle)
    uint8_t flashCount = 0;
    int16_t width = 0;  // 1/16 pixel
    int16_t sparkleScale = 0;
};

extern int modeCursor;
extern int modeStep;
extern int modeChosen;
extern int modeFrame;
extern ModeHighlight modeHighlights[kModeEntriesMax];

// The short transition over the title menu: the panel fades in and the disc grows.
int32_t ModeSelectEnterSceneProc(int32_t phase, int32_t param, int32_t arg);
// The screen itself. Enter 0 comes from the transition, 1 from the player select going back
// (which loads the title set again); 1 only when that load fails.
int32_t ModeSelectSceneProc(int32_t phase, int32_t param, int32_t arg);
// The way back to the title menu: the disc shrinks away and the panel fades.
int32_t ModeSelectLeaveSceneProc(int32_t phase, int32_t param, int32_t arg);

// The whole screen for one frame: the entries of the stage's game type, the cursor on one of
// them, flashing once chosen.
void DrawModeSelectEntries(int cursor, int chosen);
void DrawModeSelectBackdrop();
// The disc, spinning and scaled by panelState, and the emblem at (x, y), 1/16 pixel.
void DrawModePanel(int x, int y, int layer, int alpha);
// One frame of an entry's highlight bar centred on (cx, cy), 1/16 pixel.
void AnimateModeEntries(ModeHighlight& h, int cx, int cy, int layer, int width, bool selected, bool chosen);
// A name picture with its top-left at (x, y), 1/16 pixel, stretched taller by the pulse.
void DrawModeIcon(int picture, int x, int y, int layer, int alpha, int pulse);
// The pointer of the kind (0-4) at (x, y), 1/16 pixel, with two arrow pieces drifting off it.
void DrawModeCursor(int kind, int x, int y, int layer, int alpha, int frame);
