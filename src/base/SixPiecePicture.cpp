/*
 * Loads and draws pictures too large for one texture as a grid of six pieces. Piece n sits in
 * column n % 3 and row n / 3, and the drawing functions share the same column offsets and widths.
 * Sprites are positioned by their centres, so each edge position is turned into a centre before it
 * is queued.
 */
#include "src/base/SixPiecePicture.h"

#include <cstdio>

#include "src/base/GrpSystem.h"

namespace {

constexpr int kPieceHeight = 256;
constexpr int kPieceLeft[3] = {0, 256, 512};
constexpr int kPieceWidth[3] = {256, 256, 128};

// The last column uses only the left 128 pixels of its texture.
KezRect PieceSource(int column) {
    return KezRect{0, 0, kPieceWidth[column], kPieceHeight};
}

// The centre of piece `column` of a grid whose left edge is at x.
int PieceCentreX(int column, int x) {
    // For column 2 at x = 0 this is 512 + 64 = 576.
    return x + kPieceLeft[column] + kPieceWidth[column] / 2;
}

}  // namespace

int LoadSixPieceImage(int firstSlot, const char* folder, const char* name, int colorKey) {
    if (!name) return 0;
    for (int piece = 0; piece < kSixPieceCount; ++piece) {
        char pieceName[64];
        int length = std::snprintf(pieceName, sizeof pieceName, "%s_%d", name, piece);
        // A cut-off name could match another image, so it counts as a failure. With two characters
        // for the suffix, names of up to 61 characters fit. Pieces loaded before a failure stay in
        // their slots.
        if (length < 0 || static_cast<size_t>(length) >= sizeof pieceName) return 0;
        if (!GrpLoadTexture(firstSlot + piece, folder, pieceName, colorKey)) return 0;
    }
    return 1;
}

void DrawBackground(int firstSlot, int layer) {
    for (int piece = 0; piece < kSixPieceCount; ++piece) {
        const int column = piece % 3;
        const KezRect source = PieceSource(column);
        // The two rows have their centres at -16 + 128 = 112 and 368.
        GrpDrawSprite(PieceCentreX(column, 0), kSixPieceTop + kPieceHeight * (piece / 3) + kPieceHeight / 2,
                      firstSlot + piece, &source, layer);
    }
}

void DrawBackgroundAlpha(int firstSlot, int alpha, int layer) {
    for (int piece = 0; piece < kSixPieceCount; ++piece) {
        const int column = piece % 3;
        const KezRect source = PieceSource(column);
        const int cy = kSixPieceTop + kPieceHeight * (piece / 3) + kPieceHeight / 2;
        GrpDrawSpriteAlpha(alpha, firstSlot + piece, static_cast<float>(PieceCentreX(column, 0)),
                           static_cast<float>(cy), &source, layer);
    }
}

void DrawBackgroundScrolled(int firstSlot, int dx, int dy, int layer) {
    for (int row = 0; row < 2; ++row) {
        const int top = dy + kPieceHeight * row;
        // A piece that only touches the screen edge shows nothing: a row with its top at -256 ends
        // at 0 and is skipped, one at -255 is still drawn.
        if (top <= -kPieceHeight || top >= 480) continue;
        for (int column = 0; column < 3; ++column) {
            const int left = dx + kPieceLeft[column];
            if (left <= -kPieceWidth[column] || left >= 640) continue;
            const KezRect source = PieceSource(column);
            GrpDrawSprite(PieceCentreX(column, dx), top + kPieceHeight / 2, firstSlot + 3 * row + column,
                          &source, layer);
        }
    }
}
