// The title path driven as the game's update drives it (testkit's FrameTest), on the sample
// archives, with scripted keys and pads. The scenes beyond the title path are recorders, the 3D
// device records, and each piece of music holds its own level, so the mix tells which one plays.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kezlib/KezArcStream.h"
#include "platform/plat_clock.h"
#include "platform/plat_gfx_record.h"
#include "platform/plat_input_script.h"
#include "sound/LevelMusic.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameArchives.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/SaveData.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/SceneLinks.h"
#include "testkit/FrameKit.h"
#include "testkit/Samples.h"

namespace titletest {

using testkit::kCancel;
using testkit::kCancel2;
using testkit::kDown;
using testkit::kDown2;
using testkit::kEnter;
using testkit::kLeft;
using testkit::kLeft2;
using testkit::kOk;
using testkit::kOk2;
using testkit::kRight;
using testkit::kRight2;
using testkit::kSmallRight;
using testkit::kSmallRight2;
using testkit::kUp;
using testkit::kUp2;
using testkit::OnLayer;

// A scene the title path hands over to, recorded: which one, with what parameter.
struct Switch {
    std::string scene;
    int param;
};
inline std::vector<Switch> g_switches;

template <const char* Name>
int32_t RecordingScene(int32_t phase, int32_t param, int32_t) {
    if (phase == KEZ_SCENE_ENTER) g_switches.push_back({Name, param});
    return 0;
}
inline constexpr char kGameScene[] = "game";
inline constexpr char kDemoReplay[] = "demo replay";
inline constexpr char kDemoBattle[] = "demo battle";

inline plat::PadState Pad(int32_t x, int32_t y, uint32_t buttons = 0) {
    plat::PadState p;
    p.slot = plat::JoystickSlot::Ready;
    p.pos = {x, y, buttons};
    return p;
}

struct TitlePath : testkit::FrameTest {
    plat::ScriptedClock clock{5000};
    plat::Clock* previousClock = nullptr;
    plat::RecordingGfxDevice device;
    KezArcStream music;

    void SetUp() override {
        FrameTest::SetUp();
        previousClock = plat::SetClock(&clock);
        ASSERT_TRUE(testkit::CopySample("Plink.kez"));
        ASSERT_EQ(g_dataArchive.Open("Plink.kez"), 1);
        GrpSetDataArchive(&g_dataArchive);
        ASSERT_EQ(GrpInit(nullptr, 0), 1);
        soundtest::WriteLevelMusic("music.kez");
        ASSERT_EQ(music.Open("music.kez"), 1);
        SoundSetArchives(&g_dataArchive, &music);
        // Effects and voices silent, so that the mix holds the music alone.
        g_saveBlock.seVolume = 0;
        g_saveBlock.voiceVolume = 0;
        ClearGameWork();
        SeedRandom(0x4321);
        g_switches.clear();
        g_gameScene = RecordingScene<kGameScene>;
        g_demoReplayScene = RecordingScene<kDemoReplay>;
        g_demoBattleScene = RecordingScene<kDemoBattle>;
        g_challengeLevelScreen = nullptr;
    }
    void TearDown() override {
        StopBGM();
        testkit::ClearTaskList();
        GrpReleaseAllTextures();
        GrpTerm();
        GrpSetDataArchive(nullptr);
        FreeGameWork();
        plat::SetClock(previousClock);
        FrameTest::TearDown();
    }

    // Asks for the scene; the next update enters it and runs its first frame.
    static void Start(SceneProc scene, int param) {
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.SetNextScene(scene, param);
    }
    // One update with this input held; the task list's answer (2: the program ends).
    int Update(const plat::InputFrame& input) { return RunUpdate(input, 0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Updates until the condition holds, at most `limit`; how many ran.
    template <typename Condition>
    int RunUntil(Condition done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }

    // The music id heard now, -1 for silence.
    static int Music() { return soundtest::MusicHeard(); }
    static SceneProc Scene() { return g_gameTaskList.currentScene; }

    static std::vector<const DrawOrder*> Drawn(int slot, int layer = -1) {
        return testkit::DrawnWhere(
            [=](const DrawOrder& e) { return e.slot == slot && (layer < 0 || e.layer == layer); });
    }
    static float AlphaOf(const DrawOrder& e) { return testkit::Alpha128(e); }
    // The box a corner command covers: left, top, right, bottom.
    static KezRect BoxOf(const DrawOrder& e) {
        const KezSpriteCmd& c = e.command;
        return KezRect{static_cast<int>(c.cornerX[0]), static_cast<int>(c.cornerY[0]),
                       static_cast<int>(c.cornerX[2]), static_cast<int>(c.cornerY[2])};
    }
};

}  // namespace titletest
