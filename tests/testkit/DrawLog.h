// Reading what the draw calls queued: the draw log of the graphics front end, with or without a
// device behind it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "src/base/GrpSystem.h"

inline bool operator==(const KezRect& a, const KezRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const KezRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace testkit {

// An empty queue of the start-up size and the default render state. With every slot loaded each
// texture slot reads as holding a picture, so that every draw reaches the log; 1/0.
inline int ResetDrawQueue(bool everySlotLoaded) {
    if (GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY) != 1) return 0;
    GrpResetOrder();
    g_grpRenderState = GrpRenderState{};
    if (everySlotLoaded)
        for (int slot = 0; slot < GRP_TEXTURE_SLOT_COUNT; ++slot)
            g_grpTextureSlots[static_cast<size_t>(slot)] = static_cast<int16_t>(slot);
    return 1;
}
// The queue emptied and every slot empty again.
inline void ClearDrawQueue() {
    GrpResetOrder();
    g_grpTextureSlots.fill(-1);
}

inline KezRect SourceOf(const DrawOrder& e) {
    return KezRect{e.command.source[0], e.command.source[1], e.command.source[2], e.command.source[3]};
}
// The entry's alpha on the 0-128 scale of the draw calls: its own, or its first corner's.
inline float Alpha128(const DrawOrder& e) {
    const KezSpriteCmd& c = e.command;
    return (c.kind <= KEZ_SPRITE_CORNERS ? c.alpha : c.cornerAlpha[0]) * 128.0f;
}

// The log, or the entries of it that `keep` holds, in queue order, as copies.
inline std::vector<DrawOrder> DrawLog() {
    const auto log = GrpDrawLog();
    return {log.begin(), log.end()};
}
inline std::vector<DrawOrder> DrawLogWhere(const std::function<bool(const DrawOrder&)>& keep) {
    std::vector<DrawOrder> out;
    for (const DrawOrder& e : GrpDrawLog())
        if (keep(e)) out.push_back(e);
    return out;
}
// The same as pointers into the log, valid until the queue is next emptied.
inline std::vector<const DrawOrder*> DrawnWhere(const std::function<bool(const DrawOrder&)>& keep) {
    std::vector<const DrawOrder*> out;
    for (const DrawOrder& e : GrpDrawLog())
        if (keep(e)) out.push_back(&e);
    return out;
}
inline std::vector<const DrawOrder*> OnLayer(int layer) {
    return DrawnWhere([layer](const DrawOrder& e) { return e.layer == layer; });
}
inline std::vector<const DrawOrder*> Drawn(int firstSlot, int lastSlot) {
    return DrawnWhere([=](const DrawOrder& e) { return e.slot >= firstSlot && e.slot <= lastSlot; });
}

// A fresh, empty queue with the default render state; every slot reads as loaded.
struct DrawLogTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(ResetDrawQueue(true), 1); }
    void TearDown() override { ClearDrawQueue(); }
    static std::vector<DrawOrder> Log() { return DrawLog(); }
    static std::vector<DrawOrder> LogWhere(const std::function<bool(const DrawOrder&)>& keep) {
        return DrawLogWhere(keep);
    }
};

}  // namespace testkit
