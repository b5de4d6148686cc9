// The result after a cleared 1P PUZZLE round and after a CPU BATTLE round that player 1 won: the
// time the round took and its time bonus sweep in, an emblem bursts and spins, and the screen
// either fades to black for the next round or, when a 1P PUZZLE area is finished, turns pink and
// prepares the route map. It takes no input.
#pragma once

#include <cstdint>

// One line of text whose glyphs light up as a sweep piece passes them. Positions are 1/16 pixel
// from the screen's top-left corner; glyphCount counts the letters that are not spaces.
struct FadeInText {
    int16_t glyphCount = 0;
    int16_t x = 0, y = 0;
    uint8_t alpha[13] = {};
    char text[16] = {};
};

struct SweepPiece {
    int16_t x = 0, y = 0;  // 1/16 pixel from the top-left corner
    int16_t delay = 0;
    uint8_t alpha = 0;
};

enum : int {
    kClearTexts = 5,  // SCORE, TIME BONUS IS, the bonus, LEVEL TIME, the time
    kSweepRows = 5,
    kSweepPiecesPerRow = 6,
    kSweepPieces = kSweepRows * kSweepPiecesPerRow,
    kClearHoldFrames = 300,
    kMaxClearFrames = 359940,  // 99 minutes 59 seconds
};

// clearStep: 1 sweep, 2 burst, 3 spin and hold, 4 fade to the next round, 5 pink to the route map.
enum : int {
    kClearSweep = 1,
    kClearBurst = 2,
    kClearSpin = 3,
    kClearFade = 4,
    kClearPink = 5,
};

struct RoundClearWork {
    int clearStep = kClearSweep;
    int clearHold = kClearHoldFrames;
    int bonus = 0;
    int fillAlpha = 0;  // of the result picture; 0 until the sweep has gone far enough
    int stepFrame = 0;  // frames of the burst and of the pink
    SweepPiece pieces[kSweepPieces];
    int emblemAngle = 0;  // 4096 a turn
    int emblemSpeed = 0;
    int emblemZoom = 1024;  // 1024 is the picture's own size
    int roundCleared = 0;   // 1P PUZZLE, the round was cleared
    int battleWon = 0;      // CPU BATTLE, player 1 won the round
    int areaFinished = 0;   // the fifth round of a 1P PUZZLE area below 20 on a course
    FadeInText texts[kClearTexts];
};
extern RoundClearWork g_roundClear;

// init 1 sets up from the stage record (0). A frame: 0 running, 1 once the screen is black and
// the next round may start, 2 when the area is finished and the route map's pictures are loaded,
// -1 when they failed to load.
int RunRoundClearScreen(int init);
// Draws the text with the fixed game font glyph by glyph; each glyph at or right of the reveal
// point (1/16 pixel) grows 8 brighter a frame, up to opaque, and each left of it is drawn clear.
void DrawFadeInText(FadeInText& record, int layer, int revealX);

// The time bonus of a round of this many frames: 500000 below 300 frames, then 200 a frame less
// than 2800 frames took; never below 0.
int RoundClearBonus(int frames);
// The width of a text on the measure the screen aligns by, 1/16 pixel.
int MeasureClearText(const char* text);
