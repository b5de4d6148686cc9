// The keyboard and joystick reader: one 32-bit input word per player, once per logical update.
#pragma once

#include <cstdint>
#include <memory>

enum : int { KEZ_INPUT_BUTTONS = 12 };

// KezInputConfig::flags
enum : uint8_t {
    KEZ_INPUT_USE_JOYSTICK = 1,
    KEZ_INPUT_USE_KEYBOARD = 2,
};

// Joystick bits as ReadJoystick returns them; button b (from 0) is bit 4 + b.
enum : uint32_t {
    KEZ_JOY_LEFT = 1,
    KEZ_JOY_RIGHT = 2,
    KEZ_JOY_UP = 4,
    KEZ_JOY_DOWN = 8,
    KEZ_JOY_BUTTON0 = 16,
};

struct KezInputParams {
    int32_t playerCount = 0;
    int32_t maxJoysticks = -1;  // -1: as many as the system offers
};

// One player's bindings. Keyboard button k sets bit k of the word, joystick button k bit 16 + k.
struct KezInputConfig {
    uint8_t flags = 0;
    int32_t joyNumber[KEZ_INPUT_BUTTONS] = {};  // -1 or a number not below the joystick count: none
    int32_t joyMask[KEZ_INPUT_BUTTONS] = {};    // matched against the joystick bits
    uint8_t key[KEZ_INPUT_BUTTONS] = {};        // virtual-key code; 0 = none
};

class CKezInput {
public:
    CKezInput() = default;
    CKezInput(const CKezInput&) = delete;
    CKezInput& operator=(const CKezInput&) = delete;

    virtual int Init(const KezInputParams& params);
    virtual void Uninit();
    // Reads every joystick, then builds every player's word.
    virtual void Update();
    // player -1 = every player; a null configuration clears the bindings.
    virtual void SetConfig(int player, const KezInputConfig* config);
    // Bits of the mask are reported on every update while held, the others only when they go down.
    virtual void SetRepeatMask(int player, uint32_t mask);
    virtual void SetEnable(int player, int enable);
    virtual ~CKezInput() = default;
    // The word the last update reported; 0 for a player that does not exist.
    virtual uint32_t Trigger(int player);
    // The joystick's bits now (as of the last device update); 0 when it is absent or unreadable.
    virtual uint32_t ReadJoystick(int number);

    // For the key-capture dialogs, which run while no update does: brings the devices up to date,
    // then gives the first joystick with any input (its number and bits, or number -1), and the
    // 256-byte keyboard state. Either part may be left out with null pointers.
    void GetRawState(uint8_t* keyboard, int* joystick, uint32_t* bits);

    int GetPlayerCount() const { return playerCount_; }
    int GetJoystickCount() const { return joystickCount_; }

private:
    struct Player {
        uint32_t state = 0;
        int32_t enabled = 0;
        uint32_t repeatMask = 0;
        uint32_t previous = 0;
        KezInputConfig config;
    };
    struct Joystick {
        int32_t present = 0;
        uint32_t bits = 0;
        int32_t xHalf = 0, yHalf = 0;
        int32_t xCentre = 0, yCentre = 0;
        int32_t buttonCount = 0;
        uint32_t serial = 0;  // the device whose capabilities these are
    };

    // The reported word for a raw word: new presses, and held bits of the repeat mask.
    static uint32_t Filter(Player& player, uint32_t raw);
    // Reads the capabilities again when another pad took the joystick's slot.
    void RefreshJoystick(int number);
    template <typename F>
    void ForPlayers(int player, F&& f);

    std::unique_ptr<Player[]> players_;
    int playerCount_ = 0;
    std::unique_ptr<Joystick[]> joysticks_;
    int joystickCount_ = 0;
    bool devicesOpen_ = false;
};
