// Scripted input, for tests and for match runs without a window.
//
// Stands in for the player at the keyboard and the pads: a script is a list of frames, one per
// logical update, each naming the keys down (virtual-key codes) and the state of every pad slot.
// Step() puts the next frame in place, in the key-state table of plat_keys.h and in the pads that
// this object serves as the joystick backend, so the input reader reads it exactly as it would
// read a player. While the object lives it is the joystick backend (plat_joystick.h); the one
// before it comes back when it is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/plat_joystick.h"

namespace plat {

struct PadState {
    JoystickSlot slot = JoystickSlot::Empty;
    JoystickCaps caps{-32768, 32767, -32768, 32767, 32};
    JoystickPos pos;
};

struct InputFrame {
    std::vector<uint8_t> keysDown = {};
    std::vector<PadState> pads = {};  // by slot; slots beyond the end are empty
};

class InputScript final : public JoystickBackend {
public:
    InputScript();
    explicit InputScript(std::vector<InputFrame> frames);
    ~InputScript() override;
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    void Append(InputFrame frame) { frames_.push_back(std::move(frame)); }
    // Puts the next frame in place. After the last one nothing is held: no key is down and every
    // pad stays plugged in, centred, with no button down; false then.
    bool Step();
    size_t Position() const { return next_; }
    // Puts one frame in place at once, outside the script.
    void Apply(const InputFrame& frame);

    bool Open() override;
    void Close() override;
    int SlotCount() override;
    void Update() override {}
    JoystickSlot Query(int slot, JoystickCaps* caps, uint32_t* serial) override;
    bool Read(int slot, JoystickPos* pos) override;

private:
    void SetPad(int slot, const PadState& pad);

    std::vector<InputFrame> frames_;
    size_t next_ = 0;
    JoystickBackend* previous_;
    bool open_ = false;
    PadState pads_[kJoystickSlots];
    uint32_t serials_[kJoystickSlots] = {};
    uint32_t lastSerial_ = 0;
};

}  // namespace plat
