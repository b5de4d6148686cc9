// The title's pictures: the backdrop, the PUSH START prompt, the logo's zoom and the main menu.
#include <algorithm>
#include <cmath>

#include "src/base/Fonts.h"
#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/SixPiecePicture.h"
#include "src/play/CStage.h"
#include "src/screens/TitleScene.h"
#include "src/screens/TitleSetSlots.h"

const GrpColor TitleColourTable[kTitleColourCount] = {
    {255, 112, 208}, {255, 0, 32},    {255, 0, 168},   {255, 160, 224},
    {255, 208, 255}, {208, 255, 128}, {255, 255, 128}, {128, 255, 128},
};

namespace {

enum : int {
    kSlotFont = 0,
    kSlotBackdrop = 1,  // 1, 2 above 3, 4
    kSlotTitleLogo = 5,
    kSlotPushStart = 6,
    kSlotSheet = 7,  // bar pieces and gems
    kSlotMenuBackground = 8,
    kSlotLogoHalves = 14,
    kSlotLogoParts = 16,
    kSlotLogoPart = 18,
    kSlotArrow = 19,
    kSlotSweep = 21,
    kSlotMenuFont = 22,
    kSlotMenuFontDim = 23,  // the 16-bit build's font of the items not chosen
    kSlotAnotherMark = 122,
};

enum : int {
    kLayerFill = 0,
    kLayerBackdrop = 1,
    kLayerMenuBackground = 2,
    kLayerTitleLogo = 3,
    kLayerLogoParts = 5,
    kLayerGems = 6,
    kLayerLogo = 7,
    kLayerBar = 8,
    kLayerText = 9,
    kLayerNotice = 118,
};

constexpr int kPromptY = 335;
constexpr int kLogoWidth = 408;  // the two halves side by side

constexpr const char* kNoticeLines[2] = {"A BUBBLE SHOOTING PUZZLE", "PLINKAROO TEAM"};

struct MenuItem {
    const char* text;
    int x, y;          // top-left of the text
    int arrowY, gapX;  // the arrows' centre height and their distance from x = 32, 1/16 pixel
};
constexpr MenuItem kMenuItems[kTitleMenuItems] = {
    {"1P PUZZLE", 192, 173, -1264, 3008}, {"CPU BATTLE", 172, 223, -464, 3008},
    {"2P BATTLE", 192, 273, 336, 3008},   {"CHALLENGE", 178, 323, 1136, 3008},
    {"OPTION", 228, 373, 1856, 2304},
};

// The prompt's colours: the bar, the outer and the inner gems; kept between visits.
struct PromptColours {
    int bar = 2, outer = 3, inner = 0;
};
PromptColours s_prompt;

// A piece of the bar and gem sheet. The 16-bit build cannot tint, so its sheet holds the
// colours in rows of 32 pixels.
KezRect SheetPiece(int left, int right, int colour) {
    const int top = GameIs16Bit() ? colour * 32 : 0;
    return KezRect{left, top, right, top + 32};
}

// The bar's middle stretched to width x height with a 16-pixel cap outside each end.
void DrawBar(int cx, int cy, int width, int height, int alpha, int colour, int layer) {
    const GrpColor& tint = TitleColourTable[colour];
    const KezRect middle = SheetPiece(32, 48, colour);
    const KezRect leftCap = SheetPiece(0, 16, colour);
    const KezRect rightCap = SheetPiece(16, 32, colour);
    GrpDrawSpriteBoxTint(cx, cy, width, height, alpha, &tint, kSlotSheet, &middle, layer);
    GrpDrawSpriteBoxTint(cx - width / 2 - 8, cy, 16, height, alpha, &tint, kSlotSheet, &leftCap, layer);
    GrpDrawSpriteBoxTint(cx + width / 2 + 8, cy, 16, height, alpha, &tint, kSlotSheet, &rightCap, layer);
}

void DrawGem(int cx, int cy, int size, int alpha, int colour, int layer) {
    const KezRect gem = SheetPiece(48, 80, colour);
    GrpDrawSpriteBoxTint(cx, cy, size, size, alpha, &TitleColourTable[colour], kSlotSheet, &gem, layer);
}

// The tints multiply the pictures' own colours.
struct TintScope {
    uint8_t saved = g_grpRenderState.colorSource;
    TintScope() { g_grpRenderState.colorSource = GRP_COLOR_TEXTURE; }
    ~TintScope() { g_grpRenderState.colorSource = saved; }
    TintScope(const TintScope&) = delete;
    TintScope& operator=(const TintScope&) = delete;
};

void DrawBackdropPictures(int alpha) {
    const KezRect upper{0, 0, 256, 256};
    const KezRect lower{0, 0, 256, 64};
    GrpDrawSpriteAlpha(alpha, kSlotBackdrop, 198, 148, &upper, kLayerBackdrop);
    GrpDrawSpriteAlpha(alpha, kSlotBackdrop + 1, 454, 148, &upper, kLayerBackdrop);
    GrpDrawSpriteAlpha(alpha, kSlotBackdrop + 2, 198, 308, &lower, kLayerBackdrop);
    GrpDrawSpriteAlpha(alpha, kSlotBackdrop + 3, 454, 308, &lower, kLayerBackdrop);
}

void FillWhite(int layer) {
    const KezRect screen{0, 0, 640, 480};
    const GrpColor white{255, 255, 255};
    GrpFillRect(&screen, 128, &white, layer);
}

// The logo zoom's bar, frame a (0-64): centre height, width, height and alpha.
struct ZoomBar {
    int y, width, height, alpha;
};
ZoomBar ZoomBarAt(int a) {
    ZoomBar bar{};
    if (a <= 19) {
        bar.y = 240 + 95 - 9 * a;
        bar.width = a * 384 / 20 + 256;
        bar.height = 32 - a * 30 / 20;
    } else {
        bar.y = 240 + (20 - a) * 75 / 44 - 85;
        bar.width = a < 40 ? 640 : (40 - a) * 232 / 24 + 640;
        bar.height = a < 40 ? 2 : (a - 40) * 78 / 24 + 2;
    }
    bar.alpha = a < 40 ? 128 : (40 - a) * 128 / 24 + 128;
    return bar;
}

// The prompt's gems fly up out of the screen, each trailing a strip down to the prompt's line.
void DrawRisingGems(int a) {
    const int alpha = 128 - 3 * a;
    const int y = kPromptY - 12 * a;
    const struct { int x, size, colour; } gems[4] = {{120, 16, 3}, {152, 24, 0}, {488, 24, 0}, {520, 16, 3}};
    for (const auto& g : gems) {
        const KezRect strip{g.x - g.size / 8, y, g.x + g.size / 8, kPromptY};
        GrpFillRect(&strip, alpha, &TitleColourTable[g.colour], kLayerGems);
        TintScope tint;
        DrawGem(g.x, y, g.size, alpha, g.colour, kLayerGems);
    }
}

// The lower logo and the small part turn in from a quarter turn while they move to their places
// at the bottom, three fading echoes trailing the lower logo.
void DrawTurningParts(int a, int alpha) {
    constexpr int kPartsY = (448 - 240) * 16;  // at rest below the menu, 1/16 pixel from the centre
    constexpr int kTravel = 10 * 16;           // a frame
    auto angleAt = [](int frame) { return 699024 - 10922 * frame; };
    for (int echo = 3; echo >= 0; --echo) {
        const int frame = std::max(40, a - 2 * echo);
        const int echoAlpha = echo == 0 ? alpha : alpha * (64 - a) / 24 * (4 - echo) / 8;
        if (echoAlpha <= 0) continue;
        DrawLogoParts(0, kPartsY + (64 - frame) * kTravel, angleAt(frame), echoAlpha, kLayerLogoParts);
    }
    const KezRect part{0, 0, 128, 64};
    GrpDrawSpriteRotAlpha(576 + (64 - a) * kTravel / 16, 448, -GrpAngleToRadians(angleAt(a)), alpha,
                          kSlotLogoPart, &part, kLayerLogoParts);
}

// Two mirror images of the sweep picture cross the screen, then come back smaller and settle on
// either side of the centre above the logo.
void DrawSweeps(int a, int barY) {
    int c, width, height, y;
    if (a < 40) {
        c = (410 - a * 730 / 40) * 16;
        width = 320;
        height = 80;
        y = barY;
    } else {
        const int d = 40 - a;
        c = ((a - 40) * 410 / 24 - 320) * 16;
        width = d * 160 / 24 + 320;
        height = d * 40 / 24 + 80;
        const int startY = ZoomBarAt(40).y;
        y = startY + (a - 40) * (24 - startY) / 24;
    }
    const int alpha = a < 40 ? 32 : 32 + (a - 40) * 96 / 24;
    const KezRect source{0, 0, 320, 80};
    GrpDrawSpriteBoxAlpha(320 - c / 16, y, width, height, alpha, kSlotSweep, &source, kLayerText);
    GrpDrawSpriteBoxAlpha(320 + c / 16, y, -width, height, alpha, kSlotSweep, &source, kLayerText);
}

}  // namespace

void DrawAnotherMark() {
    if (g_stage.anotherSet != 1) return;
    const KezRect mark{0, 0, 128, 80};
    GrpDrawSprite(576, 416, TitleSetSlot(kSlotAnotherMark), &mark, 6);
}

void DrawTitleBackdrop() {
    FillWhite(kLayerFill);
    DrawBackdropPictures(128);
    const KezRect logo{0, 0, 160, 56};
    GrpDrawSprite(320, 384, kSlotTitleLogo, &logo, kLayerTitleLogo);
    DrawPropString(126, 432, kNoticeLines[0], PropFontMetrics, kPropFontFirstChar, kSlotFont, kLayerNotice);
    DrawPropString(196, 448, kNoticeLines[1], PropFontMetrics, kPropFontFirstChar, kSlotFont, kLayerNotice);
    DrawAnotherMark();
}

void DrawPushStart(int f) {
    DrawTitleBackdrop();
    const KezRect prompt{0, 0, 256, 32};
    GrpDrawSprite(320, 336, kSlotPushStart, &prompt, kLayerText);
    const int k = f % 40;
    const int j = f % 20;
    if (k == 10) s_prompt = {2, 3, 0};
    if (k == 30) s_prompt = {0, 4, 3};
    const bool opening = k < 20;
    const int barWidth = opening ? 272 - j * 16 / 20 : 256 + j * 16 / 20;
    const int outer = opening ? 16 + j * 8 / 20 : 24 - j * 8 / 20;
    const int inner = opening ? 24 + j * 8 / 20 : 32 - j * 8 / 20;
    TintScope tint;
    DrawBar(320, kPromptY, barWidth, 32, 128, s_prompt.bar, kLayerBar);
    DrawGem(120, kPromptY, outer, 128, s_prompt.outer, kLayerGems);
    DrawGem(520, kPromptY, outer, 128, s_prompt.outer, kLayerGems);
    DrawGem(152, kPromptY, inner, 128, s_prompt.inner, kLayerGems);
    DrawGem(488, kPromptY, inner, 128, s_prompt.inner, kLayerGems);
}

void DrawLogoParts(int x, int y, int angle, int alpha, int layer) {
    const int cx = x / 16 + 320;
    const int cy = y / 16 + 240;
    // Angles turn clockwise on the screen; the sprite calls turn anticlockwise.
    const double turn = AngleToRadians(angle);
    const double dx = std::cos(turn), dy = std::sin(turn);
    const float radians = -GrpAngleToRadians(angle);
    const KezRect left{0, 0, 256, 64};
    const KezRect right{0, 0, 104, 64};
    GrpDrawSpriteRotAlpha(cx - TruncToInt(52 * dx), cy - TruncToInt(52 * dy), radians, alpha, kSlotLogoParts,
                          &left, layer);
    GrpDrawSpriteRotAlpha(cx + TruncToInt(128 * dx), cy + TruncToInt(128 * dy), radians, alpha,
                          kSlotLogoParts + 1, &right, layer);
}

void DrawLogoZoom(int a) {
    a = std::clamp(a, 0, kLogoZoomFrames);
    FillWhite(kLayerFill);
    DrawBackdropPictures(a <= 9 ? 128 - 9 * a : 32);
    if (a >= 40) DrawBackgroundAlpha(kSlotMenuBackground, (a - 40) * 128 / 24, kLayerMenuBackground);
    if (a < 10) {
        const KezRect logo{0, 0, 160, 56};
        GrpDrawSpriteAlpha(128 - a * 128 / 10, kSlotTitleLogo, 320, 384, &logo, kLayerTitleLogo);
    }
    const ZoomBar bar = ZoomBarAt(a);
    {
        TintScope tint;
        DrawBar(320, bar.y, bar.width, bar.height, bar.alpha, 2, kLayerBar);
    }
    if (a >= 40) {
        // The logo unfolds out of the bar as the bar narrows to the logo's width.
        const int alpha = 128 - bar.alpha;
        const float s = static_cast<float>(bar.width) / kLogoWidth;
        const int cy = bar.y + bar.height / 2;
        const KezRect left{0, 0, 256, 80};
        const KezRect right{0, 0, 152, 80};
        GrpDrawSpriteBoxAlpha(TruncToInt(320 - 72 * s), cy, TruncToInt(256 * s), bar.height, alpha,
                              kSlotLogoHalves, &left, kLayerLogo);
        GrpDrawSpriteBoxAlpha(TruncToInt(320 + 131 * s), cy, TruncToInt(152 * s), bar.height, alpha,
                              kSlotLogoHalves + 1, &right, kLayerLogo);
        DrawTurningParts(a, alpha);
    } else {
        DrawRisingGems(a);
    }
    DrawSweeps(a, bar.y);
    DrawAnotherMark();
}

void DrawMainMenu(int f, int cursor) {
    DrawLogoZoom(kLogoZoomFrames);
    const int m = f % 64;
    const int pulse = m < 32 ? 128 - 2 * (f % 32) : 64 + 2 * (f % 32);
    for (int i = 0; i < kTitleMenuItems; ++i) {
        const MenuItem& item = kMenuItems[i];
        const bool selected = i == cursor;
        // The 16-bit build draws everything opaque and marks the choice with its own font.
        if (GameIs16Bit())
            DrawFontString(item.x, item.y, 128, item.text, selected ? kSlotMenuFont : kSlotMenuFontDim,
                           kLayerText);
        else
            DrawFontString(item.x, item.y, selected ? pulse : 32, item.text, kSlotMenuFont, kLayerText);
    }
    if (cursor < 0 || cursor >= kTitleMenuItems) return;
    const int k = f % 32 < 16 ? f % 16 : 16 - f % 16;
    const MenuItem& item = kMenuItems[cursor];
    const int y = (item.arrowY + 512) / 16 + 240;
    const int left = (32 - 16 * k - item.gapX) / 16 + 320;
    const int right = (32 + 16 * k + item.gapX) / 16 + 320;
    const KezRect arrow{0, 0, 48, 56};
    const KezRect mirrored{48, 0, 0, 56};
    GrpDrawSprite(left, y, kSlotArrow, &arrow, kLayerGems);
    GrpDrawSprite(right, y, kSlotArrow, &mirrored, kLayerGems);
}
