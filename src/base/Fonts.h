// The two bitmap fonts of the game's pictures: a fixed-cell font of capital letters, digits, "!"
// and "?" on a 32-pixel grid, and proportional fonts whose glyphs a metrics table places on their
// sheet. Both draw through the queued draw calls; (x, y) is the top-left corner of the text.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// --- fixed font -------------------------------------------------------------------------------

struct FixedFontGlyph {
    int16_t x, y, width, height;  // the glyph's place on the font texture, pixels
};
enum {
    kFixedFontFirstChar = 0x20,
    kFixedFontCharCount = 64,  // space to underscore
    kFixedFontGlyphCount = 37,
    kFixedFontSpace = 16,  // the pen step of a space
};
// Character - 0x20 -> glyph number, or -1 for none.
extern const int16_t FixedFontCharMap[kFixedFontCharCount];
extern const FixedFontGlyph FixedFontGlyphs[kFixedFontGlyphCount];

// Draws the text glyph by glyph, each advancing the pen by its width; a space advances 16.
// Characters without a glyph (lower case among them) are skipped without advancing. Returns the
// width drawn.
int DrawFontString(int x, int y, int alpha, const char* text, int slot, int layer);

// --- proportional fonts -----------------------------------------------------------------------

// One glyph of a metrics table: its place on the font texture and the box it is drawn into, whose
// width is also the pen step. A source of the box's size is drawn as it is, others stretched.
struct PropGlyph {
    uint16_t x, y, width, height;
    uint16_t advance, boxHeight;
};
enum { kPropFontFirstChar = 0x20, kPropFontCharCount = 96 };
// The game's metrics table: characters 0x20 to 0x7F in 24-pixel boxes; lower case shares the
// capitals' glyphs.
extern const std::array<PropGlyph, kPropFontCharCount> PropFontMetrics;

// Character c takes table[(c - firstChar) mod 256]; a character beyond the end of the table is
// skipped without advancing, so a text from outside (a ranking name) cannot read past it.
void DrawPropString(int x, int y, const char* text, std::span<const PropGlyph> table, int firstChar, int slot,
                    int layer);
void DrawPropStringAlpha(int x, int y, int alpha, const char* text, std::span<const PropGlyph> table,
                         int firstChar, int slot, int layer);
// The sum of the advances, by the same rule.
int PropStringWidth(const char* text, std::span<const PropGlyph> table, int firstChar);
