/*
 * Tests how a stage is begun, restarted, stepped, reset and settled, using small map archives
 * built for each case. NewGame sets the type and course and begins the game; RestartRound then
 * picks the map for the current round from the archive, sets up fields, shooters and CPU players
 * and leaves the fields frozen. NextRound moves on, and another RestartRound is needed to load
 * that round's board. All of this works on the global stage, shooters, fields and save block, so
 * the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "MapArchive.h"
#include "PlayKit.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/play/CCpuPlayer.h"
#include "src/play/CShooter.h"
#include "src/play/CellKind.h"
#include "testkit/ReportFixture.h"

namespace {

using playkit::MapBuilder;
using playkit::NamedMap;

std::vector<uint8_t> BattleMap(int colour = 4) {
    // A letter's place in this string is the kind it loads as, for example r at 4 and p at 7. The
    // mask keeps larger numbers in range, so colour 9 gives b like colour 1.
    const char kColours[] = "kbgorwyp";
    const std::string row(1, kColours[colour & 7]);
    // The joined string is a temporary that lives to the end of this statement, so Build has to be
    // part of the same chain.
    return MapBuilder(2).Rows({(row + " g b g b g b").c_str(), "b g b g b g b g"}).Build();
}

std::vector<uint8_t> PuzzleMap() {
    return MapBuilder(2).Rows({"# # # # # # #", "r g b y r g b y"}).Build();
}

class StageTest : public testkit::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // The defaults go in before ClearGameWork, which copies the ending flag out of the save
        // block.
        SetSaveDefaults(&g_saveBlock);
        ClearGameWork();
        SeedRandom(8);
    }
    void TearDown() override {
        // The demo rules outlast a single test unless they are lifted here, and would then hide
        // the save block's options from the next one.
        FixRulesForDemo(0);
        ReportFixture::TearDown();
    }
    void Archive(const std::vector<NamedMap>& maps) {
        ASSERT_TRUE(playkit::OpenMapArchive("maps.kez", maps, &archive_));
    }
    void NewGame(int gameType, int course) {
        g_stage.gameType = gameType;
        g_stage.course = course;
        g_stage.BeginGame();
        // Set after BeginGame, which puts a battle in area 3.
        g_stage.area = 0;
    }

    KezArc archive_;
    playkit::RecordingEvents events_;
};

TEST_F(StageTest, ACpuRoundBringsItsOpponentWithACpuAndAFinishedIntro) {
    std::vector<NamedMap> maps;
    for (int r = 1; r <= 10; ++r) maps.push_back({r < 10 ? "cn0" + std::to_string(r) : "cn10", BattleMap()});
    Archive(maps);
    // The character of player 2 for rounds 0 to 9. The map names count from 1, so round 0 loads
    // cn01 and round 9 loads cn10.
    const int expected[10] = {3, 6, 1, 7, 2, 5, 8, 4, 9, 0};
    for (int round = 0; round < 10; ++round) {
        ClearGameWork();
        NewGame(kGameCpuBattle, 1);
        g_stage.round = round;
        ASSERT_EQ(RestartRound(archive_), 1) << round;
        EXPECT_EQ(g_shooter[1].character, expected[round]) << round;
        EXPECT_EQ(g_shooter[0].cpu, nullptr);
        ASSERT_NE(g_shooter[1].cpu, nullptr);
        EXPECT_EQ(g_shooter[1].cpu->shooter, &g_shooter[1]);
        EXPECT_EQ(g_shooter[0].opponent, &g_shooter[1]);
        EXPECT_EQ(g_shooter[1].opponent, &g_shooter[0]);
        EXPECT_EQ(g_stage.introCount, 1) << "the intro of player 2 only, ended by the view";
        EXPECT_EQ(g_shooter[1].introRunning, 0);
        for (const CPlayerField& f : g_playerField) EXPECT_EQ(f.fieldState, kFieldFrozen);
        EXPECT_EQ(g_stage.goFlag, 0);
        EXPECT_EQ(g_stage.aimEnabled, 0);
        EXPECT_EQ(g_grpDrawSkip, 1);
    }
}

TEST_F(StageTest, TheCpuPlaysPlayer2OnlyOnceItsIntroHasEnded) {
    Archive({{"cn01", BattleMap()}});
    NewGame(kGameCpuBattle, 1);
    ASSERT_EQ(RestartRound(archive_), 1);
    g_stage.inputAllowed = 1;
    g_stage.aimEnabled = 1;
    // RestartRound leaves both fields frozen, so they are released before the game is stepped.
    for (CShooter& s : g_shooter) s.ReleaseField();
    g_stage.introCount = 0;
    // Every bit is set beforehand, so a zero afterwards proves that GameStep cleared the word
    // while introCount is 0.
    g_playerInputWord[1] = 0xFFFFFFFF;
    for (int frame = 0; frame < 40; ++frame) {
        g_stage.GameStep();
        ASSERT_EQ(g_playerInputWord[1], 0u) << frame;
    }
    EXPECT_EQ(g_shooter[1].aim, 0);
    // From here the CPU's output must reach the input word unchanged. A single frame may hold no
    // key, so one turn within 40 frames is enough.
    g_stage.introCount = 1;
    bool turned = false;
    for (int frame = 0; frame < 40; ++frame) {
        g_stage.GameStep();
        EXPECT_EQ(g_playerInputWord[1], CpuOutputToInput(g_shooter[1].cpu->output));
        turned = turned || g_playerInputWord[1] != 0;
    }
    EXPECT_TRUE(turned) << "the sweep turns the launcher";
}

TEST_F(StageTest, InADemoEveryBattleShooterGetsACpu) {
    std::vector<NamedMap> maps;
    for (int n = 1; n <= 16; ++n) maps.push_back({(n < 10 ? "vs0" : "vs") + std::to_string(n), BattleMap()});
    Archive(maps);
    NewGame(kGame2PBattle, 1);
    g_stage.cpuDriven = 1;
    ASSERT_EQ(RestartRound(archive_), 1);
    EXPECT_NE(g_shooter[0].cpu, nullptr);
    EXPECT_NE(g_shooter[1].cpu, nullptr);
    EXPECT_EQ(g_stage.introCount, 0) << "no intro outside CPU BATTLE";
}

TEST_F(StageTest, EachTwoPlayerRoundDrawsItsBoardAgain) {
    std::vector<NamedMap> maps;
    // The top left bubble tells the boards apart. Sixteen maps share eight kinds, two maps to a
    // kind, so different boards can look the same and the test asks just for more than one kind in
    // eight draws.
    for (int n = 1; n <= 16; ++n) maps.push_back({(n < 10 ? "vs0" : "vs") + std::to_string(n), BattleMap(n)});
    Archive(maps);
    NewGame(kGame2PBattle, 3);
    std::set<int> boards;
    for (int restart = 0; restart < 8; ++restart) {
        ASSERT_EQ(RestartRound(archive_), 1);
        boards.insert(g_playerField[0].grid.At(0, 0).kind);
        g_stage.NextRound();
    }
    EXPECT_GT(boards.size(), 1u);
}

TEST_F(StageTest, RestartingAPuzzleRoundReloadsTheSameMap) {
    Archive({{"a1", PuzzleMap()}, {"a2", MapBuilder(2).Rows({"# #", "p"}).Build()}});
    NewGame(kGame1PPuzzle, 1);
    ASSERT_EQ(StartGame(archive_, 0), 1);
    EXPECT_EQ(g_stage.round, 0);
    EXPECT_EQ(g_stage.depth, 0);
    EXPECT_EQ(g_playerField[0].grid.At(0, 1).kind, 4);
    g_shooter[0].score = 1234;
    // Emptying the red cell shows that the restart reads the map again. The score must survive it.
    g_playerField[0].grid.At(0, 1).kind = kKindEmpty;
    ASSERT_EQ(RestartRound(archive_), 1);
    EXPECT_EQ(g_playerField[0].grid.At(0, 1).kind, 4);
    EXPECT_EQ(g_shooter[0].score, 1234);
    EXPECT_EQ(g_shooter[0].opponent, nullptr);
    EXPECT_EQ(g_playerField[0].fieldState, kFieldFrozen);
    g_stage.NextRound();
    ASSERT_EQ(RestartRound(archive_), 1);
    // Kind 7 is the p of map a2, so the next round's board was loaded.
    EXPECT_EQ(g_playerField[0].grid.At(0, 1).kind, 7);
}

TEST_F(StageTest, RoundsThatCannotBePlayedFailWithAReport) {
    Archive({{"cn01", MapBuilder(0).Rows({"r g b"}).Build()}});
    NewGame(kGameCpuBattle, 1);
    EXPECT_EQ(RestartRound(archive_), 0);
    EXPECT_TRUE(Reported("battle round map has 17 columns, not 8"));
    // Rounds count from 0, so round 1 asks for cn02, which this archive lacks. Round 10 is past
    // the last one and gets no name at all.
    g_stage.round = 1;
    EXPECT_EQ(RestartRound(archive_), 0);
    EXPECT_TRUE(Reported("round map cn02.map is not in the archive"));
    g_stage.round = 10;
    EXPECT_EQ(RestartRound(archive_), 0);
    EXPECT_TRUE(Reported("no round map for type 1"));
}

TEST_F(StageTest, ResetForModeTable) {
    struct Case {
        int gameType;
        // True means that the mode clears the value, except for keepsCollectRule, where true means
        // it stays set. Scores and continues of player 1 and the continued flag are cleared in all
        // four modes.
        bool player2, sets, stats, keepsCollectRule, shotCounter;
    } cases[] = {
        {kGame1PPuzzle, false, false, false, false, false},
        {kGameCpuBattle, true, true, false, false, false},
        {kGame2PBattle, true, true, true, true, false},
        {kGameChallenge, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        ClearGameWork();
        for (CShooter& s : g_shooter) {
            // Stale values that differ from zero, so the checks can tell a cleared field from an
            // untouched one.
            s.score = 50;
            s.continuesDigit = 3;
            s.shotCounter = 40;
        }
        g_stage.gameType = c.gameType;
        g_stage.collectRule = 1;
        g_stage.continued = 1;
        g_stage.setsWon[1] = g_stage.totalWins[0] = g_stage.battleCounter = 2;
        g_stage.battleStats[17] = 9;
        ASSERT_EQ(g_stage.ResetForMode(), 1);
        EXPECT_EQ(g_shooter[0].score, 0) << c.gameType;
        EXPECT_EQ(g_shooter[0].continuesDigit, 0) << c.gameType;
        EXPECT_EQ(g_shooter[1].score, c.player2 ? 0 : 50) << c.gameType;
        EXPECT_EQ(g_stage.setsWon[1], c.sets ? 0 : 2) << c.gameType;
        EXPECT_EQ(g_stage.totalWins[0], c.sets ? 0 : 2) << c.gameType;
        EXPECT_EQ(g_stage.battleCounter, c.sets ? 0 : 2) << c.gameType;
        EXPECT_EQ(g_stage.battleStats[17], c.stats ? 0 : 9) << c.gameType;
        EXPECT_EQ(g_stage.collectRule, c.keepsCollectRule ? 1 : 0) << c.gameType;
        EXPECT_EQ(g_shooter[0].shotCounter, c.shotCounter ? 0 : 40) << c.gameType;
        EXPECT_EQ(g_stage.continued, 0) << c.gameType;
    }
}

TEST_F(StageTest, ABattleGameBeginsInArea3AtDepth0) {
    g_stage.depth = 4;
    NewGame(kGameCpuBattle, 1);
    EXPECT_EQ(g_stage.depth, 0);
    g_stage.gameType = kGame2PBattle;
    // Called directly, because NewGame would overwrite the area with 0.
    g_stage.BeginGame();
    EXPECT_EQ(g_stage.area, 3);
}

TEST_F(StageTest, ABattleRoundSettlesOnItsLoser) {
    struct Case {
        int gameType, loser, first, second;
        // The statistics lie in blocks of ten, indexed by character: player 1's wins from 0, his
        // losses from 10, player 2's wins from 20 and losses from 30. With characters 3 and 9, a
        // loss by player 2 counts at 3 and 39, and a loss by player 1 at 13 and 29. One character
        // out of range stops both counts.
        int winStat, lossStat;  // the statistics counted, -1 none
    } cases[] = {
        {kGame2PBattle, 1, 3, 9, 3, 30 + 9},
        {kGame2PBattle, 0, 3, 9, 10 + 3, 20 + 9},
        {kGameCpuBattle, 1, 3, 9, -1, -1},
        {kGame2PBattle, 1, 3, 10, -1, -1},  // a character out of range counts nowhere
    };
    for (const Case& c : cases) {
        ClearGameWork();
        g_stage.gameType = c.gameType;
        g_stage.loser = c.loser;
        g_shooter[0].character = c.first;
        g_shooter[1].character = c.second;
        SettleBattleRound();
        const int winner = 1 - c.loser;
        EXPECT_EQ(g_stage.setsWon[winner], 1);
        EXPECT_EQ(g_stage.setsWon[c.loser], 0);
        EXPECT_EQ(g_stage.totalWins[winner], 1);
        EXPECT_EQ(g_stage.battleCounter, 1);
        EXPECT_EQ(g_shooter[winner].actors[0].state, kActorWon);
        EXPECT_EQ(g_shooter[c.loser].actors[0].state, kActorLost);
        // Goes through the whole table, so a count in a wrong place fails as well.
        for (int i = 0; i < kBattleStatCount; ++i)
            EXPECT_EQ(g_stage.battleStats[i], i == c.winStat || i == c.lossStat ? 1 : 0)
                << c.gameType << " loser " << c.loser << " stat " << i;
    }
}

TEST_F(StageTest, ADemoPlaysWithPace1AndNoGuideAndLeavesTheSaveBlockAlone) {
    g_saveBlock.rowPushPace = 2;
    g_saveBlock.guideLine = 1;
    FixRulesForDemo(1);
    EXPECT_EQ(RowPushPace(), 1);
    EXPECT_EQ(GuideLineOption(), 0);
    g_saveBlock.rowPushPace = 0;  // an option screen during the demo changes nothing for it
    EXPECT_EQ(RowPushPace(), 1);
    FixRulesForDemo(0);
    // Lifting the demo rules brings back the save block's present values, so the pace is the 0
    // written during the demo and not the earlier 2.
    EXPECT_EQ(RowPushPace(), 0);
    EXPECT_EQ(GuideLineOption(), 1);
    EXPECT_EQ(g_saveBlock.guideLine, 1);
}

TEST_F(StageTest, ClearGameWorkTakesTheEndingFromTheSaveBlock) {
    // The ending flag is the one value here that comes back from the save block; round and score
    // return to zero.
    g_saveBlock.endingSeen = 1;
    g_stage.round = 7;
    g_shooter[1].score = 9;
    ClearGameWork();
    EXPECT_EQ(g_stage.endingSeen, 1);
    EXPECT_EQ(g_stage.round, 0);
    EXPECT_EQ(g_shooter[1].score, 0);
}

}  // namespace
