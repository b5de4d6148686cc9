/*
 * Runs the result screen as a chain of steps held in g_roundClear. The init call takes the outcome
 * from the stage record, adds the bonus to player 1's score and lays out texts and pieces; it has
 * to come before the frame calls. Each frame then draws the backdrop, the texts and one step:
 * sweep, burst, spin, and at last fade or pink. The sweep pieces drive the rest, since their
 * positions light the texts and the number still moving starts the result picture and the burst.
 */
#include "src/screens/RoundClearResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "kezlib/KezReport.h"
#include "src/base/FadeCover.h"
#include "src/base/Fonts.h"
#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/ScreenFade.h"
#include "src/base/SixPiecePicture.h"
#include "src/base/TextureSets.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/PlayerSelect.h"
#include "src/screens/RouteMap.h"

RoundClearWork g_roundClear;

namespace {

enum : int {
    kPictureLayer = 142,
    kResultLayer = 161,
    kTextLayer = 181,
    kPieceLayer = 201,
    kPinkLayer = 202,
    kFontSlot = 122,
    kFlowSlot = 123,
    kEmblemSoftSlot = 127,  // the 16-bit build's copy of the emblem for its software rotation
};

// Piece positions are in 1/16 pixel: the pieces gather at pixel (96, 116) and move 20 pixels a
// frame.
constexpr int kPieceStopX = 1536;
constexpr int kPieceStopY = 1856;
constexpr int kPieceStep = 320;
// Pixel 672, beyond the right edge of the 640 pixel screen.
constexpr int kPieceStartX = 10752;
// The first row already lies at kPieceStopY, so its pieces have no climb to make.
constexpr int kRowY[kSweepRows] = {1856, 3328, 4096, 4992, 5760};
constexpr int kRowDelay[kSweepRows] = {10, 15, 20, 25, 30};
// Once this few are still on their way, the result picture starts to show.
constexpr int kFillStartMoving = 25;

constexpr int kEmblemX = 96, kEmblemY = 100;
constexpr int kBurstX = kPieceStopX / 16, kBurstY = kPieceStopY / 16;
constexpr int kBurstSpreadFrames = 16;
constexpr int kBurstReach = 60;  // pixels
constexpr int kBurstDirections = 6;
constexpr int kBurstCopies = 5;
// 4096 is a full turn, so at this speed the emblem turns once in about 60 frames.
constexpr int kEmblemTopSpeed = 68;
constexpr int kPinkFrames = 31;
constexpr int kPinkHoldFrames = 7;
constexpr GrpColor kPink{253, 100, 199};

constexpr KezRect kPieceSource{192, 0, 256, 64};
constexpr KezRect kEmblemSource{0, 0, 192, 160};

// The 16-bit build loads the result set three slots higher.
int Slot(int slot) {
    return GameIs16Bit() ? slot + 3 : slot;
}

RoundClearWork& W() {
    return g_roundClear;
}

// Resetting the record sets its glyph alphas to 0, so the text starts dark. The count is held to
// 13, the size of the alpha array, which keeps DrawFadeInText from indexing past it.
void SetText(FadeInText& record, int x, int y, const char* text) {
    record = FadeInText{};
    KezCopyText(record.text, sizeof record.text, text);
    int glyphs = 0;
    for (const char* c = record.text; *c; ++c)
        if (*c != ' ') ++glyphs;
    record.glyphCount = static_cast<int16_t>(std::min(glyphs, 13));
    record.x = static_cast<int16_t>(x);
    record.y = static_cast<int16_t>(y);
}

void SetTexts(int frames) {
    RoundClearWork& w = W();
    SetText(w.texts[0], 4608, 1600, "SCORE");
    SetText(w.texts[1], 2304, 3072, "TIME BONUS IS");
    if (w.bonus <= 0) {
        SetText(w.texts[2], 3840, 3840, "NO BONUS");
    } else {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%d", w.bonus);
        // Aligns the digits to a right edge at 7680, pixel 480: "500000" measures 6 * 512 = 3072
        // and so starts at 4608.
        SetText(w.texts[2], 7680 - MeasureClearText(digits), 3840, digits);
    }
    SetText(w.texts[3], 2560, 4736, "LEVEL TIME");
    char time[32];
    // Counts 60 frames to the second: 4000 frames read "1 MIN 6 SEC", the part second being
    // dropped.
    std::snprintf(time, sizeof time, "%d MIN %d SEC", frames / 3600, frames % 3600 / 60);
    SetText(w.texts[4], 8192 - MeasureClearText(time), 5504, time);
}

// Six pieces follow each other along a row, two frames or 40 pixels apart, with alpha falling from
// 128 to 8, so they look like one piece with a trail. The last piece of the last row waits 30 + 10
// = 40 frames.
void SetPieces() {
    for (int r = 0; r < kSweepRows; ++r) {
        for (int m = 0; m < kSweepPiecesPerRow; ++m) {
            SweepPiece& p = W().pieces[r * kSweepPiecesPerRow + m];
            p.x = kPieceStartX;
            p.y = static_cast<int16_t>(kRowY[r]);
            p.delay = static_cast<int16_t>(kRowDelay[r] + 2 * m);
            p.alpha = static_cast<uint8_t>(128 - 24 * m);
        }
    }
}

bool Arrived(const SweepPiece& p) {
    return p.x == kPieceStopX && p.y == kPieceStopY;
}

void DrawPiece(float x, float y, float scale, int alpha) {
    GrpDrawSpriteRotScaleAlpha(static_cast<int>(x), static_cast<int>(y), 0.0f, scale, alpha, Slot(kFlowSlot),
                               &kPieceSource, kPieceLayer);
}

// A piece waits out its delay, runs left to the stop column and then climbs to the stop point.
// Pieces still waiting count as moving, so the burst cannot begin before all 30 have arrived.
void Sweep() {
    int moving = 0;
    for (SweepPiece& p : W().pieces) {
        if (p.delay > 0) {
            --p.delay;
            ++moving;
            continue;
        }
        GrpDrawSpriteAlpha(p.alpha, Slot(kFlowSlot), static_cast<float>(p.x / 16),
                           static_cast<float>(p.y / 16), &kPieceSource, kPieceLayer);
        if (p.x > kPieceStopX) {
            // The clamp is needed because the distance is not a multiple of the step: from 1792 a
            // plain step would land on 1472, and Arrived, which tests for equality, would never
            // hold.
            p.x = static_cast<int16_t>(std::max(kPieceStopX, p.x - kPieceStep));
        } else if (p.y > kPieceStopY) {
            p.y = static_cast<int16_t>(std::max(kPieceStopY, p.y - kPieceStep));
        }
        if (!Arrived(p)) ++moving;
    }
    // The 1 is a trigger; RunRoundClearScreen raises it from there. Testing for 0 keeps later
    // frames from starting the picture again.
    if (moving < kFillStartMoving && W().fillAlpha == 0) W().fillAlpha = 1;
    if (moving == 0) {
        W().clearStep = kClearBurst;
        W().stepFrame = 0;
    }
}

float EmblemRadians() {
    return static_cast<float>(W().emblemAngle * 2.0 * std::numbers::pi / 4096.0);
}

void DrawEmblem(int x, int y) {
    const float scale = static_cast<float>(W().emblemZoom) / 1024.0f;
    if (GameIs16Bit()) {
        GrpDrawSpriteRotScaleSoft(x, y, EmblemRadians(), scale, kEmblemSoftSlot, &kEmblemSource, kPieceLayer);
    } else {
        GrpDrawSpriteRotScale(x, y, EmblemRadians(), scale, Slot(kFlowSlot), &kEmblemSource, kPieceLayer);
    }
}

// Reaches top speed after 34 frames. The mask keeps the angle within one turn.
void Spin() {
    W().emblemSpeed = std::min(W().emblemSpeed + 2, kEmblemTopSpeed);
    W().emblemAngle = (W().emblemAngle + W().emblemSpeed) & 4095;
}

// The arrived pieces fly apart along six rays and shrink away; the emblem takes their place.
void Burst() {
    const int b = W().stepFrame++;
    // Grows by 3.75 pixels a frame, reaching 60 pixels on the sixteenth frame.
    const int reach = kBurstReach * std::min(b + 1, kBurstSpreadFrames) * 256;  // 1/4096 pixel
    // Full size for 16 frames, then 64 less a frame: 960 at b = 16 and 0 at b = 31, which ends the
    // burst.
    const int scale = b < kBurstSpreadFrames ? 1024 : 1024 - 64 * (b - kBurstSpreadFrames + 1);
    // Drawn before the return below, so the frame that ends the burst still shows the emblem.
    if (b >= kBurstSpreadFrames) DrawEmblem(kEmblemX, kEmblemY);
    if (scale <= 0) {
        W().clearStep = kClearSpin;
        return;
    }
    for (int d = 0; d < kBurstDirections; ++d) {
        // The first ray points straight up, the others follow at 60 degree steps.
        const double angle = (d * 60.0 - 90.0) * std::numbers::pi / 180.0;
        for (int j = 1; j <= kBurstCopies; ++j) {
            // Spaces the copies evenly along the ray: 12, 24, 36, 48 and 60 pixels at full reach.
            const double distance = reach / 4096.0 * j / kBurstCopies;
            DrawPiece(static_cast<float>(kBurstX + distance * std::cos(angle)),
                      static_cast<float>(kBurstY + distance * std::sin(angle)),
                      static_cast<float>(scale) / 1024.0f, 128);
        }
    }
}

void Hold() {
    Spin();
    DrawEmblem(kEmblemX, kEmblemY);
    if (--W().clearHold > 0) return;
    // Burst leaves its own count here, and TurnPink has to start from 0.
    W().stepFrame = 0;
    if (W().areaFinished) {
        W().clearStep = kClearPink;
    } else {
        W().clearStep = kClearFade;
        // Started once, on the frame that leaves this step; kClearFade then just waits for black.
        StartFadeDefault(&g_fadeStatus);
    }
}

// Moves the emblem to the screen centre while it grows to nine times its size and the pink rises
// to alpha 128. Halfway, at k = 15, the zoom is 5120, the position (208, 170) and the alpha 64. k
// then stays at 30 for the hold frames. The step does not change at the end, so the caller must
// stop after 2 or -1, or the map textures are loaded again.
int TurnPink() {
    const int k = std::min(W().stepFrame, kPinkFrames - 1);
    Spin();
    W().emblemZoom = 1024 + 8 * 1024 * k / (kPinkFrames - 1);
    DrawEmblem(kEmblemX + (320 - kEmblemX) * k / (kPinkFrames - 1),
               kEmblemY + (240 - kEmblemY) * k / (kPinkFrames - 1));
    const KezRect screen{0, 0, 640, 480};
    GrpFillRect(&screen, 128 * k / (kPinkFrames - 1), &kPink, kPinkLayer);
    if (++W().stepFrame < kPinkFrames + kPinkHoldFrames) return 0;
    // Looks up the node of the area just finished, so g_stage.area must still hold that area.
    CentreRouteMap();
    if (!LoadMapTextures()) return -1;
    routeStep = kRouteFromArea;
    return 2;
}

bool Shown() {
    return W().roundCleared || W().battleWon;
}

}  // namespace

int RoundClearBonus(int frames) {
    // Both branches meet at 300 frames, where 2500 * 200 is also 500000. A round of 2000 frames
    // earns 160000, and from 2800 on nothing is left.
    const int bonus = frames < 300 ? 500000 : (2800 - frames) * 200;
    return bonus > 0 ? bonus : 0;
}

// Serves alignment only; when drawn, the glyphs advance by the widths DrawFontString returns.
int MeasureClearText(const char* text) {
    int width = 0;
    for (const char* c = text; *c; ++c) {
        switch (*c) {
            case '1':
                width += 368;
                break;
            case '4':
                width += 496;
                break;
            case 'I':
                width += 304;
                break;
            case 'M':
                width += 640;
                break;
            case ' ':
                width += 256;
                break;
            default:
                width += 512;
                break;
        }
    }
    return width;
}

void DrawFadeInText(FadeInText& record, int layer, int revealX) {
    int pen = record.x / 16;
    const int y = record.y / 16;
    // The reveal point runs 32 pixels left of the piece: at the start it is at pixel 640, off the
    // screen, and at the end at 64, left of all five texts.
    const int revealPixel = (revealX - 512) / 16;
    int k = 0;
    for (const char* c = record.text; *c && k < record.glyphCount; ++c) {
        if (static_cast<unsigned char>(*c) < 32) continue;
        if (*c == ' ') {
            pen += kFixedFontSpace;
            continue;
        }
        int alpha = 0;
        if (pen >= revealPixel) {
            // Sixteen frames take a glyph from 0 to 128.
            alpha = std::min(record.alpha[k] + 8, 128);
            record.alpha[k] = static_cast<uint8_t>(alpha);
        }
        const char glyph[2] = {*c, 0};
        // Called for dark glyphs too, because its return value moves the pen on to the next one.
        pen += DrawFontString(pen, y, alpha, glyph, Slot(kFontSlot), layer);
        ++k;
    }
}

int RunRoundClearScreen(int init) {
    RoundClearWork& w = W();
    if (init) {
        w = RoundClearWork{};
        g_battleIndex = g_stage.round + 1;
        w.battleWon = g_stage.gameType == kGameCpuBattle && g_stage.loser == 1;
        // round counts from 0, so the fifth round is 4. Areas from 20 up form the route map's last
        // row, which has no next area to choose.
        w.areaFinished = g_stage.gameType == kGame1PPuzzle && g_stage.round + 1 >= 5 && g_stage.area < 20 &&
                         g_stage.course != 0;
        w.roundCleared = g_stage.gameType == kGame1PPuzzle && g_stage.cleared;
        // The upper limit keeps the time at 99 minutes 59 seconds or less; a negative counter
        // becomes 0 and earns the full bonus.
        const int frames = std::min(std::max(g_stage.frameCounter, 0), static_cast<int>(kMaxClearFrames));
        w.bonus = RoundClearBonus(frames);
        SetTexts(frames);
        if (g_stage.gameType == kGameCpuBattle) PrepareCpuOpponent();
        // Scores are kept in tens of the points shown: a bonus of 500000 adds 50000, which the
        // rankings print times 10. A second init would add it again.
        if (Shown()) g_shooter[0].AddScore(w.bonus / 10);
        SetPieces();
        return 0;
    }
    DrawBackground(g_wipePictureSlot, kPictureLayer);
    // A round that was neither cleared nor won keeps drawing the backdrop and returns 0 on every
    // frame.
    if (!Shown()) return 0;
    if (w.fillAlpha > 0) {
        if (GameIs16Bit()) {
            DrawBackground(g_holdPictureSlot, kResultLayer);
        } else {
            DrawBackgroundAlpha(g_holdPictureSlot, w.fillAlpha, kResultLayer);
        }
        // From 1 it takes 32 frames to reach 128. The 16-bit build draws the picture without this
        // alpha, so there it appears at once.
        w.fillAlpha = std::min(w.fillAlpha + 4, 128);
    }
    // Text r follows the leading piece of sweep row r, which needs as many rows as texts. The
    // position is read before Sweep moves the piece on.
    for (int r = 0; r < kClearTexts; ++r)
        DrawFadeInText(w.texts[r], kTextLayer, w.pieces[r * kSweepPiecesPerRow].x);
    switch (w.clearStep) {
        case kClearSweep:
            Sweep();
            return 0;
        case kClearBurst:
            Burst();
            return 0;
        case kClearSpin:
            Hold();
            return 0;
        case kClearFade:
            Spin();
            DrawEmblem(kEmblemX, kEmblemY);
            return g_fadeStatus == kFadeBlack ? 1 : 0;
        case kClearPink:
            return TurnPink();
        default:
            return 0;
    }
}
