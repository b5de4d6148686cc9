// Whole matches on the sample data, played by the headless runner.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "kezlib/KezArc.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"
#include "tools/matchsim/HeadlessMatch.h"

namespace {

using matchsim::MatchOptions;
using matchsim::MatchReport;
using matchsim::RoundResult;

class MatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testkit::CopySample("Plink.kez"));
        ASSERT_EQ(archive_.Open("Plink.kez"), 1);
    }
    // The demo switch is not part of the fixture, so it is turned off here even when a test stops
    // early. Otherwise the next test would play by the demo's rules.
    void TearDown() override { FixRulesForDemo(0); }
    MatchReport Play(const MatchOptions& options) {
        MatchReport report;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        // After a failure the caller still gets a report, possibly without rounds.
        EXPECT_TRUE(matchsim::PlayMatch(archive_, options, &report, &error)) << error;
        return report;
    }
    static void ExpectSameMatch(const MatchReport& a, const MatchReport& b) {
        // The counts must agree before the loop may index both lists. A failing ASSERT leaves this
        // helper only, not the test that called it.
        ASSERT_EQ(a.rounds.size(), b.rounds.size());
        for (size_t i = 0; i < a.rounds.size(); ++i) {
            EXPECT_EQ(a.rounds[i].hash, b.rounds[i].hash) << "round " << i;
            EXPECT_EQ(a.rounds[i].updates, b.rounds[i].updates) << "round " << i;
            EXPECT_EQ(a.rounds[i].result, b.rounds[i].result) << "round " << i;
        }
        EXPECT_EQ(a.updates, b.updates);
    }

    // Declared before the archive, so it is built first and destroyed last, after the archive
    // object is gone.
    testkit::TempDir dir_;
    KezArc archive_;
};

struct TypeCase {
    const char* name;
    int gameType, course;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of its raw
// bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name;
}

// MatchTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class EveryGameType : public MatchTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EveryGameType, TheSameSeedPlaysTheSameMatchAndAnotherSeedAnother) {
    MatchOptions options;
    options.gameType = GetParam().gameType;
    options.course = GetParam().course;
    options.seed = 1234;
    options.maxUpdates = 15000;
    const MatchReport first = Play(options);
    const MatchReport second = Play(options);
    ASSERT_FALSE(first.rounds.empty());
    // The round that the update limit cuts off is listed too, so it takes two entries to be sure
    // that the first one was played out.
    EXPECT_GE(first.rounds.size(), 2u) << "at least one round played to its end";
    ExpectSameMatch(first, second);

    // A seed only one higher must already change the first round, so neighbouring seeds are not
    // treated alike.
    options.seed = 1235;
    const MatchReport other = Play(options);
    EXPECT_NE(other.rounds[0].hash, first.rounds[0].hash);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Match, EveryGameType,
                         ::testing::Values(TypeCase{"puzzle", kGame1PPuzzle, 1},
                                           TypeCase{"cpu", kGameCpuBattle, 1},
                                           TypeCase{"two_players", kGame2PBattle, 1},
                                           TypeCase{"challenge", kGameChallenge, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class EveryBattleCourse : public MatchTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(EveryBattleCourse, ACpuAgainstCpuMatchEndsWithAWinnerWithinItsRounds) {
    MatchOptions options;
    options.gameType = GetParam().gameType;
    options.course = GetParam().course;
    options.seed = 77;
    const MatchReport report = Play(options);
    ASSERT_TRUE(report.finished) << "ended by the update limit after " << report.updates;
    ASSERT_TRUE(report.winner == 0 || report.winner == 1);
    // The match ends with the round that decides it, so the last round's winner must be the
    // match's winner.
    const RoundResult last = report.rounds.back().result;
    EXPECT_EQ(last, report.winner == 0 ? RoundResult::kPlayer1Won : RoundResult::kPlayer2Won);
    int wins[2] = {0, 0};
    for (const auto& r : report.rounds) {
        // Checked before counting, because the line below would book any other result, such as an
        // unfinished round, as a win for player 2.
        ASSERT_TRUE(r.result == RoundResult::kPlayer1Won || r.result == RoundResult::kPlayer2Won);
        wins[r.result == RoundResult::kPlayer1Won ? 0 : 1] += 1;
    }
    if (options.gameType == kGame2PBattle) {
        // The match stops as soon as one side reaches the match point, so the winner has exactly
        // that many wins and the loser fewer.
        EXPECT_EQ(wins[report.winner], options.matchPoint);
        EXPECT_LT(wins[1 - report.winner], options.matchPoint);
    } else {
        // Player 1 meets the opponents in order until one beats it or all ten are beaten.
        EXPECT_LE(report.rounds.size(), 10u);
        // Player 1's first loss ends the match, so player 2 has one win at most. If player 1 beats
        // three opponents and loses to the fourth, there are 4 rounds with wins of 3 and 1.
        EXPECT_EQ(wins[1], report.winner == 1 ? 1 : 0);
        if (report.winner == 0) {
            EXPECT_EQ(report.rounds.size(), 10u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Match, EveryBattleCourse,
                         ::testing::Values(TypeCase{"cpu_normal", kGameCpuBattle, 1},
                                           TypeCase{"cpu_expert", kGameCpuBattle, 3},
                                           TypeCase{"two_players_normal", kGame2PBattle, 1},
                                           TypeCase{"two_players_expert", kGame2PBattle, 3},
                                           TypeCase{"two_players_collect", kGame2PBattle, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Aim a little right, then fire, over and over.
std::vector<uint8_t> AimAndFireScript(int updates) {
    // One byte of button bits for each update; 0 means that nothing is held.
    std::vector<uint8_t> script(static_cast<size_t>(updates), 0);
    for (int i = 0; i < updates; ++i) {
        // The pattern repeats every 90 updates: Right is held for the first 6 and Shoot is pressed
        // for a single one at 60. A script of 6000 updates therefore holds 66 shots, the last at
        // update 5910.
        const int t = i % 90;
        if (t < 6) script[static_cast<size_t>(i)] = 0x02;    // Right
        if (t == 60) script[static_cast<size_t>(i)] = 0x40;  // Shoot
    }
    return script;
}

TEST_F(MatchTest, AScriptedPlayerPlaysTheSameRoundEveryTime) {
    MatchOptions options;
    options.gameType = kGame1PPuzzle;
    options.seed = 42;
    options.scripted = true;
    options.input = AimAndFireScript(6000);
    options.maxUpdates = 6000;
    const MatchReport first = Play(options);
    const MatchReport second = Play(options);
    ExpectSameMatch(first, second);
    // g_shooter is global and still holds the state that the second match left. The script presses
    // Shoot 66 times, so the limit of 20 leaves ample room for presses that fire nothing.
    EXPECT_GT(g_shooter[0].shotCounter, 20) << "the script's shots were fired";
    EXPECT_NE(g_shooter[0].aim, 0);
}

TEST_F(MatchTest, WhileADemoRunsTheSaveBlocksRulesMakeNoDifference) {
    MatchOptions options;
    options.gameType = kGame1PPuzzle;
    options.course = 0;
    options.seed = 9;
    options.scripted = true;
    options.input = AimAndFireScript(8000);
    options.maxUpdates = 8000;
    // Changes only the two settings in the shared options, so any difference between two matches
    // comes from them.
    auto play = [&](int pace, int guide) {
        options.rowPushPace = pace;
        options.guideLine = guide;
        return Play(options);
    };
    const MatchReport slowGuided = play(0, 1);
    const MatchReport fast = play(2, 0);
    // Needed as a control: if the settings changed nothing here, the equal demo matches below
    // would prove nothing.
    EXPECT_NE(slowGuided.rounds[0].hash, fast.rounds[0].hash) << "the settings do matter outside a demo";

    FixRulesForDemo(1);
    const MatchReport demoA = play(0, 1);
    const MatchReport demoB = play(2, 0);
    ExpectSameMatch(demoA, demoB);
    FixRulesForDemo(0);
    // With the demo switched off again, pace 1 without the guide line gives the same match, so
    // those are the values that a demo fixes.
    ExpectSameMatch(play(1, 0), demoA);
}

TEST_F(MatchTest, BadOptionsAreRefusedWithTheirReason) {
    // Each case has one bad value among good ones, so the reason found must belong to that value.
    // The ten opponents of a CPU battle are rounds 0 to 9, which puts round 10 just past the end.
    struct Case {
        int gameType, course, round, seed;
        const char* why;
    } cases[] = {
        {kGame1PPuzzle, 3, 0, 0, "course"},   {kGameCpuBattle, 2, 0, 0, "course"},
        {kGameCpuBattle, 1, 10, 0, "round"},  {kGameChallenge, 1, 5, 0, "round"},
        {kGame2PBattle, 1, 0, 70000, "seed"}, {7, 1, 0, 0, "type"},
    };
    for (const Case& c : cases) {
        MatchOptions options;
        options.gameType = c.gameType;
        options.course = c.course;
        options.round = c.round;
        options.seed = c.seed;
        MatchReport report;
        std::string error;
        EXPECT_FALSE(matchsim::PlayMatch(archive_, options, &report, &error));
        // Only a key word is looked for, so the rest of the message can be reworded without
        // breaking the test.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

// The command line of the tool itself.
struct ToolRun {
    // The tool's exit code, or -1 when it could not be started or did not exit normally.
    int status;
    std::string out;
};

ToolRun Matchsim(const std::string& arguments) {
    // popen captures standard output only, so standard error is joined to it to make error
    // messages visible in the result. The shell splits the arguments at spaces.
    const std::string command = std::string(MATCHSIM_PATH) + " " + arguments + " 2>&1";
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    // pclose waits for the command and returns a wait status, not an exit code. The code may be
    // taken from it only when the process exited normally.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(MatchTest, TheCommandPrintsARoundLineEachAndTheRate) {
    const ToolRun run = Matchsim("--type 2p --seed 3 --data Plink.kez");
    ASSERT_EQ(run.status, 0) << run.out;
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // output begins with this text.
    EXPECT_EQ(run.out.rfind("round=0 depth=0 stage_round=0 result=p", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" hash="), std::string::npos);
    EXPECT_NE(run.out.find("\nupdates_per_second="), std::string::npos) << run.out;
}

TEST_F(MatchTest, TheCommandPlaysAScriptFromAFile) {
    const std::vector<uint8_t> script = AimAndFireScript(3000);
    FILE* file = std::fopen("input.bin", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(script.data(), 1, script.size(), file);
    // Closing writes out what is still buffered, so it must come before the tool reads the file.
    std::fclose(file);
    const ToolRun first = Matchsim("--type puzzle --course 0 --seed 5 --updates 3000 --input input.bin");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out.rfind("round=0 ", 0), 0u) << first.out;
    const ToolRun cpu = Matchsim("--type puzzle --course 0 --seed 5 --updates 3000");
    // Both outputs are cut before the rate line. The rate depends on the machine's speed and would
    // make them differ even if the same match had been played.
    EXPECT_NE(first.out.substr(0, first.out.find("updates_per")),
              cpu.out.substr(0, cpu.out.find("updates_per")))
        << "the script, not a CPU, played";
    const ToolRun missing = Matchsim("--type puzzle --seed 5 --input no-such-file");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("cannot read no-such-file"), std::string::npos) << missing.out;
}

TEST_F(MatchTest, TheCommandRefusesBadArgumentsWithItsUsage) {
    for (const char* arguments :
         {"", "--seed 1", "--type cpu", "--type cpu --seed x", "--type chess --seed 1",
          "--type cpu --seed 1 --course 2", "--type cpu --seed 1 --updates 0",
          "--type cpu --seed 1 --bogus 3", "--type cpu --seed"}) {
        const ToolRun run = Matchsim(arguments);
        // Exit code 2 stands for a command line that was refused, 1 for a good one whose files
        // could not be read, as in the last case below.
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.out.find("usage: matchsim"), std::string::npos) << arguments;
    }
    const ToolRun missing = Matchsim("--type cpu --seed 1 --data nothing-here.kez");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("cannot open the data archive"), std::string::npos);
}

}  // namespace
