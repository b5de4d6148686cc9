// The route map: its nodes and their areas, the view on the current node, the choice of branch
// and character, the move and the fade that end it, and the pink screen it comes out of.
#include <gtest/gtest.h>

#include "kezlib/CCGDat.h"
#include "src/base/GameArchives.h"
#include "src/base/TextureSets.h"
#include "src/screens/RouteMap.h"
#include "title/TitleKit.h"

namespace {

using namespace titletest;

int s_result = 0;

int32_t RouteScene(int32_t phase, int32_t, int32_t) {
    if (phase == KEZ_SCENE_FRAME) s_result = RunRouteMapScreen(0);
    return 0;
}

struct RouteMap : TitlePath {
    void SetUp() override {
        TitlePath::SetUp();
        ASSERT_EQ(LoadMapTextures(), 1);
        g_stage.gameType = kGame1PPuzzle;
        g_shooter[0].character = 3;
    }
    // The map as the mode select opens it, and the fade that revealed it done.
    void OpenAt(int area, int step) {
        BuildRouteMap();
        g_stage.area = area;
        CentreRouteMap();
        routeStep = step;
        RunRouteMapScreen(1);
        Start(RouteScene, 0);
        s_result = 0;
    }
    static const DrawOrder* Marker() {
        const auto here = Drawn(22, 139);
        return here.empty() ? nullptr : here[0];
    }
};

TEST_F(RouteMap, SevenRowsOfNodesLeadDownToTheLastAreas) {
    BuildRouteMap();
    EXPECT_EQ(g_stage.area, kRouteStartArea);
    const int lastRow[7] = {20, 21, 22, 26, 23, 24, 25};
    for (int row = 0; row < kRouteRows; ++row)
        for (int k = 0; k <= row; ++k) {
            const int i = RouteNodeIndex(row, k);
            const RouteNode& n = g_routeNodes[i];
            EXPECT_EQ(n.area, row < 6 ? i - 1 : lastRow[k]) << i;
            EXPECT_EQ(n.branch, -1) << i;
            EXPECT_EQ(n.left, row < 6 ? RouteNodeIndex(row + 1, k) : kRouteNoChild) << i;
            EXPECT_EQ(n.right, row < 6 ? RouteNodeIndex(row + 1, k + 1) : kRouteNoChild) << i;
        }
    // The start chooses between areas 0 and 1; area 26 is reached from the middle of row 5.
    EXPECT_EQ(g_routeNodes[g_routeNodes[0].left].area, 0);
    EXPECT_EQ(g_routeNodes[g_routeNodes[0].right].area, 1);
    EXPECT_EQ(g_routeNodes[g_routeNodes[RouteNodeIndex(5, 2)].right].area, 26);
    EXPECT_EQ(g_routeNodes[g_routeNodes[RouteNodeIndex(5, 3)].left].area, 26);
}

TEST_F(RouteMap, TheViewStandsOnTheAreasNodeWithinItsLimits) {
    const struct {
        int area, node, x, y;
    } cases[] = {
        {-1, 0, 0, 0},        {0, 1, -1088, 2176}, {1, 2, 1088, 2176},   {9, 10, -3072, 8192},
        {19, 20, 3072, 8192}, {26, 24, 0, 8192},   {23, 25, 2176, 8192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        BuildRouteMap();
        g_stage.area = c.area;
        CentreRouteMap();
        EXPECT_EQ(routeNode, c.node);
        EXPECT_EQ(g_routeView.x, c.x);
        EXPECT_EQ(g_routeView.y, c.y);
        EXPECT_EQ(g_routeNodes[c.node].branch, 0) << "the left branch first";
    }
}

TEST_F(RouteMap, TheChoiceOfBranchAndCharacterAndTheMoveThatEndsIt) {
    OpenAt(kRouteStartArea, kRouteFromModeSelect);
    g_fadeStatus = kFadeCovering;
    Frames(5);
    EXPECT_EQ(routeStep, kRouteFromModeSelect) << "until the fade has revealed the map";
    g_fadeStatus = kFadeDone;
    Frame();
    EXPECT_EQ(routeStep, kRouteChoosing);
    const DrawOrder* start = Marker();
    ASSERT_NE(start, nullptr);
    const float markerX = start->command.x, markerY = start->command.y;
    ASSERT_FALSE(Drawn(5, 133).empty());
    const float mapX = Drawn(5, 133)[0]->command.x, mapY = Drawn(5, 133)[0]->command.y;

    Press(kLeft);
    EXPECT_TRUE(sounds.empty()) << "the left branch was chosen already";
    Press(kRight);
    EXPECT_EQ(sounds, std::set<int>{kSeCursor});
    Press(kLeft);
    EXPECT_EQ(sounds, std::set<int>{kSeCursor});
    Press(kLeft);
    EXPECT_TRUE(sounds.empty());
    Press(kRight);
    EXPECT_EQ(g_routeNodes[0].branch, 1);

    EXPECT_EQ(routeCharacter, 0);
    Press(kUp);
    EXPECT_EQ(sounds, std::set<int>{kSeCursor});
    EXPECT_EQ(routeCharacter, kRouteCharactersLocked - 1) << "the eighth while the ending is unseen";
    Press(kDown);
    EXPECT_EQ(routeCharacter, 0);
    Press(kUp);
    Frame();
    EXPECT_FALSE(Drawn(23 + 7, 140).empty()) << "the face of the character chosen";

    Frame({kOk});
    EXPECT_EQ(sounds, std::set<int>{kSeDecide});
    EXPECT_EQ(routeStep, kRouteMoving);
    EXPECT_EQ(g_stage.area, 1) << "the right branch below the start";
    EXPECT_EQ(g_shooter[0].character, RouteCharacterList[7]);
    Press(kLeft);
    EXPECT_EQ(g_routeNodes[0].branch, 1) << "the choice is final";

    int frames = 2;
    while (routeTimer > 0) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(g_routeView.moveX, 1088);
    EXPECT_EQ(g_routeView.moveY, -2176);
    // Each frame draws before it moves on: the next one shows the end of the slide.
    Frame();
    ++frames;
    // The marker stays where it was while the map slides the next node under it.
    const DrawOrder* moved = Marker();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->command.x, markerX);
    EXPECT_EQ(moved->command.y, markerY);
    ASSERT_FALSE(Drawn(5, 133).empty());
    EXPECT_EQ(Drawn(5, 133)[0]->command.x - mapX, -68.0f) << "half a node to the left";
    EXPECT_EQ(Drawn(5, 133)[0]->command.y - mapY, -136.0f) << "a row up";
    frames += RunUntil([] { return s_result == 1; }, 400);
    EXPECT_EQ(frames, 60 + 120 + 19) << "the slide, the hold, and the fade to its black frame";
    EXPECT_EQ(g_fadeStatus, kFadeBlack);
    // Moves repeat again while held, as the game wants them.
    Frame({kLeft});
    Frame({kLeft});
    EXPECT_EQ(g_playerInputWord[0] & 1u, 1u);
}

// The marks and the arrows are stored on black without a colour key: drawn normally they would
// cover the nodes with black squares.
TEST_F(RouteMap, TheStateMarksAndArrowsAreAddedToTheMap) {
    OpenAt(kRouteStartArea, kRouteChoosing);
    Frames(3);
    const auto marks = Drawn(20, 137);
    const auto arrows = Drawn(21, 135);
    ASSERT_EQ(marks.size(), 3u) << "the start and the two nodes below it";
    ASSERT_EQ(arrows.size(), 1u);
    for (const DrawOrder& e : GrpDrawLog())
        EXPECT_EQ(int{e.blend}, e.slot == 20 || e.slot == 21 ? GRP_BLEND_ADD : GRP_BLEND_NORMAL) << e.slot;
}

// The device culls quads that face away: a left link turned over by its corners would never show.
TEST_F(RouteMap, LeftLinksMirrorTheirPictureAndStillFaceTheScreen) {
    OpenAt(kRouteStartArea, kRouteChoosing);
    Frame();
    int mirrored = 0, plain = 0;
    for (const DrawOrder* e : Drawn(19, 134)) {
        EXPECT_LT(e->command.cornerX[0], e->command.cornerX[1]);
        EXPECT_LT(e->command.cornerY[1], e->command.cornerY[2]);
        ++(e->command.source[2] < e->command.source[0] ? mirrored : plain);
    }
    EXPECT_GT(plain, 0);
    EXPECT_EQ(mirrored, plain) << "a left and a right link below every node";
}

TEST_F(RouteMap, OnceTheEndingHasBeenSeenAllTenCharactersAreOffered) {
    g_stage.endingSeen = 1;
    OpenAt(kRouteStartArea, kRouteChoosing);
    Frame();
    Press(kUp);
    EXPECT_EQ(routeCharacter, kRouteCharacters - 1);
    Press(kDown);
    EXPECT_EQ(routeCharacter, 0);
}

TEST_F(RouteMap, AfterAFinishedAreaThePinkScreenFadesAwayFirst) {
    g_shooter[0].character = 0;
    OpenAt(4, kRouteFromArea);
    EXPECT_EQ(routeCharacter, 9);
    for (int t = 0; t <= 20; ++t) {
        Update({t % 2 ? std::vector<uint8_t>{} : std::vector<uint8_t>{kOk}});
        const auto pink = OnLayer(547);
        ASSERT_EQ(pink.size(), 1u) << t;
        EXPECT_EQ(AlphaOf(*pink[0]), static_cast<float>((20 - t) * 128 / 20)) << t;
    }
    EXPECT_EQ(routeStep, kRouteFromArea + 2);
    EXPECT_EQ(g_stage.area, 4) << "OK during the pink screen chose nothing";
}

TEST_F(RouteMap, TheLastRowHasNoBranchToTake) {
    OpenAt(26, kRouteChoosing);
    Frame();
    Frame({kOk});
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(routeStep, kRouteChoosing);
    EXPECT_EQ(g_stage.area, 26);
}

// The areas' letters lie on their discs: a hole of black round a letter would show the state mark
// added under it as a bright square.
TEST_F(RouteMap, EachAreaCellsLetterLiesOnItsDiscWithoutAHole) {
    CCGDat picture;
    ASSERT_EQ(picture.Load(&g_dataArchive, "fontmap.keh"), 0);
    for (int a = 0; a < 27; ++a) {
        const int cx = 40 * (a % 6) + 20, cy = 40 * (a / 6) + 20;
        int black = 0;
        for (int y = cy - 16; y < cy + 16; ++y)
            for (int x = cx - 16; x < cx + 16; ++x) {
                const int dx = 2 * (x - cx) + 1, dy = 2 * (y - cy) + 1;
                if (dx * dx + dy * dy > 4 * 16 * 16) continue;  // inside the disc only
                const uint8_t* p = picture.GetPixels() + y * picture.GetPitch() + 2 * x;
                black += (p[0] | p[1]) == 0;
            }
        EXPECT_EQ(black, 0) << "area " << a;
    }
}

}  // namespace
