// The screens of this folder in the 16-bit build: the same timelines, other slots, and bar wipes
// where the 3D build darkens with translucent black.
#include <gtest/gtest.h>

#include "g2/G2Kit.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameBuild.h"
#include "src/play/CStage.h"
#include "src/screens/ContinueScreen.h"

namespace {

// Steps 16-bit screens frame by frame and checks what they draw. A test starts a screen, which
// lives on in the task list, and each Run resets the draw log before the tasks draw, so OnLayer
// sees the latest frame alone. Its pointers lead into that log and are to be read before the next
// Run.
struct Screens16 : g2test::FrontEnd16 {
    void SetUp() override {
        FrontEnd16::SetUp();
        ASSERT_TRUE(GameIs16Bit());
        g_gameTaskList.DeleteAll();
        ClearGameWork();
    }
    void TearDown() override {
        g_gameTaskList.DeleteAll();
        FrontEnd16::TearDown();
    }
    static void Run() {
        GrpResetOrder();
        g_gameTaskList.Execute(0);
    }
    static std::vector<const DrawOrder16*> OnLayer(int layer) {
        std::vector<const DrawOrder16*> out;
        for (const DrawOrder16& o : GrpDrawLog16())
            if (o.layer == layer) out.push_back(&o);
        return out;
    }
};

TEST_F(Screens16, TheContinueCoversAreBarWipesAndTheQuestionTakesTheSetsFontSlot) {
    g_stage.gameType = kGame1PPuzzle;
    StartContinueScreen();
    for (int i = 0; i < 31; ++i) Run();
    auto dim = OnLayer(kContinueDimLayer);
    ASSERT_EQ(dim.size(), 1u);
    // The shift binds before the or: 64 goes in from bit 8 up, 0x4000, beside the effect.
    EXPECT_EQ(dim[0]->entry.effect, GRP_EFFECT_BARS | 64u << 8) << "the last dimming frame covers half";
    for (int i = 0; i < 7; ++i) Run();
    // The loop would also pass on an empty layer; the flag proves that something was drawn.
    bool text = false;
    for (const DrawOrder16* o : OnLayer(kContinueTextLayer)) {
        EXPECT_EQ(o->entry.sourceSlot, 1);
        text = true;
    }
    EXPECT_TRUE(text);
}

}  // namespace
