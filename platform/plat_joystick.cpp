#include "platform/plat_joystick.h"

#include <SDL.h>

namespace plat {

namespace {

class SdlJoysticks final : public JoystickBackend {
public:
    bool Open() override {
        if (open_) return true;
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
        // The reader updates the pads itself once per logical update; joystick events would only
        // pile up in a queue that nobody reads, and would let the event pump change the state
        // halfway through an update.
        SDL_JoystickEventState(SDL_IGNORE);
        open_ = true;
        Reconcile();
        return true;
    }

    void Close() override {
        if (!open_) return;
        for (Slot& s : slots_) Release(s);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        open_ = false;
    }

    int SlotCount() override { return open_ ? kJoystickSlots : 0; }

    void Update() override {
        if (!open_) return;
        SDL_JoystickUpdate();
        Reconcile();
    }

    JoystickSlot Query(int slot, JoystickCaps* caps, uint32_t* serial) override {
        const Slot* s = Get(slot);
        if (serial) *serial = s ? s->serial : 0;
        if (!s) return JoystickSlot::Empty;
        if (!s->joystick) return JoystickSlot::Failed;
        if (caps) {
            caps->xMin = caps->yMin = SDL_JOYSTICK_AXIS_MIN;
            caps->xMax = caps->yMax = SDL_JOYSTICK_AXIS_MAX;
            int buttons = SDL_JoystickNumButtons(s->joystick);
            caps->buttonCount = buttons < 0 ? 0 : buttons;
        }
        return JoystickSlot::Ready;
    }

    bool Read(int slot, JoystickPos* pos) override {
        const Slot* s = Get(slot);
        if (!s || !s->joystick || !pos) return false;
        SDL_Joystick* j = s->joystick;
        // A pad without one of the axes reads it as centred.
        int axes = SDL_JoystickNumAxes(j);
        pos->x = axes > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
        pos->y = axes > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
        pos->buttons = 0;
        int buttons = SDL_JoystickNumButtons(j);
        for (int b = 0; b < buttons && b < 32; ++b)
            if (SDL_JoystickGetButton(j, b)) pos->buttons |= 1u << b;
        return true;
    }

private:
    struct Slot {
        SDL_Joystick* joystick = nullptr;  // null with a device id: the open failed
        SDL_JoystickID device = -1;        // -1: the slot is free
        uint32_t serial = 0;
    };

    const Slot* Get(int slot) const {
        if (!open_ || slot < 0 || slot >= kJoystickSlots || slots_[slot].device < 0) return nullptr;
        return &slots_[slot];
    }

    static void Release(Slot& s) {
        if (s.joystick) SDL_JoystickClose(s.joystick);
        s = Slot{};
    }

    static bool DevicePresent(SDL_JoystickID id) {
        int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return true;
        return false;
    }

    // Frees the slots of pads that went away, then gives each new pad the lowest free slot.
    void Reconcile() {
        for (Slot& s : slots_) {
            if (s.device < 0) continue;
            bool gone = s.joystick ? !SDL_JoystickGetAttached(s.joystick) : !DevicePresent(s.device);
            if (gone) Release(s);
        }
        int n = SDL_NumJoysticks();
        for (int i = 0; i < n; ++i) {
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (id < 0 || Holds(id)) continue;
            Slot* free = nullptr;
            for (Slot& s : slots_)
                if (s.device < 0) {
                    free = &s;
                    break;
                }
            if (!free) return;
            free->device = id;
            free->joystick = SDL_JoystickOpen(i);
            free->serial = ++lastSerial_;
        }
    }

    bool Holds(SDL_JoystickID id) const {
        for (const Slot& s : slots_)
            if (s.device == id) return true;
        return false;
    }

    bool open_ = false;
    Slot slots_[kJoystickSlots];
    uint32_t lastSerial_ = 0;
};

SdlJoysticks& Sdl() {
    static SdlJoysticks backend;
    return backend;
}

JoystickBackend* g_backend = nullptr;

}  // namespace

JoystickBackend& Joysticks() {
    return g_backend ? *g_backend : Sdl();
}

void SetJoystickBackend(JoystickBackend* backend) {
    g_backend = backend;
}

}  // namespace plat
