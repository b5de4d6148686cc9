// The mode select's pictures: the scrolling backdrop, the disc, the entries with their highlight
// bars, the cursor and the description of the entry under it.
#include <algorithm>
#include <numbers>

#include "src/base/Fonts.h"
#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/base/SixPiecePicture.h"
#include "src/play/CStage.h"
#include "src/screens/DescriptionTicker.h"
#include "src/screens/ModeSelect.h"
#include "src/screens/TitleScene.h"
#include "src/screens/TitleSetSlots.h"

namespace {

enum : int {
    kSlotSheet = 7,  // the title's bar pieces and gems
    kSlotFont = 22,
    kSlotDisc = 23,
    kSlotEmblem = 24,
    kSlotBackdropTile = 25,  // 256 columns, then 72 in the next slot
    kSlotOverlay = 27,       // six-piece picture
    kSlotNamePictures = 33,
    kSlotCursor = 39,
};

constexpr int kLayer = 141;
constexpr int kPanelLayer = 181;
// The two backdrop pieces side by side: 256 + 72 columns.
constexpr int kTileWidth = 328;

struct NamePictureSize {
    int16_t width, height;  // 1/16 pixel
};
// Indexed by ModeEntry::namePicture. The widths repeat those in ModeEntryTable, so a change to one
// needs the same change in the other. Picture 4 is 64 pixels tall and the rest 32.
constexpr NamePictureSize kNamePictureSizes[kModeNamePictures] = {
    {3712, 512}, {3200, 512}, {3456, 512}, {3072, 512}, {3968, 1024}, {2560, 512},
};

constexpr int kGrowFrames = 8;
constexpr int kSettleFrames = 20;
constexpr int kPulseFrames = 40;
constexpr int kCloseFrames = 9;
// How far the bar grows past its final width, 144 pixels, before it settles back.
constexpr int kOvershoot = 144 * 16;

// Mixes a towards b by num/den. The sum is done in int, so a falling channel works as well: from
// 200 to 100 at 5/20 gives 175. num must stay within 0..den, or the cast to a byte could wrap.
GrpColor Blend(const GrpColor& a, const GrpColor& b, int num, int den) {
    auto mix = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * num / den); };
    return GrpColor{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

constexpr GrpColor kBlack{0, 0, 0};

// The bar's colour: it comes up out of black, pulses between two colours of the title's table,
// and once the entry is chosen flashes between two others, 3 frames and 4.
GrpColor HighlightColour(const ModeHighlight& h, bool chosen) {
    // The flash takes precedence over the stage, so a bar still closing when the choice is made
    // flashes too.
    if (chosen) return h.flashCount % 7 < 3 ? TitleColourTable[5] : TitleColourTable[6];
    switch (h.stage) {
        case 1:
            return Blend(kBlack, TitleColourTable[2], h.step, kGrowFrames);
        case 3: {
            // A triangle wave: steps 0 to 20 count up and 20 to 39 count down again, so step 30
            // gives 10, half way between the colours.
            const int t = h.step < kPulseFrames / 2 ? h.step : kPulseFrames - h.step;
            return Blend(TitleColourTable[2], TitleColourTable[4], t, kPulseFrames / 2);
        }
        case -1:
            return Blend(TitleColourTable[2], kBlack, h.step, kCloseFrames);
        default:
            return TitleColourTable[2];
    }
}

float Radians4096(int angle) {
    return static_cast<float>(angle) * (2.0f * std::numbers::pi_v<float> / 4096.0f);
}

}  // namespace

void DrawModeSelectBackdrop() {
    // The scroll repeats after 328 frames, exactly one tile width, so the wrap cannot be seen.
    const int o = modeFrame % kTileWidth;
    const KezRect wide{0, 0, 256, 64};
    const KezRect narrow{0, 0, 72, 64};
    for (int row = 0; row < 9; ++row) {
        // Even rows drift right, odd rows left.
        const int first = row % 2 == 0 ? o - kTileWidth : -o;
        const int cy = 64 * row + 32;
        // Three copies span 984 pixels. Even rows begin at -328 at the furthest and so reach at
        // least 656; odd rows begin at -327 at the furthest and reach 657.
        for (int i = 0; i < 3; ++i) {
            const int left = first + kTileWidth * i;
            GrpDrawSprite(left + 128, cy, TitleSetSlot(kSlotBackdropTile), &wide, kLayer);
            GrpDrawSprite(left + 256 + 36, cy, TitleSetSlot(kSlotBackdropTile + 1), &narrow, kLayer);
        }
    }
}

// Advances the disc as well as drawing it, so it should be called once a frame; a second call
// would double the spin and the scaling. It also ends the growth itself by setting panelState to
// kPanelShown, which is the signal that the scenes wait for. alpha applies to the emblem only,
// while the disc is drawn at 128.
void DrawModePanel(int x, int y, int layer, int alpha) {
    ModePanel& p = g_modePanel;
    p.speed = static_cast<int16_t>(std::min(p.speed + 1, 56));
    // The mask keeps the angle in 0..4095 even when the subtraction goes below zero: 10 - 56
    // becomes 4050. At the top speed of 56 a turn takes about 73 frames.
    p.angle = static_cast<int16_t>((p.angle - p.speed) & 4095);
    if (panelState == kPanelGrowing) {
        p.scale += kPanelScaleStep;
        if (p.scale > kPanelScaleFull - 1) {
            // Full scale is 6 times the 256-pixel picture, or 1536 pixels across.
            p.scale = kPanelScaleFull;
            panelState = kPanelShown;
        }
    } else {
        // Shrinking and shown differ only in where the scale stops. A disc already below the floor
        // is left as it is, so only kPanelGrowing makes it larger.
        const int floor = panelState == kPanelShrinking ? 0 : kPanelScaleShown;
        if (p.scale > floor) p.scale = std::max(p.scale - kPanelScaleStep, floor);
    }
    const int cx = x / 16;
    const int cy = y / 16 - 16;
    if (p.scale > 0) {
        const KezRect disc{0, 0, 256, 256};
        // The table's angle turns clockwise as it grows; the sprite calls turn anticlockwise.
        GrpDrawSpriteRotScaleAlpha(cx, cy, -Radians4096(p.angle),
                                   static_cast<float>(p.scale) / static_cast<float>(kPanelScaleOne), 128,
                                   TitleSetSlot(kSlotDisc), &disc, layer);
    }
    const KezRect emblem{0, 0, 64, 64};
    GrpDrawSpriteAlpha(alpha, TitleSetSlot(kSlotEmblem), static_cast<float>(cx), static_cast<float>(cy),
                       &emblem, layer);
}

// Steps one bar through its stages and draws it. Being selected starts a hidden or closing bar
// growing, and losing the cursor sends any visible bar into closing. h must be the same record
// each frame, since the whole animation lives in it.
void AnimateModeEntries(ModeHighlight& h, int cx, int cy, int layer, int width, bool selected, bool chosen) {
    if (selected) {
        // A closing bar is restarted too, so coming back to an entry quickly opens it again from
        // step 1.
        if (h.stage <= 0) {
            h.stage = 1;
            h.step = 0;
        }
    } else if (h.stage > 0) {
        h.stage = -1;
        h.step = 0;
    }
    switch (h.stage) {
        case 1:
            h.step += 1;
            // For a width of 3712 the bar gains 752 a frame and ends at 6016, which is 2304 too
            // wide.
            h.width = static_cast<int16_t>((width + kOvershoot) * h.step / kGrowFrames);
            h.sparkleScale = static_cast<int16_t>(4096 * h.step / kGrowFrames);
            if (h.step >= kGrowFrames) {
                h.stage = 2;
                h.step = 0;
            }
            break;
        case 2:
            h.step += 1;
            // Gives the overshoot back evenly: at step 10 of 20 the 6016 has come down to 4864,
            // and at step 20 it is 3712.
            h.width = static_cast<int16_t>(width + kOvershoot - kOvershoot * h.step / kSettleFrames);
            if (h.step >= kSettleFrames) {
                h.stage = 3;
                h.step = 0;
            }
            break;
        case 3:
            // The step runs round 0..39 without end. DrawModeSelectEntries passes it on to
            // DrawModeIcon, so the name picture stretches in time with the bar.
            h.step = static_cast<int8_t>((h.step + 1) % kPulseFrames);
            h.width = static_cast<int16_t>(width);
            h.sparkleScale = static_cast<int16_t>(3072 + SinTable(h.step * 4096 / kPulseFrames) / 4);
            break;
        case -1:
            h.step += 1;
            // Closing counts down from the settled width, whatever the bar had reached: 3712
            // becomes 3300 on the first step and 0 on the ninth.
            h.width = static_cast<int16_t>(width - width * h.step / kCloseFrames);
            h.sparkleScale = static_cast<int16_t>(h.sparkleScale / 2);
            if (h.step >= kCloseFrames) {
                // The reset also clears flashCount, and the return leaves before a bar of no width
                // is drawn.
                h = ModeHighlight{};
                return;
            }
            break;
        default:
            return;
    }
    if (chosen) h.flashCount += 1;
    const GrpColor colour = HighlightColour(h, chosen);
    const int w = h.width / 16;
    const int x = cx / 16;
    const int y = cy / 16;
    const KezRect middle{32, 0, 48, 32};
    const KezRect leftCap{0, 0, 16, 32};
    const KezRect rightCap{16, 0, 32, 32};
    const KezRect gem{48, 0, 80, 32};
    // The colour source is shared render state, so it is put back after the bar. Every early
    // return comes before this change, so none of them can leave it altered.
    const uint8_t saved = g_grpRenderState.colorSource;
    g_grpRenderState.colorSource = GRP_COLOR_TEXTURE;
    if (w > 0) {
        // Only the middle piece is stretched. The 16-pixel caps are centred 8 pixels beyond its
        // ends, so they keep their shape and meet it without a gap.
        GrpDrawSpriteBoxTint(x, y, w, 32, 128, &colour, kSlotSheet, &middle, layer);
        GrpDrawSpriteBoxTint(x - w / 2 - 8, y, 16, 32, 128, &colour, kSlotSheet, &leftCap, layer);
        GrpDrawSpriteBoxTint(x + w / 2 + 8, y, 16, 32, 128, &colour, kSlotSheet, &rightCap, layer);
    }
    // A scale of 4096 gives gems of 24 pixels, and 3072 gives 18.
    const int sparkle = 24 * h.sparkleScale / 4096;
    if (sparkle > 0) {
        GrpDrawSpriteBoxTint(x - w / 2 - 16, y, sparkle, sparkle, 128, &colour, kSlotSheet, &gem, layer);
        GrpDrawSpriteBoxTint(x + w / 2 + 16, y, sparkle, sparkle, 128, &colour, kSlotSheet, &gem, layer);
    }
    g_grpRenderState.colorSource = saved;
}

void DrawModeIcon(int picture, int x, int y, int layer, int alpha, int pulse) {
    if (picture < 0 || picture >= kModeNamePictures) return;
    const NamePictureSize& size = kNamePictureSizes[picture];
    // The second remainder makes a negative pulse count forward as well, so -1 becomes 39 and then
    // 1 after the folding.
    int p = ((pulse % kPulseFrames) + kPulseFrames) % kPulseFrames;
    if (p > 19) p = kPulseFrames - p;
    // The peak of 20 adds 32 units, so a 32-pixel picture becomes 34 pixels tall. The centre below
    // is taken from the unstretched height, so it grows equally up and down.
    const int height = size.height + p * 16 / 10;
    const KezRect source{0, 0, size.width / 16, size.height / 16};
    GrpDrawSpriteBoxAlpha((x + size.width / 2) / 16, (y + size.height / 2) / 16, size.width / 16, height / 16,
                          alpha, TitleSetSlot(kSlotNamePictures + picture), &source, layer);
}

// Kinds 0 and 1 stand still and have no arrows; kinds 2 to 4 sway and trail them. The sideways
// sway repeats every 256 frames and the vertical one every 128, with 4096 angle units to a turn.
void DrawModeCursor(int kind, int x, int y, int layer, int alpha, int frame) {
    static constexpr KezRect kPointers[5] = {
        {48, 0, 80, 32}, {112, 0, 80, 32}, {0, 0, 32, 32}, {32, 32, 0, 0}, {64, 0, 32, 32},
    };
    if (kind < 0 || kind > 4) return;
    if (kind >= 2) {
        x += SinTable(16 * (frame + 64)) / 64;
        y += SinTable(32 * frame) / 128;
    }
    GrpDrawSpriteAlpha(alpha, TitleSetSlot(kSlotCursor), static_cast<float>(x / 16),
                       static_cast<float>(y / 16), &kPointers[kind], layer);
    if (kind < 2) return;
    // Two small arrows drift off the pointer, half a cycle apart, fading as they go.
    const KezRect arrow{32, 0, 48, 16};
    // Kind 4 sheds its arrows to the right, the other swaying kinds to the left.
    const int away = kind == 4 ? 1 : -1;
    for (int i = 0; i < 2; ++i) {
        // t runs 0..63, and adding 64 keeps it positive for the second arrow before frame 32. The
        // distance goes from 12 pixels to just under 28 across and half of that down, while alpha
        // falls from full to 1/64.
        const int t = ((frame - 32 * i) % 64 + 64) % 64;
        const int d = 4 * t + 192;
        GrpDrawSpriteAlpha((64 - t) * alpha / 64, TitleSetSlot(kSlotCursor),
                           static_cast<float>((x + away * d) / 16), static_cast<float>((y + d / 2) / 16),
                           &arrow, layer);
    }
}

void DrawModeSelectEntries(int cursor, int chosen) {
    DrawModeSelectBackdrop();
    DrawBackgroundAlpha(TitleSetSlot(kSlotOverlay), 64, kLayer);
    // Keeps an odd game type within the two tables read below.
    const int type = std::clamp(g_stage.gameType, 0, kModeGameTypes - 1);
    if (type == kGameChallenge)
        DrawFontString(120, 49, 128, "CHALLENGE", kSlotFont, kLayer);
    else
        DrawFontString(88, 49, 128, "MODE SELECT", kSlotFont, kLayer);

    // Back from the player select the panel returns to its corner, first across, then up.
    ModePanel& p = g_modePanel;
    // Moves 32 pixels a frame across, and starts the 16 pixels a frame upwards only when x is
    // home. min and max stop it exactly on the corner.
    if (p.x < kPanelHomeX)
        p.x = static_cast<int16_t>(std::min(p.x + 512, static_cast<int>(kPanelHomeX)));
    else if (p.y > kPanelHomeY)
        p.y = static_cast<int16_t>(std::max(p.y - 256, static_cast<int>(kPanelHomeY)));
    DrawModePanel(p.x, p.y, kPanelLayer, 128);

    // Unselected entries go through AnimateModeEntries as well, because a bar that lost the cursor
    // still has to close.
    for (int i = 0; i < ModeEntryCount[type]; ++i) {
        const ModeEntry& e = ModeEntryTable[type][i];
        const bool selected = i == cursor;
        const bool tall = e.namePicture == 4;
        ModeHighlight& h = modeHighlights[i];
        AnimateModeEntries(h, e.x + e.width / 2, e.y + (tall ? 512 : 256), kLayer, e.width, selected,
                           chosen > 0);
        // Only a pulsing bar lends its step to the picture; in the other stages the name keeps its
        // plain height.
        DrawModeIcon(e.namePicture, e.x, e.y, kLayer, 128, h.stage > 2 ? h.step : 0);
        if (!selected) continue;
        // The pointer's height is 8 pixels below the name picture, 40 pixels from its top or 72
        // for the tall one. The description goes beside it, 16 pixels further right and 16 higher.
        const int m = e.y + (tall ? 1152 : 640);
        DrawModeCursor(4, e.x + 1280, m, kLayer, 128, modeFrame);
        DrawDescriptionTicker(e.ticker, e.x + 1536, m - 256, kLayer, 128);
    }
}
