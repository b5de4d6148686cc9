// The aiming guide: while the aim rests, the launcher flies its bubble with the real flight rules
// in simulation, records the path and draws dots that crawl along it.
#include <cmath>
#include <cstdio>

#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/play/CBubblePool.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"

namespace {

constexpr int kGuideSlot = 89;
constexpr int kGuideLayer = 43;
constexpr int kTraceStepsPerFrame = 6;
// Tracing runs while idleFrames is 0 to 254, so a path that finds no end gets at most 255 * 6 =
// 1530 steps.
constexpr int kTraceIdleLimit = 255;
// In sixteenths of a pixel: 6912 / 16 + 240 is screen row 672, well below the last visible row.
constexpr int kTraceExitY = 6912;
constexpr int kClockStep = 4096;
// Dots sit three ticks apart and crawl a quarter tick per frame, so the pattern repeats every 12
// frames.
constexpr int kDotSpacing = 3 * kClockStep;
constexpr int kDotCrawl = 1024;
constexpr int kMaxDots = 99;
constexpr int kTimingSegments = 100;

// Dot colours by bubble colour; 8 for kinds without one.
constexpr int kDotColour[8] = {0, 1, 2, 3, 5, 6, 7, 4};
constexpr int kFlashColour = 6;

// The colour a kind stands for: colours, small bubbles and giant parts; -1 for other kinds.
int ColourOf(int kind) {
    // The low three bits carry the colour, so kinds 2 and 10 both stand for colour 2.
    if (kind >= 0 && kind < 16) return kind & 7;
    if (KindClass(kind) == kClassGiantPart) return kind - kKindGiantPartFirst;
    return -1;
}

void DrawDot(int x, int y, int colour) {
    // The dots lie side by side in 8 x 8 squares: colour 3 is cut from x 24 to 32.
    const KezRect source{8 * colour, 0, 8 * colour + 8, 8};
    GrpDrawSprite(x / 16 + 320, y / 16 + 240, kGuideSlot, &source, kGuideLayer);
}

}  // namespace

// Turns the resting state into edges. The first resting frame sets idleFrames to 0, later ones
// count up, and the first busy one sets -1 and hides the guide. DrawGuideLine starts a fresh path
// on the value 0, so it has to run on that frame or it would go on with the old path.
void CShooter::UpdateIdleCounter(uint32_t in) {
    if (!g_stage.inputAllowed) in = 0;
    // Keys held against a limit or at the centre move nothing, so they count as resting.
    const bool resting = (in & kInputAimKeys) == 0 || (aimState != kAimFree && aimStateBefore != kAimFree);
    const int idle = field->fieldState == kFieldPlay && !introRunning && resting ? 1 : 0;
    if (!idleBefore && idle) {
        idleFrames = 0;
        guideFlag = 1;
    } else if (idleBefore && !idle) {
        idleFrames = -1;
        guideFlag = 0;
    } else if (idleBefore && idle) {
        idleFrames += 1;
    }
    idleBefore = idle;
}

// Extends the simulated path by a few steps per frame, then draws dots along the part known so
// far, so the line grows while the aim rests.
void CShooter::DrawGuideLine() {
    const int type = g_stage.gameType;
    const bool typeShows = type == kGame1PPuzzle || type == kGameCpuBattle;
    const bool early = (type == kGame1PPuzzle && g_stage.course == 0) || g_stage.continued ||
                       (g_stage.depth == 0 && g_stage.round == 0);
    if (!typeShows || !GuideLineOption() || !early || !guideFlag) return;

    TrajectoryRecord& path = field->trajectory;
    if (idleFrames == 0) {
        path.pointCount = 0;
        path.done = 0;
        path.scroll = 0;
        path.clock = 0;
        path.hitType = 0;
        path.hitColumn = path.hitRow = 0;
        path.pointTime[0] = 0;
        field->InitShot(guideTrace, current.kind, shotOriginX, shotOriginY, aim - 0x40000);
    }
    for (int step = 0; step < kTraceStepsPerFrame && idleFrames < kTraceIdleLimit && !path.done; ++step) {
        MovingBubble& m = guideTrace;
        StepShot(m);
        const ShotHit* hit = field->FlyShot(m, CPlayerField::kFlySimulate | CPlayerField::kFlyTrace);
        // Has to follow each step, because it looks back from the newest point; waiting for
        // several steps would leave earlier ones untimed.
        calcLastTickClock();
        if (hit && (hit->type == kHitLandLine || hit->type == kHitBubble)) {
            path.done = 1;
            path.hitType = hit->type;
            path.hitColumn = hit->landColumn;
            path.hitRow = hit->landRow;
        } else if (m.y >= kTraceExitY) {
            // With -1 the path is finished but has no landing cell, so neither the flashing nor
            // the end dot below applies.
            path.done = 1;
            path.hitType = -1;
        }
    }

    const int kind = current.kind;
    int colour = kind >= 0 && kind < 16 ? kDotColour[kind & 7] : 8;
    // On one frame in three the dots change colour if the landing cell touches a bubble of the
    // shot's own colour. Kind 5 already has dot colour 6, so it flashes to 0 instead.
    if (path.done && path.hitType == kHitBubble && idleFrames % 3 == 0) {
        const int own = ColourOf(kind);
        const CPlayerField::NeighbourKindList list = field->NeighbourKinds(path.hitColumn, path.hitRow);
        bool matches = false;
        for (int i = 0; list.kinds[i] != 0xFF; ++i)
            matches = matches || (own >= 0 && ColourOf(list.kinds[i]) == own);
        if (matches) colour = colour == kFlashColour ? 0 : kFlashColour;
    }

    // Clock time of the first dot: a scroll of 13312 gives 1024, and the next dots follow at 13312
    // and 25600.
    int s = path.scroll % kDotSpacing;
    int placed = 0, drawn = 0;
    // k moves on only when its segment does not hold s, so one long segment can carry several
    // dots.
    for (int k = 0; k < path.pointCount && drawn < kMaxDots && placed < path.pointCount;) {
        const int t0 = path.pointTime[k], t1 = path.pointTime[k + 1];
        if (t0 <= s && s < t1) {
            const int64_t f = s % kClockStep;
            const int x =
                path.pointX[k] + static_cast<int>((path.pointX[k + 1] - path.pointX[k]) * f / kClockStep);
            const int y =
                path.pointY[k] + static_cast<int>((path.pointY[k + 1] - path.pointY[k]) * f / kClockStep);
            // Lets through screen rows -16 to 496, since 4096 / 16 + 240 = 496. Dots beyond that
            // still count as placed.
            if (y >= -4096 && y <= 4096) {
                DrawDot(x, y, colour);
                drawn += 1;
            }
            placed += 1;
            s += kDotSpacing;
        } else {
            k += 1;
        }
    }
    if (path.done && (path.hitType == kHitLandLine || path.hitType == kHitBubble))
        DrawDot(path.pointX[path.pointCount], path.pointY[path.pointCount], colour);
    path.scroll += kDotCrawl;
}

// Gives times to the points between the last two timed ones, sharing one tick of 4096 among them
// by distance. Negative times mark points still waiting.
void CShooter::calcLastTickClock() {
    TrajectoryRecord& path = field->trajectory;
    const int last = path.pointCount;
    if (last < 1 || path.pointTime[last] < 0 || path.pointTime[last - 1] >= 0) return;
    int p = last - 1;
    while (p > 0 && path.pointTime[p] < 0) --p;
    if (path.pointTime[p] < 0) return;
    if (last - p > kTimingSegments) {
        // Unreachable with the flight's cap on sub-steps; the points then stay untimed.
        std::fputs("calcLastTickClock: error!! buffer is not enough.\n", stdout);
        return;
    }
    int64_t lengths[kTimingSegments];
    int64_t total = 0;
    for (int i = p; i < last; ++i) {
        const double dx = path.pointX[i + 1] - path.pointX[i];
        const double dy = path.pointY[i + 1] - path.pointY[i];
        // Converts sixteenths of a pixel to 1/256 pixel: dx 48 and dy 64 give 80, stored as 1280,
        // which is 5 pixels.
        lengths[i - p] = TruncToInt(std::sqrt(dx * dx + dy * dy) * 256 / 16);
        total += lengths[i - p];
    }
    int64_t along = 0;
    for (int i = p + 1; i < last; ++i) {
        along += lengths[i - 1 - p];
        // With lengths 100 and 300 after a start time of 8192, the middle point gets 8192 + 100 *
        // 4096 / 400 = 9216. A total of 0 leaves the points at the start time instead of dividing
        // by zero.
        path.pointTime[i] =
            path.pointTime[p] + static_cast<int32_t>(total > 0 ? along * kClockStep / total : 0);
    }
}
