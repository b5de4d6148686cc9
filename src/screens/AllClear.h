// The all-clear sequence after the last round of a 1P PUZZLE course: a banner opens in two,
// a glowing text bursts outwards and the title settles in its place. Five seconds long.
#pragma once

#include <cstdint>

enum {
    kBestLayer = 117,
    kBestFrames = 300,
};

extern int32_t bestFrame;

// Loads the sequence's pictures and starts it; 1, or 0 when a picture failed to load.
int StartBestSequence();
// init 1: loads the pictures (-1 on failure), counter 0, 0. A frame: 1 at frame 300, else 0.
int RunBestSequence(int init);
