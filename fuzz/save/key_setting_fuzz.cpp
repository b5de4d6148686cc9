/*
 * Runs the input through the key-settings loader as a file and traps if any binding comes out of
 * range. Bindings that load are encoded, decoded and encoded again, and the two encodings must
 * match byte for byte. The global bindings are reset first, so nothing carries over from an
 * earlier input.
 */
#include <cstring>

#include "FuzzDir.h"
#include "src/base/KeySetting.h"

namespace {

bool InRange(const KeyBindings& b) {
    if (b.keyboardPreset[0] > 2 || b.keyboardPreset[1] > 2 || b.padPreset > 2) return false;
    for (const auto& player : b.player)
        for (const KeyBinding& k : player)
            if (k.key < 0 || k.key > 255 || k.pad < -1 || k.pad > 1) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzDir();
    g_keyBindings = KeyBindings{};
    PutFuzzFile("KeySetting.dat", data, size);
    int loaded = LoadKeySetting();
    FUZZ_CHECK(size >= kKeySettingSize || loaded == 0);
    FUZZ_CHECK(InRange(g_keyBindings));
    if (loaded) {
        // Accepted bindings, written again, read back the same with nothing to repair.
        uint8_t again[kKeySettingSize], third[kKeySettingSize];
        EncodeKeyBindings(g_keyBindings, again);
        KeyBindings b;
        FUZZ_CHECK(DecodeKeyBindings(again, &b) == 0);
        EncodeKeyBindings(b, third);
        FUZZ_CHECK(std::memcmp(again, third, kKeySettingSize) == 0);
        // Everything in range was taken as stored.
        for (int i = 4; i < kKeySettingSize; i += 12) {
            // A non-zero load implies size >= kKeySettingSize, so these reads stay inside data.
            // The pad comparison spans eight bytes, the pad and the word behind it.
            int32_t pad = FuzzLe32(data + i), key = FuzzLe32(data + i + 8);
            if (pad >= -1 && pad <= 1) FUZZ_CHECK(std::memcmp(again + i, data + i, 8) == 0);
            if (key >= 0 && key <= 255) FUZZ_CHECK(std::memcmp(again + i + 8, data + i + 8, 4) == 0);
        }
    }
    return 0;
}
