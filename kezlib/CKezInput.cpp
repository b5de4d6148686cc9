/*
 * Turns joystick and keyboard state into one filtered word per player. Init sizes the player and
 * joystick arrays; Update then refreshes the joystick slots, stores their bits, gathers each
 * player's bound inputs into a raw word and passes it through Filter. Trigger only returns the
 * stored result, so it gives the same word until the next Update. Configuration calls change what
 * later updates compute, not the word already stored.
 */
#include "kezlib/CKezInput.h"

#include <cstring>
#include <new>

#include "kezlib/KezReport.h"
#include "platform/plat_joystick.h"
#include "platform/plat_keys.h"

namespace {
const char kSource[] = "kezlib\\CKezInput";
}

int CKezInput::Init(const KezInputParams& params) {
    KezTrace("CKezInput 初期化開始\n");
    int players = params.playerCount > 0 ? params.playerCount : 0;
    // Zero players still gives a non-null array, so Init succeeds and the player loops do nothing.
    std::unique_ptr<Player[]> newPlayers(new (std::nothrow) Player[players]);
    if (!newPlayers) {
        KezErrorReport("メモリ確保エラー\n", kSource, __LINE__);
        return 0;
    }
    // Player starts disabled, and Filter would return 0 for it without this.
    for (int p = 0; p < players; ++p) newPlayers[p].enabled = 1;

    // No joystick service is no failure: there are simply no slots.
    devicesOpen_ = plat::Joysticks().Open();
    // A negative maxJoysticks sets no limit; 0 turns joysticks off.
    int count = plat::Joysticks().SlotCount();
    if (params.maxJoysticks >= 0 && count > params.maxJoysticks) count = params.maxJoysticks;
    KezTraceF("ジョイパッドを %d 個認識\n", count);
    std::unique_ptr<Joystick[]> newJoysticks;
    if (count > 0) {
        newJoysticks.reset(new (std::nothrow) Joystick[count]);
        if (!newJoysticks) {
            KezErrorReport("メモリ確保エラー\n", kSource, __LINE__);
            return 0;
        }
    }
    // The arrays are replaced only after both allocations succeeded, so running out of memory
    // keeps the previous ones and their counts.
    players_ = std::move(newPlayers);
    playerCount_ = players;
    joysticks_ = std::move(newJoysticks);
    joystickCount_ = count;
    for (int j = 0; j < joystickCount_; ++j) RefreshJoystick(j);
    KezTrace("CKezInput 初期化正常終了\n");
    return 1;
}

void CKezInput::Uninit() {
    KezTrace("CKezInput 終了処理開始\n");
    players_.reset();
    playerCount_ = 0;
    joysticks_.reset();
    joystickCount_ = 0;
    if (devicesOpen_) plat::Joysticks().Close();
    devicesOpen_ = false;
    KezTrace("CKezInput 終了処理正常終了\n");
}

void CKezInput::RefreshJoystick(int number) {
    Joystick& j = joysticks_[number];
    plat::JoystickCaps caps;
    uint32_t serial = 0;
    plat::JoystickSlot slot = plat::Joysticks().Query(number, &caps, &serial);
    // An unchanged serial keeps the stored ranges. A failed query stores its serial too, so the
    // failure is reported once and not on every update.
    if (serial == j.serial) return;
    // Clearing first leaves present at 0 on the early returns below, which makes ReadJoystick give
    // 0 for the slot.
    j = Joystick{};
    j.serial = serial;
    if (slot == plat::JoystickSlot::Failed) {
        KezErrorReport("パッドの性能取得に失敗しました\n", kSource, __LINE__);
        return;
    }
    if (slot != plat::JoystickSlot::Ready) return;
    // In 64 bits: the range of a device may span all of int32.
    int64_t xHalf = (static_cast<int64_t>(caps.xMax) - caps.xMin) >> 1;
    int64_t yHalf = (static_cast<int64_t>(caps.yMax) - caps.yMin) >> 1;
    j.present = 1;
    j.xHalf = static_cast<int32_t>(xHalf);
    j.yHalf = static_cast<int32_t>(yHalf);
    j.xCentre = static_cast<int32_t>(caps.xMin + xHalf);
    j.yCentre = static_cast<int32_t>(caps.yMin + yHalf);
    j.buttonCount = caps.buttonCount;
}

uint32_t CKezInput::ReadJoystick(int number) {
    if (number < 0 || number >= joystickCount_ || !joysticks_[number].present) return 0;
    const Joystick& j = joysticks_[number];
    plat::JoystickPos pos;
    if (!plat::Joysticks().Read(number, &pos)) return 0;
    // The dead zone is a quarter of the half range on each side of the centre.
    int64_t x = pos.x, y = pos.y;
    // For an axis from 0 to 65535 the half range and centre are 32767 and the zone is 8191: left
    // is below 24576, right above 40958, and the limits themselves count as centred.
    int64_t xZone = j.xHalf / 4, yZone = j.yHalf / 4;
    uint32_t bits = 0;
    if (x < j.xCentre - xZone) bits |= KEZ_JOY_LEFT;
    if (x > j.xCentre + xZone) bits |= KEZ_JOY_RIGHT;
    if (y < j.yCentre - yZone) bits |= KEZ_JOY_UP;
    if (y > j.yCentre + yZone) bits |= KEZ_JOY_DOWN;
    // The shift leaves the low four bits free for the directions, so the sum acts as an OR; button
    // 0 alone gives 16.
    return bits + (pos.buttons << 4);
}

void CKezInput::Update() {
    plat::Joysticks().Update();
    // All joysticks are read before any player, because several players may be bound to the same
    // one.
    for (int j = 0; j < joystickCount_; ++j) {
        RefreshJoystick(j);
        joysticks_[j].bits = ReadJoystick(j);
    }
    for (int p = 0; p < playerCount_; ++p) {
        Player& player = players_[p];
        const KezInputConfig& c = player.config;
        uint32_t raw = 0;
        if (c.flags & KEZ_INPUT_USE_KEYBOARD)
            for (int k = 0; k < KEZ_INPUT_BUTTONS; ++k)
                if (c.key[k] && plat::IsKeyDown(c.key[k])) raw |= 1u << k;
        if (c.flags & KEZ_INPUT_USE_JOYSTICK)
            for (int k = 0; k < KEZ_INPUT_BUTTONS; ++k) {
                int32_t n = c.joyNumber[k];
                // The range test must come before the index, as joyNumber may be -1 or name a slot
                // beyond the count. One bit shared with joyMask is enough: a match for k = 2 sets
                // bit 18.
                if (n >= 0 && n < joystickCount_ &&
                    (joysticks_[n].bits & static_cast<uint32_t>(c.joyMask[k])))
                    raw |= 1u << (16 + k);
            }
        player.state = Filter(player, raw);
    }
}

uint32_t CKezInput::Filter(Player& player, uint32_t raw) {
    // previous is left alone while disabled, so the first update after enabling compares with the
    // word from before; a button pressed meanwhile and still held counts as new.
    if (!player.enabled) return 0;
    // With previous 0011, raw 0111 and repeatMask 0001 the result is 0101: bit 0 repeats, bit 1 is
    // held and dropped, bit 2 is new.
    uint32_t result = raw & ~(player.previous & ~player.repeatMask);
    // Keeps the raw word, not the result; otherwise a held button would be reported again on every
    // second update.
    player.previous = raw;
    return result;
}

uint32_t CKezInput::Trigger(int player) {
    if (player < 0 || player >= playerCount_) return 0;
    return players_[player].state;
}

// Numbers other than -1 and the existing players are ignored without a report.
template <typename F>
void CKezInput::ForPlayers(int player, F&& f) {
    if (player == -1) {
        for (int p = 0; p < playerCount_; ++p) f(players_[p]);
    } else if (player >= 0 && player < playerCount_) {
        f(players_[player]);
    }
}

void CKezInput::SetConfig(int player, const KezInputConfig* config) {
    ForPlayers(player, [config](Player& p) { p.config = config ? *config : KezInputConfig{}; });
}

void CKezInput::SetRepeatMask(int player, uint32_t mask) {
    ForPlayers(player, [mask](Player& p) { p.repeatMask = mask; });
}

void CKezInput::SetEnable(int player, int enable) {
    ForPlayers(player, [enable](Player& p) { p.enabled = enable; });
}

// Leaves the players' state and previous words alone, so a capture does not use up a press for the
// next Update.
void CKezInput::GetRawState(uint8_t* keyboard, int* joystick, uint32_t* bits) {
    if (joystick && bits) {
        plat::Joysticks().Update();
        *joystick = -1;
        *bits = 0;
        for (int j = 0; j < joystickCount_; ++j) {
            RefreshJoystick(j);
            if (uint32_t b = ReadJoystick(j)) {
                *joystick = j;
                *bits = b;
                break;
            }
        }
    }
    if (keyboard) {
        std::memset(keyboard, 0, 256);
        plat::GetKeyboardState(keyboard);
    }
}
