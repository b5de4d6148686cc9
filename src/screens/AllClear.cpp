#include "src/screens/AllClear.h"

#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/TextureSets.h"
#include "src/screens/ThreePieceText.h"

int32_t bestFrame = 0;

namespace {

// The 16-bit build loads no glowing text; its title and banner sit three slots higher.
int TitleSlot() {
    return GameIs16Bit() ? 673 : 670;
}
int BannerSlot() {
    return GameIs16Bit() ? 676 : 673;
}
constexpr int kSlotText = 676;

}  // namespace

int StartBestSequence() {
    return RunBestSequence(1) >= 0 ? 1 : 0;
}

int RunBestSequence(int init) {
    if (init) {
        if (!LoadCongratsTextures()) return -1;
        bestFrame = 0;
        return 0;
    }
    const int c = bestFrame;
    const bool glow = !GameIs16Bit();  // the 16-bit build has no blending to glow with

    // The banner opens from the band y 184-296 and stays open.
    const int opened = c < 15 ? c : 15;
    const int slide = opened * 56 / 15;
    const int bannerAlpha = opened * 90 / 15 + 38;
    DrawThreePieceText(BannerSlot(), 16 + kThreePieceWidth / 2, 240 - slide, kThreePieceWidth,
                       kThreePieceHeight, bannerAlpha, GRP_BLEND_NORMAL, kBestLayer);
    DrawThreePieceText(BannerSlot(), 16 + kThreePieceWidth / 2, 240 + slide, kThreePieceWidth,
                       kThreePieceHeight, bannerAlpha, GRP_BLEND_NORMAL, kBestLayer);

    if (glow && c <= 15)
        DrawThreePieceText(kSlotText, 320, 176, kThreePieceWidth, kThreePieceHeight, 64 + c * 64 / 15,
                           GRP_BLEND_ADD, kBestLayer);
    // Three echoes of the text, two frames apart, burst to three times its size and fade.
    if (glow && c >= 16 && c <= 45)
        for (int echo = 0; echo < 3; ++echo) {
            const int e = c - 2 * echo;
            if (e < 16) continue;
            const int grow = e - 16;
            const int width = kThreePieceWidth + 2 * kThreePieceWidth * grow / 29;
            const int height = kThreePieceHeight + 2 * kThreePieceHeight * grow / 29;
            DrawThreePieceText(kSlotText, 320, 176, width, height, (15 - e) * 128 / 30 + 128, GRP_BLEND_ADD,
                               kBestLayer);
        }

    if (c >= 16) {
        const int settled = c < 54 ? c : 54;
        const int width = (960 - 60 * settled) / 38 + 668;
        const int height = (176 - 11 * settled) / 38 + 123;
        DrawThreePieceText(TitleSlot(), 320, 176, width, height, 128, GRP_BLEND_NORMAL, kBestLayer);
    }

    bestFrame += 1;
    return c >= kBestFrames ? 1 : 0;
}
