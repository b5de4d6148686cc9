// The effect table, spawning and the task, and the handlers of every effect family.
#include "src/play/FieldEffect.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/play/CPlayerField.h"
#include "src/play/InGameSlots.h"

// The row is the colour; the first column holds the ring ids 29-36, the second the shard ids
// 37-44. Colour 7 comes fourth in id order, at 33 and 41, which pushes colours 4 to 6 one id
// further. ColourOfFamilyId undoes this order, so change both together.
const int PopEffectIdTable[8][2] = {{29, 37}, {30, 38}, {31, 39}, {32, 40},
                                    {34, 42}, {35, 43}, {36, 44}, {33, 41}};
const int SparkEffectIdTable[8] = {15, 16, 17, 18, 19, 20, 21, 22};
// Indexed by colour. ColourOfBurst searches it backwards, so each id from 1 to 8 may stand here
// once.
const int BurstEffectIdTable[8] = {8, 2, 4, 5, 1, 7, 3, 6};

// Ribbon points are kept outside the effects' own memory. InitBeam hands the entries out in turn,
// so more than kBeamTrailCount beams alive at once would write into the same entry.
BeamTrail g_beamTrails[kBeamTrailCount];

namespace {

// The beam heads and the glows as the 16-bit build cuts them from its turned plane.
constexpr KezRect kTurnedCross16{28, 28, 100, 100};

// Pictures of the in-game texture set.
enum : int {
    kSlotBurstQuarter = 6,  // "bdefx01"
    kSlotBurstRay = 7,      // "bdefx00"
    kSlotSpark = 8,         // "bdeth000"
    kSlotDigits = 9,        // "bwfont00"
    kSlotColourArea = 10,   // "bwarea_0" .. "bwarea_7", one per colour kind
    kSlotTwinkle1 = 18,     // "bkiraa01"
    kSlotTwinkle2 = 19,     // "bkiraa02"
    kSlotRipple = 20,       // "bektkr00"
    kSlotMark0 = 21,        // "beyokok0"
    kSlotMark1 = 22,        // "beyokok1"
    kSlotCross0 = 23,       // "becross0"
    kSlotCross1 = 24,       // "becross1"
    kSlotPuff = 25,         // "beawa000"
    kSlotRainbow0 = 26,     // "berainb0" .. "berainb2"
    kSlotRainbowA = 29,     // "beraina0"
    kSlotComet = 30,        // "bkogekk0"
    kSlotSmoke = 31,        // "h_smoke0"
    kSlotRay = 32,          // "beray00"
    // The stride of two puts colour 7 at slot 65.
    kSlotGiant0 = 51,       // "bdekaa00_c" of colour c at 51 + 2c
    kSlotPierce = 80,       // "bkant01"
};

constexpr int kScreenCentreX = 320;
constexpr int kScreenCentreY = 240;
constexpr int kRowHeight = 27;  // px a pushed row moves its bubbles down

int ScreenX(int x) {
    return x + kScreenCentreX;
}
int ScreenY(int y) {
    return y + kScreenCentreY;
}
// 1/16 px from the screen centre to a screen pixel, dividing toward zero.
int ScreenX16(int x) {
    // Division and not a shift, so both sides of the centre round alike: -24 gives -1 and 24 gives
    // 1, where a shift would give -2 and 1.
    return x / 16 + kScreenCentreX;
}
int ScreenY16(int y) {
    return y / 16 + kScreenCentreY;
}

float Radians(int angle) {
    return GrpAngleToRadians(angle);
}

// Sets the blend mode for an effect's draws and puts the normal mode back afterwards.
class BlendMode {
public:
    explicit BlendMode(uint8_t mode) { g_grpRenderState.blend = mode; }
    // Puts back the normal mode and not the one found before, so a guard inside the scope of
    // another would end the outer one's effect too.
    ~BlendMode() { g_grpRenderState.blend = GRP_BLEND_NORMAL; }
    BlendMode(const BlendMode&) = delete;
    BlendMode& operator=(const BlendMode&) = delete;
};

// Callers draw before they return this, so the last frame is still shown: a lastFrame of 10 gives
// eleven updates, t = 0 to 10.
int32_t EndAt(int t, int lastFrame) {
    return t >= lastFrame ? kFieldEffectEnd : 0;
}

// The colour kind of an effect of a family of eight consecutive ids in PopEffectIdTable order
// (colour 7 sits between colours 3 and 4).
int ColourOfFamilyId(int offset) {
    static constexpr int kColour[8] = {0, 1, 2, 3, 7, 4, 5, 6};
    // The mask keeps the index inside the table for any id; offset 4 is colour 7 and offset 5 is
    // colour 4.
    return kColour[offset & 7];
}

// The colour whose giant bubble bursts as this id (1-8).
int ColourOfBurst(int id) {
    // Id 5 stands at index 3, so its colour is 3. An id that is not in the table falls back to
    // colour 0.
    for (int c = 0; c < 8; ++c)
        if (BurstEffectIdTable[c] == id) return c;
    return 0;
}

// --- the table --------------------------------------------------------------------------------

struct FieldEffectRow {
    // A null init is allowed and skipped; a null update marks an id that SpawnFieldEffect refuses.
    FieldEffect::Init init;
    FieldEffect::Update update;
};

constexpr FieldEffectRow kNone{nullptr, nullptr};
constexpr FieldEffectRow kBurst{&FieldEffect::InitBurst, &FieldEffect::UpdateBurst};
constexpr FieldEffectRow kSparks{&FieldEffect::InitSparks, &FieldEffect::UpdateSparks};
constexpr FieldEffectRow kPopMark{&FieldEffect::InitPopMark, &FieldEffect::UpdatePopMark};
// Needs no init, since its picture follows from the id and t alone.
constexpr FieldEffectRow kPopRing{nullptr, &FieldEffect::UpdatePopRing};
constexpr FieldEffectRow kPopShards{&FieldEffect::InitPopShards, &FieldEffect::UpdatePopShards};
// The init pointer does a second job: IsBoundId recognises the effects that follow a field by it.
// Giving one of them another init would stop SpawnFieldEffectForPlayer from binding it.
constexpr FieldEffectRow kRipple{&FieldEffect::BindDefaultField, &FieldEffect::UpdateRipple};
constexpr FieldEffectRow kPuffs{&FieldEffect::InitLaunchPuff, &FieldEffect::UpdateLaunchPuff};

// clang-format off
constexpr FieldEffectRow kFieldEffectTable[kFieldEffectCount] = {
    kNone,                                                                   // 0
    kBurst, kBurst, kBurst, kBurst, kBurst, kBurst, kBurst, kBurst,          // 1-8
    kNone, kNone, kNone, kNone, kNone, kNone,                                // 9-14
    kSparks, kSparks, kSparks, kSparks, kSparks, kSparks, kSparks, kSparks,  // 15-22
    kPopMark, kPopMark, kPopMark, kPopMark, kPopMark,                        // 23-27
    {&FieldEffect::InitScorePopup, &FieldEffect::UpdateScorePopup},          // 28
    kPopRing, kPopRing, kPopRing, kPopRing,                                  // 29-32
    kPopRing, kPopRing, kPopRing, kPopRing,                                  // 33-36
    kPopShards, kPopShards, kPopShards, kPopShards,                          // 37-40
    kPopShards, kPopShards, kPopShards, kPopShards,                          // 41-44
    kRipple,                                                                 // 45
    {&FieldEffect::BindDefaultField, &FieldEffect::UpdateWobble},            // 46
    kPuffs, kPuffs, kPuffs,                                                  // 47-49
    {&FieldEffect::InitBeam, &FieldEffect::UpdateBeam},                      // 50
    {nullptr, &FieldEffect::UpdateFlash},                                    // 51
    {&FieldEffect::InitColourTake, &FieldEffect::UpdateColourTake},          // 52
    {&FieldEffect::InitSweep, &FieldEffect::UpdateSweep},                    // 53
    {&FieldEffect::InitSideFlash, &FieldEffect::UpdateSideFlash},            // 54
    {&FieldEffect::InitScatter, &FieldEffect::UpdateScatter},                // 55
    kBurst, kBurst, kBurst, kBurst, kBurst, kBurst, kBurst, kBurst,          // 56-63: draw nothing
    kSparks,                                                                 // 64
    kRipple,                                                                 // 65
};
// clang-format on

bool IsBoundId(int id) {
    // The range test must come before the table is read. The comparison is true for ids 45, 46 and
    // 65.
    return id >= 0 && id < kFieldEffectCount && kFieldEffectTable[id].init == &FieldEffect::BindDefaultField;
}

// 40 directions as indices into the magnitudes of sin 0, 9, ... 90 degrees (negative: negated).
constexpr int kDirMagnitude[11] = {0, 640, 1265, 1859, 2407, 2896, 3313, 3649, 3895, 4045, 4096};
// Steps of 9 degrees with y growing downwards: 0 is straight down, 10 right, 20 up and 30 left.
constexpr int16_t kDirIndex[40][2] = {
    {0, 10},  {1, 9},   {2, 8},   {3, 7},   {4, 6},   {5, 5},   {6, 4},   {7, 3},   {8, 2},   {9, 1},
    {10, 0},  {9, -1},  {8, -2},  {7, -3},  {6, -4},  {5, -5},  {4, -6},  {3, -7},  {2, -8},  {1, -9},
    {0, -10}, {-1, -9}, {-2, -8}, {-3, -7}, {-4, -6}, {-5, -5}, {-6, -4}, {-7, -3}, {-8, -2}, {-9, -1},
    {-10, 0}, {-9, 1},  {-8, 2},  {-7, 3},  {-6, 4},  {-5, 5},  {-4, 6},  {-3, 7},  {-2, 8},  {-1, 9},
};

int DirComponent(int k, int axis) {
    // In C++ the remainder of a negative number is negative, so 40 is added before the second
    // remainder: k = -1 becomes 39, whose x part is -640.
    const int index = kDirIndex[((k % 40) + 40) % 40][axis];
    return index < 0 ? -kDirMagnitude[-index] : kDirMagnitude[index];
}

int s_nextBeamTrail = 0;

}  // namespace

// --- spawning and the task --------------------------------------------------------------------

FieldEffect* SpawnFieldEffect(int id, int x, int y) {
    // Checked before a task is added, so a refused id leaves nothing in the task list.
    if (id < 0 || id >= kFieldEffectCount || !kFieldEffectTable[id].update) return nullptr;
    const FieldEffectRow row = kFieldEffectTable[id];
    void* work =
        g_gameTaskList.AddTask(kFieldEffectPriority, kFieldEffectGroup, 0, FieldEffectTask, nullptr, nullptr);
    if (!work) return nullptr;
    // The effect is built complete and copied into the task's work memory before its init runs.
    // The inits rely on that: InitPopMark reads id, InitScorePopup reads x and y.
    FieldEffect fresh{};
    fresh.id = id;
    fresh.x = static_cast<int16_t>(x);
    fresh.y = static_cast<int16_t>(y);
    fresh.layer = kFieldEffectLayer;
    fresh.update = row.update;
    FieldEffect* effect = ::new (work) FieldEffect(fresh);
    // Runs before the caller gets the pointer, so data a caller adds, such as the targets in
    // SpawnLineEffect, is not overwritten by it.
    if (row.init) (effect->*row.init)();
    return effect;
}

FieldEffect* SpawnFieldEffectForPlayer(int id, int x, int y, CPlayerField* field) {
    FieldEffect* effect = SpawnFieldEffect(id, x, y);
    // Only the bound families keep a field in their first words; any other effect's data would
    // be overwritten.
    if (effect && field && IsBoundId(id)) {
        // The init has already bound the effect to field 0, so the field and its count are
        // replaced together. With the count of another field, the next FollowRowPush would move
        // the effect by rows that were not pushed.
        effect->bound.field = field;
        effect->bound.rowsPushed = field->rowsPushed;
    }
    return effect;
}

FieldEffect* SpawnLineEffect(int fromX, int fromY, int toX, int toY) {
    FieldEffect* effect = SpawnFieldEffect(50, fromX, fromY);
    if (!effect) return nullptr;
    effect->beam.targetX = static_cast<int16_t>(toX);
    effect->beam.targetY = static_cast<int16_t>(toY);
    // Steps are in 1/16 px for a flight of 20 frames: 100 px gives 1600 / 20 = 80, or 5 px a
    // frame. Multiplying first keeps the fraction that dividing whole pixels would lose.
    effect->beam.stepX = static_cast<int16_t>((toX - fromX) * 16 / 20);
    effect->beam.stepY = static_cast<int16_t>((toY - fromY) * 16 / 20);
    return effect;
}

// Gives 1 when the effect is over and 0 to go on. t grows after the update, so an update sees the
// number of updates that went before it.
int32_t FieldEffectTask(CKezTaskNode* node, int32_t) {
    FieldEffect& effect = *static_cast<FieldEffect*>(node->Work());
    if (!effect.update || (effect.*effect.update)() == kFieldEffectEnd) return 1;
    effect.t += 1;
    return 0;
}

void FieldEffect::Move(int dx, int dy) {
    x = static_cast<int16_t>(x + dx);
    y = static_cast<int16_t>(y + dy);
}

int FieldEffect::FollowRowPush() {
    // Comparing counts catches several pushes at once: two new rows move the effect by 54 px. The
    // new count must be stored afterwards, or the same rows would move it again in the next frame.
    if (!bound.field || bound.field->rowsPushed == bound.rowsPushed) return 0;
    Move(0, kRowHeight * (bound.field->rowsPushed - bound.rowsPushed));
    bound.rowsPushed = bound.field->rowsPushed;
    return 1;
}

int AngleBetweenPoints(int px, int py, int qx, int qy) {
    // The heading from q to p, clockwise from straight up, with 1 << 20 for a full turn. With p 16
    // right of q and 16 above it, the arctangent gives -131072 and the result is 131072, an eighth
    // of a turn.
    const int dx = px - qx, dy = py - qy;
    constexpr double kUnitsPerRadian = 524288.0 / std::numbers::pi;
    // Level points would divide by zero, so they get a quarter turn either way. Two equal points
    // land here as well and give the negative one.
    if (dy == 0) return dx > 0 ? 1 << 18 : -(1 << 18);
    const double turn = std::atan(static_cast<double>(dx) / static_cast<double>(dy)) * kUnitsPerRadian;
    // The arctangent covers half a turn; the sign of dy tells which half is meant.
    return dy < 0 ? TruncToInt(-turn) : TruncToInt(524288.0 - turn);
}

int EffectDirX(int k) {
    return DirComponent(k, 0);
}

int EffectDirY(int k) {
    return DirComponent(k, 1);
}

// --- bound effects: ripple and pair mark ------------------------------------------------------

void FieldEffect::BindDefaultField() {
    // Storing the present count means that rows pushed before the effect appeared do not move it.
    bound.field = &g_playerField[0];
    bound.rowsPushed = g_playerField[0].rowsPushed;
}

int32_t FieldEffect::UpdateRipple() {
    // Degrees from t = 8 on; before that the ripple is upright.
    static constexpr int kTurn[11] = {5, 10, 15, 20, 25, 30, 64, 98, 132, 166, 200};
    {
        BlendMode additive(GRP_BLEND_ADD);
        // A new cell every two frames, held at the last one: t = 5 shows cell 2, and from t = 14
        // on cell 7 stays, at column 1 of row 2.
        const int cell = std::min(t / 2, 7);
        const KezRect source{40 * (cell % 3), 40 * (cell / 3), 40 * (cell % 3) + 40, 40 * (cell / 3) + 40};
        // The turn grows by 5 degrees a frame up to 30 at t = 13, then by 34 a frame to 200 at t =
        // 18, the last frame.
        const int degrees = t <= 7 ? 0 : kTurn[std::min(t - 8, 10)];
        const float angle = static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
        GrpDrawSpriteRot(ScreenX(x), ScreenY(y), angle, InGameSlot(kSlotRipple), &source, layer);
    }
    FollowRowPush();
    return EndAt(t, 18);
}

int32_t FieldEffect::UpdateWobble() {
    {
        BlendMode additive(GRP_BLEND_ADD);
        static constexpr struct {
            int slot;
            KezRect source;
        } kFrames[7] = {
            {kSlotMark0, {0, 0, 24, 24}},   {kSlotMark0, {0, 24, 40, 64}}, {kSlotMark1, {0, 0, 48, 48}},
            {kSlotMark1, {48, 0, 96, 48}},  {kSlotMark1, {0, 48, 48, 96}}, {kSlotMark1, {48, 48, 96, 96}},
            {kSlotMark0, {40, 24, 80, 64}},
        };
        const int k = t / 2;
        // From frame 7 on the last picture blinks.
        if (k < 7 || k % 2 == 0) {
            // Pictures 0 to 6 last two frames each. After that odd k is skipped, so t = 14 and 15
            // show none and t = 16 and 17 show picture 6 again.
            const auto& frame = kFrames[std::min(k, 6)];
            GrpDrawSprite(ScreenX(x), ScreenY(y), InGameSlot(frame.slot), &frame.source, layer);
        }
        if (t >= 12) {
            // The ring makes a full turn in 44 frames, so it has turned by half when the effect
            // ends at t = 34.
            const KezRect ring = GameIs16Bit() ? KezRect{8, 8, 56, 56} : KezRect{0, 0, 32, 32};
            GrpDrawSpriteRot(ScreenX(x - 6), ScreenY(y - 6), Radians((t - 12) * (1 << 20) / 44),
                             InGameSlot(kSlotCross1), &ring, layer);
        }
    }
    FollowRowPush();
    return EndAt(t, 34);
}

// --- giant bubble burst -----------------------------------------------------------------------

void FieldEffect::InitBurst() {
    for (int32_t& angle : burst.rayAngle) angle = Random() * 30;
}

int32_t FieldEffect::UpdateBurst() {
    // Ids 56-63 share the timing and the draws of Random at their start, but show nothing.
    if (id > 8) return EndAt(t, 97);
    // Full strength up to t = 40, half (64) at t = 50 and 0 from t = 60. The effect itself goes on
    // to t = 97.
    const int alpha = t < 40 ? 128 : t < 60 ? 128 + (40 - t) * 128 / 20 : 0;
    const int sx = ScreenX(x), sy = ScreenY(y);
    if (t < 12) {
        if (GameIs16Bit()) return EndAt(t, 97);  // no blending to burst with
        // Colour 0 is the dark bubble: its burst darkens what lies behind.
        BlendMode blend(id == 8 ? GRP_BLEND_DARKEN : GRP_BLEND_ADD);
        // f is a size in percent of 64 px: from 40 at t = 0 it grows slowly to 108 at t = 6, then
        // by 124 a frame to 616 at t = 11, which is a side of 394 px.
        const int f = t < 7 ? t * 80 / 7 + 40 : (t - 7) * 620 / 5 + 120;
        const int side = f * 64 / 100, half = side / 2;
        // One quarter picture mirrored four ways makes the round burst.
        static constexpr KezRect kQuarter[4] = {
            {0, 0, 64, 64}, {64, 0, 0, 64}, {0, 64, 64, 0}, {64, 64, 0, 0}};
        static constexpr int kSign[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int q = 0; q < 4; ++q)
            GrpDrawSpriteBoxAlpha(sx + kSign[q][0] * half, sy + kSign[q][1] * half, side, side, alpha,
                                  InGameSlot(kSlotBurstQuarter), &kQuarter[q], layer);
        // The number of rays by frame. The t < 12 test above keeps the index in range, and
        // rayAngle must have room for the largest count, 10.
        static constexpr int kRays[12] = {0, 3, 5, 7, 10, 10, 10, 10, 10, 10, 6, 2};
        const KezRect ray{0, 0, 128, 32};
        for (int i = 0; i < kRays[t]; ++i) {
            // The first ray turns fastest and the later ones slower: 11650, 5825, 3883 and so on.
            // A ray turns in the frames that draw it.
            burst.rayAngle[i] += 11650 / (i + 1);
            // Turned about its left end, which stays on the point.
            GrpDrawSpriteRotOffsetAlpha(sx, sy, Radians(burst.rayAngle[i]), alpha, InGameSlot(kSlotBurstRay),
                                        &ray, -64, 0, layer);
        }
    } else if (t >= 14) {
        const int d = t - 14;
        // Four more bubbles every two frames: 4 at d = 0, 8 at d = 2, and the limit of 40 from d =
        // 18 on. t = 12 and 13 fall between the two phases and draw nothing.
        const int count = std::min((d / 2) * 4 + 4, 40);
        const int slot = InGameSlot(kSlotGiant0 + 2 * ColourOfBurst(id));
        const KezRect body{0, 0, 96, 96};
        for (int e = 0; e < count; ++e) {
            const int ring = e / 4, quarter = e & 3;
            // The age of the ring, which starts two frames after the one before it. The limit set
            // by count keeps it from going below 0.
            const int s = d - 2 * ring;
            // SinTable takes 4096 for a full turn, so the four bubbles of a ring stand a quarter
            // turn apart. The 204 turns each next ring by about 18 degrees, which bends the arms
            // into spirals.
            const int g = 204 * ring + 1024 * quarter;
            // A bubble moves outwards 16 px a frame, and the 1024 added to the angle makes a
            // cosine of the sine. At s = 5 it is 80 px out and 46 px wide.
            const int cx = sx + ((s * SinTable(g + 1024) * 16) >> 12);
            const int cy = sy + ((s * SinTable(g) * 16) >> 12);
            const int size = 6 * s + 16;
            GrpDrawSpriteBoxAlpha(cx, cy, size, size, alpha * 90 / 256, slot, &body, layer);
            if (GameIs16Bit()) continue;
            // Made inside the loop so that the next bubble's body is drawn in the normal mode
            // again.
            BlendMode additive(GRP_BLEND_ADD);
            GrpDrawSpriteBoxAlpha(cx, cy, size, size, alpha * 90 / 256, InGameSlot(kSlotGiantFlash), &body,
                                  layer);
        }
    }
    return EndAt(t, 97);
}

// --- popped bubbles: sparks, points, ring, shards ---------------------------------------------

void FieldEffect::InitSparks() {
    spark.offsetX = spark.offsetY = 0;
    spark.speedX = Random() % 7 - 3;
    // The start speed is 9 to 19 quarter pixels a frame upwards; sideways speed is in whole
    // pixels.
    spark.speedY = -9 - Random() % 11;
}

int32_t FieldEffect::UpdateSparks() {
    KezRect source{64, 64, 104, 80};
    int slot = InGameSlot(kSlotPierce);
    // Ids 15 to 22 are colours 0 to 7, four to a row: colour 6 has its picture at (64, 32). Id 64
    // keeps the picture set above.
    if (id != 64) {
        const int c = id - 15;
        source = KezRect{32 * (c & 3), 32 * (c / 4), 32 * (c & 3) + 32, 32 * (c / 4) + 32};
        slot = InGameSlot(kSlotSpark);
        // The 16-bit build cannot spin them: its sheet holds four turned bands, a band 3 frames.
        if (GameIs16Bit()) {
            const int band = 64 * ((t / 3) % 4);
            source.top += band;
            source.bottom += band;
        }
    }
    // On the 16-bit build id 64 is not drawn, but it still moves and ends at the same time.
    if (id != 64 || !GameIs16Bit())
        GrpDrawSpriteRot(ScreenX(x + spark.offsetX), ScreenY(y + spark.offsetY), Radians(t << 16), slot,
                         &source, layer);
    spark.offsetX += spark.speedX;
    // The shift rounds down, so -9 moves 3 px up and even -1 still moves 1 px. The speed then
    // grows by a quarter pixel a frame as gravity.
    spark.offsetY += spark.speedY >> 2;
    spark.speedY += 1;
    return EndAt(t, 81);
}

void FieldEffect::InitPopMark() {
    // From here on x and y are in 1/16 px, so this effect must be drawn through ScreenX16 and
    // ScreenY16. The 16-bit fields hold positions up to 2047 px after this.
    x = static_cast<int16_t>(x * 16);
    y = static_cast<int16_t>(y * 16);
    // Ids 23 to 27 give the digits 1 to 5. With the zero drawn to the right of it, id 25 shows 30.
    popMark.digit = id - 22;
    popMark.alpha = 128;
}

int32_t FieldEffect::UpdatePopMark() {
    const int k = popMark.digit;
    const KezRect zero{0, 48, 12, 64};
    const KezRect digit{13 * k, 48, 13 * k + 13, 64};
    const float cy = static_cast<float>(ScreenY16(y));
    GrpDrawSpriteAlpha(popMark.alpha, InGameSlot(kSlotDigits), static_cast<float>(ScreenX16(x) + 7), cy,
                       &zero, layer);
    GrpDrawSpriteAlpha(popMark.alpha, InGameSlot(kSlotDigits), static_cast<float>(ScreenX16(x) - 7), cy,
                       &digit, layer);
    // Rises 3 px a frame at first, slowing to a stop at t = 50.
    y = static_cast<int16_t>(y + t * 48 / 50 - 48);
    // Set after the drawing, so it counts from the next frame: 64 after t = 40 and 0 after t = 50,
    // which leaves the last frame invisible.
    if (t >= 30) popMark.alpha = 128 + (30 - t) * 128 / 20;
    return EndAt(t, 51);
}

void FieldEffect::InitScorePopup() {
    // x is the launcher's x in 1/16 px and y the drop exponent.
    const int n = std::clamp<int>(y, 0, 23);
    // The limit of 23 gives at most 83886080, eight digits, which is as many as the loop below
    // stores.
    int value = 10 << n;
    int count = 0;
    do {
        // Digits are stored from the right: 80 becomes 0, then 8. The do loop stores at least one
        // digit.
        score.digit[count++] = static_cast<int16_t>(value % 10);
        value /= 10;
    } while (value != 0 && count < 8);
    score.count = count;
    for (int i = 0; i < count; ++i) {
        // Digit i is drawn 16 * i further left, so this shift keeps the middle in one place for
        // any length: two digits stand at x and x - 16, three at x + 8, x - 8 and x - 24.
        score.x[i] = static_cast<int16_t>((x >> 4) + 8 * (count - 2));
        score.y[i] = 160;
        score.speed[i] = 0;
    }
}

int32_t FieldEffect::UpdateScorePopup() {
    for (int i = 0; i < score.count; ++i) {
        const int d = score.digit[i];
        const KezRect source{16 * (d % 5), 24 * (d / 5), 16 * (d % 5) + 16, 24 * (d / 5) + 24};
        GrpDrawSprite(ScreenX(score.x[i] - 16 * i), ScreenY(score.y[i]), InGameSlot(kSlotDigits), &source,
                      layer);
    }
    // Each digit rises 120 px in 16 frames, the leftmost first, the next 4 frames later.
    for (int i = 0; i < score.count; ++i) {
        // With three digits the starts are 0, 4 and 8 from left to right. Eight digits, the
        // longest, start the last one at t = 28 and are done well before t = 51.
        const int start = 4 * (score.count - 1 - i);
        if (t == start) score.speed[i] = 16;
        if (t >= start && t < start + 16) {
            // Lowered before it is used, so the sixteen moves are 15, 14 and so on down to 0,
            // which adds up to 120.
            score.speed[i] = static_cast<int16_t>(score.speed[i] - 1);
            score.y[i] = static_cast<int16_t>(score.y[i] - score.speed[i]);
        }
    }
    return EndAt(t, 51);
}

int32_t FieldEffect::UpdatePopRing() {
    const int slot = InGameSlot(kSlotColourArea + ColourOfFamilyId(id - 29));
    // A cell lasts three frames, three to a row: t = 10 shows column 0 of row 1, and t = 17 ends
    // on the sixth cell.
    const int column = (t / 3) % 3, row = t / 9;
    const KezRect source{64 * column, 64 * row, 64 * column + 57, 64 * row + 57};
    GrpDrawSprite(ScreenX(x), ScreenY(y), slot, &source, layer);
    return EndAt(t, 17);
}

void FieldEffect::InitPopShards() {
    for (int i = 0; i < 5; ++i) {
        // Directions from right through up to left.
        const int k = 10 + Random() % 21;
        // Up to 15 steps, giving at most 4096 * 15 >> 8 = 240 in 1/16 px. Used as the first
        // offset, that puts a shard up to 15 px from the point before it starts to move.
        const int speed = Random() & 15;
        shards.speedX[i] = static_cast<int16_t>((EffectDirX(k) * speed) >> 8);
        shards.speedY[i] = static_cast<int16_t>((EffectDirY(k) * speed) >> 8);
        shards.offsetX[i] = shards.speedX[i];
        shards.offsetY[i] = shards.speedY[i];
    }
    for (int8_t& state : shards.twinkle) state = 0;
}

int32_t FieldEffect::UpdatePopShards() {
    BlendMode additive(GRP_BLEND_ADD);
    const int slot = InGameSlot(kSlotColourArea + ColourOfFamilyId(id - 37));
    if (t < 10 || (t > 24 && t < 50)) {
        for (int i = 0; i < 3; ++i) {
            // A state of 0 is a free place. A free place has one chance in four, and the break
            // lets at most one twinkle start in a frame.
            if (shards.twinkle[i] != 0) continue;
            if (Random() % 16 >= 4) continue;
            shards.twinkle[i] = 1;
            shards.twinkleX[i] = static_cast<int16_t>(Random() % 41 - 20);
            shards.twinkleY[i] = static_cast<int16_t>(Random() % 41 - 20);
            break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        int8_t& state = shards.twinkle[i];
        if (state == 0) continue;
        // A twinkle is drawn for nine frames, three for each picture, and its place is freed at 10
        // without a draw.
        if (state >= 10) {
            state = 0;
            continue;
        }
        static constexpr KezRect kOwn{192, 0, 224, 32};
        static constexpr KezRect kStar{0, 0, 32, 32};
        const int twinkleSlot = state <= 3   ? slot
                                : state <= 6 ? InGameSlot(kSlotTwinkle1)
                                             : InGameSlot(kSlotTwinkle2);
        GrpDrawSprite(ScreenX(x + shards.twinkleX[i]), ScreenY(y + shards.twinkleY[i]), twinkleSlot,
                      state <= 3 ? &kOwn : &kStar, layer);
        state = static_cast<int8_t>(state + 1);
    }
    if (t >= 10 && t < 50) {
        static constexpr KezRect kPiece{192, 32, 200, 40};
        static constexpr KezRect kBright{200, 32, 208, 40};
        // Above 128 the draw calls draw opaque.
        const int fade = 255 - 255 * (t - 10) / 40;
        // The fade starts at 255 at t = 10, comes down to 128 at t = 30 and is 7 at t = 49, so the
        // shards begin to thin out halfway through their flight.
        for (int i = 0; i < 5; ++i) {
            const float px = static_cast<float>(ScreenX(x + shards.offsetX[i] / 16));
            const float py = static_cast<float>(ScreenY(y + shards.offsetY[i] / 16));
            // Shard 0 is a single piece and takes no random number. The other four are drawn as
            // two pieces each and may flash.
            if (i == 0) {
                GrpDrawSpriteAlpha(fade, slot, px, py, &kPiece, layer);
                continue;
            }
            const bool bright = Random() % 10 == 0;
            const int alpha = bright ? 128 : fade;
            const KezRect* piece = bright ? &kBright : &kPiece;
            GrpDrawSpriteAlpha(alpha, slot, px, py, piece, layer);
            GrpDrawSpriteAlpha(alpha, slot, px + 8.0f, py + 4.0f, piece, layer);
        }
        for (int i = 0; i < 5; ++i) {
            // The speeds were also the first offsets, so an eighth of them is the move per frame:
            // 240 becomes 30, almost 2 px. Adding 8 a frame pulls the shards down.
            shards.offsetX[i] = static_cast<int16_t>(shards.offsetX[i] + (shards.speedX[i] >> 3));
            shards.offsetY[i] = static_cast<int16_t>(shards.offsetY[i] + (shards.speedY[i] >> 3));
            shards.speedY[i] = static_cast<int16_t>(shards.speedY[i] + 8);
        }
    }
    return EndAt(t, 61);
}

// --- launch puffs -----------------------------------------------------------------------------

void FieldEffect::InitLaunchPuff() {
    // Shots aimed far left (47), middle (48), far right (49) leave their puffs behind them.
    const int base = id == 47 ? 20 : id == 48 ? 15 : 5;
    // Directions are random within ten steps of 9 degrees: 20 to 29 is up to nearly left, 15 to 24
    // is around straight up, and 5 to 14 is from right and down to right and up.
    for (int i = 0; i < 3; ++i) {
        puffs.offsetX[i] = puffs.offsetY[i] = 0;
        puffs.direction[i] = base + Random() % 10;
    }
}

int32_t FieldEffect::UpdateLaunchPuff() {
    static constexpr KezRect kBig{0, 0, 16, 16};
    static constexpr KezRect kSmall{16, 0, 24, 8};
    const int alpha = 127 - t * 127 / 90;
    for (int i = 0; i < 3; ++i)
        GrpDrawSpriteAlpha(
            alpha, InGameSlot(kSlotPuff), static_cast<float>(ScreenX(x + puffs.offsetX[i] / 16)),
            static_cast<float>(ScreenY(y + puffs.offsetY[i] / 16)), i == 0 ? &kBig : &kSmall, layer);
    // 4 px a frame for the first frames, then 1 px, wandering.
    const int shift = t < 4 ? 6 : 8;
    // Offsets are in 1/16 px. A full component of 4096 gives 64, or 4 px, with a shift of 6, and
    // 16, or 1 px, with a shift of 8.
    for (int i = 0; i < 3; ++i) {
        puffs.offsetX[i] += EffectDirX(puffs.direction[i]) >> shift;
        puffs.offsetY[i] += EffectDirY(puffs.direction[i]) >> shift;
        // Turns by at most one step of 9 degrees. The 40 added keeps the sum from going below 0:
        // direction 0 turned back becomes 39.
        puffs.direction[i] = (puffs.direction[i] + Random() % 3 - 1 + 40) % 40;
    }
    return EndAt(t, 90);
}

// --- colour bomb beam -------------------------------------------------------------------------

void FieldEffect::InitBeam() {
    const int r = Random() & 3;
    // Two random bits choose one of four weaves. signA also decides which way the crosses turn in
    // UpdateBeam.
    beam.signA = (r & 2) ? -1 : 1;
    beam.signB = (r & 1) ? -2 : 2;
    beam.travelX = beam.travelY = 0;
    for (int i = 0; i < 3; ++i) beam.headX[i] = beam.headY[i] = 0;
    beam.trail = s_nextBeamTrail;
    // The mask wraps the counter correctly as long as kBeamTrailCount is a power of two.
    s_nextBeamTrail = (s_nextBeamTrail + 1) & (kBeamTrailCount - 1);
    // The entry may hold the points of an earlier beam, so its corner lists are cleared.
    BeamTrail& trail = g_beamTrails[beam.trail];
    for (auto& list : trail.corner)
        for (BeamTrailPoint& point : list) point = BeamTrailPoint{0.0f, 0.0f};
}

int FieldEffect::DrawQuadChain(int alpha) {
    const BeamTrail& trail = g_beamTrails[beam.trail];
    // UpdateBeam fills the lists from t = 13 on, newest first, and calls this before adding the
    // present frame. Counting from 14 leaves out the oldest quad, whose far edge was not set by
    // this beam.
    const int n = std::min(t - 14, static_cast<int>(kBeamTrailPoints));
    static constexpr KezRect kRay{0, 0, 32, 12};
    for (int i = 0; i < n; ++i) {
        // Once the head has stopped, the ribbon draws in from the head's end.
        if (t - 13 > 20 && i <= t - 33) continue;
        // The test above starts to bite at t = 34, where quads 0 and 1 are dropped; at t = 40
        // quads 0 to 7 are gone.
        const float cx[4] = {trail.corner[0][i].x, trail.corner[1][i].x, trail.corner[2][i].x,
                             trail.corner[3][i].x};
        const float cy[4] = {trail.corner[0][i].y, trail.corner[1][i].y, trail.corner[2][i].y,
                             trail.corner[3][i].y};
        GrpDrawSpriteQuad(cx, cy, alpha, InGameSlot(kSlotRay), &kRay, layer);
    }
    return 1;
}

int32_t FieldEffect::UpdateBeam() {
    BlendMode additive(GRP_BLEND_ADD);
    BeamTrail& trail = g_beamTrails[beam.trail];
    // In 1/16 px. The position stays where the beam began, and the flight adds up in travelX and
    // travelY.
    const int headX = 16 * x + beam.travelX, headY = 16 * y + beam.travelY;
    const int tx = ScreenX(beam.targetX), ty = ScreenY(beam.targetY);

    // The marker on the bubble the beam is going to pop.
    if (t <= 5) {
        // Shrinks from 96 px at t = 0 to 33 px at t = 5, closing in on the target.
        const int side = (200 - 130 * t / 5) * 48 / 100;
        const KezRect source{48, 48, 96, 96};
        GrpDrawSpriteBox(tx, ty, side, side, InGameSlot(kSlotMark1), &source, layer);
    } else if (t < 28) {
        const KezRect source{40, 24, 80, 64};
        // In each run of five frames the mark is off for two and on for three.
        if ((t - 6) % 5 >= 2) GrpDrawSprite(tx, ty, InGameSlot(kSlotMark0), &source, layer);
    } else if (t < 38) {
        const KezRect source{0, 0, 48, 48};
        GrpDrawSprite(tx, ty, InGameSlot(kSlotMark1), &source, layer);
    }

    // A near bubble gets a whole sine of weave across the flight, a far one a single arc.
    const int dx = beam.targetX - x, dy = beam.targetY - y;
    // 4096 is 64 squared, so near means less than 64 px away. Comparing squares saves a root.
    const bool near = dx * dx + dy * dy < 4096;
    // 2048 is half a turn of SinTable, so the weave is 0 at t = 9 and again at t = 30. The near
    // case goes through a whole turn and swings to both sides.
    const int u = SinTable((t - 9) * (near ? 4096 : 2048) / 21);
    const int h = SinTable((t - 9) * 2048 / 21);
    const int weaveX = (beam.signA * u) >> 3, weaveY = (beam.signB * h) >> 2;

    const KezRect cross = GameIs16Bit() ? kTurnedCross16 : KezRect{0, 0, 64, 64};
    if (t >= 9 && t <= 30) {
        // In 1/64: 1.0 at t = 9, about 2.8 at t = 18, then shrinking from 3.0.
        const int scale64 = t < 19 ? (5 * t - 20) * 256 / 100 : (31 - t) * 16;
        // The second phase goes down by a quarter a frame, from 3.0 at t = 19 to 0.25 at t = 30.
        const float scale = static_cast<float>(scale64) / 64.0f;
        const int angle = t < 19 ? beam.signA * (t - 9) * (1 << 20) / 30 : beam.signA * (1 << 20) / 3;
        GrpDrawSpriteRotScale(ScreenX16(headX + weaveX), ScreenY16(headY + weaveY), Radians(angle), scale,
                              InGameSlot(kSlotCross0), &cross, layer);
    }
    // A second cross does the same two frames later at headX[1]. The history is moved on after the
    // drawing, so that entry holds the head's place of two frames before.
    if (t >= 11 && t <= 32) {
        const int scale64 = t < 21 ? (5 * t - 30) * 256 / 100 : (33 - t) * 16;
        const float scale = static_cast<float>(scale64) / 64.0f;
        const int angle = t < 21 ? beam.signA * (t - 11) * (1 << 20) / 30 : beam.signA * (1 << 20) / 3;
        GrpDrawSpriteRotScale(ScreenX16(beam.headX[1]), ScreenY16(beam.headY[1]), Radians(angle), scale,
                              InGameSlot(kSlotCross0), &cross, layer);
    }

    if (t >= 13 && t < 47) {
        const int alpha = 63 - (t - 13) * 63 / 34;
        // Grows from 8 px at t = 13 to 24 px at t = 23 and is down to 0 at t = 38.
        const int width = t < 23 ? (5 * t - 40) * 32 / 100 : (190 - 5 * t) * 32 / 100;
        const int px = ScreenX16(beam.headX[2]), py = ScreenY16(beam.headY[2]);
        const KezRect tail{0, 0, 48, 48};
        GrpDrawSpriteBoxRotNoOffset(px, py, width, 40, alpha, Radians(trail.headAngle),
                                    InGameSlot(kSlotMark1), &tail, layer);
        const BeamTrailPoint p{static_cast<float>(px), static_cast<float>(py)};
        const float theta = std::atan2(p.y - trail.last.y, p.x - trail.last.x);
        const float sx = 2.0f * static_cast<float>(width) * std::sin(theta);
        const float sy = 2.0f * static_cast<float>(width) * std::cos(theta);
        // The previous edge must be saved before a and b are replaced: a quad joins the old edge
        // to the new one, which leaves no gap between neighbours.
        trail.lastA = trail.a;
        trail.lastB = trail.b;
        trail.a = BeamTrailPoint{p.x + sx, p.y + sy};
        trail.b = BeamTrailPoint{p.x - sx, p.y - sy};
        trail.last = p;
        if (t >= 14) DrawQuadChain(alpha);
    }

    if (t >= 9 && t <= 30) {
        // Moved from the oldest entry to the newest, after the drawing, so the draws above see the
        // places of earlier frames. Copying in the other order would fill the history with one
        // point.
        beam.headX[2] = beam.headX[1];
        beam.headY[2] = beam.headY[1];
        beam.headX[1] = beam.headX[0];
        beam.headY[1] = beam.headY[0];
        beam.headX[0] = static_cast<int16_t>(headX + weaveX);
        beam.headY[0] = static_cast<int16_t>(headY + weaveY);
        // The first head is drawn with no travel. Twenty steps later, at t = 29, it has come to
        // the target, apart from what rounding the steps lost.
        beam.travelX += beam.stepX;
        beam.travelY += beam.stepY;
        trail.headAngle = AngleBetweenPoints(beam.headX[1], beam.headY[1], beam.headX[2], beam.headY[2]);
    }
    // Source and destination overlap, so the shift by one has to copy from the back; the last
    // point drops out and the newest goes to index 0.
    if (t >= 13) {
        for (auto& list : trail.corner)
            std::copy_backward(list, list + kBeamTrailPoints - 1, list + kBeamTrailPoints);
        // The corners run around the quad: along the new edge from a to b, then back along the old
        // edge from b to a. Exchanging the last two would cross its sides.
        trail.corner[0][0] = trail.a;
        trail.corner[1][0] = trail.b;
        trail.corner[2][0] = trail.lastB;
        trail.corner[3][0] = trail.lastA;
    }
    return EndAt(t, 49);
}

// --- the rest ---------------------------------------------------------------------------------

int32_t FieldEffect::UpdateFlash() {
    BlendMode additive(GRP_BLEND_ADD);
    // Shrinks from 96 px at t = 0 to 48 px on the last frame.
    const int side = (20 - t) * 480 / 100;
    const KezRect source = GameIs16Bit() ? KezRect{16, 16, 48, 48} : KezRect{0, 0, 32, 32};
    GrpDrawSpriteBox(ScreenX(x), ScreenY(y), side, side, InGameSlot(kSlotCross1), &source, layer);
    return EndAt(t, 10);
}

void FieldEffect::InitColourTake() {
    // The left box starts as a ripple cell and is drawn alone at t = 0 and 1; the right one
    // already holds the half picture that both use from t = 2 on.
    colourTake.left =
        FieldEffectBox{static_cast<int16_t>(InGameSlot(kSlotRipple)), 40, 40, 128, 80, 0, 120, 40};
    colourTake.right =
        FieldEffectBox{static_cast<int16_t>(InGameSlot(kSlotRainbowA)), 16, 22, 128, 0, 0, 32, 32};
    const int16_t middle[4] = {0, 0, 64, 32};
    std::copy(middle, middle + 4, colourTake.middle);
}

int32_t FieldEffect::UpdateColourTake() {
    FieldEffectBox& left = colourTake.left;
    FieldEffectBox& right = colourTake.right;
    if (t == 2) {
        // Takes over picture, size, alpha and source at once, and has to happen before the sizes
        // change at t = 3.
        left = right;
        Move(-2, 0);
    } else if (t >= 3 && t < 7) {
        Move(0, -2);
    } else {
        Move(0, 1);
    }
    int spread = 0;
    if (t == 2) {
        spread = 8;
    } else if (t >= 3 && t < 7) {
        // The halves grow from 20 x 24 at t = 3 to 32 x 32 at t = 6. The spread is half the width
        // in these frames, 10 and then 16, so their inner edges stay together at x.
        left.width = right.width = static_cast<int16_t>(4 * t + 8);
        left.height = right.height = static_cast<int16_t>((5 * t + 34) / 2);
        spread = 2 * t + 4;
    } else if (t >= 7) {
        // Loses 8 a frame and reaches 0 on the last frame, t = 23.
        left.alpha = right.alpha = static_cast<int16_t>(128 - 8 * (t - 7));
        spread = 16;
    }
    if (t >= 9) {
        // Three frames for each entry from t = 9, so the rainbow goes through its pictures and
        // back; the last entry is held from t = 21 on.
        static constexpr int kRainbowPicture[5] = {2, 1, 0, 1, 2};
        const KezRect middle{colourTake.middle[0], colourTake.middle[1], colourTake.middle[2],
                             colourTake.middle[3]};
        GrpDrawSprite(ScreenX(x), ScreenY(y),
                      InGameSlot(kSlotRainbow0 + kRainbowPicture[std::min((t - 9) / 3, 4)]), &middle, layer);
    }
    const KezRect leftSource{left.left, left.top, left.right, left.bottom};
    GrpDrawSpriteBoxAlpha(ScreenX(x - spread), ScreenY(y), left.width, left.height, left.alpha, left.slot,
                          &leftSource, layer);
    if (t >= 2) {
        // The 16-bit build cannot mirror: its picture has the mirror image in the cell beside.
        const KezRect mirrored = GameIs16Bit()
                                     ? KezRect{right.left + 32, right.top, right.right + 32, right.bottom}
                                     : KezRect{right.right, right.top, right.left, right.bottom};
        GrpDrawSpriteBoxAlpha(ScreenX(x + spread), ScreenY(y), right.width, right.height, right.alpha,
                              right.slot, &mirrored, layer);
    }
    return EndAt(t, 23);
}

// A comet from the point to a spot 96 px below the centre, 16 px on the other side of the
// centre line, in 20 frames; its trail is the last eight head positions.
void FieldEffect::InitSweep() {
    comet.fromX = x;
    comet.fromY = y;
    comet.toX = static_cast<int16_t>(x < 0 ? 16 : -16);
    comet.toY = 96;
    // The history starts at the point itself, so the trail grows out of it rather than from a
    // stale position.
    for (int i = 0; i < 8; ++i) {
        comet.trailX[i] = x;
        comet.trailY[i] = y;
    }
    comet.angle = 0;
}

int32_t FieldEffect::UpdateSweep() {
    BlendMode additive(GRP_BLEND_ADD);
    // The head stops after 20 frames. The history goes on moving, so the trail gathers on the head
    // while everything fades out by t = 45.
    const int step = std::min(t, 20);
    const int hx = comet.fromX + (comet.toX - comet.fromX) * step / 20;
    const int hy = comet.fromY + (comet.toY - comet.fromY) * step / 20;
    // Runs from the old end to the new one; the other way round the newest position would be
    // copied into all the entries.
    for (int i = 7; i > 0; --i) {
        comet.trailX[i] = comet.trailX[i - 1];
        comet.trailY[i] = comet.trailY[i - 1];
    }
    comet.trailX[0] = static_cast<int16_t>(hx);
    comet.trailY[0] = static_cast<int16_t>(hy);
    const int fade = t < 20 ? 128 : 128 * (45 - t) / 25;
    // Older positions are fainter: entry 1 has 7/8 of the fade and entry 7 has 1/8. Entry 0 is the
    // head, drawn last and spinning, so the loop stops before it.
    static constexpr KezRect kSource{0, 0, 32, 32};
    for (int i = 7; i > 0; --i)
        GrpDrawSpriteAlpha(fade * (8 - i) / 8, InGameSlot(kSlotComet),
                           static_cast<float>(ScreenX(comet.trailX[i])),
                           static_cast<float>(ScreenY(comet.trailY[i])), &kSource, layer);
    GrpDrawSpriteRotAlpha(ScreenX(hx), ScreenY(hy), Radians(comet.angle), fade, InGameSlot(kSlotComet),
                          &kSource, layer);
    comet.angle += 1 << 16;
    return EndAt(t, 45);
}

void FieldEffect::InitSideFlash() {
    static constexpr int kOffsetX[3] = {0, -32, 32};  // quarter px
    for (int i = 0; i < 3; ++i) {
        smoke.offsetX[i] = kOffsetX[i];
        smoke.offsetY[i] = 0;
        smoke.alpha[i] = 128;
    }
}

int32_t FieldEffect::UpdateSideFlash() {
    for (int i = 0; i < 3; ++i) {
        const KezRect source{16 * i, 0, 16 * i + 16, 24};
        GrpDrawSpriteAlpha(smoke.alpha[i], InGameSlot(kSlotSmoke),
                           static_cast<float>(ScreenX(x + smoke.offsetX[i] / 4)),
                           static_cast<float>(ScreenY(y + smoke.offsetY[i] / 4)), &source, layer);
        // Takes effect in the next frame: set to 103 at t = 5 and to 0 at t = 9, so the last frame
        // shows nothing.
        if (t >= 5) smoke.alpha[i] = 128 + (4 - t) * 128 / 5;
    }
    // The three pieces first rise, then fall.
    smoke.offsetY[0] += 2 * (t - 10);
    // The outer pieces drift apart by half a pixel a frame. The vertical steps change sign at
    // different times, after t = 7 for the second piece and at t = 7 for the third, which keeps
    // their arcs apart.
    smoke.offsetX[1] -= 2;
    smoke.offsetY[1] += 2 * t - 15;
    smoke.offsetX[2] += 2;
    smoke.offsetY[2] += 2 * (t - 7);
    return EndAt(t, 10);
}

// Glows kept alive by an owner: each turns at its own speed, between a slow and a fast turn
// every 40 frames.
void FieldEffect::InitScatter() {
    static constexpr int kSpeed[3] = {512, -1536, 1536};
    // Set here so that the first update runs before the owner has had a chance to renew it.
    glows.keepAlive = 1;
    for (int i = 0; i < 3; ++i) {
        glows.angle[i] = 0;
        glows.speed[i] = kSpeed[i];
    }
}

int32_t FieldEffect::UpdateScatter() {
    if (!glows.keepAlive) return kFieldEffectEnd;
    // Taken back in each update, so the owner must set it again before the next one or the glows
    // end there.
    glows.keepAlive = 0;
    BlendMode additive(GRP_BLEND_ADD);
    const KezRect source = GameIs16Bit() ? kTurnedCross16 : KezRect{0, 0, 64, 64};
    for (int i = 0; i < 3; ++i) {
        GrpDrawSpriteRotAlpha(ScreenX(x), ScreenY(y), Radians(glows.angle[i]), 64, InGameSlot(kSlotCross0),
                              &source, layer);
        glows.angle[i] += glows.speed[i];
        // At t = 39, 79 and so on the slow and fast speeds change places. The sign is kept, so a
        // glow does not reverse, and its angle runs on without a jump.
        if (t % 40 == 39) {
            const int magnitude = std::abs(glows.speed[i]) == 512 ? 1536 : 512;
            glows.speed[i] = glows.speed[i] < 0 ? -magnitude : magnitude;
        }
    }
    // There is no last frame here; the effect lasts as long as its owner renews it.
    return 0;
}
