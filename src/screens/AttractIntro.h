// The attract intro between the maker's logo and the title: 17 timed parts over the music, built
// from full-screen tile maps, six-piece pictures, sprites and fills. Parts run on frames and end
// on the clock (or earlier, when a part says it is done); the last part, or a press of OK, leads
// to the title. The 16-bit build has no intro.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

class CTilePattern;

// One entry of a frame-animation table.
struct FrameAnimEntry {
    int16_t slot;  // texture slot or tile map's base slot; negative: nothing is drawn
    uint8_t unused[4];
    int8_t duration;  // frames; the magnitude counts
    uint8_t command;  // bits 6-7 the kind, bits 0-5 n
    int16_t frame;    // the frame number: a strip of rows of a tile map
};
enum : int {
    kAnimNext = 0,      // the next entry
    kAnimBack = 1,      // back n entries (n = 0 holds the entry)
    kAnimLoad = 2,      // the counter := n + 1 when it has run out, then the next entry
    kAnimLoopBack = 3,  // back n entries while the counter, counted down, stays above 0
};
constexpr uint8_t AnimCommand(int kind, int n) {
    return static_cast<uint8_t>(kind << 6 | (n & 63));
}

// An animation's place in its table; index -1 until the first step.
struct FrameAnimState {
    int index = -1;
    int timer = 0;
    int counter = 0;
};
// One step: an entry stays current for its duration in calls (at least one), then the command
// chooses the next. The index never leaves the table.
const FrameAnimEntry& StepFrameAnim(std::span<const FrameAnimEntry> table, int* index, int* timer,
                                    int* counter);
inline const FrameAnimEntry& StepFrameAnim(std::span<const FrameAnimEntry> table, FrameAnimState* s) {
    return StepFrameAnim(table, &s->index, &s->timer, &s->counter);
}

// The intro's tables: A (part 1, demoa0), B (part 4, demod0 and demod1), C (part 5, the sprite)
// and D (part 5, demoe1).
extern const FrameAnimEntry AttractAnimA[9];
extern const FrameAnimEntry AttractAnimB0[6];
extern const FrameAnimEntry AttractAnimB1[3];
extern const FrameAnimEntry AttractAnimC[2];
extern const FrameAnimEntry AttractAnimD[2];

// phase 0 sets the part up (elapsed 0); phase 1 draws a frame and moves it on; true asks to end
// the part now.
using AttractPart = bool (*)(int phase, int32_t elapsed);
struct AttractPartEntry {
    AttractPart part;  // null after the last
    int32_t endMs;     // the part ends once the intro has run longer than this
};
constexpr int kAttractParts = 17;
extern const AttractPartEntry AttractPartTable[kAttractParts + 1];

bool AttractPart00(int phase, int32_t elapsed);
bool AttractPart01(int phase, int32_t elapsed);
bool AttractPart02(int phase, int32_t elapsed);
bool AttractPart03(int phase, int32_t elapsed);
bool AttractPart04(int phase, int32_t elapsed);
bool AttractPart05(int phase, int32_t elapsed);
bool AttractPart06(int phase, int32_t elapsed);
bool AttractPart07(int phase, int32_t elapsed);
bool AttractPart08(int phase, int32_t elapsed);
bool AttractPart09(int phase, int32_t elapsed);
bool AttractPart10(int phase, int32_t elapsed);
bool AttractPart11(int phase, int32_t elapsed);
bool AttractPart12(int phase, int32_t elapsed);
bool AttractPart13(int phase, int32_t elapsed);
bool AttractPart14(int phase, int32_t elapsed);
bool AttractPart15(int phase, int32_t elapsed);
bool AttractPart16(int phase, int32_t elapsed);

// The tile maps, in load order; each is drawn from the picture set of its name.
enum AttractMap : int {
    kMapDemoA0,
    kMapDemoB0,
    kMapDemoC0,
    kMapDemoC1,
    kMapDemoD0,
    kMapDemoD1,
    kMapDemoE1,
    kMapDemoF1,
    kMapDemoH0,
    kMapDemoH2,
    kMapDemoI0,
    kMapDemoI1,
    kMapDemoI2,
    kMapCh3c00,
    kMapDemoJ0,
    kMapDemoJ2,
    kMapDemoK0,
    kMapDemoL0,
    kMapCh1k05,
    kMapDemoM1,
    kMapDemoP0,
    kMapDemoP1,
    kMapDemoQ0,
    kMapDemoQ1,
    kAttractMapCount,
};
extern const char* const AttractMapNames[kAttractMapCount];
extern const int AttractMapBaseSlot[kAttractMapCount];

extern int partIndex;
extern uint32_t startTime;  // the millisecond clock at the intro's start
extern std::unique_ptr<CTilePattern[]> introMaps;

// The sweep behind parts 12 and 14: map demok0 placed by h and v, which are kept clamped.
extern int attractSweepH;
extern int attractSweepV;
void DrawAttractSweep(int layer);

// phase 1 loads the maps and pictures (1 when one fails), 0 one frame, 2 leave.
int32_t AttractSceneProc(int32_t phase, int32_t param, int32_t arg);
