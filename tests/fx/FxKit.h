// Test kit for the effects, frames and backgrounds: a fresh draw queue with every texture slot
// reading as loaded, an empty task list, and helpers that read the draw log.
#pragma once

#include <gtest/gtest.h>

#include "testkit/TempDir.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/plat_gfx_record.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"

namespace fxkit {

inline std::vector<DrawOrder> DrawLog() {
    auto log = GrpDrawLog();
    return {log.begin(), log.end()};
}
inline std::vector<DrawOrder> DrawLogWhere(const std::function<bool(const DrawOrder&)>& keep) {
    std::vector<DrawOrder> out;
    for (const DrawOrder& e : GrpDrawLog())
        if (keep(e)) out.push_back(e);
    return out;
}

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
    static std::vector<DrawOrder> Log() { return DrawLog(); }
    static std::vector<DrawOrder> LogWhere(const std::function<bool(const DrawOrder&)>& keep) {
        return DrawLogWhere(keep);
    }
};

// Loads against a recording device from loose pictures, each of its own width (one pixel high,
// black in its first pixel), so that what a slot holds and its colour key can be read back.
struct TextureLoadTest : ::testing::Test {
    testkit::TempDir dir;
    plat::RecordingGfxDevice device;
    std::map<int, std::string> names;  // by width

    void SetUp() override;
    void TearDown() override;
    // Writes "<name>.keh" for each name not yet written.
    void WritePictures(const std::vector<std::string>& list);
    void RemovePicture(const std::string& name);
    // Fills the slots with a picture that no loader asks for.
    void FillSlots(int first, int last);
    // The picture in the slot: its name, "" for an empty slot; keyed tells its colour key.
    std::string NameIn(int slot, bool* keyed = nullptr);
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
