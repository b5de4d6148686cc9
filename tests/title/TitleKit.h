// The title path driven as the game's update drives it, on the sample archives: scripted keys and
// pads polled into the input words, the queue emptied, the tasks and the scene run (again at once
// when the scene changed), the requested sounds noted and played. The scenes beyond the title
// path are recorders, the 3D device records, and each piece of music holds its own level, so the
// mix tells which one plays.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "archive/ArchiveFixture.h"
#include "kezlib/KezArcStream.h"
#include "platform/plat_audio.h"
#include "platform/plat_clock.h"
#include "platform/plat_gfx_record.h"
#include "platform/plat_input_script.h"
#include "platform/plat_keys.h"
#include "sound/SoundFixture.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameArchives.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/SceneLinks.h"
#include "testkit/ReportFixture.h"
#include "testkit/Samples.h"

namespace titletest {

// The first keyboard preset: player 1 on the arrows and Z, X, C; player 2 on the number pad.
constexpr uint8_t kOk = 'Z';      // also Shoot
constexpr uint8_t kCancel = 'X';  // also SmallLeft
constexpr uint8_t kSmallRight = 'C';
constexpr uint8_t kUp = plat::VK_UP;
constexpr uint8_t kDown = plat::VK_DOWN;
constexpr uint8_t kLeft = plat::VK_LEFT;
constexpr uint8_t kRight = plat::VK_RIGHT;
constexpr uint8_t kEnter = plat::VK_RETURN;
constexpr uint8_t kOk2 = 96;  // number pad 0
constexpr uint8_t kCancel2 = 97;
constexpr uint8_t kSmallRight2 = 99;
constexpr uint8_t kLeft2 = 100;
constexpr uint8_t kRight2 = 102;
constexpr uint8_t kUp2 = 104;
constexpr uint8_t kDown2 = 98;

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

struct TitlePath : testkit::ReportFixture {
    plat::ScriptedClock clock{5000};
    plat::Clock* previousClock = nullptr;
    plat::RecordingGfxDevice device;
    plat::InputScript script;
    KezArcStream music;
    std::set<int> sounds;  // requested in the last update

    void SetUp() override {
        testkit::ReportFixture::SetUp();
        previousClock = plat::SetClock(&clock);
        ASSERT_TRUE(testkit::CopySample("Plink.kez"));
        ASSERT_EQ(g_dataArchive.Open("Plink.kez"), 1);
        GrpSetDataArchive(&g_dataArchive);
        ASSERT_EQ(GrpInit(nullptr, 0), 1);
        std::vector<kezpack::ArchiveEntry> tunes;
        for (int id = 0; id < kBgmCount; ++id) {
            const std::vector<int16_t> level(4410, static_cast<int16_t>(100 * (id + 1)));
            tunes.push_back({std::string(g_bgmNames[id]) + ".bgm",
                             soundtest::Bgm(soundtest::kDeviceFormat, soundtest::Pcm16(level))});
        }
        archivetest::Write("music.kez", archivetest::Pack(tunes));
        ASSERT_EQ(music.Open("music.kez"), 1);
        SoundSetArchives(&g_dataArchive, &music);
        plat::SetAudioBackend(plat::AudioBackend::Null);
        ASSERT_EQ(SoundSetup(nullptr), 1);
        plat::ClearKeyboardState();
        LoadKeySetting();
        ASSERT_EQ(InputInit(), 1);
        InputSetRepeatNone();
        ClearEnterLatch();
        SetSaveDefaults(&g_saveBlock);
        // Effects and voices silent, so that the mix holds the music alone.
        g_saveBlock.seVolume = 0;
        g_saveBlock.voiceVolume = 0;
        ClearGameWork();
        SeedRandom(0x4321);
        g_fadeStatus = kFadeDone;
        g_gameTaskList.DeleteAll();
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.nextScene = nullptr;
        g_switches.clear();
        g_gameScene = RecordingScene<kGameScene>;
        g_demoReplayScene = RecordingScene<kDemoReplay>;
        g_demoBattleScene = RecordingScene<kDemoBattle>;
        g_challengeLevelScreen = nullptr;
    }
    void TearDown() override {
        StopBGM();
        g_gameTaskList.DeleteAll();
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.nextScene = nullptr;
        SoundRelease();
        SoundSetArchives(nullptr, nullptr);
        InputTerm();
        GrpReleaseAllTextures();
        GrpTerm();
        GrpSetDataArchive(nullptr);
        FreeGameWork();
        plat::SetClock(previousClock);
        testkit::ReportFixture::TearDown();
    }

    // Asks for the scene; the next update enters it and runs its first frame.
    static void Start(SceneProc scene, int param) {
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.SetNextScene(scene, param);
    }
    // One update with this input held; the task list's answer (2: the program ends).
    int Update(const plat::InputFrame& input) {
        for (;;) {
            script.Apply(input);
            InputPoll();
            GrpResetOrder();
            g_grpDrawSkip = 0;
            const int32_t r = g_gameTaskList.Execute(0);
            if (r == 2) return 2;
            if (r == 1) continue;
            break;
        }
        sounds.clear();
        for (int id = 0; id < kSeRequestLimit; ++id)
            if (IsSERequested(id)) sounds.insert(id);
        FlushSERequests();
        return 0;
    }
    int Frame(std::initializer_list<uint8_t> keys = {}) { return Update({std::vector<uint8_t>(keys)}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A key down for one update and up in the next; the sounds of the press.
    void Press(uint8_t key) {
        Frame({key});
        const std::set<int> pressed = sounds;
        Frame();
        sounds = pressed;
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
    static int Music() {
        const int16_t level = soundtest::Mix(*g_kezDS.GetMixer(), 1)[0];
        if (level == 0) return -1;
        return level % 100 == 0 ? level / 100 - 1 : -level;
    }
    static SceneProc Scene() { return g_gameTaskList.currentScene; }

    static std::vector<const DrawOrder*> Drawn(int slot, int layer = -1) {
        std::vector<const DrawOrder*> out;
        for (const DrawOrder& e : GrpDrawLog())
            if (e.slot == slot && (layer < 0 || e.layer == layer)) out.push_back(&e);
        return out;
    }
    static std::vector<const DrawOrder*> OnLayer(int layer) {
        std::vector<const DrawOrder*> out;
        for (const DrawOrder& e : GrpDrawLog())
            if (e.layer == layer) out.push_back(&e);
        return out;
    }
    static float AlphaOf(const DrawOrder& e) {
        const KezSpriteCmd& c = e.command;
        return (c.kind == KEZ_SPRITE_TINTED || c.kind == KEZ_SPRITE_FILL ? c.cornerAlpha[0] : c.alpha) *
               128.0f;
    }
    // The box a corner command covers: left, top, right, bottom.
    static KezRect BoxOf(const DrawOrder& e) {
        const KezSpriteCmd& c = e.command;
        return KezRect{static_cast<int>(c.cornerX[0]), static_cast<int>(c.cornerY[0]),
                       static_cast<int>(c.cornerX[2]), static_cast<int>(c.cornerY[2])};
    }
};

}  // namespace titletest
