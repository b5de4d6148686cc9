/*
 * Exercises loading, saving and repairing the key bindings in KeySetting.dat through the global
 * g_keyBindings. The tests fill that global from presets or by hand, encode it to bytes, in some
 * cases damage the bytes, then write the file and load it back into the same global. Bindings are
 * mostly compared in encoded form, so a difference in a stored field shows as a difference in
 * bytes. The global outlives a test, so each test first resets it, applies presets or loads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "save/SaveFixture.h"
#include "src/base/KeySetting.h"

namespace {

using Bytes = std::vector<unsigned char>;
using KeySettingFile = SaveFixture;

Bytes Encoded(const KeyBindings& b) {
    Bytes out(kKeySettingSize);
    EncodeKeyBindings(b, out.data());
    return out;
}

// Builds the default bindings in g_keyBindings itself and returns a copy, so a call discards
// whatever the global held. The reset comes first so that fields no preset writes are zero.
KeyBindings Presets() {
    g_keyBindings = KeyBindings{};
    ApplyKeyboardPreset(0, 0);
    ApplyKeyboardPreset(0, 1);
    ApplyPadPreset(0);
    return g_keyBindings;
}

// The value becomes unsigned before the shift, so a negative splits into its two's complement
// bytes: -7 is stored as F9 FF FF FF. The four bytes from `at` must lie within b.
void PutLe32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}
// A 4-byte head is followed by 12 records for each player, 12 bytes apiece: joystick, mask, key
// code. For player index 1 and slot 2 the key code is at 4 + 144 + 24 + 8 = 180.
size_t KeyOffset(int player, int slot) {
    return 4 + 144 * player + 12 * slot + 8;
}
size_t PadOffset(int player, int slot) {
    return 4 + 144 * player + 12 * slot;
}

TEST_F(KeySettingFile, WithoutAFileThePresetsStandAndSaveAs292Bytes) {
    EXPECT_EQ(LoadKeySetting(), 0);
    const KeyBinding* p1 = g_keyBindings.player[0];
    const KeyBinding* p2 = g_keyBindings.player[1];
    const int p1Keys[12] = {37, 39, 38, 40, 88, 67, 90, 90, 88, 0, 0, 0};
    const int p2Keys[12] = {100, 102, 104, 98, 97, 99, 96, 96, 97, 0, 0, 0};
    const int masks[12] = {1, 2, 4, 8, 32, 64, 16, 16, 32, 0, 0, 0};
    // Slots 9 to 11 are unbound: key and mask are 0, and the joystick is 0 even for player 2,
    // whose other slots name joystick 1.
    for (int s = 0; s < 12; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(p1[s].key, p1Keys[s]);
        EXPECT_EQ(p2[s].key, p2Keys[s]);
        EXPECT_EQ(p1[s].padMask, masks[s]);
        EXPECT_EQ(p2[s].padMask, masks[s]);
        EXPECT_EQ(p1[s].pad, 0);
        EXPECT_EQ(p2[s].pad, s < 9 ? 1 : 0);
    }
    ASSERT_EQ(SaveKeySetting(), 1);
    Bytes file = testkit::ReadFileBytes("KeySetting.dat");
    ASSERT_EQ(file.size(), 292u);
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(file[1], 0);
    EXPECT_EQ(file[2], 0);
    EXPECT_EQ(file, Encoded(g_keyBindings));
    // Player 2's Left: joystick 1, mask 1, numeric pad 4, little-endian.
    const unsigned char p2Left[12] = {1, 0, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0};
    EXPECT_TRUE(std::equal(p2Left, p2Left + 12, file.begin() + 148));
}

TEST_F(KeySettingFile, AShortFileIsReplacedByThePresets) {
    // Preset 1 goes into both the file and memory, so a value surviving from either would differ
    // from the defaults, which are preset 0.
    g_keyBindings = KeyBindings{};
    ApplyKeyboardPreset(1, 0);
    ApplyPadPreset(1);
    Bytes file = Encoded(g_keyBindings);
    file.pop_back();
    testkit::WriteFileBytes("KeySetting.dat", file.data(), file.size());
    EXPECT_EQ(LoadKeySetting(), 0);
    EXPECT_EQ(Encoded(g_keyBindings), Encoded(Presets()));
    EXPECT_EQ(ReportLines(), 1);
}

TEST_F(KeySettingFile, RoundTripKeepsCustomBindings) {
    Presets();
    g_keyBindings.keyboardPreset[1] = kPresetCustom;
    g_keyBindings.spare = 9;
    // Joystick -1 and key 255 are accepted as they stand. The empty report at the end shows that
    // nothing here was repaired.
    g_keyBindings.player[1][kBindShoot] = {-1, 1 << 20, 226};
    g_keyBindings.player[0][11] = {1, 0, 255};
    KeyBindings saved = g_keyBindings;
    ASSERT_EQ(SaveKeySetting(), 1);
    g_keyBindings = KeyBindings{};
    ASSERT_EQ(LoadKeySetting(), 1);
    EXPECT_EQ(Encoded(g_keyBindings), Encoded(saved));
    EXPECT_EQ(ReportLines(), 0);
}

TEST_F(KeySettingFile, ValuesOutOfRangeTakeTheirDefaultsAndTheRestIsKept) {
    Presets();
    ApplyKeyboardPreset(1, 1);
    g_keyBindings.player[0][kBindOk].key = 'Q';
    Bytes file = Encoded(g_keyBindings);
    file[0] = 3;                                     // preset byte
    file[2] = 0xFF;                                  // pad preset byte
    // The low byte of 0x15A is 0x5A, which is 90, the same as the default Z. The count of six in
    // the report is therefore what tells a rejected code from a truncated one.
    PutLe32(file, KeyOffset(0, kBindShoot), 0x15A);  // key code beyond one byte
    PutLe32(file, KeyOffset(1, kBindUp), -1);
    PutLe32(file, PadOffset(1, kBindDown), 2);  // joystick that no binding can name
    PutLe32(file, PadOffset(0, kBindLeft), -7);
    testkit::WriteFileBytes("KeySetting.dat", file.data(), file.size());

    ASSERT_EQ(LoadKeySetting(), 1);
    const KeyBindings& b = g_keyBindings;
    EXPECT_EQ(b.keyboardPreset[0], kPresetCustom);
    EXPECT_EQ(b.keyboardPreset[1], 1);
    EXPECT_EQ(b.padPreset, kPresetCustom);
    EXPECT_EQ(b.player[0][kBindShoot].key, 90);  // preset 0's Z
    // The default is taken from preset 0 even though this player's stored preset is 1: 104 is the
    // Up key of preset 0.
    EXPECT_EQ(b.player[1][kBindUp].key, 104);
    EXPECT_EQ(b.player[1][kBindDown].pad, 1);
    // Repair works on single fields, so the mask beside the bad joystick number stays.
    EXPECT_EQ(b.player[1][kBindDown].padMask, 8);
    EXPECT_EQ(b.player[0][kBindLeft].pad, 0);
    // The rest as stored.
    EXPECT_EQ(b.player[0][kBindOk].key, 'Q');
    EXPECT_EQ(b.player[1][kBindLeft].key, 74);  // player 2 preset 1
    EXPECT_EQ(b.player[1][kBindDown].key, 77);
    EXPECT_EQ(ReportLines(), 1);
    EXPECT_TRUE(Reported("値 6 個が範囲外"));
}

TEST(KeyPresets, KeyboardAndPadPresetsTouchOnlyTheirOwnFields) {
    g_keyBindings = KeyBindings{};
    ApplyPadPreset(1);
    ApplyKeyboardPreset(1, 1);
    EXPECT_EQ(g_keyBindings.padPreset, 1);
    EXPECT_EQ(g_keyBindings.keyboardPreset[1], 1);
    EXPECT_EQ(g_keyBindings.player[0][kBindRight].pad, 1);
    EXPECT_EQ(g_keyBindings.player[1][kBindRight].pad, 0);
    EXPECT_EQ(g_keyBindings.player[1][kBindRight].padMask, 2);
    EXPECT_EQ(g_keyBindings.player[1][kBindRight].key, 75);
    EXPECT_EQ(g_keyBindings.player[0][kBindRight].key, 0);  // player 1's keys untouched
    // The arguments are the preset and then the player. A call with either out of range changes
    // nothing, so player 1 keeps preset 0 and key 0.
    ApplyKeyboardPreset(2, 0);                              // not a preset
    ApplyKeyboardPreset(0, 2);                              // not a player
    EXPECT_EQ(g_keyBindings.keyboardPreset[0], 0);
    EXPECT_EQ(g_keyBindings.player[0][kBindRight].key, 0);
}

}  // namespace
