// The players' input words and the tests that menus and scenes make on them.
#pragma once

#include <cstdint>

#include "kezlib/CKezInput.h"

// Bit n: keyboard binding n reported; bit 16 + n: pad binding n reported.
using PlayerInputWord = uint32_t;

enum : uint32_t {
    // Moves and small moves of keyboard and pad repeat while held; the other bindings count once.
    kInputRepeatDefault = 0x003F003F,
};

// The reader of both players and up to two joysticks, for the whole process.
extern CKezInput g_kezInput;
// The words of the last poll; the demo replay overwrites player 1's.
extern PlayerInputWord g_playerInputWord[2];

// 1/0; on success the bindings of KeySetting.h are in force.
int InputInit();
// Hands g_keyBindings to the reader, keyboard and pad bindings both on.
void InputApplyBindings();
void InputTerm();
// Reads the devices into both words; once at the start of every update.
void InputPoll();
// 1 when the player's last reported state has the binding on the keyboard or the pad. Player 1's
// OK also counts a new press of Enter, whatever the bindings.
int InputTest(int player, int slot);
void InputSetRepeatNone();
void InputSetRepeatDefault();
void InputSetRepeat(uint32_t mask);
// Makes an Enter held now count only after it was seen up, so the Enter that closed a dialog is
// not taken as OK.
void ClearEnterLatch();
