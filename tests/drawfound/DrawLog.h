// Reading what the draw calls queued: the draw log of the graphics front end, without a device.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "src/base/GrpSystem.h"

namespace drawtest {

// A fresh, empty queue with the default render state; every slot reads as loaded.
struct DrawLogTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
        g_grpRenderState = GrpRenderState{};
        for (int slot = 0; slot < GRP_TEXTURE_SLOT_COUNT; ++slot)
            g_grpTextureSlots[static_cast<size_t>(slot)] = static_cast<int16_t>(slot);
    }
    void TearDown() override {
        GrpResetOrder();
        g_grpTextureSlots.fill(-1);
    }
    static std::vector<DrawOrder> Log() {
        auto log = GrpDrawLog();
        return {log.begin(), log.end()};
    }
};

inline KezRect SourceOf(const DrawOrder& e) {
    return KezRect{e.command.source[0], e.command.source[1], e.command.source[2], e.command.source[3]};
}

}  // namespace drawtest

inline bool operator==(const KezRect& a, const KezRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const KezRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
