// The draw-order buffer: one array of entries, linked into per-layer lists as they are queued.
#include <memory>
#include <new>

#include "kezlib/KezReport.h"
#include "src/base/GrpSystem.h"

namespace {

// Report.txt has always named this failure by this source and line.
constexpr char kSource[] = "GrpSystem";
constexpr int kRegrowReportLine = 116;

constexpr TextureSlotTable EmptySlots() {
    TextureSlotTable slots{};
    for (auto& slot : slots) slot = -1;
    return slots;
}

struct Layer {
    DrawOrder* head;
    DrawOrder* tail;
};

std::unique_ptr<DrawOrder[]> s_entries;
int s_capacity = GRP_ORDER_START_CAPACITY;
int s_count = 0;
Layer s_layers[GRP_LAYER_COUNT];
bool s_growthFailed = false;     // in this update: stop trying until the next one
bool s_failureReported = false;  // since the last buffer was made

}  // namespace

GrpRenderState g_grpRenderState;
TextureSlotTable g_grpTextureSlots = EmptySlots();
int32_t g_grpDrawSkip = 0;

void GrpResetOrder() {
    for (Layer& layer : s_layers) layer = Layer{nullptr, nullptr};
    s_count = 0;
    s_growthFailed = false;
}

int GrpAllocOrderBuffer(int n) {
    if (n < 1) return 0;
    // The new array is made before the old one goes, so a failure loses nothing already queued.
    DrawOrder* entries = new (std::nothrow) DrawOrder[static_cast<size_t>(n)];
    if (!entries) return 0;
    s_entries.reset(entries);
    s_capacity = n;
    s_failureReported = false;
    GrpResetOrder();
    g_grpDrawSkip = 1;
    return 1;
}

void GrpFreeOrderBuffer() {
    GrpResetOrder();
    s_entries.reset();
}

int GrpQueueOrder(const KezSpriteCmd& command, int slot, int layer) {
    if (layer < 0 || layer >= GRP_LAYER_COUNT) return 0;
    if (!s_entries || s_count >= s_capacity) {
        if (s_growthFailed) return 0;
        // Without a buffer (before GrpInit, after GrpTerm) one is made at the current capacity.
        int n = s_entries ? s_capacity + GRP_ORDER_GROWTH : s_capacity;
        if (!GrpAllocOrderBuffer(n)) {
            s_growthFailed = true;
            if (!s_failureReported) {
                KezErrorReport("描画オーダーバッファ再確保エラー", kSource, kRegrowReportLine);
                s_failureReported = true;
            }
            return 0;
        }
    }
    DrawOrder* entry = &s_entries[static_cast<size_t>(s_count++)];
    entry->command = command;
    entry->filter = g_grpRenderState.filter;
    entry->blend = g_grpRenderState.blend;
    entry->depth = g_grpRenderState.depth;
    entry->colorSource = g_grpRenderState.colorSource;
    entry->slot = static_cast<int16_t>(slot);
    entry->layer = static_cast<int16_t>(layer);
    entry->next = nullptr;
    Layer& list = s_layers[layer];
    if (list.tail) {
        list.tail->next = entry;
    } else {
        list.head = entry;
    }
    list.tail = entry;
    return 1;
}

int GrpOrderCapacity() {
    return s_capacity;
}

const DrawOrder* GrpLayerHead(int layer) {
    if (layer < 0 || layer >= GRP_LAYER_COUNT) return nullptr;
    return s_layers[layer].head;
}

std::span<const DrawOrder> GrpDrawLog() {
    if (!s_entries) return {};
    return {s_entries.get(), static_cast<size_t>(s_count)};
}
