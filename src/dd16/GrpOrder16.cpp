// The draw-order buffer of the 16-bit build: orders of DrawEntry16 blits and effects.
#include "src/base/GrpOrderBuffer.h"
#include "src/dd16/GrpSystem16.h"

namespace {

GrpOrderBuffer<DrawOrder16> s_buffer;

// Packs blend into bits 0-7, depth from bit 8 and colorSource from bit 16: 1, 2 and 3 give
// 0x030201.
uint32_t StateWord() {
    return uint32_t{g_grpRenderState.blend} | uint32_t{g_grpRenderState.depth} << 8 |
           uint32_t{g_grpRenderState.colorSource} << 16;
}

}  // namespace

GrpRenderState g_grpRenderState;
int32_t g_grpDrawSkip = 0;

void GrpResetOrder() {
    s_buffer.Reset();
}

int GrpAllocOrderBuffer(int n) {
    return s_buffer.Allocate(n);
}

void GrpFreeOrderBuffer() {
    s_buffer.Free();
}

int GrpOrderCapacity() {
    return s_buffer.Capacity();
}

int GrpQueueEntry16(const DrawEntry16& entry, int layer) {
    DrawOrder16* order = s_buffer.Append(layer);
    if (!order) return 0;
    order->entry = entry;
    // The state is captured at queueing, so later changes to g_grpRenderState leave queued orders
    // alone. These writes must follow the entry copy, which would overwrite them; a targetSlot set
    // by the caller is replaced.
    order->entry.stateWords[0] = static_cast<uint32_t>(g_grpRenderState.filter);
    order->entry.stateWords[1] = StateWord();
    order->entry.targetSlot = g_grpRenderState.targetPlane;
    order->entry.next = nullptr;  // the orders are linked, not their entries
    order->layer = static_cast<int16_t>(layer);
    return 1;
}

const DrawOrder16* GrpLayerHead16(int layer) {
    return s_buffer.Head(layer);
}

// The span is a view that owns no orders; don't keep it past GrpFreeOrderBuffer.
std::span<const DrawOrder16> GrpDrawLog16() {
    return s_buffer.Log();
}
