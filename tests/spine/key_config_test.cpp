// The key configuration dialogs: the capture rule, the swap of duplicates, the binding texts, and
// the dialogs driven through scripted steps.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/plat_dialog_script.h"
#include "platform/plat_input_script.h"
#include "platform/plat_keys.h"
#include "src/base/KeyConfigDialog.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"

namespace {

using plat::Dialog;

// Follows a key or pad press from the captured state, through the swap of duplicate bindings, to
// the dialogs that show and store it. The first tests call CapturedKey, AssignBinding and the
// naming functions directly. The KeyDialogs tests open the dialogs themselves, with a DialogScript
// acting as the user and timer ticks making the dialog look at the keyboard or pads. Bindings live
// in the global g_keyBindings, so tests that change them first put both keyboards and the pads
// back on preset 0 here.
void ResetPresets() {
    for (uint8_t p = 0; p < 2; ++p) ApplyKeyboardPreset(0, p);
    ApplyPadPreset(0);
}

TEST(KeyCapture, TheHighestKeyDownThatCanBeBound) {
    // A result of 0 means nothing to bind. Codes 1, 2 and 4 are mouse buttons and 232 is the
    // highest code accepted, so 254 together with A gives A. Of several acceptable keys the
    // highest code wins, as Z does over X.
    struct Case {
        std::initializer_list<int> down;
        int captured;
    } cases[] = {
        {{}, 0},
        {{plat::VK_RETURN}, 0},
        {{plat::VK_ESCAPE}, 0},
        {{plat::VK_F1}, 0},
        {{plat::VK_F24}, 0},
        {{plat::VK_CAPITAL}, 0},
        {{plat::VK_NUMLOCK}, 0},
        {{plat::VK_SCROLL}, 0},
        {{1}, 0},
        {{2}, 0},
        {{4}, 0},
        {{plat::VK_CANCEL}, 3},  // Ctrl-Break can be bound
        {{'X', 'Z'}, 'Z'},
        {{plat::VK_RETURN, 'Q'}, 'Q'},
        {{232}, 232},
        {{233}, 0},
        {{254, 'A'}, 'A'},
    };
    for (const Case& c : cases) {
        uint8_t state[256] = {};
        // The top bit marks a key as down, as in the Windows keyboard state table.
        for (int k : c.down) state[k] = 0x80;
        // An empty list has no first element to read, so it is reported as -1.
        EXPECT_EQ(CapturedKey(state), c.captured) << (c.down.size() ? *c.down.begin() : -1);
    }
    uint8_t toggled[256] = {};
    toggled['A'] = 0x01;  // a lock state without the down bit
    EXPECT_EQ(CapturedKey(toggled), 0);
}

TEST(KeyCapture, ADuplicateWithinItsGroupSwapsWithTheAssignedSlot) {
    // A slot to look at after the assignment and the key expected in it.
    struct Change {
        int player, slot, value;
    };
    // OK and Cancel form a group of their own, and the other slots are searched across both
    // players. X on Left therefore swaps with SmallLeft, while Cancel keeps its X. Key 100 on
    // player 1's Left is taken from player 2's Left, which gets the arrow in return.
    struct Case {
        const char* what;
        int player, slot, key;
        std::vector<Change> after;
    } cases[] = {
        {"X on Left: SmallLeft takes the arrow",
         0,
         kBindLeft,
         'X',
         {{0, kBindLeft, 'X'}, {0, kBindSmallLeft, plat::VK_LEFT}, {0, kBindCancel, 'X'}}},
        {"X on OK: OK and Cancel swap", 0, kBindOk, 'X', {{0, kBindOk, 'X'}, {0, kBindCancel, 'Z'}}},
        {"B on Shoot: OK is searched apart", 0, kBindShoot, 'B', {{0, kBindShoot, 'B'}, {0, kBindOk, 'Z'}}},
        {"player 2's key moves across",
         0,
         kBindLeft,
         100,
         {{0, kBindLeft, 100}, {1, kBindLeft, plat::VK_LEFT}}},
        {"the slot's own key", 0, kBindUp, plat::VK_UP, {{0, kBindUp, plat::VK_UP}, {1, kBindUp, 104}}},
    };
    for (const Case& c : cases) {
        // Each assignment changes the global bindings, so every case has to start again from the
        // presets.
        ResetPresets();
        KeyBinding captured;
        captured.key = c.key;
        // The last argument chooses the half of the binding to assign: true for the key, false for
        // the pad and its mask.
        AssignBinding(captured, c.slot, c.player, true);
        for (const Change& ch : c.after)
            EXPECT_EQ(g_keyBindings.player[ch.player][ch.slot].key, ch.value)
                << c.what << " " << ch.player << ":" << ch.slot;
        EXPECT_EQ(g_keyBindings.player[0][kBindLeft].pad, 0) << "pad fields untouched";
    }
}

TEST(KeyCapture, APadDuplicateNeedsTheSamePadAndInput) {
    ResetPresets();
    KeyBinding captured;
    captured.pad = 1;
    captured.padMask = 4;  // player 2's Up; player 1's Up is pad 0 with the same input
    // Set only to show that a pad assignment ignores the captured key.
    captured.key = 'Q';
    // Player 1's Right held pad 0 with mask 2. It takes pad 1 with mask 4, and player 2's Up,
    // which had exactly that pair, receives pad 0 with mask 2.
    AssignBinding(captured, kBindRight, 0, false);
    EXPECT_EQ(g_keyBindings.player[0][kBindRight].pad, 1);
    EXPECT_EQ(g_keyBindings.player[0][kBindRight].padMask, 4);
    EXPECT_EQ(g_keyBindings.player[0][kBindRight].key, plat::VK_RIGHT) << "the key field stays";
    EXPECT_EQ(g_keyBindings.player[0][kBindUp].pad, 0);
    EXPECT_EQ(g_keyBindings.player[0][kBindUp].padMask, 4);
    EXPECT_EQ(g_keyBindings.player[1][kBindUp].pad, 0);
    EXPECT_EQ(g_keyBindings.player[1][kBindUp].padMask, 2);
}

TEST(KeyCapture, BindingTexts) {
    struct KeyCase {
        int key;
        const char* text;
        // The expected return value of KeyName: 0 for a key without a name, whose text then
        // carries the code in decimal.
        int known;
    } keys[] = {
        {9, "Tab", 1},        {3, "Control-break", 1},
        {32, "Space", 1},     {96, "NumPad0", 1},
        {105, "NumPad9", 1},  {226, "_", 1},
        {'X', "X", 1},        {'7', "7", 1},
        {0xBE, ".", 1},       {0xBF, "/", 1},
        {0x6A, "*", 1},       {160, "UnKnown(160)", 0},
        {0, "UnKnown(0)", 0}, {255, "UnKnown(255)", 0},
    };
    for (const KeyCase& c : keys) {
        std::string text;
        EXPECT_EQ(KeyName(static_cast<uint8_t>(c.key), &text), c.known) << c.key;
        EXPECT_EQ(text, c.text) << c.key;
    }
    // The low four mask bits are directions and button n is bit n + 3, so 32 is Button2 and 1 <<
    // 20 is Button17. Of several buttons the lowest is named, but two directions at once, no input
    // or pad -1 give an empty text.
    struct PadCase {
        int pad, mask;
        const char* text;
    } pads[] = {
        {0, 32, "Pad1 Button2"},       {1, 1, "Pad2 Left"}, {0, 8, "Pad1 Down"}, {0, 16 | 64, "Pad1 Button1"},
        {0, 1 << 20, "Pad1 Button17"}, {-1, 1, ""},         {0, 3, ""},          {0, 0, ""},
    };
    for (const PadCase& c : pads) {
        KeyBinding b;
        b.pad = c.pad;
        b.padMask = c.mask;
        // Filled beforehand so that an expected empty text proves the function cleared the string.
        std::string text = "stale";
        PadBindingName(&text, b);
        EXPECT_EQ(text, c.text) << c.pad << " " << c.mask;
    }
}

// --- the dialogs, driven step by step ----------------------------------------------------------

struct KeyDialogs : ::testing::Test {
    plat::DialogScript dialogs;
    plat::InputScript input;
    uint32_t now = 0;
    void SetUp() override {
        // The key state is shared by the whole process, and some tests end with a key still down,
        // which would keep the next capture from arming.
        plat::ClearKeyboardState();
        ResetPresets();
    }
    // One look at the input by the dialog's timer. The time is only a number passed in, so no test
    // has to wait for it.
    void Tick(Dialog& d) { d.RunTimers(now += 100); }
    static void Press(int key) { plat::SetKeyDown(static_cast<uint8_t>(key), true); }
    static void Release(int key) { plat::SetKeyDown(static_cast<uint8_t>(key), false); }
};

TEST_F(KeyDialogs, EachKeyIsTakenOnceAndTheFocusMovesOn) {
    // The step is only stored here; it runs inside OpenCaptureDialog further down, and the checks
    // after that call see what it left behind.
    dialogs.Add([&](Dialog& d) {
        EXPECT_EQ(d.GetItemText(kKeyCaptureGroup), "2P");
        EXPECT_EQ(d.GetItemText(KeyCaptureFieldIds[kBindLeft]), "NumPad4");
        EXPECT_EQ(d.GetFocus(), KeyCaptureFieldIds[0]);
        Press('X');
        Tick(d);  // held since before the dialog could look: not armed
        Release('X');
        Tick(d);  // arms
        Press('X');
        // The armed capture stores X in the focused field, moves the focus to the next one and
        // disarms until the key is released.
        Tick(d);
        EXPECT_EQ(d.GetItemText(KeyCaptureFieldIds[kBindLeft]), "X");
        EXPECT_EQ(d.GetFocus(), KeyCaptureFieldIds[kBindRight]);
        Tick(d);
        Tick(d);
        EXPECT_EQ(d.GetItemText(KeyCaptureFieldIds[kBindRight]), "NumPad6") << "a held key is taken once";
        Release('X');
        // A look with no key down arms the capture again.
        Tick(d);
        Press(plat::VK_RETURN);  // Enter is not a binding; nothing moves
        Tick(d);
        EXPECT_EQ(d.GetFocus(), KeyCaptureFieldIds[kBindRight]);
        Release(plat::VK_RETURN);
        d.SetFocus(KeyCaptureFieldIds[kBindCancel]);
        // No empty tick is needed before this press: Enter captured nothing and so left the
        // capture armed.
        Press(plat::VK_CANCEL);
        Tick(d);
        EXPECT_EQ(d.GetItemText(KeyCaptureFieldIds[kBindCancel]), "Control-break");
        EXPECT_EQ(d.GetFocus(), KeyCaptureFieldIds[0]) << "from the last field back to the first";
        d.PressKey(plat::VK_RETURN, false);  // the default button
    });
    // OK returns 1 here, and Cancel returns 2 in the next test.
    EXPECT_EQ(OpenCaptureDialog(kCaptureKeys2P, nullptr), 1);
    EXPECT_EQ(g_keyBindings.keyboardPreset[1], kPresetCustom);
    // Only the player whose dialog was open becomes custom, even though the swap changed one of
    // player 1's keys as well.
    EXPECT_EQ(g_keyBindings.keyboardPreset[0], 0);
    EXPECT_EQ(g_keyBindings.player[1][kBindLeft].key, 'X');
    EXPECT_EQ(g_keyBindings.player[1][kBindCancel].key, plat::VK_CANCEL);
    EXPECT_EQ(g_keyBindings.player[0][kBindSmallLeft].key, 100) << "player 1's X went to the swap";
}

TEST_F(KeyDialogs, NoFocusedFieldTakesNothingAndStaysArmed) {
    dialogs.Add([&](Dialog& d) {
        Tick(d);  // arms
        d.SetFocus(plat::IDOK);
        // Q goes down while a button has the focus, so the first tick has no field to fill. The
        // same press is still taken once a field gets the focus.
        Press('Q');
        Tick(d);
        d.SetFocus(KeyCaptureFieldIds[kBindUp]);
        Tick(d);
        EXPECT_EQ(d.GetItemText(KeyCaptureFieldIds[kBindUp]), "Q");
        d.Click(plat::IDCANCEL);
    });
    EXPECT_EQ(OpenCaptureDialog(kCaptureKeys1P, nullptr), 2);
    EXPECT_EQ(g_keyBindings.player[0][kBindUp].key, plat::VK_UP) << "Cancel put the bindings back";
    EXPECT_EQ(g_keyBindings.keyboardPreset[0], 0);
}

TEST_F(KeyDialogs, TheSecondButtonOfTheFirstPadShowsAsPad1Button2) {
    ASSERT_EQ(InputInit(), 1);
    plat::PadState pad;
    pad.slot = plat::JoystickSlot::Ready;
    plat::InputFrame frame;
    // Both pads must be ready, since the dialog shows and captures the bindings of both players.
    frame.pads = {pad, pad};
    input.Apply(frame);
    dialogs.Add([&](Dialog& d) {
        EXPECT_EQ(d.Template().name, std::string("PADCNF_E"));
        EXPECT_EQ(d.GetFocus(), PadCaptureFieldIds[0]);
        // The fields of both players share one array: player 1's nine come first, so player 2's
        // slot n is at 9 + n.
        EXPECT_EQ(d.GetItemText(PadCaptureFieldIds[9 + kBindShoot]), "Pad2 Button1");
        Tick(d);                                        // arms
        // Bit 1 is Button2 and bit 3 is Button4; the lower is taken, and SmallLeft, which had
        // Button2, gets the direction that Left gave up.
        frame.pads[0].pos.buttons = 1u << 1 | 1u << 3;  // the lower one counts
        input.Apply(frame);
        Tick(d);
        EXPECT_EQ(d.GetItemText(PadCaptureFieldIds[kBindLeft]), "Pad1 Button2");
        EXPECT_EQ(d.GetItemText(PadCaptureFieldIds[kBindSmallLeft]), "Pad1 Left") << "swapped";
        EXPECT_EQ(d.GetFocus(), PadCaptureFieldIds[1]);
        frame.pads[0].pos.buttons = 0;
        input.Apply(frame);
        // The released buttons have to be seen by a tick, or the next press would not be taken.
        Tick(d);
        d.SetFocus(PadCaptureFieldIds[17]);
        // Button bit 2 becomes mask bit 6 behind the four direction bits, which is the 64 checked
        // at the end.
        frame.pads[1].pos.buttons = 1u << 2;
        input.Apply(frame);
        Tick(d);
        EXPECT_EQ(d.GetItemText(PadCaptureFieldIds[17]), "Pad2 Button3");
        EXPECT_EQ(d.GetFocus(), PadCaptureFieldIds[0]);
        d.Click(plat::IDOK);
    });
    EXPECT_EQ(OpenCaptureDialog(kCapturePads, nullptr), 1);
    // The pads have a single preset for both players, unlike the keyboards with one each.
    EXPECT_EQ(g_keyBindings.padPreset, kPresetCustom);
    EXPECT_EQ(g_keyBindings.player[1][kBindCancel].pad, 1);
    EXPECT_EQ(g_keyBindings.player[1][kBindCancel].padMask, 64);
    InputTerm();
}

TEST_F(KeyDialogs, CancelledCustomKeepsTheRadioAndOkMakesItCustom) {
    ASSERT_EQ(InputInit(), 1);
    // Gives the checked radio of a group, or 0 for none. It relies on the two presets and Custom
    // having consecutive ids.
    auto checked = [](Dialog& d, int first) {
        for (int id = first; id < first + 3; ++id)
            if (d.IsChecked(id)) return id;
        return 0;
    };
    dialogs.Add([&](Dialog& d) {
        EXPECT_EQ(d.GetFocus(), plat::IDCANCEL);
        EXPECT_EQ(checked(d, kKeySetPlayer1Preset0), kKeySetPlayer1Preset0);
        // A preset is applied to the global bindings at once, before OK, and the focus stays on
        // Cancel.
        d.Click(kKeySetPlayer1Preset1);
        EXPECT_EQ(g_keyBindings.player[0][kBindLeft].key, 'A');
        EXPECT_EQ(checked(d, kKeySetPlayer1Preset0), kKeySetPlayer1Preset1);
        EXPECT_EQ(d.GetFocus(), plat::IDCANCEL);
        // The click returns only when the nested capture dialog has closed, so the next line
        // already sees its outcome.
        d.Click(kKeySetPlayer1Custom);  // the next step cancels it
        EXPECT_EQ(checked(d, kKeySetPlayer1Preset0), kKeySetPlayer1Preset1);
        d.Click(kKeySetPlayer1Custom);  // the next step captures Q and says OK
        EXPECT_EQ(checked(d, kKeySetPlayer1Preset0), kKeySetPlayer1Custom);
        EXPECT_EQ(checked(d, kKeySetPlayer2Preset0), kKeySetPlayer2Preset0) << "the other groups keep theirs";
        EXPECT_EQ(checked(d, kKeySetPadPreset0), kKeySetPadPreset0);
        d.Click(plat::IDOK);
    });
    // Steps are taken in the order the dialogs open, so this one belongs to the first Custom click
    // and the one below to the second.
    dialogs.Add([](Dialog& d) { d.PressKey(plat::VK_ESCAPE, false); });
    dialogs.Add([&](Dialog& d) {
        // Arms the capture while no key is down; without this tick Q would count as already held.
        Tick(d);
        Press('Q');
        Tick(d);
        Release('Q');
        d.Click(plat::IDOK);
    });
    KeyConfigDialog(nullptr);
    EXPECT_EQ(dialogs.Opened(), (std::vector<std::string>{"KEYSET_E", "KEYCNF_E", "KEYCNF_E"}));
    EXPECT_EQ(g_keyBindings.keyboardPreset[0], kPresetCustom);
    EXPECT_EQ(g_keyBindings.player[0][kBindLeft].key, 'Q');

    // OK handed the bindings to the reader: Q now moves player 1 left.
    input.Apply(plat::InputFrame{{'Q'}, {}});
    // The player's input word is refreshed by the poll, not by applying the frame, and slot n is
    // its bit n.
    InputPoll();
    EXPECT_EQ(g_playerInputWord[0] & (1u << kBindLeft), 1u << kBindLeft);
    InputTerm();
}

TEST_F(KeyDialogs, CancelInTheKeySettingsPutsEverythingBack) {
    // Taken by value, as the clicks below change the global itself.
    const KeyBindings before = g_keyBindings;
    dialogs.Add([&](Dialog& d) {
        d.Click(kKeySetPadPreset1);
        d.Click(kKeySetPlayer2Preset1);
        // Cancel has to undo both the pad preset and player 2's keyboard preset, each already
        // applied by its click.
        d.Click(plat::IDCANCEL);
    });
    KeyConfigDialog(nullptr);
    EXPECT_EQ(g_keyBindings.padPreset, before.padPreset);
    EXPECT_EQ(g_keyBindings.keyboardPreset[1], before.keyboardPreset[1]);
    EXPECT_EQ(g_keyBindings.player[1][kBindLeft].key, before.player[1][kBindLeft].key);
    EXPECT_EQ(g_keyBindings.player[0][kBindLeft].pad, before.player[0][kBindLeft].pad);
}

}  // namespace
