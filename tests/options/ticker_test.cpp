// The description ticker: its numbers, its plate's path, and the window of the description.
#include <gtest/gtest.h>

#include <vector>

#include "src/base/GrpSystem.h"
#include "src/screens/DescriptionTicker.h"

namespace {

// The draw order and the ticker are globals, so a test starts with a new buffer and a default
// ticker; a phase or scroll left by another test would shift its frame counts.
struct Ticker : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
        g_descriptionTicker = DescriptionTicker{};
    }
    void TearDown() override { GrpResetOrder(); }
    // One frame of ticker n with its plate settling at (100, 200); the plate's centre x, or -1.
    static float Frame(int n) {
        // The order is reset before drawing, or a plate from an earlier frame would be found on a
        // frame that draws none.
        GrpResetOrder();
        DrawDescriptionTicker(n, 100 * 16, 200 * 16, 5, 128);
        for (const DrawOrder& e : GrpDrawLog())
            if (e.slot == kTickerPlateSlot) return e.command.x;
        return -1;
    }
};

TEST_F(Ticker, OnlyTheDescribedNumbersHavePictures) {
    const int described[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 26, 27, 28, 29, 30, 31, 32, 40};
    int count = 0;
    // The loop runs from -1 through kTickerNumberCount, so the numbers just past both ends must
    // give null too. A count of 22, with the listed numbers all found below, leaves no other
    // number in this range with a picture.
    for (int n = -1; n <= kTickerNumberCount; ++n) count += TickerPictureOf(n) != nullptr;
    EXPECT_EQ(count, static_cast<int>(std::size(described)));
    for (int n : described) ASSERT_NE(TickerPictureOf(n), nullptr) << n;
    EXPECT_EQ(TickerPictureOf(12), nullptr) << "the option menu's EXIT";
    EXPECT_EQ(TickerPictureOf(27)->width, 264);
    EXPECT_EQ(TickerPictureOf(27)->firstSlot, 73);
    EXPECT_EQ(TickerPictureOf(40)->firstSlot, 57);
}

TEST_F(Ticker, ThePlateWaitsSlidesInOvershootsAndSettles) {
    for (int f = 0; f <= 59; ++f) ASSERT_EQ(Frame(8), -1) << f;
    std::vector<float> xs(60);
    for (float& x : xs) x = Frame(8);
    // Plate centre = (x - offset) / 16 + 128, truncated, with the offset falling by 682 from 10240.
    const int first = (1600 - (10240 - 682)) / 16 + 128, fifteenth = (1600 - (10240 - 15 * 682)) / 16 + 128;
    // First step: 1600 - 9558 = -7958, which over 16 truncates to -497, and adding 128 gives -369.
    // At the fifteenth the offset is down to 10, so 1590 / 16 = 99 and the centre is 227.
    EXPECT_EQ(xs[0], static_cast<float>(first));
    EXPECT_EQ(xs[14], static_cast<float>(fifteenth));
    // A sixteenth full step would put the offset at -672, so it is held at 0 for this frame: 1600
    // / 16 + 128 = 228.
    EXPECT_EQ(xs[15], 228.0f) << "below 0 it stops at its place";
    EXPECT_GT(xs[20], 228.0f) << "then runs on past it";
    EXPECT_EQ(xs.back(), 228.0f) << "and comes back to rest";
    EXPECT_EQ(g_descriptionTicker.phase, 4);

    EXPECT_EQ(Frame(9), -1) << "another description starts over";
    EXPECT_EQ(g_descriptionTicker.scroll, 0);
    EXPECT_EQ(Frame(12), -1);
    for (int f = 0; f < 200; ++f) ASSERT_EQ(Frame(12), -1) << "a number without a description";
}

TEST_F(Ticker, TheScrollComesRoundAfterTheDescriptionAndAGap) {
    for (int f = 0; f < 60; ++f) Frame(11);  // 184 wide: waiting, nothing scrolled
    for (int f = 0; f < 184 + 32 - 1; ++f) Frame(11);
    EXPECT_EQ(g_descriptionTicker.scroll, 184 + 32 - 1);
    Frame(11);
    EXPECT_EQ(g_descriptionTicker.scroll, 0);
    // The round is 184 + 32 = 216 long. A scroll already beyond that must also return to 0, so the
    // wrap cannot depend on meeting 216 exactly.
    g_descriptionTicker.scroll = 500;  // left by a longer description
    Frame(11);
    EXPECT_EQ(g_descriptionTicker.scroll, 0);
}

TEST_F(Ticker, TheWindowSplitsAtSlotsAndRepeatsAfterTheGap) {
    // A span is slot, first column in the slot, width and place in the window. Picture 8 at 100
    // takes 256 - 100 = 156 columns of slot 59, then the 40 of slot 60. The gap moves the place
    // from 196 to 228, where 12 columns of the repeat fill the window to 240.
    struct Case {
        int number, scroll;
        std::vector<TickerSpan> spans;
    } cases[] = {
        {8, 0, {{59, 0, 240, 0}}},                                          // 296 wide
        {8, 100, {{59, 100, 156, 0}, {60, 0, 40, 156}, {59, 0, 12, 228}}},  // 196 drawn, gap 32
        {8, 290, {{60, 34, 6, 0}, {59, 0, 202, 38}}},
        {11, 0, {{65, 0, 184, 0}, {65, 0, 24, 216}}},                     // 184 wide
        {1, 250, {{43, 250, 6, 0}, {44, 0, 234, 6}}},                     // 512 wide
        {27, 200, {{73, 200, 56, 0}, {74, 0, 8, 56}, {73, 0, 144, 96}}},  // 264: the next slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " at " << c.scroll);
        TickerSpan spans[kTickerMaxSpans];
        int n = TickerPageSpans(*TickerPictureOf(c.number), c.scroll, spans);
        // This has to stop the test on a mismatch, because the loop below indexes the expected
        // spans by n.
        ASSERT_EQ(n, static_cast<int>(c.spans.size()));
        int drawn = 0;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(spans[i].slot, c.spans[i].slot) << i;
            EXPECT_EQ(spans[i].column, c.spans[i].column) << i;
            EXPECT_EQ(spans[i].width, c.spans[i].width) << i;
            EXPECT_EQ(spans[i].at, c.spans[i].at) << i;
            drawn += spans[i].width;
        }
        EXPECT_LE(drawn, kTickerWindow);
    }
}

}  // namespace
