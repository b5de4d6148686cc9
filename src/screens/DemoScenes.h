// The two attract scenes the title starts while it waits: the replay of a recorded 1P PUZZLE
// round, whose recorded keys stand in for player 1's, and a 2P BATTLE round of two CPU players.
// Both play 1800 frames (30 seconds) with no banner, round end or screens, and return to the
// title; OK or Cancel returns at once.
//
// A recording "demokey<n>.dat" (n 0-3) of the data archive holds the seed of the match's random
// numbers in its first byte and then player 1's input of frames 0 to 1799, one byte a frame: bits
// 0-7 of the input word, keyboard bindings Left to OK, never pad bits. A recording replays the
// round it was made from only while every draw of the match's random numbers comes in the same
// order, so the replay plays under fixed rules (FixRulesForDemo), whatever the player's settings.
#pragma once

#include <cstdint>

enum : int {
    kDemoFrames = 1800,
    kDemoFileSize = 1 + kDemoFrames,
    kDemoBufferSize = 1816,  // the frame after the last reads a zero byte
    kDemoFileCount = 4,
    kDemoFadeLead = 20,  // frames before the end at which the fade to black starts
};

// phase 1 enter, 0 one frame, 2 leave; 1 when the recording or a load failed (the program ends).
int32_t DemoReplaySceneProc(int32_t phase, int32_t param, int32_t arg);
int32_t DemoBattleSceneProc(int32_t phase, int32_t param, int32_t arg);

// init 1: the characters, the game and its first round; 0, or -1 when a load failed. init 0: one
// frame of play; 1 once the frame limit is reached, else 0.
int RunDemo(int frameLimit, int init);

// The recording being replayed (kDemoBufferSize bytes), or null outside the replay.
uint8_t* DemoInput();
// The recording's number and seed, as the replay read them.
int DemoFileNumber();
int DemoSeed();
