// The attract intro's parts. Each keeps its own counters in frames, reset when it starts; the
// scene ends it on the clock or when it answers true. Everything draws on layer 2 unless said;
// positions are screen pixels, the parts' own position counters 1/16 pixel, scales 4096 = 1.0
// and angles 4096 a turn.
#include <algorithm>
#include <numbers>

#include "src/base/CTilePattern.h"
#include "src/base/GameMath.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/SixPiecePicture.h"
#include "src/play/StageBG.h"
#include "src/screens/AttractIntro.h"

// Part 12's setup gives this pair its start and part 14 carries on from the values then held, so
// part 14's setup leaves them alone. After 30 frames of part 12 they stand at -3010 and 124.
int attractSweepH = 0;
int attractSweepV = 0;

namespace {

constexpr int kLayer = 2;
constexpr int kOne = 4096;
constexpr int kScrollSpeed = 930;  // the endless scrolls of parts 3, 6 and 13, 1/16 pixel a frame

// Gives an empty map while introMaps is null, so the parts draw without testing for it. The
// reference points into introMaps and lasts only as long as that array does.
const CTilePattern& Map(AttractMap m) {
    static const CTilePattern kEmpty;
    return introMaps ? introMaps[m] : kEmpty;
}

int Base(AttractMap m) {
    return AttractMapBaseSlot[m];
}

void Fill(GrpColor colour, int alpha = 128, int layer = kLayer) {
    const KezRect screen{0, 0, 640, 480};
    GrpFillRect(&screen, alpha, &colour, layer);
}

constexpr GrpColor kWhite{255, 255, 255};

// An angle of 4096 units a turn as the draw calls' radians; the game's angles turn clockwise on
// the screen, the draw calls' anticlockwise.
float Radians(int angle) {
    // A quarter turn, 1024, comes out as minus pi / 2. The sign flip happens here, so callers pass
    // angles in the game's own sense.
    return -static_cast<float>(angle) * (2.0f * std::numbers::pi_v<float> / 4096.0f);
}

// 0 to 4096 as t runs 0 to n, slow at both ends.
int Ease(int t, int n) {
    // Tested before the division, so n = 0 counts as finished and answers 4096.
    if (n <= 0 || t >= n) return kOne;
    if (t <= 0) return 0;
    // The curve is 3x^2 - 2x^3 in 4096ths: a quarter of the way (x = 1024) gives 640, half way
    // (2048) gives 2048. The product reaches 2^36 at the end, past 32 bits, hence the 64-bit type.
    const int64_t x = int64_t{t} * kOne / n;
    return static_cast<int>(x * x * (3 * kOne - 2 * x) / (int64_t{kOne} * kOne));
}

int Scaled(int value, int scale) {
    // Multiplies in 64 bits before dividing, and rounds toward zero, so negative values shrink
    // toward 0 as well.
    return static_cast<int>(int64_t{value} * scale / kOne);
}

// The rows first .. first + rows of a map stretched over the box centred on cx with its bottom
// edge at bottom (or its centre at cy).
void DrawMapBox(AttractMap m, int cx, int cy, int width, int height, int firstRow, int rows, int skip,
                int alpha = 128, int layer = kLayer) {
    if (width <= 0 || height <= 0) return;
    // The right and bottom edges are measured from the left and top ones, which keeps odd sizes
    // exact: a width of 5 about 320 runs from 318 to 323, where adding half a width on each side
    // would lose a pixel.
    const KezRect box{cx - width / 2, cy - height / 2, cx - width / 2 + width, cy - height / 2 + height};
    Map(m).DrawStretched(&box, layer, alpha, Base(m), firstRow, rows, skip);
}

// The map turned about (cx, cy) and scaled: its corners as 1/16-pixel points turned together.
void DrawMapTurned(AttractMap m, int cx, int cy, int scale, int angle, int alpha, int layer) {
    const CTilePattern& map = Map(m);
    // Half a side in 1/16 pixel is side * 16 / 2, hence the 8: a side of 640 gives 5120, which is
    // 320 pixels.
    const int hw = Scaled(map.GetWidth() * 8, scale), hh = Scaled(map.GetHeight() * 8, scale);
    // The corners go round the edge from the top left, clockwise on the screen, as offsets from
    // the middle. The x and y arrays handed to DrawWarped keep this order; swapping two would
    // twist the map.
    BgPoint corners[4] = {{-hw, -hh, 0, 0}, {hw, -hh, 0, 0}, {hw, hh, 0, 0}, {-hw, hh, 0, 0}};
    const BgPoint centre{cx * 16, cy * 16, 0, 0};
    RotatePoints(corners, corners, &centre, angle, 4);
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = static_cast<float>(corners[i].x) / 16.0f;
        y[i] = static_cast<float>(corners[i].y) / 16.0f;
    }
    map.DrawWarped(x, y, layer, alpha, Base(m), kTileNoSkip);
}

// Phase 0 puts the part's state back to its start and answers 0; phase 1 counts the frame and
// answers its number, 1 on the part's first frame.
template <typename State>
int PartFrame(int phase, State& s) {
    // Any phase but 0 counts a frame. The reset takes each field back to its default initializer,
    // or to 0 where it has none, so a starting value belongs in the struct. Without the phase 0
    // call a replayed intro would go on from the old counters.
    if (phase == 0) {
        s = State{};
        return 0;
    }
    return ++s.frames;
}

// --- part 0: the maker's logo ---------------------------------------------------------------

struct {
    int frames;
} s_p0;

void DrawMakerLogo(int sx, int sy) {
    // At full size the two pictures fill 192 to 448 across and 80 to 400 down: 256 rows of logo,
    // then 64 of words. The words start at the logo's own rounded bottom edge, so no gap opens
    // between them at any scale.
    const float w = 128.0f * static_cast<float>(sx) / kOne;
    const float top = 160.0f * static_cast<float>(sy) / kOne;
    const float split = 96.0f * static_cast<float>(sy) / kOne;
    const KezRect logo{TruncToInt(320 - w), TruncToInt(240 - top), TruncToInt(320 + w),
                       TruncToInt(240 + split)};
    const KezRect words{logo.left, logo.bottom, logo.right, TruncToInt(240 + top)};
    const KezRect logoSource{0, 0, 256, 256};
    const KezRect wordsSource{0, 0, 256, 64};
    GrpDrawSpriteRect(&logo, 0, &logoSource, kLayer);
    GrpDrawSpriteRect(&words, 1, &wordsSource, kLayer);
}

// Swells for 5 frames and relaxes for 5: 0 to 5 steps.
int Wobble(int t) {
    // Ten calls give 0, 1, 2, 3, 4, 5, 4, 3, 2, 1. A negative t would give a negative remainder,
    // so callers start at 0 or above.
    const int k = t % 10;
    return k < 5 ? k : 10 - k;
}

}  // namespace

bool AttractPart00(int phase, int32_t) {
    // In frames: 32 of white fading in, 8 growing, 20 wobbling, 80 still and 60 zooming out past
    // the screen. The next one shows plain white and answers true.
    const int f = PartFrame(phase, s_p0);
    if (f == 0) return false;
    const int t = f - 1;
    if (t < 32) {
        Fill(kWhite, 4 * (t + 1));
        return false;
    }
    Fill(kWhite);
    const int u = t - 32;
    if (u < 8) {
        // From an eighth of the size on the first frame to 4096 on the eighth, where the wobble
        // takes over without a jump in width.
        const int s = 512 * (u + 1);
        DrawMakerLogo(s, s);
    } else if (u < 28) {
        // Width and height swell and relax out of step, never below full size.
        DrawMakerLogo(kOne + 76 * Wobble(u - 8), kOne + 76 * Wobble(u - 3));
    } else if (u < 108) {
        DrawMakerLogo(kOne, kOne);
    } else if (u < 168) {
        // u - 107 starts at 1, so the zoom moves on its first frame; on the sixtieth s is 81916,
        // about 20 times full size. The filter is shared render state and goes back to point
        // sampling for the draws that follow.
        const int s = kOne + 1297 * (u - 107);
        g_grpRenderState.filter = GRP_FILTER_LINEAR;
        DrawMakerLogo(s, s);
        g_grpRenderState.filter = GRP_FILTER_POINT;
    } else {
        return true;
    }
    return false;
}

namespace {

// --- part 1: the title rises on its base line ------------------------------------------------

struct {
    int frames;
    FrameAnimState a;
} s_p1;

}  // namespace

bool AttractPart01(int phase, int32_t) {
    const int f = PartFrame(phase, s_p1);
    if (f == 0) return false;
    const int t = f - 1;
    Fill({0, 0, 229});
    // In 1/8 pixel: falls from 10400 to 7840 by t = 16, waits there through t = 52, then takes 98
    // frames down to 0 at t = 150. At t = 0 the bottom edge is 1780 and the picture 1276 high, so
    // its top, 504, is still below the screen.
    const int base = t <= 52 ? std::max(10400 - 160 * t, 7840) : std::max(7840 - 80 * (t - 52), 0);
    // Halves from t = 142 to t = 150, so the shrinking ends on the same frame as the rise.
    // Changing either speed parts the two.
    const int scale = t < 142 ? 2 * kOne : std::max(2 * kOne - 512 * (t - 142), kOne);
    const int bottom = 480 + base / 8;
    const int height = Scaled(638, scale);
    DrawMapBox(kMapDemoB0, 320, bottom - height / 2, Scaled(640, scale), height, 0, 0, kTileNoSkip);
    // Stepped on each frame, even when the entry draws nothing, because its durations are counted
    // in calls.
    const FrameAnimEntry& e = StepFrameAnim(AttractAnimA, &s_p1.a);
    const int titleHeight = Scaled(160, scale);
    // The title hangs a quarter of the way down the 640-pixel design and scales with it, so it
    // keeps its place on the picture during the shrinking. The entry's frame picks a strip of 320
    // rows.
    const int titleTop = bottom - height + Scaled(160, scale);
    if (e.slot >= 0)
        DrawMapBox(kMapDemoA0, 320, titleTop + titleHeight / 2, Scaled(320, scale), titleHeight,
                   e.frame * 320, 320, kTileNoSkip);
    return t >= 160;
}

namespace {

struct Counted {
    int frames;
};
Counted s_p2, s_p3, s_p8, s_p9, s_p10, s_p12, s_p13;

// The endless scroll of the six-piece pictures and maps, in pixels.
int ScrollOffset(int t) {
    // Worked out from the frame number rather than added up, so the fraction of 58.125 pixels a
    // frame is not lost: t = 11 gives 639 and t = 12 wraps to 57. The result stays in 0 to 639,
    // which is why callers draw two copies 640 apart.
    return kScrollSpeed * t / 16 % 640;
}

}  // namespace

bool AttractPart02(int phase, int32_t) {
    const int f = PartFrame(phase, s_p2);
    if (f == 0) return false;
    const int t = f - 1;
    // Over the part's 30 frames the angle runs from 0 to 1972, just under half a turn, so this map
    // swells from its own size to twice that about the middle and comes back.
    const int swing = SinTable(68 * t) + kOne;
    DrawMapBox(kMapDemoC1, 320, 256, Scaled(640, swing), Scaled(512, swing), 0, 0, kTileNoSkip);
    // From 0.84 of the size to 0.99 on the thirtieth frame, when the part ends.
    const int s = std::min(3449 + 21 * t, kOne);
    DrawMapBox(kMapDemoC0, 320, 256, Scaled(768, s), Scaled(608, s), 0, 0, 4);
    return f >= 30;
}

bool AttractPart03(int phase, int32_t elapsed) {
    const int f = PartFrame(phase, s_p3);
    if (f == 0) return false;
    const int dx = ScrollOffset(f - 1);
    // The copies sit at dx and dx - 640: as the first leaves on the right, the second fills the
    // gap on the left.
    DrawBackgroundScrolled(18, dx, kSixPieceTop, kLayer);
    DrawBackgroundScrolled(18, dx - 640, kSixPieceTop, kLayer);
    // This part alone tests the elapsed time itself; the frame count only drives the scroll.
    return elapsed > 7000;
}

namespace {

struct {
    int frames;
    FrameAnimState map0, map1;
} s_p4;

}  // namespace

bool AttractPart04(int phase, int32_t) {
    const int f = PartFrame(phase, s_p4);
    if (f == 0) return false;
    // The two animations keep separate places in their tables and both step on each frame, so a
    // blank entry in one does not hold up the other. The texture slot comes from the entry instead
    // of Base, which lets an entry change the picture set as well as the strip.
    const FrameAnimEntry& a = StepFrameAnim(AttractAnimB0, &s_p4.map0);
    if (a.slot >= 0) Map(kMapDemoD0).Draw(0, 0, kLayer, 128, a.slot, a.frame * 512, 512, kTileNoSkip);
    const FrameAnimEntry& b = StepFrameAnim(AttractAnimB1, &s_p4.map1);
    if (b.slot >= 0) Map(kMapDemoD1).Draw(0, 0, kLayer, 128, b.slot, 0, 0, kTileNoSkip);
    return f >= 190;
}

namespace {

struct {
    int frames;
    FrameAnimState sprite, map;
} s_p5;

}  // namespace

bool AttractPart05(int phase, int32_t) {
    const int f = PartFrame(phase, s_p5);
    if (f == 0) return false;
    DrawBackground(32, kLayer);
    // Along a circle of 656 pixels about a point below the screen.
    const int angle = 3456 - 11 * (f - 1);
    // A quarter turn ahead makes this the cosine. The sprite starts near (684, 479), at the lower
    // right corner, and by frame 40 is near (275, 370), just past the top of the circle.
    const int x = 320 + 656 * SinTable(angle + 1024) / kOne;
    const int y = 1024 + 656 * SinTable(angle) / kOne;
    const FrameAnimEntry& sprite = StepFrameAnim(AttractAnimC, &s_p5.sprite);
    const KezRect source{0, 0, 96, 96};
    // The same angle tilts the sprite along the circle: 384 units clockwise at the start, upright
    // at the top.
    if (sprite.slot >= 0) GrpDrawSpriteRot(x, y, Radians(angle + 1024), sprite.slot, &source, kLayer);
    const FrameAnimEntry& strip = StepFrameAnim(AttractAnimD, &s_p5.map);
    if (strip.slot >= 0)
        Map(kMapDemoE1).Draw(344, 248, kLayer, 128, strip.slot, strip.frame * 192, 192, kTileNoSkip);
    return f >= 40;
}

namespace {

struct {
    int frames = 0;
    // The speed drops from 128 by 4 a frame, so the map slides for 32 frames and 2112 units in
    // all: from 100 pixels to -32, where it stays. Changing the speed or its step moves that
    // resting place.
    int x = 1600;  // 1/16 pixel
    int speed = 128;
} s_p6;

}  // namespace

bool AttractPart06(int phase, int32_t) {
    const int f = PartFrame(phase, s_p6);
    if (f == 0) return false;
    const int dx = ScrollOffset(f - 1);
    // Drawn at -dx and 640 - dx, so this scroll runs left, against those of parts 3 and 13.
    DrawBackgroundScrolled(41, -dx, kSixPieceTop, kLayer);
    DrawBackgroundScrolled(41, 640 - dx, kSixPieceTop, kLayer);
    Map(kMapDemoF1).Draw(s_p6.x / 16, -16, kLayer, 128, Base(kMapDemoF1), 0, 0, kTileNoSkip);
    if (s_p6.speed > 0) {
        s_p6.x -= s_p6.speed;
        s_p6.speed -= 4;
    }
    // There is no end of its own here; the scene's clock closes the part.
    return false;
}

namespace {

// Part 7's steps: waiting, demoh0 rising, holding, a little longer, demoh2 sliding, holding.
struct {
    int frames = 0;
    int step = 0;
    int count = 0;
    int pictureY = kSixPieceTop * 16;
    int y0 = 512 * 16;
    int y2 = 256 * 16;
} s_p7;

}  // namespace

bool AttractPart07(int phase, int32_t) {
    const int f = PartFrame(phase, s_p7);
    if (f == 0) return false;
    const int t = f - 1;
    Fill({94, 136, 248});
    // The backdrop climbs 4.25 pixels a frame whatever the step is, and is dropped once it is 512
    // pixels above the screen.
    if (s_p7.pictureY / 16 > -512) {
        DrawBackgroundScrolled(50, 0, s_p7.pictureY / 16, kLayer);
        s_p7.pictureY -= 68;
    }
    int strip = 0;
    switch (s_p7.step) {
        case 0:
            if (t >= 20) s_p7.step = 1;
            break;
        case 1:
            // The clamp makes the test for equality below come true: 4096 units at 102 a frame do
            // not divide evenly, and the 41st frame would overshoot. Step 4 relies on the same
            // thing with 204, over 21 frames.
            s_p7.y0 = std::max(s_p7.y0 - 102, 256 * 16);
            if (s_p7.y0 == 256 * 16) {
                s_p7.step = 2;
                s_p7.count = 54;
            }
            break;
        case 2:
            // Near the end of the hold the second strip flickers in.
            if (s_p7.count < 40 && (s_p7.count & 4)) strip = 1;
            if (--s_p7.count <= 0) {
                s_p7.step = 3;
                s_p7.count = 11;
            }
            break;
        case 3:
            if (--s_p7.count <= 0) s_p7.step = 4;
            break;
        case 4:
            s_p7.y2 = std::max(s_p7.y2 - 204, 0);
            if (s_p7.y2 == 0) {
                s_p7.step = 5;
                s_p7.count = 20;
            }
            break;
        default:
            if (--s_p7.count <= 0) return true;
            break;
    }
    // Tested after the switch, so a map shows on the very frame its step begins. Each starts at or
    // below the screen's lower half and keeps its last position through the later steps.
    if (s_p7.step >= 1)
        Map(kMapDemoH0).Draw(0, s_p7.y0 / 16, kLayer, 128, Base(kMapDemoH0), strip * 256, 256, kTileNoSkip);
    if (s_p7.step >= 4)
        Map(kMapDemoH2).Draw(0, s_p7.y2 / 16, kLayer, 128, Base(kMapDemoH2), 0, 0, kTileNoSkip);
    return false;
}

bool AttractPart08(int phase, int32_t) {
    const int f = PartFrame(phase, s_p8);
    if (f == 0) return false;
    Fill({254, 174, 193});
    // Four times the size and a quarter turn away, easing into place.
    const int t = std::min(f - 1, 70);
    const int rest = kOne - Ease(t, 70);
    DrawMapTurned(kMapDemoI0, 320, 240, kOne + 3 * rest, rest / 4, 128, kLayer);
    // Frame 71 is the first with t = 70 and so the first with the map exactly in place; ending at
    // 70 would cut that frame off.
    return f > 70;
}

bool AttractPart09(int phase, int32_t) {
    const int f = PartFrame(phase, s_p9);
    if (f == 0) return false;
    // Counts down so that the angles made from it shrink: the body turns 48 units a frame
    // anticlockwise, the small piece 128, a full turn in 32 frames.
    const int counter = 61 - f;  // 60 down to 1
    Map(kMapDemoI1).Draw(0, 0, kLayer, 128, Base(kMapDemoI1), 0, 0, kTileNoSkip);
    const KezRect body{0, 0, 240, 176};
    GrpDrawSpriteRot(320, 356, Radians(counter * 48), 74, &body, kLayer);
    // The next of four cells every 4 frames, round and round.
    const int step = (60 - counter) / 4 % 4;
    const KezRect frame{32 * step, 0, 32 * step + 32, 32};
    GrpDrawSprite(320, 300, 73, &frame, kLayer);
    const KezRect piece{0, 32, 32, 64};
    GrpDrawSpriteRot(384, 330, Radians(counter * 128), 73, &piece, kLayer);
    // Spreads the eight strips over the 60 frames, 7 or 8 frames each; the last frame gives 59 * 8
    // / 60 = 7.
    const int strip = std::min((60 - counter) * 8 / 60, 7);
    Map(kMapCh3c00).Draw(448, 196, kLayer, 128, Base(kMapCh3c00), strip * 128, 128, kTileNoSkip);
    Map(kMapDemoI2).Draw(0, 312, kLayer, 128, Base(kMapDemoI2), 0, 0, kTileNoSkip);
    return f >= 60;
}

bool AttractPart10(int phase, int32_t) {
    if (PartFrame(phase, s_p10) == 0) return false;
    Fill(kWhite);
    // Shakes the map anew each frame: x falls anywhere from 61 to 68.
    const int x = 61 + ((Random() / 16) & 7);
    // The mask leaves 0, 16, 32 or 48, so y is -2, 0, 2 or 4.
    const int y = ((Random() & 48) - 16) / 8;
    Map(kMapDemoJ0).Draw(x, y, kLayer, 128, Base(kMapDemoJ0), 0, 0, kTileNoSkip);
    return false;
}

namespace {

// A particle lives 60 frames (28 growing, 32 fading) and one starts every 7, so at most 9 are
// alive together. The ring can then reuse its oldest place without cutting off a live one; a
// longer life or faster launches would need this checked again.
constexpr int kP11Particles = 32;
struct P11Particle {
    int x, y;    // 1/16 pixel
    int vx, vy;  // 1/16 pixel a frame
    int scale;
    int alpha;
    int colour, sheet;
    bool live;
};
struct {
    int frames = 0;
    P11Particle particles[kP11Particles];
    int launched = 0;
} s_p11;

}  // namespace

bool AttractPart11(int phase, int32_t) {
    const int f = PartFrame(phase, s_p11);
    if (f == 0) return false;
    const int t = f - 1;
    DrawBackground(80, kLayer);
    // The map waits 120 frames at a quarter of its size, then eases from (200, 384) toward (456,
    // -128), reaching full size and 640 units of turn as it goes.
    const int e = t < 120 ? 0 : Ease(t - 120, 120);
    const int cx = 200 + Scaled(256, e);
    const int cy = 384 - Scaled(512, e);
    DrawMapTurned(kMapDemoJ2, cx, cy, 1024 + Scaled(3072, e), Scaled(640, e), 128, kLayer);
    if (t % 7 == 0) {
        // Launched from the map's present centre, so the particles form a trail behind it.
        P11Particle& p = s_p11.particles[s_p11.launched % kP11Particles];
        const int direction = Random() & 4095;
        // The speed is at most 16 units across and 8 down, one pixel and half a pixel a frame, so
        // the particles spread in a flat ellipse. The colour changes with each launch and the
        // sheet after every three, giving a cycle of six looks.
        p = P11Particle{cx * 16,
                        cy * 16,
                        SinTable(direction + 1024) / 256,
                        SinTable(direction) / 512,
                        256,
                        128,
                        s_p11.launched % 3,
                        (s_p11.launched / 3) % 2,
                        true};
        s_p11.launched += 1;
    }
    for (P11Particle& p : s_p11.particles) {
        if (!p.live) continue;
        p.x += p.vx;
        p.y += p.vy;
        // Grows from 256 to 2048, half size, before the alpha starts to fall.
        if (p.scale < 2048)
            p.scale += 64;
        else if ((p.alpha -= 4) <= 0)
            p.live = false;
        if (!p.live) continue;
        const KezRect cell{32 * p.colour, 0, 32 * p.colour + 32, 32};
        const float scale = static_cast<float>(p.scale) / kOne;
        // The dark copy first, darkening what is under it, then the bright one.
        g_grpRenderState.blend = GRP_BLEND_DARKEN;
        // The sheets come in pairs: 89 bright with 90 dark, 91 bright with 92 dark.
        GrpDrawSpriteRotScaleAlpha(p.x / 16, p.y / 16, 0.0f, scale, p.alpha, 90 + 2 * p.sheet, &cell, kLayer);
        g_grpRenderState.blend = GRP_BLEND_NORMAL;
        GrpDrawSpriteRotScaleAlpha(p.x / 16, p.y / 16, 0.0f, scale, p.alpha, 89 + 2 * p.sheet, &cell, kLayer);
    }
    return t >= 239;
}

void DrawAttractSweep(int layer) {
    // Clamped in place before drawing, so callers may add to the pair freely and need no bounds of
    // their own.
    attractSweepH = std::clamp(attractSweepH, -3072, 3072);
    attractSweepV = std::clamp(attractSweepV, 0, 8192);
    // The map repeats every 128 pixels and is moved only within one such tile, left or up. The
    // mask gives a remainder of 0 or more even for negative numbers, where % would not: h = -3070
    // gives 2, so x = 0, and v = 4 gives 1022, so y = -127.
    const int x = -(((attractSweepH - 1024) & 2047) / 16);
    const int y = -((((-attractSweepV) >> 1) & 1023) / 8);
    Map(kMapDemoK0).Draw(x, y, layer, 128, Base(kMapDemoK0), 0, 0, kTileNoSkip);
}

bool AttractPart12(int phase, int32_t) {
    const int f = PartFrame(phase, s_p12);
    if (f == 0) {
        attractSweepH = -3070;
        attractSweepV = 4;
        return false;
    }
    DrawAttractSweep(kLayer);
    // Moved after drawing, so the first frame shows the setup values. Four units of v a frame
    // carry the map down one pixel in 4 frames.
    attractSweepH += 2;
    attractSweepV += 4;
    const int t = std::min(f - 1, 29);
    const KezRect body{0, 0, 240, 176};
    g_grpRenderState.filter = GRP_FILTER_LINEAR;
    // Dividing by 29 puts the thirtieth frame exactly on (296, 260). The angle is already in the
    // draw call's radians, a sixteenth of a turn clockwise, and so does not go through Radians.
    GrpDrawSpriteRot(280 + 16 * t / 29, 324 - 64 * t / 29, 15.0f * std::numbers::pi_v<float> / 8.0f, 74,
                     &body, kLayer);
    g_grpRenderState.filter = GRP_FILTER_POINT;
    return f >= 30;
}

bool AttractPart13(int phase, int32_t) {
    const int f = PartFrame(phase, s_p13);
    if (f == 0) return false;
    const int dx = ScrollOffset(f - 1);
    Map(kMapDemoL0).Draw(dx, -16, kLayer, 128, Base(kMapDemoL0), 0, 0, kTileNoSkip);
    Map(kMapDemoL0).Draw(dx - 640, -16, kLayer, 128, Base(kMapDemoL0), 0, 0, kTileNoSkip);
    // Slides from 128 to 0 and arrives on the thirtieth frame, the part's last.
    const int x = 128 - 128 * std::min(f - 1, 29) / 29;
    Map(kMapCh1k05).Draw(x, 112, kLayer, 128, Base(kMapCh1k05), 0, 0, kTileNoSkip);
    return f >= 30;
}

namespace {

struct {
    int frames = 0;
    int spin = 0;
} s_p14;

}  // namespace

bool AttractPart14(int phase, int32_t) {
    const int f = PartFrame(phase, s_p14);
    if (f == 0) return false;
    const int t = f - 1;
    DrawAttractSweep(kLayer);
    // The sideways drift turns back after 60 frames while the downward one goes on.
    attractSweepH += t < 60 ? 2 : -2;
    attractSweepV += 4;
    const int grow = Ease(t, 45);
    const KezRect picture{0, 0, 256, 256};
    // On the first frame the size is still 0 and the picture is left out.
    if (grow > 0)
        GrpDrawSpriteBoxAlpha(320, 240, Scaled(256, grow), Scaled(256, grow), 128, 103, &picture, kLayer);
    Map(kMapDemoM1).Draw(192, 112, kLayer, 128, Base(kMapDemoM1), 0, 0, kTileNoSkip);
    // The figure comes in turning for 30 frames, then spins for 60.
    const KezRect body{0, 0, 240, 176};
    if (t < 30) {
        // t + 1 makes the figure reach full size and upright on frame 30, so the spin that follows
        // starts from angle 0 without a jump. It begins an eighth of a turn anticlockwise.
        const int in = Ease(t + 1, 30);
        GrpDrawSpriteRotScale(400, 300, Radians(Scaled(-512, kOne - in)), static_cast<float>(in) / kOne, 74,
                              &body, kLayer);
    } else if (t < 90) {
        // 204 units a frame is a turn in about 20 frames, three turns before the figure gives way
        // to the pulsing square.
        s_p14.spin -= 204;
        GrpDrawSpriteRot(400, 300, Radians(s_p14.spin), 74, &body, kLayer);
    } else {
        // Pulses between 48 and 80 pixels every 32 frames, while the square turns once in about
        // 30.
        const int size = 64 + 16 * SinTable(128 * t) / kOne;
        const KezRect quad{0, 0, 64, 64};
        GrpDrawSpriteBoxRotNoOffset(320, 240, size, size, 128, Radians(136 * (t - 90)), 106, &quad, kLayer);
    }
    return false;
}

namespace {

struct {
    int frames = 0;
    int step = 0;   // 0 the picture, 1 demop0 rising, 2 growing, 3 done
    int count = 0;  // frames in the step
    int bottom = 480 + 384;
} s_p15;

}  // namespace

bool AttractPart15(int phase, int32_t) {
    if (PartFrame(phase, s_p15) == 0) return false;
    // c keeps this frame's count, so a step may set the counter to 0 below and the next frame
    // starts its step at c = 0.
    const int c = s_p15.count++;
    // In step 2 the backdrop and its sprites fade over 32 frames onto the white fill, behind the
    // growing map.
    const int alpha = s_p15.step < 2 ? 128 : std::max(128 - 4 * (c + 1), 0);
    if (alpha < 128) Fill(kWhite);
    if (alpha > 0) {
        DrawBackgroundAlpha(107, alpha, kLayer);
        const bool later = s_p15.step > 0 || c >= 30;
        const KezRect tall{0, 0, 96, 128};
        const KezRect small{0, 0, 64, 64};
        GrpDrawSpriteAlpha(alpha, later ? 114 : 113, 240, 288, &tall, kLayer);
        GrpDrawSpriteAlpha(alpha, later ? 116 : 115, 431, 311, &small, kLayer);
    }
    switch (s_p15.step) {
        case 0:
            if (c + 1 >= 45) s_p15.step = 1, s_p15.count = 0;
            break;
        case 1:
            // From 864 to 496 in 22 frames; the clamp lets the equality test below end the step.
            s_p15.bottom = std::max(s_p15.bottom - 17, 496);
            DrawMapBox(kMapDemoP0, 320, s_p15.bottom - 192, 480, 384, 0, 0, kTileNoSkip);
            if (s_p15.bottom == 496) s_p15.step = 2, s_p15.count = 0;
            break;
        case 2: {
            // From three quarters of the size to the whole, bouncing less each time.
            const int g = std::min(c + 1, 40);
            // A cosine whose swing shrinks to 0 at g = 40: about 0.76 at first, 1.17 near g = 13,
            // and exactly 4096 at the end. The bottom edge stays at 496, so the full 512 rows
            // centre on 240, just where step 3 draws them.
            const int s = kOne - 1024 * (40 - g) / 40 * SinTable(154 * g + 1024) / kOne;
            const int h = Scaled(512, s);
            DrawMapBox(kMapDemoP0, 320, 496 - h / 2, Scaled(640, s), h, 0, 0, kTileNoSkip);
            if (g == 40) s_p15.step = 3, s_p15.count = 0;
            break;
        }
        default:
            DrawMapBox(kMapDemoP0, 320, 240, 640, 512, 0, 0, kTileNoSkip);
            if (c + 1 >= 2) return true;
            break;
    }
    return false;
}

namespace {

// Each place is used once: with one launch every 5 frames from t = 30, the last starts at t = 345.
constexpr int kSparkles = 64;
constexpr int kClosingFrame = 960;
struct Sparkle {
    int x, y;  // 1/16 pixel
    int vx, vy;
    int life;  // 4096 at the end
    int layer;
    int sheet;
    bool live;
};
struct {
    int frames = 0;
    Sparkle sparkles[kSparkles];
    int launched = 0;
} s_p16;

void DrawSparkles(int t) {
    // One every 5 frames while the logo comes in and stands.
    if (t >= 30 && t < kClosingFrame && t % 5 == 0 && s_p16.launched < kSparkles) {
        const int i = s_p16.launched++;
        // Worked out from i instead of drawn at random, so the pattern is the same on every run:
        // 0, 1583, 3166, then 4749 wrapped to 653, each well away from the one before. Speeds run
        // from 24 to 47, 1.5 to just under 3 pixels a frame.
        const int direction = (i * 1583) & 4095;
        const int speed = 24 + (i * 7) % 24;
        s_p16.sparkles[i] = Sparkle{320 * 16,
                                    256 * 16,
                                    SinTable(direction + 1024) * speed / kOne,
                                    SinTable(direction) * speed / kOne,
                                    0,
                                    23,
                                    i % 2,
                                    true};
    }
    for (Sparkle& s : s_p16.sparkles) {
        if (!s.live) continue;
        s.x += s.vx;
        s.y += s.vy;
        // Sixty-four steps of 64 reach 4096, so a sparkle is drawn for 63 frames, and the layer
        // climbs from 23 to 527 in that time.
        s.life += 64;
        s.layer = std::min(s.layer + 8, 547);
        if (s.life >= kOne) {
            s.live = false;
            continue;
        }
        // Steady at 96 for three quarters of the life, then falling in a line: life 3584 gives 48.
        const int alpha = s.life < 3072 ? 96 : 96 * (kOne - s.life) / 1024;
        const KezRect cell{0, 0, 128, 128};
        GrpDrawSpriteAlpha(alpha, 124 + s.sheet, static_cast<float>(s.x / 16), static_cast<float>(s.y / 16),
                           &cell, s.layer);
    }
}

}  // namespace

bool AttractPart16(int phase, int32_t) {
    const int f = PartFrame(phase, s_p16);
    if (f == 0) return false;
    const int t = f - 1;
    Fill(kWhite);
    // The same map in the same box as at the end of part 15, so the change of part does not show.
    if (t < 30) {
        DrawMapBox(kMapDemoP0, 320, 240, 640, 512, 0, 0, kTileNoSkip);
        return false;
    }
    const int fade = t < 90 ? 128 : std::max(128 - 4 * (t - 90), 0);
    if (fade > 0) DrawMapBox(kMapDemoP1, 320, 240, 640, 512, 0, 0, kTileNoSkip, fade);
    // The logo and its words zoom and turn in over 60 frames; at the close they fade to white.
    const int in = Ease(t - 30, 60);
    const int closing = t < kClosingFrame ? 128 : std::max(128 - 4 * (t - kClosingFrame), 0);
    if (closing > 0) {
        // Both start at a fifth of their size and a quarter turn away, in opposite directions, and
        // are in place at t = 90, when the map behind them begins to fade.
        DrawMapTurned(kMapDemoQ1, 320, 200, 820 + Scaled(kOne - 820, in), Scaled(1024, kOne - in), closing,
                      4);
        DrawMapTurned(kMapDemoQ0, 320, 360, 820 + Scaled(kOne - 820, in), Scaled(-1024, kOne - in), closing,
                      22);
    }
    DrawSparkles(t);
    // A flash grows from the centre and fades once it is past twice its first size.
    const int half = 2048 + 34 * (t - 30);
    // half grows by 34 a frame and is drawn at an eighth, 256 pixels at first. It stays at full
    // strength until t = 90, then loses 1 for each 16 units and is gone by t = 151.
    const int flash = half <= 4096 ? 128 : std::max(128 - (half - 4096) / 16, 0);
    if (flash > 0) {
        const KezRect cell{0, 0, 128, 128};
        g_grpRenderState.blend = GRP_BLEND_ADD;
        GrpDrawSpriteBoxAlpha(320, 256, half / 8, half / 8, flash, 124, &cell, 22);
        g_grpRenderState.blend = GRP_BLEND_NORMAL;
    }
    // The fade to white reaches 0 at t = 992; five more frames of plain white follow before the
    // part ends.
    return closing == 0 && t >= kClosingFrame + 32 + 5;
}
