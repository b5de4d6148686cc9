// Joysticks as fixed slots.
//
// Stands in for the system's joystick driver, which numbers its joysticks by a fixed set of slots.
// Here a pad that is plugged in takes the lowest free slot and keeps it until it is unplugged, so
// the other pads never change number; pads plugged in or out while running are seen at the next
// Update. Implemented: the first two axes (x, y) and up to 32 buttons, in SDL's units (axes from
// -32768 to 32767). Hats, further axes and rumble are not read.
// The device state changes only in Update, so everything read between two Updates is consistent.
// Two backends: the SDL one (the default) and any JoystickBackend installed for tests, such as the
// scripted input of plat_input_script.h.
#pragma once

#include <cstdint>

namespace plat {

enum : int { kJoystickSlots = 16 };

struct JoystickCaps {
    int32_t xMin = 0, xMax = 0;
    int32_t yMin = 0, yMax = 0;
    int32_t buttonCount = 0;
};

struct JoystickPos {
    int32_t x = 0, y = 0;
    uint32_t buttons = 0;  // bit b = button b (from 0) down
};

enum class JoystickSlot {
    Empty,   // no pad
    Ready,   // a pad whose capabilities were read
    Failed,  // a pad that could not be opened
};

class JoystickBackend {
public:
    virtual ~JoystickBackend() = default;
    // Starts the service; false when there is none (then there are no slots). Repeated calls
    // after a success do nothing.
    virtual bool Open() = 0;
    // Releases every pad and the service.
    virtual void Close() = 0;
    // 0 while the service is not open.
    virtual int SlotCount() = 0;
    // Takes in the pads' new state and any pads plugged in or out.
    virtual void Update() = 0;
    // The slot's state; for a Ready slot its capabilities. *serial (when given) changes whenever a
    // different pad takes the slot, so a reader knows to read the capabilities again; 0 when empty.
    virtual JoystickSlot Query(int slot, JoystickCaps* caps, uint32_t* serial) = 0;
    // The position of a Ready slot as of the last Update; false for any other slot.
    virtual bool Read(int slot, JoystickPos* pos) = 0;
};

// Which pad sits in which slot. A pad keeps its slot while it stays plugged in; a pad that
// arrives takes the lowest free slot. Plain data, so that the numbering can be tested without pads.
class JoystickSlotTable {
public:
    JoystickSlotTable() {
        for (int32_t& d : device_) d = -1;
    }
    // Brings the table up to the devices present now (ids that stay the same while a device stays
    // plugged in, in the system's order). onFree(slot) runs before a slot is freed,
    // onPlace(slot, index into ids) after a slot is filled. Devices beyond the free slots wait.
    template <class Free, class Place>
    void Sync(const int32_t* ids, int count, Free&& onFree, Place&& onPlace) {
        for (int s = 0; s < kJoystickSlots; ++s)
            if (device_[s] >= 0 && !Contains(ids, count, device_[s])) {
                onFree(s);
                device_[s] = -1;
                serial_[s] = 0;
            }
        for (int i = 0; i < count; ++i) {
            if (ids[i] < 0 || Contains(device_, kJoystickSlots, ids[i])) continue;
            int s = 0;
            while (s < kJoystickSlots && device_[s] >= 0) ++s;
            if (s == kJoystickSlots) return;
            device_[s] = ids[i];
            serial_[s] = ++lastSerial_;
            onPlace(s, i);
        }
    }
    // -1 for a free slot.
    int32_t Device(int slot) const { return device_[slot]; }
    // Changes whenever another device takes the slot; 0 for a free one.
    uint32_t Serial(int slot) const { return serial_[slot]; }

private:
    static bool Contains(const int32_t* ids, int count, int32_t id) {
        for (int i = 0; i < count; ++i)
            if (ids[i] == id) return true;
        return false;
    }

    int32_t device_[kJoystickSlots];
    uint32_t serial_[kJoystickSlots] = {};
    uint32_t lastSerial_ = 0;
};

// The backend in use.
JoystickBackend& Joysticks();
// Installs a backend; null restores the SDL one. The caller keeps ownership.
void SetJoystickBackend(JoystickBackend* backend);

}  // namespace plat
