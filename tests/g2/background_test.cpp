// The whole-screen backgrounds of the 16-bit build: the match background's name tables and its
// plane, the stage backgrounds that the stage-background calls hand over to, and the fades' cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "g2/G2Kit.h"
#include "kezlib/KezArc.h"
#include "src/base/FadeCover.h"
#include "src/base/GameBuild.h"
#include "src/base/ScreenFade.h"
#include "src/dd16/WholeScreenBG.h"
#include "src/play/CPlayerField.h"
#include "src/play/CStage.h"
#include "src/play/StageBG.h"
#include "src/play/StageFrame.h"
#include "testkit/Files.h"
#include "tools/kezpack/KehEncoder.h"
#include "tools/kezpack/KezPackArchive.h"

namespace {

TEST(G2MatchBGNames, TheTablesByGameTypeCourseRoundSetAreaAndRound) {
    const struct {
        int anotherSet, gameType, course, area, round, draw;
        const char* name;
    } cases[] = {
        {0, kGame1PPuzzle, 1, 3, 2, 0, "bg_d_3"},
        {1, kGame1PPuzzle, 1, 3, 2, 0, "bg_d_1"},
        {0, kGame1PPuzzle, 1, 0, 0, 0, "bg_a_1"},
        {0, kGame1PPuzzle, 1, 26, 4, 0, "bg_0_5"},
        {1, kGame1PPuzzle, 1, 26, 4, 0, "bgc_u_3"},
        {0, kGame1PPuzzle, 2, 14, 0, 0, "bg_o_5"},
        {1, kGame1PPuzzle, 2, 14, 0, 0, "bg_o_2"},
        {1, kGame1PPuzzle, 2, 14, 1, 0, "bg_o_1"},
        {0, kGame1PPuzzle, 2, 26, 4, 0, "bgc_0_5"},
        {0, kGame1PPuzzle, 3, 0, 0, 0, "bgc_a_1"},  // any course but 0 and 1 is course 2
        // Practice goes by the round alone.
        {0, kGame1PPuzzle, 0, 20, 3, 0, "bgt_a_4"},
        {0, kGame1PPuzzle, 0, 99, 2, 0, "bgt_a_3"},
        {1, kGame1PPuzzle, 0, 5, 2, 0, "bgt_a_1u"},
        {0, kGameCpuBattle, 1, 0, 0, 0, "bg_vs_1"},
        {0, kGameCpuBattle, 3, 0, 9, 0, "bg_vs_10"},
        {0, kGame2PBattle, 1, 0, 0, 13, "bg_vs_4"},
        {0, kGameChallenge, 1, 0, 0, 27, "bg_a_2"},
        {0, kGameChallenge, 1, 0, 0, 53, "bg_0_1"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MatchBGPictureName(c.anotherSet, c.gameType, c.course, c.area, c.round, c.draw), c.name)
            << c.gameType << " " << c.course << " " << c.area << " " << c.round;

    const struct {
        int gameType, course, area, round;
    } none[] = {{4, 1, 0, 0},
                {-1, 1, 0, 0},
                {kGame1PPuzzle, 1, 27, 0},
                {kGame1PPuzzle, 2, -1, 0},
                {kGame1PPuzzle, 1, 0, 5},
                {kGame1PPuzzle, 0, 0, -1},
                {kGameCpuBattle, 1, 0, 10}};
    for (const auto& c : none)
        EXPECT_EQ(MatchBGPictureName(0, c.gameType, c.course, c.area, c.round, 0), nullptr)
            << c.gameType << " " << c.course << " " << c.area << " " << c.round;
}

TEST(G2MatchBGNames, EveryPictureIsListedOnceForTheSampleData) {
    const std::vector<std::string> names = WholeScreenBGPictureNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const char* name : {"bg_a", "bg_0", "bgc_0", "bgt_a_1u", "bg_vs_10", "bgu_z_1", "bgc_0_5", "bg_0_5"})
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
    for (int number = 0; number < kStageBgCount; ++number)
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), WholeScreenBGPictureName(number)));
    EXPECT_EQ(WholeScreenBGPictureName(28), nullptr);
}

struct G2Backgrounds : g2test::FrontEnd16 {
    KezArc archive;
    void SetUp() override {
        FrontEnd16::SetUp();
        ASSERT_TRUE(GameIs16Bit());
        const std::vector<uint16_t> pixels{1, 2, 3, 4};
        std::vector<kezpack::ArchiveEntry> entries;
        for (const char* name :
             {"bg_d_3", "bg_d_1", "bg_vs_10", "bg_r", "bg_0", "bg_a", "linemove", "low_frobj001"})
            entries.push_back({std::string(name) + ".keh", kezpack::EncodeKeh(2, 2, pixels.data())});
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(kezpack::BuildArchive(entries, &bytes, &error)) << error;
        testkit::WriteFileBytes("Plink.kez", bytes.data(), bytes.size());
        ASSERT_EQ(archive.Open("Plink.kez"), 1);
        GrpSetDataArchive(&archive);
        g_stage = CStage{};
    }
    void TearDown() override {
        GrpSetDataArchive(nullptr);
        FrontEnd16::TearDown();
    }
    static const char* PlaneName(int slot) {
        const CKezDD16Plane& plane = *GrpPresentation().GetPlane(slot);
        return plane.GetSurface() ? plane.GetFileName() : nullptr;
    }
    // The one order queued since the last reset: its source slot, or -1 when it is not the
    // whole-screen sprite on layer 4.
    static int WholeScreenSlot() {
        if (GrpDrawLog16().size() != 1) return -1;
        const DrawOrder16& order = GrpDrawLog16().front();
        const DrawEntry16& e = order.entry;
        const bool whole = e.type == KEZ_ENTRY_PLAIN && e.destination.left == 0 && e.destination.top == 0 &&
                           e.destination.right == 640 && e.destination.bottom == 480 &&
                           e.source.right == 640 && e.source.bottom == 480 &&
                           order.layer == kWholeScreenBGLayer;
        return whole ? e.sourceSlot : -1;
    }
};

TEST_F(G2Backgrounds, TheMatchBackgroundLoadsTheRoundsPictureIntoItsPlaneAndDrawsIt) {
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    g_stage.area = 3;
    g_stage.round = 2;
    ASSERT_EQ(LoadMatchBG(), 1);
    EXPECT_STREQ(PlaneName(kMatchBGSlot), "bg_d_3.keh");
    g_stage.anotherSet = 1;
    ASSERT_EQ(LoadMatchBG(), 1);
    EXPECT_STREQ(PlaneName(kMatchBGSlot), "bg_d_1.keh");
    g_stage = CStage{};
    g_stage.gameType = kGameCpuBattle;
    g_stage.round = 9;
    ASSERT_EQ(LoadMatchBG(), 1);
    EXPECT_STREQ(PlaneName(kMatchBGSlot), "bg_vs_10.keh");

    DrawMatchBG();
    EXPECT_EQ(WholeScreenSlot(), kMatchBGSlot);
}

// The frame lies in the round's whole-screen picture: binding loads that picture and the line
// pieces, none of the theme's frame pictures, and each field draws the picture and its deadline.
TEST_F(G2Backgrounds, AFieldsFrameIsTheRoundsWholeScreenPictureWithTheDeadlineBar) {
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    g_stage.area = 3;
    g_stage.round = 2;
    CPlayerField field;
    field.width = 8;
    ASSERT_EQ(BindFieldFrame(field), 1) << ReportBody();
    EXPECT_STREQ(PlaneName(kMatchBGSlot), "bg_d_3.keh");
    EXPECT_STREQ(PlaneName(145), "linemove.keh");
    EXPECT_STREQ(PlaneName(146), "low_frobj001.keh");
    for (int slot = kFrameSlotLineMove; slot <= kFrameSlotLast; ++slot)
        if (slot != 145 && slot != 146) {
            EXPECT_EQ(PlaneName(slot), nullptr) << "slot " << slot;
        }

    GrpResetOrder();
    DrawFieldFrame(field);
    std::vector<int> slots;
    for (const DrawOrder16& order : GrpDrawLog16())
        if (order.entry.type == KEZ_ENTRY_PLAIN) slots.push_back(order.entry.sourceSlot);
    EXPECT_EQ(slots, (std::vector<int>{kMatchBGSlot, 145, 145}));
    // Nor does the field's backing shade the picture: a fill would be opaque here.
    GrpResetOrder();
    field.DrawBacking();
    EXPECT_TRUE(GrpDrawLog16().empty());

    g_stage.area = 40;  // no picture for it: the round cannot start
    EXPECT_EQ(BindFieldFrame(field), 0);
}

TEST_F(G2Backgrounds, AGameTypeWithoutATableLoadsNothingAndBadFieldsOrAMissingPictureFail) {
    g_stage.gameType = kGameCpuBattle;
    g_stage.round = 9;
    ASSERT_EQ(LoadMatchBG(), 1);
    g_stage.gameType = 7;
    EXPECT_EQ(LoadMatchBG(), 1);
    EXPECT_STREQ(PlaneName(kMatchBGSlot), "bg_vs_10.keh") << "what plane 683 holds is drawn";
    EXPECT_FALSE(Reported("背景"));

    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    g_stage.area = 27;
    EXPECT_EQ(LoadMatchBG(), 0);
    EXPECT_TRUE(Reported("背景の画像がありません"));

    g_stage.area = 4;  // bg_e_1 is not in this archive
    g_stage.round = 0;
    EXPECT_EQ(LoadMatchBG(), 0);
    EXPECT_EQ(PlaneName(kMatchBGSlot), nullptr) << "nothing is drawn behind the playfield";
}

TEST_F(G2Backgrounds, TheStageBackgroundCallsShowOneWholeScreenPicturePerNumber) {
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    // A round loads nothing of its own: its background is the match background.
    EXPECT_EQ(SetupStageBG(0), 1);
    EXPECT_EQ(PlaneName(kStageBgBase), nullptr);

    // Before any selection number 0 is current, its picture remembered in slot 0.
    DrawStageBG();
    EXPECT_EQ(WholeScreenSlot(), 0);

    // The ending loads pictures side by side and starts them one at a time.
    ASSERT_EQ(LoadStageBG(17, 43), 1);
    EXPECT_STREQ(PlaneName(43), "bg_r.keh");
    GrpResetOrder();
    DrawStageBG();
    EXPECT_EQ(WholeScreenSlot(), 0) << "loading does not start it";
    ASSERT_EQ(InitStageBG(17), 1);
    GrpResetOrder();
    DrawStageBG();
    EXPECT_EQ(WholeScreenSlot(), 43);

    // The number is chosen as in the 3D build: the CPU table gives opponent 9 background 26.
    g_stage.gameType = kGameCpuBattle;
    ASSERT_EQ(SelectStageBG(9, 68, 1, 1), 1);
    EXPECT_STREQ(PlaneName(68), "bg_0.keh");
    GrpResetOrder();
    DrawStageBG();
    EXPECT_EQ(WholeScreenSlot(), 68);

    EXPECT_EQ(SelectStageBG(10, 68, 1, 1), 0) << "outside the CPU table";
    EXPECT_EQ(SelectStageBG(0, 68, 1, 1), 0) << "background 3's picture bg_d is missing";
    GrpResetOrder();
    DrawStageBG();
    EXPECT_EQ(WholeScreenSlot(), 68) << "a failed selection keeps the current one";
}

TEST_F(G2Backgrounds, FadesRunTheSoftwareTransitionOfTheirStyleOnTheFadeLayer) {
    DrawFadeCover(2, 9);
    ASSERT_EQ(GrpDrawLog16().size(), 1u);
    EXPECT_EQ(GrpDrawLog16().front().entry.effect, GRP_EFFECT_TRANSITION | 2u << 8 | 9u << 16);
    EXPECT_EQ(GrpDrawLog16().front().layer, kFadeLayer);
    EXPECT_EQ(g_wipePictureSlot, 666);
    EXPECT_EQ(g_holdPictureSlot, 119);
}

}  // namespace
