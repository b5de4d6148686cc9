// Choosing, loading, starting and running the stage background, and the helpers the
// backgrounds share.
#include "src/play/StageBG.h"

#include <algorithm>
#include <cstdlib>

#include "kezlib/KezReport.h"
#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GameRandom.h"
#include "src/dd16/WholeScreenBG.h"
#include "src/play/CStage.h"

namespace {

// Picks a background number for the round and drives that number's load, init and frame functions
// from g_stageBgTable. SelectStageBG is the centre: the setup, load and init calls differ in the
// base and flags they pass it, and a successful start leaves the frame function in s_currentFrame
// for DrawStageBG to run. In the 16-bit build selecting and drawing pass to the whole-screen
// picture code. The helpers at the end free texture slots, turn points and blend colour tables for
// the backgrounds.
constexpr const char* kSource = "src\\StageBG";

void (*s_currentFrame)() = nullptr;

int NumberFromTable(const uint8_t* table, int size, int position) {
    return position >= 0 && position < size ? table[position] : -1;
}

}  // namespace

int ChooseStageBG(int position) {
    static constexpr uint8_t kCourse2[28] = {20, 15, 23, 1, 18, 12, 25, 21, 6, 22, 16, 4,  24, 19,
                                             14, 3,  10, 5, 17, 13, 26, 0,  9, 7,  2,  11, 27, 8};
    static constexpr uint8_t kCpu[10] = {3, 10, 4, 15, 23, 12, 8, 0, 1, 26};
    static constexpr uint8_t kTwoPlayer[19] = {0,  1,  2,  3,  4,  8,  10, 11, 12, 13,
                                               14, 15, 16, 17, 18, 20, 23, 24, 26};
    int number = position;
    switch (g_stage.gameType) {
        case kGame1PPuzzle:
            if (g_stage.course == 2) number = NumberFromTable(kCourse2, 28, position);
            break;
        case kGameCpuBattle:
            number = NumberFromTable(kCpu, 10, position);
            break;
        case kGame2PBattle:
            // The table leaves out numbers such as 5, 6 and 7, so those never come up here.
            number = kTwoPlayer[Random() % 19];
            break;
        case kGameChallenge:
            // A decoration: the platform's generator, so that the replays' stream is untouched.
            number = std::rand() % kStageBgCount;
            break;
        default:
            break;
    }
    // Catches the -1 from NumberFromTable as well as a raw position used as the number, as in
    // puzzle courses other than 2.
    if (number < 0 || number >= kStageBgCount) {
        KezErrorReportF(kSource, __LINE__, "背景番号が範囲外です (種類 %d, 位置 %d)\n", g_stage.gameType,
                        position);
        return -1;
    }
    return number;
}

int SelectStageBG(int position, int slotBase, int doLoad, int doStart) {
    if (GameIs16Bit()) return SelectWholeScreenBG(position, slotBase, doLoad, doStart);
    // Cleared before anything can fail, so a failed choice, load or init leaves no frame to run.
    s_currentFrame = nullptr;
    const int number = ChooseStageBG(position);
    if (number < 0) return 0;
    const StageBgEntry& entry = g_stageBgTable[number];
    if (doLoad == 1 && entry.load && !entry.load(slotBase)) return 0;
    if (doStart == 1) {
        if (entry.init && !entry.init()) return 0;
        s_currentFrame = entry.frame;
    }
    return 1;
}

int SetupStageBG(int position) {
    // The 16-bit build's round background is the match background that the border frame loads.
    if (GameIs16Bit()) return 1;
    return SelectStageBG(position, kStageBgBase, 1, 1);
}

int LoadStageBG(int position, int slotBase) {
    return SelectStageBG(position, slotBase, 1, 0);
}

int InitStageBG(int position) {
    return SelectStageBG(position, 0, 0, 1);
}

void DrawStageBG() {
    if (GameIs16Bit()) {
        DrawWholeScreenBG();
        return;
    }
    if (s_currentFrame) s_currentFrame();
}

void ReleaseBGSlots(int n) {
    // A negative n counts as 0; n = 26 starts at 142, past the last slot, and releases nothing.
    for (int slot = kStageBgBase + std::max(n, 0); slot <= kStageBgLastSlot; ++slot) GrpReleaseTexture(slot);
}

void RotatePoints(BgPoint* out, const BgPoint* in, const BgPoint* offset, int angle, int count) {
    const int c = SinTable(angle + 1024), s = SinTable(angle);
    for (int i = 0; i < count; ++i) {
        // Copied first because out may be in: q.x is written before p.x is used for q.y.
        const BgPoint p = in[i];
        BgPoint& q = out[i];
        q.x = p.x * c / 4096 - p.y * s / 4096;
        q.y = p.y * c / 4096 + p.x * s / 4096;
        q.z = p.z;
        if (offset) {
            q.x += offset->x;
            q.y += offset->y;
            q.z += offset->z;
        }
    }
}

GrpColor CycleColour(const ColourCycleRow* rows, int count, int t) {
    if (count <= 0) return GrpColor{0, 0, 0};
    const int period = rows[count - 1].to;
    // The added period brings negative times into range: with a period of 1500, -1 becomes 1499.
    if (period > 0) t = ((t % period) + period) % period;
    const ColourCycleRow* row = &rows[count - 1];
    // Rows include both ends, so a shared boundary such as 300 falls to the earlier row and gives
    // its c1 in full.
    for (int i = 0; i < count; ++i)
        if (t >= rows[i].from && t <= rows[i].to) {
            row = &rows[i];
            break;
        }
    // A row without length gives c1 outright, which avoids dividing by zero.
    const int span = row->to - row->from;
    const double x =
        span > 0 ? static_cast<double>(std::clamp(t, row->from, row->to) - row->from) / span : 1.0;
    uint8_t channel[3];
    for (int k = 0; k < 3; ++k)
        channel[k] = static_cast<uint8_t>(TruncToInt(x * row->c1[k] + (1.0 - x) * row->c0[k]));
    return GrpColor{channel[0], channel[1], channel[2]};
}
