// The font sheets: every glyph drawn exactly where the game's font tables look for it (the fixed
// font, the proportional fonts, the ending font), and the digit, caption, area and grade sheets
// whose cells the drawing code cuts.
#include <algorithm>
#include <string>

#include "src/base/Fonts.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

// A glyph filling its cell: the largest size whose ink fits, centred, over what the sheet already
// shows there (a cell of black would punch a hole in an area's disc, which an added mark then
// shows through).
void Glyph(Picture& sheet, int x, int y, int w, int h, const std::string& text, Rgb colour, int maxSize) {
    Picture cell = sheet.Crop(x, y, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    Label(cell, 0, 0, w, h, text, colour, maxSize);
    sheet.Blit(cell, x, y);
}

// A proportional sheet by PropFontMetrics: capitals, digits and the signs the table places;
// lower case shares the capitals' cells, and the blank cell shares the one of "!".
Picture PropFontSheet(Rgb colour) {
    Picture sheet(128, 144);
    for (int c = '!'; c <= 'Z'; ++c) {
        const PropGlyph& g = PropFontMetrics[static_cast<size_t>(c - kPropFontFirstChar)];
        // The blank cell (88, 96, 8) belongs to no character of its own.
        if (g.x == 88 && g.y == 96 && c != '!') continue;
        Glyph(sheet, g.x, g.y, g.width, g.height, std::string(1, static_cast<char>(c)), colour, 24);
    }
    return sheet;
}

Picture FixedFontSheet(Rgb colour) {
    Picture sheet(256, 192);
    for (int c = kFixedFontFirstChar + 1; c < kFixedFontFirstChar + kFixedFontCharCount; ++c) {
        const int glyph = FixedFontCharMap[c - kFixedFontFirstChar];
        if (glyph < 0 || c == '0') continue;  // "0" shares the glyph of "O"
        const FixedFontGlyph& g = FixedFontGlyphs[glyph];
        Glyph(sheet, g.x, g.y, g.width, g.height, std::string(1, static_cast<char>(c)), colour, 34);
    }
    return sheet;
}

// The ending font: 27 x 32 cells on a 32-pixel grid, eight columns and eight rows a sheet. Glyph
// code k (1-94) is the character 32 + k: its font row k / 16 and column k % 16, the columns 8-15
// on the odd sheet. Sheets 2-9 carry no characters; their cells show their place.
void AddEndingFont(SampleSet& set) {
    for (int sheet = 0; sheet < 10; ++sheet) {
        Picture p(256, 256);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                const int code = 16 * row + 8 * sheet + column;
                if (sheet < 2) {
                    if (row < 6 && code > 0 && code < 95)
                        Glyph(p, 32 * column, 32 * row, 27, 32, std::string(1, static_cast<char>(32 + code)),
                              {250, 240, 200}, 30);
                } else {
                    p.FrameRect(32 * column, 32 * row, 27, 32, 1, {90, 90, 120});
                    Label(p, 32 * column + 2, 32 * row + 2, 23, 28, std::to_string(sheet), {140, 140, 170},
                          12);
                }
            }
        set.AddImage("edfont_" + std::to_string(sheet), p);
    }
}

void AddCaptionSheets(SampleSet& set) {
    // The start banner's five letters (64-pixel cells) and its closing sign.
    Picture letters(208, 128);
    const int cells[5][2] = {{0, 0}, {68, 0}, {136, 0}, {12, 64}, {80, 64}};
    for (int i = 0; i < 5; ++i)
        Glyph(letters, cells[i][0], cells[i][1], 64, 64, std::string(1, "READY"[i]), {255, 220, 80}, 64);
    set.AddImage("gmfontx0", letters);
    set.AddImage("gmfontx1", TextStrip(176, 64, "GO!", {255, 120, 60}, kBlack, true));
    // The round-end captions: five winner glyphs (the last two share a cell), four loser pieces.
    Picture win(256, 64), lose(256, 64);
    const int winCells[4][2] = {{4, 80}, {88, 64}, {156, 64}, {224, 32}};
    for (int i = 0; i < 4; ++i)
        Glyph(win, winCells[i][0], 0, winCells[i][1], 64, std::string(1, "WIN!"[i]), {255, 230, 90}, 64);
    const int loseCells[4][2] = {{0, 62}, {62, 64}, {128, 64}, {192, 64}};
    for (int i = 0; i < 4; ++i)
        Glyph(lose, loseCells[i][0], 0, loseCells[i][1], 64, std::string(1, "LOSE"[i]), {120, 160, 255}, 64);
    set.AddImage("gmfontx3", win);
    set.AddImage("gmfontx2", lose);
}

void AddDigitSheets(SampleSet& set) {
    // Score digits 16 x 24 (five a row), then the small digits 13 wide in the row y 48-64.
    Picture digits(144, 64);
    for (int d = 0; d < 10; ++d) {
        Glyph(digits, 16 * (d % 5), 24 * (d / 5), 16, 24, std::to_string(d), {255, 240, 120}, 26);
        Glyph(digits, 13 * d, 48, d ? 13 : 12, 16, std::to_string(d), {255, 255, 255}, 18);
    }
    set.AddImage("bwfont00", digits);

    // The route map's areas: 40 x 40 cells, six a row; area 26 is the secret one.
    Picture areas(240, 200);
    for (int a = 0; a < 27; ++a) {
        const int x = 40 * (a % 6), y = 40 * (a / 6);
        FillDisc(areas, x + 20, y + 20, 19, Shade(WheelColour(a), 80));
        Glyph(areas, x + 6, y + 6, 28, 28, a < 26 ? std::string(1, static_cast<char>('A' + a)) : "?", kWhite,
              30);
    }
    set.AddImage("fontmap", areas);

    // Challenge grades A-E, 72 x 48 cells, three a row.
    Picture grades(216, 96);
    for (int g = 0; g < 5; ++g)
        Glyph(grades, 72 * (g % 3), 48 * (g / 3), 72, 48, std::string(1, static_cast<char>('A' + g)),
              WheelColour(2 * g), 46);
    set.AddImage("font_ch2", grades);
}

void GenerateFonts(SampleSet& set) {
    set.AddImage("font", PropFontSheet({255, 255, 255}));
    set.AddImage("font_R", PropFontSheet({255, 200, 80}));
    set.AddImage("tfont0", PropFontSheet({200, 230, 255}));
    set.AddImage("gmfont10", FixedFontSheet({255, 255, 255}));
    AddEndingFont(set);
    AddCaptionSheets(set);
    AddDigitSheets(set);
}

const Registrar kFonts("fonts", GenerateFonts);

}  // namespace
