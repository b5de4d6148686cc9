/*
 * Opens a real window, presses keys through xdotool and checks that the players' input words
 * follow at the next poll, so it needs an X server and that tool. The window procedure notes
 * activation and key-downs in globals, which change only while PumpUntil dispatches messages. Each
 * step therefore sends a key, pumps until its effect has arrived, and only then polls.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/plat_clock.h"
#include "platform/plat_keys.h"
#include "platform/plat_window.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "testkit/TempDir.h"

namespace {

bool g_active = false;
int g_keyDowns = 0;

intptr_t ProbeProc(plat::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
    // The low 16 bits of wp hold the activation state, so the rest is masked off before comparing.
    if (m == plat::WM_ACTIVATE) g_active = (wp & 0xFFFF) != plat::WA_INACTIVE;
    if (m == plat::WM_KEYDOWN) ++g_keyDowns;
    return plat::DefWindowProc(w, m, wp, lp);
}

// Pumps the window's messages until the predicate holds or five seconds have passed.
template <class Pred>
bool PumpUntil(Pred pred) {
    uint32_t start = plat::NowMs();
    // Unsigned subtraction keeps the elapsed time right even if the millisecond counter wraps.
    while (!pred() && plat::NowMs() - start < 5000) {
        while (plat::PeekMessage()) {
            plat::Message msg;
            if (!plat::GetMessage(&msg)) return false;
            plat::DispatchMessage(msg);
        }
        plat::SleepMs(5);
    }
    return pred();
}

// Keys pressed on the X server stay down until released, also when a check fails.
struct ReleaseKeys {
    ~ReleaseKeys() { (void)std::system("xdotool keyup Left z"); }
};

TEST(InputWindow, AKeyPressedInTheWindowShowsInPlayerOnesWordAtTheNextPoll) {
    testkit::TempDir dir;
    ASSERT_TRUE(plat::RegisterWindowClass("InputProbe", ProbeProc));
    plat::WindowDesc desc;
    desc.className = "InputProbe";
    desc.title = "input";
    plat::WindowHandle window = plat::CreateWindow(desc);
    ASSERT_NE(window, nullptr);
    plat::ShowWindow(window);
    // Simulated keys go to the window with the focus, so none may be sent before it is active.
    ASSERT_TRUE(PumpUntil([] { return g_active; }));

    LoadKeySetting();  // none here: the presets, Left on the arrow key, Shoot and OK on Z
    ASSERT_EQ(InputInit(), 1);
    InputSetRepeatNone();
    InputPoll();
    EXPECT_EQ(g_playerInputWord[0], 0u);

    ReleaseKeys release;
    ASSERT_EQ(std::system("xdotool keydown Left"), 0);
    ASSERT_TRUE(PumpUntil([] { return g_keyDowns >= 1; }));
    InputPoll();
    EXPECT_EQ(g_playerInputWord[0], 1u << kBindLeft);
    EXPECT_EQ(g_playerInputWord[1], 0u);

    ASSERT_EQ(std::system("xdotool keydown z"), 0);
    ASSERT_TRUE(PumpUntil([] { return g_keyDowns >= 2; }));
    InputPoll();
    // Z is bound to two actions and sets both bits at once.
    EXPECT_EQ(g_playerInputWord[0], 1u << kBindShoot | 1u << kBindOk) << "Left is held, not new";

    ASSERT_EQ(std::system("xdotool keyup Left z"), 0);
    // The procedure does not count releases, so this waits on the key state itself.
    ASSERT_TRUE(PumpUntil([] { return !plat::IsKeyDown(plat::VK_LEFT) && !plat::IsKeyDown('Z'); }));
    InputPoll();
    EXPECT_EQ(g_playerInputWord[0], 0u);

    InputTerm();
    plat::DestroyWindow(window);
}

}  // namespace
