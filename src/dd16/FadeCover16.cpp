// The 16-bit build cannot darken the screen: its fades run the software transition of their style
// instead, frame for frame. Its in-game set puts the wipe and hold pictures three slots higher.
#include "src/base/FadeCover.h"
#include "src/base/GrpSystem.h"
#include "src/base/ScreenFade.h"

const int g_wipePictureSlot = 666;
const int g_holdPictureSlot = 119;

void DrawFadeCover(int style, int frame) {
    GrpStartTransition(style, frame, kFadeLayer);
}
