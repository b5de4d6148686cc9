// Screens and scenes driven update by update as the game runs them: scripted keys polled into the
// input words, the queue emptied, the tasks and the current scene run (again at once when the
// scene changed), the requested sounds noted and played. What was drawn is read back from the
// draw log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <vector>

#include "platform/plat_audio.h"
#include "platform/plat_input_script.h"
#include "platform/plat_keys.h"
#include "src/base/CGameTaskList.h"
#include "src/base/FrameCounters.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CStage.h"
#include "testkit/ReportFixture.h"

namespace scenetest {

// Keys of the first keyboard presets: player 1 on the arrows and Z/X, player 2 on the keypad.
constexpr uint8_t kOk1 = 'Z';
constexpr uint8_t kCancel1 = 'X';
constexpr uint8_t kLeft1 = plat::VK_LEFT;
constexpr uint8_t kRight1 = plat::VK_RIGHT;
constexpr uint8_t kOk2 = 96;  // keypad 0
constexpr uint8_t kLeft2 = 100;
constexpr uint8_t kRight2 = 102;

struct ScreenTest : testkit::ReportFixture {
    plat::InputScript script;
    std::set<int> sounds;  // requested in the last update
    // Runs after the tasks in every update, as a scene's frame would.
    std::function<void()> screen;

    void SetUp() override {
        testkit::ReportFixture::SetUp();
        ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
        g_grpRenderState = GrpRenderState{};
        g_gameTaskList.DeleteAll();
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.nextScene = nullptr;
        g_fadeStatus = kFadeDone;
        SetSaveDefaults(&g_saveBlock);
        ClearGameWork();
        plat::ClearKeyboardState();
        LoadKeySetting();
        ASSERT_EQ(InputInit(), 1);
        InputSetRepeatNone();
        ClearEnterLatch();
        plat::SetAudioBackend(plat::AudioBackend::Null);
        ASSERT_EQ(SoundSetup(nullptr), 1);
    }
    void TearDown() override {
        g_gameTaskList.DeleteAll();
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.nextScene = nullptr;
        SoundRelease();
        InputTerm();
        GrpResetOrder();
        FreeGameWork();
        testkit::ReportFixture::TearDown();
    }

    // One update with these keys held, as the game's update step runs it: poll, empty queue, the
    // tasks and the scene (again at once when the scene changed), then the screen's frame and the
    // requested sounds. 255 when the program would end.
    int Update(std::initializer_list<uint8_t> keys = {}) {
        script.Apply({std::vector<uint8_t>(keys)});
        for (;;) {
            g_updateCount = NextCount(g_updateCount);
            InputPoll();
            GrpResetOrder();
            g_grpDrawSkip = 0;
            const int32_t result = g_gameTaskList.Execute(1);
            if (result == 2) return 255;
            if (result == 1) continue;
            break;
        }
        if (screen) screen();
        sounds.clear();
        for (int id = 0; id < kSeRequestLimit; ++id)
            if (IsSERequested(id)) sounds.insert(id);
        FlushSERequests();
        return 0;
    }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) Update();
    }
};

// The entries of the draw log on a layer, in queue order.
inline std::vector<const DrawOrder*> OnLayer(int layer) {
    std::vector<const DrawOrder*> out;
    for (const DrawOrder& e : GrpDrawLog())
        if (e.layer == layer) out.push_back(&e);
    return out;
}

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

// An entry's alpha on the 0-128 scale of the draw calls.
inline int AlphaOf(const DrawOrder& e) {
    const float a = e.command.kind >= KEZ_SPRITE_TINTED ? e.command.cornerAlpha[0] : e.command.alpha;
    return static_cast<int>(a * 128.0f + 0.5f);
}

}  // namespace scenetest
