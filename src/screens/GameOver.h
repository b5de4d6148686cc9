// The GAME OVER screen at the end of every game: bubbles drift over the picture, the eight
// letters gather into the words and the title springs up in their place. It ends after 500
// frames, or sooner on OK.
#pragma once

#include <cstdint>

enum {
    kGameOverFrames = 500,
    kGameOverLetters = 8,
    kGameOverBubbles = 6,
};

extern int32_t gameOverFrame;

// A point of the screen's tables, 1/16 pixel: x - 5120 and y - 4096 are the offset from the
// screen centre, so a point lies at (x / 16, y / 16 - 16) pixels.
struct GameOverPoint {
    int32_t x, y;
};
struct GameOverLetter {
    GameOverPoint start, middle, end;
    int16_t width, height;  // pixels
};
struct GameOverBubble {
    GameOverPoint start, end;
};
extern const GameOverLetter kGameOverLetterPath[kGameOverLetters];
extern const GameOverBubble kGameOverBubblePath[kGameOverBubbles];

// init 1: counter 0 (0). A frame: non-zero once the screen is done: player 1's OK (in 2P BATTLE
// either player's) ends it at once, else it runs out after 500 frames.
int RunGameOverScreen(int init);
