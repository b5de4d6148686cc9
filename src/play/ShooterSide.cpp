// The player's side of the screen: the launcher assembly, the current and the next bubble, the
// lamp, the character's two actors with their motions and effects, and the shooter's effect pool.
// The actors' states, frames and particles are match state: they advance here in every update,
// and the particles of characters 5 and 8 draw Random.
#include "src/play/ShooterSide.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GameRandom.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"
#include "src/play/CharacterArt.h"
#include "src/play/InGameSlots.h"
#include "src/play/PlayfieldDraw.h"

namespace {

// SideLayer picks among the first three for the actors and their effects as the match state
// changes. The launcher parts, the two bubbles and the lamp keep fixed layers, apart from the
// small-shot choices for the cap and the next bubble.
enum : int {
    kPlayLayer = 52,
    kRoundOverLayer = 107,
    kContinueLayer = 128,
    kBaseLayer = 47,
    kArrowLayer = 57,
    kArrowBackLayer = 56,
    kGearLayer = 49,
    kCrankLayer = 48,
    kDiscLayer = 30,
    kCapLayer = 62,
    kSmallShotCapLayer = 45,
    kTopLayer = 65,
    kRailLayer = 28,
    kLowerRailLayer = 30,
    kCurrentLayer = 59,
    kCurrentPiercingLayer = 60,
    kNextLayer = 63,
    kSmallShotNextLayer = 46,
    kLampLayer = 58,
    kParticleLayer = 120,
};

constexpr int kSideFlashEffect = 54;
// The arrow plays one frame an update after a shot and then stays on the last one, index 8.
constexpr int kArrowFrames = 9;
constexpr int kBubbleArrives = 10;  // frames since the shot before the next bubble is in the launcher
constexpr int kOldNextShownUntil = 3;
constexpr int kFadeStart = 0x100000;
// The fade step is 0x100000 / 20 = 52428, rounded down, so 16 units are left after 20 steps and
// the record stays active for one more draw, at alpha 0.
constexpr int kCopyFrames = 20;

// Where the actors stand from the launcher (as player 1 sees it), 1/16 px.
constexpr int kActorAcross[2] = {-1664, 1344};
constexpr int kActorRaise = -112;

// The current bubble growing into the launcher, frames 10-18 after a shot.
constexpr int32_t kArrivalScale[9] = {0x40000,  0x70000,  0xA0000,  0xD0000, 0x100000,
                                      0x118000, 0x110000, 0x108000, 0x100000};
// The next bubble appearing (ages 0-18), then its resting bob, 21 frames a round.
constexpr int32_t kNextAppears[19] = {0x20000,  0x40000,  0x60000,  0x80000,  0xA0000,  0xC0000,  0xE0000,
                                      0x100000, 0x120000, 0x130000, 0x128000, 0x118000, 0x108000, 0xF8000,
                                      0xF0000,  0xF4000,  0xFA000,  0xFE000,  0x100000};
// The first and last entries are both rest size, so the loop closes without a jump; the peak is
// entry 6 (0x106000) and the low point entry 16 (0xFC000).
constexpr int32_t kNextBob[21] = {0x100000, 0x101000, 0x102000, 0x103000, 0x104000, 0x105000, 0x106000,
                                  0x105000, 0x104000, 0x103000, 0x102000, 0x101000, 0x100000, 0xFF000,
                                  0xFE000,  0xFD000,  0xFC000,  0xFD000,  0xFE000,  0xFF000,  0x100000};

// The launcher's parts, cut from the in-game set's sheets. A motion says how a part follows the
// aim; the small-shot version takes the next sheet of the base, arrow and arrow back.
enum class Motion : uint8_t { kFixed, kArrow, kTurned, kGear, kCrank };
// One row describes one picture. DrawLauncher's draw lambda turns it into a slot, a source cell
// and an angle, so a new part needs a row here and, if it moves in a new way, a case in that
// switch.
struct LauncherPart {
    int16_t slot;
    bool smallShotSheet;  // slot + 1 with small shots
    KezRect source;
    int16_t dx, dy;          // from the launcher point, 1/16 px
    int16_t width, height;   // px
    int16_t pivotX, pivotY;  // turned parts: the picture's point on (dx, dy), source px
    int16_t layer;
    Motion motion;
};
// The rows are drawn in this order. The crank's source is the first cell of a 2 by 2 block which
// DrawLauncher steps through, and the disc's 128 px picture is shown at 64 px.
constexpr LauncherPart kLauncherParts[] = {
    {kSlotLauncherBase, true, {0, 0, 128, 64}, 0, -256, 128, 64, 0, 0, kBaseLayer, Motion::kFixed},
    {kSlotArrow, true, {0, 0, 24, 64}, 0, -128, 24, 64, 0, 24, kArrowLayer, Motion::kArrow},
    {kSlotArrowBack, true, {0, 0, 32, 64}, 0, -128, 32, 64, 0, 16, kArrowBackLayer, Motion::kTurned},
    {kSlotLauncherGear, false, {0, 0, 64, 64}, 0, -128, 64, 64, 0, 0, kGearLayer, Motion::kGear},
    {kSlotLauncherGear, false, {64, 0, 96, 32}, 0, 64, 32, 32, 0, 0, kCrankLayer, Motion::kCrank},
    {kSlotLauncherDisc, false, {0, 0, 128, 128}, 0, -128, 64, 64, 0, 0, kDiscLayer, Motion::kTurned},
};
// Kept out of the table because its layer drops to kSmallShotCapLayer with small shots, so
// DrawLauncher draws a changed copy.
constexpr LauncherPart kCap = {kSlotLauncherBase, true,          {0, 0, 128, 16}, 0, -640, 128, 16, 0, 0,
                               kCapLayer,         Motion::kFixed};
// Drawn without small shots only. Its source is the same cell that the crank reaches at k = 3, so
// a change to that picture shows in both.
constexpr LauncherPart kTop = {kSlotLauncherGear, false,         {96, 32, 128, 64}, 0, -720, 32, 32, 0, 0,
                               kTopLayer,         Motion::kFixed};
// The rail under the launcher: a row at y 464 and one at 470, each two pieces about the launcher.
constexpr KezRect kRailSource{0, 48, 64, 64};
constexpr KezRect kLowerRailSource{0, 56, 64, 64};
// Twice as wide as kRailSource, since one piece has to cover both halves.
constexpr KezRect kRailSource16{0, 48, 128, 64};
constexpr KezRect kLowerRailSource16{0, 56, 128, 64};

// The 16-bit build turns the arrow in software: its nine recoil frames lie three to a piece, in
// the look's three planes from `slot`, turned about the piece's point that sits on (x, y).
void DrawArrow16(int x, int y, int slot, int frame, const LauncherPart& p, int aim) {
    // Frame 7, for example, is column 1 (source 24 to 48) of the third piece, slot + 2.
    const KezRect source{24 * (frame % 3), p.source.top, 24 * (frame % 3) + 24, p.source.bottom};
    // A full turn is 1 << 20 units, so half a turn, 1 << 19, makes pi.
    const double radians = aim * std::numbers::pi / (1 << 19);
    const double offset = p.pivotY;  // the point lies this far below the picture's centre
    // The call places a picture by its centre, so the centre has to circle the pivot. With the
    // arrow's pivotY of 24 and aim 0 it lies 24 px above the point; with aim 0x40000, a quarter
    // turn, it lies 24 px to the right of it.
    const int cx = x / 16 + 320 + TruncToInt(offset * std::sin(radians));
    const int cy = y / 16 + 240 - TruncToInt(offset * std::cos(radians));
    // The angle goes in with the sign of aim here, while the other build's route in DrawLauncher
    // passes -aim.
    GrpDrawSpriteRotScaleSoft(cx, cy, static_cast<float>(radians), 1.0f, slot + frame / 3, &source, p.layer);
}

// Folds kinds 0-15 onto eight colours, so 3 and 11 both give 3. Other kinds give -1, which callers
// must test before adding the result to a slot.
int ColourIndex(int kind) {
    if (kind >= 0 && kind < 16) return kind & 7;
    return -1;
}

// For these characters MoveActor picks the frame of the two aiming states from the launcher's aim,
// and the frame timers stand still meanwhile.
bool FollowsAim(int character) {
    return character == 1 || character == 2 || character == 3 || character == 5 || character == 6;
}

// The shatter's grid over its picture.
constexpr int kShatterCell = 8;
constexpr int kShatterColumns = kShatterWidth / kShatterCell;  // 22
constexpr int kShatterRows = kShatterHeight / kShatterCell;    // 17
static_assert(kShatterColumns * kShatterRows == kEffectPoolSize, "one piece a record");
// Matches the fade in UpdateShatter: alpha 128 - 4 * age would reach 0 at age 32.
constexpr int kShatterLife = 32;

int PlayerSlot(const CShooter& s, int picture) {
    return CharacterFirstSlot(s.player) + picture;
}

// Player 2's columns of a cell of the picture, mirrored on the screen when asked. The game mirrors
// as it draws; the 16-bit build stores the picture mirrored, where the cell lies reflected.
void SideColumns(const CShooter& s, int picture, bool mirror, int32_t& left, int32_t& right) {
    if (s.player != 1) return;
    if (GameIs16Bit()) {
        // Example with a picture 256 wide and a cell 0 to 64: reflection gives left 256, right
        // 192, a reversed pair that undoes the stored mirroring. When mirroring is asked for, the
        // swap below makes it 192 to 256, which shows the stored picture as it is. In the other
        // build the swap alone gives 64 to 0.
        const int width = CharacterPictureWidth(picture);
        left = width - left;
        right = width - right;
    }
    if (mirror) std::swap(left, right);
}

// The part of a frame as the side shows it, its centre on the screen and its slot.
struct PlacedPart {
    // What PlaceCharacterPart works out for a frame; the x here is already on the real side of the
    // screen, unlike the x that goes in.
    SpritePart part;
    int x, y;  // the part's centre, 1/16 px from the screen centre
    int slot;
};
// Takes x as player 1 would see it and y as the bottom edge of the picture. Callers must not
// reflect x themselves, or player 2's part would land on the wrong side.
PlacedPart PlaceCharacterPart(const CShooter& s, const ActorFrame& f, int x, int y, bool mirror) {
    PlacedPart p{};
    p.part = {(f.right - f.left) * 16, (f.bottom - f.top) * 16, f.left, f.top, f.right, f.bottom, 128};
    SideColumns(s, f.slot, mirror, p.part.left, p.part.right);
    // Positions are relative to the screen centre, so changing the sign reflects the place across
    // the middle of the screen.
    if (s.player == 1) x = -x;
    p.x = x;
    // Height times 16, halved, is the factor 8: a frame 96 px high has its centre 768 units (48
    // px) above y.
    p.y = y + (f.top - f.bottom) * 8;
    p.slot = PlayerSlot(s, f.slot);
    return p;
}

// The same reflection for particles, which are spawned at real positions and do not pass through
// PlaceCharacterPart.
int RealX(const CShooter& s, int x) {
    return s.player == 1 ? -x : x;
}

}  // namespace

// part is mainly an output: it receives the placed part that was drawn. With keepAlpha its alpha
// is also read first, so the caller must have set it. A frame with a negative slot draws nothing
// and leaves part as it was.
void DrawCharacterPart(const CShooter& shooter, const ActorFrame& frame, SpritePart* part, int x, int y,
                       int layerOffset, bool mirror, bool keepAlpha) {
    if (frame.slot < 0) return;
    PlacedPart p = PlaceCharacterPart(shooter, frame, x, y, mirror);
    if (keepAlpha) p.part.alpha = part->alpha;
    *part = p.part;
    // kCharacterLayerBase is added here, so a caller that holds an absolute layer, as DrawActor
    // does, has to subtract it first.
    DrawPart(p.x, p.y, p.slot, part, layerOffset + kCharacterLayerBase);
}

void DrawCharacterPartRot(const CShooter& shooter, const ActorFrame& frame, SpritePart* part, int x, int y,
                          int angle, int layerOffset, bool keepAlpha) {
    if (frame.slot < 0) return;
    PlacedPart p = PlaceCharacterPart(shooter, frame, x, y, true);
    if (keepAlpha) p.part.alpha = part->alpha;
    *part = p.part;
    // Reflection reverses the sense of a turn, so player 2's angle changes sign along with the
    // mirrored picture.
    DrawPartRot(p.x, p.y, shooter.player == 1 ? -angle : angle, p.slot, part,
                layerOffset + kCharacterLayerBase);
}

// topRow and bottomRow are screen rows in px, counted from the top of the screen, and the bottom
// row is exclusive. The picture is cut to them without being squeezed.
void DrawCharacterPartClipped(const CShooter& shooter, const ActorFrame& frame, SpritePart* part, int x,
                              int y, int layerOffset, int topRow, int bottomRow, bool mirror,
                              bool keepAlpha) {
    if (frame.slot < 0) return;
    PlacedPart p = PlaceCharacterPart(shooter, frame, x, y, mirror);
    if (keepAlpha) p.part.alpha = part->alpha;
    const int h = frame.bottom - frame.top;
    // Example: a frame 100 px high centred at p.y 0 covers rows 190 to 290. With topRow 200, 90
    // rows remain, the source starts 10 rows lower and the new centre is row 245, which is y 80.
    const int top = p.y / 16 + 240 - h / 2;
    const int bottom = top + h;
    const int cutTop = std::max(top, topRow), cutBottom = std::min(bottom, bottomRow);
    // With no rows left in view it returns before part is written, so the caller keeps its old
    // values.
    if (cutBottom <= cutTop) return;
    const int rows = cutBottom - cutTop;
    p.part.top = frame.top + (cutTop - top);
    p.part.bottom = p.part.top + rows;
    p.part.height = rows * 16;
    // Rows keep their place on the screen: the cut part's centre sits half its height below the cut.
    p.y = (cutTop + rows / 2 - 240) * 16;
    *part = p.part;
    DrawPart(p.x, p.y, p.slot, part, layerOffset + kCharacterLayerBase);
}

void ActorPlace(const CShooter& shooter, int actor, int* x, int* y) {
    // The launcher's place is real, so player 2's is negated into player 1's view before the
    // distance is added. A launcher at 2560 gives -2560 - 1664 = -4224 for actor 0, which
    // PlaceCharacterPart or RealX later turns into 4224.
    const int launcher = shooter.field->originX + shooter.launcherX;
    *x = (shooter.player == 1 ? -launcher : launcher) + kActorAcross[actor & 1];
    *y = shooter.field->originY + shooter.launcherY + kActorRaise;
}

int CShooter::SideLayer() const {
    // Tested first, because the continue overlay outranks a lost or cleared round when both hold.
    if (g_stage.continueOverlay) return kContinueLayer;
    if (g_stage.lost || g_stage.cleared) return kRoundOverLayer;
    return kPlayLayer;
}

// DrawLauncher has to run first: it advances framesSinceShot, and both bubbles read the new value
// in the same update.
void CShooter::DrawSide() {
    DrawLauncher();
    DrawCurrentBubble();
    DrawNextBubble();
    if (field->fieldState == kFieldPlay && !introRunning) DrawLauncherLamp();
    // The intro cut-in draws the character while it runs.
    if (introRunning >= 2) return;
    // With introRunning at 0 both actors run, and at 1 only actor 1. From 2 up the return above
    // also skips UpdateShatter, so actor frames and shatter pieces stand still.
    if (introRunning == 0) DrawActor(0);
    DrawActor(1);
    UpdateShatter();
}

// Draws the launcher's parts from the tables above and advances the shot counter. The parts turn
// with the aim about the launcher point, while the rail follows the launcher sideways only.
void CShooter::DrawLauncher() {
    const bool small = g_stage.smallShotFlag != 0;
    const int lx = field->originX + launcherX, ly = field->originY + launcherY;
    // Adding half a step rounds the aim to the nearest multiple of 8192. The gear and the crank
    // both move by this step count.
    const int s = (aim + 4096) >> 13;
    // Read before the counter is advanced, so a count of 0 shows the first recoil frame.
    const int arrowFrame = std::min(framesSinceShot, kArrowFrames - 1);
    // Stops at the largest value, since one more step would overflow a signed int and a long wait
    // after a shot must keep counting as long.
    if (framesSinceShot < INT32_MAX) framesSinceShot += 1;
    auto draw = [&](const LauncherPart& p) {
        // The small-shot sheet and player 2's disc each lie one slot after the common one; no row
        // in the tables uses both.
        const int slot = InGameSlot(p.slot + (p.smallShotSheet && small ? 1 : 0) +
                                    (p.slot == kSlotLauncherDisc ? (player & 1) : 0));
        if (slot < 0) return;  // a piece the 16-bit build has no picture for
        KezRect source = p.source;
        int angle = 0;
        switch (p.motion) {
            case Motion::kArrow:
                source.left += 24 * arrowFrame;
                source.right += 24 * arrowFrame;
                angle = -aim;
                break;
            case Motion::kTurned:
                angle = -aim;
                break;
            case Motion::kGear:
                // Sign-extends the low three bits to -4..3 and turns an eighth of a circle for
                // each step: s = 5 gives -3, so the angle is -0x60000.
                angle = (((s & 7) ^ 4) - 4) * 0x20000;
                break;
            case Motion::kCrank: {
                // Player 2's crank runs the other way. The mask also works on negative counts: -1
                // & 3 is 3, the right column of the lower row.
                const int k = (player == 1 ? -s : s) & 3;
                source = {p.source.left + 32 * (k & 1), p.source.top + 32 * (k >> 1),
                          p.source.right + 32 * (k & 1), p.source.bottom + 32 * (k >> 1)};
                break;
            }
            case Motion::kFixed:
                break;
        }
        const SpritePart part{p.width * 16, p.height * 16, source.left, source.top,
                              source.right, source.bottom, 128};
        if (p.motion == Motion::kArrow && GameIs16Bit()) {
            DrawArrow16(lx + p.dx, ly + p.dy, slot, arrowFrame, p, aim);
            return;
        }
        // The filter is global render state, so it is set back to point after the arrow, otherwise
        // later sprites would be drawn with linear filtering.
        if (p.motion == Motion::kArrow) g_grpRenderState.filter = GRP_FILTER_LINEAR;
        // The arrow and its back take this route even at angle 0, because their pivot, not their
        // centre, has to lie on the launcher point.
        if (angle != 0 || p.pivotX != 0 || p.pivotY != 0) {
            DrawPartRotOffset(lx + p.dx, ly + p.dy, angle, p.pivotX, p.pivotY, slot, &part, p.layer);
        } else {
            DrawPart(lx + p.dx, ly + p.dy, slot, &part, p.layer);
        }
        if (p.motion == Motion::kArrow) g_grpRenderState.filter = GRP_FILTER_POINT;
    };
    for (const LauncherPart& p : kLauncherParts) draw(p);
    LauncherPart cap = kCap;
    if (small) cap.layer = kSmallShotCapLayer;
    draw(cap);
    if (!small) draw(kTop);

    const int baseSlot = InGameSlot(kSlotLauncherBase + (small ? 1 : 0));
    // Converts from 1/16 px about the screen centre to screen px, as the rail calls below take px.
    const int sx = lx / 16 + 320;
    if (GameIs16Bit()) {
        // For want of mirrored halves, each row is one double-width piece, under the launcher as
        // the two halves lie.
        GrpDrawSprite(sx, 464, baseSlot, &kRailSource16, kRailLayer);
        GrpDrawSprite(sx, 470, baseSlot, &kLowerRailSource16, kLowerRailLayer);
        return;
    }
    // Left and right exchanged make the source run backwards, which mirrors the half. The halves
    // are 64 px wide and centred 32 px to each side, so they meet at sx.
    const KezRect mirrored{kRailSource.right, kRailSource.top, kRailSource.left, kRailSource.bottom};
    GrpDrawSprite(sx - 32, 464, baseSlot, &kRailSource, kRailLayer);
    GrpDrawSprite(sx + 32, 464, baseSlot, &mirrored, kRailLayer);
    const KezRect lowerMirrored{kLowerRailSource.right, kLowerRailSource.top, kLowerRailSource.left,
                                kLowerRailSource.bottom};
    GrpDrawSprite(sx - 32, 470, baseSlot, &kLowerRailSource, kLowerRailLayer);
    GrpDrawSprite(sx + 32, 470, baseSlot, &lowerMirrored, kLowerRailLayer);
}

void CShooter::DrawCurrentBubble() {
    const int f = framesSinceShot;
    // Until the tenth frame the launcher is empty, and for the first few of those DrawNextBubble
    // still shows the same bubble at its old place.
    if (f < kBubbleArrives) return;
    // Frames 10-18 index the table as 0-8; from 19 on the size is fixed. The scale is written in
    // every drawn update, so a value left from the bubble's time as the next one does not last.
    current.scaleX = current.scaleY = f < kBubbleArrives + 9 ? kArrivalScale[f - kBubbleArrives] : kScaleOne;
    const int x = field->originX + shotOriginX, y = field->originY + shotOriginY;
    if (current.kind == kKindPiercing) {
        // The field argument is null since the origin is already in x and y; passing the field
        // would add it twice.
        DrawPiercingBubble(current, nullptr, x, y, kCurrentPiercingLayer, aim, kCurrentPiercingLayer);
    } else if (current.kind >= 0 && current.kind < 8) {
        DrawCellBubbleAlt(current, nullptr, x, y, kCurrentLayer);
    } else {
        DrawCellBubble(current, nullptr, x, y, kCurrentLayer);
    }
}

void CShooter::DrawNextBubble() {
    const int x = field->originX + nextSpotX, y = field->originY + nextSpotY;
    const int layer = g_stage.smallShotFlag ? kSmallShotNextLayer : kNextLayer;
    const KezRect source{0, 0, 48, 56};
    auto picture = [&](int slot, int32_t scale) {
        // The scale is a 20-bit fraction: 0x80000 gives 24 by 28 px.
        const int w = static_cast<int>((int64_t{48} * scale) >> 20),
                  h = static_cast<int>((int64_t{56} * scale) >> 20);
        GrpDrawSpriteBoxAlpha(x / 16 + 320, y / 16 + 240, w, h, 128, slot, &source, layer);
    };
    const int f = framesSinceShot;
    // An age of -1 means there is no next bubble yet, so the picture is taken from current, which
    // has just received the old one.
    if (nextBubbleAge == -1) {
        // The bubble that has just gone into the launcher still shows here for a moment.
        const int colour = ColourIndex(current.kind);
        if (f < kOldNextShownUntil && colour >= 0) picture(InGameSlot(kSlotNextBubble + colour), kScaleOne);
        // The counter passes this value once after a shot, so the flash is spawned once, provided
        // the age is still -1 then. The effect takes px about the screen centre, without the 320
        // and 240.
        if (f == kOldNextShownUntil) FieldEvents().SpawnFieldEffect(kSideFlashEffect, x >> 4, y >> 4);
        return;
    }
    const int age = nextBubbleAge;
    // The age must be 0 or more here, as it indexes the tables. Age 18 ends at rest size where the
    // bob begins, and age 25 is bob entry 6, its peak. The age is advanced elsewhere; this method
    // just reads it.
    const int32_t scale = age < 19 ? kNextAppears[age] : kNextBob[(age - 19) % 21];
    const int colour = ColourIndex(next.kind);
    if (next.kind == kKindPiercing) {
        // The bubble calls have no scale argument, so the size has to be put in the cell before
        // the call.
        next.scaleX = next.scaleY = scale;
        DrawPiercingBubble(next, nullptr, x, y, layer, aim, layer);
    } else if (next.kind == kKindColourBomb) {
        picture(InGameSlot(kSlotNextBomb), scale);
    } else if (colour >= 0) {
        picture(InGameSlot(kSlotNextBubble + colour), scale);
    } else {
        next.scaleX = next.scaleY = scale;
        DrawCellBubble(next, nullptr, x, y, layer);
    }
}

void CShooter::DrawLauncherLamp() {
    int picture = 6;  // kinds without a colour light white
    const int colour = ColourIndex(current.kind);
    if (colour >= 0) {
        picture = colour + 1;
    } else if (current.kind == kKindColourBomb) {
        // The colour bomb's lamp changes every two frames: counter values 0 and 1 give picture 6,
        // 2 and 3 give picture 1.
        picture = (g_stage.frameCounter >> 1) & 1 ? 1 : 6;
    }
    // The timer's low seven bits become -64..63, and 128 steps of 8192 make one full turn. The
    // jump from 63 to -64 is again one step on the circle, so the turn does not jerk.
    const int turn = (((shotTimer & 127) ^ 64) - 64) * 8192;
    const KezRect source{0, 0, 64, 64};
    GrpDrawSpriteRotScaleAlpha((field->originX + launcherX) / 16 + 320,
                               (field->originY + launcherY) / 16 + 240, GrpAngleToRadians(turn), 1.0f, 96,
                               InGameSlot(kSlotLamp + picture), &source, kLampLayer);
}

// Advances one actor by its frame table. A duration of 3 sets the timer to 2 and shows the frame
// for three updates; a duration that is not positive leaves -1 and may be a control code, handled
// below.
void CShooter::StepActorFrame(int actor) {
    CharacterActor& a = actors[actor & 1];
    const ActorState st = ActorStateOf(character, a.state);
    if (st.count == 0) return;
    if (a.frameTimer > 0) {
        a.frameTimer -= 1;
        return;
    }
    // Past the last frame the state starts over, so a state that should end needs a control code
    // in its table.
    a.frame = static_cast<int16_t>(a.frame + 1 >= st.count ? 0 : a.frame + 1);
    const ActorFrame& f = st.frames[a.frame];
    a.frameTimer = static_cast<int16_t>(f.duration > 0 ? f.duration - 1 : -1);
    // Runs before the control codes are examined, so a control frame's own cues and effects still
    // take place.
    BeginActorFrame(actor, f);
    if (a.frameTimer >= 0) return;
    if (IsForceCode(f.duration)) {
        // The frame before stays in view until the forced state takes over.
        a.frame = static_cast<int16_t>(a.frame > 0 ? a.frame - 1 : 0);
        RequestAnimState(actor, -ControlTarget(f.duration));
    } else if (IsJumpCode(f.duration)) {
        // The target is kept inside the table. Its cues and effects are not started by a jump, so
        // a loop back does not repeat them for that frame.
        a.frame = static_cast<int16_t>(std::min(ControlTarget(f.duration), st.count - 1));
        const int16_t d = st.frames[a.frame].duration;
        a.frameTimer = static_cast<int16_t>(d > 0 ? d - 1 : -1);
    }
}

// Sets actor 0's offset, or its aiming frame, from the update count. Returns true when the aim has
// chosen the frame, which tells DrawActor to leave the frame timer alone.
bool CShooter::MoveActor(int actor) {
    if (actor != 0) return false;
    CharacterActor& a = actors[0];
    const int c = actorCounters[0];
    actorCounters[0] += 1;
    switch (character) {
        case 0:
            // Sways 16 px to either side, 64 updates a round, beginning at the right end in player
            // 1's view.
            if (a.state == kActorWon) a.offsetX = TruncToInt(256.0 * std::cos(AngleToRadians(c * 16384)));
            break;
        case 1:
            if (a.state == 16) {
                // It rises, and comes down in a hop.
                a.offsetY = -32 * std::min(c, 48);
                // At count 48 the rise has reached -1536, 96 px up, which is where state 15 begins
                // at count 0; the two numbers must agree or the figure jumps.
                if (c >= 48) RequestAnimState(0, -15);
            } else if (a.state == 15) {
                const int k = c - 16;
                // It falls for 16 updates, then hops for 32: k = 16 gives -(2048 - 1024) = -1024,
                // 64 px up, and k = 32 is the ground again. It stands there until count 63 before
                // going idle.
                a.offsetY = c < 16 ? -1536 + 96 * c : (k < 32 ? -(k * 128 - k * k * 4) : 0);
                if (c >= 63) RequestAnimState(0, -kActorIdle);
            } else if (a.state == kActorBigReaction && a.frame >= 8) {
                // Slides left by 204 units an update and passes its normal place at count 38; the
                // clamp stops it 640 px away.
                a.offsetX = std::clamp((38 - c) * 204, -10240, 10240);
            }
            break;
        case 2:
            if (a.state == kActorGlad) {
                const int k = c % 24;
                // A parabola repeated every 24 updates, highest at k = 12: 12 * 12 * 4 = 576
                // units, 36 px.
                a.offsetY = -k * (24 - k) * 4;
            }
            break;
        case 3:
            if (a.state == kActorWon) {
                const int k = c % 32;
                // The same hop, slower and higher: 32 updates and 768 units, 48 px, at k = 16.
                a.offsetY = -k * (32 - k) * 3;
            }
            break;
        case 5:
            if ((a.state == kActorGlad || a.state == kActorWon) && c % 6 == 0) {
                int x, y;
                ActorPlace(*this, 0, &x, &y);
                // One sparkle every sixth update, from 80 px above the actor's base line. The
                // spawn takes a real position, hence RealX.
                SpawnParticle128(RealX(*this, x + a.offsetX), y - 1280);
            }
            break;
        case 6:
            // Knocked back 96 units an update to -1152 at count 12, then returned by count 24; the
            // upper limit of 0 keeps it from running on past its place.
            if (a.state == kActorHit) a.offsetX = std::clamp(c < 12 ? -96 * c : -96 * (24 - c), -10240, 0);
            break;
        case 8:
            // An exact count plays the cue once; a >= test would repeat it in each later update of
            // the state.
            if (a.state == kActorWon && c == 30) PlayCharacterCue(ResolveCue(character, kCueSecond));
            break;
        default:
            break;
    }
    if (FollowsAim(character) && (a.state == kActorAimRight || a.state == kActorAimLeft)) {
        const ActorState st = ActorStateOf(character, a.state);
        // The low three bits of the rounded aim select one of eight frames in a cycle.
        const int s = ((aim + 4096) >> 13) & 7;
        int frame;
        if (player == 0) {
            // With s = 3 player 1 gets frame 3 aiming right and 4 aiming left; player 2, below,
            // gets 5 and 2. The frames run in opposite orders for the two directions, and again
            // for the two players.
            frame = a.state == kActorAimRight ? s : 7 - s;
        } else {
            frame = a.state == kActorAimRight ? (-s) & 7 : (s - 1) & 7;
        }
        // A frame is begun only when it changes, so its cues do not sound in each update while the
        // aim rests. If the table is too short the current frame stays.
        if (frame < st.count && frame != a.frame) {
            a.frame = static_cast<int16_t>(frame);
            BeginActorFrame(0, st.frames[frame]);
        }
        return true;
    }
    return false;
}

// The order matters: a new state is entered, then moved or stepped, then a waiting request is
// applied, and the result is drawn with the offsets of this update.
void CShooter::DrawActor(int actor) {
    CharacterActor& a = actors[actor & 1];
    ActorState st = ActorStateOf(character, a.state);
    // A timer of -2 marks a state whose first frame has not begun. The timer takes the whole
    // duration here because StepActorFrame counts one off in the same update.
    if (st.count > 0 && a.frameTimer == -2) {
        a.frame = 0;
        a.frameTimer = st.frames[0].duration;
        BeginActorFrame(actor, st.frames[0]);
    }
    if (!MoveActor(actor)) StepActorFrame(actor);
    if (a.requested != 0) {
        const int s = a.requested;
        // Cleared before the change of state, so that a request made while the state is being set
        // would not be wiped out.
        a.requested = 0;
        SetAnimState(actor, s);
    }
    // Looked up again, since the request may have changed the state and with it the table.
    st = ActorStateOf(character, a.state);
    if (st.count == 0) return;
    // While the timer is -2 the frame index may still belong to the former state, so the first
    // frame is shown.
    const ActorFrame& f = st.frames[a.frameTimer == -2 ? 0 : std::clamp<int>(a.frame, 0, st.count - 1)];
    // A shattering frame's picture is shown by its pieces.
    if (f.slot < 0 || f.starts == kFrameStartsShatter) return;
    int x, y;
    ActorPlace(*this, actor, &x, &y);
    SpritePart part{};
    DrawCharacterPart(*this, f, &part, x + f.dx + a.offsetX, y + f.dy + a.offsetY,
                      SideLayer() - kCharacterLayerBase);
}

// Plays the frame's cues and starts its effect. It must run once as a frame is entered, since a
// second call would sound the cues and spawn the effect again.
void CShooter::BeginActorFrame(int actor, const ActorFrame& f) {
    for (int cue : {f.cue1, f.cue2}) {
        const int id = ResolveCue(character, cue);
        if (id != kCueNone) PlayCharacterCue(id);
    }
    if (f.starts == kFrameStartsNothing) return;
    const CharacterActor& a = actors[actor & 1];
    int x, y;
    ActorPlace(*this, actor, &x, &y);
    x += f.dx + a.offsetX;
    y += f.dy + a.offsetY;
    switch (f.starts) {
        case kFrameStartsCopy:
            if (f.slot >= 0) {
                const PlacedPart p = PlaceCharacterPart(*this, f, x, y, true);
                // y is handed over as the bottom edge, and DrawSpriteEffects takes half the height
                // off again. With no free record the copy is simply left out.
                SpawnSpriteEffect(p.part, p.slot, p.x, p.y + p.part.height / 2, 0, kFadeStart / kCopyFrames);
            }
            break;
        case kFrameStartsParticles:
            for (int i = 0; i < 6; ++i) {
                const int side = i % 2 == 0 ? -1 : 1;
                // Pairs go left and right at speeds 24, 36 and 48, with drifts -1, 0, 1 in turn.
                // They start 80 px up and fall to about y, the actor's base line.
                SpawnEffectParticle(RealX(*this, x) + side * 128, y - 1280, side * (24 + 12 * (i / 2)),
                                    i % 3 - 1, y);
            }
            break;
        case kFrameStartsShatter: {
            if (f.slot < 0) break;
            const PlacedPart p = PlaceCharacterPart(*this, f, x, y, true);
            const bool mirrored = player == 1;
            // Overwrites the whole pool, whatever it held. The pieces are in state 1, held in
            // place, until a later frame releases them.
            for (int i = 0; i < kEffectPoolSize; ++i) {
                const int col = i % kShatterColumns, row = i / kShatterColumns;
                EffectParticle& piece = effectPool[i];
                piece = EffectParticle{};
                piece.state = 1;
                // The middle of the piece from the middle of the picture: the first column is (4 -
                // 88) * 16 = -1344 units, the last 1344.
                const int across = (kShatterCell * col + kShatterCell / 2 - kShatterWidth / 2) * 16;
                // Player 2's picture is mirrored, so the pieces change sides too; mirroring each
                // cell alone would leave the columns in the wrong order.
                piece.x = p.x + (mirrored ? -across : across);
                piece.y = p.y + (kShatterCell * row + kShatterCell / 2 - kShatterHeight / 2) * 16;
                const int left = f.left + kShatterCell * col, top = f.top + kShatterCell * row;
                piece.part = {0, 0, left, top, left + kShatterCell, top + kShatterCell, 128};
                SideColumns(*this, f.slot, true, piece.part.left, piece.part.right);
                piece.slot = static_cast<int16_t>(p.slot);
                // 4096 is natural size: 8 * 4096 / 256 = 128 units, 8 px. The width and height of
                // 0 set above are filled from it in UpdateShatter.
                piece.scale[0] = 4096;
            }
            break;
        }
        case kFrameReleasesShatter:
            for (EffectParticle& piece : effectPool) {
                // State 2 lets a piece move. Free records stay at 0, so nothing appears when no
                // shatter was prepared.
                if (piece.state == 1) piece.state = 2;
            }
            break;
        default:
            break;
    }
}

void CShooter::UpdateShatter() {
    // Sparkles and confetti also use state 1 in the same pool, and would be drawn here as held
    // pieces.
    if (character == 5 || character == 8) return;  // their pools hold particles
    const int layer = SideLayer();
    for (EffectParticle& piece : effectPool) {
        if ((piece.state != 1 && piece.state != 2) || piece.age >= kShatterLife) continue;
        piece.part.alpha = 128 - 4 * piece.age;
        piece.part.width = piece.part.height = kShatterCell * piece.scale[0] / 256;
        DrawPartRot(piece.x, piece.y, piece.angle, piece.slot, &piece.part, layer);
        // Held pieces are drawn but do not age, so together they stand in for the whole picture,
        // which DrawActor leaves out.
        if (piece.state != 2) continue;
        // Negative y is up, so released pieces rise faster and faster, by 528 units (33 px) over
        // their 32 updates. They also make a quarter turn and grow towards double size.
        piece.speed = std::max(piece.speed - 1, -32);
        piece.y += piece.speed;
        piece.angle += player == 1 ? -8192 : 8192;
        piece.scale[0] += 128;
        piece.age += 1;
        if (piece.age >= kShatterLife) piece.state = 0;
    }
}

// Takes the first free record and returns 1, or returns 0 and drops the effect when none is free.
// y is the picture's bottom edge, and a positive fadeSpeed is needed for the record to end.
int CShooter::SpawnSpriteEffect(const SpritePart& part, int slot, int x, int y, int value, int fadeSpeed) {
    for (SpriteEffect& e : spriteEffects) {
        if (e.active) continue;
        e.part = part;
        e.active = 1;
        e.slot = static_cast<int16_t>(slot);
        e.x = x;
        e.y = y;
        e.value = value;
        e.fade = kFadeStart;
        e.speed = fadeSpeed;
        return 1;
    }
    return 0;
}

void CShooter::DrawSpriteEffects() {
    // One layer below the actor, so a fading copy does not share the layer of the figure it came
    // from.
    const int layer = SideLayer() - 1;
    for (SpriteEffect& e : spriteEffects) {
        if (!e.active) continue;
        // The starting fade of 0x100000 gives alpha 32, a quarter of the 128 used for full
        // pictures.
        e.part.alpha = e.fade >> 15;
        // The 16-bit build does not draw them; they still fade.
        if (!GameIs16Bit()) DrawPart(e.x, e.y - e.part.height / 2, e.slot, &e.part, layer);
        e.fade -= e.speed;
        if (e.fade <= 0) e.active = 0;
    }
}

void CShooter::ClearEffectPool() {
    for (EffectParticle& p : effectPool) p = EffectParticle{};
}

// Uses just the first kEffectPool128 records. When they are all taken it returns without drawing
// Random, so whether a record was free affects the later random numbers of the match.
void CShooter::SpawnParticle128(int x, int y) {
    for (int i = 0; i < kEffectPool128; ++i) {
        EffectParticle& p = effectPool[i];
        if (p.state != 0) continue;
        // Each sum of two draws spreads its value round the middle; the order of the draws is fixed.
        p = EffectParticle{};
        p.state = 1;
        const int dx0 = Random() & 63, dx1 = Random() & 63;
        const int dy0 = Random() & 31, dy1 = Random() & 31;
        const int a0 = Random(), a1 = Random();
        const int s0 = Random() & 1023, s1 = Random() & 1023;
        p.x = x + (dx0 - dx1) * 16;
        p.y = y + (dy0 - dy1) * 16;
        // -0x40000 points straight up. The difference of two draws, doubled, bends it by up to
        // about a sixteenth of a turn to either side.
        p.angle = -0x40000 + (a0 - a1) * 2;
        p.angleStep = s0 - s1;
        p.speed = 24 + (Random() & 31);
        // Between half and just under full size, as a 20-bit fraction.
        p.size = 0x80000 + (Random() & 0x7FFF) * 16;
        p.lifetime = static_cast<int16_t>(40 + (Random() & 31));
        return;
    }
}

void CShooter::UpdateEffectPool128() {
    const int slot = PlayerSlot(*this, kPicSparkle);
    for (int i = 0; i < kEffectPool128; ++i) {
        EffectParticle& p = effectPool[i];
        if (p.state != 1) continue;
        // The limits are 368 px and 304 px from the centre, 48 and 64 px beyond a 640 by 480
        // screen, so a sparkle is dropped once well out of view.
        if (p.x < -5888 || p.x > 5888 || p.y < -4864 || p.y > 4864) {
            p.state = 0;
            continue;
        }
        const int life = p.lifetime;
        // With a lifetime of 50 it brightens over ages 0-9, stays full until 34 and fades from 35
        // on, ending at 1 * 128 / 15 = 8. The tests also keep both divisors from being zero.
        const int rise = life / 5;
        int alpha = 128;
        if (p.age < rise) {
            alpha = p.age * 128 / rise;
        } else if (p.age >= life * 7 / 10 && life * 3 / 10 > 0) {
            alpha = (life - p.age) * 128 / (life * 3 / 10);
        }
        const int size = static_cast<int>((static_cast<int64_t>(p.size) * kSparkleSize / 0x100000) * 16);
        p.part = {size, size, 0, 0, kSparkleSize, kSparkleSize, alpha};
        // The added quarter turn makes the picture upright while the sparkle travels straight up.
        DrawPartRot(p.x, p.y, p.angle + 0x40000, slot, &p.part, kParticleLayer);
        p.age += 1;
        if (p.age >= life) {
            p.state = 0;
            continue;
        }
        // The angle is both the picture's turn and the direction of travel, so the step bends the
        // path as well.
        p.angle += p.angleStep;
        const double radians = AngleToRadians(p.angle);
        p.x += TruncToInt(std::cos(radians) * p.speed);
        p.y += TruncToInt(std::sin(radians) * p.speed);
    }
}

// Searches the whole pool and returns 0 without drawing Random when it is full. The draws below
// are match state, so their order and number must stay the same.
int CShooter::SpawnEffectParticle(int x, int y, int speed, int drift, int floor) {
    for (EffectParticle& p : effectPool) {
        if (p.state != 0) continue;
        p = EffectParticle{};
        p.state = 1;
        p.x = x;
        p.y = y;
        p.speed = speed;
        p.drift = drift;
        // Adds 0 to 63 units, so pieces land on slightly different lines within 4 px.
        p.floor = floor + Random() / 512;
        for (int axis = 0; axis < 2; ++axis) p.spinDelta[axis] = (Random() * 32) & ~255;
        for (int axis = 0; axis < 2; ++axis) p.scaleDelta[axis] = (8192 + Random() * 2) & ~255;
        p.variant = static_cast<uint8_t>(Random() / 8192);
        p.frame = Random() * kConfettiFrames / 32768;
        return 1;
    }
    return 0;
}

void CShooter::UpdateEffectPool374() {
    const int slot = PlayerSlot(*this, kPicConfetti);
    for (EffectParticle& p : effectPool) {
        if (p.state != 1) continue;
        // A piece that reached its floor in the last update was drawn there once and is now freed.
        if (p.y >= p.floor) {
            p.state = 0;
            continue;
        }
        p.age += 1;
        // Integer division cuts toward zero, so the sideways speed really ends: 24 becomes 22,
        // then 20, and 1 becomes 0.
        p.speed = p.speed * 20 / 21;
        // The fall takes two updates to reach its limit of 16 units, 1 px an update.
        p.vspeed = std::min(p.vspeed + 8, 16);
        for (int axis = 0; axis < 2; ++axis) {
            p.spin[axis] += p.spinDelta[axis];
            p.scale[axis] += p.scaleDelta[axis];
        }
        p.x += p.speed;
        p.y += p.vspeed;
        if (p.y >= p.floor) {
            p.y = p.floor;
            p.spinDelta[0] = p.spinDelta[1] = p.scaleDelta[0] = p.scaleDelta[1] = 0;
        } else {
            p.x += p.drift + 4;
        }
        // A piece of confetti turns (spin 0), flips both ways (spin 1, scale 1) and glints (scale 0).
        const int sx = kConfettiSize * p.frame, sy = kConfettiSize * p.variant;
        // The absolute value keeps the width from going negative as the piece turns over; at a
        // quarter turn it is seen edge on and has no width.
        const double flipX = std::fabs(std::cos(AngleToRadians(p.spin[1])));
        const double flipY = std::fabs(std::cos(AngleToRadians(p.scale[1])));
        // Ranges from 0.5 to 1, so alpha moves between 64 and 128 and the piece does not vanish.
        const double glint = 0.75 + 0.25 * std::cos(AngleToRadians(p.scale[0]));
        p.part = {TruncToInt(kConfettiSize * 16 * flipX),
                  TruncToInt(kConfettiSize * 16 * flipY),
                  sx,
                  sy,
                  sx + kConfettiSize,
                  sy + kConfettiSize,
                  TruncToInt(128 * glint)};
        // Not mirrored on the screen, but the 16-bit build's stored picture is, so player 2's
        // columns must still be looked up there.
        SideColumns(*this, kPicConfetti, false, p.part.left, p.part.right);
        DrawPartRot(p.x, p.y, p.spin[0], slot, &p.part, SideLayer());
    }
}
