// Reading what the draw calls queued: the draw log of the graphics front end, without a device.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "src/base/GrpSystem.h"

inline bool operator==(const KezRect& a, const KezRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const KezRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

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

// A point sprite as the tests look at it.
struct Piece {
    int slot;
    float x, y;
    KezRect source;
};

inline std::vector<Piece> Pieces(const std::vector<DrawOrder>& log) {
    std::vector<Piece> out;
    for (const DrawOrder& e : log) {
        EXPECT_EQ(e.command.kind, KEZ_SPRITE_POINT);
        out.push_back({e.slot, e.command.x, e.command.y, SourceOf(e)});
    }
    return out;
}

inline void ExpectPieces(const std::vector<Piece>& got, const std::vector<Piece>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ(got[i].slot, want[i].slot);
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].y, want[i].y);
        EXPECT_EQ(got[i].source, want[i].source);
    }
}

}  // namespace drawtest
