// The dialog state every backend shares: focus, radio groups, keys, timers; the scripted backend;
// the answer where no dialog can be shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/plat_debug.h"
#include "platform/plat_dialog.h"
#include "platform/plat_dialog_script.h"
#include "platform/plat_keys.h"

namespace {

using plat::ControlKind;
using plat::Dialog;
using plat::DialogControl;

// Runs the shared dialog state without a window: tests open a Dialog on one small template and
// drive it by calling SetFocus, Click, PressKey and RunTimers with times of their own. Recorder is
// the procedure behind every dialog here and writes the messages it handles into the Log given as
// context, so the order of messages can be compared as text. The later tests go through RunDialog,
// where queued script steps or the template's fallback value decide the result.
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Label, "label", 0, 0, 10, 8},
    {10, ControlKind::Radio, "a", 0, 10, 10, 8, plat::kControlGroupStart},
    {11, ControlKind::Radio, "b", 0, 20, 10, 8},
    {12, ControlKind::PushRadio, "c", 0, 30, 10, 8, plat::kControlGroupStart},
    {20, ControlKind::ReadOnlyField, "", 0, 40, 10, 8},
    {plat::IDCANCEL, ControlKind::Button, "Cancel", 0, 50, 10, 8},
    {plat::IDOK, ControlKind::DefaultButton, "OK", 20, 50, 10, 8},
};

struct Log {
    std::vector<std::string> lines;
    // Returned for WM_INITDIALOG. With 1 the dialog focuses its first focusable control unless the
    // procedure has set a focus itself; with 0 it adds no focus of its own.
    intptr_t initAnswer = 1;
    // Zero means that Recorder sets no focus.
    int focusAtInit = 0;
};

intptr_t Recorder(Dialog& d, uint32_t message, uintptr_t wParam, intptr_t) {
    // The cast is unchecked, so each dialog using this procedure must be given a Log that outlives
    // it.
    Log& log = *static_cast<Log*>(d.Context());
    switch (message) {
        case plat::WM_INITDIALOG:
            log.lines.push_back("init");
            if (log.focusAtInit) d.SetFocus(log.focusAtInit);
            return log.initAnswer;
        case plat::WM_COMMAND:
            log.lines.push_back("command " + std::to_string(wParam));
            // Only OK and Cancel end the dialog; a radio's command is logged and leaves it open
            // for more input.
            if (wParam == plat::IDOK || wParam == plat::IDCANCEL) d.End(static_cast<int>(wParam));
            return 1;
        case plat::WM_TIMER:
            log.lines.push_back("timer " + std::to_string(wParam));
            // Lets the timer test see a timer stopped by one with a lower id within the same
            // RunTimers call.
            if (wParam == 1) d.KillTimer(2);
            return 0;
        case plat::WM_DESTROY:
            log.lines.push_back("destroy");
            return 0;
        default:
            return 0;
    }
}

// The closing 77 is the fallback result. It matches no control id, so it can't be mistaken for a
// pressed button.
const plat::DialogTemplate kTemplate{"TEST", "Test", 100, 80, "", 9, kControls, 0, 77};

TEST(DialogState, TheFirstFocusableControlTakesTheFocusUnlessTheProcedureChose) {
    struct Case {
        intptr_t answer;
        int chosen;
        int focus;
    } cases[] = {{1, 0, 10}, {0, 0, 0}, {1, plat::IDOK, plat::IDOK}, {0, 20, 20}, {1, -1, 10}};
    for (const Case& c : cases) {
        Log log;
        log.initAnswer = c.answer;
        log.focusAtInit = c.chosen;
        Dialog d(kTemplate, nullptr, Recorder, &log);
        d.Open(0);
        EXPECT_EQ(d.GetFocus(), c.focus) << c.answer << " " << c.chosen;
    }
}

TEST(DialogState, APressChecksItsRadioInItsGroupAndSendsTheCommand) {
    Log log;
    Dialog d(kTemplate, nullptr, Recorder, &log);
    d.Open(0);
    // Control 12 starts a second group, so its check has to survive the press on 11.
    d.CheckButton(12, true);
    d.Click(11);
    EXPECT_TRUE(d.IsChecked(11));
    EXPECT_FALSE(d.IsChecked(10));
    EXPECT_TRUE(d.IsChecked(12)) << "another group";
    EXPECT_EQ(d.GetFocus(), 11);
    d.Click(20);  // a field takes the focus and sends nothing
    EXPECT_EQ(d.GetFocus(), 20);
    // Neither a label nor a disabled control reacts to a click, so the log below still ends with
    // 11's command.
    d.Click(-1);
    d.EnableItem(10, false);
    d.Click(10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"init", "command 11"}));
    // The range counts here, not the group flags: ids 10 to 12 are all cleared except 10, though
    // 12 belongs to another group.
    d.CheckRadioButton(10, 12, 10);
    EXPECT_TRUE(d.IsChecked(10));
    EXPECT_FALSE(d.IsChecked(11));
    EXPECT_FALSE(d.IsChecked(12));
}

TEST(DialogState, KeysOfTheSystemsDialogs) {
    struct Case {
        int focus;
        uint8_t key;
        bool shift;
        uint8_t flags;
        int focusAfter;
        const char* command;  // "" for none
    } cases[] = {
        {10, plat::VK_ESCAPE, false, 0, 10, "command 2"},
        {10, plat::VK_RETURN, false, 0, 10, "command 1"},                          // the default button
        {plat::IDCANCEL, plat::VK_RETURN, false, 0, plat::IDCANCEL, "command 2"},  // the focused one
        {10, plat::VK_TAB, false, 0, 11, ""},
        {plat::IDOK, plat::VK_TAB, false, 0, 10, ""},  // round to the first
        {10, plat::VK_TAB, true, 0, plat::IDOK, ""},
        {12, plat::VK_SPACE, false, 0, 12, "command 12"},
        {20, plat::VK_SPACE, false, 0, 20, ""},
        {10, plat::VK_TAB, false, plat::kDialogKeysToProcedure, 10, ""},
        {20, plat::VK_RETURN, false, plat::kDialogKeysToProcedure, 20, "command 1"},
        {10, 'A', false, 0, 10, ""},
    };
    for (const Case& c : cases) {
        // Each case changes the flags on its own copy, since the template is shared by all the
        // tests.
        plat::DialogTemplate t = kTemplate;
        // With kDialogKeysToProcedure Tab no longer moves the focus, while Enter still presses the
        // default button.
        t.flags = c.flags;
        Log log;
        Dialog d(t, nullptr, Recorder, &log);
        d.Open(0);
        d.SetFocus(c.focus);
        d.PressKey(c.key, c.shift);
        EXPECT_EQ(d.GetFocus(), c.focusAfter) << c.focus << " " << int{c.key};
        // The first line is always "init", so a command sent by the key can only be the second.
        std::string command = log.lines.size() > 1 ? log.lines[1] : "";
        EXPECT_EQ(command, c.command) << c.focus << " " << int{c.key};
    }
}

TEST(DialogState, TimersTickInIdOrderWithoutBurstsAndStopWithTheDialog) {
    Log log;
    Dialog d(kTemplate, nullptr, Recorder, &log);
    // Timers count from the time given here: timer 2 is first due at 1050 and timer 3 at 1100.
    d.Open(1000);
    d.SetTimer(3, 100);
    d.SetTimer(2, 50);
    EXPECT_EQ(d.NextTimerIn(1000), 50);
    // One millisecond early, so nothing ticks.
    d.RunTimers(1049);
    d.RunTimers(1050);
    d.RunTimers(1100);  // 2 again, and 3
    d.SetTimer(1, 10);
    // Timer 3 has missed several periods since 1100 but ticks once. Timer 1 runs first because of
    // its lower id and removes timer 2, which was also due.
    d.RunTimers(1500);  // late: each once; 1 kills 2 before its turn
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"init", "timer 2", "timer 2", "timer 3", "timer 1", "timer 3"}));
    // Timer 1 is next due at 1510, so the late run leaves no backlog.
    EXPECT_EQ(d.NextTimerIn(1500), 10);
    d.Click(plat::IDOK);
    d.Close();
    // A second Close must not send WM_DESTROY again, which the count at the end checks.
    d.Close();
    EXPECT_EQ(d.Result(), plat::IDOK);
    EXPECT_EQ(d.NextTimerIn(1500), -1);
    EXPECT_EQ(log.lines.back(), "destroy");
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "destroy"), 1);
}

TEST(DialogScript, DialogsTakeTheirStepsInTheOrderTheyOpen) {
    plat::DialogScript script;
    Log outerLog, innerLog;
    std::vector<std::string> order;
    // This step runs inside the outer RunDialog, so the dialog it opens takes the second step
    // before the first has finished.
    script.Add([&](Dialog& d) {
        order.push_back("outer");
        plat::DialogTemplate inner = kTemplate;
        inner.name = "INNER";
        EXPECT_EQ(plat::RunDialog(inner, nullptr, Recorder, &innerLog), plat::IDOK);
        order.push_back("outer again");
        d.Click(plat::IDCANCEL);
    });
    script.Add([&](Dialog& d) {
        order.push_back("inner");
        d.PressKey(plat::VK_RETURN, false);
    });
    EXPECT_EQ(plat::RunDialog(kTemplate, nullptr, Recorder, &outerLog), plat::IDCANCEL);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "outer again"}));
    EXPECT_EQ(script.Opened(), (std::vector<std::string>{"TEST", "INNER"}));
    // A step that leaves the dialog open, and a dialog with no step left: the fallback.
    script.Add([](Dialog&) {});
    EXPECT_EQ(plat::RunDialog(kTemplate, nullptr, Recorder, &outerLog), 77);
    EXPECT_EQ(plat::RunDialog(kTemplate, nullptr, Recorder, &outerLog), 77);
    // The fourth and fifth calls of RunDialog differ: only a dialog that found a step is listed,
    // so the names are TEST, INNER and TEST.
    EXPECT_EQ(script.Opened().size(), 3u);
}

TEST(DialogHost, WithoutADisplayTheFallbackIsTheAnswer) {
    // Either variable alone could announce a display, so both are removed.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(plat::HaveDisplay());
    Log log;
    EXPECT_EQ(plat::RunDialog(kTemplate, nullptr, Recorder, &log), 77);
    EXPECT_TRUE(log.lines.empty()) << "the procedure never ran";
    setenv("DISPLAY", ":0", 1);
    // SDL's offscreen driver shows nothing to a user, so a set DISPLAY must not be enough for
    // HaveDisplay.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(plat::HaveDisplay());
}

TEST(DialogHost, KeyCharacters) {
    // The input is a virtual key code, not a character: 'a' is 0x61, the code of NumPad 1, and
    // gives 0, as do keys without a character.
    struct Case {
        uint8_t vk;
        char c;
    } cases[] = {{'A', 'A'},
                 {'Z', 'Z'},
                 {'0', '0'},
                 {plat::VK_SPACE, ' '},
                 {plat::VK_OEM_2, '/'},
                 {plat::VK_OEM_PERIOD, '.'},
                 {plat::VK_ADD, '+'},
                 {plat::VK_RETURN, 0},
                 {plat::VK_LSHIFT, 0},
                 {plat::VK_F1, 0},
                 {'a', 0}};
    for (const Case& c : cases) EXPECT_EQ(plat::KeyCharacter(c.vk), c.c) << int{c.vk};
}

}  // namespace
