// The round-end caption: its skip, its length and status, the sides it takes and the falling,
// trailing winner glyphs.
#include <gtest/gtest.h>

#include <algorithm>

#include "endings/EndingsKit.h"
#include "src/screens/RoundEndCaption.h"

namespace {

using namespace endingtest;

constexpr int kWinnerSlot = 4, kLoserSlot = 5;

// Each test calls PlayLetterBanner(1) to start the caption; the frames after that run it with 0,
// through the screen callback set here.
struct Caption : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        g_stage.gameType = kGameCpuBattle;
        screen = [] { return PlayLetterBanner(0); };
    }
    // The leading (opaque) copies of the winner glyphs, left to right.
    static std::vector<const DrawOrder*> LeadingWinnerGlyphs() {
        std::vector<const DrawOrder*> out;
        // Only the leading copy has the full 128; the trailing ones are fainter, so this keeps one
        // entry per glyph.
        for (const DrawOrder* e : Drawn(kWinnerSlot, kWinnerSlot))
            if (AlphaOf(*e) == 128) out.push_back(e);
        // Sorted by place, so that an index names a glyph from the left whatever the queue order
        // was.
        std::sort(out.begin(), out.end(),
                  [](const DrawOrder* a, const DrawOrder* b) { return CentreOf(*a).x < CentreOf(*b).x; });
        return out;
    }
};

TEST_F(Caption, ASkipStatusEndsItAtOnceWithoutDrawing) {
    g_stage.captionStatus = kCaptionSkip;
    EXPECT_EQ(PlayLetterBanner(1), 1);
    EXPECT_EQ(Frame(), 1);
    EXPECT_TRUE(GrpDrawLog().empty());
    EXPECT_EQ(g_stage.captionStatus, kCaptionSkip);
}

TEST_F(Caption, RunsOneHundredAndEightyFramesAndMarksItsStatus) {
    // Only a status of 0 is marked as 1; a 2 must come through unchanged.
    for (int status : {0, 2}) {
        g_stage.captionStatus = status;
        EXPECT_EQ(PlayLetterBanner(1), 0);
        EXPECT_EQ(captionLayer, kCaptionLayer);
        // All but the last frame return 0, so the next one has to be the frame that ends it.
        EXPECT_EQ(Frames(kCaptionFrames - 1), 0) << "status " << status;
        for (const DrawOrder& e : GrpDrawLog()) EXPECT_EQ(e.layer, kCaptionLayer);
        EXPECT_EQ(Frame(), 1) << "status " << status << ": the round's end goes on";
        EXPECT_EQ(g_stage.captionStatus, status == 0 ? 1 : status);
    }
}

TEST_F(Caption, TheWinnerWordLandsOverTheWinnersFieldAndTheLoserWordOverTheOther) {
    for (int loser : {1, 0}) {
        g_stage.loser = loser;
        PlayLetterBanner(1);
        // The fifth glyph begins 6 * 4 = 24 frames after the first and falls for 30; the extra
        // frame is the one that shows a glyph at its start.
        Frames(6 * 4 + 30 + 1);
        // The winner's word goes over the left half when player 1 loses, else 320 further right.
        const int shift = loser == 1 ? 0 : 320;
        const auto glyphs = LeadingWinnerGlyphs();
        ASSERT_EQ(glyphs.size(), 5u);
        // Right edge 292 (or 612), placed leftwards: 32, 32, 64, 64 wide, the first 72 apart.
        const float centres[5] = {28 + 40, 100 + 32, 164 + 32, 228 + 16, 260 + 16};
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(CentreOf(*glyphs[i]).x, centres[i] + shift)
                << "glyph " << i << " loser " << loser;
            EXPECT_NEAR(CentreOf(*glyphs[i]).y, 256, 12) << "bobbing where it landed";
        }
        // The loser's word must stay in the other half: 320 to 640 for loser 1, 0 to 320 for loser
        // 0.
        for (const DrawOrder* e : Drawn(kLoserSlot, kLoserSlot)) {
            const float x = CentreOf(*e).x;
            EXPECT_GT(x, 320 - shift) << "loser " << loser;
            EXPECT_LT(x, 640 - shift) << "loser " << loser;
        }
        EXPECT_EQ(Drawn(kLoserSlot, kLoserSlot).size(), 4u * kCaptionCopies);
    }
}

TEST_F(Caption, WinnerGlyphsStartSixFramesApartAndFallTrailingFaintCopies) {
    g_stage.loser = 1;
    PlayLetterBanner(1);
    Frame();
    auto winner = Drawn(kWinnerSlot, kWinnerSlot);
    ASSERT_EQ(winner.size(), 1u) << "only the first glyph has begun";
    EXPECT_FLOAT_EQ(CentreOf(*winner[0]).y, -64);
    // This is the seventh frame: the first glyph is six steps into its fall and the second has
    // just begun.
    Frames(6);
    winner = Drawn(kWinnerSlot, kWinnerSlot);
    ASSERT_EQ(winner.size(), 5u) << "four copies of the first glyph, the second glyph's first";
    std::vector<int> alphas;
    // The first glyph is centred at 68 and the second at 132, so 100 parts them.
    for (const DrawOrder* e : winner)
        if (CentreOf(*e).x < 100) alphas.push_back(AlphaOf(*e));
    EXPECT_EQ(alphas, (std::vector<int>{38, 68, 98, 128})) << "the faintest queued first, under the rest";
    // With the 1 + 6 frames already run this makes 31: the opening frame at -64, then thirty of
    // fall.
    Frames(30 - 6);
    const auto glyphs = LeadingWinnerGlyphs();
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(CentreOf(*glyphs[0]).y, 256) << "thirty frames of fall";
}

}  // namespace
