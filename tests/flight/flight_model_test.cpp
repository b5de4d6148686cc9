// Shots on empty 8-column boards against an independent model: a point that moves by the
// truncated step of its angle every update and is mirrored at the three wall lines, met by the
// shot's rim. Where the model and the field's flight disagree on the update a shot lands or
// leaves, or on the cell it lands in, one of them has the geometry wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayKit.h"
#include "src/base/GameMath.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

constexpr int kUp = -0x40000;
constexpr int kLaunchX = 2048, kLaunchY = 5248;
constexpr int kExitY = 6912;      // a shot that bounced down leaves the field here
constexpr int kRightWall = 4080;  // x of the right wall line of an 8-column field

struct Outcome {
    int updates = -1;  // the update in which the shot lands or leaves
    bool landed = false;
    int contactX = 0;     // where it met the ceiling line, when it landed
    bool corner = false;  // two walls met in one step: outside what the model follows
};

// The flight of a shot of rim radius r, fired from the launcher; battle ceilings catch it,
// puzzle ceilings reflect it.
Outcome Model(bool battle, int angle, int r) {
    Outcome out;
    const int left = r, right = kRightWall - r, ceiling = r;
    int x = kLaunchX, y = kLaunchY, a = angle;
    for (int update = 1; update <= 400; ++update) {
        if (y >= kExitY) {
            out.updates = update;
            return out;
        }
        const double theta0 = AngleToRadians(a);
        int px = x, py = y;
        x += TruncToInt(std::cos(theta0) * kShotSpeed);
        y += TruncToInt(std::sin(theta0) * kShotSpeed);
        for (int round = 0;; ++round) {
            const double theta = AngleToRadians(a);
            const bool up = y <= py && py > ceiling && ceiling >= y;
            const bool toLeft = x <= px && px > left && left >= x;
            const bool toRight = x >= px && px < right && right <= x;
            if (int(up) + int(toLeft) + int(toRight) > 1) {
                out.corner = true;
                return out;
            }
            if (up) {
                // The contact moves one unit along with the shot, also where it lands.
                const int step = px > x ? 1 : px < x ? -1 : 0;
                const int cx = TruncToInt((ceiling - py) / std::tan(theta) + px) + step;
                if (battle) {
                    out.updates = update;
                    out.landed = true;
                    out.contactX = cx;
                    return out;
                }
                px = cx;
                py = ceiling;
                x += step;
                y = 2 * ceiling - y + 1;
                a = -a;
            } else if (toLeft || toRight) {
                const int wall = toLeft ? left : right;
                const int cy = TruncToInt((wall - px) / std::tan(M_PI / 2 - theta) + py);
                const int step = py > y ? 1 : py < y ? -1 : 0;
                px = wall;
                py = cy + step;
                x = 2 * wall - x + (toLeft ? 1 : -1);
                y += step;
                a = 0x80000 - a;
            } else {
                break;
            }
        }
    }
    return out;
}

class FlightModelTest : public ::testing::Test {
protected:
    void Start(int gameType) {
        playkit::ResetMatch(gameType);
        map_ = MapBuilder(2).Load();
        ASSERT_TRUE(map_);
        g_stage.ParseMapHeader(*map_);
        ASSERT_EQ(playkit::SetUpField(0, map_.get()), 1);
    }
    CPlayerField& Field() { return g_playerField[0]; }
    int Fly(int angle) {
        Field().LaunchShot(1, kLaunchX, kLaunchY, angle);
        for (int update = 1; update <= 400; ++update) {
            playkit::StepField(Field());
            if (Field().pool.objects[0].type == kMoverFree) return update;
        }
        return -1;
    }
    bool Landed() const {
        for (int i = 0; i < g_playerField[0].grid.count; ++i)
            if (IsSolidKind(g_playerField[0].grid.cells[i].kind)) return true;
        return false;
    }

    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
};

// Angles from steeply left to steeply right, one bounce or several, in both kinds of game.
TEST_F(FlightModelTest, WallBouncesLandAndLeaveWhereTheModelSays) {
    int compared = 0, bounced = 0;
    for (bool battle : {true, false}) {
        for (int offset = -0x3A000; offset <= 0x3A000; offset += 0x1700) {
            const int angle = kUp + offset;
            Start(battle ? kGameCpuBattle : kGame1PPuzzle);
            MovingBubble probe;
            Field().InitShot(probe, 1, kLaunchX, kLaunchY, angle);
            const Outcome want = Model(battle, angle, probe.cell.radius);
            if (want.corner) continue;
            const std::string what =
                std::string(battle ? "battle" : "puzzle") + " offset " + std::to_string(offset);
            events_.Clear();
            EXPECT_EQ(Fly(angle), want.updates) << what;
            EXPECT_EQ(Landed(), want.landed) << what;
            if (want.landed) {
                int column, row;
                Field().CellAtPosition(want.contactX, probe.cell.radius, &column, &row);
                EXPECT_EQ(Field().landingColumn, column) << what;
                EXPECT_EQ(Field().landingRow, row) << what;
                EXPECT_EQ(row, 1) << what;
            }
            if (events_.CountSound(5) > 0) ++bounced;
            ++compared;
        }
    }
    // The sweep must not have been skipped as corners, and must include wall bounces.
    EXPECT_GE(compared, 90);
    EXPECT_GE(bounced, 40);
}

// A step that crosses the ceiling and the left wall at once reflects off both within the
// update, the ceiling first (it comes first in the wall list and both contacts are equally
// near): from (298, 298) the step of (-113, -113) ends at (185, 185); mirrored at the ceiling
// line y = 208 and moved one unit on, (186, 232); mirrored at the left line x = 208 and moved on,
// (231, 231), heading down and to the right.
TEST_F(FlightModelTest, CornerReflectsOffBothWallsInOneUpdate) {
    Start(kGame1PPuzzle);
    Field().LaunchShot(1, 298, 298, -0x60000);  // up and to the left at 45 degrees
    MovingBubble& shot = Field().pool.objects[0];
    ASSERT_EQ(shot.cell.radius, 208);
    playkit::StepField(Field());
    ASSERT_EQ(shot.type, kMoverShot);
    EXPECT_EQ(events_.CountSound(5), 2);
    EXPECT_EQ(shot.x, 231);
    EXPECT_EQ(shot.y, 231);
    EXPECT_EQ(SignExtendAngle(shot.angle), 0x20000);
    playkit::StepField(Field());
    EXPECT_EQ(shot.x, 231 + 113);
    EXPECT_EQ(shot.y, 231 + 113);
}

// Two bubbles two rows apart with the cell between them empty: a full-size shot flying
// between them along that row would pass through the gap between the circles, and must land
// in it instead.
TEST_F(FlightModelTest, FullShotDoesNotSlipBetweenBubblesTwoRowsApart) {
    playkit::ResetMatch(kGame1PPuzzle);
    // Row 2 is shifted (7 cells); bubbles at column 5 of rows 1 and 3, column 5 of row 2 empty.
    map_ = MapBuilder(2).Rows({"# # # # # # #", ".....r..", ". . . . . . .", ".....r.."}).Load();
    ASSERT_TRUE(map_);
    g_stage.ParseMapHeader(*map_);
    ASSERT_EQ(playkit::SetUpField(0, map_.get()), 1);
    const BubbleCell& above = Field().grid.At(5, 1);
    const BubbleCell& below = Field().grid.At(5, 3);
    const BubbleCell& gap = Field().grid.At(5, 2);
    ASSERT_TRUE(IsSolidKind(above.kind));
    ASSERT_TRUE(IsSolidKind(below.kind));
    ASSERT_FALSE(IsSolidKind(gap.kind));
    // The circles leave a gap: the shot's path is farther from either centre than the radii add up to.
    ASSERT_GT(std::abs(above.y - gap.y), 2 * 208);
    // Fired leftwards along row 2 from the right edge.
    Field().LaunchShot(1, 3600, gap.y, 0x80000);
    for (int update = 0; update < 40 && Field().pool.objects[0].type != kMoverFree; ++update)
        playkit::StepField(Field());
    ASSERT_EQ(Field().pool.objects[0].type, kMoverFree);
    EXPECT_EQ(Field().landingRow, 2);
    EXPECT_GE(Field().landingColumn, 4);
    EXPECT_TRUE(IsSolidKind(Field().grid.At(Field().landingColumn, 2).kind));
}

}  // namespace
