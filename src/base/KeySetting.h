// The players' key and pad bindings, their presets and KeySetting.dat.
#pragma once

#include <cstdint>

// Binding slots, the same for the keyboard and the pads; slots 9-11 exist but are unused.
enum : int {
    kBindLeft = 0,
    kBindRight = 1,
    kBindUp = 2,
    kBindDown = 3,
    kBindSmallLeft = 4,
    kBindSmallRight = 5,
    kBindShoot = 6,
    kBindOk = 7,
    kBindCancel = 8,
    kBindingSlotCount = 12,
};

enum : uint8_t { kPresetCustom = 2 };
enum : int { kKeySettingSize = 292 };

struct KeyBinding {
    int32_t pad = 0;      // joystick 0 or 1; -1 none
    int32_t padMask = 0;  // 1 left, 2 right, 4 up, 8 down, 16 << n button n + 1
    int32_t key = 0;      // virtual-key code, 0 none
};

struct KeyBindings {
    uint8_t keyboardPreset[2] = {};  // per player: preset 0, 1, or kPresetCustom
    uint8_t padPreset = 0;
    uint8_t spare = 0;
    KeyBinding player[2][kBindingSlotCount];
};

extern KeyBindings g_keyBindings;

// [player][preset][slot]; the keyboard table uses the key fields, the pad table pad and mask.
extern const KeyBinding KeyboardPresetTable[2][2][kBindingSlotCount];
extern const KeyBinding PadPresetTable[2][2][kBindingSlotCount];

// Reads KeySetting.dat into g_keyBindings; 1 on success. A missing or short file gives preset 0
// everywhere and 0. A value out of range takes its default (one report line), the rest is kept.
int LoadKeySetting();
// Writes g_keyBindings whole or not at all; 1/0.
int SaveKeySetting();
// preset 0 or 1, player 0 or 1; anything else is ignored.
void ApplyKeyboardPreset(uint8_t preset, uint8_t player);
void ApplyPadPreset(uint8_t preset);

// The file's bytes and their reading; the reader returns how many values it replaced.
void EncodeKeyBindings(const KeyBindings& bindings, uint8_t out[kKeySettingSize]);
int DecodeKeyBindings(const uint8_t in[kKeySettingSize], KeyBindings* bindings);
