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
        Reconcile(true);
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
        bool used = open_ && slot >= 0 && slot < kJoystickSlots && table_.Device(slot) >= 0;
        if (serial) *serial = used ? table_.Serial(slot) : 0;
        if (!used) return JoystickSlot::Empty;
        SDL_Joystick* j = joysticks_[slot];
        if (!j) return JoystickSlot::Failed;
        if (caps) {
            caps->xMin = caps->yMin = SDL_JOYSTICK_AXIS_MIN;
            caps->xMax = caps->yMax = SDL_JOYSTICK_AXIS_MAX;
            int buttons = SDL_JoystickNumButtons(j);
            caps->buttonCount = buttons < 0 ? 0 : buttons;
        }
        return JoystickSlot::Ready;
    }

    bool Read(int slot, JoystickPos* pos) override {
        if (!open_ || slot < 0 || slot >= kJoystickSlots || !joysticks_[slot] || !pos) return false;
        SDL_Joystick* j = joysticks_[slot];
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
    // Closes the pads that went away (all of them when closing) and opens the new ones.
    void Reconcile(bool closing = false) {
        enum { kMaxDevices = 64 };
        int32_t ids[kMaxDevices];
        int count = 0;
        if (!closing)
            for (int i = 0, n = SDL_NumJoysticks(); i < n && count < kMaxDevices; ++i)
                ids[count++] = SDL_JoystickGetDeviceInstanceID(i);
        table_.Sync(
            ids, count,
            [this](int slot) {
                if (joysticks_[slot]) SDL_JoystickClose(joysticks_[slot]);
                joysticks_[slot] = nullptr;
            },
            // A pad that cannot be opened keeps its slot, so it is not tried again every update.
            [this](int slot, int index) { joysticks_[slot] = SDL_JoystickOpen(index); });
    }

    bool open_ = false;
    JoystickSlotTable table_;
    SDL_Joystick* joysticks_[kJoystickSlots] = {};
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
