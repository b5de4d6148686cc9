// Fades, wipes and the picture hold, run update by update on the game task list and read off the
// draw log and the status words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawfound/DrawLog.h"
#include "platform/plat_audio.h"
#include "platform/plat_input_script.h"
#include "platform/plat_keys.h"
#include "src/base/CGameTaskList.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "testkit/TempDir.h"

namespace {

using drawtest::ExpectPieces;
using drawtest::Piece;
using drawtest::Pieces;

struct Transition : drawtest::DrawLogTest {
    void SetUp() override {
        DrawLogTest::SetUp();
        g_gameTaskList.DeleteAll();
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.nextScene = nullptr;
        plat::SetAudioBackend(plat::AudioBackend::Null);
        ASSERT_EQ(SoundSetup(nullptr), 1);
    }
    void TearDown() override {
        g_gameTaskList.DeleteAll();
        SoundRelease();
        DrawLogTest::TearDown();
    }
    // One update of the frame step: the queue emptied, the tasks run, the sounds played. Returns
    // what was queued on the fade layer.
    std::vector<DrawOrder> Update() {
        GrpResetOrder();
        EXPECT_EQ(g_gameTaskList.Execute(0), 0);
        seWipe = IsSERequested(kSeWipeClose);
        FlushSERequests();
        std::vector<DrawOrder> top;
        for (const DrawOrder& e : Log())
            if (e.layer == kFadeLayer) top.push_back(e);
        return top;
    }
    int seWipe = 0;
};

// The fill of one fade frame, as an alpha of 0..128; -1 when none was drawn.
int FadeAlpha(const std::vector<DrawOrder>& top) {
    if (top.empty()) return -1;
    EXPECT_EQ(top.size(), 1u);
    const KezSpriteCmd& c = top[0].command;
    EXPECT_EQ(c.kind, KEZ_SPRITE_FILL);
    EXPECT_EQ(c.cornerX[0], 0);
    EXPECT_EQ(c.cornerY[0], 0);
    EXPECT_EQ(c.cornerX[2], 640);
    EXPECT_EQ(c.cornerY[2], 480);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.cornerRed[i] | c.cornerGreen[i] | c.cornerBlue[i], 0);
    return static_cast<int>(c.cornerAlpha[0] * 128.0f + 0.5f);
}

// The fade from clear, update by update: (status, alpha); the last update draws nothing.
std::vector<std::pair<int, int>> FadeFromClear() {
    const std::vector<int> rising = {0, 9, 18, 27, 36, 45, 54, 64, 73, 82, 91, 100, 109, 118};
    std::vector<int> alphas(rising);
    alphas.insert(alphas.end(), 9, 128);  // frames 14..22
    alphas.insert(alphas.end(), rising.rbegin(), rising.rend());
    alphas.push_back(-1);
    std::vector<std::pair<int, int>> frames;
    for (int c = 0; c < static_cast<int>(alphas.size()); ++c) {
        const int status = c <= 17   ? kFadeCovering
                           : c == 18 ? kFadeBlack
                           : c <= 36 ? kFadeUncovering
                                     : kFadeDone;
        frames.push_back({status, alphas[static_cast<size_t>(c)]});
    }
    return frames;
}

TEST_F(Transition, AFadeDarkensHoldsBlackAndLightensThenEnds) {
    FadeStatus status = 99;
    StartFadeDefault(&status);
    EXPECT_EQ(status, kFadeCovering);
    const CKezTaskNode* task = g_gameTaskList.First();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->priority, 1u << 20);
    EXPECT_EQ(task->group, 4);

    const auto frames = FadeFromClear();
    ASSERT_EQ(frames.size(), 38u);
    for (size_t c = 0; c < frames.size(); ++c) {
        SCOPED_TRACE("update " + std::to_string(c + 1));
        EXPECT_EQ(FadeAlpha(Update()), frames[c].second);
        EXPECT_EQ(status, frames[c].first);
    }
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
    EXPECT_EQ(g_grpRenderState.colorSource, GRP_COLOR_TEXTURE);
}

TEST_F(Transition, WithoutAStatusWordAFadeStillRunsItsCourse) {
    StartFade(nullptr, 2);
    int drawn = 0;
    for (int u = 0; u < 38; ++u) drawn += Update().size();
    EXPECT_EQ(drawn, 37);
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
}

TEST_F(Transition, AFadeFromBlackStartsOnItsFirstBlackFrame) {
    FadeStatus status = -1;
    StartFadeFromBlackDefault(&status);
    const auto frames = FadeFromClear();
    for (size_t c = 15; c < frames.size(); ++c) {
        SCOPED_TRACE("frame " + std::to_string(c));
        EXPECT_EQ(FadeAlpha(Update()), frames[c].second);
        EXPECT_EQ(status, frames[c].first);
    }
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
}

// A scene that looks at the shared status on each of its frames.
std::vector<FadeStatus> g_seen;
int32_t WatchingScene(int32_t phase, int32_t, int32_t) {
    if (phase == KEZ_SCENE_FRAME) g_seen.push_back(g_fadeStatus);
    return 0;
}
// A task of the continue screen's priority that stays.
int32_t LateTask(CKezTaskNode*, int32_t) {
    return 0;
}

TEST_F(Transition, TheSceneSeesTheStatusOfTheSameUpdateAndTheFadeRunsLast) {
    g_seen.clear();
    g_gameTaskList.currentScene = WatchingScene;
    StartFade(&g_fadeStatus, 1);
    // A task started after the fade but with a lower priority runs before it.
    g_gameTaskList.AddTask(65536, 3, 0, LateTask, nullptr, nullptr);
    EXPECT_EQ(g_gameTaskList.First()->priority, 65536u);
    for (int u = 0; u < 19; ++u) Update();
    ASSERT_EQ(g_seen.size(), 19u);
    EXPECT_EQ(g_seen[17], kFadeCovering);
    EXPECT_EQ(g_seen[18], kFadeBlack);
    g_gameTaskList.currentScene = nullptr;
}

// The wipe picture as two 320-pixel halves with their left edges at `left` and `right`.
std::vector<Piece> Halves(float left, float right) {
    std::vector<Piece> out;
    for (int row = 0; row < 2; ++row) {
        const float y = row ? 368.0f : 112.0f;
        const int s = 663 + 3 * row;
        out.push_back({s, left + 128, y, {0, 0, 256, 256}});
        out.push_back({s + 1, left + 288, y, {0, 0, 64, 256}});
        out.push_back({s + 1, right + 96, y, {64, 0, 256, 256}});
        out.push_back({s + 2, right + 256, y, {0, 0, 128, 256}});
    }
    return out;
}
std::vector<Piece> WholePicture() {
    std::vector<Piece> out;
    for (int p = 0; p < 6; ++p)
        out.push_back({663 + p,
                       p % 3 == 0   ? 128.0f
                       : p % 3 == 1 ? 384.0f
                                    : 576.0f,
                       p < 3 ? 112.0f : 368.0f,
                       {0, 0, p % 3 == 2 ? 128 : 256, 256}});
    return out;
}

TEST_F(Transition, AClosingWipeSlidesTheHalvesTogetherAndCoversTheScreenWithItsSound) {
    FadeStatus status = -1;
    StartWipe(&status, 1);
    EXPECT_EQ(status, kFadeCovering);
    int sounds = 0;
    for (int n = 0; n < 21; ++n) {
        SCOPED_TRACE("update " + std::to_string(n + 1));
        const auto top = Update();
        sounds += seWipe;
        EXPECT_EQ(seWipe, n == 16 ? 1 : 0);
        if (n == 0) ExpectPieces(Pieces(top), Halves(-320, 640));
        if (n == 1) ExpectPieces(Pieces(top), Halves(-300, 620));
        if (n == 15) ExpectPieces(Pieces(top), Halves(-20, 340));
        if (n >= 16 && n < 20) ExpectPieces(Pieces(top), WholePicture());
        if (n == 20) {
            EXPECT_TRUE(top.empty());
        }
        EXPECT_EQ(status, n < 20 ? kFadeCovering : kFadeDone);
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
}

TEST_F(Transition, AnOpeningWipeSlidesTheHalvesApartInSilence) {
    FadeStatus status = -1;
    StartWipe(&status, 0);
    for (int n = 0; n < 21; ++n) {
        SCOPED_TRACE("update " + std::to_string(n + 1));
        const auto top = Update();
        EXPECT_EQ(seWipe, 0);
        if (n == 0) ExpectPieces(Pieces(top), Halves(0, 320));
        if (n == 15) ExpectPieces(Pieces(top), Halves(-300, 620));
        if (n >= 16) {
            EXPECT_TRUE(top.empty());
        }
        EXPECT_EQ(status, n < 20 ? kFadeCovering : kFadeDone);
    }
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
}

// --- the picture hold -------------------------------------------------------------------------

struct Hold : Transition {
    testkit::TempDir dir;  // no KeySetting.dat: the presets, Z is OK
    plat::InputScript script;
    void SetUp() override {
        Transition::SetUp();
        plat::ClearKeyboardState();
        LoadKeySetting();
        ASSERT_EQ(InputInit(), 1);
        // OK reported on every update while held, so that "held from the start" means something.
        InputSetRepeat(1u << kBindOk);
        ClearEnterLatch();
        ASSERT_EQ(HoldThenFade(1), 0);
        EXPECT_TRUE(Log().empty());
    }
    void TearDown() override {
        InputTerm();
        Transition::TearDown();
    }
    // One update with the scene's call; the result and whether the hold picture was queued.
    int Step(bool okHeld) {
        script.Apply(okHeld ? plat::InputFrame{{'Z'}} : plat::InputFrame{});
        InputPoll();
        Update();
        const int result = HoldThenFade(0);
        auto log = Log();
        const long pieces = std::count_if(log.begin(), log.end(), [](const DrawOrder& e) {
            return e.layer == 161 && e.slot >= 116 && e.slot <= 121;
        });
        EXPECT_EQ(pieces, 6);
        return result;
    }
};

TEST_F(Hold, HoldsTheRevealedPictureThenFadesAwayAndLeavesOnTheBlackFrame) {
    StartFadeFromBlack(&g_fadeStatus, 2);  // the fade that reveals the picture
    int updates = 0;
    while (g_fadeStatus != kFadeDone) {
        EXPECT_EQ(Step(false), 0);
        ++updates;
    }
    EXPECT_EQ(updates, 23);
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
    // 120 frames of holding; the fade away starts on the 121st.
    for (int held = 1; held <= 120; ++held) EXPECT_EQ(Step(false), 0) << held;
    EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), 0);
    EXPECT_EQ(Step(false), 0);
    EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), 1);
    std::vector<int> results;
    for (int u = 0; u < 40; ++u) results.push_back(Step(false));
    EXPECT_EQ(std::count(results.begin(), results.end(), 1), 1);
    EXPECT_EQ(results[18], 1) << "the 19th update of the fade is its black frame";
}

TEST_F(Hold, OkHeldFromTheStartWaitsForTheRevealToFinish) {
    StartFadeFromBlack(&g_fadeStatus, 2);
    while (g_fadeStatus != kFadeDone) {
        Step(true);
        EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), g_fadeStatus == kFadeDone ? 0 : 1);
    }
    // Done seen on this call: the hold begins, and OK starts the fade on the next.
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
    Step(true);
    EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), 1);
    EXPECT_EQ(g_fadeStatus, kFadeCovering);
}

}  // namespace
