// Screens and scenes of the match driven update by update as the game runs them (testkit's
// FrameTest) over fresh game work, and screens of the match replaced by scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "src/base/GrpSystem.h"
#include "src/play/CStage.h"
#include "testkit/FrameKit.h"

namespace scenetest {

// Keys of the first keyboard presets: player 1 on the arrows and Z/X, player 2 on the keypad.
constexpr uint8_t kOk1 = testkit::kOk;
constexpr uint8_t kCancel1 = testkit::kCancel;
constexpr uint8_t kLeft1 = testkit::kLeft;
constexpr uint8_t kRight1 = testkit::kRight;
using testkit::kLeft2;
using testkit::kOk2;
using testkit::kRight2;

using testkit::OnLayer;

struct ScreenTest : testkit::FrameTest {
    // Runs after the tasks in every update, as a scene's frame would.
    std::function<void()> screen;

    void SetUp() override {
        FrameTest::SetUp();
        ClearGameWork();
    }
    void TearDown() override {
        testkit::ClearTaskList();
        FreeGameWork();
        FrameTest::TearDown();
    }

    // One update with these keys held, as the game's update step runs it, then the screen's frame;
    // 255 when the program would end.
    int Update(std::initializer_list<uint8_t> keys = {}) {
        return RunUpdate({std::vector<uint8_t>(keys)}, 1, screen) == 2 ? 255 : 0;
    }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) Update();
    }
};

// A screen of the match replaced by a script: it counts its calls and reports `result` on its
// `doneAfter`-th frame (0 before), and -1 from its init when `initResult` says so.
enum ScriptedScreenId : int {
    kScriptRoundClear,
    kScriptRouteMap,
    kScriptCaption,
    kScriptChallengeLevel,
    kScriptChallengeResult,
    kScriptPlayerSelect,
    kScriptNameEntry,
    kScriptGameOver,
    kScriptBest,
    kScriptEnding,
    kScriptCount,
};
struct ScreenScript {
    int inits = 0;
    int frames = 0;  // since the last init
    int doneAfter = 1;
    int result = 1;
    int initResult = 0;
};
inline ScreenScript g_screenScripts[kScriptCount];

template <int Id>
int ScriptedScreen(int init) {
    ScreenScript& s = g_screenScripts[Id];
    if (init) {
        s.inits += 1;
        s.frames = 0;
        return s.initResult;
    }
    return ++s.frames >= s.doneAfter ? s.result : 0;
}
inline int ScriptedPlayerSelect(int init, int afterContinue) {
    EXPECT_EQ(afterContinue, 1);
    return ScriptedScreen<kScriptPlayerSelect>(init);
}
inline int ScriptedStartBest() {
    return ScriptedScreen<kScriptBest>(1) >= 0 ? 1 : 0;
}

// An entry's alpha on the 0-128 scale of the draw calls, rounded.
inline int AlphaOf(const DrawOrder& e) {
    return static_cast<int>(testkit::Alpha128(e) + 0.5f);
}

}  // namespace scenetest
