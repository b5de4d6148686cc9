/*
 * Builds boards from text maps and checks the grid that results: cell kinds and positions,
 * neighbours, giants, quad blocks, special cells and the queries about colours and danger. Each
 * test starts from a reset puzzle match with a fixed seed, and those that need another mode reset
 * again before SetUpField. Player 1's board comes from the map and a battle's second board is made
 * from player 1's, so field 0 has to be set up first. Several tests count random draws, because
 * set-up must use up an exact number of them.
 */
#include <gtest/gtest.h>

#include "PlayKit.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        playkit::ResetMatch(kGame1PPuzzle);
        SeedRandom(321);
    }
    CBubbleGrid& Grid(int player = 0) { return g_playerField[player].grid; }
    int Kind(int c, int r, int player = 0) { return Grid(player).At(c, r).kind; }
};

TEST_F(GridTest, NeighbourTable) {
    // The map is a temporary that is gone after this statement, so the queries below work on what
    // the grid took over during set-up.
    ASSERT_EQ(playkit::SetUpField(0, MapBuilder(2).Load().get()), 1);
    constexpr int kNone = -99;
    // (column, row, direction) -> neighbour; row 0 and 12 are shifted, row 1 full (W = 8).
    const struct {
        int c, r, dir, nc, nr;
    } cases[] = {
        {6, 2, kDirRight, kNone, 0},   {5, 2, kDirRight, 6, 2},         {7, 1, kDirRight, kNone, 0},
        {6, 1, kDirRight, 7, 1},       {6, 2, kDirDownRight, 7, 3},     {7, 1, kDirDownRight, kNone, 0},
        {0, 1, kDirDownRight, 0, 2},   {0, 1, kDirDownLeft, kNone, 0},  {0, 2, kDirDownLeft, 0, 3},
        {0, 2, kDirLeft, kNone, 0},    {0, 1, kDirUpLeft, kNone, 0},    {0, 2, kDirUpLeft, 0, 1},
        {7, 1, kDirUpRight, kNone, 0}, {6, 2, kDirUpRight, 7, 1},       {3, 0, kDirUpLeft, kNone, 0},
        {3, 0, kDirUpRight, kNone, 0}, {3, 12, kDirDownLeft, kNone, 0}, {3, 12, kDirDownRight, kNone, 0},
        {3, 11, kDirDownLeft, 2, 12},  {3, 11, kDirDownRight, 3, 12},   {3, 1, kDirUpLeft, 2, 0},
        {3, 1, kDirUpRight, 3, 0},     {7, 1, kDirLeft, 6, 1},
    };
    for (const auto& t : cases) {
        int nc = kNone, nr = 0;
        const int found = Grid().Neighbour(t.c, t.r, t.dir, &nc, &nr);
        EXPECT_EQ(found, t.nc != kNone) << t.c << "," << t.r << " dir " << t.dir;
        if (found) {
            EXPECT_EQ(std::make_pair(nc, nr), std::make_pair(t.nc, t.nr)) << t.c << "," << t.r;
        }
    }
    // The outside cell of a shifted row is never anyone's neighbour.
    for (int i = 0; i < Grid().count; ++i) {
        for (int d = 0; d < 6; ++d) {
            int nc, nr;
            // nc and nr start without a value and are read after a successful return alone.
            if (Grid().Neighbour(i % 8, i / 8, d, &nc, &nr)) {
                EXPECT_NE(Grid().At(nc, nr).kind, kKindOutside);
            }
        }
    }
}

TEST_F(GridTest, SetupLaysOutTheBoard) {
    // Spaces in a row string are layout and take up no column: the D after five dots lands in
    // column 5.
    auto map = MapBuilder(2).Rows({". . . . . . .", "rbgy....", " . . . . . D"}).Load();
    ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
    const CBubbleGrid& g = Grid();
    EXPECT_EQ(g.width, 8);
    EXPECT_EQ(g.height, 13);
    EXPECT_EQ(g.count, 104);
    EXPECT_EQ(Kind(0, 1), 4);
    EXPECT_EQ(Kind(3, 1), 6);
    EXPECT_EQ(Kind(5, 2), kKindBottomPop);
    EXPECT_EQ(Kind(7, 2), kKindOutside);
    EXPECT_EQ(Kind(7, 1), kKindEmpty);
    EXPECT_EQ(Kind(4, 12), kKindEmpty);
    // Positions: even rows shifted at set-up.
    EXPECT_EQ(g.At(0, 0).x, 512);
    EXPECT_EQ(g.At(0, 0).y, -176);
    EXPECT_EQ(g.At(2, 1).x, 1280);
    EXPECT_EQ(g.At(2, 1).y, 256);
    EXPECT_EQ(g.At(0, 1).radius, 208);
    EXPECT_EQ(g.At(0, 1).scaleX, kScaleOne);
    EXPECT_EQ(g.At(0, 1).owner, &g_playerField[0]);
    for (int i = 0; i < g.count; ++i) EXPECT_EQ(g.cells[i].chainPending, 0);
}

// Every cell is initialised once in index order: three draws for colours and kind 38, two for
// the rest; a random byte costs one more, quarters one each.
TEST_F(GridTest, SetupMakesAnExactNumberOfDraws) {
    // The base is two draws for each of the 8 x 13 = 104 cells, or 17 x 13 = 221 on the wide
    // board. Four colours and a bottom-pop add one each, which makes 213. A random byte adds one
    // for its conversion and one more because the cell then holds a colour. Under the outside cell
    // it is converted twice but yields a single colour cell, hence 2 + 1.
    const struct {
        const char* what;
        MapBuilder map;
        int draws;
    } cases[] = {
        {"empty board", MapBuilder(2), 104 * 2},
        {"four colours and a bottom-pop", MapBuilder(2).Rows({".", "rbgy", " D"}), 104 * 2 + 5},
        {"a random byte on a cell", MapBuilder(2).Rows({".", "..*"}), 104 * 2 + 1 + 1},
        {"a random byte on an even row's unread first byte", MapBuilder(2).Byte(2, 0, 44), 104 * 2},
        // Byte 0 of row 1 is also read for row 0's outside cell: it converts twice.
        {"a random byte under the outside cell", MapBuilder(2).Rows({".", "*"}), 104 * 2 + 2 + 1},
        // The bottom row reads on into the launcher section: a position byte 44 converts too.
        {"a random byte read for the bottom row", MapBuilder(2).Positions(0, {44}), 104 * 2 + 1},
        {"two quarters", MapBuilder(2).Quarter(2, 3, 0).Quarter(2, 3, 3), 104 * 2 + 2},
        {"17 columns", MapBuilder(0).Rows({".", "r"}), 221 * 2 + 1},
    };
    for (const auto& c : cases) {
        playkit::ResetMatch(kGame1PPuzzle);
        // Loaded before the counter is created, so that the count covers set-up and nothing else.
        auto map = c.map.Load();
        ASSERT_TRUE(map) << c.what;
        playkit::RandomDrawCounter draws;
        ASSERT_EQ(playkit::SetUpField(0, map.get()), 1) << c.what;
        EXPECT_EQ(draws.Draws(), c.draws) << c.what;
    }
}

// Bit k of seen stands for kind k, and 222 is 2 + 4 + 8 + 16 + 64 + 128: colours 1, 2, 3, 4, 6 and
// 7, without 5. The seed is not renewed between loads, so the draws run on, and 20 loads of 48
// cells give each colour ample chance to turn up.
TEST_F(GridTest, RandomBytesBecomeTheSixBoardColours) {
    auto map = MapBuilder(0).Rows({"****************", "*****************", "****************"}).Load();
    uint32_t seen = 0;
    for (int load = 0; load < 20; ++load) {
        ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
        for (int r = 0; r < 3; ++r) {
            // Stops at 16 of the 17 columns, since the last cell of a shifted row is outside and
            // has no colour.
            for (int c = 0; c < 16; ++c) seen |= 1u << Kind(c, r);
        }
    }
    EXPECT_EQ(seen, 222u);
}

// Seven cells of one colour, a centre and its six neighbours, become a giant. Each part stores the
// distance in cell indices to its centre: for the first board, part (3, 1) has index 11 and the
// centre (3, 2) has 19, so its offset is 8. The neighbours above and below differ with the row's
// shift, so both kinds of row are tried.
TEST_F(GridTest, GiantClustersFormOnBothRowParities) {
    const struct {
        const char* what;
        std::initializer_list<const char*> rows;
        int centreC, centreR;
        std::vector<std::pair<int, int>> parts;
    } cases[] = {
        {"centre on a shifted row",
         {".", "...44", "..444", "...44"},
         3,
         2,
         {{3, 1}, {4, 1}, {2, 2}, {4, 2}, {3, 3}, {4, 3}}},
        {"centre on a full row",
         {".", ".", "..11", "..111", "..11"},
         3,
         3,
         {{2, 2}, {3, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}}},
    };
    for (const auto& t : cases) {
        auto map = MapBuilder(2).Rows(t.rows).Load();
        ASSERT_EQ(playkit::SetUpField(0, map.get()), 1) << t.what;
        const int centre = t.centreR * 8 + t.centreC;
        const int colour = Kind(t.parts[0].first, t.parts[0].second) - kKindGiantPartFirst;
        EXPECT_EQ(Kind(t.centreC, t.centreR), kKindGiantCentreFirst + colour) << t.what;
        for (auto [c, r] : t.parts) {
            EXPECT_EQ(Kind(c, r), kKindGiantPartFirst + colour) << t.what;
            EXPECT_EQ(r * 8 + c + Grid().At(c, r).centreOffset, centre) << t.what << " " << c << "," << r;
        }
        // A giant counts as its plain colour, although its cells hold centre and part kinds.
        EXPECT_EQ(Grid().ColoursPresent(), 1u << colour) << t.what;
    }
}

// In each board the would-be centre lacks part of its ring: (0, 2) has no left neighbour, (1, 0)
// has no row above it, and the cell to the right of (6, 2) is the outside one.
TEST_F(GridTest, GiantPartsAtTheEdgeStayLoose) {
    const struct {
        const char* what;
        std::initializer_list<const char*> rows;
    } cases[] = {
        {"column 0", {".", "44", " 44", "44"}},
        {"row 0", {"444", "44"}},
        {"last column", {".", "......44", ".....44", "......44"}},
    };
    for (const auto& t : cases) {
        auto map = MapBuilder(2).Rows(t.rows).Load();
        ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
        for (int i = 0; i < Grid().count; ++i) {
            EXPECT_NE(KindClass(Grid().cells[i].kind), kClassGiantCentre) << t.what << " cell " << i;
        }
    }
}

TEST_F(GridTest, BattleMirrorOfAnAsymmetricBoard) {
    // The value 3 matters here: with 1, as the first-course test below shows, rows 1 to 4 are
    // drawn at random instead of being read from the map.
    playkit::ResetMatch(kGame2PBattle, 3);
    auto map = MapBuilder(2)
                   .Rows({"# # # # # # #", "rb......", " g.....y", "...44...", "..444", "...44"})
                   .Quarter(5, 6, 1)
                   .Quarter(5, 6, 2)
                   .Load();
    ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
    ASSERT_EQ(Kind(3, 4), kKindGiantCentreFirst + 4);
    playkit::RandomDrawCounter draws;
    // The null map makes player 2's board a mirror of player 1's. That takes no draws, so the
    // random sequence stays where it was.
    ASSERT_EQ(playkit::SetUpField(1, nullptr), 1);
    EXPECT_EQ(draws.Draws(), 0);
    const CBubbleGrid& p1 = Grid(0);
    const CBubbleGrid& p2 = Grid(1);
    EXPECT_EQ(Kind(7, 1, 1), 4);  // full row: c <- W-1-c
    EXPECT_EQ(Kind(6, 1, 1), 1);
    EXPECT_EQ(Kind(6, 2, 1), 2);  // shifted row: c <- W-2-c
    EXPECT_EQ(Kind(0, 2, 1), 6);
    EXPECT_EQ(Kind(7, 2, 1), kKindOutside);
    for (int i = 0; i < p2.count; ++i) {
        // Contents change places but positions do not: a cell keeps the x and y that belong to its
        // index, and gets its own field as owner.
        EXPECT_EQ(p2.cells[i].x, p1.cells[i].x);
        EXPECT_EQ(p2.cells[i].y, p1.cells[i].y);
        EXPECT_EQ(p2.cells[i].owner, &g_playerField[1]);
    }
    // The mirrored giant is formed again around its own centre.
    EXPECT_EQ(Kind(3, 4, 1), kKindGiantCentreFirst + 4);
    // Offsets cannot simply be carried over. Player 1's part at (2, 4) points one cell right to
    // its centre, while its mirror image at (4, 4) has to point one cell left.
    EXPECT_EQ(4 * 8 + 2 + p2.At(2, 4).centreOffset, 4 * 8 + 3);
    // The quad block moves with the mirror but keeps its quarters as they were.
    const int qc = 8 - 2 - 5;
    ASSERT_EQ(Kind(qc, 6, 1), kKindQuadBlock);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(p2.At(qc, 6).quarterContent[q], p1.At(5, 6).quarterContent[q]);
    EXPECT_EQ(p2.At(qc, 6).quarterContent[0], 0);
    EXPECT_NE(p2.At(qc, 6).quarterContent[1], 0);
}

TEST_F(GridTest, TwoPlayerFirstCourseDrawsItsOwnRowsAndCopiesThem) {
    const struct {
        int anotherSet, collect;
        uint32_t mask;
    } cases[] = {{0, 0, 222}, {1, 1, 94}, {1, 0, 254}};
    // The masks list the colours allowed under each rule: 222 leaves out 5, 94 leaves out 5 and 7,
    // and 254 admits 1 to 7.
    for (const auto& t : cases) {
        playkit::ResetMatch(kGame2PBattle, 1);
        g_stage.anotherSet = t.anotherSet;
        g_stage.collectRule = static_cast<uint8_t>(t.collect);
        auto map = MapBuilder(2).Rows({"rrrrrrr", "rrrrrrrr"}).Load();
        playkit::RandomDrawCounter draws;
        ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
        // Rows 1-4 drawn (outside cells included), then every cell's Init.
        const int colourCells = 8 + 7 + 8 + 7;
        // 32 draws choose the four rows of eight, 208 are the base of set-up, and the 30 cells
        // that end up coloured take one more each, 270 in total.
        EXPECT_EQ(draws.Draws(), 32 + 104 * 2 + colourCells);
        uint32_t seen = 0;
        for (int r = 0; r < 13; ++r) {
            for (int c = 0; c < 8; ++c) {
                const int k = Kind(c, r);
                if (r >= 1 && r <= 4 && !(r % 2 == 0 && c == 7)) {
                    seen |= 1u << k;
                } else {
                    // The map's row 0 is full of reds, yet it has to come out empty: in this mode
                    // the board does not come from the map's rows.
                    EXPECT_TRUE(k == kKindEmpty || k == kKindOutside) << c << "," << r;
                }
            }
        }
        // Checks that no colour outside the mask was drawn. Thirty cells need not show every
        // allowed colour, so a missing one is no failure.
        EXPECT_EQ(seen & ~t.mask, 0u);
        ASSERT_EQ(playkit::SetUpField(1, nullptr), 1);
        for (int i = 0; i < 104; ++i) {
            // Compared index by index: this copy is not mirrored, and even the phase is taken
            // over.
            EXPECT_EQ(Grid(1).cells[i].kind, Grid(0).cells[i].kind);
            EXPECT_EQ(Grid(1).cells[i].phase, Grid(0).cells[i].phase);
            EXPECT_EQ(Grid(1).cells[i].owner, &g_playerField[1]);
        }
    }
}

TEST_F(GridTest, QuadBlockQuarters) {
    // (column, row, quarter): even rows own bits 2c+1, 2c+2; odd rows 2c, 2c+1.
    const struct {
        int c, r, q;
    } cases[] = {{0, 0, 0}, {2, 2, 1}, {3, 4, 2}, {6, 6, 3}, {0, 1, 0}, {7, 3, 1}, {4, 5, 2}, {2, 11, 3}};
    for (const auto& t : cases) {
        playkit::ResetMatch(kGame1PPuzzle);
        auto map = MapBuilder(2).Quarter(t.c, t.r, t.q).Load();
        playkit::RandomDrawCounter draws;
        ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
        // The single extra draw picks the content of the marked quarter, a kind from 1 to 7. The
        // other three stay 0.
        EXPECT_EQ(draws.Draws(), 104 * 2 + 1);
        int blocks = 0;
        for (int i = 0; i < 104; ++i) blocks += Grid().cells[i].kind == kKindQuadBlock;
        EXPECT_EQ(blocks, 1);
        const BubbleCell& cell = Grid().At(t.c, t.r);
        ASSERT_EQ(cell.kind, kKindQuadBlock) << t.c << "," << t.r;
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(cell.quarterCounter[q], -1);
            if (q == t.q) {
                EXPECT_GE(cell.quarterContent[q], 1);
                EXPECT_LE(cell.quarterContent[q], 7);
            } else {
                EXPECT_EQ(cell.quarterContent[q], 0);
            }
        }
    }
    // A bubble under a marked quarter keeps its place.
    auto covered = MapBuilder(2).Rows({".", "r"}).Quarter(0, 1, 0).Load();
    ASSERT_EQ(playkit::SetUpField(0, covered.get()), 1);
    EXPECT_EQ(Kind(0, 1), 4);
}

// A special cell replaces the kind after the map cell has been initialised, and the other fields
// stay as they were. Code that changes a kind this way cannot count on the radius fitting the new
// kind.
TEST_F(GridTest, SpecialCellsOverwriteWithoutInit) {
    auto map =
        MapBuilder(2).Rows({".", "r"}).Special(0, 1, kKindColourBomb).Special(3, 2, kKindPiercing).Load();
    ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
    EXPECT_EQ(Kind(0, 1), kKindColourBomb);
    EXPECT_EQ(Kind(2, 2), kKindPiercing);  // even row: column 3 is grid column 2
    EXPECT_EQ(Grid().At(2, 2).radius, 0);  // the radius stays that of the empty map cell
    EXPECT_EQ(Grid().At(2, 2).quarterCounter[0], -1);
}

TEST_F(GridTest, SpecialStageForbiddenHalves) {
    // halves is a bit pair, 1 for the left half of a cell and 2 for the right. A full row's column
    // c covers half-steps 2c and 2c + 1, a shifted one 2c + 1 and 2c + 2. Stage 5 forbids
    // half-steps 0 to 6 in rows 1 to 8: column 3 covers 6 and 7 in row 1, giving 1, but 7 and 8 in
    // row 2, giving 0.
    const struct {
        int stage, c, r, halves;
    } cases[] = {
        {7, 0, 1, 3}, {7, 2, 1, 3}, {7, 3, 1, 0}, {7, 5, 1, 3}, {7, 7, 1, 3}, {7, 2, 2, 0}, {7, 0, 0, 0},
        {4, 3, 1, 2}, {4, 4, 1, 1}, {5, 3, 1, 1}, {5, 3, 2, 0}, {5, 2, 8, 3}, {5, 2, 9, 0},
    };
    for (const auto& t : cases) {
        playkit::ResetMatch(kGame1PPuzzle);
        auto map = MapBuilder(2).SpecialStage(t.stage).Load();
        // ForbiddenHalves goes by the stage number in g_stage, so the header has to be parsed into
        // it. Changing g_stage alone is enough to lift the ban further down.
        g_stage.ParseMapHeader(*map);
        ASSERT_EQ(g_stage.specialStage, t.stage);
        ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
        EXPECT_EQ(g_playerField[0].ForbiddenHalves(t.c, t.r), t.halves)
            << "stage " << t.stage << " cell " << t.c << "," << t.r;
    }
    // Without a special stage, or in a battle, nothing is forbidden.
    g_stage.specialStage = -1;
    EXPECT_EQ(g_playerField[0].ForbiddenHalves(0, 1), 0);
    g_stage.specialStage = 7;
    g_stage.gameType = kGameCpuBattle;
    EXPECT_EQ(g_playerField[0].ForbiddenHalves(0, 1), 0);
}

TEST_F(GridTest, QueriesTable) {
    // present and reachable hold bit k for colour k. The blocks Q, U and V leave a board empty
    // with a lowest row of -1, whereas a ceiling block or a bottom-pop occupies its row without
    // adding a colour. Danger is -1 once the lowest row is 10 and 1 before that.
    const struct {
        const char* what;
        std::initializer_list<const char*> rows;
        int lowest, danger, empty;
        uint32_t present, reachable;
    } cases[] = {
        {"empty", {"."}, -1, 1, 1, 0, 0},
        {"blocks only", {"QUV"}, -1, 1, 1, 0, 0},
        {"ceiling block", {"#"}, 0, 1, 0, 0, 0},
        {"bottom-pop", {".", ".", " D"}, 2, 1, 0, 0, 0},
        {"row 9 is still safe",
         {".", ".", ".", ".", ".", ".", ".", ".", ".", "r"},
         9,
         1,
         0,
         1u << 4,
         1u << 4},
        {"row 10 is danger",
         {".", ".", ".", ".", ".", ".", ".", ".", ".", ".", " b"},
         10,
         -1,
         0,
         1u << 1,
         1u << 1},
        // The red is walled in by the blue row below it.
        {"walled in", {"r r r r r r r", "bbbbbbbb"}, 1, 1, 0, (1u << 4) | (1u << 1), 1u << 1},
        {"row 0 is never reached", {"r"}, 0, 1, 0, 1u << 4, 0},
        {"giant",
         {".", "...44", "..444", "...44", ".", "g"},
         5,
         1,
         0,
         (1u << 4) | (1u << 2),
         (1u << 4) | (1u << 2)},
    };
    for (const auto& t : cases) {
        playkit::ResetMatch(kGame1PPuzzle);
        auto map = MapBuilder(2).Rows(t.rows).Load();
        ASSERT_EQ(playkit::SetUpField(0, map.get()), 1) << t.what;
        EXPECT_EQ(Grid().LowestOccupiedRow(), t.lowest) << t.what;
        EXPECT_EQ(g_playerField[0].CheckDanger(), t.danger) << t.what;
        EXPECT_EQ(Grid().IsEmpty(), t.empty) << t.what;
        EXPECT_EQ(Grid().ColoursPresent(), t.present) << t.what;
        EXPECT_EQ(Grid().ReachableColours(), t.reachable) << t.what;
    }
}

TEST_F(GridTest, ReachabilityStopsAtForbiddenCells) {
    // Stage 5 forbids half-steps 0-6 of rows 1-8: column 0 of the full rows is cut off.
    auto map = MapBuilder(2)
                   .SpecialStage(5)
                   .Rows({"r", "b", " .", "..", " .", "..", " .", "..", " .", "...g"})
                   .Load();
    g_stage.ParseMapHeader(*map);
    ASSERT_EQ(playkit::SetUpField(0, map.get()), 1);
    // The red is in row 0, which is never reached, and the blue at (0, 1) lies among forbidden
    // cells. The green in row 9 is below them and remains.
    EXPECT_EQ(Grid().ReachableColours(), 1u << 2);
}

TEST_F(GridTest, SetupRefusesAMapOfAnotherVariant) {
    auto map = MapBuilder(1).Load();
    // Setup is called directly here, so the player number it goes by is written by hand.
    g_playerField[0].player = 0;
    EXPECT_EQ(Grid().Setup(&g_playerField[0], 2, map.get()), 0);
    EXPECT_EQ(Grid().Setup(&g_playerField[0], 3, map.get()), 0);
    // Player 2 of a battle needs player 1's board of the same size.
    playkit::ResetMatch(kGameCpuBattle);
    g_playerField[1].player = 1;
    EXPECT_EQ(Grid(1).Setup(&g_playerField[1], 2, nullptr), 0);
}

}  // namespace
