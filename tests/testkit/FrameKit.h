// Screens and scenes driven update by update as the game's update step runs them, in a fresh
// directory with its own report: scripted keys polled into the input words, the draw queue
// emptied, the tasks and the scene run, the screen's own frame, the requested sounds noted and
// played on the null device. What was drawn is read back from the draw log (testkit/DrawLog.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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
#include "testkit/DrawLog.h"
#include "testkit/ReportFixture.h"

namespace testkit {

// The keys of the first keyboard presets: player 1 on the arrows and Z, X, C, player 2 on the
// number pad.
constexpr uint8_t kOk = 'Z';      // also Shoot
constexpr uint8_t kCancel = 'X';  // also SmallLeft
constexpr uint8_t kSmallRight = 'C';
constexpr uint8_t kUp = plat::VK_UP;
constexpr uint8_t kDown = plat::VK_DOWN;
constexpr uint8_t kLeft = plat::VK_LEFT;
constexpr uint8_t kRight = plat::VK_RIGHT;
constexpr uint8_t kEnter = plat::VK_RETURN;
constexpr uint8_t kOk2 = plat::VK_NUMPAD0;
constexpr uint8_t kCancel2 = plat::VK_NUMPAD0 + 1;
constexpr uint8_t kDown2 = plat::VK_NUMPAD0 + 2;
constexpr uint8_t kSmallRight2 = plat::VK_NUMPAD0 + 3;
constexpr uint8_t kLeft2 = plat::VK_NUMPAD0 + 4;
constexpr uint8_t kRight2 = plat::VK_NUMPAD0 + 6;
constexpr uint8_t kUp2 = plat::VK_NUMPAD0 + 8;

inline void ClearTaskList() {
    g_gameTaskList.DeleteAll();
    g_gameTaskList.currentScene = nullptr;
    g_gameTaskList.nextScene = nullptr;
}

struct FrameTest : ReportFixture {
    plat::InputScript script;
    std::set<int> sounds;  // requested in the last update

    // everySlotLoaded: each texture slot reads as holding a picture, so that the draw log shows
    // every picture without one being loaded.
    explicit FrameTest(bool everySlotLoaded = false) : everySlotLoaded_(everySlotLoaded) {}

    // A fresh draw queue, task list, fade, save block and key settings; the input read with no
    // repeat; sound on the null device.
    void SetUp() override {
        ReportFixture::SetUp();
        ASSERT_EQ(ResetDrawQueue(everySlotLoaded_), 1);
        ClearTaskList();
        g_fadeStatus = kFadeDone;
        SetSaveDefaults(&g_saveBlock);
        plat::ClearKeyboardState();
        LoadKeySetting();
        ASSERT_EQ(InputInit(), 1);
        InputSetRepeatNone();
        ClearEnterLatch();
        plat::SetAudioBackend(plat::AudioBackend::Null);
        ASSERT_EQ(SoundSetup(nullptr), 1);
    }
    void TearDown() override {
        ClearTaskList();
        SoundRelease();
        SoundSetArchives(nullptr, nullptr);
        InputTerm();
        ClearDrawQueue();
        ReportFixture::TearDown();
    }

    // One update with this input held, as the game's update step runs it: the update counted, the
    // input polled, the queue emptied, the tasks and the scene run (again at once when the scene
    // changed; `last` as for the update before a draw). Then `frame`, the screen under test in
    // place of its scene's frame, and the sounds requested noted and played. The task list's last
    // answer: 0, or 2 when the program would end (nothing after the tasks runs then).
    int RunUpdate(const plat::InputFrame& input, int last, const std::function<void()>& frame = nullptr) {
        script.Apply(input);
        int32_t result = 0;
        do {
            g_updateCount = NextCount(g_updateCount);
            InputPoll();
            GrpResetOrder();
            g_grpDrawSkip = 0;
            result = g_gameTaskList.Execute(last);
        } while (result == 1);
        if (result == 2) return 2;
        if (frame) frame();
        sounds.clear();
        for (int id = 0; id < kSeRequestLimit; ++id)
            if (IsSERequested(id)) sounds.insert(id);
        FlushSERequests();
        return 0;
    }

    // One update with these keys held and nothing after the tasks; a kit whose screen runs after
    // them gives its own.
    virtual int Frame(std::initializer_list<uint8_t> keys = {}) {
        return RunUpdate({std::vector<uint8_t>(keys)}, 0);
    }
    // A key down for one update and up in the next; the sounds of the press.
    void Press(uint8_t key) {
        Frame({key});
        const std::set<int> pressed = sounds;
        Frame();
        sounds = pressed;
    }

private:
    bool everySlotLoaded_;
};

// A screen under test, called in every update after the tasks as its scene would call it.
struct ScreenFrameTest : FrameTest {
    std::function<int()> screen;

    using FrameTest::FrameTest;
    // One update with these keys held; the screen's result.
    int Frame(std::initializer_list<uint8_t> keys = {}) override {
        int result = 0;
        EXPECT_EQ(RunUpdate({std::vector<uint8_t>(keys)}, 0, [&] { result = screen(); }), 0);
        return result;
    }
};

}  // namespace testkit
