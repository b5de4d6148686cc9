// A shot's step against the field: walls, landing lines and bubbles, reflections and landing.
#include <cmath>
#include <numbers>

#include "src/base/GameMath.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooterLink.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"

namespace {

// One straight wall. The number a is its fixed coordinate, and bound1 to bound2 is its extent
// along the other axis. Kind 1 turns back a shot moving left, kind 2 one moving right and kind 3
// one moving up. So {3, 2592, 0, 1280} is a ceiling at y 2592 over x 0 to 1280. The flight uses
// only these four values, not draw1 and draw2.
struct StageWallEntry {
    int16_t kind, a, bound1, bound2, draw1, draw2;
};
struct StageWallList {
    // The largest list sets the size: Staircase with n = 10 fills 4 * 10 + 3 = 43 entries. A
    // longer staircase needs a larger array, or its constant evaluation will not compile.
    StageWallEntry entries[43];
    // Must match the number of rows written out in the table, since the rest of the array is
    // zero-filled and PushStageWalls stops at count.
    int count;
};

// Ceiling at y 0, left wall at x 0, right wall at x W - 16.
constexpr StageWallList kVariantWalls[3] = {
    {{{3, 0, 0, 8704, -2, 3}, {1, 0, 0, 8192, 0, 0}, {2, 8688, 0, 8192, 0, 0}}, 3},
    {{{3, 0, 0, 5632, -2, 3}, {1, 0, 0, 8192, 0, 0}, {2, 5616, 0, 8192, 0, 0}}, 3},
    {{{3, 0, 0, 4096, -2, 3}, {1, 0, 0, 8192, 0, 0}, {2, 4080, 0, 8192, 0, 0}}, 3},
};

// A ceiling that rises in two steps to a middle shaft at x 2048 to 3584. Each step needs a
// vertical wall that joins the two ceiling heights, such as x 1280 from y 1296 to 2592, or a shot
// could leave the field through the gap.
constexpr StageWallList kStage0 = {{{3, 2592, 0, 1280, -2, 3},
                                    {3, 1296, 1280, 2048, -2, 3},
                                    {3, 0, 2048, 3584, -2, 4},
                                    {3, 1296, 3584, 4352, -1, 3},
                                    {3, 2592, 4352, 5632, -1, 3},
                                    {1, 0, 2592, 8192, 0, 0},
                                    {1, 1280, 1296, 2592, 0, 0},
                                    {1, 2048, 0, 1296, 0, 0},
                                    {2, 5632, 2592, 8192, 0, 0},
                                    {2, 4352, 1296, 2592, 0, 0},
                                    {2, 3584, 0, 1296, 0, 0}},
                                   11};
// Two shafts of different depth, split by a block over x 3072 to 5632 that hangs down to y 2592.
// The left shaft ends at y 1296, the right one at y 0.
constexpr StageWallList kStage1 = {{{3, 1296, 1024, 3072, -2, 4},
                                    {3, 2592, 3072, 5632, 0, 0},
                                    {3, 0, 5632, 7680, -2, 4},
                                    {1, 1024, 1296, 8192, 0, 0},
                                    {1, 5632, 0, 2592, 0, 0},
                                    {2, 3072, 1296, 2592, 0, 0},
                                    {2, 7680, 0, 8192, 0, 0}},
                                   7};
// A shaft from x 1536 to 4096 above a lower part that is 512 wider on each side; the shoulders lie
// at y 3888.
constexpr StageWallList kStage2 = {{{3, 3888, 1024, 1536, -2, 3},
                                    {3, 0, 1536, 4096, -2, 4},
                                    {3, 3888, 4096, 4608, -1, 3},
                                    {1, 1024, 3888, 8192, 0, 0},
                                    {1, 1536, 0, 3888, 0, 0},
                                    {2, 4608, 3888, 8192, 0, 0},
                                    {2, 4096, 0, 3888, 0, 0}},
                                   7};
// A shallow recess: the middle ceiling lies 432 higher than its two shoulders, which is one row of
// the grid.
constexpr StageWallList kStage3 = {{{3, 3024, 1280, 2048, -2, 3},
                                    {3, 2592, 2048, 6656, -2, 4},
                                    {3, 3024, 6656, 7424, -1, 3},
                                    {1, 1280, 3024, 8192, 0, 0},
                                    {1, 2048, 2592, 3024, 0, 0},
                                    {2, 7424, 3024, 8192, 0, 0},
                                    {2, 6656, 2592, 3024, 0, 0}},
                                   7};
// A pillar 512 wide hangs from the top to y 3456 and divides the field into two shafts. Below its
// foot shots can cross from one side to the other.
constexpr StageWallList kStage4 = {{{3, 0, 0, 1792, -2, 4},
                                    {3, 3456, 1792, 2304, 0, 0},
                                    {3, 0, 2304, 4096, -2, 4},
                                    {1, 0, 0, 8192, 0, 0},
                                    {1, 2304, 0, 3456, 0, 0},
                                    {2, 4096, 0, 8192, 0, 0},
                                    {2, 1792, 0, 3456, 0, 0}},
                                   7};
// The left part is closed above y 3456, so that only the shaft from x 1792 to 4096 reaches y 0.
constexpr StageWallList kStage5 = {{{3, 3456, 0, 1792, -2, 3},
                                    {3, 0, 1792, 4096, -2, 4},
                                    {1, 0, 3456, 8192, 0, 0},
                                    {1, 1792, 0, 3456, 0, 0},
                                    {2, 4096, 0, 8192, 0, 0}},
                                   5};
// Two pillars down to y 3888 leave three shafts, each 1024 wide.
constexpr StageWallList kStage6 = {{{3, 0, 0, 1024, -2, 4},
                                    {3, 3888, 1024, 1536, 0, 0},
                                    {3, 0, 1536, 2560, -2, 4},
                                    {3, 3888, 2560, 3072, 0, 0},
                                    {3, 0, 3072, 4096, -2, 4},
                                    {1, 0, 0, 8192, 0, 0},
                                    {1, 1536, 0, 3888, 0, 0},
                                    {1, 3072, 0, 3888, 0, 0},
                                    {2, 4096, 0, 8192, 0, 0},
                                    {2, 2560, 0, 3888, 0, 0},
                                    {2, 1024, 0, 3888, 0, 0}},
                                   11};
// The pattern of kStage6 with one more pillar: three pillars and four shafts of 1024.
constexpr StageWallList kStage10 = {{{3, 0, 0, 1024, -2, 4},
                                     {3, 3888, 1024, 1536, 0, 0},
                                     {3, 0, 1536, 2560, -2, 4},
                                     {3, 3888, 2560, 3072, 0, 0},
                                     {3, 0, 3072, 4096, -2, 4},
                                     {3, 3888, 4096, 4608, 0, 0},
                                     {3, 0, 4608, 5632, -2, 4},
                                     {1, 0, 0, 8192, 0, 0},
                                     {1, 1536, 0, 3888, 0, 0},
                                     {1, 3072, 0, 3888, 0, 0},
                                     {1, 4608, 0, 3888, 0, 0},
                                     {2, 5632, 0, 8192, 0, 0},
                                     {2, 4096, 0, 3888, 0, 0},
                                     {2, 2560, 0, 3888, 0, 0},
                                     {2, 1024, 0, 3888, 0, 0}},
                                    15};
// Two pillars as in kStage6, but with shafts 1536 wide.
constexpr StageWallList kStage11 = {{{3, 0, 0, 1536, -2, 4},
                                     {3, 3888, 1536, 2048, 0, 0},
                                     {3, 0, 2048, 3584, -2, 4},
                                     {3, 3888, 3584, 4096, 0, 0},
                                     {3, 0, 4096, 5632, -2, 4},
                                     {1, 0, 0, 8192, 0, 0},
                                     {1, 2048, 0, 3888, 0, 0},
                                     {1, 4096, 0, 3888, 0, 0},
                                     {2, 5632, 0, 8192, 0, 0},
                                     {2, 3584, 0, 3888, 0, 0},
                                     {2, 1536, 0, 3888, 0, 0}},
                                    11};
// Four pillars and five shafts, symmetric about the middle, with widths 1536, 1280, 1024, 1280 and
// 1536.
constexpr StageWallList kStage14 = {{{3, 0, 0, 1536, -2, 4},
                                     {3, 3888, 1536, 2048, 0, 0},
                                     {3, 0, 2048, 3328, -2, 4},
                                     {3, 3888, 3328, 3840, 0, 0},
                                     {3, 0, 3840, 4864, -2, 4},
                                     {3, 3888, 4864, 5376, 0, 0},
                                     {3, 0, 5376, 6656, -2, 4},
                                     {3, 3888, 6656, 7168, 0, 0},
                                     {3, 0, 7168, 8704, -2, 4},
                                     {1, 0, 0, 8192, 0, 0},
                                     {1, 2048, 0, 3888, 0, 0},
                                     {1, 3840, 0, 3888, 0, 0},
                                     {1, 5376, 0, 3888, 0, 0},
                                     {1, 7168, 0, 3888, 0, 0},
                                     {2, 8704, 0, 8192, 0, 0},
                                     {2, 6656, 0, 3888, 0, 0},
                                     {2, 4864, 0, 3888, 0, 0},
                                     {2, 3328, 0, 3888, 0, 0},
                                     {2, 1536, 0, 3888, 0, 0}},
                                    19};

// The two stepped stages: a staircase ceiling of n steps each side of a flat middle.
constexpr StageWallList Staircase(int n, int top, int flatFrom, int flatTo, int right) {
    // The arguments must agree for the outline to close: top = 432 * n, flatFrom = 256 * n and
    // right = flatTo + 256 * n. With n = 6 that is 2592, 1536 and, for flatTo 2560, 4096. Entries
    // go in this order: n left steps, the flat, n right steps, the left wall, n left risers, the
    // right wall, n right risers. MakeStage7 relies on that order.
    StageWallList list{};
    int k = 0;
    // Left steps rise by 432 for each 256 to the right. With top 2592 the last one, i = 5, lies at
    // y 432 over x 1280 to 1536, where the flat begins.
    for (int i = 0; i < n; ++i)
        list.entries[k++] = {3, int16_t(top - 432 * i), int16_t(256 * i), int16_t(256 * (i + 1)), -2, 3};
    list.entries[k++] = {3, 0, int16_t(flatFrom), int16_t(flatTo), -2, 4};
    for (int j = 0; j < n; ++j)
        list.entries[k++] = {
            3, int16_t(432 * (j + 1)), int16_t(flatTo + 256 * j), int16_t(flatTo + 256 * (j + 1)), -1, 3};
    list.entries[k++] = {1, 0, int16_t(top), 8192, 0, 0};
    // Each riser closes the height between two neighbouring steps: for top 2592 and i = 1 it
    // stands at x 256 from y 2160 to 2592. The casts are required, as braces refuse a narrowing
    // from a computed int to int16_t.
    for (int i = 1; i <= n; ++i)
        list.entries[k++] = {1, int16_t(256 * i), int16_t(top - 432 * i), int16_t(top + 432 - 432 * i), 0, 0};
    list.entries[k++] = {2, int16_t(right), int16_t(top), 8192, 0, 0};
    for (int j = 1; j <= n; ++j)
        list.entries[k++] = {
            2, int16_t(right - 256 * j), int16_t(top - 432 * j), int16_t(top + 432 - 432 * j), 0, 0};
    list.count = k;
    return list;
}

constexpr StageWallList MakeStage7() {
    StageWallList list = Staircase(6, 2592, 1536, 2560, 4096);
    // Indices 0 to 12 hold the ceilings and 13 the left wall, so the left risers start at 14 with
    // i = 1 and i = 5 is entry 18. Its x goes from 1280 to 1312; the ceiling pieces beside it keep
    // their bounds.
    list.entries[14 + 4].a = 1312;  // the left step i = 5 sits 32 units off the staircase
    return list;
}

constexpr StageWallList kStage7 = MakeStage7();
constexpr StageWallList kStage15 = Staircase(10, 4320, 2560, 6144, 8704);

// Stages 8, 9, 12 and 13 repeat 0, 2, 3 and 1.
constexpr const StageWallList* kStageWalls[16] = {
    &kStage0, &kStage1, &kStage2,  &kStage3,  &kStage4, &kStage5, &kStage6,  &kStage7,
    &kStage0, &kStage2, &kStage10, &kStage11, &kStage3, &kStage1, &kStage14, &kStage15};

// Scratch list shared by all flights and refilled on each pass of FlyShot, so a hit that must
// outlive the pass has to be copied.
ShotHit s_hits[kShotHitCapacity];
// Copy of the last landing, to which FlyShot's result points. The next landing overwrites it,
// simulated or not.
ShotHit s_landing;

// Bound on the passes FlyShot makes for one call. A pass handles one reflection or landing, so a
// shot caught between close walls cannot loop forever.
constexpr int kMaxSubSteps = 64;

// Kinds 3 to 6, 9 and 10 lie along x, with a as their y; the others of 1 to 10 stand upright, with
// a as their x. Kinds 5 and 6 are landing lines, and 7 to 10 are the moving forms of 1 to 4.
bool IsHorizontalKind(int kind) {
    return kind == 3 || kind == 4 || kind == 5 || kind == 6 || kind == 9 || kind == 10;
}

int64_t DistanceSquared(int x0, int y0, int x1, int y1) {
    // The differences are widened before they are squared, because a distance above 46340 squared
    // no longer fits a 32-bit int.
    const int64_t dx = x1 - x0, dy = y1 - y0;
    return dx * dx + dy * dy;
}

}  // namespace

void CPlayerField::PushStageWalls() {
    const int special = g_stage.specialStage;
    // A special stage from 0 to 15 brings its own outline. Any other value gives the plain box of
    // the grid's variant, and an unknown variant falls back to the narrowest one, 4096 wide.
    const StageWallList& list = (special >= 0 && special < 16)
                                    ? *kStageWalls[special]
                                    : kVariantWalls[grid.variant >= 0 && grid.variant < 3 ? grid.variant : 2];
    for (int i = 0; i < list.count; ++i) {
        const StageWallEntry& e = list.entries[i];
        int kind = e.kind;
        if (g_stage.movingLineMode != 0) kind += 6;
        if (IsBattleType(g_stage.gameType) && kind == 3) kind = 5;
        walls.Add(kind, e.a, e.bound1, e.bound2);
    }
}

void CBubbleGrid::PushQuadBlockWalls() {
    for (int i = 0; i < count; ++i) {
        const BubbleCell& cell = cells[i];
        if (cell.kind != kKindQuadBlock) continue;
        // Quarters are numbered 0 top left, 1 top right, 2 bottom left, 3 bottom right; each
        // covers 256 by 216 of the 512 by 432 cell. An empty quarter gets no walls, so a shot can
        // pass through that part of the block.
        for (int q = 0; q < 4; ++q) {
            if (cell.quarterContent[q] == 0) continue;
            const int left = (q == 0 || q == 2) ? cell.x - 256 : cell.x;
            const int top = (q == 0 || q == 1) ? cell.y - 216 : cell.y;
            WallSegmentList& w = owner->walls;
            // The four walls face outwards: the top edge stops a shot moving down (4), the bottom
            // edge one moving up (3), the left edge one moving right (2) and the right edge one
            // moving left (1). Cell index and quarter go along so that ShotHitWalls can find the
            // block again.
            w.AddEx(4, top, left, left + 255, owner->player, i, q);
            w.AddEx(3, top + 215, left, left + 255, owner->player, i, q);
            w.AddEx(2, left, top, top + 215, owner->player, i, q);
            w.AddEx(1, left + 255, top, top + 215, owner->player, i, q);
        }
    }
}

void CBubbleGrid::PushStepBlockWalls() {
    for (int i = 0; i < count; ++i) {
        const BubbleCell& cell = cells[i];
        if (cell.kind != kKindStepUp && cell.kind != kKindStepDown) continue;
        WallSegmentList& w = owner->walls;
        // One square of 448 by 448 about the cell's centre, with the same outward kinds as a quad
        // block. The cell index stored here later lets FlyShot see which step block turned the
        // shot back.
        w.AddEx(4, cell.y - 224, cell.x - 224, cell.x + 224, owner->player, i, 0);
        w.AddEx(3, cell.y + 224, cell.x - 224, cell.x + 224, owner->player, i, 0);
        w.AddEx(2, cell.x - 224, cell.y - 224, cell.y + 224, owner->player, i, 0);
        w.AddEx(1, cell.x + 224, cell.y - 224, cell.y + 224, owner->player, i, 0);
    }
}

// Tests the path from (prevX, prevY) to (x, y) against each wall and appends a hit for each one
// crossed, with the contact, the reflected end and the new angle. It returns the new count and
// leaves the shot where it is; FlyShot applies the chosen hit. Hits must have room for all that
// are added.
int ShotHitWalls(MovingBubble& m, WallSegmentList& walls, ShotHit* hits, int count, bool simulate) {
    const int px = m.prevX, py = m.prevY, cx = m.x, cy = m.y;
    const double theta = AngleToRadians(m.angle);
    const int r = m.cell.radius;
    const int v = m.speed;
    for (int i = 0; i < walls.count; ++i) {
        const WallSegment& seg = walls.segments[i];
        const int kind = seg.kind;
        if (kind < 1 || kind > 10) continue;
        const bool horizontal = IsHorizontalKind(kind);
        int contactX, contactY;
        if (horizontal) {
            // The shot's centre is tested against a line moved off the wall by its radius. The
            // start must lie strictly beyond that line, so a shot that starts on it after a
            // reflection does not hit the same wall again. The crossing also means y has changed,
            // which keeps the division by the tangent away from level flight.
            const bool up = kind == 3 || kind == 5 || kind == 9;
            const int y = up ? seg.a + r : seg.a - r;
            if (up ? !(cy <= py && py > y && y >= cy) : !(cy >= py && py < y && y <= cy)) continue;
            const int x = TruncToInt((y - py) / std::tan(theta) + px);
            // The bounds are widened by the radius, so a shot whose rim catches the end of a wall
            // still hits it.
            if (x < seg.bound1 - r || x > seg.bound2 + r) continue;
            contactX = x;
            contactY = y;
        } else {
            const bool left = kind == 1 || kind == 7;
            const int x = left ? seg.a + r : seg.a - r;
            if (left ? !(cx <= px && px > x && x >= cx) : !(cx >= px && px < x && x <= cx)) continue;
            // The tangent of the complement is the cotangent, so this is (x - px) * tan(theta) +
            // py.
            const int y = TruncToInt((x - px) / std::tan(std::numbers::pi / 2 - theta) + py);
            if (y < seg.bound1 - r || y > seg.bound2 + r) continue;
            contactX = x;
            contactY = y;
        }
        ShotHit& h = hits[count++];
        h = ShotHit{};
        h.contactX = contactX;
        h.contactY = contactY;
        h.speed = v;
        if (kind <= 6) {
            // Plain reflection mirrors the end of the step at the contact line. For a ceiling at
            // 0, radius 256 and an end at y 100, the contact is y 256 and the end 2 * 256 - 100 =
            // 412. The angle is negated at a level wall and taken from the half turn 0x80000 at an
            // upright one: 0x20000 becomes 0x60000.
            if (horizontal) {
                h.endX = cx;
                h.endY = 2 * contactY - cy;
                h.angle = -m.angle;
            } else {
                h.endX = 2 * contactX - cx;
                h.endY = cy;
                h.angle = 0x80000 - m.angle;
            }
        } else {
            // A moving line drags the shot along itself before it is reflected. In mode 1 the
            // ceiling pulls right, the right wall down, the lower line left and the left wall up;
            // other modes reverse all four.
            const int s = g_stage.movingLineMode == 1 ? 1 : -1;
            double vx = v * std::cos(theta), vy = v * std::sin(theta);
            if (kind == 9) vx += 160 * s;
            if (kind == 10) vx -= 120 * s;
            if (kind == 7) vy -= 160 * s;
            if (kind == 8) vy += 120 * s;
            const int turn = AngleOfVector(vy, vx);
            h.angle = horizontal ? -turn : 0x80000 - turn;
            const int speed = TruncToInt(std::sqrt(vx * vx + vy * vy));
            // The drag can speed a shot up but not slow it down. Straight up at 1000 with vx 160
            // gives 1012, while a drag against the motion leaves the speed at v.
            h.speed = speed > v ? speed : v;
            // The part of the step left after the contact keeps its length and is laid out along
            // the new angle; the higher speed does not lengthen it.
            const int length =
                TruncToInt(std::sqrt(static_cast<double>(DistanceSquared(contactX, contactY, cx, cy))));
            const double a = AngleToRadians(h.angle);
            h.endX = contactX + TruncToInt(length * std::cos(a));
            h.endY = contactY + TruncToInt(length * std::sin(a));
        }
        // One unit off the wall, and the contact along with the end in the direction of travel.
        if (kind == 3 || kind == 5 || kind == 9) h.endY += 1;
        // The end goes to the side the shot came from, so it does not come to rest exactly on the
        // contact line.
        if (kind == 4 || kind == 6 || kind == 10) h.endY -= 1;
        if (kind == 1 || kind == 7) h.endX += 1;
        if (kind == 2 || kind == 8) h.endX -= 1;
        if (horizontal) {
            // A shot moving left gets d = 1, one moving right -1, and one with no sideways motion
            // 0.
            const int d = px > cx ? 1 : (px < cx ? -1 : 0);
            h.contactX += d;
            h.endX += d;
        } else {
            const int d = py > cy ? 1 : (py < cy ? -1 : 0);
            h.contactY += d;
            h.endY += d;
        }
        h.type = (kind == 5 || kind == 6) ? kHitLandLine : kHitWall;
        h.segmentKind = kind;
        h.column = h.row = -1;
        h.segmentIndex = -1;
        // A simulated flight must not touch the grid, so it neither clears the counter nor sets
        // segmentIndex. In a real flight the counter is cleared for each block wall crossed,
        // before NearestShotHit has chosen among the hits.
        if (!simulate && seg.owner >= 0 && seg.owner < 2) {
            CBubbleGrid& blockGrid = g_playerField[seg.owner].grid;
            if (seg.cell >= 0 && seg.cell < blockGrid.count && seg.quarter >= 0 && seg.quarter < 4) {
                blockGrid.cells[seg.cell].quarterCounter[seg.quarter] = 0;
            }
            h.segmentIndex = i;
        }
    }
    return count;
}

// Appends a hit for each bubble circle that the shot's path touches, after the walls already in
// hits. Some circles are phantoms: they stand at one cell but take kind and radius from another,
// and the hit then names that other cell.
int ShotHitBubbles(MovingBubble& m, CBubbleGrid& grid, ShotHit* hits, int count) {
    CPlayerField& field = *grid.owner;
    const int px = m.prevX, py = m.prevY;
    const double theta = AngleToRadians(m.angle);
    const double cosT = std::cos(theta), sinT = std::sin(theta);
    const int length = TruncToInt(std::sqrt(static_cast<double>(DistanceSquared(px, py, m.x, m.y))));
    const int a = static_cast<int>(static_cast<uint32_t>(m.angle) & 0xFFFFFu);
    const bool smallShot = KindClass(m.cell.kind) == kClassSmall;
    const bool special = IsPuzzleType(g_stage.gameType) && g_stage.specialStage != -1;
    for (int r = 0; r < grid.height; ++r) {
        const bool shifted = grid.IsShiftedRow(r);
        // A shifted row holds one bubble fewer, in columns 0 to width - 2. Columns -1 and width -
        // 1 stand for copies of its end bubbles, 512 further out, which close the half cell next
        // to the wall.
        for (int c = shifted ? -1 : 0; c < grid.width; ++c) {
            // The circle tested: the cell itself, or a phantom copy of another cell placed here.
            int cellC = c, cellR = r;
            int centreX = 0, centreY = 0;
            bool phantom = false;
            if (shifted && (c == -1 || c == grid.width - 1)) {
                cellC = c == -1 ? 0 : grid.width - 2;
                const BubbleCell& src = grid.At(cellC, r);
                centreX = src.x + (c == -1 ? -512 : 512);
                centreY = src.y;
                phantom = true;
            } else {
                const BubbleCell& here = grid.At(c, r);
                centreX = here.x;
                centreY = here.y;
                const int halves = special ? field.ForbiddenHalves(c, r) : 0;
                // Headings count as left from 0x40000 up to but not including 0xC0000, and as
                // right for the rest. Straight up, 0xC0000, is thus right, and straight down,
                // 0x40000, is left; no angle is both.
                const bool headingLeft = ((a - 0x40000) & 0xFFFFF) < 0x80000;
                const bool headingRight = ((a + 0x40000) & 0xFFFFF) < 0x80000;
                // On special stages a cell with a forbidden half borrows the bubble next to it, on
                // the side the shot comes from. The circle then stands at this cell, though the
                // hit belongs to the neighbour.
                if (halves == 1 && headingLeft && c + 1 < grid.width) {
                    cellC = c + 1;
                    phantom = true;
                } else if (halves == 2 && headingRight && c - 1 >= 0) {
                    cellC = c - 1;
                    phantom = true;
                } else if (!smallShot && !IsSolidKind(here.kind)) {
                    // Fill the gap between two bubbles two rows apart, so a full-size shot
                    // cannot slip through it.
                    static constexpr int kGap[6][2][3][2] = {
                        {{{-1, 0}, {0, 1}, {0, -1}}, {{-1, 0}, {-1, 1}, {-1, -1}}},
                        {{{0, -1}, {-1, 0}, {1, -1}}, {{-1, -1}, {-1, 0}, {0, -1}}},
                        {{{1, -1}, {0, -1}, {1, 0}}, {{0, -1}, {-1, -1}, {1, 0}}},
                        {{{1, 0}, {1, -1}, {1, 1}}, {{1, 0}, {0, -1}, {0, 1}}},
                        {{{1, 1}, {1, 0}, {0, 1}}, {{0, 1}, {1, 0}, {-1, 1}}},
                        {{{0, 1}, {1, 1}, {-1, 0}}, {{-1, 1}, {0, 1}, {-1, 0}}},
                    };
                    // Divides the turn into sectors of 60 degrees centred on the six neighbour
                    // directions; y grows downwards, so sector 1 points down and right. An angle
                    // of 200000 gives (200000 + 87381) / 174762 = 1. The table then names, as
                    // column and row offsets, the neighbour the shot comes through and the two on
                    // either side of it.
                    const int e = ((a + 87381) & 0xFFFFF) / 174762;
                    const auto& t = kGap[e][shifted ? 0 : 1];
                    const int ac = c + t[0][0], ar = r + t[0][1];
                    const int pc = c + t[1][0], pr = r + t[1][1];
                    const int sc = c + t[2][0], sr = r + t[2][1];
                    // The gap is filled only when the way in is open and both flanking cells are
                    // solid. The circle takes its kind and radius from one of those two but stands
                    // at this empty cell.
                    if (grid.IsInside(ac, ar) && grid.IsInside(pc, pr) && grid.IsInside(sc, sr) &&
                        !IsSolidKind(grid.At(ac, ar).kind) && IsSolidKind(grid.At(pc, pr).kind) &&
                        IsSolidKind(grid.At(sc, sr).kind)) {
                        // For 200000 in sector 1 the difference is 25238, above zero, so the first
                        // flank is taken.
                        const bool takeP = a - e * 174762 > 0;
                        cellC = takeP ? pc : sc;
                        cellR = takeP ? pr : sr;
                        phantom = true;
                    }
                }
            }
            const BubbleCell& circle = grid.At(cellC, cellR);
            if (!IsSolidKind(circle.kind)) continue;
            const int rr = m.cell.radius + circle.radius;
            const double dx = centreX - px, dy = centreY - py;
            // In axes turned to the flight, u is the distance along the path to the point nearest
            // the centre, and w is how far the path passes beside it.
            const double u = dx * cosT + dy * sinT;
            const double w = -dx * sinT + dy * cosT;
            // A path that only grazes the circle counts as a miss. The test also keeps the root
            // below from getting a negative value.
            if (std::abs(TruncToInt(w)) >= rr) continue;
            // First touch along the path: with rr 500, w 300 and u 1000 it is 1000 - 400 = 600. A
            // negative d means the circle is behind the start or already overlaps it, and a d
            // beyond length is out of reach in this step.
            const int d = TruncToInt(u) - TruncToInt(std::sqrt(static_cast<double>(rr) * rr - w * w));
            if (d < 0 || d > length) continue;
            const int contactX = px + TruncToInt(d * cosT);
            const int contactY = py + TruncToInt(d * sinT);
            // A phantom is not where its bubble really is, so the hit counts only if the shot
            // would land beside that bubble, in its own row or a touching one. Otherwise it would
            // settle away from the cell it is said to have touched. FlyShot later snaps with the
            // same arguments.
            if (phantom) {
                int lc, lr;
                field.SnapToFreeNeighbour(contactX, contactY, cellC, cellR, &lc, &lr);
                const bool cellShifted = grid.IsShiftedRow(cellR);
                const bool near =
                    (lr == cellR && lc >= cellC - 1 && lc <= cellC + 1) ||
                    ((lr == cellR - 1 || lr == cellR + 1) &&
                     (cellShifted ? (lc == cellC || lc == cellC + 1) : (lc == cellC - 1 || lc == cellC)));
                if (!near) continue;
            }
            ShotHit& h = hits[count++];
            h = ShotHit{};
            h.endX = h.contactX = contactX;
            h.endY = h.contactY = contactY;
            h.angle = m.angle;
            h.type = kHitBubble;
            // Column and row name the real bubble, while the pivot is the centre of the circle
            // tested, which for a phantom is a different place.
            h.column = cellC;
            h.row = cellR;
            h.pivotX = centreX;
            h.pivotY = centreY;
            h.speed = m.speed;
            h.segmentIndex = -1;
        }
    }
    return count;
}

// Picks the contact nearest to the start of the step, or -1 for an empty list. Squared distances
// are enough to compare. On a tie the earlier entry wins, so a wall goes before a bubble as long
// as the list keeps its order.
int NearestShotHit(const MovingBubble& m, const ShotHit* hits, int count) {
    int best = -1;
    int64_t bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t d = DistanceSquared(m.prevX, m.prevY, hits[i].contactX, hits[i].contactY);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Runs a real, untraced flight for each shot in the pool. The mover must already have its old
// position in prevX and prevY and its new one in x and y, since nothing here advances it.
void CPlayerField::StepShots() {
    for (MovingBubble& m : pool.objects) {
        if (m.type == kMoverShot) FlyShot(m, 0);
    }
}

// Resolves one step of a shot. Each pass gathers wall and bubble hits and applies the nearest: a
// wall replaces the path with the reflected rest and goes round again, while a bubble or landing
// line ends the flight. Returns null while the shot flies on. Simulation spares grid, sounds and
// effects but still changes m, so give it a copy if the original is needed.
const ShotHit* CPlayerField::FlyShot(MovingBubble& m, int flags) {
    const bool simulate = (flags & kFlySimulate) != 0;
    const bool trace = (flags & kFlyTrace) != 0;
    TrajectoryRecord& path = trajectory;
    const ShotHit* result = nullptr;
    bool reflected = false;
    ShotHit reflection{};
    int reflectionCandidates = 0;
    for (int step = 0; step < kMaxSubSteps && (m.x != m.prevX || m.y != m.prevY); ++step) {
        int n = ShotHitWalls(m, walls, s_hits, 0, simulate);
        n = ShotHitBubbles(m, grid, s_hits, n);
        if (n == 0) break;
        // Kept from before the piercing loop drops entries, because the corner rule after the loop
        // goes by the full number of hits.
        const int found = n;
        int best = NearestShotHit(m, s_hits, n);
        // A piercing shot takes the bubbles on its way one by one, nearest first, until a wall or
        // a bubble with kPropStopsPiercing is next. If nothing is left the step stands as it was.
        // A simulation drops the same hits but removes no bubble.
        if (m.cell.kind == kKindPiercing) {
            while (best >= 0 && s_hits[best].type == kHitBubble &&
                   !(KindProps(grid.At(s_hits[best].column, s_hits[best].row).kind) & kPropStopsPiercing)) {
                if (!simulate) {
                    const int index = s_hits[best].row * grid.width + s_hits[best].column;
                    BubbleCell& victim = grid.cells[index];
                    int centre = -1;
                    if (KindClass(victim.kind) == kClassGiantPart) {
                        // A giant's part stores the distance in cell indices to its centre: part
                        // 20 with offset 8 belongs to centre 28. The result is checked before use;
                        // if it is no giant centre, only the touched cell is emptied.
                        const int c = index + victim.centreOffset;
                        if (c >= 0 && c < grid.count && KindClass(grid.cells[c].kind) == kClassGiantCentre)
                            centre = c;
                    }
                    if (centre >= 0) {
                        // The whole giant goes at once, so no part is left pointing at an emptied
                        // centre.
                        for (int j = 0; j < grid.count; ++j) {
                            BubbleCell& part = grid.cells[j];
                            const bool ofGiant = j == centre || (KindClass(part.kind) == kClassGiantPart &&
                                                                 j + part.centreOffset == centre);
                            if (!ofGiant) continue;
                            FieldEvents().SpawnFieldEffect(64, PixelX(part.x), PixelY(part.y));
                            part.kind = kKindEmpty;
                        }
                    } else {
                        FieldEvents().SpawnFieldEffect(64, PixelX(victim.x), PixelY(victim.y));
                        victim.kind = kKindEmpty;
                    }
                }
                // The last entry fills the hole, which changes the order, so the nearest hit has
                // to be searched again.
                s_hits[best] = s_hits[--n];
                best = n > 0 ? NearestShotHit(m, s_hits, n) : -1;
            }
            if (best < 0) break;
        }
        ShotHit& h = s_hits[best];
        // The old start is needed for the trace, and the old end for the direction in which a
        // giant is pushed.
        const int oldPrevX = m.prevX, oldPrevY = m.prevY;
        const int oldX = m.x, oldY = m.y;
        m.x = h.endX;
        m.y = h.endY;
        m.prevX = h.contactX;
        m.prevY = h.contactY;
        m.angle = h.angle;
        if (h.type == kHitWall) m.speed = h.speed;
        // Writes the leg up to the contact. The count grows by one though two points are written,
        // so the next leg's start replaces this end and index pointCount holds the last point.
        // Time -1 marks a corner inside a step. The limit leaves room for index pointCount + 1.
        if (trace && path.pointCount < 254) {
            path.pointX[path.pointCount] = oldPrevX + originX;
            path.pointY[path.pointCount] = oldPrevY + originY;
            path.pointX[path.pointCount + 1] = h.contactX + originX;
            path.pointY[path.pointCount + 1] = h.contactY + originY;
            path.pointTime[path.pointCount + 1] = -1;
            path.pointCount += 1;
        }
        if (!simulate) {
            int sound;
            if (h.type == kHitWall) {
                sound = h.segmentKind >= 7
                            ? 43
                            : ((g_stage.smallShotFlag && KindClass(m.cell.kind) == kClassSmall) ? 24 : 5);
            } else if (h.type == kHitLandLine) {
                sound = 3;
            } else {
                sound = grid.At(h.column, h.row).kind == kKindCeilingBlock ? 3 : 2;
            }
            FieldEvents().RequestSE(sound);
        }
        // Copied, because the next pass refills s_hits. The loop then tests the rest of the step
        // from the contact on.
        if (h.type == kHitWall) {
            reflected = true;
            reflection = h;
            reflectionCandidates = found;
            continue;
        }
        // Landed.
        int lc, lr;
        // A landing line touches no bubble (column and row are -1), so the cell comes from the
        // position alone. After a bubble hit it is a free cell next to the one touched.
        if (h.type == kHitLandLine) {
            CellAtPosition(h.contactX, h.contactY, &lc, &lr);
        } else {
            SnapToFreeNeighbour(h.contactX, h.contactY, h.column, h.row, &lc, &lr);
        }
        h.landColumn = lc;
        h.landRow = lr;
        if (!simulate) {
            BubbleCell& cell = grid.At(lc, lr);
            // Copying the shot's cell overwrites the centre too, so the grid's own position is
            // saved and put back. The knock is how far from that centre the shot stopped: centre
            // 1280 and contact 1350 give 70.
            const int x = cell.x, y = cell.y;
            cell = m.cell;
            cell.x = x;
            cell.y = y;
            cell.knockX = h.contactX - x;
            cell.knockY = h.contactY - y;
            cell.motion = h.type == kHitBubble ? kMotionSwing : kMotionSlide;
            cell.pivotX = h.pivotX;
            cell.pivotY = h.pivotY;
            FieldEvents().SpawnFieldEffectForPlayer(45, PixelX(x), PixelY(y), this);
            // Some kinds turn into another once they land. The radius must follow the new kind, as
            // later shots are tested against it.
            const int settle = KindInfo(cell.kind).settleKind;
            if (settle >= 0) {
                cell.kind = settle;
                BubbleCell::RestartAnimation(cell);
                cell.radius = KindInfo(settle).radius;
                cell.scaleX = cell.scaleY = 0x80000;
            }
            // The mover is no longer a shot, so StepShots passes over it from now on.
            m.type = kMoverFree;
            landingColumn = static_cast<int16_t>(lc);
            landingRow = static_cast<int16_t>(lr);
            touchedColumn = static_cast<int16_t>(h.column);
            touchedRow = static_cast<int16_t>(h.row);
            if (h.type == kHitBubble) {
                const int touched = h.row * grid.width + h.column;
                const BubbleCell& t = grid.cells[touched];
                if (KindClass(t.kind) == kClassGiantPart) {
                    const int c = touched + t.centreOffset;
                    if (c >= 0 && c < grid.count && KindClass(grid.cells[c].kind) == kClassGiantCentre) {
                        BubbleCell& centre = grid.cells[c];
                        centre.swingRequest = 1;
                        // The push points from where the shot would have ended, without the
                        // contact, towards the giant's centre.
                        centre.swingAngle = AngleOfVector(centre.y - oldY, centre.x - oldX);
                    }
                }
            }
        }
        s_landing = h;
        result = &s_landing;
        break;
    }
    if (!result && reflected) {
        // If the last reflecting pass had two or more hits, as in a corner, the rest of the step
        // is dropped. The shot waits at the contact with its new angle, and the next step starts
        // there.
        if (reflectionCandidates >= 2) {
            m.x = reflection.contactX;
            m.y = reflection.contactY;
        }
        // Only a real flight that bounced off a block has a segmentIndex here. A step block on the
        // shooter's own field then moves its position index up or down by one, once per call, for
        // the last reflection.
        if (!simulate && reflection.segmentIndex >= 0 && reflection.segmentIndex < walls.count) {
            const WallSegment& seg = walls.segments[reflection.segmentIndex];
            if (seg.owner == player && seg.cell >= 0 && seg.cell < grid.count) {
                const int kind = grid.cells[seg.cell].kind;
                CShooterLink* owner = g_playerField[seg.owner].shooter;
                if (owner && kind == kKindStepUp) owner->StepPositionIndex(1);
                if (owner && kind == kKindStepDown) owner->StepPositionIndex(-1);
            }
        }
    }
    // Closes the trace with the leg from the last contact, or the start, to the final position.
    // The clock advances 4096 per recorded step however many corners it had, and only this point
    // gets the time.
    if (trace && path.pointCount < 254) {
        path.pointX[path.pointCount] = m.prevX + originX;
        path.pointY[path.pointCount] = m.prevY + originY;
        path.pointX[path.pointCount + 1] = m.x + originX;
        path.pointY[path.pointCount + 1] = m.y + originY;
        path.clock += 4096;
        path.pointTime[path.pointCount + 1] = path.clock;
        path.pointCount += 1;
    }
    return result;
}
