/*
 * Lets the players choose preset or custom key and pad layouts in modal dialogs that write
 * straight into g_keyBindings. KeyConfigDialog takes a copy, runs the settings dialog, then either
 * hands the bindings to the input reader or puts the copy back. A Custom button opens a capture
 * dialog, which takes a second copy of its own, so its Cancel undoes that capture alone. While a
 * capture dialog is open, a timer polls the raw input, and each new press goes through
 * AssignBinding into the slot of the focused field. The position of a field in the id arrays is
 * its binding slot, which ties the control tables, the texts and the assignments together.
 */
#include "src/base/KeyConfigDialog.h"

#include <array>
#include <cstdio>

#include "platform/plat_keys.h"
#include "platform/plat_window.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"

namespace {

using plat::ControlKind;
using plat::DialogControl;
using plat::IDCANCEL;
using plat::IDOK;

constexpr uint8_t kFirst = plat::kControlGroupStart;
constexpr uint8_t kCentred = plat::kControlCentred;
constexpr int kNone = -1;
constexpr int kKeyTimer = 1;
constexpr int kPadTimer = 2;
constexpr uint32_t kCapturePeriodMs = 100;

constexpr DialogControl kKeySetControls[] = {
    {kNone, ControlKind::GroupBox, "1P", 7, 5, 127, 125},
    {kKeySetPlayer1Preset0, ControlKind::Radio, "Up\nLeft  Right\nDown\n\nZ\n\nX / C\n\nZ / X", 12, 18, 39,
     81, kFirst | kCentred},
    {kKeySetPlayer1Preset1, ControlKind::Radio, "W\nA      S\nZ\n\nB\n\nC / V\n\nB / V", 95, 18, 33, 81,
     kCentred},
    {kKeySetPlayer1Custom, ControlKind::PushRadio, "Custom", 50, 106, 40, 19, kFirst},
    {kNone, ControlKind::Label, "Move", 64, 30, 16, 8},
    {kNone, ControlKind::Label, "Shoot", 64, 54, 18, 8},
    {kNone, ControlKind::Label, "Small L/R", 57, 70, 33, 8},
    {kNone, ControlKind::Label, "OK/Cancel", 56, 87, 37, 8},
    {kNone, ControlKind::GroupBox, "2P", 141, 5, 123, 125},
    {kKeySetPlayer2Preset0, ControlKind::Radio, "NumPad\n8\n4     6\n2\n\n0\n\n1 / 3\n\n0 / 1", 148, 15, 32,
     88, kFirst | kCentred},
    {kKeySetPlayer2Preset1, ControlKind::Radio, "\nI\nJ      K\nM\n\n_\n\n> / ?\n\n_ / ?", 226, 17, 32, 85,
     kCentred},
    {kKeySetPlayer2Custom, ControlKind::PushRadio, "Custom", 184, 106, 40, 19, kFirst},
    {kNone, ControlKind::Label, "Move", 193, 34, 16, 8},
    {kNone, ControlKind::Label, "Shoot", 193, 58, 18, 8},
    {kNone, ControlKind::Label, "Small L/R", 188, 74, 37, 8},
    {kNone, ControlKind::Label, "OK/Cancel", 187, 90, 37, 8},
    {kNone, ControlKind::GroupBox, "JoyPad", 7, 138, 141, 40},
    {kKeySetPadPreset0, ControlKind::Radio, "1P : PAD1   2P : PAD2", 19, 148, 82, 10, kFirst},
    {kKeySetPadPreset1, ControlKind::Radio, "1P : PAD2   2P : PAD1", 19, 162, 82, 10},
    {kKeySetPadCustom, ControlKind::PushRadio, "Custom", 102, 150, 40, 19, kFirst},
    {IDCANCEL, ControlKind::Button, "Cancel", 154, 164, 50, 14},
    {IDOK, ControlKind::DefaultButton, "OK", 214, 164, 50, 14},
};

// Indexed by binding slot, so the order has to stay that of kBindLeft to kBindCancel.
const char* const kBindingLabels[9] = {"Left",       "Right", "Up", "Down",  "SmallLeft",
                                       "SmallRight", "Shoot", "OK", "Cancel"};

// The field ids here must be the ones in KeyCaptureFieldIds. They don't rise in slot order: 1008
// belongs to SmallLeft, slot 4, while Up and Down, slots 2 and 3, have 1009 and 1010.
constexpr DialogControl kKeyCaptureControls[] = {
    {kKeyCaptureGroup, ControlKind::GroupBox, "1Por2P", 7, 7, 173, 125},
    {kNone, ControlKind::Label, "Left", 13, 25, 12, 8},
    {1006, ControlKind::ReadOnlyField, "", 32, 21, 51, 14},
    {kNone, ControlKind::Label, "Right", 12, 45, 16, 8},
    {1007, ControlKind::ReadOnlyField, "", 32, 41, 51, 14},
    {kNone, ControlKind::Label, "Up", 15, 64, 9, 8},
    {1009, ControlKind::ReadOnlyField, "", 32, 61, 51, 14},
    {kNone, ControlKind::Label, "Down", 12, 84, 17, 8},
    {1010, ControlKind::ReadOnlyField, "", 32, 81, 51, 14},
    {kNone, ControlKind::Label, "SmallLeft", 91, 23, 32, 8},
    {1008, ControlKind::ReadOnlyField, "", 124, 20, 51, 14},
    {kNone, ControlKind::Label, "SmallRight", 88, 44, 35, 8},
    {1011, ControlKind::ReadOnlyField, "", 124, 41, 51, 14},
    {kNone, ControlKind::Label, "Shoot", 97, 65, 18, 8},
    {1012, ControlKind::ReadOnlyField, "", 124, 62, 51, 14},
    {kNone, ControlKind::Label, "OK", 99, 93, 10, 8},
    {1013, ControlKind::ReadOnlyField, "", 124, 90, 51, 14},
    {kNone, ControlKind::Label, "Cancel", 94, 113, 25, 8},
    {1014, ControlKind::ReadOnlyField, "", 124, 111, 51, 14},
    {IDCANCEL, ControlKind::Button, "Cancel", 37, 140, 50, 14},
    {IDOK, ControlKind::DefaultButton, "OK", 97, 140, 50, 14},
};

// Rows of PADCNF_E: the fields' tops, and player 1's left edges (the first four sit one unit
// further left); each label ends just left of its field.
constexpr int kPadRowY[9] = {16, 36, 56, 76, 97, 119, 139, 161, 183};

// The size 40 is exact: each player has a group box and nine label and field pairs, 19 controls,
// and the two buttons make 2 * 19 + 2. Another slot or button needs a larger array, as n is not
// checked against it.
std::array<DialogControl, 40> MakePadCaptureControls() {
    std::array<DialogControl, 40> controls{};
    size_t n = 0;
    for (int player = 0; player < 2; ++player) {
        controls[n++] = player == 0 ? DialogControl{1016, ControlKind::GroupBox, "1P", 7, 7, 103, 193}
                                    : DialogControl{1026, ControlKind::GroupBox, "2P", 121, 7, 99, 193};
        const int groupLeft = player == 0 ? 7 : 121;
        for (int slot = 0; slot < 9; ++slot) {
            const int x = player == 1 ? 162 : slot < 4 ? 49 : 50;
            const int y = kPadRowY[slot];
            // The label starts 3 units inside the group box and ends 2 units before its field. For
            // player 1's Left, x is 49, so the label starts at 10, is 49 - 7 - 5 = 37 wide and
            // ends at 47.
            controls[n++] = {kNone,
                             ControlKind::Label,
                             kBindingLabels[slot],
                             groupLeft + 3,
                             y + 3,
                             x - groupLeft - 5,
                             8,
                             plat::kControlRightAligned};
            controls[n++] = {
                PadCaptureFieldIds[player * 9 + slot], ControlKind::ReadOnlyField, "", x, y, 51, 14};
        }
    }
    controls[n++] = {IDCANCEL, ControlKind::Button, "Cancel", 59, 205, 50, 14};
    controls[n++] = {IDOK, ControlKind::DefaultButton, "OK", 120, 205, 50, 14};
    return controls;
}

// Built by a function that is not constexpr, yet it may read PadCaptureFieldIds, defined further
// down: that array has constant initialisers, so its values are in place before any dynamic
// initialisation runs.
const std::array<DialogControl, 40> kPadCaptureControls = MakePadCaptureControls();

// The dialog state kept between dialogs, as the capture steps need it.
int s_captureMode = kCaptureKeys1P;
// 1 once a capture step has seen no usable key down since the last assignment; the next key down
// is then a new press. s_padArmed does the same for the pads.
int s_keyArmed = 0;
int s_padArmed = 0;

// Gives -1 when the id is not in the list, as when a button has the focus; the capture steps then
// leave the input alone.
int PositionOf(int id, const int* ids, int count) {
    for (int i = 0; i < count; ++i)
        if (ids[i] == id) return i;
    return -1;
}

// Relies on the three radio ids of each group being consecutive, with Custom last. A pad preset of
// 1 checks 1015 + 1 = 1016; any preset value other than 0 and 1 checks Custom.
void ShowPresetRadios(plat::Dialog& dialog) {
    auto show = [&](int first, uint8_t preset) {
        dialog.CheckRadioButton(first, first + 2, preset == 0 ? first : preset == 1 ? first + 1 : first + 2);
    };
    show(kKeySetPlayer1Preset0, g_keyBindings.keyboardPreset[0]);
    show(kKeySetPlayer2Preset0, g_keyBindings.keyboardPreset[1]);
    show(kKeySetPadPreset0, g_keyBindings.padPreset);
}

void ShowKeyTexts(plat::Dialog& dialog) {
    std::string text;
    for (int slot = 0; slot < 9; ++slot) {
        // The keyboard modes are 0 and 1, so the low bit of the mode is the player's index.
        KeyName(static_cast<uint8_t>(g_keyBindings.player[s_captureMode & 1][slot].key), &text);
        dialog.SetItemText(KeyCaptureFieldIds[slot], text);
    }
}

void ShowPadTexts(plat::Dialog& dialog) {
    std::string text;
    for (int i = 0; i < 18; ++i) {
        // The 18 fields run through player 1's nine slots and then player 2's: field 12 is player
        // 12 / 9 = 1, slot 12 % 9 = 3, which is player 2's Down.
        PadBindingName(&text, g_keyBindings.player[i / 9][i % 9]);
        dialog.SetItemText(PadCaptureFieldIds[i], text);
    }
}

// One timer tick of the keyboard capture. It waits for a release, then for a key, stores it in the
// focused field's slot and moves the focus on, so a player can fill the whole layout by pressing
// keys in turn.
void KeyCaptureStep(plat::Dialog& dialog) {
    uint8_t state[256];
    g_kezInput.GetRawState(state, nullptr, nullptr);
    int key = CapturedKey(state);
    if (!s_keyArmed) {
        // Every key must be let go between two assignments, so a held key is taken once.
        if (!key) s_keyArmed = 1;
        return;
    }
    if (!key) return;
    int position = PositionOf(dialog.GetFocus(), KeyCaptureFieldIds, 9);
    // The step stays armed here, so a key still held is taken once a field has the focus.
    if (position < 0) return;
    KeyBinding captured;
    captured.key = key;
    AssignBinding(captured, position, s_captureMode & 1, true);
    // All nine texts are set again because the assignment may have changed a second slot by
    // swapping.
    ShowKeyTexts(dialog);
    // The focus wraps from Cancel, position 8, back to Left.
    dialog.SetFocus(KeyCaptureFieldIds[(position + 1) % 9]);
    s_keyArmed = 0;
}

// The pad counterpart of KeyCaptureStep, with one list of fields for both players. The focused
// field decides whose slot is filled, whichever joystick the input comes from.
void PadCaptureStep(plat::Dialog& dialog) {
    int joystick = -1;
    uint32_t bits = 0;
    g_kezInput.GetRawState(nullptr, &joystick, &bits);
    // In two's complement this keeps the lowest set bit: up with button 1 is 4 + 16 = 20 and
    // becomes 4. A direction therefore wins over a button pressed with it, and the stored mask has
    // a single bit.
    bits &= ~bits + 1;  // the lowest input alone
    if (!s_padArmed) {
        // A negative joystick number means that no pad input is down, so the pads count as
        // released.
        if (joystick < 0) s_padArmed = 1;
        return;
    }
    if (joystick < 0) return;
    int position = PositionOf(dialog.GetFocus(), PadCaptureFieldIds, 18);
    if (position < 0) return;
    KeyBinding captured;
    captured.pad = joystick;
    captured.padMask = static_cast<int32_t>(bits);
    AssignBinding(captured, position % 9, position >= 9 ? 1 : 0, false);
    ShowPadTexts(dialog);
    dialog.SetFocus(PadCaptureFieldIds[(position + 1) % 18]);
    s_padArmed = 0;
}

// A pad input is the same only if joystick and mask both agree; button 1 of two joysticks makes
// two different inputs.
bool SameBinding(const KeyBinding& a, const KeyBinding& b, bool keyboard) {
    return keyboard ? a.key == b.key : a.pad == b.pad && a.padMask == b.padMask;
}

// Copies one half of the binding, so assigning a key leaves the slot's pad input as it was, and
// the other way round.
void CopyBinding(KeyBinding* to, const KeyBinding& from, bool keyboard) {
    if (keyboard) {
        to->key = from.key;
    } else {
        to->pad = from.pad;
        to->padMask = from.padMask;
    }
}

struct KeyNameRow {
    uint8_t key;
    const char* text;
};
// KeyName looks here first, so a row takes precedence over the character the platform would give
// for that key.
constexpr KeyNameRow KeyNameTable[] = {
    {9, "Tab"},       {16, "Shift"},  {17, "Ctrl"},        {18, "Alt"},          {8, "BS"},
    {13, "Enter"},    {37, "Left"},   {39, "Right"},       {38, "Up"},           {40, "Down"},
    {45, "Insert"},   {46, "Delete"}, {36, "Home"},        {35, "End"},          {33, "PageUp"},
    {34, "PageDown"}, {32, "Space"},  {44, "PrintScreen"}, {3, "Control-break"}, {12, "Clear"},
    {19, "Pause"},    {41, "Select"}, {43, "Execute"},     {47, "Help"},
};

}  // namespace

const int KeyCaptureFieldIds[9] = {1006, 1007, 1009, 1010, 1008, 1011, 1012, 1013, 1014};
// 1026 is left out because it is the id of player 2's group box.
const int PadCaptureFieldIds[18] = {1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025,
                                    1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035};

const plat::DialogTemplate KeySetDialog{"KEYSET_E", "KeySetting",    271, 185,     "Times New Roman",
                                        9,          kKeySetControls, 0,   IDCANCEL};
const plat::DialogTemplate KeyCaptureDialog{"KEYCNF_E",
                                            "KeyConfing",
                                            187,
                                            161,
                                            "Times New Roman",
                                            9,
                                            kKeyCaptureControls,
                                            plat::kDialogKeysToProcedure,
                                            IDCANCEL};
const plat::DialogTemplate PadCaptureDialog{"PADCNF_E", "PadConfing",        227, 226,     "Times New Roman",
                                            9,          kPadCaptureControls, 0,   IDCANCEL};

// The full-screen state is read once and kept, so the destructor undoes the switch exactly when
// the constructor made it.
FullScreenDialogScope::FullScreenDialogScope() : fullScreen_(GrpIsFullscreen() == 1) {
    if (!fullScreen_) return;
    plat::ShowCursor(true);
    GrpSetGdiMode(1);
    GrpPresent();
}

FullScreenDialogScope::~FullScreenDialogScope() {
    if (!fullScreen_) return;
    plat::ShowCursor(false);
    GrpSetGdiMode(0);
}

void KeyConfigDialog(plat::WindowHandle parent) {
    // The dialogs change g_keyBindings as the user clicks, so this copy is what makes Cancel
    // possible.
    KeyBindings before = g_keyBindings;
    int result;
    {
        // The inner block ends the scope as soon as the dialog closes, so the cursor and the
        // renderer are back in their game state before the bindings are dealt with.
        FullScreenDialogScope visible;
        result = plat::RunDialog(KeySetDialog, parent, KeySetDlgProc);
    }
    if (result == IDOK)
        InputApplyBindings();
    else
        g_keyBindings = before;
    // An Enter that is still down from closing the dialog must not count as an OK press in the
    // game; with the latch cleared, InputTest has to see Enter up first.
    ClearEnterLatch();
}

// Handles the settings dialog: a preset radio writes its table into g_keyBindings at once, a
// Custom button runs a capture dialog on top, and OK or Cancel just ends the dialog with a result
// that KeyConfigDialog acts on.
intptr_t KeySetDlgProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == plat::WM_INITDIALOG) {
        ShowPresetRadios(dialog);
        dialog.SetFocus(IDCANCEL);
        // By the Windows dialog convention, 0 here means that the procedure has set the focus
        // itself.
        return 0;
    }
    if (message != plat::WM_COMMAND) return 0;
    // The low word of a command's wParam is the control id; the high word holds the notification
    // code and has to be masked off.
    const int id = static_cast<int>(wParam & 0xFFFF);
    switch (id) {
        case IDOK:
            dialog.End(1);
            return 1;
        case IDCANCEL:
            dialog.End(2);
            return 1;
        case kKeySetPlayer1Preset0:
        case kKeySetPlayer1Preset1:
            dialog.CheckRadioButton(kKeySetPlayer1Preset0, kKeySetPlayer1Custom, id);
            // The distance from the group's first id is the preset number: 1010 - 1009 gives
            // preset 1. New preset ids would have to stay consecutive.
            ApplyKeyboardPreset(static_cast<uint8_t>(id - kKeySetPlayer1Preset0), 0);
            break;
        case kKeySetPlayer2Preset0:
        case kKeySetPlayer2Preset1:
            dialog.CheckRadioButton(kKeySetPlayer2Preset0, kKeySetPlayer2Custom, id);
            ApplyKeyboardPreset(static_cast<uint8_t>(id - kKeySetPlayer2Preset0), 1);
            break;
        case kKeySetPadPreset0:
        case kKeySetPadPreset1:
            dialog.CheckRadioButton(kKeySetPadPreset0, kKeySetPadCustom, id);
            ApplyPadPreset(static_cast<uint8_t>(id - kKeySetPadPreset0));
            break;
        case kKeySetPlayer1Custom:
        case kKeySetPlayer2Custom:
        case kKeySetPadCustom:
            dialog.SetFocus(IDCANCEL);
            OpenCaptureDialog(id == kKeySetPlayer1Custom   ? kCaptureKeys1P
                              : id == kKeySetPlayer2Custom ? kCaptureKeys2P
                                                           : kCapturePads,
                              dialog.Owner());
            break;
        default:
            return 0;
    }
    // A cancelled capture leaves the radio that was checked before.
    ShowPresetRadios(dialog);
    dialog.SetFocus(IDCANCEL);
    return 1;
}

// The copy taken here is separate from the one in KeyConfigDialog: Cancel in the capture goes back
// to the state before it opened and keeps earlier changes of the settings dialog, while Cancel
// there drops both.
int OpenCaptureDialog(int mode, plat::WindowHandle parent) {
    plat::ClearKeyboardState();
    KeyBindings before = g_keyBindings;
    // Has to be set before the dialog runs, since the texts shown at its opening already depend on
    // the mode.
    s_captureMode = mode;
    int result = mode == kCapturePads ? plat::RunDialog(PadCaptureDialog, parent, PadCaptureDlgProc)
                                      : plat::RunDialog(KeyCaptureDialog, parent, KeyCaptureDlgProc);
    // OK marks the layout as custom even if no input was assigned. The pad mode marks the one
    // preset byte that both players share.
    if (result == IDOK) {
        if (mode == kCapturePads)
            g_keyBindings.padPreset = kPresetCustom;
        else
            g_keyBindings.keyboardPreset[mode & 1] = kPresetCustom;
    } else {
        g_keyBindings = before;
    }
    return result;
}

namespace {

// What the two capture procedures share: the texts and the first field at open, the timer, and
// the two buttons.
intptr_t CaptureDlgProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, int timer, int firstField,
                        void (*show)(plat::Dialog&), void (*step)(plat::Dialog&)) {
    switch (message) {
        case plat::WM_INITDIALOG:
            show(dialog);
            dialog.SetFocus(firstField);
            dialog.SetTimer(timer, kCapturePeriodMs);
            return 0;
        case plat::WM_TIMER:
            // Ticks with another timer id are left alone.
            if (static_cast<int>(wParam) == timer) step(dialog);
            return 0;
        case plat::WM_COMMAND: {
            int id = static_cast<int>(wParam & 0xFFFF);
            // Commands from other controls, such as the fields, are reported as not handled.
            if (id != IDOK && id != IDCANCEL) return 0;
            // The timer is stopped before the dialog ends, so that no later tick changes the
            // bindings the caller is about to keep or restore.
            dialog.KillTimer(timer);
            dialog.End(id == IDOK ? 1 : 2);
            return 1;
        }
        default:
            return 0;
    }
}

// Used at opening only; the steps call ShowKeyTexts, because the player in the title does not
// change while the dialog is open.
void ShowKeyCaptureTexts(plat::Dialog& dialog) {
    dialog.SetItemText(kKeyCaptureGroup, s_captureMode == kCaptureKeys2P ? "2P" : "1P");
    ShowKeyTexts(dialog);
}

}  // namespace

intptr_t KeyCaptureDlgProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return CaptureDlgProc(dialog, message, wParam, kKeyTimer, KeyCaptureFieldIds[0], ShowKeyCaptureTexts,
                          KeyCaptureStep);
}

intptr_t PadCaptureDlgProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return CaptureDlgProc(dialog, message, wParam, kPadTimer, PadCaptureFieldIds[0], ShowPadTexts,
                          PadCaptureStep);
}

// Searches downwards and steps over the ignored keys without stopping: Enter (13) held with A (65)
// gives 65, and A held with Z (90) gives 90. Code 0 is not looked at because 0 is the result for
// no key.
int CapturedKey(const uint8_t state[256]) {
    for (int k = 232; k > 0; --k) {
        // The high bit of a key's state byte means down; the low bit is the toggle state of keys
        // such as Caps Lock.
        if (!(state[k] & 0x80)) continue;
        bool ignored = k == 1 || k == 2 || k == 4 || k == plat::VK_RETURN || k == plat::VK_CAPITAL ||
                       k == plat::VK_ESCAPE || (k >= plat::VK_F1 && k <= plat::VK_F24) ||
                       k == plat::VK_NUMLOCK || k == plat::VK_SCROLL;
        if (!ignored) return k;
    }
    return 0;
}

void AssignBinding(const KeyBinding& captured, int slot, int player, bool keyboard) {
    // Slots 9 to 11 exist in the bindings but can't be assigned here.
    if (slot < 0 || slot > kBindCancel || player < 0 || player > 1) return;
    // The game slots and the two menu slots are searched apart, so one key may serve both Shoot
    // and OK, as the presets have it. Under player 1's preset 0, assigning X (88) to Shoot finds
    // it in SmallLeft, which takes Shoot's former Z (90); OK and Cancel keep Z and X.
    const int first = slot <= kBindShoot ? 0 : kBindOk;
    const int last = slot <= kBindShoot ? kBindShoot : kBindCancel;
    KeyBinding& target = g_keyBindings.player[player][slot];
    KeyBinding* duplicate = nullptr;
    for (int p = 0; p < 2 && !duplicate; ++p)
        for (int s = first; s <= last && !duplicate; ++s) {
            // The slot itself is passed over, as it is about to be overwritten.
            if (p == player && s == slot) continue;
            if (SameBinding(g_keyBindings.player[p][s], captured, keyboard))
                duplicate = &g_keyBindings.player[p][s];
        }
    // The swap must come before the target is overwritten, or both slots would end up with the
    // captured input.
    if (duplicate) CopyBinding(duplicate, target, keyboard);
    CopyBinding(&target, captured, keyboard);
}

// Tries the name table, the number pad, code 226 and the platform's character in that order, and
// falls back to the bare code, so the text is set in every case.
int KeyName(uint8_t key, std::string* text) {
    for (const KeyNameRow& row : KeyNameTable)
        if (row.key == key) {
            *text = row.text;
            return 1;
        }
    char buffer[32];
    // The codes 96 to 105 are the digits 0 to 9 of the number pad; 100 gives NumPad4.
    if (key >= 96 && key <= 105) {
        std::snprintf(buffer, sizeof buffer, "NumPad%d", key - 96);
        *text = buffer;
        return 1;
    }
    // Shown as the underscore that the caption of player 2's second preset uses for this key.
    if (key == 226) {
        *text = "_";
        return 1;
    }
    if (char c = plat::KeyCharacter(key)) {
        *text = std::string(1, c);
        return 1;
    }
    std::snprintf(buffer, sizeof buffer, "%s(%d)", "UnKnown", key);
    *text = buffer;
    return 0;
}

// Shows joystick and button numbers counted from 1: pad 0 with mask 32 reads "Pad1 Button2". The
// text is cleared first, so the early returns leave it empty.
void PadBindingName(std::string* text, const KeyBinding& binding) {
    text->clear();
    if (binding.pad < 0) return;
    static const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
    char buffer[48];
    const uint32_t mask = static_cast<uint32_t>(binding.padMask);
    for (int d = 0; d < 4; ++d)
        if (mask == 1u << d) {
            std::snprintf(buffer, sizeof buffer, "%s%d %s", "Pad", binding.pad + 1, kDirections[d]);
            *text = buffer;
            return;
        }
    // Without a bit from 16 up there is no button, so mask 0 or two directions together give no
    // text. This test also guarantees that the loop below finds a bit and ends.
    if (mask < 16) return;
    int button = 1;
    while (!(mask & (16u << (button - 1)))) ++button;
    std::snprintf(buffer, sizeof buffer, "%s%d Button%d", "Pad", binding.pad + 1, button);
    *text = buffer;
}
