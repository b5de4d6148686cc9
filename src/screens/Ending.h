// The ending: the picture of the player's ending with its caption typed in, then the stage
// backgrounds of the road travelled (1P PUZZLE) or of the opponents beaten (CPU BATTLE) one after
// another behind the scrolling staff roll, closing on the logo. 9300 frames; cancel skips it.
#pragma once

#include <cstdint>

enum {
    kEndingLayer = 141,
    kEndingFrames = 9300,
    kEndingPictureFrames = 1140,  // the picture and its caption; then the staff roll
    kEndingRollFrames = 7860,     // the staff roll's scroll, from frame 1140
    kEndingPictureFade = 120,
    kEndingCpuPictures = 10,
    kEndingCpuPictureTime = 756,
    kEndingPuzzlePictures = 6,
    kEndingPuzzlePictureTime = 1260,
    kEndingCaptionGlyphs = 128,  // the most glyphs a caption holds
    kEndingFontFirstSlot = 6,
    kEndingFontRows = 40,  // font rows 0-39 lie on the ten sheets
};

// A line of the ending font: glyph codes, -1 at the end. Code 0 is a space; code k draws the
// cell of column k % 8 in font row g = (k / 16) % 16 + 13 ((k / 256) % 4), which lies in row
// g % 8 of the sheet in slot 6 + 2 (g / 8), the next slot when bit 3 of k is set. The lines of
// the caption start where the picture leaves room; the staff roll's are centred when x is
// negative.
struct EndingLine {
    int8_t x;      // pixels
    uint8_t kind;  // glyph advance: 1 narrow (14 pixels), 2 the staff roll's (20), others 27
    uint16_t row;  // 32 pixels each
    const int16_t* codes;
};
struct EndingText {
    const EndingLine* lines;
    int count;
};
// The captions by final picture (0-9 CPU BATTLE by character, 10-16 1P PUZZLE by last area) and
// the staff roll.
extern const EndingText kEndingCaptions[17];
extern const EndingText kStaffRoll;

// The ending's state, kept between frames.
extern int32_t endingFrame;   // 0-9300
extern int32_t pictureLeft;   // stage backgrounds still to show
extern int32_t pictureTime;   // frames left for the current one
extern int32_t pictureFade;   // 120 down to 0 as a background fades in
extern int32_t pictureIndex;  // the position of the background shown
extern int32_t pictureFlag;   // 1 from frame 1140 while backgrounds remain
extern int32_t endingCpu;     // 1 in CPU BATTLE, 0 in 1P PUZZLE
extern int32_t endingLayer;
extern int32_t endingFinalPicture;  // 0-16
extern int32_t endingPictureCount;
extern int32_t endingPictures[kEndingCpuPictures];  // stage-background positions in order
extern int16_t captionAlpha[kEndingCaptionGlyphs];

// init 1: releases every texture, chooses and loads the pictures, sets up the staff roll; -1
// when a load fails, else 0. A frame: 1 when the ending is over or player 1 cancels it, -1 when
// a background fails to start, else 0.
int RunEnding(int init);
// The backgrounds to show and the final picture by the game played, their pictures loaded; 0,
// or -1 for another game type or a failed load.
int SelectEndingPictures();
// init 1 sets up the backgrounds' round. A frame: when the current background's time is up the
// next one starts (-1 when it fails to), then the current one is drawn; 1 once all have been
// shown, else 0.
int DrawEndingPicture(int init);
// init 1 resets the schedule. A frame: the covers, the picture or the staff roll; 1 after frame
// 9299, else 0.
int StepEnding(int init);
void DrawStaffRoll(int layer, int frame);
// Draws a glyph with its cell's top-left at (x, y), 1/16 pixel from the screen's top-left, and
// returns the advance in 1/16 pixel: 224 for kind 1, 320 for kind 2, else 432.
int DrawEndingGlyph(int x, int y, int layer, int alpha, int code, int kind);
// The sheet slot and cell of a glyph code; 0 for a space, an end mark or a code outside the
// font's rows.
int DecodeEndingGlyph(int code, int* slot, int* left, int* top);
// Glyphs in a line.
constexpr int EndingLineLength(const EndingLine& line) {
    int n = 0;
    while (line.codes[n] >= 0) ++n;
    return n;
}
