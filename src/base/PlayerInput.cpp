/*
 * Connects the stored bindings to the input device object and answers the game's questions about
 * presses. InputInit sets up two players and passes on g_keyBindings, which should be loaded by
 * then; later changes need another InputApplyBindings. InputPoll updates the device and the two
 * input words, and InputTest checks single slots and accepts Enter as an extra OK for player 1.
 */
#include "src/base/PlayerInput.h"

#include "platform/plat_keys.h"
#include "src/base/KeySetting.h"

CKezInput g_kezInput;
PlayerInputWord g_playerInputWord[2];

namespace {
// 1 once Enter was seen up by InputTest: the next Enter down is a new press.
int g_enterLatch = 0;
}  // namespace

int InputInit() {
    KezInputParams params;
    params.playerCount = 2;
    params.maxJoysticks = 2;
    if (!g_kezInput.Init(params)) return 0;
    InputApplyBindings();
    return 1;
}

void InputApplyBindings() {
    for (int p = 0; p < 2; ++p) {
        KezInputConfig config;
        config.flags = KEZ_INPUT_USE_JOYSTICK | KEZ_INPUT_USE_KEYBOARD;
        for (int s = 0; s < kBindingSlotCount; ++s) {
            const KeyBinding& b = g_keyBindings.player[p][s];
            config.joyNumber[s] = b.pad;
            config.joyMask[s] = b.padMask;
            config.key[s] = static_cast<uint8_t>(b.key);
        }
        g_kezInput.SetConfig(p, &config);
    }
}

void InputTerm() {
    g_kezInput.Uninit();
}

void InputPoll() {
    g_playerInputWord[0] = g_playerInputWord[1] = 0;
    g_kezInput.Update();
    g_playerInputWord[0] = g_kezInput.Trigger(0);
    g_playerInputWord[1] = g_kezInput.Trigger(1);
}

int InputTest(int player, int slot) {
    if (slot < 0 || slot >= kBindingSlotCount) return 0;
    uint32_t state = g_kezInput.Trigger(player);
    // A slot has two bits in the trigger word, 16 apart, and either counts: for OK, slot 7, they
    // are 0x80 and 0x800000.
    if (state & (1u << slot | 1u << (16 + slot))) return 1;
    if (player != 0 || slot != kBindOk) return 0;
    // Enter works whatever is bound to OK, but an Enter held since before gives 0 until a call has
    // seen it up; each press is then reported once.
    if (!plat::IsKeyDown(plat::VK_RETURN)) {
        g_enterLatch = 1;
        return 0;
    }
    if (!g_enterLatch) return 0;
    g_enterLatch = 0;
    return 1;
}

void InputSetRepeatNone() {
    g_kezInput.SetRepeatMask(-1, 0);
}

void InputSetRepeatDefault() {
    g_kezInput.SetRepeatMask(-1, kInputRepeatDefault);
}

void InputSetRepeat(uint32_t mask) {
    g_kezInput.SetRepeatMask(-1, mask);
}

void ClearEnterLatch() {
    g_enterLatch = 0;
}
