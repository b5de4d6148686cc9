// Which table a game ranks in, the value it ranks by, where it goes in, its grade, the refused
// names, and a finished 2P BATTLE added to the records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/base/SaveData.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/Rankings.h"

namespace {

// The save block, stage and shooter are globals that outlive a test, so each test starts from the
// defaults and a 1P PUZZLE on course 1 with no wins, score or continues.
struct Rankings : ::testing::Test {
    void SetUp() override {
        SetSaveDefaults(&g_saveBlock);
        g_stage.gameType = kGame1PPuzzle;
        g_stage.course = 1;
        g_stage.anotherSet = 0;
        g_stage.collectRule = 0;
        g_stage.totalWins[0] = g_stage.totalWins[1] = 0;
        std::fill(std::begin(g_stage.battleStats), std::end(g_stage.battleStats), 0);
        g_shooter[0].score = 0;
        g_shooter[0].continuesDigit = 0;
    }
};

TEST_F(Rankings, GameTypeCourseAndRoundSetChooseTheIndexAndTheStoredTable) {
    // Two numberings meet here: index is the order of the titles, stored the table's place in the
    // save block. The CLASSIC course of 1P PUZZLE, for example, has index 1 but is stored as table
    // 2.
    struct Case {
        int type, course, another, index, stored;
        const char* title;
    } cases[] = {
        {kGame1PPuzzle, 1, 0, 0, 0, "1P PUZZLE   NORMAL"},
        {kGame1PPuzzle, 2, 0, 1, 2, "1P PUZZLE   CLASSIC"},
        {kGame1PPuzzle, 1, 1, 2, 1, "1P PUZZLE   NORMAL ANOTHER"},
        {kGame1PPuzzle, 2, 1, 3, 3, "1P PUZZLE   CLASSIC ANOTHER"},
        {kGameChallenge, 1, 1, 4, 8, "CHALLENGE"},
        {kGameCpuBattle, 1, 0, 5, 4, "CPU BATTLE  NORMAL"},
        {kGameCpuBattle, 3, 0, 6, 6, "CPU BATTLE  EXPERT"},
        {kGameCpuBattle, 1, 1, 7, 5, "CPU BATTLE  NORMAL ANOTHER"},
        {kGame2PBattle, 3, 1, 8, 7, "CPU BATTLE  EXPERT ANOTHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        g_stage.gameType = c.type;
        g_stage.course = c.course;
        g_stage.anotherSet = c.another;
        // Stops the test on a mismatch, because the index goes on to select a title and a table.
        ASSERT_EQ(GetRankingIndex(), c.index);
        EXPECT_EQ(kRankingTitles[c.index], std::string(c.title));
        // Argument 0 means the table of the current game, and n from 1 to 9 means index n - 1.
        // That is why 10 and -1 give null further down.
        EXPECT_EQ(GetRankingTable(0), g_saveBlock.rankings[c.stored]);
        EXPECT_EQ(GetRankingTable(c.index + 1), g_saveBlock.rankings[c.stored]);
    }
    // Table k is stored at 104 + 40 k of the file.
    g_saveBlock.rankings[8][0].value = 0x01020304;
    uint8_t bytes[kSaveDataSize];
    EncodeSaveData(g_saveBlock, 1, bytes);
    // The value opens its row with the low byte first, so 0x04 lands at 104 + 320 = 424. A table
    // takes 40 bytes, 8 for each of its five rows.
    EXPECT_EQ(bytes[104 + 40 * 8], 0x04);
    EXPECT_EQ(GetRankingTable(10), nullptr);
    EXPECT_EQ(GetRankingTable(-1), nullptr);
}

// The score is held between 0 and kMaxScore and the continues to at most 9 before they are joined.
// 1234 with 12 continues gives 12340 + 9 = 12349, and -5 with 3 gives 3. Without the cap,
// 2000000000 times ten would not fit in 32 bits.
TEST_F(Rankings, TheValueIsTheScoreTimesTenPlusTheContinuesUpToNine) {
    struct Case {
        int32_t score;
        int continues;
        int32_t value;
    } cases[] = {
        {1000, 0, 10000},
        {1234, 2, 12342},
        {1234, 12, 12349},
        {1234, 255, 12349},
        {kMaxScore, 9, 999999999},
        {2000000000, 0, 999999990},  // beyond the shooter's cap: no overflow
        {-5, 3, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(RankingValueOf(c.score, c.continues), c.value) << c.score;
    g_shooter[0].score = 777;
    g_shooter[0].continuesDigit = 12;
    // Read from the first shooter: 777 * 10, plus 12 continues held to 9.
    EXPECT_EQ(GetRankingValue(), 7779);
}

// The place is the first row whose value is not above the new one, so a tie goes to the newcomer:
// 300 takes position 2 and moves the old 300 down. The fifth row drops out.
TEST_F(Rankings, ANewResultGoesAboveEveryRowItReachesAndPushesTheRestDown) {
    RankingEntry table[kRankingRowCount] = {
        {500, {'A', 'A', 'A'}, 1}, {400, {'B', 'B', 'B'}, 2}, {300, {'C', 'C', 'C'}, 3},
        {200, {'D', 'D', 'D'}, 4}, {100, {'E', 'E', 'E'}, 5},
    };
    struct Case {
        int32_t value;
        int pos;
        const char* order;  // the first letters of the rows after the insertion
    } cases[] = {
        {900, 0, "NABCD"}, {500, 0, "NABCD"}, {300, 2, "ABNCD"},
        {101, 4, "ABCDN"}, {100, 4, "ABCDN"}, {99, kRankNotRanked, "ABCDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        RankingEntry t[kRankingRowCount];
        // The insertion changes the table in place, so each case works on a fresh copy.
        std::memcpy(t, table, sizeof t);
        int pos = RankPositionOf(t, c.value);
        ASSERT_EQ(pos, c.pos);
        // Called for the unranked case too, where it must leave the rows as they are.
        InsertRankingRow(t, pos, c.value, 7);
        std::string order;
        // A new row gets a name of three spaces until the player enters one, which is how it is
        // told apart from the lettered rows.
        for (const RankingEntry& e : t) order += e.name[0] == ' ' ? 'N' : static_cast<char>(e.name[0]);
        EXPECT_EQ(order, c.order);
        // kRankNotRanked is not a row, so the new row may be looked up only when there is one.
        if (pos < kRankNotRanked) {
            EXPECT_EQ(t[pos].value, c.value);
            EXPECT_EQ(t[pos].character, 7);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(t[pos].name), 3), "   ");
        }
    }
    // The current table of the game.
    g_stage.gameType = kGameCpuBattle;
    g_stage.course = 3;
    // 1000 becomes 10000 and ties with all five default rows, so it goes in first; 999 becomes
    // 9990 and falls short of the last.
    g_shooter[0].score = 1000;  // the default rows' value exactly
    EXPECT_EQ(FindRankPosition(), 0);
    g_shooter[0].score = 999;
    EXPECT_EQ(FindRankPosition(), kRankNotRanked);
}

// Grades change just after 40, 60, 80 and 100 bubbles, and the cases sit on both sides of each
// limit. Anything above 100 is an E.
TEST_F(Rankings, TheChallengeGradeComesFromTheBubblesFired) {
    struct Case {
        int bubbles;
        int grade;
        const char* letter;
    } cases[] = {{0, 0, "A"},  {38, 0, "A"}, {40, 0, "A"},  {41, 1, "B"},  {60, 1, "B"},  {61, 2, "C"},
                 {80, 2, "C"}, {81, 3, "D"}, {100, 3, "D"}, {101, 4, "E"}, {200, 4, "E"}, {500, 4, "E"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChallengeGradeOfBubbles(c.bubbles), c.grade) << c.bubbles;
        // A CHALLENGE score is 10000 less the bubbles fired, so fewer bubbles rank higher in the
        // same descending table. The grade function undoes this: 38 bubbles are stored as 99620,
        // and 10000 - 99620 / 10 gives 38 again.
        int32_t value = RankingValueOf(10000 - c.bubbles, 0);
        int bubbles = 0;
        const char* letter = nullptr;
        EXPECT_EQ(GetChallengeGrade(value, &bubbles, &letter), c.bubbles);
        EXPECT_EQ(bubbles, c.bubbles);
        EXPECT_STREQ(letter, c.letter) << c.bubbles;
    }
    // Both outputs are optional; the count is also the return value.
    EXPECT_EQ(GetChallengeGrade(RankingValueOf(10000 - 38, 0), nullptr, nullptr), 38);
    EXPECT_EQ(RankingValueOf(10000 - 38, 0), (10000 - 38) * 10);
}

TEST_F(Rankings, ValuesAreShownInPointsOrInBubblesWithTheGrade) {
    char text[32];
    FormatRankingValue(text, sizeof text, 10000, false);
    EXPECT_STREQ(text, "000010000 PTS");
    // The last argument selects the small letters of the unit; the digits stay padded to nine.
    FormatRankingValue(text, sizeof text, 12342, false, true);
    EXPECT_STREQ(text, "000012342 pts");
    // 98000 / 10 is 9800, and 10000 - 9800 leaves 200 bubbles.
    FormatRankingValue(text, sizeof text, 98000, true);
    EXPECT_STREQ(text, "200 BIM   LV.E");
    // The lowest 32-bit value, written as a subtraction because its positive part does not fit an
    // int. Dividing by ten first keeps the result in range: 10000 + 214748364.
    FormatRankingValue(text, sizeof text, -2147483647 - 1, true);
    EXPECT_STREQ(text, "214758364 BIM   LV.E");
}

TEST_F(Rankings, TwoWordsAreRefusedAsNames) {
    const char* refused[] = {"ASS", "SEX"};
    // The match is exact over three characters, so small letters, a trailing space or one
    // different letter pass.
    const char* accepted[] = {"AS ", "SEZ", "ass", "   ", "QAX"};
    for (const char* w : refused) EXPECT_EQ(IsRejectedName(reinterpret_cast<const uint8_t*>(w)), 1) << w;
    for (const char* w : accepted) EXPECT_EQ(IsRejectedName(reinterpret_cast<const uint8_t*>(w)), 0) << w;
}

TEST_F(Rankings, OnlyRankedGamesLeadToANameEntry) {
    struct Case {
        int type, course, entry;
    } cases[] = {
        {kGame1PPuzzle, 0, 0},  {kGame1PPuzzle, 1, 1},  {kGame1PPuzzle, 2, 1},
        {kGameCpuBattle, 1, 1}, {kGameChallenge, 1, 1}, {kGame2PBattle, 1, 0},
    };
    // Entry is 0 for 1P PUZZLE on course 0, the practice, and for 2P BATTLE, which goes to the
    // battle records instead. The statistics are still zero here, so that last case adds nothing.
    for (const Case& c : cases) {
        g_stage.gameType = c.type;
        g_stage.course = c.course;
        EXPECT_EQ(CheckNameEntry(), c.entry) << c.type << " " << c.course;
    }
    // Leaves wins and statistics behind as a battle would, so the practice check below would
    // notice them being added.
    g_stage.totalWins[0] = 2;
    g_stage.battleStats[3] = 1;
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 0;
    CheckNameEntry();
    for (const BattleRecord& r : g_saveBlock.battleRecords)
        EXPECT_EQ(r.firstWins, 0) << "practice adds nothing";
}

// The statistics are four blocks of ten, indexed by character: player 1's wins, player 1's losses,
// player 2's wins, player 2's losses. Records have an order of their own, so character 3 goes to
// row 0 and character 9 to row 8.
TEST_F(Rankings, A2PBattleAddsItsStatisticsByCharacterAndItsWinsToTheCourse) {
    g_stage.gameType = kGame2PBattle;
    // DUV (3) won 2 and lost 1 as player 1; TIBBOLO (9) won 1 and lost 2 as player 2.
    g_stage.battleStats[3] = 2;
    g_stage.battleStats[10 + 3] = 1;
    g_stage.battleStats[20 + 9] = 1;
    g_stage.battleStats[30 + 9] = 2;
    g_stage.totalWins[0] = 2;
    g_stage.totalWins[1] = 1;
    g_saveBlock.battleRecords[0].firstWins = 65535;  // wraps
    struct Course {
        // The collect rule outranks the course: course 1 with the rule set goes to row 12 and not
        // to row 10.
        int course, collect, record;
    } courses[] = {{1, 0, 10}, {3, 0, 11}, {1, 1, 12}};
    for (const Course& c : courses) {
        SCOPED_TRACE(c.record);
        // Taken anew on each pass, since the records keep growing and only the last addition is
        // compared.
        SaveBlock before = g_saveBlock;
        g_stage.course = c.course;
        g_stage.collectRule = static_cast<uint8_t>(c.collect);
        EXPECT_EQ(CheckNameEntry(), 0);
        const BattleRecord& duv = g_saveBlock.battleRecords[0];
        // The sum is computed as int, so the cast is needed to wrap it as the 16-bit field does:
        // 65535 + 2 becomes 1.
        EXPECT_EQ(duv.firstWins, static_cast<uint16_t>(before.battleRecords[0].firstWins + 2));
        EXPECT_EQ(duv.firstLosses, before.battleRecords[0].firstLosses + 1);
        const BattleRecord& tib = g_saveBlock.battleRecords[8];
        EXPECT_EQ(tib.secondWins, before.battleRecords[8].secondWins + 1);
        EXPECT_EQ(tib.secondLosses, before.battleRecords[8].secondLosses + 2);
        const BattleRecord& course = g_saveBlock.battleRecords[c.record];
        const BattleRecord& was = before.battleRecords[c.record];
        EXPECT_EQ(course.firstWins, was.firstWins + 2);
        EXPECT_EQ(course.secondWins, was.secondWins + 1);
        // One player's win is the other's loss, so the course's losses are the two win totals
        // swapped.
        EXPECT_EQ(course.firstLosses, was.firstLosses + 1);
        EXPECT_EQ(course.secondLosses, was.secondLosses + 2);
        int changed = 0;
        // Counts every record that differs, which catches an addition to a wrong row that the
        // checks above do not look at.
        for (int r = 0; r < kBattleRecordCount; ++r)
            changed += std::memcmp(&before.battleRecords[r], &g_saveBlock.battleRecords[r],
                                   sizeof(BattleRecord)) != 0;
        EXPECT_EQ(changed, 3) << "DUV, TIBBOLO and the course";
    }
    EXPECT_EQ(g_saveBlock.battleRecords[0].firstWins, 5) << "65535 + 3 times 2 wrapped";
}

}  // namespace
