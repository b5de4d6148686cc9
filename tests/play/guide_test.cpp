/*
 * Checks the dotted aiming guide: when it appears, the path it traces, and how its dots are timed
 * and moved. Start prepares the save block, the stage, the field and the shooter, and runs one
 * field update so that walls are in place. Each frame then updates the idle counter before
 * drawing, since the guide depends on the aim having rested. The trace builds up in the field's
 * trajectory record over several frames, and the dots are counted from the draw log.
 */
#include <gtest/gtest.h>

#include "PlayKit.h"
#include "src/base/GrpSystem.h"
#include "src/base/SaveData.h"
#include "src/play/CShooter.h"
#include "src/play/CellKind.h"

namespace {

using playkit::MapBuilder;

class GuideTest : public ::testing::Test {
protected:
    void Start(int gameType, const MapBuilder& map, int course = 1) {
        // Clearing comes first because it would wipe the values set after it. Tests that want
        // other options or rounds write them after calling Start, for the same reason.
        ClearGameWork();
        SetSaveDefaults(&g_saveBlock);
        g_stage.gameType = gameType;
        g_stage.course = course;
        map_ = map.Load();
        ASSERT_TRUE(map_);
        g_stage.ParseMapHeader(*map_);
        SeedRandom(4);
        ASSERT_EQ(Field().Init(0, gameType, 2, 0, map_.get()), 1);
        ASSERT_EQ(Shooter().SetupForRound(&Field(), 0, map_.get(), 0), 1);
        g_stage.inputAllowed = 1;
        Field().Update();  // the walls of this update, as the guide sees them in the game
    }
    CShooter& Shooter() { return g_shooter[0]; }
    CPlayerField& Field() { return g_playerField[0]; }
    // Rests the aim for n frames and draws the guide after each, as the play step does.
    int DrawnDots(int frames) {
        int dots = 0;
        for (int i = 0; i < frames; ++i) {
            // Emptying the log on each frame makes the result the number of dots in the last
            // frame, not a sum over them all.
            GrpResetOrder();
            Shooter().UpdateIdleCounter(0);
            Shooter().DrawGuideLine();
            dots = static_cast<int>(GrpDrawLog().size());
        }
        return dots;
    }

    std::unique_ptr<CRoundMap> map_;
    playkit::RecordingEvents events_;
};

TEST_F(GuideTest, IdleTrackerTable) {
    // An aim key breaks the rest unless the aim cannot move: it has to be at a limit or centred in
    // both this frame and the previous one. Reaching the limit in this very frame still counts as
    // moving. idle is the expected flag after one call.
    struct Case {
        const char* name;
        int fieldState, intro;
        uint32_t in;
        int aimState, aimStateBefore;
        int idle;
    } cases[] = {
        {"no keys", kFieldPlay, 0, 0, kAimFree, kAimFree, 1},
        {"shoot does not count", kFieldPlay, 0, kInputShoot, kAimFree, kAimFree, 1},
        {"aiming", kFieldPlay, 0, kInputLeft, kAimFree, kAimFree, 0},
        {"a pad binding aiming", kFieldPlay, 0, 0x10000, kAimFree, kAimFree, 0},
        {"held against the limit", kFieldPlay, 0, kInputRight, kAimAtRightLimit, kAimAtRightLimit, 1},
        {"up held at the centre", kFieldPlay, 0, kInputUp, kAimCentred, kAimCentred, 1},
        {"just reached the limit", kFieldPlay, 0, kInputRight, kAimAtRightLimit, kAimFree, 0},
        {"shot in flight", kFieldShotFlying, 0, 0, kAimFree, kAimFree, 0},
        {"intro running", kFieldPlay, 1, 0, kAimFree, kAimFree, 0},
    };
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "r"}));
    for (const Case& c : cases) {
        CShooter& s = Shooter();
        Field().fieldState = c.fieldState;
        s.introRunning = static_cast<int16_t>(c.intro);
        s.aimState = c.aimState;
        s.aimStateBefore = c.aimStateBefore;
        s.idleBefore = 0;
        // -1 means not resting. The first idle call brings the count to 0 and the second to 1, and
        // a shot in flight sets it back to -1.
        s.idleFrames = -1;
        s.guideFlag = 0;
        s.UpdateIdleCounter(c.in);
        EXPECT_EQ(s.idleBefore, c.idle) << c.name;
        EXPECT_EQ(s.guideFlag, c.idle) << c.name;
        EXPECT_EQ(s.idleFrames, c.idle ? 0 : -1) << c.name;
        if (!c.idle) continue;
        s.UpdateIdleCounter(c.in);
        EXPECT_EQ(s.idleFrames, 1) << c.name;
        Field().fieldState = kFieldShotFlying;
        s.UpdateIdleCounter(c.in);
        EXPECT_EQ(s.idleFrames, -1) << c.name;
        EXPECT_EQ(s.guideFlag, 0) << c.name;
    }
}

TEST_F(GuideTest, ShownOnlyInEarlyPuzzleAndCpuRoundsWithTheOptionOn) {
    // With the option on, the guide shows in round 0 of a puzzle or CPU course, in any round of
    // course 0, and after a continue. The two other modes stay without it even when continued is
    // set.
    struct Case {
        const char* name;
        int gameType, course, option, continued, depth, round;
        bool shown;
    } cases[] = {
        {"first puzzle round", kGame1PPuzzle, 1, 1, 0, 0, 0, true},
        {"option off", kGame1PPuzzle, 1, 0, 0, 0, 0, false},
        {"second puzzle round", kGame1PPuzzle, 1, 1, 0, 0, 1, false},
        {"practice, any round", kGame1PPuzzle, 0, 1, 0, 0, 3, true},
        {"after a continue", kGame1PPuzzle, 1, 1, 1, 2, 3, true},
        {"first opponent", kGameCpuBattle, 1, 1, 0, 0, 0, true},
        {"second opponent", kGameCpuBattle, 1, 1, 0, 0, 1, false},
        {"second opponent after a continue", kGameCpuBattle, 1, 1, 1, 0, 1, true},
        {"never in 2P BATTLE", kGame2PBattle, 1, 1, 1, 0, 0, false},
        {"never in CHALLENGE", kGameChallenge, 1, 1, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        Start(c.gameType, MapBuilder(2).Rows({"# # # # # # #", "r g"}), c.course);
        // Written after Start, which puts the save block back to its defaults.
        g_saveBlock.guideLine = static_cast<uint8_t>(c.option);
        g_stage.continued = static_cast<uint8_t>(c.continued);
        g_stage.depth = c.depth;
        g_stage.round = c.round;
        EXPECT_EQ(DrawnDots(30) > 0, c.shown) << c.name;
    }
}

TEST_F(GuideTest, ATraceToTheBattleCeilingLandsUnderItsContactWithTimedPoints) {
    Start(kGameCpuBattle, MapBuilder(2).Rows({"."}));
    // Ten idle frames finish the trace and move the dots nine times. A step is 4096 on the path's
    // clock, so the contact lies at 32 x 4096 = 131072. Dots at 9216 + 12288k stay below it up to
    // k = 9, at 119808, which makes ten, and the end dot follows.
    const int dots = DrawnDots(10);
    const TrajectoryRecord& path = Field().trajectory;
    ASSERT_EQ(path.done, 1);
    EXPECT_EQ(path.hitType, kHitLandLine);
    EXPECT_EQ(path.hitColumn, 4);
    EXPECT_EQ(path.hitRow, 1);
    EXPECT_EQ(path.pointCount, 33);  // 31 full steps, the contact, and the step that ends on it
    // pointCount is the index of the last point, so the loop includes it. The contact is the point
    // before that.
    for (int i = 0; i <= path.pointCount; ++i) EXPECT_GE(path.pointTime[i], 0) << i;
    EXPECT_EQ(path.pointY[path.pointCount - 1] - Field().originY, 208);  // the contact: ceiling plus a radius
    // On the tenth frame the dots start 9 x 1024 into the path and lie three steps (12288) apart:
    // ten of them before the contact at 32 steps, then the end dot.
    EXPECT_EQ(dots, 10 + 1);
    for (const DrawOrder& d : GrpDrawLog()) {
        EXPECT_EQ(d.slot, 89);
        EXPECT_EQ(d.layer, 43);
    }
}

TEST_F(GuideTest, ATraceThatLeavesTheFieldEndsThereAndStopsGrowing) {
    // A puzzle ceiling reflects the shot straight back down and out of the bottom.
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"."}));
    DrawnDots(30);
    const TrajectoryRecord& path = Field().trajectory;
    ASSERT_EQ(path.done, 1);
    // A trace that leaves the field is done as well, and -1 says that it hit nothing.
    EXPECT_EQ(path.hitType, -1);
    const int count = path.pointCount;
    // After 255 idle frames the trace grows no more, but the dots keep crawling.
    DrawnDots(300);
    EXPECT_EQ(path.pointCount, count);
    const int scroll = path.scroll;
    DrawnDots(1);
    // The dots advance a quarter of a 4096 step each frame, whether or not the trace still grows.
    EXPECT_EQ(path.scroll, scroll + 1024);
}

TEST_F(GuideTest, UntimedPointsAreTimedByArcLength) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #"}));
    TrajectoryRecord& path = Field().trajectory;
    // Segments of 100, 200 and 100 units between two steps of the clock.
    const int xs[4] = {0, 100, 100, 0};
    const int ys[4] = {0, 0, 200, 200};
    for (int i = 0; i < 4; ++i) {
        path.pointX[i] = xs[i];
        path.pointY[i] = ys[i];
        // -1 marks a point whose time is still to be filled in from its timed neighbours.
        path.pointTime[i] = -1;
    }
    path.pointTime[0] = 4096;
    path.pointTime[3] = 8192;
    path.pointCount = 3;
    // The 4096 between the two known times is shared out over a length of 100 + 200 + 100 = 400.
    // Point 1 is 100 along and gets 1024, point 2 is 300 along and gets 3072.
    Shooter().calcLastTickClock();
    EXPECT_EQ(path.pointTime[1], 4096 + 1024);
    EXPECT_EQ(path.pointTime[2], 4096 + 3072);

    // Points on top of each other: no length to share out.
    for (int i = 0; i < 4; ++i) path.pointX[i] = path.pointY[i] = 0;
    path.pointTime[1] = path.pointTime[2] = -1;
    Shooter().calcLastTickClock();
    // With a total length of zero there is no ratio to form, so the points take the earlier of the
    // two times.
    EXPECT_EQ(path.pointTime[1], 4096);
    EXPECT_EQ(path.pointTime[2], 4096);
}

TEST_F(GuideTest, TheTraceDrawsNoRandomAfterItsFirstFrame) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", "r g b"}));
    playkit::RandomDrawCounter first;
    DrawnDots(1);
    // Three draws are what one coloured bubble costs to initialise. Later frames reuse it, so the
    // match's random sequence does not depend on how long the player rests the aim.
    EXPECT_EQ(first.Draws(), 3) << "the trace's bubble is set up once";
    playkit::RandomDrawCounter later;
    DrawnDots(60);
    EXPECT_EQ(later.Draws(), 0);
}

}  // namespace
