// The in-game texture set's slots that the playfield, the effects, the side, the HUD and the
// start banner draw from (the set itself is LoadGameTextures). The names below are the 3D build's
// numbers; every drawing call takes its slot through InGameSlot, which gives the 16-bit build's.
#pragma once

#include "src/base/GameBuild.h"

enum : int {
    kSlotFont = 0,           // "font"
    kSlotFontR = 1,          // "font_R"
    kSlotBannerLetters = 2,  // "gmfontx0": the start banner's five letters
    kSlotBannerSign = 3,     // "gmfontx1": its closing sign
    kSlotBubble = 33,        // "bdbla000" .. "bdpua000", by colour kind
    kSlotSmallBubble = 41,   // "bcbbla00" .. "bcbpur00"
    kSlotGiantFlash = 49,    // "bdekaa00_f": highlights, added
    kSlotGiantBody = 50,     // bodies 50 + 2 c, glosses 51 + 2 c; the grey giant 66, 67
    kSlotGreyGiant = 66,
    kSlotGiantFace = 68,   // "bdekab00"
    kSlotGiantCrack = 69,  // "bdekab01"
    kSlotBomb = 70,        // "bstara00"
    kSlotSpecial = 71,     // "b_toumei"
    kSlotColourTake = 72,  // "brainb00"
    kSlotCeilingBlock = 73,
    kSlotBottomPop = 74,     // "oblock01"
    kSlotStepBlock = 75,     // "danpaa00"
    kSlotStepSign = 76,      // "danpab00"
    kSlotQuad = 77,          // "hblock00"
    kSlotQuadFlash = 78,     // "hblock01"
    kSlotPiercing = 79,      // "bkant00": the bubble and its glow
    kSlotTargetRing = 81,    // "bkogekj0"
    kSlotLauncherGear = 82,  // "daiza01"
    kSlotLauncherBase = 83,  // "h_dai000", 84 with small shots
    kSlotArrow = 85,         // "h_sin000", 86 with small shots
    kSlotArrowBack = 87,     // "h_sinb00", 88 with small shots
    kSlotLauncherDisc = 90,  // "chbuba00", 91 player 2's
    kSlotHurryFrame = 92,    // "hurry000"
    kSlotHurryDigits = 93,
    kSlotHurryWarning = 94,
    kSlotLamp = 94,         // + the colour's picture 1-8: "h_ring00_0" .. "h_ring00_7"
    kSlotNextBubble = 103,  // + colour kind: "bnext000_1" .. "bnext000_8"
    kSlotNextBomb = 111,    // "bnextkr0"
    kSlotStockSmall = 112,  // "bkogeki0"
    kSlotStockBig = 113,    // "bkogeki1"
    kSlotWinPlate = 114,    // "totalvs"
    kSlotMatchMark = 115,   // "vmark000"
};

// Where the build that runs keeps the picture of a slot above: the 16-bit set lies one slot
// higher up to the arrow, whose two looks take three turned pieces each from 86 and 89, and three
// higher from h_hyou00 on; it has no back piece of the arrow, for which this gives -1 (draw
// nothing).
inline int InGameSlot(int slot) {
    if (!GameIs16Bit()) return slot;
    if (slot < kSlotArrow) return slot + 1;
    if (slot == kSlotArrow) return 86;
    if (slot == kSlotArrow + 1) return 89;
    if (slot < kSlotArrowBack + 2) return -1;
    return slot + 3;
}
