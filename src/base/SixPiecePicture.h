// Full-screen pictures. Each is stored as a 3 x 2 grid of pieces "<name>_0" .. "<name>_5" in six
// consecutive texture slots, top row first: 256, 256 and 128 pixels wide, 256 high, so together
// 640 x 512. Drawn in place the grid spans y -16 .. 496, and its middle 480 rows fill the screen.
#pragma once

enum {
    kSixPieceCount = 6,
    kSixPieceTop = -16,  // the grid's top edge on the screen when drawn in place
};

// "<name>_0" .. "<name>_5" into slots firstSlot .. firstSlot + 5, stopping at the first image that
// fails; 1 when all six loaded. The folder is not used (pictures come from the data archive).
int LoadSixPieceImage(int firstSlot, const char* folder, const char* name, int colorKey);

// The picture in place.
void DrawBackground(int firstSlot, int layer);
void DrawBackgroundAlpha(int firstSlot, int alpha, int layer);
// The picture with the grid's top-left corner at (dx, dy); pieces wholly off the screen are not
// queued. dy = -16 with dx = 0 draws what DrawBackground draws.
void DrawBackgroundScrolled(int firstSlot, int dx, int dy, int layer);
