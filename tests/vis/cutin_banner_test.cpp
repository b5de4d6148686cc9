// The CPU's intro cut-in and the start banner: tasks whose ends let the round begin.
#include <gtest/gtest.h>

#include "VisKit.h"
#include "src/play/CharacterArt.h"
#include "src/play/IntroCutIn.h"
#include "src/play/StartBanner.h"

namespace {

using playkit::MapBuilder;
using viskit::SourceOf;

// Plays the entrance of a CPU opponent, which is shooter 1, as a task that Update moves on.
// StartCutIn puts the stage back to the moment before the round allows input, the test then allows
// it, and RunToEnd counts updates until the task raises introCount. That counter is the signal the
// tests wait on, so it has to be 0 before a run.
struct CutInTest : viskit::VisTest {
    // A CPU round whose opponent is the character, loaded (input not yet allowed) with its
    // cut-in started.
    void StartCutIn(int character) {
        Start(kGameCpuBattle, MapBuilder(2).Rows({"r g b y o p w"}), character);
        // Start ends by allowing input, so this is taken back for the cut-in to have something to
        // wait for.
        g_stage.inputAllowed = 0;
        g_stage.introCount = 0;
        Shooter(1).introRunning = 1;
        Shooter(1).StartIntroCutIn();
    }
    // Updates until the intro count rises; the number it took.
    int RunToEnd(int limit = 1000) {
        // Gives back the limit when the count never rises, and 0 when it was already above 0 at
        // the call.
        int updates = 0;
        while (g_stage.introCount == 0 && updates < limit) {
            Update();
            ++updates;
        }
        return updates;
    }
};

TEST_F(CutInTest, EachCharactersEntranceTakesItsLengthOnceInputIsAllowed) {
    const int lengths[kCharacterCount] = {353, 262, 168, 170, 198, 220, 196, 100, 1, 45};
    for (int c = 0; c < kCharacterCount; ++c) {
        SCOPED_TRACE("character " + std::to_string(c));
        StartCutIn(c);
        // These 20 updates fall before input is allowed and don't count towards the length, so the
        // expected numbers below stay the bare lengths.
        for (int i = 0; i < 20; ++i) Update();
        EXPECT_EQ(g_stage.introCount, 0) << "it waits for the round to allow input";
        EXPECT_EQ(Shooter(1).introRunning, 1);
        g_stage.inputAllowed = 1;
        // Puts the actor in another state on purpose, so that the idle found afterwards must come
        // from the end of the entrance.
        Shooter(1).SetAnimState(0, kActorHit);
        EXPECT_EQ(RunToEnd(), lengths[c]);
        EXPECT_EQ(IntroCutInLength(c), lengths[c]);
        EXPECT_EQ(g_stage.introCount, 1);
        EXPECT_EQ(Shooter(1).introRunning, 0);
        EXPECT_EQ(Shooter(1).actors[0].state, kActorIdle);
        EXPECT_EQ(g_gameTaskList.Count(), 0u);
    }
}

TEST_F(CutInTest, Character0DropsThroughAHatchWithItsCuesOnPlayer2sSamples) {
    StartCutIn(0);
    g_stage.inputAllowed = 1;
    int effectAt = -1, voiceAt = -1;
    // The updates 0 to 352 are the 353 of this character's entrance, so n is the frame being drawn
    // and introCount has just risen when the loop ends.
    for (int n = 0; n <= 352; ++n) {
        events.Clear();
        Update();
        // A later repeat would overwrite the number, so the checks below also fail if a cue sounds
        // again after its frame.
        if (events.CountSound(47 + 11)) effectAt = n;
        if (events.CountSound(72 + 21)) voiceAt = n;
        if (n == 30) {
            const auto bars = LogWhere([](const DrawOrder& e) { return e.command.kind == KEZ_SPRITE_FILL; });
            ASSERT_EQ(bars.size(), 1u);
            // The bar is 132 px wide around player 2's centre 584 and 10 px high. Its middle, (303
            // + 313) / 2 = 308, is the line below which the figure may show.
            EXPECT_EQ(bars[0].command.cornerX[0], 584.0f - 66);
            EXPECT_EQ(bars[0].command.cornerX[1], 584.0f + 66);
            EXPECT_EQ(bars[0].command.cornerY[0], 303.0f);
            EXPECT_EQ(bars[0].command.cornerY[2], 313.0f);
        }
        for (const DrawOrder& e : OfSlot(kCharacterSlotBase + kCharacterSlotStride + kPicIntro))
            EXPECT_GE(e.command.cornerY[0], 308.0f) << "clipped below the hatch, frame " << n;
    }
    EXPECT_EQ(effectAt, 48);
    EXPECT_EQ(voiceAt, 64);
    EXPECT_EQ(g_stage.introCount, 1);
}

TEST_F(CutInTest, AContinuedRoundSkipsTheEntrance) {
    Start(kGameCpuBattle, MapBuilder(2).Rows({"r g b y o p w"}), 4);
    g_stage.introCount = 0;
    g_stage.continued = 1;
    // Start has already set the round up once, so the count is cleared first. This setup must then
    // raise it by itself, without a task, as a round that waits for the count would otherwise
    // never begin.
    ASSERT_EQ(Shooter(1).SetupForRound(&Field(1), 1, map_.get(), 1), 1);
    EXPECT_EQ(g_stage.introCount, 1);
    EXPECT_EQ(Shooter(1).introRunning, 0);
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
}

TEST_F(CutInTest, ASecondEntranceRetiresTheFirst) {
    StartCutIn(6);
    g_stage.inputAllowed = 1;
    for (int i = 0; i < 50; ++i) Update();
    Shooter(1).StartIntroCutIn();
    // Had the first entrance stayed alive, it would have raised the count after its remaining 196
    // - 50 = 146 updates. With input already allowed the new one draws frame 0 inside
    // StartIntroCutIn, which leaves 195.
    EXPECT_EQ(RunToEnd(), 196 - 1) << "the new one's first frame was drawn as it started";
    EXPECT_EQ(g_gameTaskList.Count(), 0u);
}

// The banner runs without a round: cleared game work is enough for it.
struct BannerTest : viskit::VisTest {};

TEST_F(BannerTest, TheGoFlagComesOnItsFrame103AndTheBannerEndsAfter120) {
    ClearGameWork();
    StartPlayBanner();
    EXPECT_EQ(events.sounds, std::vector<int>{39});
    // One counter runs through both loops, so 120 is counted from the start of the banner and the
    // end comes 16 updates after the go flag.
    int updates = 0;
    while (!g_stage.goFlag && updates < 200) {
        Update();
        ++updates;
    }
    EXPECT_EQ(updates, 104) << "drawn frames 0-103";
    events.Clear();
    while (g_gameTaskList.Count() > 0 && updates < 200) {
        Update();
        ++updates;
    }
    EXPECT_EQ(updates, 120);
    EXPECT_EQ(StartBannerFrame(), 120);
    EXPECT_TRUE(events.sounds.empty()) << "sound 40 came at the count of 90";
}

TEST_F(BannerTest, ItsSoundsAndItsFirstAndLastPictures) {
    ClearGameWork();
    StartPlayBanner();
    events.Clear();
    Update();
    // Frame 0: only the middle letter's leading copy, still clear.
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].slot, 2);
    EXPECT_EQ(log[0].layer, kBannerLayer);
    EXPECT_EQ(log[0].command.x, 320.0f);
    EXPECT_EQ(log[0].command.alpha, 0.0f);
    EXPECT_EQ(log[0].command.scale, 3.0f);
    EXPECT_EQ(SourceOf(log[0]).left, 136);

    int goSounds = 0;
    // Frame 0 was drawn above, so c is the number of the frame drawn. The count runs one ahead of
    // it, which puts the sound for the count of 90 on c = 89.
    for (int c = 1; c <= 104; ++c) {
        events.Clear();
        Update();
        goSounds += events.CountSound(40);
        if (c == 89) {
            EXPECT_EQ(events.CountSound(40), 1) << "on the count of 90";
        }
        if (c == 50) {
            const auto body = OfSlot(58), gloss = OfSlot(59), flash = OfSlot(49);
            ASSERT_EQ(body.size(), 1u);
            EXPECT_EQ(body[0].command.cornerX[1] - body[0].command.cornerX[0], 144.0f);
            EXPECT_EQ(body[0].command.alpha, 1.0f);
            EXPECT_EQ(gloss.at(0).command.alpha, 0.5f);
            // The flash is added to the picture, and the blend mode has to be back to normal
            // afterwards, or whatever is drawn next would be added too.
            EXPECT_EQ(flash.at(0).blend, GRP_BLEND_ADD);
            EXPECT_EQ(g_grpRenderState.blend, GRP_BLEND_NORMAL);
        }
    }
    EXPECT_EQ(goSounds, 1);
    // Frame 104: the closing sign, its first letter gone, shows at alpha 0.
    const auto sign = OfSlot(3);
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(sign[0].command.alpha, 0.0f);
}

}  // namespace
