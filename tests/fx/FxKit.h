// Test kit for the effects, frames and backgrounds: a fresh draw queue with every texture slot
// reading as loaded and an empty task list, and loads from loose pictures that can be told apart.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/plat_gfx_record.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "testkit/DrawLog.h"
#include "testkit/TempDir.h"

namespace fxkit {

using testkit::DrawLog;
using testkit::DrawLogWhere;
using testkit::SourceOf;

// The draw log's fixture with an empty task list and a fixed seed.
struct DrawQueueTest : testkit::DrawLogTest {
    void SetUp() override {
        DrawLogTest::SetUp();
        g_gameTaskList.DeleteAll();
        SeedRandom(0x1234);
    }
    void TearDown() override {
        g_gameTaskList.DeleteAll();
        DrawLogTest::TearDown();
    }
    // One update of the game: the queue emptied, then the tasks run.
    static void Update() {
        GrpResetOrder();
        g_gameTaskList.Execute(0);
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

}  // namespace fxkit
