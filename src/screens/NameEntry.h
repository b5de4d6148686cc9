// The name entry after a game that ranks: the result takes its row in the game's ranking table
// and the player spells three letters on a grid of glyphs; the table is shown after. It runs in
// the option screen (mode 1) with its frame and fonts. A result that does not rank shows the
// table at once.
#pragma once

#include <cstdint>

#include "src/base/SaveData.h"

enum {
    kNameGlyphCount = 45,
    kNameGridColumns = 11,
    kNameGridRows = 4,
    kNameGlyphOk = 44,  // the OK button, alone on the grid's row 4
    kNameOkRow = 4,
    kNameLetters = 3,
};
// Glyph k of the grid (k = row * 11 + column); the last is the OK button.
extern const char kNameGlyphs[kNameGlyphCount][3];

// The entry's state, kept between frames (and shared with the ranking pages).
extern int rankPos;              // the row the result took, 0-4, or 5 when it did not rank
extern RankingEntry* rankTable;  // the five rows shown
extern int rankPageIndex;        // the ranking index shown by the attract pages
extern uint8_t letterCount;      // 0-3
extern uint8_t entryLetters[kNameLetters];
extern int16_t gridColumn;  // 0-10
extern int16_t gridRow;     // 0-4, 4 the OK button
extern int gridIndex;       // the glyph under the cursor, 44 on the OK row

// init 1 sets up (0). init 0 runs a frame: 1 once the screen has gone black after the player
// finished, else 0.
int RunNameEntry(int init);
