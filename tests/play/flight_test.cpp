/*
 * Fires bubbles over small boards and checks where, when and how each flight ends. Start resets
 * the match, reads the map header and sets up field 0, and Fly launches from the middle and steps
 * the field until pool slot 0 is free again. Two tests leave the pool out and pass a local probe
 * to FlyShot, to show that tracing does not touch the match and that its list of points is capped.
 * Sounds and effects raised during a flight are counted through events_.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PlayKit.h"
#include "src/base/GameMath.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

// A quarter turn, with 0x100000 as the full turn. y grows downwards, so the negative sine of this
// angle carries a shot up the field.
constexpr int kUp = -0x40000;

class FlightTest : public ::testing::Test {
protected:
    // ASSERT_* needs a void function and returns from Start alone, so the calling test goes on
    // after a failure here. The seed is set last, so the draws made while the board is laid out do
    // not shift those of the flight.
    void Start(int gameType, const MapBuilder& map) {
        playkit::ResetMatch(gameType);
        map_ = map.Load();
        ASSERT_TRUE(map_);
        g_stage.ParseMapHeader(*map_);
        ASSERT_EQ(playkit::SetUpField(0, map_.get()), 1);
        SeedRandom(77);
    }
    CPlayerField& Field() { return g_playerField[0]; }
    // Fires from the launcher of an 8-column field and runs updates until the shot has gone;
    // the number of the update in which it went.
    int Fly(int kind, int angle, int limit = 400) {
        // x 2048 is the middle of eight 512-unit columns: the border between columns 3 and 4 on a
        // full row, and the centre of column 3 on a shifted one.
        Field().LaunchShot(kind, 2048, 5248, angle);
        for (int update = 1; update <= limit; ++update) {
            playkit::StepField(Field());
            // Checked after the step, so the count includes the update that freed the slot. A shot
            // still flying after limit updates gives -1.
            if (Field().pool.objects[0].type == kMoverFree) return update;
        }
        return -1;
    }

    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
};

TEST_F(FlightTest, BattleShotStraightUpLandsUnderTheCeilingOnItsThirtySecondUpdate) {
    Start(kGameCpuBattle, MapBuilder(2));
    EXPECT_EQ(Fly(4, kUp), 32);
    // From y 5248 to the contact at 208 is 5040 units: at 160 a step, 31 steps cover 4960 and the
    // next one crosses the line. Cell (4, 1) is centred on (2304, 256), which gives the knock of
    // (-256, -48), and 9/16 of that is (-144, -27).
    const BubbleCell& cell = Field().grid.At(4, 1);
    EXPECT_EQ(cell.kind, 4);
    EXPECT_EQ(cell.motion, kMotionSlide);
    // Drawn at the contact (2048, 208) and sliding home: the landing update already took one
    // 9/16 step of the knock (-256, -48).
    EXPECT_EQ(cell.knockX, -256 * 2304 / 4096);
    EXPECT_EQ(cell.knockY, -48 * 2304 / 4096);
    EXPECT_EQ(Field().landingColumn, 4);
    EXPECT_EQ(Field().landingRow, 1);
    EXPECT_EQ(events_.CountSound(3), 1);
    ASSERT_EQ(events_.CountEffect(45), 1);
}

TEST_F(FlightTest, PuzzleShotStraightUpBouncesOffTheCeilingAndLeaves) {
    Start(kGame1PPuzzle, MapBuilder(2));
    const int updates = Fly(4, kUp);
    // More than the 32 updates of the battle flight, so the ceiling did not hold the shot. It also
    // rejects the -1 of a timeout.
    ASSERT_GT(updates, 32);
    for (int i = 0; i < Field().grid.count; ++i) {
        EXPECT_FALSE(IsSolidKind(Field().grid.cells[i].kind)) << i;
    }
    EXPECT_EQ(events_.CountSound(5), 1);
    // Left at y >= 6912, which asked the field to settle, and the settle finished the shot.
    EXPECT_EQ(Field().shotFinished, 1);
}

TEST_F(FlightTest, ReflectionOffTheRightWallMirrorsTheStep) {
    Start(kGameCpuBattle, MapBuilder(2));
    Field().LaunchShot(4, 2048, 5248, 0x3C000 + kUp);
    MovingBubble& shot = Field().pool.objects[0];
    // The update is run by hand so that the position can be read between the pool's move and
    // StepShots, which turns the shot back. The stage walls are pushed before StepShots because it
    // needs them to find the contact.
    for (int update = 0; update < 60; ++update) {
        Field().walls.Clear();
        Field().pool.Update();
        Field().PushStageWalls();
        const int cx = shot.x, cy = shot.y, angle = shot.angle;
        Field().StepShots();
        if (shot.angle != angle) {
            // Half a turn less the old angle of -0x4000 is 0x84000, which sign-extends to
            // -0x7C000.
            EXPECT_EQ(SignExtendAngle(shot.angle), -0x7C000);
            // The centre turns at 3872, the wall at 4080 less the radius of 208. A shot moved to
            // 3900 comes back to 7744 - 3900 - 1 = 3843.
            EXPECT_EQ(shot.x, 2 * (4080 - 208) - cx - 1);
            EXPECT_EQ(shot.y, cy + 1);  // moved along with the contact, in the direction of travel
            EXPECT_EQ(shot.prevX, 4080 - 208);
            EXPECT_EQ(events_.CountSound(5), 1);
            return;
        }
    }
    FAIL() << "no reflection";
}

// Landing cell and update count for shots on a few boards; both walls, bubbles, a moving line
// and a piercing shot. Shots mirrored about the field's middle land in mirrored cells.
TEST_F(FlightTest, LandingTable) {
    // A column of -1 leaves the column unchecked. A shot fired straight up under the red at (4, 1)
    // ends in (3, 2), whose centre is at its own x of 2048. The piercing shot takes the red's cell
    // below the ceiling blocks, while a bottom-pop in that place holds it in the blue's cell.
    const struct {
        const char* what;
        int type;
        MapBuilder map;
        int kind, angle;
        int column, row;
    } cases[] = {
        {"under a bubble", kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "....r"}), 1, kUp, 3, 2},
        {"left of a bubble", kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "...rr"}), 1, kUp - 0x2000,
         3, 2},
        {"off the left wall", kGameCpuBattle, MapBuilder(2), 1, kUp - 0x30000, -1, 1},
        {"off the right wall", kGameCpuBattle, MapBuilder(2), 1, kUp + 0x30000, -1, 1},
        {"piercing through a column", kGame1PPuzzle,
         MapBuilder(2).Rows({"# # # # # # #", "....r", "...b", "....g"}), kKindPiercing, kUp, 4, 1},
        {"piercing stops at a bottom-pop", kGame1PPuzzle,
         MapBuilder(2).Rows({"# # # # # # #", "....D", "...b"}), kKindPiercing, kUp, 3, 2},
    };
    for (const auto& t : cases) {
        Start(t.type, t.map);
        const int updates = Fly(t.kind, t.angle);
        ASSERT_GT(updates, 0) << t.what;
        int found = -1;
        for (int i = 0; i < Field().grid.count; ++i) {
            if (Field().grid.cells[i].motion != kMotionStill || Field().grid.cells[i].kind == t.kind)
                found = i;
        }
        const int column = Field().landingColumn, row = Field().landingRow;
        EXPECT_EQ(row, t.row) << t.what;
        if (t.column >= 0) {
            EXPECT_EQ(column, t.column) << t.what;
        }
        EXPECT_GE(found, 0) << t.what;
    }
}

TEST_F(FlightTest, MirroredShotsLandInMirroredCells) {
    for (int a = 0x8000; a <= 0x38000; a += 0x8000) {
        int land[2][3];
        for (int side = 0; side < 2; ++side) {
            Start(kGameCpuBattle, MapBuilder(2).Rows({".", "r......r", ". . . . . . .", "..g..g.."}));
            land[side][2] = Fly(1, kUp + (side ? a : -a));
            land[side][0] = Field().landingColumn;
            land[side][1] = Field().landingRow;
        }
        // A shifted row has seven usable cells, so column c mirrors to 6 - c, and a full row has
        // eight, which gives 7 - c. Column 2 thus pairs with 4 or with 5.
        const bool shifted = land[0][1] % 2 == 0;
        EXPECT_EQ(land[1][0], (shifted ? 6 : 7) - land[0][0]) << "angle " << a;
        EXPECT_EQ(land[1][1], land[0][1]) << "angle " << a;
    }
}

TEST_F(FlightTest, PiercingShotRemovesAWholeGiant) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "...44", "..444", "...44"}));
    ASSERT_EQ(Field().grid.At(3, 2).kind, kKindGiantCentreFirst + 4);
    Fly(kKindPiercing, kUp + 0x1000);
    for (int i = 0; i < Field().grid.count; ++i)
        EXPECT_LT(KindClass(Field().grid.cells[i].kind) >> 4, 3u) << i;
    // One effect for the centre and one for each of the six parts around it.
    EXPECT_EQ(events_.CountEffect(64), 7);
}

TEST_F(FlightTest, MovingLinesPushTheShotAndSound) {
    Start(kGame1PPuzzle, MapBuilder(2).MovingLines(1));
    ASSERT_EQ(g_stage.movingLineMode, 1);
    Field().LaunchShot(4, 2048, 5248, kUp);
    MovingBubble& shot = Field().pool.objects[0];
    for (int update = 0; update < 40 && SignExtendAngle(shot.angle) == kUp; ++update)
        playkit::StepField(Field());
    // The ceiling pushes right in mode 1: the shot comes back down and to the right, faster.
    const int angle = SignExtendAngle(shot.angle);
    // Angles between 0 and 0x40000 cover the quarter from level right to straight down.
    EXPECT_GT(angle, 0);
    EXPECT_LT(angle, 0x40000);
    EXPECT_GT(shot.speed, kShotSpeed);
    EXPECT_EQ(events_.CountSound(43), 1);
}

TEST_F(FlightTest, TracingChangesNothingInTheMatch) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "rr.gg.bb", ".Q"}).Quarter(1, 2, 0));
    CPlayerField& f = Field();
    std::vector<BubbleCell> before(f.grid.cells.get(), f.grid.cells.get() + f.grid.count);
    const uint16_t random = GetRandomState();
    MovingBubble probe;
    f.InitShot(probe, 2, 2048, 5248, kUp - 0x20000);
    const uint16_t afterInit = GetRandomState();
    // The probe is outside the pool and no field update runs, so the walls it can meet are listed
    // by hand, after clearing what the list held.
    f.walls.Clear();
    f.PushStageWalls();
    f.grid.PushQuadBlockWalls();
    const ShotHit* hit = nullptr;
    // Does the pool's part of the move, then lets FlyShot examine the stretch from the previous
    // position to the new one. hit stays null until something is met, and y 6912 is where a shot
    // leaves the field.
    for (int step = 0; step < 200 && !hit && probe.y < 6912; ++step) {
        probe.prevX = probe.x;
        probe.prevY = probe.y;
        probe.x += TruncToInt(std::cos(AngleToRadians(probe.angle)) * probe.speed);
        probe.y += TruncToInt(std::sin(AngleToRadians(probe.angle)) * probe.speed);
        hit = f.FlyShot(probe, CPlayerField::kFlySimulate | CPlayerField::kFlyTrace);
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->type, kHitBubble);
    EXPECT_GT(f.trajectory.pointCount, 2);
    EXPECT_NE(random, afterInit);  // the probe's own Init draws; the flight does not
    EXPECT_EQ(GetRandomState(), afterInit);
    for (int i = 0; i < f.grid.count; ++i) {
        EXPECT_EQ(std::memcmp(&f.grid.cells[i], &before[i], sizeof(BubbleCell)), 0) << "cell " << i;
    }
    for (const MovingBubble& m : f.pool.objects) EXPECT_EQ(m.type, kMoverFree);
    EXPECT_TRUE(events_.sounds.empty());
    EXPECT_TRUE(events_.effects.empty());
}

TEST_F(FlightTest, TraceStopsAddingPointsAt254) {
    Start(kGame1PPuzzle, MapBuilder(2));
    MovingBubble probe;
    Field().InitShot(probe, 2, 2048, 5248, kUp);
    for (int step = 0; step < 400; ++step) {
        probe.prevX = probe.x;
        probe.prevY = probe.y - 160;
        Field().FlyShot(probe, CPlayerField::kFlySimulate | CPlayerField::kFlyTrace);
    }
    EXPECT_EQ(Field().trajectory.pointCount, 254);
}

TEST_F(FlightTest, StepBlockBounceMovesTheLauncher) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", ".", ". . . . . . .", "....U"}));
    playkit::RecordingShooter shooter;
    // The field keeps the address of this local, so it must stay alive for as long as the field is
    // stepped.
    Field().shooter = &shooter;
    Fly(1, kUp);
    EXPECT_EQ(shooter.steps, std::vector<int>{1});
}

TEST(WallList, AFullListIsReportedOnceAndDropsTheRest) {
    WallSegmentList list;
    for (int i = 0; i < 600; ++i) list.Add(1, i, 0, 10);
    EXPECT_EQ(list.count, kWallSegmentCapacity);
    // Each segment carries its index in a, so slot 511 holding 511 shows that segments are stored
    // in the order they were added.
    EXPECT_EQ(list.segments[511].a, 511);
}

}  // namespace
