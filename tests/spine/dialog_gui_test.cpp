// The ImGui dialog host over a real window whose last frame the 3D device drew: timers, keys and
// clicks from the X server, nesting, a close request, and the device's state afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/plat_clock.h"
#include "platform/plat_debug.h"
#include "platform/plat_dialog.h"
#include "platform/plat_gfx.h"
#include "platform/plat_keys.h"
#include "platform/plat_window.h"
#include "src/base/GrpSystem.h"
#include "testkit/TempDir.h"

namespace {

using plat::ControlKind;
using plat::Dialog;
using plat::DialogControl;

std::vector<uint32_t> g_ownerMessages;

intptr_t OwnerProc(plat::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
    g_ownerMessages.push_back(m);
    // The window stays: the test looks at what reached it.
    if (m == plat::WM_CLOSE) return 0;
    return plat::DefWindowProc(w, m, wp, lp);
}

// What a test dialog does: at each tick of timer 1 the next action runs; a dialog still open
// after its actions ends with -1 at the tick after, so a lost key cannot hang the test.
struct Script {
    std::vector<std::function<void(Dialog&)>> actions;
    size_t next = 0;
    std::vector<std::string> log;
    bool keyQSeen = false;
};

intptr_t ScriptedProc(Dialog& d, uint32_t message, uintptr_t wParam, intptr_t) {
    Script& s = *static_cast<Script*>(d.Context());
    switch (message) {
        case plat::WM_INITDIALOG:
            d.SetTimer(1, 150);
            return 1;
        case plat::WM_TIMER:
            if (plat::IsKeyDown('Q')) s.keyQSeen = true;
            if (s.next < s.actions.size())
                s.actions[s.next++](d);
            else if (s.next++ > s.actions.size() + 20)
                d.End(-1);
            return 0;
        case plat::WM_COMMAND:
            s.log.push_back("command " + std::to_string(wParam));
            if (wParam != 1000) d.End(static_cast<int>(wParam));
            return 1;
        default:
            return 0;
    }
}

constexpr DialogControl kControls[] = {
    {-1, ControlKind::GroupBox, "Group", 4, 4, 130, 60},
    {1000, ControlKind::Radio, "One\nline two", 10, 16, 60, 20,
     plat::kControlGroupStart | plat::kControlCentred},
    {1001, ControlKind::ReadOnlyField, "Field", 74, 16, 50, 14},
    {plat::IDCANCEL, ControlKind::Button, "Cancel", 10, 70, 50, 14},
    {plat::IDOK, ControlKind::DefaultButton, "OK", 80, 70, 50, 14},
};
const plat::DialogTemplate kTemplate{"GUITEST", "Test", 140, 90, "Times New Roman", 9, kControls, 0, -7};

// One button over the whole dialog, so a click on the window's centre presses it.
constexpr DialogControl kBigButton[] = {{1200, ControlKind::Button, "Press", 0, 0, 100, 60}};
const plat::DialogTemplate kBigTemplate{"BIG", nullptr, 100, 60, "", 9, kBigButton, 0, -7};

void Xdo(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
}

struct DialogHost : ::testing::Test {
    testkit::TempDir dir;
    plat::WindowHandle window = nullptr;

    void SetUp() override {
        ASSERT_TRUE(plat::HaveDisplay());
        plat::RegisterWindowClass("DialogHostTest", OwnerProc);
        plat::WindowDesc desc;
        desc.className = "DialogHostTest";
        desc.title = "dialog host";
        window = plat::CreateWindow(desc);
        ASSERT_NE(window, nullptr);
        plat::ShowWindow(window);
        ASSERT_EQ(GrpInit(window, 0), 1);
        Pump(300);
        g_ownerMessages.clear();
    }
    void TearDown() override {
        (void)std::system("xdotool keyup Q");
        GrpTerm();
        if (window) plat::DestroyWindow(window);
    }
    static void Pump(uint32_t ms) {
        uint32_t start = plat::NowMs();
        while (plat::NowMs() - start < ms) {
            while (plat::PeekMessage()) {
                plat::Message m;
                if (!plat::GetMessage(&m)) break;
                plat::DispatchMessage(m);
            }
            plat::SleepMs(5);
        }
    }
    // A frame of one colour through the whole road; the colour at the target's centre.
    static uint32_t DrawAndRead(GrpColor colour) {
        GrpResetOrder();
        const KezRect screen{0, 0, 640, 480};
        GrpFillRect(&screen, 128, &colour, 0);
        GrpBeginScene();
        GrpFlushOrder();
        GrpEndScene();
        GrpPresent();
        std::vector<uint32_t> pixels;
        if (!plat::CurrentGfxDevice().ReadTarget(&pixels) || pixels.size() != size_t{640} * 480) return 0;
        return pixels[240 * 640 + 320] & 0xFFFFFF;
    }
};

TEST_F(DialogHost, TimersRunAndTheDeviceDrawsAsBeforeAfterwards) {
    ASSERT_EQ(DrawAndRead({255, 0, 0}), 0xFF0000u);
    Script s;
    s.actions = {[](Dialog&) {}, [](Dialog&) {}, [](Dialog& d) { d.End(42); }};
    const uint32_t start = plat::NowMs();
    EXPECT_EQ(plat::RunDialog(kTemplate, window, ScriptedProc, &s), 42);
    EXPECT_GE(plat::NowMs() - start, 400u);
    // The device's own frame buffer, states and textures are as it left them.
    EXPECT_EQ(DrawAndRead({0, 255, 0}), 0x00FF00u);
    EXPECT_EQ(DrawAndRead({0, 0, 255}), 0x0000FFu);
}

TEST_F(DialogHost, KeysFromTheServer) {
    struct Case {
        const char* keys;
        int result;
    } cases[] = {
        {"Escape", plat::IDCANCEL},
        {"Return", plat::IDOK},              // the default button, from the radio's focus
        {"Tab Tab Return", plat::IDCANCEL},  // the focused push button
    };
    for (const Case& c : cases) {
        Script s;
        std::string keys = c.keys;
        s.actions = {[keys](Dialog&) { Xdo("key " + keys); }};
        EXPECT_EQ(plat::RunDialog(kTemplate, window, ScriptedProc, &s), c.result) << c.keys;
    }
}

TEST_F(DialogHost, AKeyHeldInTheDialogIsInTheKeyStateTable) {
    Script s;
    s.actions = {[](Dialog&) { Xdo("keydown Q"); }, [](Dialog&) {}, [](Dialog&) { Xdo("keyup Q"); },
                 [](Dialog&) {}, [](Dialog& d) { d.End(plat::IsKeyDown('Q') ? 5 : 6); }};
    EXPECT_EQ(plat::RunDialog(kTemplate, window, ScriptedProc, &s), 6);
    EXPECT_TRUE(s.keyQSeen);
}

TEST_F(DialogHost, AClickPressesTheButtonUnderThePointer) {
    Script s;
    s.actions = {[](Dialog&) { Xdo("mousemove --sync 320 240"); }, [](Dialog&) { Xdo("click 1"); }};
    EXPECT_EQ(plat::RunDialog(kBigTemplate, window, ScriptedProc, &s), 1200);
    EXPECT_EQ(s.log, (std::vector<std::string>{"command 1200"}));
}

TEST_F(DialogHost, ACloseRequestCancelsEveryDialogAndThenReachesTheOwner) {
    Script outer, inner;
    int innerResult = 0;
    inner.actions = {[](Dialog&) { std::raise(SIGTERM); }};
    outer.actions = {
        [&](Dialog& d) { innerResult = plat::RunDialog(kTemplate, d.Owner(), ScriptedProc, &inner); }};
    EXPECT_EQ(plat::RunDialog(kTemplate, window, ScriptedProc, &outer), plat::IDCANCEL);
    EXPECT_EQ(innerResult, plat::IDCANCEL);
    EXPECT_TRUE(g_ownerMessages.empty()) << "nothing reached the owner while the dialogs were open";
    Pump(200);
    EXPECT_NE(std::find(g_ownerMessages.begin(), g_ownerMessages.end(), plat::WM_CLOSE),
              g_ownerMessages.end());
}

TEST_F(DialogHost, ADialogWithoutOwnerHasAWindowOfItsOwn) {
    Script s;
    s.actions = {[](Dialog&) { Xdo("key Escape"); }};
    EXPECT_EQ(plat::RunDialog(kTemplate, nullptr, ScriptedProc, &s), plat::IDCANCEL);
    // The owner's device is untouched by the other window's GL context.
    EXPECT_EQ(DrawAndRead({255, 255, 0}), 0xFFFF00u);
}

}  // namespace
