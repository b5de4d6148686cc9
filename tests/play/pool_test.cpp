/*
 * Follows the moving bubbles of one field's pool from spawn to release, counting Update calls to
 * pin down their speeds, delays and lifetimes. Objects are spawned through the field and take free
 * slots in order, which is why the tests can address the first spawn as Object(0). An object ends
 * when its type goes back to kMoverFree, and on the way out it may report to the field through
 * settleRequest, risingCount, collectFlights or a grid cell. Tests that skip the spawn call fill
 * in a slot and its counter by hand.
 */
#include <gtest/gtest.h>

#include "PlayKit.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

class PoolTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on a field
    // that was set up. The battle type and the fixed seed apply to all of them.
    void SetUp() override {
        playkit::ResetMatch(kGameCpuBattle);
        map_ = MapBuilder(2).Rows({"# # # # # # #"}).Load();
        ASSERT_EQ(playkit::SetUpField(0, map_.get()), 1);
        SeedRandom(5);
    }
    CPlayerField& Field() { return g_playerField[0]; }
    CBubblePool& Pool() { return Field().pool; }
    MovingBubble& Object(int i) { return Pool().objects[i]; }
    // A slot is in use as long as its type is not kMoverFree. Other members can keep old values
    // after the release, and several tests read them then.
    int Live() {
        int n = 0;
        for (const MovingBubble& m : Pool().objects) n += m.type != kMoverFree;
        return n;
    }

    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
};

// The aim is measured from straight up, so 0x40000, a quarter turn, is taken off to get the launch
// angle. An aim of -0x3C000 leans far left and gives effect 47, straight up gives 48 and far right
// 49. With the small shot flag the puff comes on update 5 instead of 7.
TEST_F(PoolTest, ShotRisesAndPuffsOnce) {
    const struct {
        int aim, effect;
        int16_t smallShot;
        int puffUpdate;
    } cases[] = {{0, 48, 0, 7}, {-0x3C000, 47, 0, 7}, {0x3C000, 49, 0, 7}, {0, 48, 1, 5}};
    for (const auto& t : cases) {
        // All cases share one field, so the pool and the recorded events are emptied before each
        // launch. Otherwise the shot would not be in slot 0 and older puffs would be counted.
        Pool().Reset(&Field());
        events_.Clear();
        g_stage.smallShotFlag = t.smallShot;
        Field().LaunchShot(4, 2048, 5248, t.aim - 0x40000);
        MovingBubble& shot = Object(0);
        ASSERT_EQ(shot.type, kMoverShot);
        for (int update = 1; update <= 10; ++update) {
            // The position before the update is kept because both the puff and prevX, prevY refer
            // to it. For the straight shot at update 7 the old y is 5248 - 6 * 160 = 4288, so the
            // puff is at (4288 - 2944) >> 4 = 84.
            const int x = shot.x, y = shot.y;
            Pool().Update();
            if (update == t.puffUpdate) {
                ASSERT_EQ(events_.effects.size(), 1u) << "aim " << t.aim;
                // Puffed before the move, at the pixel point of the old position.
                EXPECT_EQ(events_.effects[0],
                          (playkit::EffectRecord{t.effect, (x - 4608) >> 4, (y - 2944) >> 4, nullptr}));
            }
            EXPECT_EQ(shot.prevX, x);
            EXPECT_EQ(shot.prevY, y);
            if (t.aim == 0) {
                EXPECT_EQ(shot.x, 2048);
                EXPECT_EQ(shot.y, 5248 - 160 * update);
            }
        }
        EXPECT_EQ(events_.effects.size(), 1u);
        EXPECT_EQ(shot.counter, 10);
    }
}

// The shot starts at the lower edge and is aimed straight down. It leaves on its first update
// without landing, so it has to raise the settle request itself for the turn to go on.
TEST_F(PoolTest, ShotBelowTheFieldLeavesAndAsksToSettle) {
    Field().LaunchShot(4, 2048, 6912, 0x40000);
    Pool().Update();
    EXPECT_EQ(Object(0).type, kMoverFree);
    EXPECT_EQ(Field().settleRequest, 1);
}

// A held fall does not use up its delay. After five held updates the fall with delay 2 still waits
// two updates after the release and moves on the third.
TEST_F(PoolTest, FallsWaitForReleaseThenTheirDelays) {
    BubbleCell cell;
    BubbleCell::Init(cell, &Field(), 1024, 1000, 2);
    for (int delay = 0; delay < 3; ++delay) Field().SpawnFall(cell, delay);
    for (int i = 0; i < 5; ++i) Pool().Update();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Object(i).y, 1000) << "held " << i;
    Pool().ReleaseHeld();
    // First moves on update 1, 2 and 3 after the release, one frame apart.
    for (int update = 1; update <= 3; ++update) {
        Pool().Update();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Object(i).y != 1000, update > i) << "update " << update << " fall " << i;
    }
    // From here the fall is simulated next to the object: speed grows by 10 per update up to 384
    // and is added to y after it grew. Starting from the object's own values takes in the three
    // updates already done.
    int y = Object(0).y, vy = Object(0).vy, updates = 3;
    while (Object(0).type == kMoverFall) {
        Pool().Update();
        ++updates;
        vy = std::min(vy + 10, 384);
        y += vy;
        // The position is compared only while the object is alive. The local y goes on to the
        // final update and must have reached 9216 by then.
        if (Object(0).type == kMoverFall) {
            EXPECT_EQ(Object(0).y, y);
        }
    }
    EXPECT_GE(y, 9216);
    EXPECT_EQ(Object(0).vy, 384);
}

TEST_F(PoolTest, PoppedBubbleFallsFaster) {
    // The start far above the field leaves room to reach the top speed. From 80 in steps of 10 it
    // takes 69 updates to get to 768, twice the limit of an ordinary fall.
    Field().SpawnPopFlash(3, 100, -40000);
    int vy = 80, y = -40000;
    for (int i = 0; i < 200 && Object(0).type == kMoverPopped; ++i) {
        Pool().Update();
        vy = std::min(vy + 10, 768);
        y += vy;
        if (Object(0).type == kMoverPopped) {
            EXPECT_EQ(Object(0).y, y);
        }
    }
    EXPECT_EQ(Object(0).type, kMoverFree);
    EXPECT_EQ(Object(0).vy, 768);
}

TEST_F(PoolTest, LifetimesOfTheAnimations) {
    BubbleCell block;
    BubbleCell::Init(block, &Field(), 0, 0, kKindCeilingBlock);
    Field().SpawnBlockBreak(block);
    Field().SpawnGiantBreak(10, 20, 1);
    Field().SpawnSparkle(block);
    // Slots follow the spawn order: block break, giant break, sparkle. The comparison works both
    // ways, so an object that ends one update early fails as well as one that ends late.
    const struct { int object, lastUpdate; } cases[] = {{0, 32}, {1, 98}, {2, 10}};
    for (int update = 1; update <= 100; ++update) {
        Pool().Update();
        for (const auto& t : cases) {
            EXPECT_EQ(Object(t.object).type == kMoverFree, update >= t.lastUpdate)
                << "object " << t.object << " update " << update;
        }
    }
    EXPECT_EQ(Object(1).cell.swingSide, 1);
}

TEST_F(PoolTest, AttackBubbleRisesZigZagsAndTakesItsCell) {
    // Spawning does not need this count, but each attack bubble takes one off when it is done, so
    // it is set to the two spawned below and has to end at zero.
    Field().risingCount = 2;
    Field().grid.At(2, 3).kind = 1;  // column 2 holds a bubble in row 3: the target is row 4
    Field().SpawnAttackBubble(0, 6);
    Field().SpawnAttackBubble(2, 7);
    EXPECT_EQ(Object(0).targetRow, 1);
    EXPECT_EQ(Object(1).targetRow, 4);
    EXPECT_EQ(Object(0).cell.scaleX, 0x110000);
    EXPECT_EQ(Object(0).cell.scaleY, 0xD0000);
    Pool().Update();
    // The climb is 216 per update from 7296. Row 1 is 7040 away, which is 32.6 steps and so 33
    // updates; row 4 is 5744 away, 26.6 steps and so 27.
    EXPECT_EQ(Object(0).y, 7296 - 216);
    // The sideways shift depends on the height above row 1 within one row pitch of 432: 7080 - 256
    // = 6824, and 6824 mod 432 = 344. The shift is then 128 - 203 = -75 and x is 309.
    EXPECT_EQ(Object(0).x, 0 * 512 + (128 - 344 * 256 / 432) + 384);
    // Row 1 (y 256) is reached on update 33, row 4 (y 1552) on update 27.
    for (int update = 2; update <= 33; ++update) {
        Pool().Update();
        EXPECT_EQ(Object(1).type == kMoverFree, update >= 27) << update;
        EXPECT_EQ(Object(0).type == kMoverFree, update >= 33) << update;
    }
    EXPECT_EQ(Field().grid.At(0, 1).kind, 6);
    EXPECT_EQ(Field().grid.At(2, 4).kind, 7);
    // The cell must hold the regular x of its row, not the zigzag position at which the bubble
    // arrived.
    EXPECT_EQ(Field().grid.At(2, 4).x, CBubbleGrid::CellX(2, true));
    EXPECT_EQ(Field().risingCount, 0);
    ASSERT_EQ(events_.CountEffect(65), 2);
    EXPECT_EQ(events_.effects.back().field, &Field());
}

// Both bubbles turn into ordinary falls at the end of their climb and write nothing to the grid.
// They still count down risingCount, or the field would go on waiting for them.
TEST_F(PoolTest, AttackBubblesThatCannotStayFallOut) {
    // A bottom-pop aimed at row 12, and any bubble aimed at a column filled to the bottom.
    for (int r = 1; r <= 11; ++r) Field().grid.At(1, r).kind = 2;
    for (int r = 1; r <= 12; ++r) Field().grid.At(3, r).kind = 2;
    Field().risingCount = 2;
    Field().SpawnAttackBubble(1, kKindBottomPop);
    Field().SpawnAttackBubble(3, 5);
    EXPECT_EQ(Object(0).targetRow, 12);
    EXPECT_EQ(Object(1).targetRow, 13);
    // Row 13 is the shorter climb, so waiting for the bubble in slot 0 covers the other one too.
    for (int i = 0; i < 20 && Object(0).type == kMoverAttack; ++i) Pool().Update();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Object(i).type, kMoverFall) << i;
        // These falls start unheld, so they drop without a call to ReleaseHeld.
        EXPECT_EQ(Object(i).hold, 0) << i;
        EXPECT_EQ(Object(i).cell.scaleX, kScaleOne);
    }
    EXPECT_EQ(Field().grid.At(1, 12).kind, kKindEmpty);
    EXPECT_EQ(Field().risingCount, 0);
    EXPECT_EQ(events_.CountEffect(65), 0);
}

TEST_F(PoolTest, CollectFlightTakesFiftyNineUpdates) {
    // Row 3, column 4, counted in rows of eight cells.
    const int target = 3 * 8 + 4;
    MovingBubble& m = Object(0);
    BubbleCell::Init(m.cell, &Field(), 0, 0, 3);
    m.owner = &Field();
    m.type = kMoverCollect;
    m.startX = m.x = 600;
    m.startY = m.y = 3000;
    m.targetCell = target;
    Field().collectFlights = 1;
    const BubbleCell& cell = Field().grid.cells[target];
    int startY = 3000, vy = 0;
    for (int update = 1; update <= 59; ++update) {
        Pool().Update();
        // The first ten updates are a plain fall. The speeds 10, 20 up to 100 add up to 550, so
        // the flight to the target begins at y 3550.
        vy = std::min(vy + 10, 384);
        startY += vy;
        if (update <= 10) {
            EXPECT_EQ(m.x, 600);
            EXPECT_EQ(m.y, startY);
        } else if (update == 11) {
            EXPECT_EQ(m.x, 600);  // t = 0: still at the start
        }
        EXPECT_EQ(m.type == kMoverFree, update == 59) << update;
    }
    EXPECT_EQ(cell.kind, 3);
    EXPECT_EQ(cell.chainPending, 1);
    EXPECT_EQ(Field().collectFlights, 0);
    // The flight is over at update 59, when sparkles made on updates 51 to 58 are still alive. The
    // one from update 50 has just reached its tenth update.
    int sparkles = 0;
    for (const MovingBubble& o : Pool().objects) sparkles += o.type == kMoverSparkle;
    // One per flight step, each living ten updates from the one that made it.
    EXPECT_EQ(sparkles, 8);
}

TEST_F(PoolTest, CollectFlightWithoutATargetNeverWrites) {
    MovingBubble& m = Object(0);
    m.owner = &Field();
    m.type = kMoverCollect;
    // Starts past the ten falling updates, so the next one is already a flight step. With target
    // -1 the object has to end there, before the index is used on the cells, and still take itself
    // off collectFlights.
    m.counter = 10;
    m.targetCell = -1;
    Field().collectFlights = 1;
    Pool().Update();
    EXPECT_EQ(m.type, kMoverFree);
    EXPECT_EQ(Field().collectFlights, 0);
}

// The result is 1 when the cell falls as a bubble and 0 for a giant's outer part or a ceiling
// block. The outer part makes no object, since the centre falls for the whole giant, so four calls
// fill three slots. All four cells are emptied and counted in droppedCount.
TEST_F(PoolTest, DropCellByKind) {
    CBubbleGrid& g = Field().grid;
    g.At(1, 1).kind = 25;  // giant part
    g.At(2, 1).kind = 17;  // giant centre
    g.At(2, 1).hoverPhase = 77;
    g.At(3, 1).kind = 5;
    EXPECT_EQ(Field().DropCell(g.At(1, 1), 4), 0);
    EXPECT_EQ(Field().DropCell(g.At(0, 0), 4), 0);  // ceiling block
    EXPECT_EQ(Field().DropCell(g.At(2, 1), 4), 1);
    EXPECT_EQ(Field().DropCell(g.At(3, 1), 6), 1);
    EXPECT_EQ(Object(0).type, kMoverBlockBreak);
    EXPECT_EQ(Object(1).type, kMoverFall);
    EXPECT_EQ(Object(1).cell.hoverPhase, 77);  // the giant falls as a copy of itself
    EXPECT_EQ(Object(1).delay, 4);
    EXPECT_EQ(Object(1).hold, 1);
    EXPECT_EQ(Object(2).cell.kind, 5);
    EXPECT_EQ(Object(2).x, g.At(3, 1).x);
    EXPECT_EQ(Live(), 3);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g.At(c, c == 0 ? 0 : 1).kind, kKindEmpty);
    EXPECT_EQ(Field().droppedCount, 4);
}

// With no free slot the spawn calls must do nothing, and in particular take no random number, or
// the sequence would depend on how full the pool is. DropCell still empties and counts its cell,
// so the board stays right even when the fall cannot be shown.
TEST_F(PoolTest, AFullPoolNeitherAddsNorDraws) {
    BubbleCell cell;
    BubbleCell::Init(cell, &Field(), 0, 0, 1);
    while (Pool().FindFree()) Field().SpawnFall(cell, 0);
    EXPECT_EQ(Live(), kPoolSize);
    Field().grid.At(2, 3).kind = 4;
    // Created after the pool is filled, so that draws made during the filling do not count.
    playkit::RandomDrawCounter draws;
    Field().LaunchShot(1, 0, 0, 0);
    Field().SpawnPopFlash(1, 0, 0);
    Field().SpawnSparkle(cell);
    Field().SpawnAttackBubble(0, 1);
    EXPECT_EQ(Field().DropCell(Field().grid.At(2, 3), 0), 1);
    EXPECT_EQ(draws.Draws(), 0);
    EXPECT_EQ(Field().grid.At(2, 3).kind, kKindEmpty);
    EXPECT_EQ(Field().droppedCount, 1);
    for (const MovingBubble& m : Pool().objects) EXPECT_EQ(m.type, kMoverFall);
}

TEST_F(PoolTest, ResetAndRemoveShots) {
    Field().LaunchShot(1, 0, 0, 0);
    Field().SpawnPopFlash(1, 0, 0);
    Field().LaunchShot(1, 0, 0, 0);
    // A changed speed shows that Reset restores the members of a slot and does not just mark it
    // free.
    Object(0).speed = 999;
    Pool().RemoveShots();
    EXPECT_EQ(Object(0).type, kMoverFree);
    EXPECT_EQ(Object(1).type, kMoverPopped);
    EXPECT_EQ(Object(2).type, kMoverFree);
    Pool().Reset(&Field());
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(Object(0).speed, kShotSpeed);
}

}  // namespace
