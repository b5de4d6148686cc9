/*
 * Plays lists of timed picture entries and builds the challenge result's figures on them. A cursor
 * holds the current entry, the frames left on it and a loop counter; stepping runs the time down
 * and then lets the entry's control byte move the cursor, while drawing turns the entry into one
 * or two scaled sprites. The result rows keep their own cursors in g_resultAnim: SetResultAnim
 * only notes what to show, and the next DrawResultAnim places the cursors, draws and steps.
 * Drawing a row is therefore also its clock, so a row drawn twice in a frame runs at double speed.
 */
#include "src/screens/CharacterAnim.h"

#include <cstdlib>
#include <iterator>

#include "src/base/GrpSystem.h"
#include "src/play/CharacterArt.h"

namespace {

constexpr int kFullScale = 4096;
constexpr int kTextureWidth = 256;  // the widest picture one slot holds

// An empty list gives 0, which is no valid entry, so callers test count before they read frames.
int ClampIndex(int index, const CharacterAnimList& list) {
    if (index < 0) return 0;
    if (index >= list.count) return list.count > 0 ? list.count - 1 : 0;
    return index;
}

// The sign of a duration only says whether the picture is mirrored, so the length is its absolute
// value. A duration of 0 counts as one frame.
int FramesOf(const CharacterAnimFrame& f) {
    const int d = std::abs(static_cast<int>(f.duration));
    return d > 0 ? d : 1;
}

// The result poses show the first cell of the character sheets' idle, glad and won pictures, and
// of the helper's.
constexpr int16_t kIdle = kPicIdle, kGlad = kPicMood, kWon = kPicEnd, kHelper = kPicHelper;
constexpr uint8_t kFigureW = kFigureWidth / 8, kFigureH = kFigureHeight / 8;
constexpr uint8_t kHelperW = kHelperWidth / 8, kHelperH = kHelperHeight / 8;

// Entry 0 idles, entry 1 waits for the result with a small glad bob, entry 4 is the win pose: a
// few hops, then the figure stands in it.
constexpr CharacterAnimFrame kFigureFrames[] = {
    {kIdle, kFigureW, kFigureH, 0, 0, 48, kAnimNext},
    {kIdle, kFigureW, kFigureH, 0, 0, 40, kAnimNext},
    {kGlad, kFigureW, kFigureH, 0, -2, 12, kAnimNext},
    {kIdle, kFigureW, kFigureH, 0, 0, 40, kAnimBack | 2},
    {kWon, kFigureW, kFigureH, 0, 0, 10, kAnimSetLoop | 3},
    {kWon, kFigureW, kFigureH, 0, -10, 8, kAnimNext},
    {kWon, kFigureW, kFigureH, 0, 0, 10, kAnimLoopBack | 2},
};
constexpr int16_t kFigureWinEntry = 4;

// The pair's second figure stands beside the first and turns about while it waits.
constexpr CharacterAnimFrame kSecondFrames[] = {
    {kHelper, kHelperW, kHelperH, 60, 0, 48, kAnimNext},
    {kHelper, kHelperW, kHelperH, 60, 0, 30, kAnimNext},
    {kHelper, kHelperW, kHelperH, 60, 0, -30, kAnimNext},
    {kHelper, kHelperW, kHelperH, 60, 0, 30, kAnimNext},
    {kHelper, kHelperW, kHelperH, 60, 0, -30, kAnimBack | 3},
    {kHelper, kHelperW, kHelperH, 60, 0, 10, kAnimSetLoop | 3},
    {kHelper, kHelperW, kHelperH, 60, -8, 8, kAnimNext},
    {kHelper, kHelperW, kHelperH, 60, 0, 10, kAnimLoopBack | 2},
};
// The second figure's list is longer than the first's, so its win pose has its own start. An entry
// past the end would be clamped to the last one and the hops would be lost.
static_assert(std::size(kSecondFrames) > kResultPairWinEntry);

constexpr CharacterAnimList kFigure{kFigureFrames, static_cast<int16_t>(std::size(kFigureFrames))};
constexpr CharacterAnimList kSecond{kSecondFrames, static_cast<int16_t>(std::size(kSecondFrames))};
constexpr CharacterAnimList kNone{nullptr, 0};

constexpr ResultAnimSet kSingle{kFigure, kNone, kFigureWinEntry};
constexpr ResultAnimSet kPair{kFigure, kSecond, kFigureWinEntry};
// Indexed by character. The pair must stand at index 8, the value of kResultPairCharacter.
constexpr const ResultAnimSet* kResultAnims[10] = {&kSingle, &kSingle, &kSingle, &kSingle, &kSingle,
                                                   &kSingle, &kSingle, &kSingle, &kPair,   &kSingle};

void DrawFigure(const CharacterAnimList& list, const CharacterAnimCursor& cursor, int firstSlot, int x, int y,
                int layer, int alpha, int lift, bool mirror, int scale) {
    // The empty second list of a single character ends here, so callers can draw both figures
    // without asking which character it is.
    if (list.count <= 0) return;
    DrawCharacterAnimFrame(list.frames[ClampIndex(cursor.index, list)], firstSlot, x, y, layer, alpha, lift,
                           mirror, scale);
}

}  // namespace

ResultAnimRow g_resultAnim[kResultAnimRows];

void StartCharacterAnim(CharacterAnimCursor* cursor, const CharacterAnimList& list, int index) {
    cursor->index = static_cast<int16_t>(ClampIndex(index, list));
    cursor->timer = static_cast<int16_t>(list.count > 0 ? FramesOf(list.frames[cursor->index]) : 1);
    // A loop left running by the previous animation would keep kAnimSetLoop from loading its own
    // count.
    cursor->loop = 0;
}

void StepCharacterAnim(CharacterAnimCursor* cursor, const CharacterAnimList& list) {
    if (list.count <= 0) return;
    // The change comes on the call that finds the timer at 1, so an entry of duration 12 is drawn
    // 12 times when each draw is followed by one step.
    if (cursor->timer > 1) {
        --cursor->timer;
        return;
    }
    int index = ClampIndex(cursor->index, list);
    const uint8_t control = list.frames[index].control;
    const int count = control & kAnimCountMask;
    switch (control & kAnimKindMask) {
        case kAnimNext:
            index += 1;
            break;
        case kAnimBack:
            index -= count;
            break;
        case kAnimSetLoop:
            // The jump back lands on this entry again, so the counter is loaded only when no loop
            // runs; otherwise the loop would never end.
            if (cursor->loop == 0) cursor->loop = static_cast<int16_t>(count + 1);
            index += 1;
            break;
        default:  // kAnimLoopBack
            // With a count of 3 the counter starts at 4. The figure's entry 6 lowers it to 3, 2
            // and 1, going back to entry 4 each time, then to 0 and stays: four hops in all. Later
            // steps find 0 and keep the figure standing.
            if (cursor->loop > 0) --cursor->loop;
            if (cursor->loop >= 1) index -= count;
            break;
    }
    cursor->index = static_cast<int16_t>(ClampIndex(index, list));
    cursor->timer = static_cast<int16_t>(FramesOf(list.frames[cursor->index]));
}

void DrawCharacterAnimFrame(const CharacterAnimFrame& frame, int firstSlot, int x, int y, int layer,
                            int alpha, int lift, bool mirror, int scale) {
    const int w = frame.width8 * 8, h = frame.height8 * 8;
    // Two flips cancel out: a negative duration in a mirrored row shows the picture the way it was
    // drawn.
    const bool flipped = mirror != (frame.duration < 0);
    const int cx = x + (mirror ? -frame.dx : frame.dx);
    // The centre comes from the unscaled height, so a zooming figure grows from its middle and not
    // from its feet.
    const int cy = y + frame.dy - lift - h / 2;
    const int sw = w * scale / kFullScale, sh = h * scale / kFullScale;
    const int left = cx - sw / 2, top = cy - sh / 2;
    const int slot = firstSlot + frame.slot;
    auto piece = [&](int pieceSlot, int sourceWidth, int from, int to) {
        // Swapping the left and right source edges mirrors the picture; the destination stays in
        // normal order.
        const KezRect source = flipped ? KezRect{sourceWidth, 0, 0, h} : KezRect{0, 0, sourceWidth, h};
        const KezRect dest{from, top, to, top + sh};
        GrpDrawSpriteRectAlpha(&dest, alpha, pieceSlot, &source, layer);
    };
    if (w <= kTextureWidth) {
        piece(slot, w, left, left + sw);
        return;
    }
    // Two slots side by side; mirrored, the second comes first.
    const int wa = kTextureWidth * scale / kFullScale;
    // The second piece takes what is left of sw, so rounding opens no gap at the seam. A picture
    // 320 wide at scale 2048 gives sw 160 and wa 128, which leaves 32 for the second slot.
    if (flipped) {
        piece(slot + 1, w - kTextureWidth, left, left + sw - wa);
        piece(slot, kTextureWidth, left + sw - wa, left + sw);
    } else {
        piece(slot, kTextureWidth, left, left + wa);
        piece(slot + 1, w - kTextureWidth, left + wa, left + sw);
    }
}

const ResultAnimSet& ResultAnimOf(int character) {
    return *kResultAnims[character >= 0 && character < 10 ? character : 0];
}

// Starts at a quarter of full size (1024) and grows faster towards the end: k = 16 gives 1792 and
// k = 31 gives 3907. k = 32 would give exactly 4096, so the switch to full scale continues the
// curve.
int ResultZoomScale(int k) {
    return 3 * k * k + 1024;
}

int ResultAnimFirstSlot() {
    return CharacterFirstSlot(0);
}

// Each call restarts the row, even with the same kind, so call it on a change and not every frame.
void SetResultAnim(int row, int kind) {
    if (row < 0 || row >= kResultAnimRows) return;
    ResultAnimRow& r = g_resultAnim[row];
    r.kind = static_cast<int16_t>(kind < 0 ? -1 : kind > 0 ? 1 : 0);
    r.started = 0;
}

void DrawResultAnim(int character, int row, int x, int y, int layer, int alpha, int lift) {
    if (row < 0 || row >= kResultAnimRows) return;
    ResultAnimRow& r = g_resultAnim[row];
    const ResultAnimSet& set = ResultAnimOf(character);
    if (!r.started) {
        const int entry = r.kind < 0 ? 0 : r.kind == 0 ? 1 : set.winEntry;
        StartCharacterAnim(&r.figure, set.figure, entry);
        StartCharacterAnim(&r.second, set.second, r.kind > 0 ? kResultPairWinEntry : entry);
        // Poses other than the win start with the zoom already finished and show at full size at
        // once.
        r.zoom = static_cast<int16_t>(r.kind > 0 ? 0 : kResultZoomFrames);
        r.started = 1;
    }
    int scale = kFullScale;
    if (r.zoom < kResultZoomFrames) scale = ResultZoomScale(r.zoom++);
    const bool mirror = row == 1;
    const int first = ResultAnimFirstSlot();
    DrawFigure(set.figure, r.figure, first, x, y, layer, alpha, lift, mirror, scale);
    DrawFigure(set.second, r.second, first, x, y, layer, alpha, lift, mirror, scale);
    // Stepping after the draw lets the starting entry show for its whole duration.
    StepCharacterAnim(&r.figure, set.figure);
    StepCharacterAnim(&r.second, set.second);
}
