#include "src/base/Fonts.h"

#include <optional>

#include "src/base/GrpSystem.h"

// clang-format off
const int16_t FixedFontCharMap[kFixedFontCharCount] = {
    //  sp   !   "   #   $   %   &   '   (   )   *   +   ,   -   .   /
        -1, 35, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    //   0   1   2   3   4   5   6   7   8   9   :   ;   <   =   >   ?
        14, 26, 27, 28, 29, 30, 31, 32, 33, 34, -1, -1, -1, -1, -1, 36,
    //   @   A   B   C   D   E   F   G   H   I   J   K   L   M   N   O
        -1,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14,
    //   P   Q   R   S   T   U   V   W   X   Y   Z   [   \   ]   ^   _
        15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, -1, -1, -1, -1, -1,
};

const FixedFontGlyph FixedFontGlyphs[kFixedFontGlyphCount] = {
    {0, 0, 32, 32},    {32, 0, 32, 32},   {64, 0, 32, 32},   {96, 0, 32, 32},     // A B C D
    {128, 0, 32, 32},  {160, 0, 32, 32},  {192, 0, 32, 32},  {224, 0, 32, 32},    // E F G H
    {80, 128, 19, 32}, {0, 32, 32, 32},   {32, 32, 32, 32},  {64, 32, 32, 32},    // I J K L
    {0, 128, 40, 32},  {96, 32, 32, 32},  {128, 32, 32, 32}, {160, 32, 32, 32},   // M N O/0 P
    {128, 128, 32, 37}, {192, 32, 32, 32}, {224, 32, 32, 32}, {0, 64, 32, 32},    // Q R S T
    {32, 64, 32, 32},  {64, 64, 32, 32},  {40, 128, 40, 32}, {96, 64, 32, 32},    // U V W X
    {128, 64, 32, 32}, {160, 64, 32, 32}, {224, 96, 24, 32}, {224, 64, 32, 32},   // Y Z 1 2
    {0, 96, 32, 32},   {32, 96, 32, 32},  {64, 96, 32, 32},  {96, 96, 32, 32},    // 3 4 5 6
    {128, 96, 32, 32}, {160, 96, 32, 32}, {192, 96, 32, 32},                      // 7 8 9
    {104, 128, 16, 32}, {192, 64, 32, 32},                                        // ! ?
};
// clang-format on

namespace {

constexpr PropGlyph Cell(int x, int y, int width, int advance) {
    return PropGlyph{static_cast<uint16_t>(x),       static_cast<uint16_t>(y),
                     static_cast<uint16_t>(width),   24,
                     static_cast<uint16_t>(advance), 24};
}

// The table as the sheet lays it out; characters not named get the blank cell.
constexpr std::array<PropGlyph, kPropFontCharCount> MakePropFontMetrics() {
    std::array<PropGlyph, kPropFontCharCount> t{};
    auto at = [&t](char c) -> PropGlyph& { return t[static_cast<size_t>(c - kPropFontFirstChar)]; };
    for (PropGlyph& g : t) g = Cell(88, 96, 8, 8);
    at(' ') = PropGlyph{127, 127, 1, 1, 16, 24};
    at('!') = Cell(88, 96, 10, 10);
    at('%') = Cell(0, 120, 16, 16);
    at('&') = Cell(32, 120, 16, 16);
    at('@') = Cell(16, 120, 16, 16);
    at('(') = Cell(64, 120, 12, 12);
    at(')') = Cell(80, 120, 12, 12);
    at('-') = Cell(48, 120, 16, 16);
    at('.') = Cell(120, 96, 8, 8);
    at(':') = Cell(88, 96, 16, 16);
    at('?') = Cell(72, 96, 16, 16);
    for (int d = 1; d <= 8; ++d) at(static_cast<char>('0' + d)) = Cell(16 * (d - 1), 0, 16, 16);
    at('9') = Cell(0, 24, 16, 16);
    at('0') = Cell(16, 24, 16, 16);
    // Capitals; the lower-case records are copies of them.
    constexpr struct {
        char c;
        int x, y, width, advance;
    } kLetters[] = {
        {'A', 32, 24, 16, 16}, {'B', 48, 24, 16, 16},  {'C', 64, 24, 16, 16}, {'D', 80, 24, 16, 16},
        {'E', 96, 24, 16, 16}, {'F', 112, 24, 16, 16}, {'G', 0, 48, 16, 16},  {'H', 16, 48, 16, 16},
        {'I', 104, 96, 9, 8},  {'J', 40, 48, 16, 16},  {'K', 56, 48, 16, 16}, {'L', 72, 48, 16, 16},
        {'M', 88, 48, 20, 20}, {'N', 112, 48, 16, 16}, {'O', 0, 72, 16, 16},  {'P', 16, 72, 16, 16},
        {'Q', 32, 72, 16, 16}, {'R', 48, 72, 16, 16},  {'S', 64, 72, 16, 16}, {'T', 80, 72, 16, 16},
        {'U', 96, 72, 16, 16}, {'V', 112, 72, 16, 16}, {'W', 0, 96, 20, 20},  {'X', 24, 96, 16, 16},
        {'Y', 40, 96, 16, 16}, {'Z', 56, 96, 16, 16},
    };
    for (const auto& l : kLetters) {
        at(l.c) = Cell(l.x, l.y, l.width, l.advance);
        at(static_cast<char>(l.c - 'A' + 'a')) = at(l.c);
    }
    return t;
}

// The glyph of c, or null when the table does not reach that far.
const PropGlyph* PropGlyphOf(unsigned char c, std::span<const PropGlyph> table, int firstChar) {
    const size_t index = static_cast<uint8_t>(c - firstChar);
    return index < table.size() ? &table[index] : nullptr;
}

// Queues each glyph into its box (with the alpha when one is given) and returns the width.
int QueuePropString(int x, int y, std::optional<int> alpha, const char* text,
                    std::span<const PropGlyph> table, int firstChar, int slot, int layer) {
    int pen = x;
    for (const char* p = text; p && *p; ++p) {
        const PropGlyph* g = PropGlyphOf(static_cast<unsigned char>(*p), table, firstChar);
        if (!g) continue;
        const KezRect source{g->x, g->y, g->x + g->width, g->y + g->height};
        const int cx = pen + g->advance / 2;
        const int cy = y + g->boxHeight / 2;
        if (alpha)
            GrpDrawSpriteBoxAlpha(cx, cy, g->advance, g->boxHeight, *alpha, slot, &source, layer);
        else
            GrpDrawSpriteBox(cx, cy, g->advance, g->boxHeight, slot, &source, layer);
        pen += g->advance;
    }
    return pen - x;
}

}  // namespace

const std::array<PropGlyph, kPropFontCharCount> PropFontMetrics = MakePropFontMetrics();

int DrawFontString(int x, int y, int alpha, const char* text, int slot, int layer) {
    int pen = x;
    for (const char* p = text; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ') {
            pen += kFixedFontSpace;
            continue;
        }
        if (c < kFixedFontFirstChar || c >= kFixedFontFirstChar + kFixedFontCharCount) continue;
        const int glyph = FixedFontCharMap[c - kFixedFontFirstChar];
        if (glyph < 0) continue;
        const FixedFontGlyph& g = FixedFontGlyphs[glyph];
        const KezRect source{g.x, g.y, g.x + g.width, g.y + g.height};
        // The centre in whole pixels: odd sizes take the truncated half.
        const int cx = pen + g.width / 2, cy = y + g.height / 2;
        GrpDrawSpriteAlpha(alpha, slot, static_cast<float>(cx), static_cast<float>(cy), &source, layer);
        pen += g.width;
    }
    return pen - x;
}

void DrawPropString(int x, int y, const char* text, std::span<const PropGlyph> table, int firstChar, int slot,
                    int layer) {
    QueuePropString(x, y, std::nullopt, text, table, firstChar, slot, layer);
}

void DrawPropStringAlpha(int x, int y, int alpha, const char* text, std::span<const PropGlyph> table,
                         int firstChar, int slot, int layer) {
    QueuePropString(x, y, alpha, text, table, firstChar, slot, layer);
}

int PropStringWidth(const char* text, std::span<const PropGlyph> table, int firstChar) {
    int width = 0;
    for (const char* p = text; p && *p; ++p) {
        const PropGlyph* g = PropGlyphOf(static_cast<unsigned char>(*p), table, firstChar);
        if (g) width += g->advance;
    }
    return width;
}
