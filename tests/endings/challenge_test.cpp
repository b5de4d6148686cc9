// The CHALLENGE level map and result: what waits for OK, the marker's climb and the fade after
// it, the result's timeline with its sounds, the grade and the input it ignores.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "endings/EndingsKit.h"
#include "src/base/Fonts.h"
#include "src/screens/ChallengeScreens.h"
#include "src/screens/RouteMap.h"

namespace {

using namespace endingtest;

constexpr int kMarkerSlot = 22, kFaceSlot = 23, kNodeSlot = 18;

struct LevelMap : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        g_stage.gameType = kGameChallenge;
        screen = [] { return RunChallengeLevelScreen(0); };
    }
    static Centre Marker() {
        const auto marker = Drawn(kMarkerSlot, kMarkerSlot);
        EXPECT_EQ(marker.size(), 1u);
        return marker.empty() ? Centre{0, 0} : CentreOf(*marker[0]);
    }
    static Centre NodeAt(int node, int view) {
        return {static_cast<float>(kLevelNodePlaces[node].x),
                static_cast<float>(kLevelNodePlaces[node].y + view)};
    }
};

TEST_F(LevelMap, NothingMovesUntilOkThenTheMarkerClimbsInSixtyFramesAndTheFadeStartsAtOneHundred) {
    g_stage.depth = 2;
    EXPECT_EQ(RunChallengeLevelScreen(1), 0);
    EXPECT_EQ(levelMapView, 200);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Frame(), 0);
        EXPECT_FLOAT_EQ(Marker().x, NodeAt(2, 200).x);
        EXPECT_FLOAT_EQ(Marker().y, NodeAt(2, 200).y);
        EXPECT_TRUE(sounds.empty());
    }
    const auto face = Drawn(kFaceSlot, kFaceSlot + 9);
    ASSERT_EQ(face.size(), 1u);
    EXPECT_EQ(face[0]->slot, kFaceSlot + RouteCharacterPlace(g_shooter[0].character));

    Frame({kOk});
    EXPECT_EQ(sounds, std::set<int>{kSeDecide});
    // Each frame draws the marker before it moves on, so it shows 0/60 on the first frame after OK.
    Frames(31);
    EXPECT_FLOAT_EQ(Marker().y, (NodeAt(2, 200).y + NodeAt(3, 200).y) / 2) << "half way";
    Frames(29);
    EXPECT_GT(Marker().y, NodeAt(3, 200).y) << "not there on the 60th frame";
    Frame();
    EXPECT_FLOAT_EQ(Marker().x, NodeAt(3, 200).x);
    EXPECT_FLOAT_EQ(Marker().y, NodeAt(3, 200).y);
    Frames(38);
    EXPECT_EQ(g_fadeStatus, kFadeDone) << "99 frames after OK";
    Frame();
    EXPECT_EQ(g_fadeStatus, kFadeCovering) << "the fade starts on the 100th";
    int frames = 0, result = 0;
    while (!result && frames < 60) {
        result = Frame();
        ++frames;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_fadeStatus, kFadeBlack) << "it ends on the black frame";
}

TEST_F(LevelMap, NodesUpToTheNextLevelAreLitAndEveryLevelIsLabelled) {
    g_stage.depth = 1;
    RunChallengeLevelScreen(1);
    Frame();
    const auto nodes = Drawn(kNodeSlot, kNodeSlot);
    ASSERT_EQ(nodes.size(), static_cast<size_t>(kLevelNodes));
    for (int i = 0; i < kLevelNodes; ++i) {
        EXPECT_EQ(nodes[static_cast<size_t>(i)]->command.cornerRed[0], i <= 2 ? 255 : 128) << "node " << i;
        EXPECT_FLOAT_EQ(CentreOf(*nodes[static_cast<size_t>(i)]).y, NodeAt(i, 100).y);
    }
    // "LV 1" to "LV 5", three glyphs each, the label's corner 64 left of and 32 above its node.
    const auto labels = OnLayer(138);
    ASSERT_EQ(labels.size(), 15u);
    const FixedFontGlyph& l = FixedFontGlyphs[FixedFontCharMap['L' - kFixedFontFirstChar]];
    EXPECT_FLOAT_EQ(CentreOf(*labels[0]).x, 286 - 64 + l.width / 2);
    EXPECT_FLOAT_EQ(CentreOf(*labels[0]).y, 319 + 100 - 32 + l.height / 2);
}

// The device culls quads that face away: a link turned over by its corners would never show, so a
// link to the right mirrors its picture instead.
TEST_F(LevelMap, LinksToTheRightMirrorTheirPictureAndStillFaceTheScreen) {
    g_stage.depth = 4;
    RunChallengeLevelScreen(1);
    Frame();
    const auto links = Drawn(19, 19);
    ASSERT_EQ(links.size(), static_cast<size_t>(kLevelNodes - 1));
    for (size_t i = 0; i < links.size(); ++i) {
        const KezSpriteCmd& c = links[i]->command;
        EXPECT_LT(c.cornerX[0], c.cornerX[1]) << "link " << i;
        EXPECT_LT(c.cornerY[1], c.cornerY[2]) << "link " << i;
        const bool rightward = kLevelNodePlaces[i + 1].x > kLevelNodePlaces[i].x;
        EXPECT_EQ(c.source[2] < c.source[0], rightward) << "link " << i;
    }
}

TEST_F(LevelMap, ALevelPastTheLastStillClimbsToTheLastNode) {
    g_stage.depth = 7;
    RunChallengeLevelScreen(1);
    Frame({kOk});
    Frames(kLevelMoveFrames + 1);
    EXPECT_FLOAT_EQ(Marker().y, NodeAt(5, levelMapView).y);
    EXPECT_EQ(levelMapView, 400);
}

struct Result : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        g_stage.gameType = kGameChallenge;
        screen = [] { return RunChallengeResultScreen(0); };
    }
    // Runs the screen to its end, pressing OK on the frames for which press says so; the sounds
    // by frame number (1 the first frame) and the frame of the fade's start.
    std::map<int, std::set<int>> Run(const std::function<bool(int)>& press, int* fadeFrame, int* lastFrame) {
        std::map<int, std::set<int>> heard;
        *fadeFrame = 0;
        for (int frame = 1; frame < 2000; ++frame) {
            const FadeStatus before = g_fadeStatus;
            const int r = press(frame) ? Frame({kOk}) : Frame();
            if (!sounds.empty()) heard[frame] = sounds;
            if (before == kFadeDone && g_fadeStatus == kFadeCovering) *fadeFrame = frame;
            if (r) {
                *lastFrame = frame;
                return heard;
            }
        }
        *lastFrame = 0;
        return heard;
    }
};

TEST_F(Result, StepsThroughTitlePoseTotalCountLevelAndGradeWithTheirSounds) {
    g_shooter[0].shotCounter = 3;
    RunChallengeResultScreen(1);
    int fade = 0, last = 0;
    const auto heard = Run([](int) { return false; }, &fade, &last);
    const std::map<int, std::set<int>> expected = {
        {201, {16}}, {266, {2}}, {271, {2}}, {276, {2}}, {336, {16}}, {396, {1}},
    };
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(fade, 396 + kResultGradeFrames) << "the grade shows 300 frames";
    EXPECT_GT(last, fade);
    EXPECT_EQ(g_fadeStatus, kFadeBlack);
}

TEST_F(Result, InputIsIgnoredUntilTheGradeShowsThenOkEndsIt) {
    g_shooter[0].shotCounter = 1;
    RunChallengeResultScreen(1);
    int fade = 0, last = 0;
    // OK pressed and let go all along: the steps keep their times, the first press at the grade ends it.
    Run([](int frame) { return frame % 2 == 1; }, &fade, &last);
    const int gradeFrame = 101 + 100 + 60 + 5 + 60 + 60;
    EXPECT_EQ(fade, gradeFrame + 1 + (gradeFrame % 2 == 0 ? 0 : 1));
}

TEST_F(Result, TheTitleShrinksIntoPlaceAndTheGradeFollowsTheBubbles) {
    RunChallengeResultScreen(1);
    Frame();
    auto title = Drawn(7, 8);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_FLOAT_EQ(SizeOf(*title[0]).w, 256 * 11);
    EXPECT_FLOAT_EQ(CentreOf(*title[0]).y, 320);
    Frames(100);
    title = Drawn(7, 8);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_FLOAT_EQ(SizeOf(*title[0]).w, 256);
    EXPECT_FLOAT_EQ(CentreOf(*title[0]).x, 320 - 204 + 128);
    EXPECT_FLOAT_EQ(CentreOf(*title[1]).x, 320 + 204 - 76);
    EXPECT_FLOAT_EQ(CentreOf(*title[1]).y, 100);

    // The grade's cell on its sheet, on either side of the last limit.
    for (const auto& [bubbles, column, row] : {std::tuple{100, 0, 1}, std::tuple{101, 1, 1}}) {
        g_shooter[0].shotCounter = bubbles;
        RunChallengeResultScreen(1);
        while (resultStep < 5) ASSERT_EQ(Frame(), 0);
        Frame();
        const auto grade = Drawn(10, 10);
        ASSERT_EQ(grade.size(), 1u);
        EXPECT_EQ(grade[0]->command.source[0], 72 * column) << bubbles;
        EXPECT_EQ(grade[0]->command.source[1], 48 * row) << bubbles;
        EXPECT_FLOAT_EQ(CentreOf(*grade[0]).x, 320);
        EXPECT_FLOAT_EQ(CentreOf(*grade[0]).y, 434);
        // The count's first digit: the number starts 16 pixels left of the centre per digit.
        const FixedFontGlyph& one = FixedFontGlyphs[FixedFontCharMap['1' - kFixedFontFirstChar]];
        const DrawOrder* first = nullptr;
        for (const DrawOrder& e : GrpDrawLog())
            if (e.slot == 9 && CentreOf(e).y == 204 + 16) {
                first = &e;
                break;
            }
        ASSERT_NE(first, nullptr);
        EXPECT_FLOAT_EQ(CentreOf(*first).x, 320 - 16 * 3 + one.width / 2) << bubbles;
    }
}

}  // namespace
