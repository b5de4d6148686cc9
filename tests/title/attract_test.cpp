// The attract intro: its frame-animation tables, the parts' order on the millisecond clock, the
// ways out to the title, and a tile map that does not load.
#include <gtest/gtest.h>

#include <utility>

#include "src/screens/AttractIntro.h"
#include "src/screens/TitleScene.h"
#include "title/TitleKit.h"

namespace {

using namespace titletest;

// (slot, frame) of each of n steps.
std::vector<std::pair<int, int>> Steps(std::span<const FrameAnimEntry> table, int n) {
    FrameAnimState s;
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i) {
        const FrameAnimEntry& e = StepFrameAnim(table, &s);
        out.emplace_back(e.slot, e.frame);
    }
    return out;
}

// Runs of (value, calls) as a list of steps.
std::vector<std::pair<int, int>> Runs(std::initializer_list<std::tuple<int, int, int>> runs) {
    std::vector<std::pair<int, int>> out;
    for (auto [slot, frame, calls] : runs)
        for (int i = 0; i < calls; ++i) out.emplace_back(slot, frame);
    return out;
}

TEST(FrameAnim, EachEntryLastsItsDurationAndTheCommandsChooseTheNext) {
    EXPECT_EQ(Steps(AttractAnimA, 60), Runs({{2, 2, 16},
                                             {2, 1, 3},
                                             {2, 0, 6},
                                             {2, 1, 4},
                                             {2, 2, 4},
                                             {2, 3, 3},
                                             {2, 2, 2},
                                             {2, 1, 2},
                                             {2, 0, 20}}))
        << "the last entry holds for ever";
    EXPECT_EQ(Steps(AttractAnimB1, 50),
              Runs({{-1, 0, 10}, {31, 0, 5}, {-1, 0, 5}, {31, 0, 5}, {-1, 0, 5}, {31, 0, 5}, {-1, 0, 15}}))
        << "three blinks, then the spent loop holds its own entry";
    EXPECT_EQ(Steps(AttractAnimB0, 150), Runs({{24, 0, 60}, {24, 1, 80}, {24, 2, 6}, {24, 3, 4}}));
    EXPECT_EQ(Steps(AttractAnimC, 24), Runs({{39, 0, 6}, {40, 0, 6}, {39, 0, 6}, {40, 0, 6}}));
    EXPECT_EQ(Steps(AttractAnimD, 32), Runs({{38, 0, 8}, {38, 1, 8}, {38, 0, 8}, {38, 1, 8}}));
}

TEST(FrameAnim, ATableThatRunsOffItsEndsStaysOnItsEdgeEntry) {
    const FrameAnimEntry back[2] = {{5, {}, 2, AnimCommand(kAnimNext, 0), 0},
                                    {6, {}, -3, AnimCommand(kAnimBack, 9), 1}};
    EXPECT_EQ(Steps(back, 8), Runs({{5, 0, 2}, {6, 1, 3}, {5, 0, 2}, {6, 1, 1}}))
        << "a negative duration lasts as long";
    const FrameAnimEntry past[1] = {{7, {}, 1, AnimCommand(kAnimNext, 0), 0}};
    EXPECT_EQ(Steps(past, 3), Runs({{7, 0, 3}}));
}

struct Attract : TitlePath {
    uint32_t start = 0;

    void Begin() {
        Start(AttractSceneProc, 0);
        start = clock.NowMs();
        Frame();
        ASSERT_EQ(Scene(), &AttractSceneProc);
        ASSERT_EQ(partIndex, 0);
    }
    // A frame at this many milliseconds into the intro.
    void At(uint32_t ms, std::initializer_list<uint8_t> keys = {}) {
        clock.Set(start + ms);
        Frame(keys);
    }
    // Ends each part on its clock until the part given is the current one.
    void SkipTo(int part) {
        while (partIndex < part && Scene() == &AttractSceneProc)
            At(static_cast<uint32_t>(AttractPartTable[partIndex].endMs) + 1);
        ASSERT_EQ(partIndex, part);
    }
};

TEST_F(Attract, PartsEndOnTheClockOrWhenTheySayTheyAreDone) {
    Begin();
    EXPECT_EQ(Music(), kBgmDemoE);
    SkipTo(2);
    // Part 2 is done on its 30th frame, well before its end time.
    // The frame a part starts on only sets it up: it draws from the next one.
    int frames = 0;
    while (partIndex == 2 && frames < 100) {
        At(6300);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    ASSERT_EQ(partIndex, 3);
    At(7000);
    EXPECT_EQ(partIndex, 3);
    At(7001);
    EXPECT_EQ(partIndex, 4) << "part 3's own test, 99 ms before its end time";

    // Parts 6, 10 and 14 never say they are done.
    for (int part : {6, 10, 14}) {
        SCOPED_TRACE(part);
        SkipTo(part);
        const uint32_t end = static_cast<uint32_t>(AttractPartTable[part].endMs);
        for (int i = 0; i < 400; ++i) At(end - 50);
        At(end);
        EXPECT_EQ(partIndex, part);
        At(end + 1);
        EXPECT_EQ(partIndex, part + 1);
    }
    SkipTo(16);
    At(42700);
    EXPECT_EQ(Scene(), &AttractSceneProc);
    At(42701);
    EXPECT_EQ(Scene(), &TitleSceneProc) << "after the last part";
    EXPECT_EQ(g_title.state, kTitleBackdrop);
    EXPECT_EQ(introMaps, nullptr) << "the maps go with the scene";
}

TEST_F(Attract, AClockThatGoesBackEndsThePartAndStartsTheTimeAgain) {
    Begin();
    SkipTo(5);
    clock.Set(start - 10);
    Frame();
    EXPECT_EQ(partIndex, 6);
    EXPECT_EQ(startTime, start - 10);
    clock.Set(start - 10 + 11500);
    Frame();
    EXPECT_EQ(partIndex, 6);
}

TEST_F(Attract, OkOnTheFirstFrameGoesToTheTitle) {
    // Entered as the logo leaves; the intro's first frame then sees the press.
    ASSERT_EQ(AttractSceneProc(KEZ_SCENE_ENTER, 0, 0), 0);
    g_gameTaskList.currentScene = AttractSceneProc;
    Frame({kOk});
    EXPECT_EQ(Scene(), &TitleSceneProc);
    EXPECT_EQ(g_title.state, kTitleBackdrop);
    EXPECT_EQ(Music(), -1);
}

TEST_F(Attract, TheWhiteFadesInFirstAndTheShakeDrawsTwoRandomNumbersAFrame) {
    Begin();
    for (int f = 2; f <= 32; ++f) {
        At(static_cast<uint32_t>(17 * f));
        const auto fill = OnLayer(2);
        ASSERT_FALSE(fill.empty());
        EXPECT_EQ(fill[0]->command.kind, KEZ_SPRITE_FILL);
        EXPECT_EQ(AlphaOf(*fill[0]), 4.0f * static_cast<float>(f)) << f;
    }
    SkipTo(10);
    for (int i = 0; i < 20; ++i) {
        SeedRandom(1000 + i);
        Random();
        Random();
        const uint16_t twice = GetRandomState();
        SeedRandom(1000 + i);
        At(16500);
        EXPECT_EQ(GetRandomState(), twice);
        const auto tiles = Drawn(77, 2);
        ASSERT_FALSE(tiles.empty());
        // The map's first tile sits 16 and 8 pixels in from its corner.
        const int x = static_cast<int>(tiles[0]->command.x) - 16,
                  y = static_cast<int>(tiles[0]->command.y) - 8;
        EXPECT_GE(x, 61);
        EXPECT_LE(x, 68);
        EXPECT_TRUE(y == -2 || y == 0 || y == 2 || y == 4) << y;
    }
}

TEST_F(Attract, ATileMapThatDoesNotLoadIsReportedAndEndsTheProgram) {
    archivetest::Write("small.kez", archivetest::Pack({{"demoa0.pat", archivetest::Bytes("short")}}));
    ASSERT_EQ(g_dataArchive.Open("small.kez"), 1);
    Start(AttractSceneProc, 0);
    EXPECT_EQ(Frame(), 2);
    EXPECT_TRUE(Reported("[src\\wAttract(")) << ReportBody();
    EXPECT_TRUE(Reported("]:Pat File Load ERROR!")) << ReportBody();
    EXPECT_EQ(introMaps, nullptr);
}

}  // namespace
