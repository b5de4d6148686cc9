#include "src/screens/GameOver.h"

#include <iterator>

#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/SixPiecePicture.h"
#include "src/play/CStage.h"
#include "src/screens/ThreePieceText.h"

int32_t gameOverFrame = 0;

namespace {

// A screen pixel as a table point.
constexpr GameOverPoint P(int x, int y) {
    return {16 * x, 16 * (y + 16)};
}

}  // namespace

// The letters drift in from just outside the screen to a loose "GAME" over "OVER" and close up on
// their places.
const GameOverLetter kGameOverLetterPath[kGameOverLetters] = {
    {P(-90, 60), P(100, 110), P(128, 128), 168, 192},   {P(268, -80), P(290, 130), P(268, 160), 112, 128},
    {P(420, -100), P(420, 110), P(400, 136), 152, 176}, {P(730, 150), P(560, 175), P(536, 152), 120, 144},
    {P(-90, 330), P(120, 350), P(140, 328), 160, 160},  {P(276, 560), P(270, 360), P(276, 328), 112, 160},
    {P(396, 580), P(420, 310), P(396, 336), 128, 144},  {P(730, 336), P(545, 360), P(520, 336), 120, 144},
};

// The bubbles rise across the screen.
const GameOverBubble kGameOverBubblePath[kGameOverBubbles] = {
    {P(80, 560), P(140, -80)},   {P(200, 600), P(170, -120)}, {P(330, 540), P(380, -60)},
    {P(450, 620), P(420, -100)}, {P(560, 580), P(600, -90)},  {P(620, 520), P(520, -140)},
};

namespace {

enum : int {
    kSlotPicture = 0,
    kSlotTitle = 6,
    kSlotTitleShadow = 9,
    kSlotLetterShadow = 12,  // + 2 k; the letter itself in the next slot
    kSlotBubble = 28,
    kSlotBubbleGlow = 29,
};
constexpr int kLayer = 0;
constexpr int kOk = 7;
constexpr int kBubbleFrames = 332;  // frames 0-331 from the start point to the end point
constexpr int kGatherEnd = 279;     // the letters reach their middle points on this frame
constexpr int kCloseFrames = 20;    // and their end points 20 frames later
constexpr int kTitleFrame = 300;
constexpr int kBubbleSize = 96;

// The title's size springs through these keyframes and then stays.
struct TitleKey {
    int16_t frame, width, height;
};
constexpr TitleKey kTitleKeys[] = {
    {300, 122, 22}, {305, 730, 150}, {310, 547, 95}, {315, 638, 120}, {322, 608, 112},
};

int Lerp(int a, int b, int t, int n) {
    return a + (b - a) * t / n;
}

// A table point moved t / n of the way to another, as a screen pixel.
void PointBetween(const GameOverPoint& a, const GameOverPoint& b, int t, int n, int* x, int* y) {
    *x = (Lerp(a.x, b.x, t, n) - 5120) / 16 + 320;
    *y = (Lerp(a.y, b.y, t, n) - 4096) / 16 + 240;
}

void DrawBox(int slot, int x, int y, int w, int h, int alpha, uint8_t blend) {
    const KezRect source{0, 0, w, h};
    g_grpRenderState.blend = blend;
    GrpDrawSpriteBoxAlpha(x, y, w, h, alpha, slot, &source, kLayer);
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
}

void DrawBubbles(int c, bool blended) {
    if (!blended || c >= kBubbleFrames) return;
    int alpha = 64;
    if (c >= kTitleFrame) alpha = ((kTitleFrame - c) * 128 / 32 + 128) / 2;
    for (const GameOverBubble& b : kGameOverBubblePath) {
        int x, y;
        PointBetween(b.start, b.end, c, kBubbleFrames - 1, &x, &y);
        DrawBox(kSlotBubble, x, y, kBubbleSize, kBubbleSize, alpha, GRP_BLEND_NORMAL);
        DrawBox(kSlotBubbleGlow, x, y, kBubbleSize, kBubbleSize, alpha, GRP_BLEND_ADD);
    }
}

void DrawLetters(int c, bool blended) {
    if (c >= kTitleFrame) return;
    for (int k = 0; k < kGameOverLetters; ++k) {
        const GameOverLetter& l = kGameOverLetterPath[k];
        int x, y;
        if (c <= kGatherEnd)
            PointBetween(l.start, l.middle, c, kGatherEnd, &x, &y);
        else
            PointBetween(l.middle, l.end, c - kGatherEnd, kCloseFrames, &x, &y);
        const int shadow = kSlotLetterShadow + 2 * k;
        if (!blended) {
            DrawBox(shadow, x, y, l.width, l.height, 128, GRP_BLEND_NORMAL);
            continue;
        }
        DrawBox(shadow, x, y, l.width, l.height, 64, GRP_BLEND_NORMAL);
        DrawBox(shadow + 1, x, y, l.width, l.height, 128, GRP_BLEND_DARKEN);
    }
}

void DrawTitle(int c, bool blended) {
    if (c < kTitleFrame) return;
    int width = kThreePieceWidth, height = kThreePieceHeight;
    for (size_t i = 0; i + 1 < std::size(kTitleKeys); ++i) {
        const TitleKey &a = kTitleKeys[i], &b = kTitleKeys[i + 1];
        if (c >= a.frame && c < b.frame) {
            width = Lerp(a.width, b.width, c - a.frame, b.frame - a.frame);
            height = Lerp(a.height, b.height, c - a.frame, b.frame - a.frame);
        }
    }
    if (blended) DrawThreePieceText(kSlotTitleShadow, 320, 240, width, height, 128, GRP_BLEND_DARKEN, kLayer);
    DrawThreePieceText(kSlotTitle, 320, 240, width, height, 128, GRP_BLEND_NORMAL, kLayer);
}

}  // namespace

int RunGameOverScreen(int init) {
    if (init) {
        gameOverFrame = 0;
        return 0;
    }
    if (InputTest(0, kOk) || (g_stage.gameType == kGame2PBattle && InputTest(1, kOk))) return 1;
    const int c = gameOverFrame;
    const bool blended = !GameIs16Bit();
    DrawBackground(kSlotPicture, kLayer);
    DrawBubbles(c, blended);
    DrawLetters(c, blended);
    DrawTitle(c, blended);
    gameOverFrame += 1;
    return gameOverFrame >= kGameOverFrames ? 1 : 0;
}
