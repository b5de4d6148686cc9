// The generated archive holds every picture the frames and backgrounds load, and the in-game
// pictures the effects draw from are large enough for the rectangles they cut.
#include <gtest/gtest.h>

#include <string>

#include "kezlib/CCGDat.h"
#include "kezlib/KezArc.h"
#include "platform/plat_gfx_record.h"
#include "src/base/GrpSystem.h"
#include "src/play/CPlayerField.h"
#include "src/play/CStage.h"
#include "src/play/StageBG.h"
#include "src/play/StageFrame.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"

namespace {

// The test changes the global g_stage between binds, then reads the effect pictures straight from
// the archive. The directory is declared first and so outlives the archive, which in turn outlives
// the front end's use of it.
TEST(FxSampleData, EveryFrameAndBackgroundLoadsAndTheEffectPicturesFit) {
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::CopySample("Plink.kez"));
    KezArc archive;
    ASSERT_EQ(archive.Open("Plink.kez"), 1);
    plat::RecordingGfxDevice device;
    ASSERT_EQ(GrpInit(nullptr, 0), 1);
    GrpSetDataArchive(&archive);

    CPlayerField field;
    for (int variant = 0; variant < 3; ++variant) {
        // A fresh stage drops the battle game type and the last theme that the previous pass
        // leaves behind.
        g_stage = CStage{};
        g_stage.gameType = kGameChallenge;
        g_stage.boardVariant = variant;
        for (int theme = 0; theme < kFrameThemeCount; ++theme) {
            g_stage.frameTheme = theme;
            EXPECT_EQ(BindFieldFrame(field), 1) << "theme " << theme << " variant " << variant;
        }
        for (int special = 0; special < kSpecialFrameCount; ++special) {
            g_stage.specialStage = special;
            EXPECT_EQ(BindFieldFrame(field), 1) << "special " << special;
        }
        // The loop above leaves the last special stage selected, so -1 takes it out before the
        // battle frame is bound.
        g_stage.specialStage = -1;
        g_stage.gameType = kGame2PBattle;
        EXPECT_EQ(BindFieldFrame(field), 1) << "battle frame";
    }

    g_stage = CStage{};
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    // The slot follows number % 4, which gives 18, 43, 68 and 93, so background 4 loads over
    // background 0 in slot 18.
    for (int number = 0; number < kStageBgCount; ++number) {
        EXPECT_EQ(SetupStageBG(number), 1) << "background " << number;
        // The ending loads several side by side, 25 slots apart.
        EXPECT_EQ(LoadStageBG(number, 18 + 25 * (number % 4)), 1) << "background " << number;
    }
    GrpReleaseAllTextures();
    // Detaching ends the front end's use of the archive, but it stays open because the size checks
    // below read it directly.
    GrpSetDataArchive(nullptr);
    GrpTerm();

    // The effects' pictures of the in-game set: at least as large as every rectangle cut.
    const struct {
        const char* name;
        // These are least sizes, not exact ones: a larger picture passes.
        int width, height;
    } kEffectPictures[] = {
        {"bdefx01", 64, 64},  {"bdefx00", 128, 32}, {"bdeth000", 128, 64},  {"bwfont00", 130, 64},
        {"bkiraa01", 32, 32}, {"bkiraa02", 32, 32}, {"bektkr00", 120, 120}, {"beyokok0", 80, 64},
        {"beyokok1", 96, 96}, {"becross0", 64, 64}, {"becross1", 32, 32},   {"beawa000", 24, 16},
        {"berainb0", 64, 32}, {"berainb1", 64, 32}, {"berainb2", 64, 32},   {"beraina0", 32, 32},
        {"bkogekk0", 32, 32}, {"h_smoke0", 48, 24}, {"beray00", 32, 12},    {"bdekaa00_f", 96, 96},
        {"bkant01", 104, 80},
    };
    // A failed ASSERT_EQ returns from the lambda alone, so one picture that does not load leaves
    // the others still checked. Load reports success as 0, where the Grp calls above return 1.
    auto expectFits = [&archive](const std::string& name, int width, int height) {
        CCGDat image;
        ASSERT_EQ(image.Load(&archive, (name + ".keh").c_str()), 0) << name;
        EXPECT_GE(image.GetWidth(), width) << name;
        EXPECT_GE(image.GetHeight(), height) << name;
    };
    for (const auto& p : kEffectPictures) expectFits(p.name, p.width, p.height);
    for (int k = 0; k < 8; ++k) expectFits("bwarea_" + std::to_string(k), 224, 121);
    for (int n = 0; n < 8; ++n) expectFits("bdekaa00_" + std::to_string(n), 96, 96);
}

}  // namespace
