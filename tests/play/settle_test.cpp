/*
 * Exercises what SettleShot does with falling bubbles when a shot is settled. With the collect
 * rule on, a falling bubble whose colour matches a reachable group can fly to a free cell and pop
 * that group, and the shot stays unfinished until it arrives. Otherwise the held bubbles drop and
 * the shot finishes at once. The tests spawn bubbles, set settleRequest and then call SettleShot,
 * because the request is what starts the settling.
 */
#include <gtest/gtest.h>

#include "PlayKit.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

class CollectTest : public ::testing::Test {
protected:
    void SetUp() override {
        playkit::ResetMatch(kGame2PBattle, 3);
        g_stage.collectRule = 1;
        // A red pair under the ceiling, reachable from the bottom centre.
        map_ = MapBuilder(2).Rows({".", "..rr"}).Load();
        ASSERT_EQ(playkit::SetUpField(0, map_.get()), 1);
        SeedRandom(3);
    }
    CPlayerField& Field() { return g_playerField[0]; }
    // Spawns a falling bubble and returns its slot in the pool, so a test sees later changes
    // through the reference. The search has no end check and relies on the spawn having succeeded.
    // It takes the first match, so each flier needs a position of its own.
    MovingBubble& Flier(int kind, int x, int y) {
        BubbleCell cell;
        BubbleCell::Init(cell, &Field(), x, y, kind);
        Field().SpawnFall(cell, 5);
        MovingBubble* m = &Field().pool.objects[0];
        while (m->type != kMoverFall || m->x != x || m->y != y) ++m;
        return *m;
    }
    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
};

TEST_F(CollectTest, TheLowerFlierOfAColourFliesAndCompletesTheGroup) {
    MovingBubble& high = Flier(4, 1000, 500);
    MovingBubble& low = Flier(4, 900, 800);
    // A larger y is lower on the board. This bubble is the lowest of the three, but its colour 2
    // has no group in the grid, so it falls.
    MovingBubble& other = Flier(2, 800, 900);
    Field().droppedCount = 3;
    Field().settleRequest = 1;
    Field().SettleShot();
    EXPECT_EQ(low.type, kMoverCollect);
    EXPECT_EQ(high.type, kMoverFall);
    EXPECT_EQ(other.type, kMoverFall);
    for (MovingBubble* m : {&high, &other}) {
        EXPECT_EQ(m->hold, 0);
        EXPECT_EQ(m->delay, 0);  // they fall at once
    }
    EXPECT_EQ(Field().collectPending, 1);
    EXPECT_EQ(Field().collectFlights, 1);
    EXPECT_EQ(Field().shotFinished, 0);
    const int target = low.targetCell;
    ASSERT_GE(target, 0);
    EXPECT_EQ(Field().grid.cells[target].kind, kKindEmpty);

    // The flight places its bubble on its 59th update; the arrival in the same update pops the
    // three reds at once and finishes the shot.
    for (int update = 1; update <= 58; ++update) {
        playkit::StepField(Field());
        ASSERT_EQ(Field().grid.cells[target].kind, kKindEmpty) << update;
        ASSERT_EQ(Field().collectPending, 1) << update;
    }
    playkit::StepField(Field());
    EXPECT_EQ(events_.CountSound(9), 3);  // one pop sound a bubble
    EXPECT_EQ(Field().grid.At(2, 1).kind, kKindEmpty);
    EXPECT_EQ(Field().grid.At(3, 1).kind, kKindEmpty);
    EXPECT_EQ(Field().grid.cells[target].kind, kKindEmpty);
    EXPECT_EQ(Field().shotFinished, 1);
    EXPECT_EQ(Field().collectPending, 0);
}

TEST_F(CollectTest, WithoutAReachableGroupTheBubblesSimplyFall) {
    Field().grid.At(2, 1).kind = 1;  // the pair is now two colours
    MovingBubble& m = Flier(4, 1000, 500);
    Field().droppedCount = 1;
    Field().settleRequest = 1;
    Field().SettleShot();
    EXPECT_EQ(m.type, kMoverFall);
    EXPECT_EQ(m.hold, 0);
    EXPECT_EQ(Field().shotFinished, 1);
    EXPECT_EQ(Field().collectPending, 0);
}

TEST_F(CollectTest, GiantCentresAndSpecialBubblesNeverFly) {
    // Offset 4 is the number of the red pair's colour, yet the giant must not be matched with the
    // pair.
    MovingBubble& giant = Flier(kKindGiantCentreFirst + 4, 1000, 500);
    MovingBubble& special = Flier(kKindSpecial, 900, 600);
    Field().droppedCount = 2;
    Field().settleRequest = 1;
    Field().SettleShot();
    EXPECT_EQ(giant.type, kMoverFall);
    EXPECT_EQ(special.type, kMoverFall);
    EXPECT_EQ(Field().shotFinished, 1);
}

TEST_F(CollectTest, AGroupReachedTwiceIsListedOnce) {
    // Three reds in a row, their free neighbours reached by the flood from several sides.
    Field().grid.At(4, 1).kind = 4;
    CPlayerField::CollectGroup groups[CPlayerField::kCollectGroups];
    // Cell indices run as row * 8 + column, so the reds at columns 2, 3 and 4 of row 1 are cells
    // 10, 11 and 12, and highest is 12.
    EXPECT_EQ(Field().FindCollectTargets(groups), 1);
    EXPECT_EQ(groups[0].colour, 4);
    EXPECT_EQ(groups[0].highest, 1 * 8 + 4);
}

TEST(Settle, WithoutTheCollectRuleTheShotFinishesAndHeldBubblesFall) {
    playkit::ResetMatch(kGame1PPuzzle);
    auto map = MapBuilder(2).Load();
    ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
    CPlayerField& f = g_playerField[0];
    BubbleCell cell;
    BubbleCell::Init(cell, &f, 0, 0, 1);
    f.SpawnFall(cell, 0);
    // Without settleRequest the call leaves the bubble held. The same call after the request
    // releases it and clears the request.
    f.SettleShot();
    EXPECT_EQ(f.pool.objects[0].hold, 1);
    f.settleRequest = 1;
    f.SettleShot();
    EXPECT_EQ(f.pool.objects[0].hold, 0);
    EXPECT_EQ(f.shotFinished, 1);
    EXPECT_EQ(f.settleRequest, 0);
}

}  // namespace
