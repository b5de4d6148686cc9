// What the option screen's pages share: the menu input of one frame, text in the option fonts,
// the page slides, the ranking rows, and the steps and drawing of the pages kept in their own
// files (sound settings, name entry, ranking pages).
#pragma once

#include <cstdint>

#include "src/base/SaveData.h"

// Player 1's presses of this frame; each binding is tested once, so a new Enter counts once.
struct MenuInput {
    bool decide, cancel, up, down, left, right;
};
MenuInput ReadMenuInput();

// Moves v one down for `less` and one up for `more`, staying within lo..hi; true when it moved.
bool StepWithin(int& v, bool less, bool more, int lo, int hi);

// Text in the option screen's proportional font at its layer, highlighted or not.
void DrawOptionText(int x, int y, const char* text, bool highlight);
int OptionTextWidth(const char* text);
// A stored name as text of three characters; a byte the font has no glyph for shows as a space.
void StoredNameText(const uint8_t name[3], char out[4]);

// How far right of its place a page is drawn on frame `counter`: it comes in from the right edge
// over counters 0..inEnd, rests, and leaves to the left over the 10 counters from outStart.
int PageSlideX(int counter, int inEnd, int outStart);
enum {
    kPageWait = 11,  // the waiting counter of the pages that slide in over 1-10
    kPageOut = 20,
    kPageBack = 30,  // the main menu returns
};

// Where the pages show the description ticker: the plate's top-left (1/16 pixel) and layer.
enum {
    kOptionTickerX = 192 * 16,
    kOptionTickerY = 444 * 16,
    kOptionTickerLayer = 14,
};

// The frame and its pieces in place (modes whose pages show no opening), or off and hidden.
void PlaceOptionFrame(bool shown);
// Back to the main menu from a page.
void ReturnToMainMenu();
// The ranking index's title at (x, y); five rows with their labels, names, values and icons,
// moved by (dx, dy[row]).
void DrawRankingTitle(int index, int x, int y);
void DrawRankingRows(const RankingEntry* table, bool challenge, int dx, const int dy[kRankingRowCount]);

// Sound setting (state 9, page 6).
void StepSoundSetting();
void DrawSoundSetting();
// Name entry after a game (mode 1: states 12 and 13, pages 9 and 10).
void SetUpNameEntryMode();
void StepNameEntry();
void DrawNameEntry();
// Ranking pages (states 13 and 14, page 10).
void SetUpAttractRankingPages(int set);
void StepRankingPage();
void DrawRankingPage();
