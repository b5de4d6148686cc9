// The description ticker of the mode select and the option screen: a plate that slides in from
// the left, overshoots and settles, with a line of description scrolling through a 240-pixel
// window on it. The two screens share one ticker; naming another description restarts it.
#pragma once

#include <cstdint>

enum {
    kTickerNumberCount = 41,  // numbers 0-40; some have no picture
    kTickerNone = -1,
    kTickerWindow = 240,  // pixels of the description shown at once
    kTickerGap = 32,      // blank pixels before the description comes round again
    kTickerHeight = 24,
    kTickerPlateSlot = 40,
};

// A description's picture: width in pixels and its first texture slot (of the title set); a
// picture wider than 256 pixels goes on in the next slot. Width 0: no picture.
struct TickerPicture {
    int16_t width;
    int16_t firstSlot;
};
// Null for a number without a picture (those draw nothing).
const TickerPicture* TickerPictureOf(int number);

struct DescriptionTicker {
    int32_t number = kTickerNone;
    int32_t phase = 0;  // 0 waiting, 1 sliding in, 2 overshooting, 3 returning, 4 resting
    int32_t delay = 0;
    int32_t offset = 0;  // 1/16 pixel left of the plate's place
    int32_t step = 0;    // of the overshoot
    int32_t scroll = 0;  // pixels into the description
};
extern DescriptionTicker g_descriptionTicker;

// Forgets the description shown, so the next one starts from the beginning.
void ResetDescriptionTicker();
// One frame of the ticker for description `number`, its plate's top-left at (x, y) in 1/16 pixel
// once it has settled. A new number waits 60 frames before the plate slides in.
void DrawDescriptionTicker(int number, int x, int y, int layer, int alpha);

// One stretch of the window: `width` pixels of the picture from column `column` (within the
// slot), drawn with their left edge `at` pixels into the window.
struct TickerSpan {
    int slot;
    int column;
    int width;
    int at;
};
enum { kTickerMaxSpans = 8 };
// The stretches of the window that starts `scroll` pixels into the description; the gaps between
// repeats are left out. Returns how many.
int TickerPageSpans(const TickerPicture& picture, int scroll, TickerSpan spans[kTickerMaxSpans]);
// The window with its top-left corner at (left, top) on the screen.
void DrawTickerPage(const TickerPicture& picture, int scroll, int left, int top, int layer, int alpha);
