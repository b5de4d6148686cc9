/*
 * Gives a finished game's result its ranking row and lets the player spell the name for it.
 * RunNameEntry drives the option screen and then a fade; the set-up, step and draw functions share
 * optState, optPage and the entry variables with it. The row is inserted at set-up and the name is
 * written into it only when OK is chosen. After that, or at once for a result that does not rank,
 * the state moves on to the ranking page.
 */
#include "src/screens/NameEntry.h"

#include <cstring>

#include "src/base/Fonts.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/OptionPages.h"
#include "src/screens/OptionScreen.h"
#include "src/screens/Rankings.h"
#include "src/screens/TitleSetSlots.h"

// Three characters hold the longest entry, OK, and its terminator. The first 44 fill the grid by
// rows, so M, glyph 12, is in row 1, column 1.
const char kNameGlyphs[kNameGlyphCount][3] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3",
    "4", "5", "6", "7", "8", "9", ".", " ", "-", "!", "?", "&", "@", "%", "OK",
};

int rankPos = kRankNotRanked;
RankingEntry* rankTable = nullptr;
int rankPageIndex = 0;
uint8_t letterCount = 0;
// Unfilled places stay spaces, and there is no terminator, so this cannot be used as a string.
uint8_t entryLetters[kNameLetters] = {' ', ' ', ' '};
int16_t gridColumn = 0;
int16_t gridRow = 0;
int gridIndex = 0;

namespace {

constexpr SeId kSeNameStored = 18;
constexpr SeId kSeNothingToDelete = 32;
constexpr int kSlotCursorFrame = 87;
constexpr int kCursorFrameSize = 48;  // the frame picture, stretched over what it marks

constexpr int kLetterX = 192;
constexpr int kEntryY = 156;
constexpr int kGridX = 112;
constexpr int kGridY = 216;
constexpr int kGridPitch = 40;
constexpr int kOkX = 304;
constexpr int kOkY = 394;

int nameEntryStep = 0;

// Narrow glyphs sit a little right, wide ones a little left, so each looks centred in its cell.
int GlyphNudge(int k) {
    // I, the full stop and the exclamation mark move right; M and W move left.
    switch (k) {
        case 8:
        case 36:
        case 39:
            return 4;
        case 12:
        case 22:
            return -2;
        default:
            return 0;
    }
}

// A rejected name is replaced by AAA, and the entry carries on without asking again. OK may come
// before three letters are set, in which case the remaining places are stored as spaces.
void StoreName() {
    if (IsRejectedName(entryLetters)) std::memset(entryLetters, 'A', sizeof entryLetters);
    RequestSE(kSeNameStored);
    std::memcpy(rankTable[rankPos].name, entryLetters, sizeof entryLetters);
    optState = kOptResultPage;
    optPage = kPageRanking;
    optCounter = 0;
}

void Decide() {
    if (gridIndex == kNameGlyphOk) {
        StoreName();
        return;
    }
    const uint8_t glyph = static_cast<uint8_t>(kNameGlyphs[gridIndex][0]);
    // The first two letters append and leave the cursor where it is. letterCount is 3 only while
    // the cursor is on OK, so a glyph is never added to a full name.
    if (letterCount < kNameLetters - 1) {
        entryLetters[letterCount++] = glyph;
    } else {
        // The third letter completes the name: the cursor goes to OK.
        entryLetters[kNameLetters - 1] = glyph;
        letterCount = kNameLetters;
        gridRow = kNameOkRow;
    }
    RequestSE(kSeDecide);
}

void Cancel() {
    if (letterCount == 0) {
        RequestSE(kSeNothingToDelete);
        return;
    }
    // Deleting on OK leaves the cursor there, so the shortened name can still be stored.
    entryLetters[--letterCount] = ' ';
    RequestSE(kSeCancel);
}

void MoveCursor(const MenuInput& in) {
    // OK is alone on its row, so left and right do nothing there. gridColumn is kept, and leaving
    // the row returns to the same column.
    if (gridRow != kNameOkRow) {
        if (in.right) {
            gridColumn = static_cast<int16_t>(gridColumn == kNameGridColumns - 1 ? 0 : gridColumn + 1);
            RequestSE(kSeCursor);
        }
        if (in.left) {
            gridColumn = static_cast<int16_t>(gridColumn == 0 ? kNameGridColumns - 1 : gridColumn - 1);
            RequestSE(kSeCursor);
        }
    }
    if (!in.up && !in.down) return;
    // The five rows form a ring: up from row 0 reaches OK, and down from OK reaches row 0.
    if (in.up) gridRow = static_cast<int16_t>(gridRow == 0 ? kNameOkRow : gridRow - 1);
    if (in.down) gridRow = static_cast<int16_t>(gridRow == kNameOkRow ? 0 : gridRow + 1);
    // Leaving OK reopens the third place.
    if (letterCount == kNameLetters) {
        letterCount = kNameLetters - 1;
        entryLetters[kNameLetters - 1] = ' ';
    }
    RequestSE(kSeCursor);
}

void DrawCursorFrame(int cx, int cy, int width, int height, int layer) {
    const KezRect source{0, 0, kCursorFrameSize, kCursorFrameSize};
    GrpDrawSpriteBox(cx, cy, width, height, TitleSetSlot(kSlotCursorFrame), &source, layer);
}

}  // namespace

void SetUpNameEntryMode() {
    rankTable = GetRankingTable(0);
    // The position is looked up before the row goes in, and the test below keeps a result without
    // a place from being used as an index into the five rows.
    rankPos = FindRankPosition();
    PlaceOptionFrame(true);
    optCounter = 0;
    if (rankPos >= kRankNotRanked) {
        optState = kOptResultPage;
        optPage = kPageRanking;
        return;
    }
    optState = kOptNameEntry;
    optPage = kPageNameEntry;
    // The row takes its value and character now; StoreName fills in the name through the same
    // rankTable and rankPos.
    InsertRankingRow(rankTable, rankPos, GetRankingValue(), static_cast<uint8_t>(g_shooter[0].character));
    letterCount = 0;
    std::memset(entryLetters, ' ', sizeof entryLetters);
    gridColumn = 0;
    gridRow = 0;
    gridIndex = 0;
}

void StepNameEntry() {
    const MenuInput in = ReadMenuInput();
    if (in.decide)
        Decide();
    else if (in.cancel)
        Cancel();
    else
        MoveCursor(in);
    // Worked out after the input, so a press of OK acts on the glyph that was under the cursor at
    // the end of the previous step. Row 2, column 3 gives 25, the letter Z.
    gridIndex = gridRow == kNameOkRow ? kNameGlyphOk : gridRow * kNameGridColumns + gridColumn;
}

void DrawNameEntry() {
    static const char* const kRankLabels[kRankingRowCount] = {"1st", "2nd", "3rd", "4th", "5th"};
    DrawOptionText(120, kEntryY, kRankLabels[rankPos], false);
    for (int i = 0; i < letterCount; ++i) {
        // Each letter is drawn as a string of its own, 16 pixels apart, to supply the terminator
        // that entryLetters lacks.
        const char letter[2] = {static_cast<char>(entryLetters[i]), 0};
        DrawOptionText(kLetterX + 16 * i, kEntryY, letter, false);
    }
    const bool onGrid = gridIndex != kNameGlyphOk;
    // The glyph under the cursor is previewed, highlighted, in the next free place.
    if (onGrid && letterCount < kNameLetters)
        DrawOptionText(kLetterX + 16 * letterCount, kEntryY, kNameGlyphs[gridIndex], true);

    char value[32];
    FormatRankingValue(value, sizeof value, rankTable[rankPos].value, g_stage.gameType == kGameChallenge,
                       true);
    DrawOptionText(312, kEntryY, value, false);
    DrawCharacterIcon(264 - 320, 168 - 256, kOptionFontLayer, 128, rankTable[rankPos].character);

    // Glyph 12 lands at x 112 + 40 - 2 = 150 and y 216 + 40 = 256.
    for (int k = 0; k < kNameGlyphOk; ++k)
        DrawOptionText(kGridX + kGridPitch * (k % kNameGridColumns) + GlyphNudge(k),
                       kGridY + kGridPitch * (k / kNameGridColumns), kNameGlyphs[k], k == gridIndex);
    DrawOptionText(kOkX, kOkY, kNameGlyphs[kNameGlyphOk], !onGrid);

    if (onGrid)
        DrawCursorFrame(kGridX + kGridPitch * gridColumn + 8, kGridY + kGridPitch * gridRow + 12, 40, 40, 11);
    else
        DrawCursorFrame(kOkX + OptionTextWidth("OK") / 2, kOkY + 12, 56, 40, 11);
    // A second, smaller frame marks the place to be filled and disappears once the name is
    // complete.
    if (letterCount < kNameLetters)
        DrawCursorFrame(kLetterX + 16 * letterCount + 8, kEntryY + 12, 24, 32, 13);
}

// The set-up call must come first, as it resets the option phase and nameEntryStep. The option
// screen keeps running during the fade, so its picture stays up until the screen is black.
int RunNameEntry(int init) {
    if (init) {
        InputSetRepeatNone();
        optPhase = kOptPhaseStarting;
        RunOptionScreen(kOptionNameEntry, 1);
        nameEntryStep = 0;
        return 0;
    }
    RunOptionScreen(kOptionNameEntry, 0);
    if (nameEntryStep == 0) {
        if (optPhase == kOptPhaseFinished) {
            StartFadeDefault(&g_fadeStatus);
            nameEntryStep = 1;
        }
        return 0;
    }
    return g_fadeStatus == kFadeBlack ? 1 : 0;
}
