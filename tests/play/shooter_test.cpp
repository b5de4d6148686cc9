/*
 * Drives the launcher through aiming, firing, choosing the next bubble, scoring, attack stock,
 * character reactions and freezing. Start builds a round in the global stage, fields and shooters,
 * and a test then sets the few values it needs and calls either one CShooter method or the whole
 * Update. Results are read back from the shooter, from the field's state and bubble pool, and from
 * the recorded sounds and effects. Input reaches Update through g_playerInputWord, while UpdateAim
 * takes its bits as an argument.
 */
#include <gtest/gtest.h>

#include "PlayKit.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/play/CShooter.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

class ShooterTest : public ::testing::Test {
protected:
    // Can be called several times in one test, because it clears the global game state first. A
    // test must therefore set its own values after this call, or they are lost.
    void Start(int gameType, const MapBuilder& map) {
        ClearGameWork();
        SetSaveDefaults(&g_saveBlock);
        g_stage.gameType = gameType;
        g_stage.course = gameType == kGame2PBattle ? 3 : 1;  // 2P course 1 makes up its board
        map_ = map.Load();
        ASSERT_TRUE(map_);
        g_stage.ParseMapHeader(*map_);
        SeedRandom(11);
        const int players = IsBattleType(gameType) ? 2 : 1;
        if (players == 2) {
            // The link is made before SetupForRound, so both shooters already know their opponent
            // during setup. A single player keeps the cleared link.
            g_shooter[0].opponent = &g_shooter[1];
            g_shooter[1].opponent = &g_shooter[0];
        }
        for (int p = 0; p < players; ++p) {
            // The field is initialised before its shooter, which receives a pointer to it.
            ASSERT_EQ(g_playerField[p].Init(p, gameType, map_->GetVariant(), p, map_.get()), 1);
            ASSERT_EQ(g_shooter[p].SetupForRound(&g_playerField[p], p, map_.get(), 0), 1);
        }
        g_stage.inputAllowed = 1;
        g_stage.aimEnabled = 1;
        g_playerInputWord[0] = g_playerInputWord[1] = 0;
        // Drops whatever the setup recorded, so a test counts just its own sounds and effects.
        events_.Clear();
    }
    CShooter& Shooter(int p = 0) { return g_shooter[p]; }
    CPlayerField& Field(int p = 0) { return g_playerField[p]; }
    int Shots(int p = 0) {
        int n = 0;
        for (const MovingBubble& m : Field(p).pool.objects) n += m.type == kMoverShot;
        return n;
    }

    // Kept by the fixture because tests pass the same map on after Start has returned, for example
    // to NextBubbleColour.
    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
};

MapBuilder Board() {
    return MapBuilder(2).Rows({"# # # # # # #", "r g b y . . . ."});
}

TEST_F(ShooterTest, AimTable) {
    struct Case {
        const char* name;
        // The counter spaces out the clicks of coarse steps: with counter 1 the move from 8192 to
        // 4096 is silent, with counter 0 the move from 4096 to 8192 clicks. Arriving at a limit or
        // at the centre clicks whatever the counter says, and staying there is silent. Up at 2048
        // stops at 0, although a coarse step is 4096.
        int aim, stateBefore, counter;
        uint32_t in;
        int aimAfter, state, sounds, request;
    } cases[] = {
        {"right at the limit stays quiet", kAimLimit, kAimAtRightLimit, 0, kInputRight, kAimLimit,
         kAimAtRightLimit, 0, kActorAimRight},
        {"right onto the limit clicks once", kAimLimit - kAimStep, kAimFree, 1, kInputRight, kAimLimit,
         kAimAtRightLimit, 1, kActorAimRight},
        {"left at the limit stays quiet", -kAimLimit, kAimAtLeftLimit, 0, kInputLeft, -kAimLimit,
         kAimAtLeftLimit, 0, kActorAimLeft},
        {"up at 2048 centres with a click", 2048, kAimFree, 1, kInputUp, 0, kAimCentred, 1, 0},
        {"up held at the centre", 0, kAimCentred, 0, kInputUp, 0, kAimCentred, 0, 0},
        {"up at the centre moves nothing", 0, kAimFree, 0, kInputUp, 0, kAimCentred, 0, 0},
        {"left and right together", 0, kAimFree, 0, kInputLeft | kInputRight, 0, kAimFree, 0, 0},
        {"a small step clicks every frame", 0, kAimFree, 3, kInputSmallRight, kAimFineStep, kAimFree, 1,
         kActorAimRight},
        {"a coarse step clicks on every 4th frame", 8192, kAimFree, 1, kInputLeft, 4096, kAimFree, 0,
         kActorAimLeft},
        {"down swings out", 4096, kAimFree, 0, kInputDown, 8192, kAimFree, 1, kActorAimRight},
        {"down at the centre", 0, kAimFree, 0, kInputDown, 0, kAimSwingAtCentre, 0, 0},
        {"down onto the left limit", -kAimLimit + kAimStep, kAimFree, 2, kInputDown, -kAimLimit,
         kAimAtLeftLimit, 1, kActorAimLeft},
        {"nothing held", 4096, kAimFree, 0, 0, 4096, kAimFree, 0, 0},
    };
    Start(kGame1PPuzzle, Board());
    for (const Case& c : cases) {
        CShooter& s = Shooter();
        // A fresh idle actor for each case, so that an animation request left by the case before
        // cannot pass for this one's.
        s.actors[0] = CharacterActor{};
        s.actors[0].state = kActorIdle;
        s.actors[0].yield = 1;
        s.aim = c.aim;
        s.aimState = c.stateBefore;
        s.aimSoundCounter = c.counter;
        events_.Clear();
        s.UpdateAim(c.in);
        EXPECT_EQ(s.aim, c.aimAfter) << c.name;
        EXPECT_EQ(s.aimState, c.state) << c.name;
        EXPECT_EQ(s.aimStateBefore, c.stateBefore) << c.name;
        EXPECT_EQ(events_.CountSound(12), c.sounds) << c.name;
        EXPECT_EQ(s.actors[0].requested, c.request) << c.name;
    }
}

TEST_F(ShooterTest, WithoutInputTheShotLeavesAfter540FramesOr2700InChallenge) {
    for (int type : {kGame1PPuzzle, kGameChallenge}) {
        Start(type, Board());
        const int limit = type == kGameChallenge ? 2700 : 540;
        // The limit itself is still quiet: in a puzzle updates 1 to 540 fire nothing and update
        // 541 launches the shot.
        for (int frame = 1; frame <= limit; ++frame) {
            Shooter().Update();
            ASSERT_EQ(Shots(), 0) << type << " frame " << frame;
        }
        Shooter().Update();
        EXPECT_EQ(Shots(), 1) << type;
        EXPECT_EQ(Field().fieldState, kFieldShotFlying);
        EXPECT_EQ(Shooter().shotTimer, 0);
    }
}

TEST_F(ShooterTest, TheShotTimerStandsWhileTheFieldIsBusyOrTheIntroRuns) {
    Start(kGame1PPuzzle, Board());
    for (int state : {kFieldShotFlying, kFieldTurnOver, kFieldFrozen}) {
        Field().fieldState = state;
        Field().stateCounter = -100000;  // a field that holds the next bubble back
        // 600 updates are more than the 540 a puzzle waits, so a timer that kept running would
        // show. The counter far below zero keeps the field from becoming ready within them.
        for (int i = 0; i < 600; ++i) Shooter().Update();
        EXPECT_EQ(Shooter().shotTimer, 0) << state;
    }
    Field().fieldState = kFieldPlay;
    Shooter().introRunning = 1;
    for (int i = 0; i < 600; ++i) Shooter().Update();
    EXPECT_EQ(Shooter().shotTimer, 0);
    EXPECT_EQ(Shots(), 0);
}

TEST_F(ShooterTest, FiringLaunchesTheCurrentBubbleAndMovesTheNextUp) {
    Start(kGame1PPuzzle, Board());
    CShooter& s = Shooter();
    s.aim = 0x10000;
    // Both kinds are noted before Update, because firing moves the next bubble into current.
    const int currentKind = s.current.kind;
    const int nextKind = s.next.kind;
    g_playerInputWord[0] = kInputShoot;
    s.Update();
    ASSERT_EQ(Shots(), 1);
    const MovingBubble& shot = Field().pool.objects[0];
    EXPECT_EQ(shot.cell.kind, currentKind);
    // The shot's angle is the aim less 0x40000, here -0x30000.
    EXPECT_EQ(shot.angle, 0x10000 - 0x40000);
    EXPECT_EQ(shot.prevX, s.launcherX);
    EXPECT_EQ(shot.prevY, 5248);
    EXPECT_EQ(g_lastShotKind, currentKind);
    EXPECT_EQ(s.current.kind, nextKind);
    // Age -1 marks that no next bubble is ready yet.
    EXPECT_EQ(s.nextBubbleAge, -1);
    EXPECT_EQ(s.framesSinceShot, 0);
    EXPECT_EQ(s.shotCounter, 1);
    EXPECT_EQ(events_.CountSound(0), 1);

    // A shot in flight cannot be fired again; the counter stops at 999.
    s.Update();
    // The shoot bit was left set in the input word, so it is the flying shot that prevents a
    // second launch.
    EXPECT_EQ(Shots(), 1);
    Field().fieldState = kFieldPlay;
    s.shotCounter = kMaxShotCounter;
    s.Update();
    EXPECT_EQ(s.shotCounter, kMaxShotCounter);
}

TEST_F(ShooterTest, TheNextBubbleWaitsForTheLauncherToStop) {
    Start(kGame1PPuzzle, Board().Positions(0, {0, 64}));
    CShooter& s = Shooter();
    ASSERT_EQ(s.positionCount, 2);
    ASSERT_EQ(s.launcherOffset, 0);
    Field().fieldState = kFieldTurnOver;
    s.positionIndex = 1;  // a step block moved it
    int frames = 0, arrived = 0;
    // The frame bound ends the loop if the field never becomes ready, so the test fails instead of
    // hanging.
    while (Field().fieldState == kFieldTurnOver && frames < 100) {
        s.Update();
        ++frames;
        if (!arrived && s.launcherOffset == 2048) arrived = frames;
    }
    EXPECT_EQ(Field().fieldState, kFieldPlay);
    // Position 64 is an offset of 2048. After 38 steps of 53 the launcher is at 2014, and the
    // remaining 34 make the 39th step.
    EXPECT_EQ(arrived, 39);  // 53 units a frame, the last step short
    EXPECT_EQ(frames, arrived + 1) << "ready on the first frame it stands";
    EXPECT_EQ(s.launcherX, 8 * 256 + 2048);
    EXPECT_EQ(s.nextBubbleAge, 1);
}

// Each case removes the reason the one before it applied, which shows the order of the rules: a
// colour on the board in battles, the bomb after a continue without pops, the map's own sequence,
// a reachable colour, and last the colour fired before.
TEST_F(ShooterTest, NextBubbleColourByPriority) {
    // Only yellow (6) is on the board and only it can be reached.
    const MapBuilder yellow = MapBuilder(2).Rows({"# # # # # # #", "y"});
    struct Case {
        const char* name;
        int gameType;
        MapBuilder map;
        bool continued;
        int totalShots;
        int popped;
        // -1 means nothing was fired yet, and the fallback is then colour 1. Small bubbles are
        // numbered 8 above their colour, so a last shot of 12 falls back to 12 - 8 = 4.
        int lastShot;
        int expected;
    } cases[] = {
        {"battles take a colour on the board", kGame2PBattle, MapBuilder(2).Rows({"w w"}), false, 0, 0, -1,
         5},
        {"the bomb after ten shots of a continue", kGame1PPuzzle, yellow, true, 10, 0, -1, kKindColourBomb},
        {"no bomb once something popped", kGame1PPuzzle, yellow, true, 10, 1, -1, 6},
        {"the map's colour", kGame1PPuzzle, MapBuilder(yellow).Sequence({1, 1, 1, 3}), false, 0, 0, -1, 3},
        {"a reachable colour", kGame1PPuzzle, yellow, false, 0, 0, -1, 6},
        {"a reachable small colour", kGame1PPuzzle, MapBuilder(yellow).Sequence({2, 0, 1, 5}), false, 0, 0,
         -1, 6 + 8},
        {"nothing reachable, nothing fired", kGame1PPuzzle, MapBuilder(2).Rows({"# #"}), false, 0, 0, -1, 1},
        {"nothing reachable: the last fired colour", kGame1PPuzzle, MapBuilder(2).Rows({"# #"}), false, 0, 0,
         12, 4},
    };
    for (const Case& c : cases) {
        Start(c.gameType, c.map);
        g_stage.continued = c.continued ? 1 : 0;
        // These follow Start because it clears the stage and the field.
        Field().totalShots = c.totalShots;
        Field().poppedFlag = static_cast<uint8_t>(c.popped);
        g_lastShotKind = c.lastShot;
        EXPECT_EQ(NextBubbleColour(Shooter(), map_.get(), 1), c.expected) << c.name;
    }
}

TEST_F(ShooterTest, BattleShootersStartWithTheSameTwoBubbles) {
    Start(kGame2PBattle, MapBuilder(2).Rows({"r g b y o p w"}));
    EXPECT_EQ(Shooter(1).current.kind, Shooter(0).current.kind);
    EXPECT_EQ(Shooter(1).next.kind, Shooter(0).next.kind);
    EXPECT_EQ(Shooter(0).baseX, 8 * 256);
    EXPECT_EQ(Shooter(1).nextSpotX, Shooter(1).launcherX - 848);
    EXPECT_EQ(Shooter(0).attackMultiplier, 8) << "2P handicap 0";
    g_shooter[1].handicap = 4;
    // The multiplier is worked out during setup, so the new handicap takes effect after a second
    // SetupForRound: 8 at handicap 0, 32 at handicap 4.
    ASSERT_EQ(Shooter(1).SetupForRound(&Field(1), 1, map_.get(), 0), 1);
    EXPECT_EQ(Shooter(1).attackMultiplier, 32);
}

TEST_F(ShooterTest, AttackStockThresholds) {
    struct Case {
        // Stock below 16 is silent, from 16 sound 20 plays, from 64 sound 21 and from 112 sound
        // 22. The opponent's big attack flag is set from 64 on. The pairs 63 and 64, and 111 and
        // 112, stand on either side of a threshold.
        int amount, sound, big;
    } cases[] = {{8, -1, 0}, {16, 20, 0}, {63, 20, 0}, {64, 21, 1}, {111, 21, 1}, {112, 22, 1}, {400, 22, 1}};
    Start(kGame2PBattle, MapBuilder(2).Rows({"r g b y o p w"}));
    for (const Case& c : cases) {
        events_.Clear();
        // Neither 0 nor 1, so the check proves that the call writes the flag in both directions.
        Shooter(1).bigAttack = 7;
        Shooter(0).attackStock = 0;
        Shooter(0).AddAttackStock(c.amount);
        EXPECT_EQ(Shooter(0).attackStock, c.amount);
        EXPECT_EQ(Shooter(1).bigAttack, c.big) << c.amount;
        for (int id : {20, 21, 22}) EXPECT_EQ(events_.CountSound(id), id == c.sound ? 1 : 0) << c.amount;
    }
    Shooter(0).attackStock = 30;
    // 30 - 50 would be -20; the stock stops at zero.
    Shooter(0).AddAttackStock(-50);
    EXPECT_EQ(Shooter(0).attackStock, 0);

    Start(kGame1PPuzzle, Board());
    Shooter(0).AddAttackStock(200);
    EXPECT_EQ(Shooter(0).attackStock, 0) << "no stock outside the battles";
}

TEST_F(ShooterTest, ScoresStopAt99999999) {
    Start(kGame1PPuzzle, Board());
    Shooter().score = kMaxScore - 10;
    Shooter().AddScore(100);
    EXPECT_EQ(Shooter().score, kMaxScore);
    Shooter().score = 0;
    Shooter().AddGroupScore(30, 0);
    Shooter().AddGroupScore(30, 1);
    Shooter().AddGroupScore(0, 0);
    // The three calls add up to 131072 + 1048576 + 2 = 1179650. A group of 30 is capped, since 2
    // to the power of 30 would be far more, and an empty group still scores and shows its effect.
    EXPECT_EQ(Shooter().score, (1 << 17) + (1 << 20) + 2);
    ASSERT_EQ(events_.CountEffect(28), 3);
    EXPECT_EQ(events_.effects[0].x, Field().originX + Shooter().launcherX);
    EXPECT_EQ(events_.effects[0].y, 17);
}

TEST_F(ShooterTest, LauncherStepsStayInsideThePositions) {
    Start(kGame1PPuzzle, Board().Positions(2, {-32, 0, 32}));
    CShooter& s = Shooter();
    // Index 2 is the last of three positions, so a step to the right changes nothing and makes no
    // sound. With no positions at all a step is ignored too.
    s.StepPositionIndex(1);
    EXPECT_EQ(s.positionIndex, 2);
    EXPECT_EQ(events_.CountSound(35), 0);
    s.StepPositionIndex(-1);
    EXPECT_EQ(s.positionIndex, 1);
    EXPECT_EQ(events_.CountSound(35), 1);
    s.positionCount = 0;
    s.StepPositionIndex(-1);
    EXPECT_EQ(s.positionIndex, 1);
}

TEST_F(ShooterTest, ReactionsAndTheOpponentsHit) {
    Start(kGame2PBattle, MapBuilder(2).Rows({"r g b y o p w"}));
    Shooter(0).ReactToEvent(7);
    EXPECT_EQ(Shooter(0).actors[0].requested, kActorBigReaction);
    // The hit is first left pending on the opponent. SettleActorRequests turns it into a request
    // and clears it.
    EXPECT_EQ(Shooter(1).actors[0].pending, kActorHit);
    Shooter(1).SettleActorRequests();
    EXPECT_EQ(Shooter(1).actors[0].requested, kActorHit);
    EXPECT_EQ(Shooter(1).actors[0].pending, 0);

    Start(kGame1PPuzzle, Board());
    Shooter().ReactToEvent(0);
    EXPECT_EQ(Shooter().actors[0].requested, 0);
    Shooter().ReactToEvent(9);
    EXPECT_EQ(Shooter().actors[0].requested, kActorSmallReaction);
}

TEST_F(ShooterTest, CharacterCuesTakePlayer2sOwnSamples) {
    Start(kGame2PBattle, MapBuilder(2).Rows({"r g b y o p w"}));
    struct Case {
        // An id of -1 leaves the cue to the character and the big attack flag: character 4 gives
        // 70, or 71 with the flag. Player 2's samples lie higher by an amount that differs between
        // cues: 50 becomes 61, and 69 becomes 90.
        int player, character, big, id, sound;
    } cases[] = {
        {0, 0, 0, 50, 50}, {1, 0, 0, 50, 61}, {0, 0, 0, 75, 75},      {1, 0, 0, 69, 90},
        {0, 4, 0, -1, 70}, {0, 4, 1, -1, 71}, {1, 8, 1, -1, 73 + 21},
    };
    for (const Case& c : cases) {
        events_.Clear();
        Shooter(c.player).character = static_cast<int16_t>(c.character);
        Shooter(c.player).bigAttack = static_cast<uint8_t>(c.big);
        Shooter(c.player).PlayCharacterCue(c.id);
        // Comparing the whole list also proves that one cue plays exactly one sound.
        EXPECT_EQ(events_.sounds, std::vector<int>{c.sound}) << c.player << " " << c.id;
    }
}

TEST_F(ShooterTest, FreezingAFlyingShotReadiesTheNextBubble) {
    Start(kGame1PPuzzle, Board());
    Field().fieldState = kFieldShotFlying;
    // Freezing takes the place of the shot's normal end, so the age must go from -1 to 0 here.
    // Release then returns the field to play, not to the flying state.
    Shooter().nextBubbleAge = -1;
    Shooter().FreezeField();
    EXPECT_EQ(Field().fieldState, kFieldFrozen);
    EXPECT_EQ(Shooter().nextBubbleAge, 0);
    EXPECT_EQ(Shooter().actors[1].state, kActorNewBubble);
    Shooter().ReleaseField();
    EXPECT_EQ(Field().fieldState, kFieldPlay);
}

}  // namespace
