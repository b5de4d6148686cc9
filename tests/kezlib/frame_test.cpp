#include <gtest/gtest.h>

#include <vector>

#include "kezlib/CGameBaseApp.h"
#include "platform/plat_clock.h"

namespace {

TEST(FrameStep, SkipLevelThresholds) {
    struct Case {
        int8_t level;
        int32_t workRate;
        int8_t next;
    } cases[] = {
        {0, 0, 1},   {0, 55, 1},  {0, 56, 0},  {0, 200, 0},  // up only when 60 - m > 4
        {1, 112, 0}, {1, 113, 0}, {1, 110, 1}, {1, 55, 2},   // down on 60 - m/2 <= 4
        {2, 84, 1},  {2, 83, 2},  {2, 55, 3},                // factor 0.6666667
        {3, 75, 2},  {3, 74, 3},  {3, 0, 3},                 // factor 0.75; never above 3
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameBaseApp::NextSkipLevel(c.level, 60, c.workRate), c.next)
            << "level " << int(c.level) << " rate " << c.workRate;
}

TEST(FrameStep, SleepCorrectionMovesOutsideFiftySevenToSixtyThreeAndStaysBounded) {
    EXPECT_EQ(CGameBaseApp::NextSleepCorrection(0, 56, 60), -1);
    for (int shown = 57; shown <= 63; ++shown) EXPECT_EQ(CGameBaseApp::NextSleepCorrection(5, shown, 60), 5);
    EXPECT_EQ(CGameBaseApp::NextSleepCorrection(0, 64, 60), 1);
    int32_t c = 0;
    for (int i = 0; i < 1000; ++i) c = CGameBaseApp::NextSleepCorrection(c, 20, 60);
    EXPECT_EQ(c, -17);
    for (int i = 0; i < 1000; ++i) c = CGameBaseApp::NextSleepCorrection(c, 500, 60);
    EXPECT_EQ(c, 17);
}

// An application whose updates and draw cost a scripted amount of time.
class ScriptedApp : public CGameBaseApp {
public:
    explicit ScriptedApp(plat::ScriptedClock& clock) : clock_(clock) { SetActive(1); }
    uint8_t Update(bool last) override {
        lasts.push_back(last);
        clock_.Advance(updateMs);
        return endOnUpdate && int(lasts.size()) == endOnUpdate ? 255 : 0;
    }
    void Draw() override {
        ++draws;
        clock_.Advance(drawMs);
    }
    // One step; returns the number of updates it ran.
    int Step(int32_t* result = nullptr) {
        size_t before = lasts.size();
        int32_t r = Idle();
        if (result) *result = r;
        return int(lasts.size() - before);
    }

    std::vector<bool> lasts;
    int draws = 0;
    uint32_t updateMs = 1;
    uint32_t drawMs = 0;
    int endOnUpdate = 0;

private:
    plat::ScriptedClock& clock_;
};

struct FrameFixture : ::testing::Test {
    plat::ScriptedClock clock{1000};
    plat::Clock* previous = nullptr;
    void SetUp() override {
        previous = plat::SetClock(&clock);
        CGameBaseApp::ResetPacing();
    }
    void TearDown() override { plat::SetClock(previous); }
};

TEST_F(FrameFixture, FastMachineClimbsAtStartThenSettlesAtOneUpdateADraw) {
    ScriptedApp app(clock);
    std::vector<int> updates;
    for (int i = 0; i < 6; ++i) updates.push_back(app.Step());
    // t0 and the work rate start at 0, so the first two steps climb before real measurements arrive.
    EXPECT_EQ(updates, (std::vector<int>{2, 3, 2, 1, 1, 1}));
    EXPECT_EQ(app.SkipLevel(), 0);
    // Only the last update before a draw is told that a draw follows.
    EXPECT_EQ(app.lasts[0], false);
    EXPECT_EQ(app.lasts[1], true);
    EXPECT_EQ(app.draws, 6);

    uint32_t start = clock.NowMs();
    int steps = 0;
    while (clock.NowMs() - start < 10000) {
        ASSERT_EQ(app.Step(), 1);
        ++steps;
    }
    EXPECT_NEAR(steps / 10.0, 60, 2.5);
    EXPECT_GE(app.ShownRate(), 57);
    EXPECT_LE(app.ShownRate(), 63);
}

TEST_F(FrameFixture, InactiveStepsSleepAndRunNothing) {
    ScriptedApp app(clock);
    for (int i = 0; i < 10; ++i) app.Step();
    int draws = app.draws;
    size_t updates = app.lasts.size();
    int8_t level = app.SkipLevel();
    app.SetActive(0);
    int sleeps = clock.Sleeps();
    for (int i = 0; i < 5; ++i) app.Step();
    EXPECT_EQ(app.draws, draws);
    EXPECT_EQ(app.lasts.size(), updates);
    EXPECT_EQ(clock.Sleeps() - sleeps, 5);
    EXPECT_EQ(clock.LastSleep(), 100u);
    // Back again: the old level, and a first measurement that spans the whole inactive time.
    app.SetActive(1);
    app.Step();
    EXPECT_EQ(app.lasts.size(), updates + static_cast<size_t>(level) + 1);
    EXPECT_LE(app.ShownRate(), 2);
}

TEST_F(FrameFixture, SlowStepSkipsTheSleep) {
    ScriptedApp app(clock);
    for (int i = 0; i < 10; ++i) app.Step();
    app.updateMs = 40;  // longer than a whole step at any level the first slow step can be at
    int sleeps = clock.Sleeps();
    app.Step();
    EXPECT_EQ(clock.Sleeps(), sleeps);
}

TEST_F(FrameFixture, SlowMachineRaisesTheLevelAndFastAgainLowersIt) {
    ScriptedApp app(clock);
    for (int i = 0; i < 10; ++i) app.Step();
    app.updateMs = 25;  // about 40 updates a second of work
    for (int i = 0; i < 10; ++i) app.Step();
    EXPECT_EQ(app.SkipLevel(), 3);
    app.updateMs = 1;
    for (int i = 0; i < 10; ++i) app.Step();
    EXPECT_EQ(app.SkipLevel(), 0);
}

TEST_F(FrameFixture, UpdateThatAsksToEndSkipsTheRestOfTheStep) {
    ScriptedApp app(clock);
    app.endOnUpdate = 1;  // the first step runs two updates; the first one ends the run
    int32_t result = 0;
    EXPECT_EQ(app.Step(&result), 1);
    EXPECT_EQ(result, 255);
    EXPECT_EQ(app.draws, 0);
    EXPECT_EQ(clock.Sleeps(), 0);
}

TEST_F(FrameFixture, ClockPastTwoToTheThirtyFirstNeverSleepsLong) {
    clock.Set(0x90000000u);
    ScriptedApp app(clock);
    for (int i = 0; i < 5; ++i) {
        app.Step();
        EXPECT_LE(clock.LastSleep(), 70u);
    }
}

}  // namespace
