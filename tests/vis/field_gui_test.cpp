// The playfield through the OpenGL device: the backing's depth clips the cells to the field's
// rectangle and a special stage's mask keeps its areas free of bubbles.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../play/PlayKit.h"
#include "src/base/GrpSystem.h"
#include "src/base/SaveData.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "testkit/GlFrontEnd.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

struct FieldGuiTest : testkit::GlFrontEndTest {
    std::unique_ptr<CRoundMap> map;

    void SetUp() override {
        // The red bubble's sheet, solid red: its every frame is red.
        std::vector<uint16_t> red(128 * 64, 0xF800);
        Open({{"bdred000.keh", kezpack::EncodeKeh(128, 64, red.data())}}, "FieldGuiTest");
        if (HasFatalFailure()) return;
        ASSERT_EQ(GrpLoadTexture(33 + 4, "", "bdred000", 1), 1);
    }
    bool IsRed(int x, int y) const {
        const uint32_t p = At(x, y);
        return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 40 && (p & 0xFF) < 40;
    }
};

TEST_F(FieldGuiTest, CellsShowOnlyInsideTheFieldAndOutsideTheMask) {
    ClearGameWork();
    SetSaveDefaults(&g_saveBlock);
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 0;
    // Red bubbles at row 1 column 0 and at row 2 columns 0 and 3; stage 4 masks x 1792-2304.
    map = playkit::MapBuilder(2)
              .SpecialStage(4)
              .Rows({"# # # # # # #", "r . . . . . . .", "r . . r . . ."})
              .Load();
    ASSERT_TRUE(map);
    g_stage.ParseMapHeader(*map);
    CPlayerField& field = g_playerField[0];
    ASSERT_EQ(field.Init(0, kGame1PPuzzle, 2, 0, map.get()), 1);
    // Knocked wholly past the field's left edge (x 192 on the screen).
    field.grid.At(0, 1).knockX = -512;

    GrpResetOrder();
    field.grid.DrawCells();
    field.DrawBacking();
    DrawFrame();

    EXPECT_TRUE(IsRed(225, 99)) << "row 2, column 0: inside the field";
    EXPECT_TRUE(IsRed(212, 92));
    EXPECT_FALSE(IsRed(321, 99)) << "row 2, column 3 lies under the mask";
    EXPECT_FALSE(IsRed(310, 92));
    EXPECT_FALSE(IsRed(177, 72)) << "the knocked bubble is cut off at the field's edge";
    EXPECT_FALSE(IsRed(185, 80));
}

}  // namespace
