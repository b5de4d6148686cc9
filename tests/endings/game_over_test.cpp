// The GAME OVER screen's exits, its letters and title; the all-clear sequence's timeline.
#include <gtest/gtest.h>

#include <tuple>

#include "endings/EndingsKit.h"
#include "src/screens/AllClear.h"
#include "src/screens/GameOver.h"

namespace {

using namespace endingtest;

// Plays the GAME OVER screen and the all-clear sequence frame by frame, and checks when they end
// and what they draw at the turning points of their timelines. Each fixture hands its step
// function to ScreenTest as the screen, and Frame and Frames drive it with the given keys. The
// frame numbers in the comments count from 0 at the start, so inserting or removing a step shifts
// the checks after it.
struct GameOver : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        screen = [] { return RunGameOverScreen(0); };
        RunGameOverScreen(1);
    }
    static Centre ScreenPoint(const GameOverPoint& p) {
        // Path points are in sixteenths of a pixel around (5120, 4096), which is the middle of the
        // screen: that point gives (320, 240). In effect x is p.x / 16 and y is p.y / 16 - 16.
        return {static_cast<float>((p.x - 5120) / 16 + 320), static_cast<float>((p.y - 4096) / 16 + 240)};
    }
    // The three title pieces' total width and their height.
    static std::pair<float, float> TitleSize() {
        // The pieces stand side by side, so their widths add up while one height serves for all.
        // With nothing drawn the result is {0, 0}.
        float w = 0, h = 0;
        for (const DrawOrder* e : Drawn(6, 8)) {
            w += SizeOf(*e).w;
            h = SizeOf(*e).h;
        }
        return {w, h};
    }
};

TEST_F(GameOver, OkEndsItAtOnceFromPlayerOneAndInTwoPlayerBattleFromEither) {
    const struct {
        GameType type;
        uint8_t key;
        bool ends;
    } kCases[] = {
        {kGame1PPuzzle, kOk, true},       {kGame1PPuzzle, kOk2, false}, {kGameCpuBattle, kOk2, false},
        {kGameChallenge, kOk2, false},    {kGame2PBattle, kOk2, true},  {kGame2PBattle, kOk, true},
        {kGameCpuBattle, kCancel, false},
    };
    for (const auto& c : kCases) {
        g_stage.gameType = c.type;
        // Each case needs a fresh start, since the one before may have ended the screen.
        RunGameOverScreen(1);
        Frames(10);
        const int r = Frame({c.key});
        // The key is widened to int because a uint8_t would be printed as a character.
        EXPECT_EQ(r != 0, c.ends) << "type " << c.type << " key " << int{c.key};
        if (c.ends) {
            EXPECT_TRUE(GrpDrawLog().empty()) << "nothing drawn on the frame it ends";
        }
        // A frame without keys lets the button up, so that the next case's press is a new one.
        Frame();
    }
}

TEST_F(GameOver, RunsOutAfterFiveHundredFramesAndAnOkHeldFromBeforeDoesNotEndIt) {
    // In this mode either player's OK can end the screen, so both held keys are put to the test.
    g_stage.gameType = kGame2PBattle;
    script.Apply({{kOk, kOk2}});
    InputPoll();  // both held already when the screen starts
    // The first 499 frames must return 0; the 500th ends the screen by time alone.
    for (int i = 0; i < kGameOverFrames - 1; ++i) ASSERT_EQ(Frame({kOk, kOk2}), 0) << "frame " << i;
    EXPECT_NE(Frame({kOk, kOk2}), 0);
}

TEST_F(GameOver, LettersGatherOnTheirPlacesThenTheTitleSpringsUpInTheirStead) {
    Frames(280);
    Frames(19);
    Frame();  // frame 299: the letters at their end points
    auto letters = Drawn(12, 27);
    ASSERT_EQ(letters.size(), 2u * kGameOverLetters);
    for (int k = 0; k < kGameOverLetters; ++k) {
        // Each letter makes two orders in a row, the even slot first, so letter k sits at 2k and
        // 2k + 1.
        const DrawOrder& shadow = *letters[2u * k];
        const DrawOrder& letter = *letters[2u * k + 1];
        EXPECT_EQ(shadow.slot, 12 + 2 * k);
        EXPECT_EQ(AlphaOf(shadow), 64);
        EXPECT_EQ(letter.slot, 13 + 2 * k);
        EXPECT_EQ(letter.blend, GRP_BLEND_DARKEN);
        const Centre end = ScreenPoint(kGameOverLetterPath[k].end);
        EXPECT_FLOAT_EQ(CentreOf(letter).x, end.x) << "letter " << k;
        EXPECT_FLOAT_EQ(CentreOf(letter).y, end.y) << "letter " << k;
        EXPECT_FLOAT_EQ(SizeOf(letter).w, kGameOverLetterPath[k].width);
    }
    EXPECT_TRUE(Drawn(6, 11).empty()) << "no title yet";
    EXPECT_EQ(Drawn(28, 29).size(), 2u * kGameOverBubbles);

    Frame();  // 300
    EXPECT_TRUE(Drawn(12, 27).empty());
    const auto [w0, h0] = TitleSize();
    EXPECT_LT(w0, 200) << "the title springs up from small";
    Frames(22);  // 322
    const auto [w, h] = TitleSize();
    // The three pieces are 256, 256 and 96 pixels wide at full size, 608 together.
    EXPECT_FLOAT_EQ(w, 608);
    EXPECT_FLOAT_EQ(h, 112);
    EXPECT_EQ(Drawn(9, 11).size(), 3u) << "with its shadow";
    for (const DrawOrder* e : Drawn(9, 11)) EXPECT_EQ(e->blend, GRP_BLEND_DARKEN);
    Frames(9);  // 331: the bubbles' last frame
    EXPECT_EQ(Drawn(28, 28).size(), static_cast<size_t>(kGameOverBubbles));
    for (const DrawOrder* e : Drawn(28, 28)) EXPECT_LE(AlphaOf(*e), 4);
    Frame();
    EXPECT_TRUE(Drawn(28, 29).empty());
    EXPECT_EQ(TitleSize(), std::make_pair(608.0f, 112.0f)) << "and stays";
}

struct AllClear : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        screen = [] { return RunBestSequence(0); };
        // The counter is set directly because starting through RunBestSequence(1) needs the
        // pictures to be loaded.
        bestFrame = 0;
    }
    static std::pair<float, float> PiecesSize(int first) {
        float w = 0, h = 0;
        for (const DrawOrder* e : Drawn(first, first + 2)) {
            w += SizeOf(*e).w;
            h = SizeOf(*e).h;
        }
        return {w, h};
    }
};

TEST_F(AllClear, WithoutItsPicturesItDoesNotStart) {
    // A slot of -1 holds no texture. The two calls report the failure differently: RunBestSequence
    // returns -1 and StartBestSequence returns 0.
    g_grpTextureSlots.fill(-1);
    EXPECT_EQ(RunBestSequence(1), -1);
    EXPECT_EQ(StartBestSequence(), 0);
}

TEST_F(AllClear, TheBannerOpensTheTextBurstsAndTheTitleSettlesThenItEndsAtFrameThreeHundred) {
    Frames(15);
    Frame();  // 15: the banner fully open, the text at its brightest
    auto banner = Drawn(673, 675);
    ASSERT_EQ(banner.size(), 6u);
    // The banner is drawn as two rows of three pieces, the upper row first. Their centres lie 56
    // above and below the middle line at 240, 112 apart.
    EXPECT_FLOAT_EQ(CentreOf(*banner[0]).y, 240 - 56);
    EXPECT_FLOAT_EQ(CentreOf(*banner[3]).y, 240 + 56);
    EXPECT_EQ(AlphaOf(*banner[0]), 128);
    for (const DrawOrder* e : Drawn(676, 678)) EXPECT_EQ(e->blend, GRP_BLEND_ADD);
    EXPECT_TRUE(Drawn(670, 672).empty());

    Frame();  // 16
    // The title appears about a tenth larger than its final 608 by 112 and has shrunk to that by
    // frame 54.
    EXPECT_EQ(PiecesSize(670), std::make_pair(668.0f, 123.0f));
    EXPECT_EQ(Drawn(676, 678).size(), 3u) << "the first echo";
    Frames(37);
    Frame();  // 54
    EXPECT_EQ(PiecesSize(670), std::make_pair(608.0f, 112.0f));
    EXPECT_TRUE(Drawn(676, 678).empty()) << "the echoes are gone";
    EXPECT_EQ(Drawn(673, 675).size(), 6u) << "the banner stays open";
    // This plays frames 55 to 299, so the next Frame is number 300.
    EXPECT_EQ(Frames(300 - 55), 0);
    EXPECT_EQ(Frame(), 1);
}

}  // namespace
