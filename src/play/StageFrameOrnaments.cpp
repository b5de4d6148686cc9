// The animated ornaments of some frame kinds: spinning sprites, discs and gears (some shown only
// through depth masks), creeping tile columns, the flickering special frame and the pattern
// frames.
#include <algorithm>
#include <numbers>

#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/base/SixPiecePicture.h"
#include "src/play/CStage.h"
#include "src/play/StageFrame.h"

namespace {

constexpr int kCentreX = 320, kCentreY = 240;
// FillDepthMask and BeginMasked must share this exact value, since the masked draws test for
// equality.
constexpr float kMaskDepth = 300.0f;

// A sprite turned about its centre by its angle, which then advances by its speed.
void DrawSpinning(int x, int y, int32_t& angle, int speed, int slot, const KezRect& source, int layer) {
    // The angle is drawn before it is stepped. It is a reference into FrameDecoState, so the turn
    // carries over to the next frame.
    GrpDrawSpriteRot(x, y, GrpAngleToRadians(angle), slot, &source, layer);
    angle += speed;
}

// Black on layer 0, writing the depth that masked draws test for equality.
void FillDepthMask(const KezRect& rect) {
    static constexpr GrpColor kBlack{0, 0, 0};
    g_grpRenderState.depth = GRP_DEPTH_TEST_WRITE;
    g_grpRenderState.depthValue = kMaskDepth;
    GrpFillRect(&rect, 128, &kBlack, 0);
    g_grpRenderState.depth = GRP_DEPTH_OFF;
    g_grpRenderState.depthValue = 100.0f;
}

// Later draws land only on pixels that already hold the mask depth. Call it after FillDepthMask,
// which leaves depth testing off, and pair it with EndMasked, because the render state is global
// and would go on clipping other draws.
void BeginMasked() {
    g_grpRenderState.depth = GRP_DEPTH_EQUAL;
    g_grpRenderState.depthValue = kMaskDepth;
}

void EndMasked() {
    g_grpRenderState.depth = GRP_DEPTH_OFF;
    g_grpRenderState.depthValue = 100.0f;
}

// A disc whose picture is cut into pieces in consecutive slots, all turned about the disc's
// centre: each piece's offset is the centre seen from the piece's own centre.
struct DiscPiece {
    // Example: the centre of a 304-pixel disc is at 152. A 48-wide strip that starts at 256 has
    // its own centre at 280, so its offset is 152 - 280 = -128.
    KezRect source;
    int offsetX, offsetY;
};

// Piece i comes from slot firstSlot + i, so the pieces must be listed in slot order. The angle is
// passed by value and stays the same for the whole disc; the caller advances it afterwards. masks
// is null for an unclipped disc, otherwise it must point to two rectangles.
void DrawDisc(int x, int y, int angle, int firstSlot, const DiscPiece* pieces, int count, int layer,
              uint8_t blend = GRP_BLEND_NORMAL, const KezRect* masks = nullptr) {
    for (int i = 0; i < count; ++i) {
        if (masks) {
            FillDepthMask(masks[0]);
            FillDepthMask(masks[1]);
            BeginMasked();
        }
        g_grpRenderState.blend = blend;
        GrpDrawSpriteRotOffset(x, y, GrpAngleToRadians(angle), firstSlot + i, &pieces[i].source,
                               pieces[i].offsetX, pieces[i].offsetY, layer);
        g_grpRenderState.blend = GRP_BLEND_NORMAL;
        if (masks) EndMasked();
    }
}

}  // namespace

void DrawFrameTheme8(FrameDecoState& state) {
    static constexpr int kX[3] = {272, 176, 128};
    static constexpr KezRect kSource{0, 0, 32, 32};
    // The variant indexes a table of three and must be 0 to 2. Variant 0 puts the sprites at 320
    // +- 272, that is 592 and 48.
    const int x = kX[FrameBoardVariant()];
    static constexpr struct {
        int side, y, speed;
    } kSprites[4] = {{1, 200, 8192}, {-1, 200, -8192}, {1, -184, -8192}, {-1, -184, 8192}};
    for (int i = 0; i < 4; ++i)
        DrawSpinning(kCentreX + kSprites[i].side * x, kCentreY + kSprites[i].y, state.theme8Angle[i],
                     kSprites[i].speed, kFrameSlotOrnament, kSource, 18);
    DrawStageFrameGeneric(state);
}

void DrawFrameTheme12(FrameDecoState& state) {
    static constexpr DiscPiece kPieces[4] = {
        {{0, 0, 256, 256}, 24, 24},
        {{0, 0, 48, 256}, -128, 24},
        {{0, 0, 256, 48}, 24, -128},
        {{0, 0, 48, 48}, -128, -128},
    };
    static constexpr int kX[3] = {352, 320, 272};
    // Discs 1 and 5 share set 1. A set takes four slots, so disc 7 with set 6 draws from
    // kFrameSlotOrnament + 24 to + 27.
    static constexpr int kSet[8] = {0, 1, 2, 3, 4, 1, 5, 6};  // "frobjc_a" .. "frobjc_g"
    static constexpr int kLayer[8] = {21, 20, 19, 18, 21, 20, 19, 18};
    static constexpr int kSpeed[8] = {-1536, 256, -768, 128, -1536, -256, 768, -128};
    // On the widest board the discs show only inside two side bars.
    static constexpr KezRect kMasks[2] = {{0, 80, 32, 400}, {609, 80, 640, 400}};
    const int variant = FrameBoardVariant();
    for (int disc = 0; disc < 8; ++disc) {
        const bool right = disc < 4;
        const int shift = variant == 0 ? 0 : 24;
        // Variant 0 gives 320 + 352 = 672 and 320 - 352 = -32, so both centres lie off the
        // 640-pixel screen.
        const int x = kCentreX + (right ? kX[variant] + shift : -kX[variant] - shift);
        // Disc 4 turns the same way as disc 0 except on variant 1, where its sign flips; the other
        // left discs mirror the right ones on every variant.
        const int speed = disc == 4 && variant == 1 ? 1536 : kSpeed[disc];
        const uint8_t blend = disc == 1 || disc == 5 ? GRP_BLEND_ADD : GRP_BLEND_NORMAL;
        DrawDisc(x, kCentreY, state.theme12Angle[disc], kFrameSlotOrnament + 4 * kSet[disc], kPieces, 4,
                 kLayer[disc], blend, variant == 0 ? kMasks : nullptr);
        state.theme12Angle[disc] += speed;
    }
    DrawStageFrameGeneric(state);
}

void DrawFrameDiscs(FrameDecoState& state) {
    static constexpr int kX[3] = {424, 328, 280};
    const bool theme13 = BoundStageFrame() == &g_frameThemeRows[13];
    // On variant 0 the right centre is 744, so a 272-pixel disc reaches in to 744 - 136 = 608 and
    // shows 32 pixels at the screen edge.
    const int x = kX[FrameBoardVariant()];
    // Right pair: front and back; left pair likewise. Theme 26 has one picture a disc, theme 13
    // three pieces of a four-piece set.
    static constexpr int kSpeed[2][2] = {{2048, 4096}, {-2048, -4096}};
    static constexpr int kPicture[2][2] = {{0, 2}, {1, 3}};
    static constexpr DiscPiece kThree[3] = {
        {{0, 0, 256, 256}, 8, 8},
        {{256, 0, 272, 256}, -128, 8},
        {{0, 256, 256, 272}, 8, -128},
    };
    static constexpr DiscPiece kWhole{{0, 0, 256, 256}, 0, 0};
    for (int side = 0; side < 2; ++side) {
        const int cx = kCentreX + (side == 0 ? x : -x);
        for (int disc = 1; disc >= 0; --disc) {
            const int layer = disc == 0 ? 16 : 15;
            int32_t& angle = state.discAngle[side][disc];
            const int picture = kPicture[side][disc];
            if (theme13) {
                // The sets stay four slots apart though three pieces are drawn, so picture 2
                // starts at kFrameSlotOrnament + 8.
                DrawDisc(cx, kCentreY + 8, angle, kFrameSlotOrnament + 4 * picture, kThree, 3, layer);
            } else {
                DrawDisc(cx, kCentreY + 8, angle, kFrameSlotOrnament + picture, &kWhole, 1, layer);
            }
            angle += kSpeed[side][disc];
        }
    }
    DrawStageFrameGeneric(state);
}

void DrawFrameTheme15(FrameDecoState& state) {
    struct Gear {
        int x, y, picture, speed;  // picture -1: no gear
        bool masked;
    };
    static constexpr Gear kWide[10] = {
        {288, -128, 2, 4096, true},  {288, -40, 1, 3072, true}, {0, 0, -1, 0, true},
        {288, 48, 0, 2048, true},    {288, 136, 1, 1536, true}, {-288, -128, 1, -1536, true},
        {-288, -40, 2, -2048, true}, {0, 0, -1, 0, true},       {-288, 48, 1, -3072, true},
        {-288, 136, 0, -4096, true},
    };
    static constexpr KezRect kWideMasks[2] = {{608, 20, 640, 460}, {0, 20, 32, 460}};
    static constexpr KezRect kMasks[2][2] = {{{512, 20, 616, 460}, {24, 20, 128, 460}},
                                             {{464, 20, 616, 460}, {24, 20, 176, 460}}};
    static constexpr int kPictures[10] = {2, 1, 2, 0, 1, 1, 2, 0, 1, 0};
    static constexpr int kSpeeds[10] = {-1536, 256, -768, 128, 128, -1536, -256, 768, -128, -128};
    static constexpr int kYs[5] = {-160, -80, 0, 80, 160};
    static constexpr KezRect kSource{0, 0, 80, 80};

    const int variant = FrameBoardVariant();
    Gear gears[10];
    const KezRect* masks = kWideMasks;
    if (variant == 0) {
        std::copy(kWide, kWide + 10, gears);
    } else {
        const int a = variant == 1 ? 208 : 160;
        for (int i = 0; i < 10; ++i) {
            const int k = i % 5;
            const int side = i < 5 ? 1 : -1;
            // The gears at +-272 stand in front of the frame, unmasked.
            const bool inner = k == 1 || k == 3;
            // On variant 1 an outer gear at 208 is centred on x 528 and, unturned, spans 488 to
            // 568; the mask starts at 512 and hides its inner 24 pixels.
            gears[i] = Gear{side * (inner ? 272 : a), kYs[k], kPictures[i], kSpeeds[i], !inner};
        }
        masks = kMasks[variant - 1];
    }
    // The whole pass runs twice a frame.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 10; ++i) {
            // Entries 0 to 4 are the right side and 5 to 9 the left, so each mask is filled just
            // before its own gears. The fill stands ahead of the picture test so that an empty
            // entry could not skip it.
            if (i == 0 || i == 5) FillDepthMask(masks[i / 5]);
            const Gear& gear = gears[i];
            if (gear.picture < 0) continue;
            if (gear.masked) BeginMasked();
            // The angle steps in both passes: a speed of 4096 turns the gear by 8192 a frame, and
            // each gear is drawn at two angles.
            DrawSpinning(kCentreX + gear.x, kCentreY + gear.y, state.gearAngle[i], gear.speed,
                         kFrameSlotOrnament + gear.picture, kSource, 18);
            if (gear.masked) EndMasked();
        }
    }
    DrawStageFrameGeneric(state);
}

void DrawFrameTheme21(FrameDecoState& state) {
    static constexpr int kX[3] = {340, 244, 224};
    static constexpr KezRect kSource{0, 0, 136, 148};
    const int x = kX[FrameBoardVariant()];
    for (int column = 0; column < 2; ++column) {
        // Five tiles of 148 span 740 pixels. For column 0 they reach from -477 to 263 about the
        // centre at remainder 0, and from -330 to 410 at 147, so the 480-pixel height stays
        // covered.
        const int s = state.columnScroll[column];
        for (int k = 0; k < 5; ++k) {
            // Column 0 creeps down, column 1 (turned half a turn) up.
            const int y = column == 0 ? PosMod(s, 148) + 148 * k - 403 : 403 - 148 * k - PosMod(s, 148);
            // When s reaches 148 the remainder drops to 0 and the tiles jump back one place, so
            // the picture index shifts by one to hide it: tile 1 now stands where tile 0 was
            // heading and shows picture 1 - 1 = 0. This needs s >= 0, as the division truncates
            // toward zero.
            const int picture = column == 0 ? PosMod(k - s / 148, 6) : PosMod(5 + k - s / 148, 6);
            GrpDrawSpriteRot(kCentreX + (column == 0 ? -x : x), kCentreY + y,
                             column == 0 ? 0.0f : std::numbers::pi_v<float>, kFrameSlotOrnament + picture,
                             &kSource, 17);
        }
        state.columnScroll[column] += 2;
    }
    DrawStageFrameGeneric(state);
}

void DrawFlickerFrame(FrameDecoState& state) {
    DrawFramePicture(state);
    struct Part {
        int x, y, slot;
        KezRect source;
    };
    static constexpr Part kCalm[3] = {
        {128, 48, 0, {0, 0, 256, 128}},
        {384, 112, 1, {0, 0, 256, 256}},
        {576, 112, 2, {0, 0, 128, 256}},
    };
    static constexpr Part kSparking[5] = {
        {128, 112, 3, {0, 0, 256, 256}}, {384, 112, 4, {0, 0, 256, 256}}, {576, 112, 5, {0, 0, 128, 256}},
        {16, 256, 6, {0, 0, 32, 32}},    {608, 304, 7, {0, 0, 64, 128}},
    };
    // Counts 0 to 22 are calm and 23 to 39 sparking, so 23 frames of one are followed by 17 of the
    // other.
    const bool calm = state.flicker < 23;
    const Part* parts = calm ? kCalm : kSparking;
    const int count = calm ? 3 : 5;
    for (int i = 0; i < count; ++i)
        GrpDrawSprite(parts[i].x, parts[i].y, kFrameSlotOrnament + parts[i].slot, &parts[i].source, 10);
    // The counter is only ever read modulo 40.
    state.flicker = static_cast<int16_t>((state.flicker + 1) % 40);
}

void DrawPatternFrame(FrameDecoState& state) {
    DrawFramePicture(state);
    // The overlay writes a nearer depth where the patterns must not show.
    g_grpRenderState.depth = GRP_DEPTH_TEST_WRITE;
    g_grpRenderState.depthValue = 250.0f;
    DrawBackground(kFrameSlotOrnament, 0);
    g_grpRenderState.depth = GRP_DEPTH_TEST;
    g_grpRenderState.depthValue = kMaskDepth;
    static constexpr KezRect kCell{0, 0, 128, 128};
    for (int i = 0; i < 2; ++i) {
        if (i == 1) g_grpRenderState.blend = GRP_BLEND_ADD;
        // Scroll values are sixteenths of a pixel, and 2048 of them make one 128-pixel cell. The
        // bit mask also wraps negative values: -16 & 2047 is 2032, which gives left = -127, so the
        // first pattern drifts right and down as its counters fall.
        const int left = -((state.patternX[i] & 2047) >> 4);
        const int top = -((state.patternY[i] & 2047) >> 4);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                const int x = left + 128 * column, y = top + 128 * row;
                if (x >= 640 || y >= 480 || x + 128 <= 0 || y + 128 <= 0) continue;
                GrpDrawSprite(x + 64, y + 64, kFrameSlotOrnament + 6 + i, &kCell, 12 + i);
            }
        }
    }
    // The second pattern leaves blending additive and the depth test is still on; both are global
    // and would change whatever is drawn next.
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
    g_grpRenderState.depth = GRP_DEPTH_OFF;
    g_grpRenderState.depthValue = 100.0f;
    state.patternX[0] -= 16;
    state.patternY[0] -= 16;
    state.patternX[1] += 16;
    state.patternY[1] += 32;
}
