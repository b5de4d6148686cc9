// The closing screens as the 16-bit build draws them: its slots, what it leaves out for want of
// blending, and its bar wipes in place of the ending's translucent covers.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "g2/G2Kit.h"
#include "src/base/GameBuild.h"
#include "src/play/CStage.h"
#include "src/screens/AllClear.h"
#include "src/screens/ChallengeScreens.h"
#include "src/screens/CharacterAnim.h"
#include "src/screens/Ending.h"
#include "src/screens/GameOver.h"
#include "src/screens/RoundEndCaption.h"

namespace {

// Runs the closing screens in the 16-bit build and checks which picture slots reach its draw log.
// Each test sets the screen's globals, starts the screen, often jumps its frame counter straight
// to the moment of interest, and steps it once. Slots then gathers what was drawn. The log keeps
// growing until GrpResetOrder, so a test that looks at a second moment must reset it in between.
struct Closing16 : g2test::FrontEnd16 {
    void SetUp() override {
        FrontEnd16::SetUp();
        ASSERT_TRUE(GameIs16Bit());
        g_stage = CStage{};
        GrpResetOrder();
    }
    static std::multiset<int> Slots() {
        std::multiset<int> slots;
        // The low byte of effect is the kind of drawing and the bits above it are its amount, so
        // the kind is compared under a mask. A multiset keeps repeats, which lets the tests tell a
        // picture drawn twice from one drawn once.
        for (const DrawOrder16& o : GrpDrawLog16())
            if ((o.entry.effect & 0xFF) == GRP_EFFECT_BLIT) slots.insert(o.entry.sourceSlot);
        return slots;
    }
    static int CountIn(const std::multiset<int>& slots, int first, int last) {
        int n = 0;
        for (int s : slots) n += s >= first && s <= last;
        return n;
    }
};

TEST_F(Closing16, TheCaptionsComeFromTheBuildsOwnFontSlots) {
    g_stage.loser = 1;
    PlayLetterBanner(1);
    PlayLetterBanner(0);
    const auto slots = Slots();
    EXPECT_EQ(slots.count(5), 1u) << "the winner's first glyph";
    EXPECT_EQ(slots.count(6), 4u) << "the loser's four pieces";
    EXPECT_EQ(slots.count(4), 0u);
}

TEST_F(Closing16, TheAllClearShowsTitleAndBannerWithoutTheGlowingText) {
    // The title and banner slots lie three higher here than in the AllClear tests, which find them
    // from 670 and 673.
    bestFrame = 20;
    RunBestSequence(0);
    const auto slots = Slots();
    EXPECT_EQ(CountIn(slots, 673, 675), 3) << "the title";
    EXPECT_EQ(CountIn(slots, 676, 678), 6) << "the banner, twice";
    EXPECT_EQ(CountIn(slots, 670, 672), 0);
    // Three title pieces and six banner pieces make nine, so this total rules out a blit from some
    // other slot.
    EXPECT_EQ(slots.size(), 9u);
}

TEST_F(Closing16, GameOverDrawsEachLetterOnceAndNoBubblesOrShadows) {
    RunGameOverScreen(1);
    gameOverFrame = 100;
    RunGameOverScreen(0);
    auto slots = Slots();
    EXPECT_EQ(CountIn(slots, 0, 5), 6) << "the picture";
    for (int k = 0; k < kGameOverLetters; ++k) {
        // Of the two slots kept for each letter, the even one alone is drawn.
        EXPECT_EQ(slots.count(12 + 2 * k), 1u) << "letter " << k;
        EXPECT_EQ(slots.count(13 + 2 * k), 0u);
    }
    EXPECT_EQ(CountIn(slots, 28, 29), 0);
    GrpResetOrder();
    // By frame 330 the letters have given way to the title.
    gameOverFrame = 330;
    RunGameOverScreen(0);
    slots = Slots();
    EXPECT_EQ(CountIn(slots, 6, 8), 3);
    EXPECT_EQ(CountIn(slots, 9, 11), 0) << "no shadows";
}

TEST_F(Closing16, TheEndingsCoversAreBarWipesAndItsFigureSlotsLieHigher) {
    g_stage.gameType = kGameCpuBattle;
    endingCpu = 1;
    StepEnding(1);
    for (int f = 0; f <= 150; ++f) {
        // Clearing before each step leaves the orders of frame 150 alone in the log.
        GrpResetOrder();
        StepEnding(0);
    }
    std::vector<int> bars;
    for (const DrawOrder16& o : GrpDrawLog16()) {
        EXPECT_NE(o.entry.type, KEZ_ENTRY_FILL) << "no opaque fills over the picture";
        if ((o.entry.effect & 0xFF) == GRP_EFFECT_BARS) bars.push_back(static_cast<int>(o.entry.effect >> 8));
    }
    // The fade falls from 128 to 0 over 300 frames: at 150 it is 128 - 19200 / 300 = 64. The order
    // counts too, as the backdrop has to be drawn before the fade.
    EXPECT_EQ(bars, (std::vector<int>{128, 128 - 128 * 150 / 300}))
        << "the backdrop, then the picture's fade";

    EXPECT_EQ(ResultAnimFirstSlot(), 184);
}

// The 16-bit map set loads no marks and no arrows: the level map draws none rather than what the
// screen before left in their slots, and its links still show.
TEST_F(Closing16, TheChallengeLevelMapDrawsNoMarksOrArrows) {
    g_stage.gameType = kGameChallenge;
    g_stage.depth = 4;
    RunChallengeLevelScreen(1);
    // Drops whatever the start call drew, so the counts below are those of one step.
    GrpResetOrder();
    RunChallengeLevelScreen(0);
    const auto slots = Slots();
    EXPECT_EQ(slots.count(19), static_cast<size_t>(kLevelNodes - 1)) << "the links";
    EXPECT_EQ(slots.count(20), 0u) << "marks";
    EXPECT_EQ(slots.count(21), 0u) << "arrows";
}

}  // namespace
