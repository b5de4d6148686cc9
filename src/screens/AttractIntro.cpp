/*
 * Runs the intro as a scene: a chain of timed parts set to music that ends in the title scene.
 * Entering loads the maps and textures, starts the first part and takes the start time. Each frame
 * then hands the current part the milliseconds since that start and moves to the next part when it
 * reports done or its end time has passed. The null entry closing the part table, or the OK key,
 * leads to the title. StepFrameAnim is a separate stepper for the frame tables, with its position
 * held by the caller.
 */
#include "src/screens/AttractIntro.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "kezlib/KezReport.h"
#include "platform/plat_clock.h"
#include "src/base/CGameTaskList.h"
#include "src/base/CTilePattern.h"
#include "src/base/GameArchives.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SoundFrontEnd.h"
#include "src/base/TextureSets.h"
#include "src/screens/TitleScene.h"

namespace {

constexpr FrameAnimEntry Anim(int slot, int frames, uint8_t command, int frame) {
    return FrameAnimEntry{
        static_cast<int16_t>(slot), {}, static_cast<int8_t>(frames), command, static_cast<int16_t>(frame)};
}
// StepFrameAnim reads a command byte as a kind in the top two bits and a count n of 0 to 63 in the
// lower six.
constexpr uint8_t kNext = AnimCommand(kAnimNext, 0);
constexpr uint8_t Back(int n) {
    return AnimCommand(kAnimBack, n);
}

constexpr const char* kSource = "src\\wAttract";

}  // namespace

// Back(0) in the last entry steps back by nothing, so the animation holds there.
const FrameAnimEntry AttractAnimA[9] = {
    Anim(2, 16, kNext, 2), Anim(2, 3, kNext, 1), Anim(2, 6, kNext, 0),
    Anim(2, 4, kNext, 1),  Anim(2, 4, kNext, 2), Anim(2, 3, kNext, 3),
    Anim(2, 2, kNext, 2),  Anim(2, 2, kNext, 1), Anim(2, 6, Back(0), 0),
};
const FrameAnimEntry AttractAnimB0[6] = {
    Anim(24, 10, kNext, 0), Anim(24, 30, kNext, 0), Anim(24, 20, kNext, 0),
    Anim(24, 80, kNext, 1), Anim(24, 6, kNext, 2),  Anim(24, 1, Back(0), 3),
};
// Shows slot 31 three times: the load command sets the counter to 2 + 1 = 3, and each loop back
// takes one off and returns while it is above 0. After that the last entry holds.
const FrameAnimEntry AttractAnimB1[3] = {
    Anim(-1, 10, kNext, 0),
    Anim(31, 5, AnimCommand(kAnimLoad, 2), 0),
    Anim(-1, 5, AnimCommand(kAnimLoopBack, 1), 0),
};
const FrameAnimEntry AttractAnimC[2] = {Anim(39, 6, kNext, 0), Anim(40, 6, Back(1), 0)};
const FrameAnimEntry AttractAnimD[2] = {Anim(38, 8, kNext, 0), Anim(38, 8, Back(1), 1)};

// End times are milliseconds from the start of the intro, not lengths, so they must rise. The null
// entry must stay last, as FrameAttract stops on it.
const AttractPartEntry AttractPartTable[kAttractParts + 1] = {
    {AttractPart00, 3400},  {AttractPart01, 6200},  {AttractPart02, 6800},  {AttractPart03, 7100},
    {AttractPart04, 10300}, {AttractPart05, 11000}, {AttractPart06, 12000}, {AttractPart07, 14000},
    {AttractPart08, 15100}, {AttractPart09, 16100}, {AttractPart10, 17000}, {AttractPart11, 20900},
    {AttractPart12, 21400}, {AttractPart13, 21900}, {AttractPart14, 24000}, {AttractPart15, 25800},
    {AttractPart16, 42700}, {nullptr, 0},
};

const char* const AttractMapNames[kAttractMapCount] = {
    "demoa0", "demob0", "democ0",    "democ1", "demod0", "demod1",    "demoe1",      "demof1",
    "demoh0", "demoh2", "demoi0",    "demoi1", "demoi2", "at_ch3c00", "demoj0",      "demoj2",
    "demok0", "demol0", "at_ch1k05", "demom1", "demop0", "demop1",    "e\\demoq0_E", "demoq1",
};
// Runs parallel to AttractMapNames: entry i belongs to map i, so the two must change together.
const int AttractMapBaseSlot[kAttractMapCount] = {2,  7,  10, 13, 24, 31, 38,  47,  56,  59,  62,  66,
                                                  71, 75, 77, 86, 93, 97, 101, 104, 117, 119, 121, 123};

int partIndex = 0;
uint32_t startTime = 0;
std::unique_ptr<CTilePattern[]> introMaps;

// Call once a frame; a negative index starts the table. A duration of 3 shows its entry on three
// calls: the first sets the timer to 3, two more count it down to 1, and the fourth runs the
// entry's command and moves on. An index past the end is pulled back to the last entry.
const FrameAnimEntry& StepFrameAnim(std::span<const FrameAnimEntry> table, int* index, int* timer,
                                    int* counter) {
    static const FrameAnimEntry kNone = Anim(-1, 1, kNext, 0);
    if (table.empty()) return kNone;
    const int last = static_cast<int>(table.size()) - 1;
    if (*index > last) *index = last;
    if (*index >= 0 && *timer - 1 > 0) {
        *timer -= 1;
        return table[static_cast<size_t>(*index)];
    }
    if (*index < 0) {
        *index = 0;
        *counter = 0;
    } else {
        const FrameAnimEntry& e = table[static_cast<size_t>(*index)];
        const int n = e.command & 63;
        switch (e.command >> 6) {
            case kAnimNext:
                *index += 1;
                break;
            case kAnimBack:
                *index -= n;
                break;
            case kAnimLoad:
                // Loads only a used-up counter, so coming back here inside a loop does not restart
                // the count.
                if (*counter <= 0) *counter = n + 1;
                *index += 1;
                break;
            default:
                *counter -= 1;
                if (*counter > 0) *index -= n;
                break;
        }
        // A table that runs off either end stays on its edge entry.
        *index = std::clamp(*index, 0, last);
    }
    const FrameAnimEntry& chosen = table[static_cast<size_t>(*index)];
    *timer = std::abs(static_cast<int>(chosen.duration));
    return chosen;
}

namespace {

int32_t EnterAttract() {
    g_gameTaskList.DeleteAll();
    GrpReleaseAllTextures();
    introMaps.reset();
    introMaps.reset(new (std::nothrow) CTilePattern[kAttractMapCount]);
    if (!introMaps) return 1;
    for (int i = 0; i < kAttractMapCount; ++i) {
        if (!introMaps[i].LoadByName(&g_dataArchive, "attract", AttractMapNames[i])) {
            KezErrorReport("Pat File Load ERROR!\n", kSource, __LINE__);
            introMaps.reset();
            return 1;
        }
    }
    if (!LoadAttractTextures()) {
        introMaps.reset();
        return 1;
    }
    partIndex = 0;
    AttractPartTable[0].part(0, 0);
    PlayBGM(kBgmDemoE, 0);
    // Taken after all loading, so load time does not eat into the first part.
    startTime = plat::NowMs();
    return 0;
}

void FrameAttract() {
    // The index can already rest on the null entry if another frame comes after the last part, and
    // calling it would crash.
    if (!AttractPartTable[partIndex].part) {
        g_gameTaskList.SetNextScene(TitleSceneProc, kTitleFresh);
        return;
    }
    const uint32_t now = plat::NowMs();
    // The unsigned subtraction stays right when the 32-bit clock wraps; read as signed, a clock
    // that stepped back shows as negative.
    const int32_t elapsed = static_cast<int32_t>(now - startTime);
    const bool done = AttractPartTable[partIndex].part(1, elapsed);
    bool next = done;
    if (elapsed > AttractPartTable[partIndex].endMs) {
        next = true;
    } else if (elapsed < 0) {
        // The clock went back: the intro's time starts again from now.
        startTime = now;
        next = true;
    }
    if (next) {
        partIndex += 1;
        if (!AttractPartTable[partIndex].part) {
            g_gameTaskList.SetNextScene(TitleSceneProc, kTitleFresh);
            return;
        }
        // Only starts the new part; its first timed call comes next frame. One part at most is
        // passed per frame, even after a long stall.
        AttractPartTable[partIndex].part(0, 0);
    }
    if (InputTest(0, kBindOk)) g_gameTaskList.SetNextScene(TitleSceneProc, kTitleFresh);
}

}  // namespace

int32_t AttractSceneProc(int32_t phase, int32_t, int32_t) {
    switch (phase) {
        case KEZ_SCENE_ENTER:
            return EnterAttract();
        case KEZ_SCENE_FRAME:
            FrameAttract();
            return 0;
        case KEZ_SCENE_LEAVE:
            introMaps.reset();
            StopBGM();
            return 0;
        default:
            return 0;
    }
}
