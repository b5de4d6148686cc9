// Shared pieces of the 16-bit presentation tests: planes filled with a pattern that tells every
// source pixel apart, pixel grids read back from surfaces, and entries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kezlib/dx/CKezDD16.h"

namespace dd16test {

// The pattern pixel of source column x, row y: never 0 (a fresh plane's black) nor the key.
constexpr uint16_t P(int x, int y) {
    return static_cast<uint16_t>(0x100 * (y + 1) + x + 1);
}
constexpr uint16_t kKey = 0xF81F;   // magenta in 565
constexpr uint16_t kBack = 0x0841;  // what a target holds before a blit

using Grid = std::vector<std::vector<uint16_t>>;

inline Grid GridOf(const CKezDDSurface& surface) {
    Grid grid;
    const KezSurface16* s = surface.GetSurface();
    if (!s) return grid;
    for (int y = 0; y < s->height; ++y)
        grid.emplace_back(s->pixels + static_cast<size_t>(y) * s->pitch,
                          s->pixels + static_cast<size_t>(y) * s->pitch + s->width);
    return grid;
}

inline void Fill(CKezDDSurface& surface, uint16_t value) {
    const KezSurface16* s = surface.GetSurface();
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) s->pixels[y * s->pitch + x] = value;
}

inline void FillPattern(CKezDDSurface& surface) {
    const KezSurface16* s = surface.GetSurface();
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) s->pixels[y * s->pitch + x] = P(x, y);
}

inline uint16_t At(const CKezDDSurface& surface, int x, int y) {
    const KezSurface16* s = surface.GetSurface();
    return s->pixels[y * s->pitch + x];
}

inline DrawEntry16 Entry(int32_t type, KezRect source, KezRect destination) {
    DrawEntry16 e;
    e.type = type;
    e.source = source;
    e.destination = destination;
    return e;
}

}  // namespace dd16test
