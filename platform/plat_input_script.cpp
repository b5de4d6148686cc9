/*
 * Step and Apply write a frame into the key table and pads_, and the reader collects the pads
 * through Query and Read. Serials tie the two sides together: SetPad changes a slot's serial when
 * its pad appears to have been swapped.
 */
#include "platform/plat_input_script.h"

#include <utility>

#include "platform/plat_keys.h"

namespace plat {

namespace {

bool SameCaps(const JoystickCaps& a, const JoystickCaps& b) {
    return a.xMin == b.xMin && a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax &&
           a.buttonCount == b.buttonCount;
}

}  // namespace

// The current backend has to be fetched before this object replaces it.
InputScript::InputScript() : previous_(&Joysticks()) {
    SetJoystickBackend(this);
}

InputScript::InputScript(std::vector<InputFrame> frames) : InputScript() {
    frames_ = std::move(frames);
}

InputScript::~InputScript() {
    SetJoystickBackend(previous_);
}

bool InputScript::Step() {
    if (next_ >= frames_.size()) {
        // The player lets go of everything; the pads stay plugged in.
        ClearKeyboardState();
        // Centres in 64 bits, so a wide range cannot overflow: -32768 to 32767 gives -32768 +
        // (65535 >> 1) = -1. Serials stay as they are, so no pad looks replaced.
        for (PadState& pad : pads_) {
            const JoystickCaps& c = pad.caps;
            pad.pos = {static_cast<int32_t>(c.xMin + ((static_cast<int64_t>(c.xMax) - c.xMin) >> 1)),
                       static_cast<int32_t>(c.yMin + ((static_cast<int64_t>(c.yMax) - c.yMin) >> 1)), 0};
        }
        return false;
    }
    Apply(frames_[next_++]);
    return true;
}

void InputScript::Apply(const InputFrame& frame) {
    // Keys held in the last frame but not named in this one must come up.
    ClearKeyboardState();
    for (uint8_t vk : frame.keysDown) SetKeyDown(vk, true);
    for (int slot = 0; slot < kJoystickSlots; ++slot)
        SetPad(slot, static_cast<size_t>(slot) < frame.pads.size() ? frame.pads[slot] : PadState{});
}

void InputScript::SetPad(int slot, const PadState& pad) {
    PadState& old = pads_[slot];
    // Another pad in the slot, as far as a reader can tell: it must read the capabilities again.
    if (pad.slot != old.slot || !SameCaps(pad.caps, old.caps))
        serials_[slot] = pad.slot == JoystickSlot::Empty ? 0 : ++lastSerial_;
    old = pad;
}

bool InputScript::Open() {
    open_ = true;
    return true;
}

void InputScript::Close() {
    open_ = false;
}

int InputScript::SlotCount() {
    return open_ ? kJoystickSlots : 0;
}

JoystickSlot InputScript::Query(int slot, JoystickCaps* caps, uint32_t* serial) {
    if (!open_ || slot < 0 || slot >= kJoystickSlots) {
        if (serial) *serial = 0;
        return JoystickSlot::Empty;
    }
    if (serial) *serial = serials_[slot];
    // Capabilities are filled in only for a Ready pad; otherwise the caller's struct is unchanged.
    if (caps && pads_[slot].slot == JoystickSlot::Ready) *caps = pads_[slot].caps;
    return pads_[slot].slot;
}

bool InputScript::Read(int slot, JoystickPos* pos) {
    if (!open_ || slot < 0 || slot >= kJoystickSlots || pads_[slot].slot != JoystickSlot::Ready || !pos)
        return false;
    *pos = pads_[slot].pos;
    return true;
}

}  // namespace plat
