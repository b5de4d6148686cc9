// One logical update and one drawn frame, and the window messages of the game, on fakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/plat_keys.h"
#include "platform/plat_window.h"
#include "spine/SpineKit.h"
#include "src/app/CGameApp.h"
#include "src/base/CGameTaskList.h"
#include "src/base/FrameCounters.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SoundFrontEnd.h"
#include "src/screens/TitleScene.h"

namespace {

// Scene calls in the order they happen, each as letter, phase, param and arg: "B1:7:1" is SceneB
// in phase 1 with param 7 and arg 1.
std::vector<std::string> g_calls;

// Queues one small white rectangle. Each scene uses a layer of its own, so the layer of a log
// entry tells which scene drew it.
void Fill(int layer) {
    const KezRect r{0, 0, 8, 8};
    const GrpColor c{255, 255, 255};
    GrpFillRect(&r, 128, &c, layer);
}

int32_t SceneA(int32_t phase, int32_t param, int32_t arg);
int32_t SceneB(int32_t phase, int32_t param, int32_t arg);

// Asks for SceneB from within its own frame, after it has already queued a fill on layer 3. That
// fill is what must be gone once the change has been carried out.
int32_t SceneA(int32_t phase, int32_t param, int32_t arg) {
    g_calls.push_back("A" + std::to_string(phase) + ":" + std::to_string(param) + ":" + std::to_string(arg));
    if (phase == KEZ_SCENE_FRAME) {
        Fill(3);
        g_gameTaskList.SetNextScene(SceneB, 7);
    }
    return 0;
}

int32_t SceneB(int32_t phase, int32_t param, int32_t arg) {
    g_calls.push_back("B" + std::to_string(phase) + ":" + std::to_string(param) + ":" + std::to_string(arg));
    if (phase == KEZ_SCENE_FRAME) Fill(4);
    return 0;
}

// What SoundingScene returns from its next frame; the test sets it before each update.
int32_t g_frameResult = 0;
int32_t SoundingScene(int32_t phase, int32_t, int32_t) {
    if (phase == KEZ_SCENE_FRAME) RequestSE(kSeDecide);
    return phase == KEZ_SCENE_FRAME ? g_frameResult : 0;
}

// A started game with no scene request pending. CGame::Init requests the logo scene, so the slot
// is cleared after it; otherwise the first Update would switch to the logo instead of running the
// scene under test.
struct FrameLoop : spinetest::SpineFixture {
    CGame game;
    void SetUp() override {
        spinetest::SpineFixture::SetUp();
        ASSERT_EQ(game.Init(nullptr, 0), 1);
        g_gameTaskList.nextScene = nullptr;
        g_calls.clear();
    }
    void TearDown() override {
        game.Exit();
        spinetest::SpineFixture::TearDown();
    }
};

TEST_F(FrameLoop, ASceneChangeRunsTheUpdateAgainSoTheNewSceneDrawsAtOnce) {
    g_gameTaskList.currentScene = SceneA;
    const int32_t before = g_updateCount;
    EXPECT_EQ(game.Update(true), 0);
    EXPECT_EQ(g_updateCount, before + 2) << "input polled, queue emptied and the list run twice";
    // SceneA runs its frame and requests SceneB with 7, then gets phase 2 as it is left. SceneB is
    // entered with that 7 and runs its frame in the same Update, with param back at 0.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A0:0:1", "A2:0:1", "B1:7:1", "B0:0:1"}));
    // Only what the second run queued is drawn.
    ASSERT_EQ(GrpDrawLog().size(), 1u);
    // Layer 4 is SceneB's fill. SceneA's on layer 3 went when the queue was emptied for the second
    // run.
    EXPECT_EQ(GrpDrawLog()[0].layer, 4);
    EXPECT_EQ(g_gameTaskList.currentScene, &SceneB);
}

TEST_F(FrameLoop, AnEndRequestEndsTheRunAndPlaysNothingMore) {
    ASSERT_EQ(IsSoundEnabled(), 1);
    struct Case {
        int32_t result;
        uint8_t update;
        int stillRequested;
    } cases[] = {{0, 0, 0}, {1, 255, 1}};
    for (const Case& c : cases) {
        g_frameResult = c.result;
        // Writing the current scene directly skips the enter phase, so the update goes straight to
        // the frame.
        g_gameTaskList.currentScene = SoundingScene;
        EXPECT_EQ(game.Update(true), c.update);
        EXPECT_EQ(IsSERequested(kSeDecide), c.stillRequested) << c.result;
    }
}

TEST_F(FrameLoop, TheDrawSkipFlagDrawsNothingAndAWindowGetsTheDebugText) {
    const size_t from = recorder.log.size();
    const int32_t draws = g_drawCount;
    g_grpDrawSkip = 1;
    game.Draw();
    EXPECT_TRUE(Since(from, "begin").empty());
    EXPECT_EQ(g_drawCount, draws);

    // The flag is a global and has to be put back. The mark in `from` is kept across both draws,
    // so the single "begin" below also shows that the skipped draw added none.
    g_grpDrawSkip = 0;
    game.Draw();
    EXPECT_EQ(g_drawCount, draws + 1);
    EXPECT_EQ(Since(from, "begin").size(), 1u);
    EXPECT_EQ(Since(from, "present 1").size(), 1u);
    EXPECT_EQ(Since(from, "text 640 0 000000 \" \"").size(), 1u);
}

// --- window messages -------------------------------------------------------------------------

struct Messages : spinetest::SpineFixture {
    CGameApp app;
    void SetUp() override {
        spinetest::SpineFixture::SetUp();
        app.SetActive(1);
        // A quit message left in the queue by an earlier test would otherwise be taken for this
        // one's.
        DrainQueue();
    }
    void TearDown() override {
        // Many of these tests send messages to an app that was never started, and then there is
        // nothing to take down.
        if (app.Initialised()) app.Uninit();
        spinetest::SpineFixture::TearDown();
    }
    intptr_t Key(uintptr_t vk, bool repeat = false) {
        // Bit 30 of a key message's last parameter says the key was already down, which marks an
        // auto-repeat. The low 1 is the repeat count.
        return app.OnMessage(nullptr, plat::WM_KEYDOWN, vk, repeat ? intptr_t{1} << 30 | 1 : 1);
    }
    // True when a quit message was waiting; the queue is empty afterwards.
    static bool DrainQueue() {
        bool quit = false;
        while (plat::PeekMessage()) {
            plat::Message m;
            // GetMessage returns false for the quit message. The loop goes on after it, so
            // messages queued behind it are removed too.
            if (!plat::GetMessage(&m)) quit = true;
        }
        return quit;
    }
};

TEST_F(Messages, EscapeOpensThePauseOnlyWhileActiveAndOnlyOnAFreshPress) {
    app.SetActive(0);
    EXPECT_EQ(Key(plat::VK_ESCAPE), 0);
    app.SetActive(1);
    EXPECT_EQ(Key(plat::VK_ESCAPE, true), 0);
    EXPECT_TRUE(dialogs.Opened().empty());
    // The answer is added only now, after the inactive press and the repeat have been shown to
    // open nothing.
    dialogs.Add([](plat::Dialog& d) { d.Click(plat::IDCANCEL); });
    EXPECT_EQ(Key(plat::VK_ESCAPE), 0);
    EXPECT_EQ(dialogs.Opened(), (std::vector<std::string>{"PAUSE_E"}));
}

TEST_F(Messages, PauseButtons) {
    struct Case {
        int button;
        // Cancel and exit leave the waiting request, SceneB with 5, as it was. Restart overwrites
        // it with the title scene and param 0.
        SceneProc next;  // the next-scene slot afterwards
        bool quit;
    } cases[] = {
        {plat::IDCANCEL, SceneB, false},
        {kPauseRestartGame, TitleSceneProc, false},  // replaces the request that was there
        {kPauseExitGame, SceneB, true},
    };
    for (const Case& c : cases) {
        g_gameTaskList.nextScene = SceneB;
        g_gameTaskList.nextSceneParam = 5;
        // Starts at a value that is no button, so a pause that never opened fails the focus check.
        int focus = -1;
        dialogs.Add([&](plat::Dialog& d) {
            focus = d.GetFocus();
            d.Click(c.button);
        });
        Key(plat::VK_ESCAPE);
        EXPECT_EQ(focus, kPauseRestartGame) << "the first button has the focus";
        EXPECT_EQ(g_gameTaskList.nextScene, c.next) << c.button;
        EXPECT_EQ(g_gameTaskList.nextSceneParam, c.next == SceneB ? 5 : 0);
        // Draining also removes the quit message of the exit row, so none is carried over to
        // another row.
        EXPECT_EQ(DrainQueue(), c.quit) << c.button;
    }
}

TEST_F(Messages, AnEnterHeldWhileThePauseClosesIsNotTakenAsOk) {
    plat::SetKeyDown(plat::VK_RETURN, false);
    EXPECT_EQ(InputTest(0, kBindOk), 0);  // Enter seen up: its next press counts
    plat::SetKeyDown(plat::VK_RETURN, true);
    // The dialog closes on Enter while the key is still down. The press must not reach the game as
    // OK: it reads 0 while held and 0 once released, and only the new press after that gives 1.
    dialogs.Add([](plat::Dialog& d) { d.PressKey(plat::VK_RETURN, false); });
    Key(plat::VK_ESCAPE);
    EXPECT_EQ(InputTest(0, kBindOk), 0);
    plat::SetKeyDown(plat::VK_RETURN, false);
    EXPECT_EQ(InputTest(0, kBindOk), 0);
    plat::SetKeyDown(plat::VK_RETURN, true);
    EXPECT_EQ(InputTest(0, kBindOk), 1);
}

TEST_F(Messages, F1OpensTheKeySettingsAndOtherKeysNothing) {
    // Three answers are ready although only F1 should use one. A wrong key that opened a dialog
    // would then show up as an extra name in the list.
    for (int i = 0; i < 3; ++i) dialogs.Add([](plat::Dialog& d) { d.Click(plat::IDCANCEL); });
    Key(plat::VK_F1);
    Key('A');
    Key(plat::VK_F1 + 1);
    EXPECT_EQ(dialogs.Opened(), (std::vector<std::string>{"KEYSET_E"}));
}

TEST_F(Messages, F9MovesTheDrawingByHalfAPixel) {
    ASSERT_TRUE(app.Init());
    // Draws one rectangle through the whole path to the device and returns the x of its first
    // vertex. The -1000 means nothing was drawn, and two such results would fail the half-pixel
    // check.
    auto firstX = [&] {
        GrpResetOrder();
        Fill(0);
        recorder.draws.clear();
        GrpBeginScene();
        GrpFlushOrder();
        GrpEndScene();
        return recorder.draws.empty() ? -1000.0f : recorder.draws[0].vertices[0].x;
    };
    const float before = firstX();
    Key(plat::VK_F9);
    EXPECT_FLOAT_EQ(firstX() - before, 0.5f);
    // The key is a toggle: the second press takes the shift off again and does not add another
    // half.
    Key(plat::VK_F9);
    EXPECT_FLOAT_EQ(firstX(), before);
}

TEST_F(Messages, PaintPresentsOnceStartedCloseEndsTheRunAndImeIsSwallowed) {
    size_t from = recorder.log.size();
    EXPECT_EQ(app.OnMessage(nullptr, plat::WM_PAINT, 0, 0), 0);
    EXPECT_TRUE(Since(from, "present").empty());
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(app.Initialised(), 1);
    // The mark is taken again because the start-up presents frames itself, and these must not
    // count as the paint's.
    from = recorder.log.size();
    app.OnMessage(nullptr, plat::WM_PAINT, 0, 0);
    EXPECT_EQ(Since(from, "present").size(), 1u);

    // A result of 1 means the message was handled here. Of the two IME notifications tried, 2 is
    // swallowed and 1 is passed on.
    EXPECT_EQ(app.OnMessage(nullptr, plat::WM_IME_COMPOSITION, 0, 0), 1);
    EXPECT_EQ(app.OnMessage(nullptr, plat::WM_IME_NOTIFY, 2, 0), 1);
    EXPECT_EQ(app.OnMessage(nullptr, plat::WM_IME_NOTIFY, 1, 0), 0);

    // Shows that no quit was waiting before the close, so the one found afterwards comes from it.
    EXPECT_FALSE(DrainQueue());
    EXPECT_EQ(app.OnMessage(nullptr, plat::WM_CLOSE, 0, 0), 1) << "not destroyed by the default processing";
    EXPECT_TRUE(DrainQueue());
}

}  // namespace
