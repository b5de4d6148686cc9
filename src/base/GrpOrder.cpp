// The draw-order buffer of the 3D build: orders of KezSpriteCmd commands.
#include "src/base/GrpOrderBuffer.h"
#include "src/base/GrpSystem.h"

namespace {

// A zero-filled table would name texture 0 in each slot, so the entries are set to -1, at compile
// time, before any start-up code runs.
constexpr TextureSlotTable EmptySlots() {
    TextureSlotTable slots{};
    for (auto& slot : slots) slot = -1;
    return slots;
}

GrpOrderBuffer<DrawOrder> s_buffer;

}  // namespace

GrpRenderState g_grpRenderState;
TextureSlotTable g_grpTextureSlots = EmptySlots();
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

int GrpQueueOrder(const KezSpriteCmd& command, int slot, int layer) {
    // Append may replace the whole array to grow it, so a pointer from GrpLayerHead or a span from
    // GrpDrawLog must not be kept across this call.
    DrawOrder* entry = s_buffer.Append(layer);
    if (!entry) return 0;
    entry->command = command;
    // Of the render state, depthValue and targetPlane are not copied; the z must already be in the
    // command.
    entry->filter = g_grpRenderState.filter;
    entry->blend = g_grpRenderState.blend;
    entry->depth = g_grpRenderState.depth;
    entry->colorSource = g_grpRenderState.colorSource;
    entry->slot = static_cast<int16_t>(slot);
    entry->layer = static_cast<int16_t>(layer);
    return 1;
}

int GrpOrderCapacity() {
    return s_buffer.Capacity();
}

const DrawOrder* GrpLayerHead(int layer) {
    return s_buffer.Head(layer);
}

std::span<const DrawOrder> GrpDrawLog() {
    return s_buffer.Log();
}
