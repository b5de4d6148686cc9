// The closing screens driven frame by frame as the game's update runs them: scripted keys polled
// into the input words, the queue emptied, the tasks (fades) run, the screen's frame, the sounds
// it requested noted and played. Every slot reads as loaded, so the draw log shows every picture.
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
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "testkit/ReportFixture.h"

namespace endingtest {

// The keys of the first keyboard presets.
constexpr uint8_t kOk = 'Z';
constexpr uint8_t kCancel = 'X';
constexpr uint8_t kOk2 = plat::VK_NUMPAD0;

struct ScreenTest : testkit::ReportFixture {
    plat::InputScript script;
    std::set<int> sounds;  // requested in the last frame
    std::function<int()> screen;

    void SetUp() override {
        testkit::ReportFixture::SetUp();
        ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
        g_grpRenderState = GrpRenderState{};
        for (int slot = 0; slot < GRP_TEXTURE_SLOT_COUNT; ++slot)
            g_grpTextureSlots[static_cast<size_t>(slot)] = static_cast<int16_t>(slot);
        g_gameTaskList.DeleteAll();
        g_fadeStatus = kFadeDone;
        SetSaveDefaults(&g_saveBlock);
        g_stage = CStage{};
        g_shooter[0].character = 3;
        g_shooter[0].shotCounter = 0;
        plat::ClearKeyboardState();
        LoadKeySetting();
        ASSERT_EQ(InputInit(), 1);
        InputSetRepeatDefault();
        ClearEnterLatch();
        plat::SetAudioBackend(plat::AudioBackend::Null);
        ASSERT_EQ(SoundSetup(nullptr), 1);
    }
    void TearDown() override {
        g_gameTaskList.DeleteAll();
        SoundRelease();
        InputTerm();
        GrpResetOrder();
        g_grpTextureSlots.fill(-1);
        testkit::ReportFixture::TearDown();
    }

    // One update with these keys held; the screen's result.
    int Frame(std::initializer_list<uint8_t> keys = {}) {
        script.Apply({std::vector<uint8_t>(keys)});
        InputPoll();
        GrpResetOrder();
        EXPECT_EQ(g_gameTaskList.Execute(0), 0);
        const int result = screen();
        sounds.clear();
        for (int id = 0; id < kSeRequestLimit; ++id)
            if (IsSERequested(id)) sounds.insert(id);
        FlushSERequests();
        return result;
    }
    // n frames with nothing pressed; the first non-zero result stops early and is returned.
    int Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (const int r = Frame()) return r;
        return 0;
    }

    static std::vector<const DrawOrder*> Drawn(int firstSlot, int lastSlot) {
        std::vector<const DrawOrder*> out;
        for (const DrawOrder& e : GrpDrawLog())
            if (e.slot >= firstSlot && e.slot <= lastSlot) out.push_back(&e);
        return out;
    }
    static std::vector<const DrawOrder*> OnLayer(int layer) {
        std::vector<const DrawOrder*> out;
        for (const DrawOrder& e : GrpDrawLog())
            if (e.layer == layer) out.push_back(&e);
        return out;
    }
};

// The centre of a queued picture in screen pixels, whether it went as a sprite or as a box.
struct Centre {
    float x, y;
};
inline Centre CentreOf(const DrawOrder& e) {
    if (e.command.kind == KEZ_SPRITE_POINT) return {e.command.x, e.command.y};
    return {(e.command.cornerX[0] + e.command.cornerX[2]) / 2,
            (e.command.cornerY[0] + e.command.cornerY[2]) / 2};
}
// Width and height on the screen (negative when mirrored by the box).
struct Size {
    float w, h;
};
inline Size SizeOf(const DrawOrder& e) {
    if (e.command.kind == KEZ_SPRITE_POINT)
        return {static_cast<float>(e.command.source[2] - e.command.source[0]),
                static_cast<float>(e.command.source[3] - e.command.source[1])};
    return {e.command.cornerX[1] - e.command.cornerX[0], e.command.cornerY[2] - e.command.cornerY[1]};
}
// The entry's alpha on the 0-128 scale.
inline int AlphaOf(const DrawOrder& e) {
    const float a = e.command.kind == KEZ_SPRITE_POINT || e.command.kind == KEZ_SPRITE_CORNERS
                        ? e.command.alpha
                        : e.command.cornerAlpha[0];
    return static_cast<int>(a * 128.0f + 0.5f);
}

}  // namespace endingtest
