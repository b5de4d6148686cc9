// Texture slots of the title and option sets as the screens name them. The 16-bit build loads
// both sets one slot higher from slot 23 on (it puts a low-resolution font at 23), so its screens
// draw from the slot one above.
#pragma once

#include "src/base/GameBuild.h"

inline int TitleSetSlot(int slot) {
    return GameIs16Bit() && slot >= 23 ? slot + 1 : slot;
}
