// The closing screens over the generated archive: every picture they load is there and as large
// as the rectangles they cut, the all-clear starts, and the ending loads the pictures of the road
// travelled or of the opponents and shows them in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kezlib/CCGDat.h"
#include "kezlib/KezArc.h"
#include "platform/plat_gfx_record.h"
#include "src/base/GrpSystem.h"
#include "src/base/TextureSets.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/screens/AllClear.h"
#include "src/screens/Ending.h"
#include "src/screens/RouteMap.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"

namespace {

// Loads the closing screens' pictures from a sample archive and then runs the all-clear and the
// endings with them. The single test at the end calls the helpers in a fixed order: picture sizes
// straight from the archive, then the screens once graphics are up, and last the failures, which
// take the archive away. The helpers share the stage, the texture slots and the ending globals, so
// each one sets up the state it relies on. Pixel reads two bytes per pixel, low byte first.
uint16_t Pixel(const CCGDat& image, int x, int y) {
    const uint8_t* p =
        image.GetPixels() + static_cast<size_t>(y) * image.GetPitch() + 2 * static_cast<size_t>(x);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Pixels other than black (clear where keyed, no change where darkening) outside the rectangle
// (0, 0, width, height).
int InkOutside(const CCGDat& image, int width, int height) {
    // Black counts as empty. A pixel is outside if it is beyond either limit, so both the strip to
    // the right and the strip below are searched.
    int ink = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if ((x >= width || y >= height) && Pixel(image, x, y) != 0) ++ink;
    return ink;
}

void EveryPictureIsAsLargeAsTheRectanglesCutFromIt(KezArc& archive) {
    // A failed ASSERT leaves just this lambda, so one missing picture is reported and the
    // remaining ones are still checked. Load returns 0 on success. A picture may be larger than
    // its rectangle, but not smaller.
    auto expectFits = [&archive](const std::string& name, int width, int height) {
        CCGDat image;
        ASSERT_EQ(image.Load(&archive, (name + ".keh").c_str()), 0) << name;
        EXPECT_GE(image.GetWidth(), width) << name;
        EXPECT_GE(image.GetHeight(), height) << name;
    };
    expectFits("gmfontx3", 256, 64);  // the round-end captions
    expectFits("gmfontx2", 256, 64);
    expectFits("map1", 96, 96);  // the level map
    expectFits("map2", 64, 80);
    expectFits("map3", 64, 64);
    expectFits("map4", 64, 64);
    expectFits("map5", 128, 128);
    for (int art = 0; art < 10; ++art) expectFits("mapse" + std::to_string(art), 48, 48);
    expectFits("gmfont10", 256, 165);
    expectFits("ch_kekka1", 256, 128);  // the challenge result
    expectFits("ch_kekka2", 152, 128);
    expectFits("font_ch2", 216, 96);
    // Words cut from beyond the rectangles would never show.
    const int pieceWidths[3] = {256, 256, 96};
    // These three widths make up the 608 pixels of a full-size title.
    for (int i = 0; i < 3; ++i) {
        for (const char* prefix : {"congra0g_0", "congra0g_1", "congra0g_2", "overa00_0_", "overa00_0s_"}) {
            const std::string name = prefix + std::to_string(i);
            expectFits(name, pieceWidths[i], 112);
            CCGDat image;
            // The picture is loaded again because expectFits keeps its own copy. Here a failure
            // leaves the whole function, not just this picture.
            ASSERT_EQ(image.Load(&archive, (name + ".keh").c_str()), 0) << name;
            EXPECT_EQ(InkOutside(image, pieceWidths[i], 112), 0)
                << name << " " << image.GetWidth() << " x " << image.GetHeight();
        }
    }
    const int letters[8][2] = {{168, 192}, {112, 128}, {152, 176}, {120, 144},
                               {160, 160}, {112, 160}, {128, 144}, {120, 144}};
    for (int k = 0; k < 8; ++k)
        for (const char* suffix : {"_0", "_1"})
            expectFits("overb0" + std::to_string(k) + suffix, letters[k][0], letters[k][1]);
    expectFits("overs00", 96, 96);
    expectFits("overs00_a", 96, 96);
    for (int sheet = 0; sheet < 10; ++sheet) expectFits("edfont_" + std::to_string(sheet), 256, 256);
    expectFits("tlogo02_ed", 160, 56);
    expectFits("ed_com", 100, 25);
    // The pieces run left to right, then top to bottom. The first ten endings are 256 + 256 + 128
    // = 640 wide and 256 + 32 = 288 high, the others 312 by 416.
    const int cpuPieces[6][2] = {{256, 256}, {256, 256}, {128, 256}, {256, 32}, {256, 32}, {128, 32}};
    const int puzzlePieces[4][2] = {{256, 256}, {56, 256}, {256, 160}, {56, 160}};
    for (int ending = 0; ending < kEndingCount; ++ending)
        for (int i = 0; i < (ending < 10 ? 6 : 4); ++i) {
            const int* size = ending < 10 ? cpuPieces[i] : puzzlePieces[i];
            expectFits(std::string(EndingPictureNames[ending]) + "_" + std::to_string(i), size[0], size[1]);
        }
    // A 1P PUZZLE ending picture is 312 x 416 in four pieces; its words stay clear of its edges.
    for (int ending = 10; ending < kEndingCount; ++ending) {
        CCGDat pieces[4];
        for (int i = 0; i < 4; ++i) {
            const std::string name = std::string(EndingPictureNames[ending]) + "_" + std::to_string(i);
            ASSERT_EQ(pieces[i].Load(&archive, (name + ".keh").c_str()), 0) << name;
        }
        auto white = [&pieces](int x, int y) {
            // Picks the piece by which side of 256 each coordinate falls on. Point (300, 400) is
            // in piece 1 + 2 = 3, at (44, 144) within it.
            return Pixel(pieces[(x < 256 ? 0 : 1) + (y < 256 ? 0 : 2)], x % 256, y % 256) == 0xFFFF;
        };
        int ink = 0, onEdge = 0;
        for (int y = 0; y < 416; ++y)
            for (int x = 0; x < 312; ++x)
                if (white(x, y)) {
                    ++ink;
                    if (x == 0 || x == 311 || y == 0 || y == 415) ++onEdge;
                }
        // Without some white in the picture, the edge check below would pass on an empty one.
        EXPECT_GT(ink, 0) << EndingPictureNames[ending];
        EXPECT_EQ(onEdge, 0) << EndingPictureNames[ending];
    }
}

bool Loaded(int slot) {
    // A negative entry means that nothing is loaded in the slot.
    return g_grpTextureSlots[static_cast<size_t>(slot)] >= 0;
}

void TheAllClearStarts() {
    EXPECT_EQ(StartBestSequence(), 1);
    for (int slot = 670; slot <= 678; ++slot) EXPECT_TRUE(Loaded(slot)) << slot;
}

void ACpuBattleEndingShowsItsCharactersPictureAndTheTenOpponentsBackgrounds() {
    g_stage = CStage{};
    g_stage.gameType = kGameCpuBattle;
    for (int character = 0; character < 10; ++character) {
        g_shooter[0].character = static_cast<int16_t>(character);
        ASSERT_EQ(RunEnding(1), 0) << "character " << character;
        EXPECT_EQ(endingFinalPicture, character);
        ASSERT_EQ(endingPictureCount, kEndingCpuPictures);
        for (int i = 0; i < kEndingCpuPictures; ++i) {
            EXPECT_EQ(endingPictures[i], i) << "the opponent of round " << i;
            // Each background has 25 slots of its own, starting at 18, so background 9 begins at
            // 18 + 225 = 243. The first slot stands for the group.
            EXPECT_TRUE(Loaded(18 + 25 * i)) << "background " << i;
        }
        // These are the picture in 0 to 5, the ten font sheets in 6 to 15, the logo in 16 and the
        // comment in 17.
        for (int slot = 0; slot <= 17; ++slot) EXPECT_TRUE(Loaded(slot)) << slot;
    }
}

void A1PPuzzleEndingShowsTheSixAreasTravelledInOrderAndTheLastAreasPicture() {
    // The first two routes part at node 8, where branch 1 leads to node 13 and branch 0 to node
    // 12, and meet again at node 18. Their last branches differ, giving areas 23 and 26. In all
    // three routes the final picture is the last area less 10: 23 gives 13, 26 gives 16 and 20
    // gives 10.
    const struct {
        std::vector<int> nodes;     // the path's nodes from the start
        std::vector<int> branches;  // chosen at each
        std::vector<int> areas;
        int finalPicture;
    } kRoutes[] = {
        {{0, 2, 4, 8, 13, 18}, {1, 0, 1, 1, 0, 1}, {1, 3, 7, 12, 17, 23}, 13},
        {{0, 2, 4, 8, 12, 18}, {1, 0, 1, 0, 1, 0}, {1, 3, 7, 11, 17, 26}, 16},
        {{}, {}, {0, 2, 5, 9, 14, 20}, 10},  // no branch set: always the left one
    };
    g_stage = CStage{};
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    for (const auto& route : kRoutes) {
        // The map is built anew for each route, before its branches are set. The third route sets
        // none and depends on none being left over from the second.
        BuildRouteMap();
        for (size_t i = 0; i < route.nodes.size(); ++i)
            g_routeNodes[route.nodes[i]].branch = static_cast<int8_t>(route.branches[i]);
        ASSERT_EQ(RunEnding(1), 0);
        EXPECT_EQ(endingFinalPicture, route.finalPicture);
        EXPECT_EQ(std::vector<int>(endingPictures, endingPictures + endingPictureCount), route.areas);
        EXPECT_TRUE(Loaded(18 + 25 * 5));
        // The CPU BATTLE endings run before this have used ten backgrounds, so an empty slot here
        // also shows that the earlier ones were let go.
        EXPECT_FALSE(Loaded(18 + 25 * 6)) << "six backgrounds only";
    }

    // The last route played through: each background starts in the order travelled.
    std::vector<int> shown;
    int result = 0, frames = 0;
    while (!result && frames < kEndingFrames + 1) {
        // No fixture steps the screen here, so the loop has to clear the draw log and advance
        // frameCounter itself.
        GrpResetOrder();
        const int left = pictureLeft;
        result = RunEnding(0);
        g_stage.frameCounter += 1;
        ++frames;
        if (pictureLeft < left) shown.push_back(pictureIndex);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(frames, kEndingFrames);
    // The loop above ended on the third route, so that is the one being played; reordering the
    // table would break this.
    EXPECT_EQ(shown, kRoutes[2].areas);
}

void AnEndingOfAnotherGameOrWithAPictureMissingFails() {
    g_stage = CStage{};
    g_stage.gameType = kGameChallenge;
    // The archive is still set at this point, so the failure comes from the game type alone.
    EXPECT_EQ(RunEnding(1), -1);
    g_stage.gameType = kGameCpuBattle;
    GrpSetDataArchive(nullptr);
    EXPECT_EQ(RunEnding(1), -1);
}

TEST(EndingsSampleData, TheClosingScreensFindTheirPicturesAndShowThem) {
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::CopySample("Plink.kez"));
    KezArc archive;
    ASSERT_EQ(archive.Open("Plink.kez"), 1);
    {
        SCOPED_TRACE("picture sizes");
        EveryPictureIsAsLargeAsTheRectanglesCutFromIt(archive);
    }
    // The device is declared before GrpInit and lives until after GrpTerm.
    plat::RecordingGfxDevice device;
    ASSERT_EQ(GrpInit(nullptr, 0), 1);
    ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1);
    GrpSetDataArchive(&archive);
    {
        // The traces name the stage of the test, as failures inside the helpers would otherwise
        // not show it. An ASSERT in a helper ends that helper only, and the later stages still
        // run.
        SCOPED_TRACE("all-clear");
        TheAllClearStarts();
    }
    {
        SCOPED_TRACE("CPU BATTLE ending");
        ACpuBattleEndingShowsItsCharactersPictureAndTheTenOpponentsBackgrounds();
    }
    {
        SCOPED_TRACE("1P PUZZLE ending");
        A1PPuzzleEndingShowsTheSixAreasTravelledInOrderAndTheLastAreasPicture();
    }
    {
        SCOPED_TRACE("failures");
        AnEndingOfAnotherGameOrWithAPictureMissingFails();
    }
    // The textures and the archive pointer are given up before GrpTerm, and before archive itself
    // goes out of scope, so the graphics globals keep no pointer to it.
    GrpReleaseAllTextures();
    GrpSetDataArchive(nullptr);
    GrpTerm();
}

}  // namespace
