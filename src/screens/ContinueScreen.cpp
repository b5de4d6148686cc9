/*
 * Asks whether to go on after a loss, in four phases run one frame at a time by a task. The task's
 * work buffer holds only the phase number; the cursor, the frame count and the two covers are
 * globals, so one such screen can run at a time. StepContinueScreen either prepares a phase or
 * runs a frame of it, and ContinueTask turns its answer into the next phase or the end. Every
 * phase draws the dim cover again, at the level the first phase left in it.
 */
#include "src/screens/ContinueScreen.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "src/base/CGameTaskList.h"
#include "src/base/Fonts.h"
#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CStage.h"

ContinueOverlay g_continueDim;
ContinueOverlay g_continueBlackout;
int continueCursor = kContinueYes;
int continueCount = 0;

namespace {

constexpr int kDimLastCount = 60;  // counted in twos: 31 frames
constexpr int kPauseFrames = 6;

// The in-game set's proportional font; the 16-bit build loads that set one slot higher.
int FontSlot() {
    return GameIs16Bit() ? 1 : 0;
}

int Players() {
    return g_stage.gameType == kGame2PBattle ? 2 : 1;
}

bool AnyPressed(int binding) {
    for (int p = 0; p < Players(); ++p)
        if (InputTest(p, binding)) return true;
    return false;
}

// Drops the fraction. The callers' cosine curves stay within 0 to 128, which fits the byte.
uint8_t LevelOf(double value) {
    return static_cast<uint8_t>(static_cast<int>(value));
}

void DrawQuestion() {
    const auto table = std::span<const PropGlyph>(PropFontMetrics);
    const int yesAlpha = continueCursor == kContinueYes ? 128 : 64;
    const int noAlpha = continueCursor == kContinueNo ? 128 : 64;
    DrawPropStringAlpha(244, 160, 128, "CONTINUE?", table, kPropFontFirstChar, FontSlot(),
                        kContinueTextLayer);
    DrawPropStringAlpha(224, 224, yesAlpha, "YES   ", table, kPropFontFirstChar, FontSlot(),
                        kContinueTextLayer);
    DrawPropStringAlpha(294, 224, noAlpha, "    NO", table, kPropFontFirstChar, FontSlot(),
                        kContinueTextLayer);
}

int AskQuestion() {
    // OK is tested before the directions, so a direction pressed in the same frame can't change
    // the answer the player saw. The text is already gone on this frame.
    if (AnyPressed(kBindOk)) {
        DrawContinueOverlay(g_continueDim);
        return 1;
    }
    const int before = continueCursor;
    if (AnyPressed(kBindRight)) continueCursor = kContinueNo;
    // Left is tested last, so YES wins when the two players pull apart.
    if (AnyPressed(kBindLeft)) continueCursor = kContinueYes;
    // Compared with the cursor before both tests, so pushing against the end, or both ways while
    // on YES, makes no sound.
    if (continueCursor != before) RequestSE(kSeCursor);
    DrawQuestion();
    DrawContinueOverlay(g_continueDim);
    return 0;
}

int BlackOut() {
    const int n = g_stage.gameType == kGame1PPuzzle ? 30 : 60;
    // Stored on the frame whose cover is fully black: 1 for YES, 2 for NO.
    if (continueCount == n) g_stage.continueAnswer = continueCursor == kContinueNo ? 2 : 1;
    // Falls from 128 at count 0 through 64 halfway to 0 at n, so the cover's alpha rises from 0 to
    // 128 with a soft start and end.
    g_continueBlackout.level = LevelOf(64.0 * std::cos(continueCount * std::numbers::pi / n) + 64.0);
    DrawContinueOverlay(g_continueDim);
    DrawContinueOverlay(g_continueBlackout);
    // Counts 0 to n are all drawn, which makes n + 1 frames: 31 in the puzzle, 61 otherwise.
    if (continueCount++ < n) return 0;
    g_stage.continueOverlay = 0;
    return -1;
}

struct ContinueWork {
    int32_t phase;
};

}  // namespace

void DrawContinueOverlay(const ContinueOverlay& overlay) {
    const GrpColor black{0, 0, 0};
    // The 16-bit build has no translucency: its covers are bars that close in from the sides.
    if (GameIs16Bit()) {
        GrpDrawBarWipe(128 - overlay.level, &black, overlay.layer);
        return;
    }
    const KezRect screen{0, 0, 640, 480};
    GrpFillRect(&screen, 128 - overlay.level, &black, overlay.layer);
}

int StepContinueScreen(int phase, int setUp) {
    if (setUp) {
        if (phase == kContinueDim) {
            g_stage.continueOverlay = 1;
            g_continueDim.layer = kContinueDimLayer;
            g_continueBlackout.layer = kContinueBlackoutLayer;
            continueCount = 0;
        } else if (phase == kContinueQuestion) {
            continueCursor = kContinueYes;
        } else {
            // The pause and the blackout share the counter with the dimming, which leaves it at
            // 62; without the reset the pause would end on its first frame.
            continueCount = 0;
        }
        return 0;
    }
    switch (phase) {
        case kContinueDim:
            // Runs from 128 down to 64, so the cover stops at alpha 64, half of the blackout's
            // 128.
            g_continueDim.level = LevelOf(32.0 * std::cos(continueCount * std::numbers::pi / 60.0) + 96.0);
            DrawContinueOverlay(g_continueDim);
            continueCount += 2;
            return continueCount > kDimLastCount ? 1 : 0;
        case kContinuePause:
            DrawContinueOverlay(g_continueDim);
            return ++continueCount >= kPauseFrames ? 1 : 0;
        case kContinueQuestion:
            return AskQuestion();
        case kContinueBlackout:
            return BlackOut();
        default:
            return -1;
    }
}

int32_t ContinueTask(CKezTaskNode* node, int32_t) {
    ContinueWork work;
    // The buffer is raw memory, so the record is copied out and back instead of being read through
    // a cast pointer.
    std::memcpy(&work, node->Work(), sizeof work);
    const int r = StepContinueScreen(work.phase, 0);
    if (r < 0) return 1;
    if (r > 0) {
        work.phase += 1;
        // The next phase is prepared in the same call, but its first frame is drawn on the task's
        // next call.
        StepContinueScreen(work.phase, 1);
        std::memcpy(node->Work(), &work, sizeof work);
    }
    return 0;
}

void StartContinueScreen() {
    void* buffer =
        g_gameTaskList.AddTask(kContinueTaskPriority, kContinueTaskGroup, 0, ContinueTask, nullptr, nullptr);
    // Without a task nothing is set up, so continueOverlay isn't raised with no one to lower it.
    if (!buffer) return;
    const ContinueWork work{kContinueDim};
    std::memcpy(buffer, &work, sizeof work);
    StepContinueScreen(kContinueDim, 1);
}
