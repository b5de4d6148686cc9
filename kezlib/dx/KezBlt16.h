// One drawing order of the 16-bit build, and the blit engine that executes it from a source
// surface onto a target surface: plain and stretched copies (source colour key, mirroring either
// way), colour fills, and a rotate-and-scale copy in 16.16 fixed point.
//
// Every order is clipped by the engine against the target's clip rectangle. What is left must be
// a proper rectangle inside each surface, or nothing is drawn; the rotate-and-scale copy, which
// writes pixel by pixel, is held to the target surface as well. A plain copy keeps the source's
// size, placed by the destination's top-left corner. A stretched copy samples source
// column s.left + ((i * xs) >> 16) for destination column d.left + i, with xs = (sw << 16) / dw in
// unsigned 32 bits (the same step the clipping moves the source by); rows alike; a mirrored axis
// counts from the far edge instead (s.right - 1 - ...).
#pragma once

#include <cstdint>

#include "kezlib/CKezWindow.h"
#include "kezlib/dx/CKezDDSurface.h"

enum : int32_t {
    KEZ_ENTRY_PLAIN = 0,
    KEZ_ENTRY_STRETCH = 1,
    KEZ_ENTRY_FILL = 2,
    KEZ_ENTRY_ROTSCALE = 3,
};

struct DrawEntry16 {
    int32_t type = KEZ_ENTRY_PLAIN;  // any other value draws nothing
    // In source pixels; right < left mirrors the copy left-right and bottom < top top-bottom
    // (plain and stretched copies).
    KezRect source{0, 0, 0, 0};
    KezRect destination{0, 0, 0, 0};                  // in target pixels
    uint8_t red = 0, green = 0, blue = 0, spare = 0;  // a fill's colour
    // Rotate and scale: the turning point in source pixels from the source rectangle's centre,
    // and the angle in radians.
    int32_t centreOffsetX = 0, centreOffsetY = 0;
    float angle = 0.0f;
    int16_t sourceSlot = 0;
    uint32_t effect = 0;              // 0 for a blit; the front end's own effects otherwise
    uint32_t stateWords[2] = {0, 0};  // the front end's render state, not read here
    int16_t targetSlot = -1;          // -1 = the screen
    DrawEntry16* next = nullptr;      // the next entry of the same layer
};

// Runs the entry by its type: plain, stretched and rotated copies need a source, a fill does not.
// Nothing without a target or an entry.
void KezExecuteEntry(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16* entry);

// Clips the destination to `clip` and moves the source edges with it (by the scale when the sizes
// differ); 1 when something is left to draw, 0 when nothing is visible or a size is 0.
int KezClipBlitRects(const KezRect& clip, KezRect* destination, KezRect* source);
// Moves each side of the rectangle that lies outside `clip` onto it; 0 when nothing of it is inside.
int KezClipRect(const KezRect& clip, KezRect* rect);

void KezBltPlain(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16& entry);
void KezBltStretch(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16& entry);
// The destination's pixels walk the source turned by the angle about the turning point and scaled
// by the size ratio; source positions wrap around the source surface's edges, so pixels outside the
// turned picture show what lies around it in the surface (key-coloured surroundings keep them
// out). Pixels equal to the source's colour key are not written. An angle of exactly 0 is a
// stretched copy.
void KezBltRotScale(CKezDDSurface* target, CKezDDSurface* source, const DrawEntry16& entry);
void KezBltFill(CKezDDSurface* target, const DrawEntry16& entry);

// Fills the rectangle with the pixel value, not clipped; nothing unless it is a proper rectangle
// inside the surface.
void KezFillSurface16(const KezSurface16& surface, const KezRect& rect, uint16_t color);
