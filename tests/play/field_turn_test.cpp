/*
 * Checks what a field does once a shot is over: warnings, row pushes, attack deliveries, losing,
 * the grey sweep and clearing the round. Most tests fly no bubble; they set counters by hand and
 * let FinishShot run a single turn update on a freshly started field. The field talks to recorders
 * in place of the sound player and the two shooters, so requested sounds and spent attack stock
 * can be read back afterwards. The recorder of events lasts for a whole test, so loops over
 * several cases clear it where they count sounds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "PlayKit.h"
#include "src/base/SaveData.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

class FieldTurnTest : public ::testing::Test {
protected:
    // 2P BATTLE on its expert course: course 1 makes up a random board.
    void Start(int gameType, const MapBuilder& map, int player = 0) {
        // This has to come first: it wipes the fields, and with them the shooter link that is set
        // further down.
        playkit::ResetMatch(gameType, gameType == kGame2PBattle ? 3 : 1);
        SetSaveDefaults(&g_saveBlock);
        map_ = map.Load();
        ASSERT_TRUE(map_);
        g_stage.ParseMapHeader(*map_);
        // The recorders start over too, so stock and character from an earlier case do not carry
        // on. It also drops the opponent link, which is why that is set again, and a test must set
        // its stock after Start.
        shooter_ = {};
        opponent_ = {};
        shooter_.opponent = &opponent_;
        g_playerField[player].shooter = &shooter_;
        ASSERT_EQ(Field(player).Init(player, gameType, map_->GetVariant(), player, map_.get()), 1);
        // Seeded last, so draws made while parsing or setting up the board do not change the
        // random rows and columns that come later.
        SeedRandom(5);
    }
    CPlayerField& Field(int player = 0) { return g_playerField[player]; }
    BubbleCell& Cell(int c, int r) { return Field().grid.At(c, r); }
    void FinishShot() {
        // Stands in for a landing that has been fully resolved: the flags say the shot is done and
        // its turn is still open, and one update then does the counting, pushing and receiving.
        Field().shotFinished = 1;
        Field().turnFinished = 0;
        Field().UpdateTurn();
    }
    std::vector<const MovingBubble*> Attacks() {
        std::vector<const MovingBubble*> v;
        for (const MovingBubble& m : Field().pool.objects) {
            // The pointers lead into the pool itself, so they describe the attacks only until the
            // field is next updated or started.
            if (m.type == kMoverAttack) v.push_back(&m);
        }
        return v;
    }

    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
    playkit::RecordingShooter shooter_, opponent_;
};

// Four colours under a row of ceiling blocks.
MapBuilder FourColours(int variant = 2) {
    return MapBuilder(variant).Rows({"# # # # # # #", "r g b y . . . ."});
}

TEST_F(FieldTurnTest, WarningsShakeThenThePushOnTheLimit) {
    Start(kGame1PPuzzle, FourColours());
    ASSERT_EQ(Field().shotsPerPush, 7);  // pace 1: 3, plus four colours
    // With a limit of 7, the fifth shot leaves two to go and gives warning 1, and the sixth leaves
    // one and gives warning 2. The shake is 16 per level; its sign is left open.
    const int warnings[6] = {0, 0, 0, 0, 1, 2};
    for (int shot = 1; shot <= 6; ++shot) {
        FinishShot();
        EXPECT_EQ(Field().warning, warnings[shot - 1]) << shot;
        EXPECT_EQ(std::abs(Field().shakeX), 16 * warnings[shot - 1]) << shot;
        EXPECT_EQ(Field().turnFinished, 1) << shot;
    }
    EXPECT_EQ(events_.CountSound(13), 0);

    FinishShot();
    EXPECT_EQ(Field().rowsPushed, 1);
    EXPECT_EQ(Field().shotsSincePush, 0);
    // The total keeps counting through a push, while the count since the last push starts again at
    // 0.
    EXPECT_EQ(Field().totalShots, 7);
    EXPECT_EQ(Field().warning, 0);
    EXPECT_EQ(Field().shakeX, 0);
    EXPECT_EQ(Field().turnFinished, 1);
    EXPECT_EQ(events_.CountSound(13), 1);
    // The board moved down one row under an empty full-width top row; x stays.
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(Cell(c, 1).kind, kKindCeilingBlock) << c;
        EXPECT_EQ(Cell(c, 1).y, 256);
        EXPECT_EQ(Cell(c, 1).x, 512 * c + 512);
    }
    // A push swaps which rows are shifted. Row 1 is now the shifted one with seven cells, so its
    // column 7 is outside the grid, and the new row 0 has eight.
    EXPECT_EQ(Cell(7, 1).kind, kKindOutside);
    EXPECT_EQ(Cell(0, 2).kind, 4);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(Cell(c, 0).kind, kKindEmpty) << c;
        EXPECT_EQ(Cell(c, 0).x, 512 * c + 256);
    }
    EXPECT_FALSE(g_stage.lost);
}

TEST_F(FieldTurnTest, ShotsPerPushByPaceColoursAndOpponent) {
    // The four colours add 4 to a base set by the pace: 4, 3 or 2 in the puzzle game. The low
    // board lifts the limit of 6 to 7 but leaves a 7 as it is. Against the CPU, round 0 allows
    // four shots more than rounds 3 and 9.
    struct Case {
        int gameType, pace, round;
        bool lowBoard;
        int expected;
    } cases[] = {
        {kGame1PPuzzle, 0, 0, false, 8},  {kGame1PPuzzle, 1, 0, false, 7},  {kGame1PPuzzle, 2, 0, false, 6},
        {kGame1PPuzzle, 2, 0, true, 7},   {kGame1PPuzzle, 1, 0, true, 7},   {kGameCpuBattle, 1, 0, false, 11},
        {kGameCpuBattle, 1, 3, false, 7}, {kGameCpuBattle, 1, 9, false, 7}, {kGame2PBattle, 1, 0, false, 7},
    };
    for (const Case& c : cases) {
        MapBuilder map = FourColours();
        // A column of the board's colours hanging down to row 11 (a column is connected down every
        // row).
        if (c.lowBoard)
            for (int r = 1; r <= 11; ++r) map.Byte(r, 5 + (r % 2 == 0 ? 1 : 0), r % 2 ? 4 : 2);
        playkit::ResetMatch(c.gameType, c.gameType == kGame2PBattle ? 3 : 1);
        SetSaveDefaults(&g_saveBlock);
        // Set after the defaults, which would overwrite it, and before Init, which works out the
        // limit.
        g_saveBlock.rowPushPace = static_cast<uint8_t>(c.pace);
        g_stage.round = c.round;
        auto loaded = map.Load();
        ASSERT_EQ(Field().Init(0, c.gameType, 2, 0, loaded.get()), 1);
        EXPECT_EQ(Field().shotsPerPush, c.expected)
            << "type " << c.gameType << " pace " << c.pace << " round " << c.round << " low " << c.lowBoard;
    }
}

TEST_F(FieldTurnTest, BattleLimitDropsEvery1800FramesToAFloorOfThree) {
    // Six colours on a base of 3 give 9, less one for each full 1800 frames: 1799 takes off
    // nothing and 3600 takes off two. At 18000 it would be 9 - 10 = -1, and the floor makes it 3.
    const int frames[] = {0, 1799, 1800, 3600, 18000};
    // Every colour a new 2P row can bring is on the board already, so the count stays 6.
    const int expected[] = {9, 9, 8, 7, 3};
    for (int i = 0; i < 5; ++i) {
        Start(kGame2PBattle, MapBuilder(2).Rows({"b g o r y p ."}));
        g_stage.frameCounter = frames[i];
        // One shot short of the limit, so the next finished shot pushes a row; the new limit is
        // read after that push.
        Field().shotsSincePush = Field().shotsPerPush - 1;
        FinishShot();
        ASSERT_EQ(Field().rowsPushed, 1);
        EXPECT_EQ(Field().shotsPerPush, expected[i]) << frames[i];
    }
}

TEST_F(FieldTurnTest, APushIntoTheBottomRowLoses) {
    // A column hanging from the ceiling down to row 11.
    MapBuilder map = FourColours();
    // Byte takes a raw byte, and even rows start one byte later, so adding 1 there keeps the
    // column at grid column 3 all the way down. The push moves its end from row 11 to row 12, the
    // last of the 13 rows.
    for (int r = 1; r <= 11; ++r) map.Byte(r, 3 + (r % 2 == 0 ? 1 : 0), r % 2 ? 1 : 2);
    for (int gameType : {kGame1PPuzzle, kGame2PBattle}) {
        events_.Clear();
        Start(gameType, map);
        Field().shotsSincePush = Field().shotsPerPush - 1;
        FinishShot();
        EXPECT_TRUE(g_stage.lost) << gameType;
        EXPECT_EQ(g_stage.loser, 0);
        EXPECT_EQ(Field().greySweepSpeed, 32);
        EXPECT_EQ(Field().turnFinished, 0) << "a lost field takes no further shot";
        EXPECT_EQ(events_.CountSound(13), 1);
        // Both games play the push sound, but only the puzzle game asks for sound 41 on losing.
        EXPECT_EQ(events_.CountSound(41), gameType == kGame1PPuzzle ? 1 : 0);
    }
}

TEST_F(FieldTurnTest, ABottomPopBubbleFallsAwayInsteadOfLosing) {
    MapBuilder map = FourColours();
    // The colours stop at row 10 and the bottom-pop bubble hangs at row 11, so the push brings
    // that bubble alone into the last row. Kind 2 from row 10 must then be what is left at row 11.
    for (int r = 1; r <= 10; ++r) map.Byte(r, 3 + (r % 2 == 0 ? 1 : 0), r % 2 ? 1 : 2);
    map.Byte(11, 3, kKindBottomPop);
    Start(kGame1PPuzzle, map);
    Field().shotsSincePush = Field().shotsPerPush - 1;
    FinishShot();
    EXPECT_FALSE(g_stage.lost);
    EXPECT_EQ(Cell(3, 12).kind, kKindEmpty);
    EXPECT_EQ(Cell(3, 11).kind, 2);
    EXPECT_GE(events_.CountSound(10), 1);
    int falls = 0;
    for (const MovingBubble& m : Field().pool.objects)
        falls += m.type == kMoverFall && m.cell.kind == kKindBottomPop;
    // Exactly one falling bubble: the rest of the column still hangs from the ceiling and must not
    // come down with it.
    EXPECT_EQ(falls, 1);
}

// One delivery from a stock of attacks. A bubble costs 16, so a stock of 200 sends seven for 112
// and leaves 88, while 15 buys nothing. A whole row costs 112 at once, so 120 leaves 8.
struct ReceiptCase {
    const char* name;
    int attacker;  // character
    int stock;
    int attacksReceived;
    int roundRobin;
    int bubbles;                   // attack bubbles sent up
    std::vector<int> columnKinds;  // kind by column (-1: none), for fixed deliveries
    int stockAfter;
    bool wholeRow;
    // Moves on by one for each bubble when columns are dealt in turn, so three bubbles from 5 end
    // at 8. The other deliveries in the table leave it alone.
    int roundRobinAfter;
};

TEST_F(FieldTurnTest, ReceiptTable) {
    const ReceiptCase cases[] = {
        {"stock 15 is nothing", 0, 15, 0, 0, 0, {}, 15, false, 0},
        {"seven bubbles, 88 left", 0, 200, 0, 0, 7, {1, 4, 6, 2, 7, 3, 5}, 88, false, 0},
        {"odd receipts take pattern B", 0, 16 * 7, 1, 0, 7, {38, 34, 38, 32, 38, 34, 38}, 0, false, 0},
        {"round robin from 5", 1, 48, 0, 5, 3, {6, -1, 1, -1, -1, 2, -1}, 0, false, 8},
        {"whole row waits for 112", 2, 100, 0, 0, 0, {}, 100, false, 0},
        {"whole row at 112", 2, 112, 0, 0, 0, {}, 0, true, 0},
        {"row-when-full below seven: random columns", 7, 48, 0, 0, 3, {}, 0, false, 0},
        {"row-when-full at seven", 7, 120, 0, 0, 0, {}, 8, true, 0},
    };
    for (const ReceiptCase& c : cases) {
        events_.Clear();
        Start(kGame2PBattle, MapBuilder(2).Rows({"r g b y r g b", "g b y r g b y r"}));
        shooter_.stock = c.stock;
        opponent_.character = c.attacker;
        Field().attacksReceived = c.attacksReceived;
        Field().roundRobin = c.roundRobin;
        FinishShot();

        const std::vector<const MovingBubble*> attacks = Attacks();
        EXPECT_EQ(static_cast<int>(attacks.size()), c.bubbles) << c.name;
        EXPECT_EQ(shooter_.stock, c.stockAfter) << c.name;
        EXPECT_EQ(Field().rowsPushed, c.wholeRow ? 1 : 0) << c.name;
        EXPECT_EQ(Field().risingCount, c.bubbles) << c.name;
        EXPECT_EQ(Field().receiptFlag, c.bubbles > 0 ? 1 : 0) << c.name;
        // Bubbles on their way up hold the turn open, whereas a whole row is in place at once and
        // lets it end.
        EXPECT_EQ(Field().turnFinished, c.bubbles > 0 ? 0 : 1) << c.name;
        EXPECT_EQ(events_.CountSound(11), c.bubbles > 0 ? 1 : 0) << c.name;
        // A whole row counts as a push and not as a receipt, so it does not change which pattern
        // comes next.
        EXPECT_EQ(Field().attacksReceived, c.attacksReceived + (c.bubbles > 0 ? 1 : 0)) << c.name;
        EXPECT_EQ(Field().roundRobin, c.roundRobinAfter) << c.name;
        for (const MovingBubble* m : attacks) {
            // An empty list marks a delivery with random columns, where only the number of bubbles
            // and the row can be checked. In a fixed one, -1 matches no kind, so a bubble sent to
            // an unused column fails.
            if (!c.columnKinds.empty()) {
                EXPECT_EQ(m->cell.kind, c.columnKinds[m->targetCol]) << c.name;
            }
            EXPECT_EQ(m->targetRow, 2) << c.name;  // under the two rows
        }
        if (c.wholeRow) {
            // The new row holds colours of the board under the ceiling blocks.
            for (int col = 0; col < 7; ++col) {
                EXPECT_EQ(Cell(col, 0).kind, kKindCeilingBlock) << c.name;
                EXPECT_TRUE(IsColourKind(Cell(col, 1).kind)) << c.name;
            }
        }
    }
}

TEST_F(FieldTurnTest, TheTurnEndsOnlyWhenTheLastAttackBubbleHasArrived) {
    Start(kGame2PBattle, MapBuilder(2).Rows({"r g b y r g b"}));
    shooter_.stock = 16 * 3;
    opponent_.character = 3;  // three bubbles of board colours in random columns
    FinishShot();
    ASSERT_EQ(Field().risingCount, 3);
    int updates = 0;
    while (Field().risingCount > 0 && updates < 100) {
        EXPECT_EQ(Field().turnFinished, 0);
        // The pool moves the bubbles before the turn is updated, so the turn sees the last arrival
        // in the same pass and is already over when the loop ends.
        Field().pool.Update();
        Field().UpdateTurn();
        ++updates;
    }
    EXPECT_EQ(Field().risingCount, 0);
    EXPECT_EQ(Field().turnFinished, 1);
    EXPECT_EQ(Field().receiptFlag, 0);
    int placed = 0;
    for (int c = 0; c < 8; ++c) placed += IsColourKind(Cell(c, 1).kind);
    // Three colours in row 1, which was empty before, show that no two bubbles ended in the same
    // cell.
    EXPECT_EQ(placed, 3);
}

TEST_F(FieldTurnTest, TheGreySweepClimbsARowEvery8FramesAndSparesTheTopRow) {
    MapBuilder map(2);
    map.Rows({"# # # # # # #"});
    Start(kGame1PPuzzle, map);
    Field().Lose();
    auto rowGrey = [&](int r) {
        for (int c = 0; c < 8; ++c)
            if (!Cell(c, r).grey) return false;
        return true;
    };
    // Row 12 turns grey at frame 8, row 11 at frame 16 and row 1 at frame 96. The loop runs on to
    // frame 112, past the time row 0 would be due, to show that it stays as it was.
    for (int frame = 1; frame <= 8 * 14; ++frame) {
        Field().UpdateTurn();
        for (int k = 0; k < 13; ++k) {
            const int row = 12 - k;
            const bool due = frame >= 8 * (k + 1) && row >= 1;
            ASSERT_EQ(rowGrey(row), due) << "frame " << frame << " row " << row;
        }
    }
}

TEST_F(FieldTurnTest, AnEmptyPuzzleBoardClearsTheRound) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "r"}));
    Field().UpdateTurn();
    EXPECT_FALSE(g_stage.cleared);
    // The cells are emptied directly, ceiling blocks included, so no pop or fall is under way when
    // the turn looks at the board.
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 2; ++r) Cell(c, r).kind = kKindEmpty;
    }
    Field().UpdateTurn();
    EXPECT_TRUE(g_stage.cleared);
}

TEST_F(FieldTurnTest, ANewRoundForgetsTheLastRoundsChainAndSettle) {
    // A round that ended while a chain was armed.
    Start(kGame1PPuzzle, FourColours());
    // Set by hand to look like a chain in progress. The stage and fields are not reset before the
    // next Init, so Init itself has to clear them.
    Field().chainDelay = 3;
    Field().chainStep = 2;
    auto map = MapBuilder(2).Rows({"# # # # # # #", "r g b y . . . .", "g"}).Load();
    ASSERT_EQ(Field().Init(0, kGame1PPuzzle, 2, 0, map.get()), 1);
    // Forty updates are well beyond the armed delay of 3, so a chain that survived would have had
    // time to act on the new board.
    for (int i = 0; i < 40; ++i) Field().Update();
    EXPECT_EQ(Field().totalShots, 0);
    EXPECT_EQ(Cell(0, 2).kind, 2) << "nothing popped or dropped on the new board";
    EXPECT_EQ(events_.CountSound(10), 0);
}

}  // namespace
