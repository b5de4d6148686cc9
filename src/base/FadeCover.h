// What the transitions of the two builds draw differently: the 3D build darkens the screen with a
// translucent black rectangle, the 16-bit build runs its own software transitions, and its wipe
// and hold pictures sit in other slots. Each build has its own FadeCover.cpp.
#pragma once

// Covers the screen for frame 0..36 of a fade of this style, on the fade layer.
void DrawFadeCover(int style, int frame);
// The first of the six slots of the wipe picture, and of the picture HoldThenFade shows.
extern const int g_wipePictureSlot;
extern const int g_holdPictureSlot;
