/*
 * Supports animated stage backgrounds by loading their pictures and drawing them moved, turned,
 * faded or cut. LoadPictures fills consecutive texture slots and notes the base under the
 * background's number in s_base, where Base finds it for later calls. The draw helpers keep no
 * state: the caller passes slots, positions and layer each time, and the six-piece helpers share
 * one grid of three columns and two rows. CrossFade carries its own counters, and its owner steps
 * it with Advance.
 */
#include "src/play/StageBgKit.h"

#include <algorithm>

#include "src/base/SixPiecePicture.h"

namespace stagebg {

namespace {

int s_base[kStageBgCount] = {};

constexpr int kPieceHeight = 256;

}  // namespace

int LoadPictures(int number, int base, const BgPicture* list, int count) {
    // The base is stored before any picture loads, so Base returns it even after a failed load.
    if (number >= 0 && number < kStageBgCount) s_base[number] = base;
    int slot = base;
    for (int i = 0; i < count; ++i) {
        const BgPicture& picture = list[i];
        const int loaded = picture.pieces == 6 ? LoadSixPieceImage(slot, nullptr, picture.name, picture.keyed)
                                               : GrpLoadTexture(slot, nullptr, picture.name, picture.keyed);
        if (!loaded) return 0;
        // A six-piece picture at slot b fills b to b + 5, so the next picture starts at b + 6.
        slot += picture.pieces;
    }
    if (base == kStageBgBase) ReleaseBGSlots(slot - base);
    return 1;
}

int Base(int number) {
    // A number in range that was never loaded gives 0; only a number out of range gives
    // kStageBgBase.
    return number >= 0 && number < kStageBgCount ? s_base[number] : kStageBgBase;
}

void DrawTurnedRect(int slot, const KezRect& source, int left, int top, int right, int bottom, int pivotX,
                    int pivotY, int angle, int alpha, int layer) {
    BgPoint corners[4] = {{left, top, 0, 0}, {right, top, 0, 0}, {right, bottom, 0, 0}, {left, bottom, 0, 0}};
    const BgPoint pivot{pivotX, pivotY, 0, 0};
    RotatePoints(corners, corners, &pivot, angle, 4);
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        // Px shifts, so negative positions round down: -24 (-1.5 px) becomes -2.
        x[i] = static_cast<float>(Px(corners[i].x));
        y[i] = static_cast<float>(Px(corners[i].y));
    }
    GrpDrawSpriteQuad(x, y, alpha, slot, &source, layer);
}

void DrawTurnedBox(int slot, const KezRect& source, int width, int height, int x, int y, int angle, int alpha,
                   int layer) {
    // Half a size in 1/16 px is 8 times the pixels: a width of 64 spans -512 to 512.
    DrawTurnedRect(slot, source, -8 * width, -8 * height, 8 * width, 8 * height, x, y, angle, alpha, layer);
}

void DrawSixPieceAlphaAt(int firstSlot, int dx, int dy, int alpha, int layer) {
    for (int piece = 0; piece < 6; ++piece) {
        const int column = piece % 3;
        const int left = dx + kPieceLeft[column], top = dy + kPieceHeight * (piece / 3);
        // With dx = -300 the first column ends at -44 and is skipped, while the second starts at
        // -44 and is drawn.
        if (left >= 640 || left + kPieceWidth[column] <= 0 || top >= 480 || top + kPieceHeight <= 0) continue;
        const KezRect source{0, 0, kPieceWidth[column], kPieceHeight};
        GrpDrawSpriteAlpha(alpha, firstSlot + piece, Pixel(left + kPieceWidth[column] / 2),
                           Pixel(top + kPieceHeight / 2), &source, layer);
    }
}

void DrawSixPieceTinted(int firstSlot, const GrpColor& colour, int layer) {
    for (int piece = 0; piece < 6; ++piece) {
        const int column = piece % 3;
        const int top = kSixPieceTop + kPieceHeight * (piece / 3);
        const KezRect dest{kPieceLeft[column], top, kPieceLeft[column] + kPieceWidth[column],
                           top + kPieceHeight};
        const KezRect source{0, 0, kPieceWidth[column], kPieceHeight};
        GrpDrawSpriteRectTint(&dest, 128, &colour, firstSlot + piece, &source, layer);
    }
}

void DrawSixPieceBetween(int firstSlot, int fromX, int toX, int layer) {
    for (int piece = 0; piece < 6; ++piece) {
        const int column = piece % 3;
        const int left = std::max(fromX, kPieceLeft[column]);
        const int right = std::min(toX, kPieceLeft[column] + kPieceWidth[column]);
        if (left >= right) continue;
        const int top = kSixPieceTop + kPieceHeight * (piece / 3);
        const KezRect dest{left, top, right, top + kPieceHeight};
        // The source is cut by the same amount as the destination, so nothing is scaled: from 200
        // to 300, column 0 shows its pixels 200-256 and column 1 its 0-44.
        const KezRect source{left - kPieceLeft[column], 0, right - kPieceLeft[column], kPieceHeight};
        GrpDrawSpriteRect(&dest, firstSlot + piece, &source, layer);
    }
}

void DrawStrip(const int slots[3], int height, int centreY, int left, int layer) {
    for (int copy = 0; copy < 2; ++copy) {
        for (int column = 0; column < 3; ++column) {
            // Two copies 640 px apart cover the screen for any left from -640 to 0.
            const int x = left + 640 * copy + kPieceLeft[column];
            if (x >= 640 || x + kPieceWidth[column] <= 0) continue;
            const KezRect source{0, 0, kPieceWidth[column], height};
            GrpDrawSprite(x + kPieceWidth[column] / 2, centreY, slots[column], &source, layer);
        }
    }
}

void FillScreen(const GrpColor& colour, int layer) {
    const KezRect screen{0, 0, 640, 480};
    GrpFillRect(&screen, 128, &colour, layer);
}

void CrossFade::Advance(int count, int holdFrames) {
    if (fade > 0) {
        // The hold starts on the call that ends the fade, so a picture lasts 128 + holdFrames
        // calls when holdFrames is at least 1.
        if (--fade == 0) hold = holdFrames;
        return;
    }
    if (--hold <= 0) {
        previous = current;
        // The count must not be 0, as it is the divisor here. With a count of 1 the picture fades
        // in over itself.
        current = (current + 1) % count;
        fade = 128;
    }
}

}  // namespace stagebg
