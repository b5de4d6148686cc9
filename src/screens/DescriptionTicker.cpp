/*
 * Shows the description whose number the caller passes, sliding its plate in and looping the text
 * across it. DrawDescriptionTicker keeps its progress in g_descriptionTicker: a changed number
 * resets it, a delay counts down, then StepTicker moves the plate while the scroll advances.
 * TickerPageSpans cuts the visible window into stretches of texture and DrawTickerPage draws them.
 * Delay, motion and scroll count calls, not time, so the ticker has to be drawn once a frame.
 */
#include "src/screens/DescriptionTicker.h"

#include <algorithm>

#include "src/base/GrpSystem.h"
#include "src/screens/TitleSetSlots.h"

DescriptionTicker g_descriptionTicker;

namespace {

// By number: the mode entries (0-7), the option main menu (8-11), the game settings (15, 16), the
// sound settings (26-32) and the CHALLENGE entry (40). The rest, the option menu's EXIT (12)
// among them, have no description.
constexpr TickerPicture kTickerPictures[kTickerNumberCount] = {
    {400, 41}, {512, 43}, {392, 45}, {328, 47}, {328, 49}, {214, 51}, {214, 53}, {320, 55},  // 0-7
    {296, 59}, {288, 61}, {256, 63}, {184, 65}, {0, 0},    {0, 0},    {0, 0},    {288, 67},  // 8-15
    {288, 69}, {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},     // 16-23
    {0, 0},    {0, 0},    {192, 71}, {264, 73}, {256, 75}, {360, 77}, {328, 79}, {280, 81},  // 24-31
    {400, 83}, {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},     // 32-39
    {512, 57},                                                                               // 40
};

constexpr int kStartDelay = 60;
// Offsets and steps are in 1/16 pixel: the plate starts 640 pixels left of its place and gets
// there in 16 steps of about 42 pixels.
constexpr int kStartOffset = 10240;
constexpr int kSlideStep = 682;
constexpr int kReturnStep = 32;
constexpr int kPlateWidth = 256;
constexpr int kPlateHeight = 32;

// Moves the plate one frame along its path: slide in, overshoot by halving steps, return.
void StepTicker(DescriptionTicker& t) {
    switch (t.phase) {
        case 1:
            t.offset -= kSlideStep;
            if (t.offset < 0) {
                t.offset = 0;
                t.step = kSlideStep;
                t.phase = 2;
            }
            break;
        case 2:
            // Halving from 682 gives 341, 170, 85 and so on down to 0, 677 in all, so the plate
            // ends about 42 pixels right of its place.
            t.step /= 2;
            t.offset -= t.step;
            if (t.step == 0) t.phase = 3;
            break;
        case 3:
            // The clamp stops the plate exactly at 0; from -677 that takes 22 frames.
            t.offset = std::min(0, t.offset + kReturnStep);
            if (t.offset == 0) t.phase = 4;
            break;
        default:
            break;
    }
}

}  // namespace

const TickerPicture* TickerPictureOf(int number) {
    if (number < 0 || number >= kTickerNumberCount) return nullptr;
    const TickerPicture& p = kTickerPictures[number];
    return p.width > 0 ? &p : nullptr;
}

void ResetDescriptionTicker() {
    // Clearing the number is enough: the next different number resets the other fields when it is
    // drawn.
    g_descriptionTicker.number = kTickerNone;
}

void DrawDescriptionTicker(int number, int x, int y, int layer, int alpha) {
    DescriptionTicker& t = g_descriptionTicker;
    if (number != t.number) {
        t.number = number;
        t.phase = 0;
        t.delay = kStartDelay;
        t.offset = kStartOffset;
        // A new description is read from its start.
        t.scroll = 0;
        return;
    }
    const TickerPicture* picture = TickerPictureOf(number);
    if (!picture) return;
    if (t.phase == 0) {
        // The call that changed the number draws nothing, nor do the next 59; the 60th falls
        // through and takes the first slide step at once.
        if (--t.delay > 0) return;
        t.phase = 1;
    }
    StepTicker(t);

    const int left = (x - t.offset) / 16;
    const int top = y / 16;
    const int centreX = left + kPlateWidth / 2, centreY = top + kPlateHeight / 2;
    const KezRect plate{0, 0, kPlateWidth, kPlateHeight};
    GrpDrawSpriteAlpha(alpha, TitleSetSlot(kTickerPlateSlot), static_cast<float>(centreX),
                       static_cast<float>(centreY), &plate, layer);
    DrawTickerPage(*picture, t.scroll, left + 8, top + (kPlateHeight - kTickerHeight) / 2, layer, alpha);
    // Wrapping at or past the end also keeps a scroll left by a longer description in range.
    if (++t.scroll >= picture->width + kTickerGap) t.scroll = 0;
}

int TickerPageSpans(const TickerPicture& picture, int scroll, TickerSpan spans[kTickerMaxSpans]) {
    if (picture.width <= 0) return 0;
    const int period = picture.width + kTickerGap;
    int count = 0;
    for (int at = 0; at < kTickerWindow && count < kTickerMaxSpans;) {
        int u = (scroll + at) % period;
        if (u >= picture.width) {
            at += period - u;
            continue;
        }
        int column = u % 256;
        // A stretch ends at the end of the picture, of the window or of the 256-pixel slot,
        // whichever is nearest. Width 400 in slot 41 at scroll 200 gives 56 pixels from column 200
        // of slot 41, 144 from slot 42, the 32-pixel gap, then 8 from slot 41 again.
        int width = std::min({picture.width - u, kTickerWindow - at, 256 - column});
        spans[count++] = {picture.firstSlot + u / 256, column, width, at};
        at += width;
    }
    return count;
}

void DrawTickerPage(const TickerPicture& picture, int scroll, int left, int top, int layer, int alpha) {
    TickerSpan spans[kTickerMaxSpans];
    int n = TickerPageSpans(picture, scroll, spans);
    for (int i = 0; i < n; ++i) {
        const TickerSpan& s = spans[i];
        const KezRect source{s.column, 0, s.column + s.width, kTickerHeight};
        // Sprites are placed by their centre, so half the size is added; the float keeps the half
        // pixel of an odd width.
        GrpDrawSpriteAlpha(
            alpha, TitleSetSlot(s.slot), static_cast<float>(left + s.at) + static_cast<float>(s.width) * 0.5f,
            static_cast<float>(top) + static_cast<float>(kTickerHeight) * 0.5f, &source, layer);
    }
}
