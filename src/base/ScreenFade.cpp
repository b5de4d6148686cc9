/*
 * Runs fades and wipes as tasks whose small work record holds a frame counter, the caller's status
 * word and a variant. The start functions set the word and add the task; each update then reports
 * the phase, draws one frame and advances the counter until the task ends itself. HoldThenFade is
 * a separate state machine, called by its screen, that both watches g_fadeStatus and starts a fade
 * on it.
 */
#include "src/base/ScreenFade.h"

#include <new>

#include "src/base/CGameTaskList.h"
#include "src/base/FadeCover.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/SixPiecePicture.h"
#include "src/base/SoundFrontEnd.h"

// No transition has run yet: the screens that wait for "no fade running" may go on.
FadeStatus g_fadeStatus = kFadeDone;

namespace {

constexpr int kFadeLastFrame = 36;  // a fade draws frames 0..36 and reports done on the next update
// Frames 15 to 22 are black, so content swapped on this one has black frames on both sides of it.
constexpr int kFadeBlackFrame = 18;
constexpr int kWipeSlideFrames = 16;
constexpr int kWipeFrames = 20;
// 16 slide frames of 20 pixels make 320, the width of one half.
constexpr int kWipeStep = 20;  // pixels a frame
constexpr int kHoldLayer = 161;
constexpr int kHoldFrames = 120;

struct FadeWork {
    FadeStatus* status;
    int32_t count;
    int32_t style;
};
struct WipeWork {
    FadeStatus* status;
    int32_t count;
    int32_t closing;
};
// Both records are built in place inside the task's work buffer, so they must fit it.
static_assert(sizeof(FadeWork) <= CGameTaskList::kWorkSize && sizeof(WipeWork) <= CGameTaskList::kWorkSize);

template <class Work>
Work* WorkOf(CKezTaskNode* node) {
    return std::launder(static_cast<Work*>(node->Work()));
}

void Report(FadeStatus* status, FadeStatus value) {
    if (status) *status = value;
}

int32_t FadeTask(CKezTaskNode* node, int32_t /*arg*/) {
    FadeWork* work = WorkOf<FadeWork>(node);
    const int count = work->count;
    // The update that finds count 37 draws nothing, reports done and ends the task by returning 1.
    // Counting from 0 that is the 38th update, from 15 the 23rd.
    if (count > kFadeLastFrame) {
        Report(work->status, kFadeDone);
        return 1;
    }
    Report(work->status, count < kFadeBlackFrame    ? kFadeCovering
                         : count == kFadeBlackFrame ? kFadeBlack
                                                    : kFadeUncovering);
    DrawFadeCover(work->style, count);
    work->count = count + 1;
    return 0;
}

// The picture cut into two 320-pixel halves, the left one with its left edge at `left`, the right
// one at `right`: the middle piece of each row is split at its 64th column.
void DrawWipeHalves(int left, int right) {
    static constexpr KezRect kWide{0, 0, 256, 256}, kNarrow{0, 0, 128, 256};
    static constexpr KezRect kMiddleLeft{0, 0, 64, 256}, kMiddleRight{64, 0, 256, 256};
    for (int row = 0; row < 2; ++row) {
        const int first = g_wipePictureSlot + 3 * row;
        const int y = kSixPieceTop + 128 + 256 * row;
        GrpDrawSprite(left + 128, y, first, &kWide, kFadeLayer);
        // Sprites are placed by their centre: this 64-pixel strip begins 256 pixels into the half,
        // so its centre lies 32 further on.
        GrpDrawSprite(left + 256 + 32, y, first + 1, &kMiddleLeft, kFadeLayer);
        GrpDrawSprite(right + 96, y, first + 1, &kMiddleRight, kFadeLayer);
        GrpDrawSprite(right + 192 + 64, y, first + 2, &kNarrow, kFadeLayer);
    }
}

int32_t WipeTask(CKezTaskNode* node, int32_t /*arg*/) {
    WipeWork* work = WorkOf<WipeWork>(node);
    const int count = work->count;
    if (count >= kWipeFrames) {
        Report(work->status, kFadeDone);
        return 1;
    }
    // Stays kFadeCovering even while the picture covers the whole screen; a wipe never reports
    // kFadeBlack.
    Report(work->status, kFadeCovering);
    const bool closing = work->closing == 1;
    if (count < kWipeSlideFrames) {
        // Closing at count 15 gives d = 300 and halves at -20 and 340; the next frame draws the
        // whole picture. Opening starts with d = 0, the halves in place at 0 and 320.
        const int d = kWipeStep * count;
        if (closing)
            DrawWipeHalves(d - 320, 640 - d);
        else
            DrawWipeHalves(-d, 320 + d);
    } else if (closing) {
        if (count == kWipeSlideFrames) RequestSE(kSeWipeClose);
        // An opening wipe draws nothing during these last 4 frames, as its halves have already
        // left.
        DrawBackground(g_wipePictureSlot, kFadeLayer);
    }
    work->count = count + 1;
    return 0;
}

// AddTask hands back raw storage; the record's lifetime begins with the placement new here, which
// WorkOf relies on. Null means there is no record to fill.
template <class Work>
Work* AddTransition(KezTaskProc proc) {
    void* buffer = g_gameTaskList.AddTask(kFadeTaskPriority, kFadeTaskGroup, 0, proc, nullptr, nullptr);
    return buffer ? new (buffer) Work{} : nullptr;
}

// The word is set before the task first runs, so a caller that tests it in the same update does
// not see an old kFadeDone.
void AddFade(FadeStatus* status, int style, int firstFrame) {
    Report(status, kFadeCovering);
    if (FadeWork* work = AddTransition<FadeWork>(FadeTask)) *work = FadeWork{status, firstFrame, style};
}

}  // namespace

void StartFade(FadeStatus* status, int style) {
    AddFade(status, style, 0);
}

void StartFadeDefault(FadeStatus* status) {
    StartFade(status, kFadeStyleDefault);
}

void StartFadeFromBlack(FadeStatus* status, int style) {
    AddFade(status, style, kFadeFromBlackCount);
}

void StartFadeFromBlackDefault(FadeStatus* status) {
    StartFadeFromBlack(status, kFadeStyleDefault);
}

void StartWipe(FadeStatus* status, int closing) {
    Report(status, kFadeCovering);
    if (WipeWork* work = AddTransition<WipeWork>(WipeTask)) *work = WipeWork{status, 0, closing};
}

// State and count are static and outlive the screen, so a new showing needs a call with reset 1
// first.
int HoldThenFade(int reset) {
    enum { kWaitForReveal, kHolding, kFadingAway };
    static int state = kWaitForReveal;
    static int held = 0;
    if (reset == 1) {
        state = kWaitForReveal;
        held = 0;
        return 0;
    }
    DrawBackground(g_holdPictureSlot, kHoldLayer);
    switch (state) {
        case kWaitForReveal:
            if (g_fadeStatus == kFadeDone) state = kHolding;
            return 0;
        case kHolding:
            // 120 calls in this state only count; the 121st starts the fade unless OK did so
            // earlier.
            if (++held > kHoldFrames || InputTest(0, kBindOk)) {
                state = kFadingAway;
                StartFade(&g_fadeStatus, 2);
            }
            return 0;
        default:
            // The black report lasts a single update, so the caller must keep calling every update
            // to catch it.
            return g_fadeStatus == kFadeBlack;
    }
}
