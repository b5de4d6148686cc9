/*
 * Opens real windows through the platform layer and drives the application and window classes
 * against them, so it needs a display, and the key test also needs the xdotool command. ProbeApp
 * counts the Init, Update and Uninit calls and records key codes. Some tests create the
 * application themselves and step it with RunUntil, while others hand the whole life of the
 * application to KezRunApplication and steer it from the onUpdate callback.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kezlib/CGameBaseApp.h"
#include "kezlib/KezApplication.h"
#include "platform/plat_clock.h"
#include "platform/plat_window.h"

namespace {

// Runs the frame loop for a while, recording messages and counting updates.
class ProbeApp : public CGameBaseApp {
public:
    void Configure(KezWindowParams& p) override { p.title = "Plinkaroo"; }
    bool Init() override {
        ++inits;
        return initResult;
    }
    void Uninit() override { ++uninits; }
    uint8_t Update(bool) override {
        ++updates;
        // Called after the count is raised, so the callback sees 1 on the first update.
        if (onUpdate) onUpdate(*this);
        return 0;
    }
    void Draw() override {}
    intptr_t OnMessage(plat::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) override {
        if (m == plat::WM_KEYDOWN) keys.push_back(static_cast<int>(wp));
        return CGameBaseApp::OnMessage(w, m, wp, lp);
    }
    // Pumps messages and steps frames until the predicate holds or the time runs out.
    template <class Pred>
    bool RunUntil(Pred pred, uint32_t ms = 5000) {
        uint32_t start = plat::NowMs();
        while (plat::NowMs() - start < ms) {
            // The queue is emptied before the predicate is asked, so the predicate sees the effect
            // of messages that have already arrived.
            while (plat::PeekMessage()) {
                plat::Message msg;
                // When GetMessage returns false the wait ends with false at once, without asking
                // the predicate again.
                if (!plat::GetMessage(&msg)) return false;
                plat::DispatchMessage(msg);
            }
            if (pred()) return true;
            Idle();
        }
        // One last look, because the final Idle may have made the predicate true just as the time
        // ran out.
        return pred();
    }

    bool initResult = true;
    int inits = 0, uninits = 0, updates = 0;
    std::vector<int> keys;
    // A plain function pointer, so a callback can't capture and works through the ProbeApp it is
    // given.
    void (*onUpdate)(ProbeApp&) = nullptr;
};

TEST(WindowGui, RealWindowWithTitleAndClientSize) {
    ProbeApp app;
    ASSERT_TRUE(app.Create());
    plat::WindowHandle w = app.Window().GetHandle();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(plat::GetWindowTitle(w), "Plinkaroo");
    int width = 0, height = 0;
    plat::GetDrawableSize(w, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(app.Active(), 1);
    app.Destroy();
    EXPECT_EQ(app.uninits, 1);
}

TEST(WindowGui, KeyPressArrivesAsKeyDownWithItsVirtualKeyCode) {
    ProbeApp app;
    ASSERT_TRUE(app.Create());
    // Updates run only while the application is active, so six of them show that the window is
    // ready before xdotool types into it.
    ASSERT_TRUE(app.RunUntil([&] { return app.updates > 5; }));
    ASSERT_EQ(std::system("xdotool key --clearmodifiers Left a F5"), 0);
    // The keys come from another process and may arrive some frames later, so the test pumps
    // messages until three are in.
    EXPECT_TRUE(app.RunUntil([&] { return app.keys.size() >= 3; }));
    // Virtual key codes name keys and not characters, so the unshifted "a" arrives as 'A'. The
    // left arrow is 0x25 and F5 is 0x74.
    EXPECT_EQ(app.keys, (std::vector<int>{0x25, 'A', 0x74}));
    app.Destroy();
}

TEST(WindowGui, LosingTheFocusStopsUpdatesAndRegainingItResumes) {
    ProbeApp app;
    ASSERT_TRUE(app.Create());
    ASSERT_TRUE(app.RunUntil([&] { return app.updates > 5; }));
    ASSERT_TRUE(plat::RegisterWindowClass("Other", plat::DefWindowProc));
    plat::WindowDesc desc;
    desc.className = "Other";
    desc.title = "other";
    plat::WindowHandle other = plat::CreateWindow(desc);
    ASSERT_NE(other, nullptr);
    plat::ShowWindow(other);
    ASSERT_TRUE(app.RunUntil([&] { return app.Active() == 0; }));
    int frozen = app.updates;
    // The predicate never holds, so this pumps messages for the full 500 ms, time enough for
    // updates to show if they still ran.
    app.RunUntil([] { return false; }, 500);
    EXPECT_EQ(app.updates, frozen);
    plat::ShowWindow(app.Window().GetHandle());
    EXPECT_TRUE(app.RunUntil([&] { return app.updates > frozen + 5; }));
    plat::DestroyWindow(other);
    app.Destroy();
}

TEST(WindowGui, QuitMessageEndsRunAndClosingTheWindowQuits) {
    ProbeApp app;
    app.onUpdate = [](ProbeApp& a) {
        // Compared with == so that the message is posted once. Further updates may run before the
        // loop reads it, hence the check for at least 10 below.
        if (a.updates == 10) plat::PostQuitMessage(0);
    };
    KezRunApplication(&app, nullptr);
    EXPECT_GE(app.updates, 10);
    EXPECT_EQ(app.uninits, 1);

    ProbeApp closing;
    closing.onUpdate = [](ProbeApp& a) {
        if (a.updates == 3) plat::PostMessage(a.Window().GetHandle(), plat::WM_CLOSE, 0, 0);
    };
    KezRunApplication(&closing, nullptr);
    EXPECT_FALSE(plat::IsWindow(closing.Window().GetHandle()));
    EXPECT_EQ(closing.uninits, 1);
}

TEST(WindowGui, DestroyRunsWhenInitFails) {
    ProbeApp app;
    app.initResult = false;
    KezRunApplication(&app, nullptr);
    EXPECT_EQ(app.inits, 1);
    EXPECT_EQ(app.updates, 0);
    // Uninit runs even though Init returned false, so an application's Uninit must cope with a
    // setup that stopped halfway.
    EXPECT_EQ(app.uninits, 1);
    EXPECT_EQ(app.Window().GetHandle(), nullptr);
}

TEST(WindowGui, SecondWindowOfTheSameClassFails) {
    CKezWindow a, b;
    KezWindowParams p;
    p.className = "Twice";
    EXPECT_EQ(a.Create(p), 1);
    // The first window still exists at this point, so its class name is taken.
    EXPECT_EQ(b.Create(p), 0);
}

TEST(WindowGui, ToggleFullScreenAndBack) {
    CKezWindow w;
    KezWindowParams p;
    ASSERT_EQ(w.Create(p), 1);
    EXPECT_EQ(w.ToggleFullScreen(), 1);
    // Mode 1 is full screen and 0 is windowed.
    EXPECT_EQ(w.GetMode(), 1);
    EXPECT_TRUE(plat::IsFullScreen(w.GetHandle()));
    EXPECT_EQ(w.ToggleFullScreen(), 1);
    EXPECT_EQ(w.GetMode(), 0);
    EXPECT_FALSE(plat::IsFullScreen(w.GetHandle()));
}

}  // namespace
