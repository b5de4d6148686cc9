// Stage backgrounds: the 28 animated pictures behind the playfields. This is the framework that
// chooses one for a round from the game mode, loads its pictures into the background texture
// slots, starts its animation and runs its frame once per play step; the ending uses the same
// entry points to load several backgrounds side by side and restart them one at a time.
//
// Each background is a triple {init, frame, load}. A load puts its pictures into consecutive
// slots from the base it is given and remembers the base for its own init and frame, so each
// background keeps its own base. The stage base is 116; a stage background owns slots 116-141
// and releases, when loaded there, the ones it leaves unused. Backgrounds draw on layers 1 to 6
// (one part of background 0 on layer 27), under the border frame and the playfields.
//
// The 16-bit build shows one whole-screen picture per stage instead (src/dd16/WholeScreenBG.h):
// there the calls below hand over to it, with the choice of the number (ChooseStageBG) shared,
// and SetupStageBG loads nothing.
#pragma once

#include <cstdint>

#include "src/base/GrpSystem.h"

enum : int32_t {
    kStageBgCount = 28,
    kStageBgBase = 116,
    kStageBgLastSlot = 141,
};

struct StageBgEntry {
    int (*init)();          // 1/0
    void (*frame)();        // draws and advances by one step
    int (*load)(int base);  // 1/0
};

// The rows, by background number 0-27.
extern const StageBgEntry g_stageBgTable[kStageBgCount];

// The background number for the position in the current game mode: the area in 1P PUZZLE, the
// opponent's round in CPU BATTLE; 2P BATTLE draws once from Random, CHALLENGE from the
// platform's generator. -1 when the position lies outside its table (a report says so).
int ChooseStageBG(int position);

// Clears the current background, chooses one, loads it (doLoad) at the base and starts it
// (doStart) as the current one; 1, or 0 when the choice, the load or the init fails.
int SelectStageBG(int position, int slotBase, int doLoad, int doStart);
// A round's background: loaded at 116 and started.
int SetupStageBG(int position);
// Pictures only, at another base (the ending); nothing is current afterwards.
int LoadStageBG(int position, int slotBase);
// Restarts a background whose pictures are loaded.
int InitStageBG(int position);
// Runs the current background's frame, if any.
void DrawStageBG();
// Releases texture slots 116 + n .. 141.
void ReleaseBGSlots(int n);

// Points of the backgrounds' turned quads: x, y, z and a spare word.
struct BgPoint {
    int32_t x, y, z, spare;
};
// Turns count points by a 4096-unit angle (each product divided toward zero on its own) and
// moves them by the offset when one is given; out may be in.
void RotatePoints(BgPoint* out, const BgPoint* in, const BgPoint* offset, int angle, int count);

// A colour cycle: rows {from, to, c0, c1}; at time t the row holding t gives c0 blended toward
// c1. The time wraps at the last row's end.
struct ColourCycleRow {
    int32_t from, to;
    uint8_t c0[3], c1[3];
};
GrpColor CycleColour(const ColourCycleRow* rows, int count, int t);
