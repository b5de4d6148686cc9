/*
 * Runs the CPU player against a real shooter and field and checks its search, its choice and its
 * key presses. Start builds a two-player round and attaches the CPU last, once the board, launcher
 * and walls exist. From there cpu_->Update moves through searching, choosing and turning, and
 * returns the keys to press. Tests of the decision call only that update, while tests of whole
 * shots use Frame, which passes the keys on to the shooter and the field.
 */
#include <gtest/gtest.h>

#include "PlayKit.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/play/CCpuPlayer.h"
#include "src/play/CShooter.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

// A CPU playing player 1 of a 2P BATTLE field, with the walls of one field update in place.
class CpuTest : public ::testing::Test {
protected:
    void Start(const MapBuilder& map, int character, int currentKind = -1) {
        ClearGameWork();
        SetSaveDefaults(&g_saveBlock);
        g_stage.gameType = kGame2PBattle;
        g_stage.course = 3;
        map_ = map.Load();
        ASSERT_TRUE(map_);
        g_stage.ParseMapHeader(*map_);
        // Seeded after the header is parsed, because parsing may draw a number; the launchers and
        // the play that follow then start from the same state on every run.
        SeedRandom(21);
        g_shooter[0].opponent = &g_shooter[1];
        g_shooter[1].opponent = &g_shooter[0];
        g_shooter[0].character = static_cast<int16_t>(character);
        for (int p = 0; p < 2; ++p) {
            ASSERT_EQ(g_playerField[p].Init(p, kGame2PBattle, 2, p, map_.get()), 1);
            ASSERT_EQ(g_shooter[p].SetupForRound(&g_playerField[p], p, map_.get(), 0), 1);
        }
        // A negative kind keeps the bubble the round setup chose. Tests that depend on the
        // launcher's colour replace it here, before the CPU sees it.
        if (currentKind >= 0) BubbleCell::Init(Shooter().current, &Field(), 0, 0, currentKind);
        g_stage.inputAllowed = 1;
        g_stage.aimEnabled = 1;
        Field().Update();
        cpu_ = CCpuPlayer::Attach(&Shooter());
    }
    CShooter& Shooter() { return g_shooter[0]; }
    CPlayerField& Field() { return g_playerField[0]; }
    // One frame of the match for player 1: the CPU's keys, the shooter, the field.
    void Frame() {
        // The keys go in through the input word, as a player's would, and before the shooter's
        // update, so a press acts in the same frame.
        g_playerInputWord[0] = CpuOutputToInput(cpu_->Update());
        Shooter().Update();
        Field().Update();
    }

    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
    CCpuPlayer* cpu_ = nullptr;
};

MapBuilder MixedBoard() {
    return MapBuilder(2).Rows({"b g b g b g b", "g b g b g b g b", "b g b g"});
}

TEST_F(CpuTest, TheSweepTakesAFrameForEachAnglesPerFrame) {
    // The sweep has 61 angles: 21 frames means three a frame (the last frame has one), 31 means
    // two and 61 means one.
    struct Case {
        int character, frames;
    } cases[] = {{0, 21}, {9, 21}, {4, 31}, {1, 61}, {3, 61}};
    for (const Case& c : cases) {
        Start(MixedBoard(), c.character);
        // The first update only enters the search, so it is left out of the frame count.
        cpu_->Update();
        ASSERT_EQ(cpu_->state, kCpuSearch) << c.character;
        int frames = 0;
        while (cpu_->state == kCpuSearch && frames < 100) {
            cpu_->Update();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.character;
        EXPECT_EQ(cpu_->state, kCpuChoose);
    }
}

TEST_F(CpuTest, EachSimulatedAngleDrawsItsBubblesInitAndTheNoiseDrawsNoMore) {
    struct Case {
        int character, noiseLow, noiseHigh;
    } cases[] = {{0, 0, 0}, {2, 1, 2}, {3, 2, 3}};
    for (const Case& c : cases) {
        Start(MixedBoard(), c.character, 4);
        cpu_->Update();
        // Started after the update that enters the search, so the sweep alone is counted: 61 * 3 =
        // 183 draws. Kind 4 keeps the launcher a colour bubble, the case those three draws belong
        // to.
        playkit::RandomDrawCounter sweep;
        while (cpu_->state == kCpuSearch) cpu_->Update();
        EXPECT_EQ(sweep.Draws(), 61 * 3) << "61 angles, three draws for a colour bubble's Init";
        playkit::RandomDrawCounter noise;
        // One update makes the whole choice and goes on to turning, so this counter holds the
        // noise draws and nothing else.
        cpu_->Update();
        ASSERT_EQ(cpu_->state, kCpuTurn);
        EXPECT_GE(noise.Draws(), c.noiseLow) << c.character;
        EXPECT_LE(noise.Draws(), c.noiseHigh) << c.character;
    }
}

TEST_F(CpuTest, ItFiresAtTheOnlyPairOfItsColourAndPopsIt) {
    // Red (4) is the launcher's colour; each board holds one red pair and nothing else red.
    struct Case {
        const char* name;
        MapBuilder map;
        int column[2], row[2];
    } cases[] = {
        {"right end of the top row",
         MapBuilder(2).Rows({"b g b g b r r", "g b g b g b . .", "b g . ."}),
         {5, 6},
         {0, 0}},
        {"left end of the top row",
         MapBuilder(2).Rows({"r r b g b g b", ". . g b g b g b", ". . . b g"}),
         {0, 1},
         {0, 0}},
        {"down the left side", MapBuilder(2).Rows({"b g b g b g b", "r . g b g b g b", "r"}), {0, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        Start(c.map, 0, 4);
        int frames = 0;
        // The frame limit keeps a CPU that never pops anything from hanging the test; the check
        // after the loop then reports the board by name.
        while (!Field().poppedFlag && frames < 2000) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(Field().poppedFlag, 1) << c.name << ", after " << frames << " frames";
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Field().grid.At(c.column[i], c.row[i]).kind, kKindEmpty) << c.name;
        // A shot is counted when its turn ends, which is after the pop, so a count still at 0
        // means no earlier shot was spent.
        EXPECT_EQ(Field().totalShots, 0) << c.name << ": the first shot did it";
        EXPECT_GT(cpu_->match.count, 0) << c.name;
    }
}

TEST_F(CpuTest, ALandingBesideABombAloneIsNoMatch) {
    // The bomb counts as a match with no matching bubble, which the choice passes over.
    Start(MapBuilder(2).Rows({"b g b g b g b", "g b g @ g b g b"}), 0, 4);
    cpu_->Update();
    while (cpu_->state == kCpuSearch) cpu_->Update();
    EXPECT_EQ(cpu_->match.count, 0);
    // Row 2 lies directly under the bomb's row. This shows that such a landing really was
    // recorded, so the zero count above is not just a search that found nothing.
    EXPECT_EQ(cpu_->match.landing.row, 2) << "a landing beside the bomb was taken as the match best";
    cpu_->Update();
    // Character 0 draws no noise, so the chosen angle can be compared exactly with the fallback's.
    EXPECT_EQ(cpu_->angle, cpu_->fallback.angle);
}

TEST_F(CpuTest, ChosenAnglesAreWholeStepsThatTheAimReaches) {
    Start(MixedBoard(), 2);  // noise adds whole steps, which must stay inside the limits
    int shots = 0;
    for (int frame = 0; frame < 6000 && shots < 12 && !g_stage.lost; ++frame) {
        // The state is read before the frame so that only the change from play to flight counts as
        // a shot; testing for flight alone would count a shot again on each frame it is in the
        // air.
        const int before = Field().fieldState;
        Frame();
        if (before == kFieldPlay && Field().fieldState == kFieldShotFlying) {
            ++shots;
            EXPECT_EQ(Shooter().aim % kCpuAngleStep, 0);
            EXPECT_LE(Shooter().aim, kAimLimit);
            EXPECT_GE(Shooter().aim, -kAimLimit);
            EXPECT_EQ(Shooter().aim, cpu_->angle);
        }
    }
    EXPECT_GE(shots, 12);
}

TEST_F(CpuTest, NothingIsPressedWhileTheFieldIsBusy) {
    Start(MixedBoard(), 0);
    for (int state : {kFieldShotFlying, kFieldTurnOver, kFieldFrozen}) {
        Field().fieldState = state;
        for (int frame = 0; frame < 200; ++frame) EXPECT_EQ(cpu_->Update(), 0) << state;
    }
    Field().fieldState = kFieldPlay;
    // The turning state is set by hand to skip the search. The shooter is not updated here, so its
    // aim stays where it was and the sign of the wanted angle alone decides the key.
    cpu_->state = kCpuTurn;
    cpu_->angle = 2 * kCpuAngleStep;
    EXPECT_EQ(cpu_->Update(), kCpuRight);
    cpu_->angle = -kCpuAngleStep;
    EXPECT_EQ(cpu_->Update(), kCpuLeft);
}

TEST(CpuOutput, MapsToTheInputWord) {
    EXPECT_EQ(CpuOutputToInput(0), 0u);
    // The same key bits appear in both halves of the word: fire is 0x40, left 0x01 and right 0x02,
    // so right with fire is 0x42 in each half.
    EXPECT_EQ(CpuOutputToInput(kCpuFire), 0x400040u);
    EXPECT_EQ(CpuOutputToInput(kCpuLeft), 0x10001u);
    EXPECT_EQ(CpuOutputToInput(kCpuRight | kCpuFire), 0x420042u);
}

}  // namespace
