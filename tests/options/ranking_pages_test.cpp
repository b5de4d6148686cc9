// The attract sequence's ranking pages: which tables, for how long, and what ends them.
#include <gtest/gtest.h>

#include <string>

#include "options/OptionKit.h"
#include "src/screens/RankingPages.h"

namespace {

using namespace optiontest;

// Runs the ranking pages through the common frame driver. A test sets the set number, starts the
// pages with a second argument of 1, then steps them with Frame.
struct RankingPages : optiontest::OptionTest {
    int set = 0;
    void SetUp() override {
        OptionTest::SetUp();
        // Captures this and not the number, so a change of set takes effect from the next frame.
        screen = [this] { return RunRankingDisplay(set, 0); };
    }
    // The title drawn in the last frame, "" when none.
    static std::string Title() {
        // Other texts can share x 120; the length above 8 picks out the title, whose shortest form
        // here has 18 characters.
        for (const optiontest::Text& t : Texts())
            if (t.x == 120 && t.text.size() > 8) return t.text;
        return "";
    }
};

TEST_F(RankingPages, EachSetShowsTwoTablesFor301FramesEach) {
    const struct {
        int set;
        const char* first;
        const char* second;
    } cases[] = {{0, "1P PUZZLE   NORMAL", "1P PUZZLE   CLASSIC"},
                 {1, "CPU BATTLE  NORMAL", "CPU BATTLE  EXPERT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        set = c.set;
        RunRankingDisplay(set, 1);
        for (int f = 0; f < 301; ++f) {
            ASSERT_EQ(Frame(), 0);
            // The first 20 frames are left unchecked because the page is still sliding into place.
            if (f >= 20) {
                ASSERT_EQ(Title(), c.first) << f;
            }
        }
        for (int f = 0; f < 301; ++f) {
            ASSERT_EQ(Frame(), 0);
            if (f >= 20) {
                ASSERT_EQ(Title(), c.second) << f;
            }
        }
        // Call 603, after 2 * 301 frames, reports the end and draws nothing.
        EXPECT_EQ(Frame(), 1);
        EXPECT_TRUE(GrpDrawLog().empty());
    }
}

TEST_F(RankingPages, TheRowsComeUpFromBelowIntoTheirPlaces) {
    RunRankingDisplay(0, 1);
    Frame();
    const int start = Find("QAX").y;
    EXPECT_GT(start, 480);
    int last = start;
    for (int f = 1; f <= 20; ++f) {
        Frame();
        const int y = Find("QAX").y;
        // Strictly less, so the rows may neither pause nor turn back before they arrive on the
        // 21st frame.
        EXPECT_LT(y, last) << f;
        last = y;
    }
    EXPECT_EQ(last, 192);
    Frame();
    EXPECT_EQ(Find("QAX").y, 192);
    EXPECT_EQ(Find("JOL").y, 352);
    EXPECT_EQ(Find("000010000 PTS").x, 320);
    EXPECT_EQ(Drawn(112, 121).size(), 5u);
}

TEST_F(RankingPages, OkAfterTheSlideEndsTheWholeSetAndCancelDoesNothing) {
    RunRankingDisplay(1, 1);
    for (int f = 0; f < 21; ++f) ASSERT_EQ(Frame({kOk}), 0) << "held from the start, before frame 21";
    Frame();
    Frame({kCancel});
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(Title(), "CPU BATTLE  NORMAL");
    // Only the first table has been shown, so a result of 1 means that OK skips the second as
    // well.
    EXPECT_EQ(Frame({kOk}), 1);
}

}  // namespace
