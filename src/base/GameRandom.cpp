/*
 * Steps a 16-bit state by xor, subtraction and a two-bit rotation; mask picks draw from the same
 * state.
 */
#include "src/base/GameRandom.h"

#include <bit>

int g_lastShotKind = -1;

namespace {
uint16_t s_randomState = 0;
}

void SeedRandom(int seed) {
    s_randomState = static_cast<uint16_t>(static_cast<uint32_t>(seed) & 0xFFFFu);
}

int Random() {
    const uint16_t t = static_cast<uint16_t>((s_randomState ^ 0x9630u) - 0x6553u);
    s_randomState = static_cast<uint16_t>((t << 2) | (t >> 14));
    return s_randomState & 0x7FFF;
}

uint16_t GetRandomState() {
    return s_randomState;
}

int PickRandomBit(uint32_t mask) {
    int bits[32];
    int n = 0;
    for (int b = 31; b >= 0; --b) {
        if (mask & (1u << b)) bits[n++] = b;
    }
    // Scales the draw to 0..n-1: with n = 3, a draw of 20000 gives 60000 >> 15 = 1, the second
    // highest set bit.
    if (n > 0) return bits[(n * Random()) >> 15];
    const int v = g_lastShotKind;
    return (v >= 0 && v <= 15) ? (v & 7) : 1;
}

int RandomBitOf(uint32_t mask) {
    return PickRandomBit(mask);
}

int CountBits(uint32_t value) {
    return std::popcount(value);
}
