// The logo scene: its fade, its end, and a load that fails.
#include <gtest/gtest.h>

#include "platform/plat_keys.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GrpSystem.h"
#include "src/screens/LogoScene.h"

namespace {

// Nothing in these tests runs this scene. They compare its address with the next-scene slot to see
// whether the logo has handed over.
int32_t NextScene(int32_t, int32_t, int32_t) {
    return 0;
}

// One frame as the update runs it: the queue emptied, then the scene's frame.
const DrawOrder* LogoFrame() {
    // Without the emptying, pictures from earlier frames would stay in the log, so the count of 6
    // would be 12 on the second frame.
    GrpResetOrder();
    LogoSceneProc(KEZ_SCENE_FRAME, 0, 1);
    // The first entry on layer 2 is taken as the black fill. The pointer is into the log, so it
    // has to be read before the next LogoFrame.
    for (const DrawOrder& entry : GrpDrawLog())
        if (entry.layer == 2) return &entry;
    return nullptr;
}

struct LogoScene : ::testing::Test {
    void SetUp() override { ASSERT_EQ(GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY), 1); }
};

float AlphaOf(const DrawOrder* fill) {
    // The queued alpha is a fraction, brought back to the 0-128 scale here: 0.5 gives 64.
    return fill->command.cornerAlpha[0] * 128.0f;
}

TEST_F(LogoScene, TheBlackFillFadesInAndOut) {
    struct Case {
        // Each fade lasts 30 frames and rounds down: at 29 the fade-in leaves 128 * 1 / 30 = 4,
        // and at 149 the fade-out has reached 128 * 29 / 30 = 123.
        int c, alpha;
    } cases[] = {{0, 128}, {15, 64},  {29, 4},    {30, 0},    {119, 0},
                 {120, 0}, {135, 64}, {149, 123}, {150, 128}, {159, 128}};
    for (const Case& c : cases) EXPECT_EQ(LogoFadeAlpha(c.c), c.alpha) << c.c;
}

TEST_F(LogoScene, APictureThatDoesNotLoadEndsTheProgram) {
    EXPECT_EQ(LogoSceneProc(KEZ_SCENE_ENTER, 0, 0), 1);
}

TEST_F(LogoScene, EachFrameDrawsThePictureUnderTheFillAndEndsAfter160) {
    g_logoNextScene = NextScene;
    g_gameTaskList.nextScene = nullptr;
    // The result is ignored because the picture does not load here either; the frames still queue
    // its six pieces.
    LogoSceneProc(KEZ_SCENE_ENTER, 0, 0);
    for (int c = 0; c < 160; ++c) {
        const DrawOrder* fill = LogoFrame();
        ASSERT_NE(fill, nullptr);
        int pieces = 0;
        for (const DrawOrder& entry : GrpDrawLog())
            pieces += entry.layer == 1 && entry.slot >= 0 && entry.slot < 6;
        EXPECT_EQ(pieces, 6) << c;
        EXPECT_FLOAT_EQ(AlphaOf(fill), static_cast<float>(LogoFadeAlpha(c))) << c;
        ASSERT_EQ(g_gameTaskList.nextScene, nullptr) << c;
    }
    // Frame 161 is the first to request the next scene.
    LogoFrame();
    EXPECT_EQ(g_gameTaskList.nextScene, &NextScene);
    EXPECT_EQ(g_gameTaskList.nextSceneParam, 0);
}

TEST_F(LogoScene, OkEndsItAtOnceAndWithoutANextSceneItStaysBlack) {
    g_logoNextScene = NextScene;
    LogoSceneProc(KEZ_SCENE_ENTER, 0, 0);
    // A press counts only after the key has been seen up, hence one frame with Enter released
    // first.
    plat::SetKeyDown(plat::VK_RETURN, false);
    LogoFrame();  // Enter seen up
    EXPECT_EQ(g_gameTaskList.nextScene, nullptr);
    plat::SetKeyDown(plat::VK_RETURN, true);
    LogoFrame();
    EXPECT_EQ(g_gameTaskList.nextScene, &NextScene);

    g_logoNextScene = nullptr;
    g_gameTaskList.nextScene = nullptr;
    LogoSceneProc(KEZ_SCENE_ENTER, 0, 0);
    // 400 frames run well past the usual end at 160, so the fill must hold at 128 instead of
    // starting over.
    for (int c = 0; c < 400; ++c) LogoFrame();
    const DrawOrder* fill = LogoFrame();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(AlphaOf(fill), 128.0f);
    EXPECT_EQ(g_gameTaskList.nextScene, nullptr);
}

}  // namespace
