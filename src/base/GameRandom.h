// The game's own random numbers: one 16-bit state that every rule a demo replay must reproduce
// draws from. Replays depend on the exact number and order of draws, so nothing else may call
// Random to pick decorations or seeds; those use the platform's generator.
#pragma once

#include <cstdint>

// The kind of the bubble fired last (-1 after a shooter's round set-up); the fallback colour of
// an empty mask. Written by the shooter, read here.
extern int g_lastShotKind;

// state := seed AND 0xFFFF.
void SeedRandom(int seed);
// 0..32767; advances the state once.
int Random();
// The state as it stands, for replay checks and draw counting; reading it draws nothing.
uint16_t GetRandomState();

// One of the set bits of mask, chosen by exactly one draw; no draw when the mask is 0, which
// gives g_lastShotKind AND 7 when that is 0..15, else 1.
int PickRandomBit(uint32_t mask);
int RandomBitOf(uint32_t mask);
int CountBits(uint32_t value);
