// Test kit for the effects, frames and backgrounds: a fresh draw queue with every texture slot
// reading as loaded, an empty task list, and helpers that read the draw log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "src/base/CGameTaskList.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"

namespace fxkit {

struct DrawQueueTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
        g_grpRenderState = GrpRenderState{};
        for (int slot = 0; slot < GRP_TEXTURE_SLOT_COUNT; ++slot)
            g_grpTextureSlots[static_cast<size_t>(slot)] = static_cast<int16_t>(slot);
        g_gameTaskList.DeleteAll();
        SeedRandom(0x1234);
    }
    void TearDown() override {
        g_gameTaskList.DeleteAll();
        GrpResetOrder();
        g_grpTextureSlots.fill(-1);
    }
    // One update of the game: the queue emptied, then the tasks run.
    static void Update() {
        GrpResetOrder();
        g_gameTaskList.Execute(0);
    }
    static std::vector<DrawOrder> Log() {
        auto log = GrpDrawLog();
        return {log.begin(), log.end()};
    }
    static std::vector<DrawOrder> LogWhere(const std::function<bool(const DrawOrder&)>& keep) {
        std::vector<DrawOrder> out;
        for (const DrawOrder& e : GrpDrawLog())
            if (keep(e)) out.push_back(e);
        return out;
    }
};

inline KezRect SourceOf(const DrawOrder& e) {
    return KezRect{e.command.source[0], e.command.source[1], e.command.source[2], e.command.source[3]};
}

}  // namespace fxkit

inline bool operator==(const KezRect& a, const KezRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const KezRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
