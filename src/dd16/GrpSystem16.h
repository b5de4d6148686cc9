// The graphics front end of `game2`: the calls of src/base/GrpSystem.h built over the 16-bit
// presentation. A draw call queues one DrawEntry16 order on one of the same 557 layers; the flush
// runs each order as a blit between planes and the screen, or as one of the front end's effects
// (screen transitions, iris, bar wipe, clip rectangles set in queue order). The blending, tints,
// corner colours and turning of the ordinary calls are dropped: alpha only decides whether a
// picture is drawn, and a scale still stretches it.
//
// A texture slot is a plane number 0..699; there is no slot table. The render state's filter and
// three bytes travel in each order's two state words, unread; its target plane says where the
// order draws.
#pragma once

#include <cstdint>
#include <span>

#include "kezlib/dx/CKezDD16.h"
#include "src/base/GrpSystem.h"

// The low byte of an order's effect word; other kinds are left alone by the flush.
enum : uint32_t {
    GRP_EFFECT_BLIT = 0,        // the entry by its type
    GRP_EFFECT_TRANSITION = 1,  // bits 8-15 the transition index, 16-31 its frame
    GRP_EFFECT_CLIP = 3,  // the plane in the source slot (-1 the screen), the rectangle in the destination
    GRP_EFFECT_IRIS = 4,  // bits 8-31 the parameter p
    GRP_EFFECT_BARS = 5,  // bits 8-31 the parameter p
};

// The presentation: 700 planes, made before the program starts and destroyed at its end.
CKezDD16& GrpPresentation();

// One queued order and the layer it was queued on.
struct DrawOrder16 {
    DrawEntry16 entry;
    int16_t layer = 0;
    DrawOrder16* next = nullptr;  // the next order of the same layer
};
// Everything queued since the last GrpResetOrder, in queue order: the draw log.
std::span<const DrawOrder16> GrpDrawLog16();
// Copies the entry with the current render state (its two words and the target plane) onto the
// tail of the layer; 1 when queued. Layers outside 0..556 are refused. A full buffer grows as
// GrpQueueOrder's does: what this update queued is dropped and the frame is not drawn.
int GrpQueueEntry16(const DrawEntry16& entry, int layer);
// The first order of a layer (follow next for the rest); null when it is empty or out of range.
const DrawOrder16* GrpLayerHead16(int layer);

// The whole work surface black, whatever the clip rectangle says: the start of every frame.
void GrpClearScreen();
