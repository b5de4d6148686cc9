// The bitmap font of the 3D device's debug text.
#pragma once

#include <cstdint>

namespace plat {

constexpr int kGfxFontFirst = 32;  // the glyph of ' '; characters outside the table draw as '?'
constexpr int kGfxFontGlyphCount = 95;
constexpr int kGfxFontCellWidth = 8;
constexpr int kGfxFontCellHeight = 10;

extern const uint8_t kGfxFontGlyphs[kGfxFontGlyphCount][kGfxFontCellHeight];

}  // namespace plat
