// The sample archive holds every picture the 16-bit build asks for: each texture set and each
// character's pictures as the 16-bit build loads them, and every whole-screen background its
// tables can name. Each loads into its plane, and a picture kept in system memory to be turned in
// software has sides that are powers of two.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "g2/G2Kit.h"
#include "kezlib/KezArc.h"
#include "src/base/GameBuild.h"
#include "src/base/TextureSets.h"
#include "src/dd16/WholeScreenBG.h"
#include "src/play/CharacterArt.h"
#include "src/play/CStage.h"
#include "src/play/StageBG.h"
#include "testkit/Samples.h"

namespace {

struct G2SampleArt : g2test::FrontEnd16 {
    KezArc archive;
    void SetUp() override {
        FrontEnd16::SetUp();
        ASSERT_TRUE(GameIs16Bit());
        ASSERT_TRUE(testkit::CopySample("Plink.kez"));
        ASSERT_EQ(archive.Open("Plink.kez"), 1);
        GrpSetDataArchive(&archive);
        g_stage = CStage{};
    }
    void TearDown() override {
        GrpSetDataArchive(nullptr);
        FrontEnd16::TearDown();
    }
    // The planes loaded for software turns whose sides are not powers of two.
    static std::vector<std::string> TurnedPlanesOfOtherSizes() {
        std::vector<std::string> odd;
        for (int slot = 0; slot < GRP_TEXTURE_SLOT_COUNT; ++slot) {
            const CKezDD16Plane& plane = *GrpPresentation().GetPlane(slot);
            if (plane.GetSurface() && plane.GetFileName() && plane.GetLoadDesc().systemMemory &&
                !(std::has_single_bit(static_cast<uint32_t>(plane.GetWidth())) &&
                  std::has_single_bit(static_cast<uint32_t>(plane.GetHeight()))))
                odd.push_back(plane.GetFileName());
        }
        return odd;
    }
};

TEST_F(G2SampleArt, EveryTextureSetOfThe16BitBuildLoads) {
    const struct {
        const char* set;
        int (*load)();
    } sets[] = {
        {"game", LoadGameTextures},          {"title", LoadTitleTextures},
        {"option", LoadOptionTextures},      {"map", LoadMapTextures},
        {"flow", LoadFlowTextures},          {"congratulations", LoadCongratsTextures},
        {"game over", LoadGameOverTextures}, {"challenge result", LoadChallengeResultTextures},
    };
    for (const auto& s : sets) {
        GrpReleaseAllTextures();
        EXPECT_EQ(s.load(), 1) << s.set << "\n" << ReportBody();
        EXPECT_EQ(TurnedPlanesOfOtherSizes(), std::vector<std::string>{}) << s.set;
    }
    for (int gameType : {kGame1PPuzzle, kGameCpuBattle, kGame2PBattle, kGameChallenge}) {
        g_stage.gameType = gameType;
        GrpReleaseAllTextures();
        EXPECT_EQ(LoadSelectTextures(), 1) << "player select, game type " << gameType << "\n" << ReportBody();
        EXPECT_EQ(TurnedPlanesOfOtherSizes(), std::vector<std::string>{}) << "player select";
    }
    for (int character = 0; character < 10; ++character) {
        for (int letter : {0, 1}) EXPECT_EQ(LoadNextOpponentTextures(character, letter), 1) << character;
        for (int alternate : {0, 1})
            EXPECT_EQ(LoadCharacterImages(alternate, character, alternate), 1) << character;
    }
    // Each ending with the stage backgrounds it can show, four at a time.
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    for (int ending = 0; ending < kEndingCount; ++ending) {
        const int first = 4 * ending % kStageBgCount;
        const int stages[4] = {first, (first + 1) % 27, (first + 2) % 27, (first + 3) % 27};
        EXPECT_EQ(LoadEndingTextures(ending, 4, stages, LoadStageBG), 1) << "ending " << ending;
    }
}

TEST_F(G2SampleArt, EveryWholeScreenBackgroundIsAWholeScreenPicture) {
    for (const std::string& name : WholeScreenBGPictureNames()) {
        ASSERT_EQ(GrpLoadTexture(kMatchBGSlot, "", name.c_str(), 0), 1) << name;
        const CKezDD16Plane& plane = *GrpPresentation().GetPlane(kMatchBGSlot);
        EXPECT_EQ(plane.GetWidth(), 640) << name;
        EXPECT_EQ(plane.GetHeight(), 480) << name;
    }
}

}  // namespace
