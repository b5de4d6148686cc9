// What the stage backgrounds share: their picture lists and remembered bases, turned quads,
// six-piece pictures drawn moved, faded, tinted or cut, the 640-px strips, and the cross-fade of
// pictures shown in turn. Positions are screen pixels (0, 0 top left) unless said; turned quads
// take 1/16 px and 4096-unit angles.
#pragma once

#include <cstdint>

#include "src/base/GrpSystem.h"
#include "src/play/StageBG.h"

namespace stagebg {

struct BgPicture {
    const char* name;
    uint8_t pieces;  // 1, or 6 for a six-piece picture
    uint8_t keyed;   // black transparent
};

// Loads the list into consecutive slots from base, stopping at the first failure, and remembers
// the base for the background's init and frame; at the stage base the unused stage slots are
// released. 1/0.
int LoadPictures(int number, int base, const BgPicture* list, int count);
template <int N>
int LoadPictures(int number, int base, const BgPicture (&list)[N]) {
    return LoadPictures(number, base, list, N);
}
int Base(int number);

// The six pieces of a full-screen picture: their slots' widths and left edges.
constexpr int kPieceWidth[3] = {256, 256, 128};
constexpr int kPieceLeft[3] = {0, 256, 512};

// A whole-pixel position for the draw calls that take floats.
constexpr float Pixel(int v) {
    return static_cast<float>(v);
}

// Shifts for the backgrounds' 1/16 px positions.
constexpr int Px(int v) {
    return v >> 4;
}

// A quad of the source rectangle over (left, top)-(right, bottom), 1/16 px around the pivot,
// turned by angle about it; the pivot in 1/16 px screen coordinates.
void DrawTurnedRect(int slot, const KezRect& source, int left, int top, int right, int bottom, int pivotX,
                    int pivotY, int angle, int alpha, int layer);
// A width x height px quad centred on (x, y) in 1/16 px.
void DrawTurnedBox(int slot, const KezRect& source, int width, int height, int x, int y, int angle, int alpha,
                   int layer);

// The six-piece picture with its grid's top-left corner at (dx, dy), at an alpha.
void DrawSixPieceAlphaAt(int firstSlot, int dx, int dy, int alpha, int layer);
// The six-piece picture in place, each piece a tinted quad.
void DrawSixPieceTinted(int firstSlot, const GrpColor& colour, int layer);
// The part of the six-piece picture in place between two vertical lines.
void DrawSixPieceBetween(int firstSlot, int fromX, int toX, int layer);
// Three pieces (256, 256 and 128 wide) of height h centred on y, laid twice from x = left.
void DrawStrip(const int slots[3], int height, int centreY, int left, int layer);

template <int N>
GrpColor CycleAt(const ColourCycleRow (&rows)[N], int t) {
    return CycleColour(rows, N, t);
}
void FillScreen(const GrpColor& colour, int layer);

// Pictures shown in turn: the shown one holds, then the next fades in over the previous while
// fade falls from 128 to 0. Draw from the state, then advance.
struct CrossFade {
    int current = 0;
    int previous = -1;  // none
    int fade = 128;     // 0 while holding
    int hold = 0;

    void Advance(int count, int holdFrames);
};

}  // namespace stagebg
