// The key configuration dialogs of F1: a keyboard preset or a custom layout per player, and a pad
// preset or a custom layout for both; custom layouts are captured from the keyboard or the pads
// every 100 ms into the focused field. The dialogs edit g_keyBindings in place; Cancel puts back
// what was there when the dialog opened.
#pragma once

#include <cstdint>
#include <string>

#include "platform/plat_dialog.h"
#include "src/base/KeySetting.h"

// Control ids of KEYSET_E.
enum : int {
    kKeySetPlayer1Preset0 = 1009,
    kKeySetPlayer1Preset1 = 1010,
    kKeySetPlayer1Custom = 1011,
    kKeySetPlayer2Preset0 = 1012,
    kKeySetPlayer2Preset1 = 1013,
    kKeySetPlayer2Custom = 1014,
    kKeySetPadPreset0 = 1015,
    kKeySetPadPreset1 = 1016,
    kKeySetPadCustom = 1017,
};
// KEYCNF_E: the group box titled by the player, and the fields in binding order (Left, Right, Up,
// Down, SmallLeft, SmallRight, Shoot, OK, Cancel).
enum : int { kKeyCaptureGroup = 1016 };
extern const int KeyCaptureFieldIds[9];
// PADCNF_E: player 1's fields, then player 2's, each in binding order.
extern const int PadCaptureFieldIds[18];

// Capture modes: player 1's keyboard, player 2's keyboard, both players' pads.
enum : int { kCaptureKeys1P = 0, kCaptureKeys2P = 1, kCapturePads = 2 };

extern const plat::DialogTemplate KeySetDialog;
extern const plat::DialogTemplate KeyCaptureDialog;
extern const plat::DialogTemplate PadCaptureDialog;

// F1: runs KEYSET_E; OK hands the bindings to the input reader, anything else restores them.
void KeyConfigDialog(plat::WindowHandle parent);
intptr_t KeySetDlgProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Runs the capture dialog of the mode; its result (1 OK: the preset byte becomes custom).
int OpenCaptureDialog(int mode, plat::WindowHandle parent);
intptr_t KeyCaptureDlgProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t PadCaptureDlgProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The key a capture takes from a keyboard state: the highest code below 233 that is down, leaving
// out the mouse buttons, Enter, Caps Lock, Esc, the function keys, Num Lock and Scroll Lock; 0
// when none is down.
int CapturedKey(const uint8_t state[256]);
// Stores a captured key (keyboard) or pad input in the player's slot. Within each group of slots
// (0-6 and 7-8, across both players) an input is bound once: a slot that held it takes the
// assigned slot's former input instead.
void AssignBinding(const KeyBinding& captured, int slot, int player, bool keyboard);
// The text of a key binding; 0 when the key has no name and its code is shown.
int KeyName(uint8_t key, std::string* text);
// The text of a pad binding; empty when it names no pad input.
void PadBindingName(std::string* text, const KeyBinding& binding);

// While it lives, a system dialog can be seen in full screen: the cursor shows and the renderer
// flips to the system's surface.
class FullScreenDialogScope {
public:
    FullScreenDialogScope();
    ~FullScreenDialogScope();
    FullScreenDialogScope(const FullScreenDialogScope&) = delete;
    FullScreenDialogScope& operator=(const FullScreenDialogScope&) = delete;

private:
    bool fullScreen_;
};
