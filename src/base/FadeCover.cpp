#include "src/base/FadeCover.h"

#include "src/base/GrpSystem.h"
#include "src/base/ScreenFade.h"

const int g_wipePictureSlot = 663;
const int g_holdPictureSlot = 116;

void DrawFadeCover(int /*style*/, int frame) {
    // The cover rises over 14 frames, holds, and falls over 14; one fourteenth as a float, as the
    // alpha steps (0, 9, 18 ... 118, 128) depend on its rounding.
    constexpr float kStep = 1.0f / 14.0f;
    float cover = 1.0f;
    if (frame <= 14)
        cover = static_cast<float>(frame) * kStep;
    else if (frame >= 23)
        cover = static_cast<float>(36 - frame) * kStep;
    static constexpr KezRect kScreen{0, 0, 640, 480};
    static constexpr GrpColor kBlack{0, 0, 0};
    GrpFillRect(&kScreen, static_cast<int>(cover * 128.0f), &kBlack, kFadeLayer);
}
