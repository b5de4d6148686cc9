/*
 * Drives the resolution of a landed bubble on g_playerField[0] and checks the board, pool, score,
 * effects and attacks that follow. Tests build a small map, hand it to Start, and then either call
 * Land, which runs ResolveLanding at once, or step the field until the resolution comes by itself.
 * Start has to run first, since it resets the match, sets up the field and connects the recording
 * shooter and opponent. Results are read back from the grid, the two recorders of players, the
 * event recorder and the moving bubbles in the pool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayKit.h"
#include "src/base/GameMath.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

class LandingTest : public ::testing::Test {
protected:
    // Can be called several times in one test: both recorders are emptied and connected again, so
    // scores and attacks of an earlier match do not carry over. The fixed seed makes random draws
    // repeat from run to run.
    void Start(int gameType, const MapBuilder& map) {
        playkit::ResetMatch(gameType);
        map_ = map.Load();
        ASSERT_TRUE(map_);
        ASSERT_EQ(playkit::SetUpField(0, map_.get()), 1);
        shooter_ = {};
        opponent_ = {};
        Field().shooter = &shooter_;
        shooter_.opponent = &opponent_;
        SeedRandom(9);
    }
    CPlayerField& Field() { return g_playerField[0]; }
    BubbleCell& Cell(int c, int r) { return Field().grid.At(c, r); }
    // Puts a landed bubble into the cell and resolves it as the field would.
    void Land(int c, int r, int kind, int touchedC = -1, int touchedR = -1) {
        // Passing the cell's own x and y keeps the bubble at its grid position while the rest of
        // the cell is initialised for the new kind.
        BubbleCell::Init(Cell(c, r), &Field(), Cell(c, r).x, Cell(c, r).y, kind);
        Field().landingColumn = static_cast<int16_t>(c);
        Field().landingRow = static_cast<int16_t>(r);
        // The default of -1, -1 stands for a landing that touched no bubble. The colour bomb tests
        // depend on the difference.
        Field().touchedColumn = static_cast<int16_t>(touchedC);
        Field().touchedRow = static_cast<int16_t>(touchedR);
        Field().resolveFlag = 1;
        Field().ResolveLanding();
        Field().resolveFlag = 0;
    }
    // Returns pointers into the pool itself, so they show later changes to a slot. The order is
    // slot order, which need not match the board.
    std::vector<MovingBubble*> Objects(int type) {
        std::vector<MovingBubble*> v;
        for (MovingBubble& m : Field().pool.objects) {
            if (m.type == type) v.push_back(&m);
        }
        return v;
    }

    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
    playkit::RecordingShooter shooter_, opponent_;
};

// A character's place in a row string is its column, so the block is at (3, 0), the reds at (3, 1)
// and (4, 1) and the blue at (4, 2). The landing at (2, 1) completes a group of three, and the
// blue loses its only support.
TEST_F(LandingTest, PopThreeAndDropWhatHangsFromThem) {
    // A ceiling block holds two reds; a blue hangs from the right one only.
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"...#", "...rr", "....b"}));
    Land(2, 1, 4);
    for (int c : {2, 3, 4}) EXPECT_EQ(Cell(c, 1).kind, kKindEmpty);
    EXPECT_EQ(Cell(4, 2).kind, kKindEmpty);
    EXPECT_EQ(shooter_.score, 3);
    // The first number follows the count of dropped bubbles: 1 here for the blue, 7 in the test
    // below.
    EXPECT_EQ(shooter_.groupScores, (std::vector<playkit::GroupScoreCall>{{1, 1}}));
    // Every resolution step reacts; only the one that dropped something has a count.
    EXPECT_EQ(std::count(shooter_.reactions.begin(), shooter_.reactions.end(), 1), 1);
    EXPECT_EQ(std::count(shooter_.reactions.begin(), shooter_.reactions.end(), 0),
              static_cast<long>(shooter_.reactions.size()) - 1);
    EXPECT_EQ(Field().poppedFlag, 1);
    for (int id : {7, 9, 10, 16}) EXPECT_GE(events_.CountSound(id), 1) << id;
    EXPECT_EQ(events_.CountEffect(23), 3);
    EXPECT_EQ(events_.CountEffect(34), 3);  // red pop rings
    const auto falls = Objects(kMoverFall);
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0]->cell.kind, 1);
    EXPECT_EQ(falls[0]->hold, 1);  // until the shot settles
    // The ceiling block holds nothing any more and breaks away.
    EXPECT_EQ(Cell(3, 0).kind, kKindEmpty);
    EXPECT_EQ(Objects(kMoverBlockBreak).size(), 1u);
    EXPECT_EQ(Field().settleRequest, 1);
    EXPECT_TRUE(opponent_.attacks.empty());  // no attack outside the battles
}

// The lowest row starts and each row above begins four later, so with row 3 at the bottom the
// delay is (3 - row) * 4 + column. Row 2, column 1 gives 4 + 1 = 5.
TEST_F(LandingTest, DropDelaysRunFromTheBottomRowLeftToRight) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"#", "rr", "bgy", "kpwo"}));
    Land(2, 1, 4);  // pops the reds; everything below hangs from them alone
    const auto falls = Objects(kMoverFall);
    ASSERT_EQ(falls.size(), 7u);
    // Row 3 first (delays 0-3), then row 2 four frames later (W / 2).
    const int expected[7][3] = {{3, 0, 0}, {3, 1, 1}, {3, 2, 2}, {3, 3, 3}, {2, 0, 4}, {2, 1, 5}, {2, 2, 6}};
    for (const auto& e : expected) {
        bool found = false;
        for (const MovingBubble* m : falls) {
            // Falls are matched by position, not by slot, so the order in which they were spawned
            // does not matter. No update has run yet, so they still stand on their cells.
            if (m->y == CBubbleGrid::CellY(e[0]) && m->x == Field().grid.At(e[1], e[0]).x) {
                EXPECT_EQ(m->delay, e[2]) << e[0] << "," << e[1];
                found = true;
            }
        }
        EXPECT_TRUE(found) << e[0] << "," << e[1];
    }
    EXPECT_EQ(shooter_.groupScores, (std::vector<playkit::GroupScoreCall>{{7, 1}}));
    EXPECT_EQ(events_.CountSound(18), 1);
}

// A group of two is too small to pop. Both bubbles stay and get effect 46, nothing is scored, and
// the settle request still has to be raised or the turn would not end.
TEST_F(LandingTest, TwoOfAKindWobbleAndEndTheTurn) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"#", "r"}));
    Land(1, 1, 4);
    EXPECT_EQ(Cell(0, 1).kind, 4);
    EXPECT_EQ(Cell(1, 1).kind, 4);
    EXPECT_EQ(events_.CountEffect(46), 2);
    EXPECT_EQ(events_.effects[0].field, &Field());
    EXPECT_EQ(shooter_.score, 0);
    EXPECT_EQ(Field().settleRequest, 1);
}

// The amounts fit (dropped * factor + (popped - 3) * 4096) * multiplier / 4096, where the factor
// depends on the shooter's character and the multiplier belongs to the opponent. With the
// multiplier at 16, one bubble beyond the first three popped gives 4096 * 16 / 4096 = 16.
TEST_F(LandingTest, AttackAmountsInSixteenthsOfABubble) {
    const struct {
        int character, multiplier;
        const char* row2;
        int expected;
    } cases[] = {
        {0, 16, ".", 0},      // three popped, nothing dropped
        {2, 16, ".b", 32},    // one dropped: 8192 x 16 / 4096
        {5, 8, ".bg", 36},    // two dropped: 2 x 9216 x 8 / 4096
        {6, 32, ".bgy", 96},  // three dropped: 3 x 4096 x 32 / 4096
    };
    for (const auto& t : cases) {
        Start(kGameCpuBattle, MapBuilder(2).Rows({".", "rr", t.row2}));
        // Set after Start, because Start replaces both recorders and would wipe these values.
        shooter_.character = t.character;
        opponent_.multiplier = t.multiplier;
        Land(2, 1, 4);
        EXPECT_EQ(opponent_.attacks, std::vector<int>{t.expected}) << t.row2;
    }
    // Four popped send one bubble's worth more.
    Start(kGameCpuBattle, MapBuilder(2).Rows({".", "rrr"}));
    Land(3, 1, 4);
    EXPECT_EQ(opponent_.attacks, std::vector<int>{16});
    // The drop pass alone sends with P = 0: a small drop lowers the opponent's stock.
    Start(kGameCpuBattle, MapBuilder(2).Rows({".", ".", "b"}));
    opponent_.stock = 20;
    shooter_.character = 6;
    Field().DropUnanchored();
    EXPECT_EQ(opponent_.attacks, std::vector<int>{(4096 - 3 * 4096) * 16 / 4096});
    // The amount is -32, which would take a stock of 20 to -12, so the stock stops at zero.
    EXPECT_EQ(opponent_.stock, 0);
}

// The landing at (0, 2) pops the reds in columns 0 and 1 of row 1. The bubble in column 2 takes
// their colour and makes a new group of three with columns 3 and 4, which waits for the chain
// delay instead of popping at once.
TEST_F(LandingTest, ColourTakingBubbleStartsAChainThirtyUpdatesLater) {
    // The colour-taking bubble touches the popped reds, turns red and joins two more reds.
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "rrTrr"}));
    Land(0, 2, 4);
    EXPECT_EQ(shooter_.score, 3);
    EXPECT_EQ(Cell(2, 1).kind, 4);
    EXPECT_EQ(events_.CountSound(28), 1);
    EXPECT_EQ(Field().chainDelay, 30);
    EXPECT_EQ(Field().chainSize, 3);
    EXPECT_EQ(Field().settleRequest, 0);
    // Updates 1 to 29 must leave the new group alone, and the thirtieth, after the loop, pops it.
    // The assertion stops at the first early pop instead of repeating the failure.
    for (int update = 1; update < 30; ++update) {
        playkit::StepField(Field());
        ASSERT_EQ(Cell(3, 1).kind, 4) << update;
    }
    playkit::StepField(Field());
    EXPECT_EQ(Cell(2, 1).kind, kKindEmpty);
    EXPECT_EQ(Cell(3, 1).kind, kKindEmpty);
    EXPECT_EQ(shooter_.score, 3 + 3 * 2);  // two points a bubble in the first chain
    EXPECT_EQ(Field().chainStep, 1);
    EXPECT_EQ(events_.CountEffect(24), 3);
}

TEST_F(LandingTest, BombPopsTheTouchedColourEverywhere) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "r.b.r.r", "..b"}));
    // The touched cell (0, 1) is red and decides the colour to pop. Reds in columns 4 and 6 are
    // not connected to it, yet they go too, with one line recorded for each of the three.
    Land(1, 1, kKindColourBomb, 0, 1);
    for (int c : {0, 4, 6}) EXPECT_EQ(Cell(c, 1).kind, kKindEmpty) << c;
    EXPECT_EQ(Cell(1, 1).kind, kKindEmpty);
    EXPECT_EQ(Cell(2, 1).kind, 1);
    EXPECT_EQ(events_.lines.size(), 3u);
    EXPECT_EQ(events_.CountSound(14), 1);
    EXPECT_EQ(shooter_.score, 3);  // the bomb itself scores nothing
    EXPECT_EQ(Field().settleRequest, 1);
}

// The bomb lands without a touched cell, so it has no colour to look for. The red in the same row
// must survive, and no lines may be drawn.
TEST_F(LandingTest, BombOnTheBattleCeilingPopsOnlyItself) {
    Start(kGameCpuBattle, MapBuilder(2).Rows({".", ".r"}));
    Land(3, 1, kKindColourBomb);
    EXPECT_EQ(Cell(3, 1).kind, kKindEmpty);
    EXPECT_EQ(Cell(1, 1).kind, 4);
    EXPECT_TRUE(events_.lines.empty());
}

// The giant takes seven cells around its centre at (3, 2). One touching bubble of its colour is
// enough to break it, without a group of three.
TEST_F(LandingTest, GiantBubbleBreaksForItsColourAndRecoloursTheBoard) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "...11.b", "..111..", "...11", ".b"}));
    ASSERT_EQ(Cell(3, 2).kind, kKindGiantCentreFirst + 1);
    Land(4, 4, 1);  // a lone blue under the giant
    for (auto [c, r] : {std::pair{3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}, {3, 3}, {4, 3}, {4, 4}}) {
        EXPECT_EQ(Cell(c, r).kind, kKindEmpty) << c << "," << r;
    }
    EXPECT_EQ(events_.CountSound(37), 1);
    EXPECT_EQ(events_.CountEffect(2), 1);  // blue burst
    // The seven cells give a single break object, while the lone blue gets a popped object of its
    // own.
    EXPECT_EQ(Objects(kMoverGiantBreak).size(), 1u);
    EXPECT_EQ(Objects(kMoverPopped).size(), 1u);
}

// Shoots a contact point from the centre of an occupied cell into each of twelve sectors and
// expects the free neighbour preferred there. The board is otherwise empty, so the first choice is
// always available.
TEST_F(LandingTest, SnapPreferenceBySector) {
    Start(kGame1PPuzzle, MapBuilder(2));
    const int tc = 3, tr = 5;
    Cell(tc, tr).kind = 2;
    // Direction index expected for each sector. Neighbouring sectors share one in pairs, and the
    // pair for direction 0 wraps around from sector 11 to sector 0.
    const int first[12] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0};
    for (int s = 0; s < 12; ++s) {
        const int q = s <= 6 ? -s : 12 - s;
        // A full turn is 0x100000 units, so 87381 is a twelfth and 43690 half of that. The angle
        // therefore falls between sector borders: sector 1 gives -87381 - 43690 = -131071, about
        // -45 degrees.
        const int a = q <= 0 ? q * 87381 - 43690 : q * 87381 + 43690;
        // Sector 6 is only reached exactly to the left.
        const double t = -AngleToRadians(s == 0 ? 0 : (s == 6 ? 0x80000 : a));
        const int x = Cell(tc, tr).x + static_cast<int>(100 * std::cos(t));
        const int y = Cell(tc, tr).y + static_cast<int>(100 * std::sin(t));
        int c, r, ec, er;
        Field().SnapToFreeNeighbour(x, y, tc, tr, &c, &r);
        ASSERT_EQ(Field().grid.Neighbour(tc, tr, first[s], &ec, &er), 1);
        EXPECT_EQ(std::make_pair(c, r), std::make_pair(ec, er)) << "sector " << s;
    }
    // No free neighbour: the cell under the contact is taken, occupied or not.
    for (int d = 0; d < 6; ++d) {
        int nc, nr;
        Field().grid.Neighbour(tc, tr, d, &nc, &nr);
        Cell(nc, nr).kind = 1;
    }
    int c, r;
    Field().SnapToFreeNeighbour(Cell(tc, tr).x + 10, Cell(tc, tr).y, tc, tr, &c, &r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(tc, tr));
}

// The landing is left to the field here: the cell is given a slide and the landing position, and
// StepField has to notice when the motion ends.
TEST_F(LandingTest, SettleMotionResolvesTwoUpdatesAfterItEnds) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"#", "r"}));
    BubbleCell& cell = Cell(1, 1);
    BubbleCell::Init(cell, &Field(), cell.x, cell.y, 4);
    cell.motion = kMotionSlide;
    cell.knockX = -100;
    Field().landingColumn = 1;
    Field().landingRow = 1;
    int ended = 0, resolved = 0;
    for (int update = 1; update <= 40 && !resolved; ++update) {
        playkit::StepField(Field());
        if (!ended && cell.motion == kMotionStill) ended = update;
        // Two reds side by side only wobble, so the first effect 46 marks the update in which the
        // landing was resolved. If it does not come within 40 updates, resolved stays 0 and the
        // last check fails.
        if (events_.CountEffect(46)) resolved = update;
    }
    ASSERT_GT(ended, 0);
    EXPECT_EQ(resolved, ended + 2);
}

// Two to the power of the argument, with 2 as the floor: 0 gives 2 where the plain power would be
// 1, and 17 gives 131072.
TEST(PowerOfTwo, AtLeastTwo) {
    EXPECT_EQ(PowerOfTwoMin2(0), 2);
    EXPECT_EQ(PowerOfTwoMin2(1), 2);
    EXPECT_EQ(PowerOfTwoMin2(2), 4);
    EXPECT_EQ(PowerOfTwoMin2(17), 131072);
}

}  // namespace
