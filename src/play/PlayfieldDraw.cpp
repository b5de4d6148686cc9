/*
 * Draws what lies on a playfield: the backing and masks, the grid's cells, and the bubbles moving
 * outside the grid. DrawBacking lays down a depth value over the field, and CBubbleGrid::DrawCells
 * draws only where that value still stands; the 16-bit build cuts with a clip rectangle in a
 * composing plane instead. Grid and pool share the drawers for bubbles, giants, quad blocks and
 * step blocks. Drawing is not passive: it advances animation counters, hover and swing, asks for
 * sounds and moves a broken giant, so each object should be drawn once per frame.
 */
#include "src/play/PlayfieldDraw.h"

#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "src/base/FrameCounters.h"
#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/base/TextureSets.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CPlayerField.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"
#include "src/play/InGameSlots.h"

namespace {

// The 16-bit build's composing of the cells: in the plane on layers 0 (cells and blocks) and 1
// (giants), cut to the rectangle each field's backing stored the frame before, the special stage's
// masks blacked out on layer 2, and the field's part of the plane drawn onto the screen where the
// game's cells lie.
constexpr int kComposeCellLayer16 = 0, kComposeGiantLayer16 = 1, kComposeMaskLayer16 = 2,
              kComposedCellsLayer16 = 32;
constexpr KezRect kWholeScreen16{0, 0, 640, 480};
// Written by DrawBacking and read by the next DrawCells of the same player. Until the first
// backing the whole screen is open.
KezRect s_cellClip16[2] = {kWholeScreen16, kWholeScreen16};

enum : int {
    kSoundQuadHit = 33,
    kSoundStepHit = 34,
};

// The backing writes 200 and the cells are drawn only where the depth equals 200. The masks write
// 150 before the backing, so their pixels never take the 200 and stay free of cells.
constexpr float kCellDepth = 200.0f;
constexpr float kMaskDepth = 150.0f;
constexpr float kDefaultDepth = 100.0f;

struct CellFrame {
    int16_t left, top, right, bottom;
    // How many draws the picture stays, as counted down by StepAnimation.
    int16_t duration;
};

// The colour animation: a long rest, then a short shine.
constexpr CellFrame kColourFrames[] = {{0, 0, 32, 32, 300}, {32, 0, 64, 32, 3},  {64, 0, 96, 32, 3},
                                       {0, 32, 32, 64, 3},  {32, 32, 64, 64, 3}, {64, 32, 96, 64, 3}};
constexpr CellFrame kBottomPopFrames[] = {{0, 0, 32, 32, 300}, {32, 0, 64, 32, 2},  {64, 0, 96, 32, 2},
                                          {0, 32, 32, 64, 2},  {32, 32, 64, 64, 2}, {64, 32, 96, 64, 2}};
constexpr CellFrame kAlternateFrames[] = {{0, 0, 32, 32, 3},  {32, 0, 64, 32, 3},  {64, 0, 96, 32, 3},
                                          {0, 32, 32, 64, 3}, {32, 32, 64, 64, 3}, {64, 32, 96, 64, 3}};
constexpr CellFrame kSmallFrames[] = {{0, 0, 16, 16, 1}};
constexpr CellFrame kSingleFrames[] = {{0, 0, 32, 32, 1}};
constexpr CellFrame kGiantFrames[] = {{0, 0, 96, 96, 1}, {0, 0, 96, 96, 1}, {0, 0, 96, 96, 1}};

// The bomb flickers twenty times, then burns down.
constexpr std::array<CellFrame, 43> MakeBombFrames() {
    std::array<CellFrame, 43> t{};
    for (int i = 0; i < 20; ++i) {
        t[2 * i] = {0, 0, 32, 32, 2};
        t[2 * i + 1] = {32, 0, 64, 32, 1};
    }
    t[40] = {0, 32, 32, 64, 3};
    t[41] = {32, 32, 64, 64, 3};
    t[42] = {64, 32, 96, 64, 3};
    return t;
}
constexpr std::array<CellFrame, 43> kBombFrames = MakeBombFrames();

// The colour-taking bubble cycles its lower pictures three times, then shines through its upper.
constexpr std::array<CellFrame, 18> MakeColourTakeFrames() {
    constexpr int16_t kLower[4][2] = {{0, 64}, {32, 64}, {0, 96}, {32, 96}};
    constexpr int16_t kUpper[6][2] = {{0, 0}, {32, 0}, {64, 0}, {0, 32}, {32, 32}, {64, 32}};
    std::array<CellFrame, 18> t{};
    for (int i = 0; i < 12; ++i) {
        const int16_t x = kLower[i % 4][0], y = kLower[i % 4][1];
        t[i] = {x, y, static_cast<int16_t>(x + 32), static_cast<int16_t>(y + 32), 6};
    }
    for (int i = 0; i < 6; ++i) {
        const int16_t x = kUpper[i][0], y = kUpper[i][1];
        t[12 + i] = {x, y, static_cast<int16_t>(x + 32), static_cast<int16_t>(y + 32), 2};
    }
    return t;
}
constexpr std::array<CellFrame, 18> kColourTakeFrames = MakeColourTakeFrames();

using FrameTable = std::span<const CellFrame>;

bool HasColourAnimation(int kind) {
    return (kind >= 0 && kind < 8) || KindClass(kind) == kClassGiantPart;
}

// The kind's own table, never longer than the count its kind info gives.
FrameTable KindFrames(int kind) {
    FrameTable t;
    if (HasColourAnimation(kind)) {
        t = kColourFrames;
    } else if (KindClass(kind) == kClassSmall) {
        t = kSmallFrames;
    } else if (KindClass(kind) == kClassGiantCentre) {
        t = kGiantFrames;
    } else if (kind == kKindColourBomb) {
        t = kBombFrames;
    } else if (kind == kKindColourTake) {
        t = kColourTakeFrames;
    } else if (kind == kKindBottomPop) {
        t = kBottomPopFrames;
    } else if (kind == kKindSpecial || kind == kKindPiercing || kind == kKindCeilingBlock) {
        t = kSingleFrames;
    }
    const int info = KindInfo(kind).frameCount;
    // A count of 0 leaves an empty table, for which the drawers below show nothing; a negative
    // count leaves the table whole.
    if (info >= 0 && static_cast<size_t>(info) < t.size()) t = t.first(static_cast<size_t>(info));
    return t;
}

// -1 for kinds that have a drawer of their own (giants, quad and step blocks) and for those
// without a picture.
int SlotOfKind3D(int kind) {
    if (kind >= 0 && kind < 8) return kSlotBubble + kind;
    if (KindClass(kind) == kClassSmall) return kSlotSmallBubble + (kind - kKindSmallFirst);
    switch (kind) {
        case kKindColourBomb:
            return kSlotBomb;
        case kKindSpecial:
            return kSlotSpecial;
        case kKindColourTake:
            return kSlotColourTake;
        case kKindPiercing:
            return kSlotPiercing;
        case kKindCeilingBlock:
            return kSlotCeilingBlock;
        case kKindBottomPop:
            return kSlotBottomPop;
        default:
            return -1;
    }
}

int SlotOfKind(int kind) {
    const int slot = SlotOfKind3D(kind);
    // The -1 must not go through InGameSlot: in the 16-bit build it would come back as slot 0.
    return slot < 0 ? slot : InGameSlot(slot);
}

bool HasGreyLook(int kind) {
    return (KindProps(kind) & kPropGreyLook) != 0;
}

// The fixed picture of a lost field's cell; false for kinds that keep their frame.
bool GreyFrame(int kind, KezRect* source) {
    if ((kind >= 0 && kind < 8) || kind == kKindColourTake) {
        *source = {96, 0, 128, 32};
        return true;
    }
    if (kind == kKindColourBomb) {
        *source = {64, 0, 96, 32};
        return true;
    }
    return false;
}

// One step of a cell's animation; a grey cell stands still.
void StepAnimation(BubbleCell& cell, FrameTable table, bool frozen) {
    const int count = static_cast<int>(table.size());
    if (count == 0) return;
    // The same cell can be drawn from tables of different lengths, so its frame may lie outside
    // the present one.
    if (cell.frame < 0 || cell.frame >= count) cell.frame = 0;
    // -2 asks for a fresh start at the first picture.
    if (cell.frameTimer == -2) {
        cell.frame = 0;
        cell.frameTimer = table[0].duration;
    } else if (cell.frameTimer <= 0) {
        if (!frozen) cell.frame = static_cast<int16_t>((cell.frame + 1) % count);
        // The draw that changes the picture counts as its first, hence the - 1: a duration of 3
        // sets 2, then 1 and 0 follow, and the fourth draw moves on.
        cell.frameTimer = static_cast<int16_t>(table[static_cast<size_t>(cell.frame)].duration - 1);
    } else if (!frozen) {
        cell.frameTimer -= 1;
    }
}

KezRect SourceOf(const CellFrame& f) {
    return {f.left, f.top, f.right, f.bottom};
}

// A sprite dimension scaled by a 20-bit fraction, whole pixels.
int Scaled(int pixels, int32_t scale) {
    return static_cast<int>((static_cast<int64_t>(pixels) * scale) >> 20);
}

int OriginX(const CPlayerField* field) {
    return field ? field->originX : 0;
}
int OriginY(const CPlayerField* field) {
    return field ? field->originY : 0;
}

SpritePart Part(int width, int height, KezRect source, int alpha) {
    return {width, height, source.left, source.top, source.right, source.bottom, alpha};
}

// The cells of the grid that have no drawer of their own.
void DrawGridCell(BubbleCell& cell, const CPlayerField& field, int layer) {
    const int kind = cell.kind;
    const CellKindInfo& info = KindInfo(kind);
    // Kinds without a grey look keep their colours on a lost field, but a grey flag still stops
    // their animation below.
    const bool greyLook = cell.grey && HasGreyLook(kind);
    const FrameTable table = KindFrames(kind);
    StepAnimation(cell, table, cell.grey != 0);
    const int slot = SlotOfKind(kind);
    if (slot < 0 || table.empty()) return;
    // A cell that has turned grey no longer shakes with its field.
    const int shake = greyLook ? 0 : field.shakeX;
    // Positions are in 1/16 px from the screen's middle, (320, 240).
    const int px = (cell.knockX + cell.x + shake + field.originX) / 16 + 320;
    const int py = (cell.knockY + cell.y + field.originY) / 16 + 240;
    KezRect source = SourceOf(table[static_cast<size_t>(cell.frame)]);
    if (kind == kKindCeilingBlock) {
        // Each block runs the same four-frame loop from its own phase.
        const uint32_t t =
            static_cast<uint32_t>(static_cast<int32_t>(cell.phase)) + static_cast<uint32_t>(g_updateCount);
        const int x = 32 * static_cast<int>((t >> 3) & 3);
        source = {x, 0, x + 32, 32};
    } else if (greyLook) {
        GreyFrame(kind, &source);
    }
    GrpDrawSpriteBox(px, py, Scaled(info.spriteWidth, cell.scaleX), Scaled(info.spriteHeight, cell.scaleY),
                     slot, &source, layer);
}

// The step block's burst by press frame: (w, h) in 1/16 px.
constexpr std::array<std::array<int16_t, 2>, 59> MakeBurstSizes() {
    constexpr int16_t kWobble[16][2] = {
        {976, 896}, {928, 768}, {880, 640}, {832, 512}, {880, 640}, {928, 768}, {976, 896}, {1024, 1024},
        {896, 976}, {768, 928}, {640, 880}, {512, 832}, {640, 880}, {768, 928}, {896, 976}, {1024, 1024}};
    std::array<std::array<int16_t, 2>, 59> t{};
    for (int i = 0; i < 6; ++i)
        t[i] = {static_cast<int16_t>(704 + 64 * i), static_cast<int16_t>(704 + 64 * i)};
    for (int i = 0; i < 48; ++i) t[6 + i] = {kWobble[i % 16][0], kWobble[i % 16][1]};
    constexpr int16_t kShrink[5] = {960, 896, 832, 768, 704};
    for (int i = 0; i < 5; ++i) t[54 + i] = {kShrink[i], kShrink[i]};
    return t;
}
constexpr std::array<std::array<int16_t, 2>, 59> kBurstSizes = MakeBurstSizes();
constexpr int kPressFrames = 59;
// Eight flash pictures, 3 draws each.
constexpr int kQuadFlashFrames = 24;

// The face sheet of the giants: the hovering faces, then two hop faces.
constexpr KezRect kGiantFaces[6] = {{0, 0, 80, 64},     {80, 0, 160, 64},  {0, 64, 80, 128},
                                    {80, 64, 160, 128}, {160, 0, 240, 56}, {160, 56, 240, 112}};
// In 1/16 px, added to the face's height before the division by 16.
constexpr int kGiantFaceDrop[6] = {0, 4, 4, 4, 4, 4};
constexpr int kGiantRest = 96;
constexpr int kSwingSteps = 30;
constexpr int kHoverPhases = 90;
// 90 hover phases at 16 hop units each; the hop keeps the hover phase in this finer scale.
constexpr int kHopEnd = 1440;

// The special stages' masked areas {x, y, width, height} from player 1's field origin.
struct MaskRect {
    int16_t x, y, width, height;
};
constexpr MaskRect kMask0[] = {
    {0, 0, 1280, 2592}, {4352, 0, 1280, 2592}, {1280, 0, 768, 1296}, {3584, 0, 768, 1296}};
constexpr MaskRect kMask1[] = {
    {0, 0, 1024, 8192}, {1024, 0, 2048, 1296}, {3072, 0, 2560, 2592}, {7680, 0, 1024, 8192}};
constexpr MaskRect kMask2[] = {
    {0, 0, 1024, 8192}, {1024, 0, 512, 3888}, {4096, 0, 512, 3888}, {4608, 0, 1024, 8192}};
constexpr MaskRect kMask3[] = {{0, 0, 8704, 2592},
                               {0, 2592, 1280, 8192},
                               {7424, 2592, 1280, 8192},
                               {1280, 2592, 768, 432},
                               {6656, 2592, 768, 432}};
constexpr MaskRect kMask4[] = {{1792, 0, 512, 3456}};
constexpr MaskRect kMask5[] = {{0, 0, 1792, 3456}};
constexpr MaskRect kMask6[] = {{1024, 0, 512, 3888}, {2560, 0, 512, 3888}};
// Two staircases of 256-wide columns: the left one gets shorter by 432 per column, from 2592 to
// 432, and the right one grows back the same way.
constexpr std::array<MaskRect, 12> MakeMask7() {
    std::array<MaskRect, 12> t{};
    for (int i = 0; i < 6; ++i) {
        t[i] = {static_cast<int16_t>(256 * i), 0, 256, static_cast<int16_t>(2592 - 432 * i)};
        t[6 + i] = {static_cast<int16_t>(2560 + 256 * i), 0, 256, static_cast<int16_t>(432 * (i + 1))};
    }
    return t;
}
constexpr std::array<MaskRect, 12> kMask7 = MakeMask7();
constexpr MaskRect kMask10[] = {{1024, 0, 512, 3888}, {2560, 0, 512, 3888}, {4096, 0, 512, 3888}};
constexpr MaskRect kMask11[] = {{1536, 0, 512, 3888}, {3584, 0, 512, 3888}};
constexpr MaskRect kMask14[] = {
    {1536, 0, 512, 3888}, {3328, 0, 512, 3888}, {4864, 0, 512, 3888}, {6656, 0, 512, 3888}};
// The same staircases with ten columns a side, from 4320 down to 432 and up again.
constexpr std::array<MaskRect, 20> MakeMask15() {
    std::array<MaskRect, 20> t{};
    for (int i = 0; i < 10; ++i) {
        t[i] = {static_cast<int16_t>(256 * i), 0, 256, static_cast<int16_t>(4320 - 432 * i)};
        t[10 + i] = {static_cast<int16_t>(6144 + 256 * i), 0, 256, static_cast<int16_t>(432 * (i + 1))};
    }
    return t;
}
constexpr std::array<MaskRect, 20> kMask15 = MakeMask15();

// By special stage; 8, 9, 12 and 13 repeat 0, 2, 3 and 1.
const std::span<const MaskRect> kMasks[16] = {kMask0, kMask1, kMask2,  kMask3, kMask4,  kMask5,
                                              kMask6, kMask7, kMask0,  kMask2, kMask10, kMask11,
                                              kMask3, kMask1, kMask14, kMask15};

// The backing's alpha of 1P PUZZLE courses 1 and 2, by area.
constexpr uint8_t kBackingAlpha[2][27] = {
    {90, 80, 64, 64,  75, 74, 80, 60, 70, 70, 75, 90, 90, 75,
     75, 75, 75, 128, 90, 50, 70, 64, 40, 75, 75, 50, 64},
    {70, 75, 75, 80, 90,  90, 50, 64, 80, 40, 75, 75, 75, 50,
     75, 64, 75, 74, 128, 75, 64, 90, 70, 60, 64, 90, 75},
};
constexpr int kBackingDefaultAlpha = 64;

const GrpColor kBlack{0, 0, 0};

}  // namespace

// A push out and back with a squash along it. The offset climbs to 160 (10 px) at step 9 and is
// gone by step 19; the sizes swing from 96 to 86 and 106, then the other way round, and are back
// at 96 on step 29. Direction 0 at step 4 gives {-80, 0, 91, 101}. Slanted directions add a
// quarter of the push vertically, and the two upright ones swap width and height.
SwingStep GiantSwingStep(int direction, int s) {
    const int big = s <= 9 ? 16 * (s + 1) : (s <= 18 ? 16 * (19 - s) : 0);
    const int small = big / 4;
    const int a = s <= 9 ? 95 - s : (s <= 19 ? 86 + 2 * (s - 9) : 106 - (s - 19));
    const int b = s <= 9 ? 97 + s : (s <= 19 ? 106 - 2 * (s - 9) : 86 + (s - 19));
    switch (direction & 7) {
        case 0:
            return {-big, 0, a, b};
        case 1:
            return {-big, -small, a, b};
        case 2:
            return {0, -big, b, a};
        case 3:
            return {big, -small, a, b};
        case 4:
            return {big, 0, a, b};
        case 5:
            return {big, small, a, b};
        case 6:
            return {0, big, b, a};
        default:
            return {-big, small, a, b};
    }
}

// Each call moves the cell's animation on by one, even for a grey cell. Without a field, x and y
// count straight from the screen's middle. Here only the eight colours get the grey picture; other
// kinds keep their current frame.
void DrawBubbleSprite(BubbleCell& cell, const CPlayerField* field, int x, int y, int layer, int alpha,
                      bool alternate) {
    const int kind = cell.kind;
    if (!IsSolidKind(kind)) return;
    const CellKindInfo& info = KindInfo(kind);
    // The alternate table is the colour animation's: kinds with sheets of another layout (the
    // bomb, the colour-taking bubble) keep their own, so no table is read past its end.
    const FrameTable table =
        alternate && HasColourAnimation(kind) ? FrameTable(kAlternateFrames) : KindFrames(kind);
    StepAnimation(cell, table, false);
    const int slot = SlotOfKind(kind);
    if (slot < 0 || table.empty()) return;
    const int px = (x + OriginX(field)) / 16 + 320;
    const int py = (y + OriginY(field)) / 16 + 240;
    KezRect source = SourceOf(table[static_cast<size_t>(cell.frame)]);
    if (cell.grey && kind >= 0 && kind < 8) GreyFrame(kind, &source);
    GrpDrawSpriteBoxAlpha(px, py, Scaled(info.spriteWidth, cell.scaleX),
                          Scaled(info.spriteHeight, cell.scaleY), alpha, slot, &source, layer);
}

void DrawCellBubble(BubbleCell& cell, const CPlayerField* field, int x, int y, int layer) {
    DrawBubbleSprite(cell, field, x, y, layer, 128, false);
}

void DrawCellBubbleAlt(BubbleCell& cell, const CPlayerField* field, int x, int y, int layer) {
    DrawBubbleSprite(cell, field, x, y, layer, 128, true);
}

void DrawPiercingBubble(BubbleCell& cell, const CPlayerField* field, int x, int y, int layer, int angle,
                        int glowLayer) {
    DrawCellBubble(cell, field, x, y, layer);
    if (cell.kind != kKindPiercing) return;
    // Sixteen glow steps of two draws each; steps 5-10 are dark.
    const int g = (cell.glowStep / 2) & 15;
    // This must come before the return below, or the glow would never leave its dark steps.
    cell.glowStep += 1;
    if (g >= 5 && g <= 10) return;
    const int picture = g < 5 ? g : g - 6;
    const int sx = 32 * (picture % 4), sy = 32 * (picture / 4);
    // The scale gives the size in 1/16 px here: 1 << 20 becomes 512, which is 32 px.
    const int size = static_cast<int>((static_cast<int64_t>(cell.scaleX) * 32) >> 16);
    const SpritePart part = Part(size, size, {sx, sy, sx + 32, sy + 32}, 128);
    DrawPartRot(x + OriginX(field), y + OriginY(field), angle, InGameSlot(kSlotPiercing), &part, glowLayer);
}

void DrawQuadBlock(BubbleCell& cell, const CPlayerField& field, int x, int y, int layer) {
    const int ox = x + field.originX, oy = y + field.originY;
    // Places quarter q: bit 0 picks the column and the upper bit the row, so q = 3 lies at +128,
    // +128 from the block's position. Pictures are counted along the sheet's rows.
    auto box = [&](int q, int slot, int picture, int sheetRowLength) {
        const int sx = 16 * (picture % sheetRowLength), sy = 16 * (picture / sheetRowLength);
        const SpritePart part = Part(256, 216, {sx, sy, sx + 16, sy + 13}, 128);
        DrawPart(ox + 256 * (q & 1) - 128, oy + 216 * (q / 2) - 88, slot, &part, layer);
    };
    for (int q = 0; q < 4; ++q) {
        const int e = cell.quarterContent[q];
        // Contents 1-4 on the sheet's top row, 5-7 below.
        if (e >= 1 && e <= 7) box(q, InGameSlot(kSlotQuad), e - 1, 4);
    }
    // The flashes are added in a second pass, over contents that have all been drawn. The blend
    // mode is shared by later drawing and has to go back to normal at the end.
    g_grpRenderState.blend = GRP_BLEND_ADD;
    for (int q = 0; q < 4; ++q) {
        int16_t& counter = cell.quarterCounter[q];
        // A negative counter means no hit. A hit starts at 0, and the counter comes to rest at 24,
        // where nothing more is drawn.
        if (counter < 0 || counter >= kQuadFlashFrames) continue;
        // The sound comes once per hit because the counter leaves 0 in this same pass.
        if (counter == 0) FieldEvents().RequestSE(kSoundQuadHit);
        // The 16-bit build has no flash to add; the hit still sounds and counts.
        if (!GameIs16Bit()) box(q, kSlotQuadFlash, counter / 3, 4);
        counter += 1;
    }
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
}

void DrawStepBlock(BubbleCell& cell, const CPlayerField& field, int x, int y, int layer) {
    // A negative layer asks for the block's own three layers, with the burst behind the block and
    // the sign in front. With a layer given, the three share it.
    const int kBurstLayer = layer < 0 ? 34 : layer, kBlockLayer = layer < 0 ? 35 : layer,
              kSignLayer = layer < 0 ? 36 : layer;
    const int ox = x + field.originX, oy = y + field.originY;
    const KezRect sign = cell.kind == kKindStepUp ? KezRect{80, 0, 96, 16} : KezRect{64, 16, 80, 32};
    const SpritePart signPart = Part(256, 256, sign, 128);
    int16_t& counter = cell.quarterCounter[0];
    // Not pressed: the plain block and its sign, with no counter running.
    if (counter < 0) {
        const SpritePart block = Part(640, 640, {32, 0, 72, 40}, 128);
        DrawPart(ox, oy, InGameSlot(kSlotStepBlock), &block, kBlockLayer);
        DrawPart(ox, oy, InGameSlot(kSlotStepSign), &signPart, kSignLayer);
        return;
    }
    // Keeps the index into the burst table valid.
    if (counter >= kPressFrames) counter = kPressFrames - 1;
    if (counter == 0) FieldEvents().RequestSE(kSoundStepHit);
    const SpritePart pressed = Part(640, 640, {72, 0, 112, 40}, 128);
    DrawPart(ox, oy, InGameSlot(kSlotStepBlock), &pressed, kBlockLayer);
    const int w = kBurstSizes[counter][0], h = kBurstSizes[counter][1];
    // The sheet holds the left half only; the right one reads it with left and right swapped. At
    // frame 0 each half is 352 wide and centred 176 off the middle, and the right one moves 16 (1
    // px) inward over the seam.
    const SpritePart left = Part(w / 2, h, {0, 0, 32, 64}, 128);
    const SpritePart right = Part(w / 2, h, {32, 0, 0, 64}, 128);
    DrawPart(ox - w / 4, oy, InGameSlot(kSlotStepBlock), &left, kBurstLayer);
    DrawPart(ox + w / 4 - 16, oy, InGameSlot(kSlotStepBlock), &right, kBurstLayer);
    // The sign blinks two draws off, two on: it shows at 2, 3, 6, 7 and so on.
    if (counter & 2) DrawPart(ox, oy, InGameSlot(kSlotStepSign), &signPart, kSignLayer);
    counter += 1;
    // Back to -1, so the next draw shows the block at rest.
    if (counter == kPressFrames) counter = -1;
}

namespace {

// The face a giant shows and its hover, one step of its hop or hover on: the state runs on in
// every build, whether the face is drawn or not.
struct GiantFace {
    int face;
    int dy;  // 1/16 px
};
// The hover is a steady rise and fall over 90 steps: dy goes from 176 down to -176 for e = 0 to 44
// and back up to 176 at 89. While hopping the phase counts in sixteenths and gains 8 a call, so it
// runs at half a step per draw.
GiantFace StepGiantHover(BubbleCell& cell) {
    int e;
    int face;
    const bool hopEnds = cell.hopping && cell.hoverPhase + 8 >= kHopEnd;
    if (hopEnds) cell.hopping = 0;
    if (cell.hopping) {
        e = cell.hoverPhase >> 4;
        // The two hop faces take turns every 6 steps, 12 draws.
        face = 4 + (e % 12 >= 6 ? 1 : 0);
        cell.hoverPhase += 8;
    } else {
        // On the draw that ends the hop the phase is still in sixteenths and needs the shift: 1432
        // shows e = 89. The modulo below brings it back into 0 to 89, here to 83.
        e = hopEnds ? cell.hoverPhase >> 4 : cell.hoverPhase;
        // Faces 0 to 2 for 5 steps each while rising, face 3 all the way down.
        face = e >= 45 ? 3 : (e % 15) / 5;
        cell.hoverPhase = (cell.hoverPhase + 1) % kHoverPhases;
    }
    return {face, 8 * (e >= 45 ? e - 67 : 22 - e)};
}

}  // namespace

// Takes up a requested swing, works out this draw's offset and size, then draws body, gloss and
// face. For a giant, scaleX and scaleY hold pixels, 96 at rest, and not the 20-bit fraction that
// other cells keep there.
void DrawGiantBubble(BubbleCell& cell, const CPlayerField& field, int x, int y, int layer) {
    x += field.originX;
    y += field.originY;
    if (cell.swingRequest) {
        cell.swingRequest = 0;
        cell.swinging = 1;
        cell.swingStep = 0;
        cell.hopping = 1;
        // A full turn is 1 << 20, so a shift by 17 gives eight sectors. Taking off 0x70000 centres
        // sector 0 on half a turn: 0x80000 gives 0, and 0x40000 gives -2, which the mask makes 6.
        cell.swingDirection = ((cell.swingAngle - 0x70000) >> 17) & 7;
        // A giant in the rising half is moved to the mirrored phase of the falling half, close to
        // the same height, so the hop begins going down. Phase 10 becomes 80 * 16 = 1280.
        cell.hoverPhase = (cell.hoverPhase >= 45 ? cell.hoverPhase : kHoverPhases - cell.hoverPhase) * 16;
        // One quarter turn in two gives 1, which mirrors the face below.
        cell.swingSide = (cell.swingAngle >> 18) & 1;
    }
    int width = kGiantRest, height = kGiantRest;
    if (cell.swinging) {
        const int s = cell.swingStep;
        if (s >= kSwingSteps) {
            // The last step has left both scales at 96, so the change to the resting size is not
            // seen.
            cell.swinging = 0;
            width = cell.scaleX;
            height = cell.scaleY;
        } else {
            const SwingStep step = GiantSwingStep(cell.swingDirection, s);
            x += step.x;
            y += step.y;
            width = cell.scaleX = step.width;
            height = cell.scaleY = step.height;
            cell.swingStep = s + 1;
        }
    }

    const bool grey = cell.grey && HasGreyLook(cell.kind);
    const int shake = grey ? 0 : field.shakeX;
    const FrameTable bodies = KindFrames(cell.kind);
    // The 16-bit build draws one opaque body, the gloss picture's low-resolution copy, and no face.
    if (GameIs16Bit()) {
        if (!bodies.empty()) {
            const SpritePart body = Part(width * 16, height * 16, SourceOf(bodies[0]), 128);
            const int bodySlot = grey ? kSlotGreyGiant + 1 : kSlotGiantBody + 2 * (cell.kind & 7) + 1;
            DrawPart(grey ? x : x + shake, y, InGameSlot(bodySlot), &body, layer);
        }
        // No face is shown, but the phase must still run: it is part of the state that builds are
        // compared by.
        StepGiantHover(cell);
        return;
    }
    // First the opaque body, then the gloss at half alpha with the highlight added on top. Colour
    // 3 takes slots 56 and 57; a grey giant takes 66 and 67 and spreads them two layers apart.
    for (size_t d = 0; d < 2 && d < bodies.size(); ++d) {
        const SpritePart body = Part(width * 16, height * 16, SourceOf(bodies[d]), d == 0 ? 128 : 64);
        const int bodyX = grey ? x : x + shake;
        const int bodySlot = grey ? kSlotGreyGiant + d : kSlotGiantBody + 2 * (cell.kind & 7) + d;
        DrawPart(bodyX, y, bodySlot, &body, grey ? layer + 2 * d : layer + d);
        if (d == 1) {
            g_grpRenderState.blend = GRP_BLEND_ADD;
            DrawPart(bodyX, y, kSlotGiantFlash, &body, layer + (grey ? 2 : 1));
            g_grpRenderState.blend = GRP_BLEND_NORMAL;
        }
    }

    const GiantFace hover = StepGiantHover(cell);
    KezRect source = kGiantFaces[hover.face];
    if (cell.swingSide == 1) std::swap(source.left, source.right);
    // The face goes by the swing's offset and shake but keeps its own size while the body is
    // squashed.
    GrpDrawSprite((x + shake) / 16 + 320, (y + hover.dy + kGiantFaceDrop[hover.face]) / 16 + 240,
                  kSlotGiantFace, &source, layer);
}

void DrawTargetRing(const CPlayerField& field, int x, int y, int layer) {
    const SpritePart ring = Part(48 * 16, 48 * 16, {0, 0, 48, 48}, 128);
    DrawPart(x + field.originX, y + field.originY + 96, InGameSlot(kSlotTargetRing), &ring, layer);
}

void DrawStageOutline() {
    const int stage = g_stage.specialStage;
    // No special stage, or one beyond the sixteen mask lists: there is nothing to cover.
    if (stage < 0 || stage >= 16) return;
    const CPlayerField& first = g_playerField[0];
    // The 16-bit build blacks the masks out of its composed cells instead, black being the key.
    const bool compose = GameIs16Bit();
    if (compose) g_grpRenderState.targetPlane = kComposePlane16;
    // Black added to the screen changes no colour, so in the 3D build the mask leaves just its
    // depth behind.
    g_grpRenderState.blend = GRP_BLEND_ADD;
    g_grpRenderState.depth = GRP_DEPTH_TEST_WRITE;
    g_grpRenderState.depthValue = kMaskDepth;
    for (const MaskRect& m : kMasks[stage]) {
        // The shift rounds down for positions left of the middle as well, where a division would
        // round toward it. 319 is the same left edge that DrawBacking uses.
        const int left = ((first.originX + m.x) >> 4) + 319;
        const int top = ((first.originY + m.y) >> 4) + 240;
        const KezRect r{left, top, left + (m.width >> 4), top + (m.height >> 4)};
        GrpFillRect(&r, 128, &kBlack, compose ? kComposeMaskLayer16 : kBackingLayer);
    }
    // The render state is shared, so each value touched above goes back to its default before
    // other drawing follows.
    g_grpRenderState.targetPlane = -1;
    g_grpRenderState.depthValue = kDefaultDepth;
    g_grpRenderState.depth = GRP_DEPTH_OFF;
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
}

void CBubbleGrid::DrawCells() {
    if (!owner || !cells) return;
    const CPlayerField& field = *owner;
    // Passes only where the backing's 200 is in place, which cuts the cells to the field and out
    // of the masks in one test.
    g_grpRenderState.depth = GRP_DEPTH_EQUAL;
    g_grpRenderState.depthValue = kCellDepth;
    int cellLayer = g_stage.lost ? kLostCellLayer : kCellLayer;
    int giantLayer = g_stage.lost ? kLostGiantLayer : kGiantLayer;
    // Leaves the step blocks on their own three layers; composing needs them in the plane with the
    // other cells.
    int stepLayer = -1;
    // The 16-bit build cannot mask by depth: it composes the cells in its plane, cut to the field.
    const bool compose = GameIs16Bit();
    const KezRect& clip = s_cellClip16[field.player & 1];
    if (compose) {
        cellLayer = stepLayer = kComposeCellLayer16;
        giantLayer = kComposeGiantLayer16;
        // The clip changes are queued along with the draws, so they have to be issued around them
        // in this order: set, draw, then open again below.
        for (int layer : {cellLayer, giantLayer}) GrpSetClipRectQueued(kComposePlane16, &clip, layer);
        g_grpRenderState.targetPlane = kComposePlane16;
        GrpFillRect(&clip, 128, &kBlack, cellLayer);  // last frame's cells off: black is the key
    }
    // The battle types' ceiling row is the fixed row of blocks above the field.
    const int firstRow = IsBattleType(g_stage.gameType) ? 1 : 0;
    for (int r = firstRow; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            BubbleCell& cell = At(c, r);
            const int kind = cell.kind;
            const uint32_t cls = KindClass(kind);
            if (cls == kClassGiantCentre) {
                DrawGiantBubble(cell, field, cell.x, cell.y, giantLayer);
            } else if (kind == kKindQuadBlock) {
                DrawQuadBlock(cell, field, cell.x, cell.y, cellLayer);
            } else if (kind == kKindStepUp || kind == kKindStepDown) {
                DrawStepBlock(cell, field, cell.x, cell.y, stepLayer);
            } else if (cls != kClassGiantPart && IsValidCellKind(kind) && kind < kKindEmpty) {
                DrawGridCell(cell, field, cellLayer);
            }
        }
    }
    if (compose) {
        g_grpRenderState.targetPlane = -1;
        for (int layer : {cellLayer, giantLayer})
            GrpSetClipRectQueued(kComposePlane16, &kWholeScreen16, layer);
        // Source and target are the same rectangle, so the cells appear where they were composed.
        GrpDrawSpriteRect(&clip, kComposePlane16, &clip, kComposedCellsLayer16);
    }
    g_grpRenderState.depth = GRP_DEPTH_OFF;
    g_grpRenderState.depthValue = kDefaultDepth;
}

void CBubblePool::Draw() {
    if (!owner) return;
    const CPlayerField& field = *owner;
    for (MovingBubble& m : objects) {
        BubbleCell& cell = m.cell;
        const int t = m.counter;
        switch (m.type) {
            case kMoverShot:
            case kMoverFall:
            case kMoverPopped:
            case kMoverAttack:
            case kMoverCollect: {
                const int kind = cell.kind;
                if (KindClass(kind) == kClassGiantCentre) {
                    DrawGiantBubble(cell, field, m.x, m.y, kPoolLayer);
                } else if (kind == kKindQuadBlock) {
                    DrawQuadBlock(cell, field, m.x, m.y, kPoolLayer);
                } else if (kind == kKindStepUp || kind == kKindStepDown) {
                    // No layer is passed, so a moving step block uses the drawer's default for it.
                    DrawStepBlock(cell, field, m.x, m.y);
                } else if (kind == kKindCeilingBlock) {
                    // a ceiling block carried off the field is not shown
                } else if (kind == kKindPiercing) {
                    // The glow is turned a quarter turn further than the direction of flight.
                    DrawPiercingBubble(cell, &field, m.x, m.y, kPoolLayer, m.angle + 0x40000, kPoolGlowLayer);
                } else {
                    DrawCellBubble(cell, &field, m.x, m.y, kPoolLayer);
                }
                if (m.type == kMoverAttack) DrawTargetRing(field, m.x, m.y, kPoolLayer);
                break;
            }
            case kMoverBlockBreak: {
                // Shrinks from full size at t = 0 to half at 16 and nothing at 32. The alpha holds
                // at 128 until 16 and then falls to 0 at 32, with 64 at t = 24. Both expect the
                // mover to be gone after that.
                cell.scaleX = cell.scaleY = (32 - t) << 15;
                const int alpha = t <= 16 ? 128 : 128 + (16 - t) * 128 / 16;
                DrawBubbleSprite(cell, &field, m.x, m.y, kPoolLayer, alpha, false);
                break;
            }
            case kMoverGiantBreak: {
                if (t >= 64) break;
                // The drawing carries the broken giant: a sway of 32 frames as it sinks.
                m.x += TruncToInt(32.0 * std::cos(AngleToRadians(t * 32768)));
                m.y += 8;
                if (GameIs16Bit()) break;  // it moves, but the 16-bit build draws no broken giant
                // The four hovering faces take turns, 12 frames each. The alpha stays at 64 for
                // the first half and then fades: 32 at t = 48.
                const int f = (t % 48) / 12;
                const int alpha = t < 32 ? 64 : 64 + (32 - t) * 64 / 32;
                const SpritePart face = Part(80 * 16, 64 * 16, kGiantFaces[f], alpha);
                const int x = m.x + field.originX, y = m.y + field.originY + kGiantFaceDrop[f];
                DrawPart(x, y, kSlotGiantFace, &face, kGiantBreakLayer);
                const SpritePart crack = Part(64 * 16, 40 * 16, {0, 0, 64, 40}, alpha);
                DrawPart(x, y - 512, kSlotGiantCrack, &crack, kGiantBreakLayer);
                break;
            }
            case kMoverSparkle:
                // A sparkle drops one layer per frame as it fades, so younger ones lie over older
                // ones. The alpha is 64 at t = 5 and 0 at t = 10.
                DrawBubbleSprite(cell, &field, m.x, m.y, kSparkleLayer - t, 128 - t * 128 / 10, true);
                break;
            default:
                break;
        }
    }
}

void CPlayerField::DrawBacking() {
    // The masks have to come before the backing, whose deeper value would otherwise already fill
    // their area.
    DrawStageOutline();
    // A layout outside 0 to 6 falls back to the first one.
    const FieldLayout& l = kFieldLayouts[layout >= 0 && layout < 7 ? layout : 0];
    const int left = l.x + 319, top = l.y + 240;
    const KezRect r{left, top, left + l.width, top + l.height};
    // The 16-bit build cannot shade: the field shows the whole-screen picture behind it as it is,
    // and the rectangle cuts the cells of the next frame.
    if (GameIs16Bit()) {
        s_cellClip16[player & 1] = r;
        return;
    }
    int alpha = kBackingDefaultAlpha;
    if (g_stage.gameType == kGame1PPuzzle && (g_stage.course == 1 || g_stage.course == 2) &&
        g_stage.area >= 0 && g_stage.area < 27)
        alpha = kBackingAlpha[g_stage.course - 1][g_stage.area];
    // This write is what the cells' depth test looks for: without it DrawCells would show nothing
    // in the 3D build. The alpha only sets how dark the field looks.
    g_grpRenderState.depth = GRP_DEPTH_TEST_WRITE;
    g_grpRenderState.depthValue = kCellDepth;
    GrpFillRect(&r, alpha, &kBlack, kBackingLayer);
    g_grpRenderState.depth = GRP_DEPTH_OFF;
    g_grpRenderState.depthValue = kDefaultDepth;
}
