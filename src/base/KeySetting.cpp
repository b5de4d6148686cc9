/*
 * Holds the bindings that the dialogs edit and the input reader is configured from, and moves them
 * between memory, the preset tables and KeySetting.dat. Keyboard and pad presets fill different
 * fields of the same slots, so either can change without the other. Loading decodes the file field
 * by field, replaces values out of range with those of preset 0, and falls back to the presets
 * when the file can't be read. Saving writes the current bindings in the same field order.
 */
#include "src/base/KeySetting.h"

#include "kezlib/KezReport.h"
#include "src/base/DataFile.h"

KeyBindings g_keyBindings;

namespace {

const char kSource[] = "src\\base\\KeySetting";
const char kFileName[] = "KeySetting.dat";

constexpr KeyBinding K(int32_t key) {
    return KeyBinding{0, 0, key};
}
constexpr KeyBinding P(int32_t pad, int32_t mask) {
    return KeyBinding{pad, mask, 0};
}

bool IsPresetByte(uint8_t v) {
    return v <= kPresetCustom;
}

}  // namespace

// In each row OK repeats the key of Shoot, and Cancel repeats one of the two Small keys. The radio
// captions in the settings dialog spell these keys out, so a change here has to be made there too.
const KeyBinding KeyboardPresetTable[2][2][kBindingSlotCount] = {
    {
        {K(37), K(39), K(38), K(40), K(88), K(67), K(90), K(90), K(88), K(0), K(0), K(0)},
        {K(65), K(83), K(87), K(90), K(67), K(86), K(66), K(66), K(86), K(0), K(0), K(0)},
    },
    {
        {K(100), K(102), K(104), K(98), K(97), K(99), K(96), K(96), K(97), K(0), K(0), K(0)},
        {K(74), K(75), K(73), K(77), K(190), K(191), K(226), K(226), K(191), K(0), K(0), K(0)},
    },
};

// Preset 0 gives player 1 joystick 0 and player 2 joystick 1; preset 1 swaps them.
const KeyBinding PadPresetTable[2][2][kBindingSlotCount] = {
    {
        {P(0, 1), P(0, 2), P(0, 4), P(0, 8), P(0, 32), P(0, 64), P(0, 16), P(0, 16), P(0, 32), P(0, 0),
         P(0, 0), P(0, 0)},
        {P(1, 1), P(1, 2), P(1, 4), P(1, 8), P(1, 32), P(1, 64), P(1, 16), P(1, 16), P(1, 32), P(0, 0),
         P(0, 0), P(0, 0)},
    },
    {
        {P(1, 1), P(1, 2), P(1, 4), P(1, 8), P(1, 32), P(1, 64), P(1, 16), P(1, 16), P(1, 32), P(0, 0),
         P(0, 0), P(0, 0)},
        {P(0, 1), P(0, 2), P(0, 4), P(0, 8), P(0, 32), P(0, 64), P(0, 16), P(0, 16), P(0, 32), P(0, 0),
         P(0, 0), P(0, 0)},
    },
};

// Copies the key fields alone and leaves the pad inputs of the slots as they are. The input reader
// does not see the change until InputApplyBindings runs.
void ApplyKeyboardPreset(uint8_t preset, uint8_t player) {
    if (preset > 1 || player > 1) return;
    g_keyBindings.keyboardPreset[player] = preset;
    for (int s = 0; s < kBindingSlotCount; ++s)
        g_keyBindings.player[player][s].key = KeyboardPresetTable[player][preset][s].key;
}

// Sets both players together, since one preset byte decides which joystick each of them gets.
void ApplyPadPreset(uint8_t preset) {
    if (preset > 1) return;
    g_keyBindings.padPreset = preset;
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < kBindingSlotCount; ++s) {
            g_keyBindings.player[p][s].pad = PadPresetTable[p][preset][s].pad;
            g_keyBindings.player[p][s].padMask = PadPresetTable[p][preset][s].padMask;
        }
}

// Writes 4 single bytes and then 2 * 12 slots of three 32-bit values, 4 + 288 = 292 bytes, which
// is kKeySettingSize. The order must match DecodeKeyBindings.
void EncodeKeyBindings(const KeyBindings& b, uint8_t out[kKeySettingSize]) {
    DataWriter w(out);
    w.U8(b.keyboardPreset[0]);
    w.U8(b.keyboardPreset[1]);
    w.U8(b.padPreset);
    w.U8(b.spare);
    for (const auto& player : b.player)
        for (const KeyBinding& k : player) {
            w.I32(k.pad);
            w.I32(k.padMask);
            w.I32(k.key);
        }
}

int DecodeKeyBindings(const uint8_t in[kKeySettingSize], KeyBindings* out) {
    KeyBindings b;
    DataReader r(in);
    b.keyboardPreset[0] = r.U8();
    b.keyboardPreset[1] = r.U8();
    b.padPreset = r.U8();
    b.spare = r.U8();
    for (auto& player : b.player)
        for (KeyBinding& k : player) {
            k.pad = r.I32();
            k.padMask = r.I32();
            k.key = r.I32();
        }

    int repaired = 0;
    // The key-settings dialog shows any other preset byte as a custom set already.
    for (uint8_t* preset : {&b.keyboardPreset[0], &b.keyboardPreset[1], &b.padPreset})
        if (!IsPresetByte(*preset)) {
            *preset = kPresetCustom;
            ++repaired;
        }
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < kBindingSlotCount; ++s) {
            KeyBinding& k = b.player[p][s];
            // The limit is that of a byte, to which InputApplyBindings narrows the key. A key of
            // 300 in player 2's Shoot becomes 96, the key of preset 0 for that slot.
            if (k.key < 0 || k.key > 255) {
                k.key = KeyboardPresetTable[p][0][s].key;
                ++repaired;
            }
            // A pad binding is its joystick and mask together.
            if (k.pad < -1 || k.pad > 1) {
                k.pad = PadPresetTable[p][0][s].pad;
                k.padMask = PadPresetTable[p][0][s].padMask;
                ++repaired;
            }
        }
    *out = b;
    return repaired;
}

// Returns 1 even when values were repaired; 0 tells that the presets were used.
int LoadKeySetting() {
    uint8_t bytes[kKeySettingSize];
    if (!ReadDataFile(kFileName, bytes, kKeySettingSize)) {
        // All three calls are needed: the first two fill the keys of each player, the last the pad
        // inputs of both.
        ApplyKeyboardPreset(0, 0);
        ApplyKeyboardPreset(0, 1);
        ApplyPadPreset(0);
        return 0;
    }
    if (int repaired = DecodeKeyBindings(bytes, &g_keyBindings))
        KezErrorReportF(kSource, __LINE__, "KeySetting.dat の値 %d 個が範囲外のため初期値にしました\n",
                        repaired);
    return 1;
}

// The dialogs change the bindings in memory and don't call this, so keeping a new layout on disk
// is up to the caller.
int SaveKeySetting() {
    uint8_t bytes[kKeySettingSize];
    EncodeKeyBindings(g_keyBindings, bytes);
    return WriteDataFile(kFileName, bytes, kKeySettingSize);
}
