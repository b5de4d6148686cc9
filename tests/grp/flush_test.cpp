/*
 * Runs the drawing front end against a recording device and checks what arrives there: draws,
 * states, textures and the log of calls. Drawing functions only queue entries, each with a copy of
 * the render state at that moment; GrpFlushOrder turns them into device draws by layer, between
 * GrpBeginScene and GrpEndScene. The queue outlives a flush, so a second frame repeats the first.
 * The device has to exist before GrpInit and until after GrpTerm, and slots, render state and
 * queue are globals shared by everything in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/plat_gfx_record.h"
#include "src/base/GrpSystem.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

using plat::RenderState;
using plat::StageState;

const KezRect kSource8{0, 0, 8, 8};
const GrpColor kGrey{128, 128, 128};

// A loose 8 x 8 picture "<name>.keh": black in its top-left texel, white elsewhere.
void WritePicture(const std::string& name) {
    // The keh format stores 16-bit texels. The black one sits at index 0, where a test can read
    // its alpha to see whether the colour key was applied.
    std::vector<uint16_t> pixels(64, 0xFFFF);
    pixels[0] = 0;
    std::vector<uint8_t> bytes = kezpack::EncodeKeh(8, 8, pixels.data());
    testkit::WriteFileBytes(name + ".keh", bytes.data(), bytes.size());
}

// Initialises the front end in a window for each test. GrpTerm runs in TearDown, before the
// members are destroyed, so it still has its device.
struct FlushTest : ::testing::Test {
    testkit::TempDir dir;
    plat::RecordingGfxDevice device;  // the current device while it lives

    void SetUp() override {
        ASSERT_EQ(GrpInit(nullptr, 0), 1);
        // Only the records are emptied. The states that GrpInit set stay in the device and can
        // still be queried.
        device.log.clear();
        device.draws.clear();
    }
    void TearDown() override { GrpTerm(); }

    // A fill whose left edge tells it apart.
    static void Fill(int left, int layer) {
        KezRect r{left, 0, left + 10, 10};
        GrpFillRect(&r, 128, &kGrey, layer);
    }
    // Does not reset the queue: what is queued stays and is drawn again by the next call.
    void Frame() {
        GrpBeginScene();
        GrpFlushOrder();
        GrpEndScene();
    }
    std::vector<int> DrawnLefts() const {
        std::vector<int> lefts;
        for (const auto& d : device.draws) {
            // The order of the vertices does not matter this way. Adding 0.5 makes up for the
            // half-pixel offset, so a fill queued at 10 and drawn at 9.5 is reported as 10; with
            // the offset off, 10.5 is cut to 10 as well.
            float left = d.vertices[0].x;
            for (const auto& v : d.vertices) left = std::min(left, v.x);
            lefts.push_back(static_cast<int>(left + 0.5f));
        }
        return lefts;
    }
    // Lines that set a state, from the first draw on.
    std::vector<std::string> StateLinesAfterFirstDraw() const {
        std::vector<std::string> lines;
        bool drawn = false;
        for (const std::string& line : device.log) {
            // Finding the prefix at position 0 means the line starts with it. What is set before
            // the first draw is left out, since the first entry may well have to switch states.
            if (line.rfind("draw ", 0) == 0) drawn = true;
            if (drawn && (line.rfind("render ", 0) == 0 || line.rfind("stage ", 0) == 0))
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(FlushTest, InitSetsTheFrontEndsDeviceDefaults) {
    EXPECT_EQ(device.Render(RenderState::ColorKey), 1u);
    EXPECT_EQ(device.Render(RenderState::Lighting), 0u);
    EXPECT_EQ(device.Stage(StageState::MagFilter), plat::kFilterPoint);
    EXPECT_EQ(device.Stage(StageState::MinFilter), plat::kFilterPoint);
    EXPECT_EQ(device.Render(RenderState::DepthEnable), 0u);
    EXPECT_EQ(device.Render(RenderState::DepthWrite), 0u);
    EXPECT_EQ(device.Render(RenderState::SrcBlend), plat::kBlendSrcAlpha);
    EXPECT_EQ(device.Render(RenderState::DestBlend), plat::kBlendInvSrcAlpha);
    EXPECT_EQ(device.Stage(StageState::ColorOp), plat::kTexOpModulate);
    EXPECT_EQ(device.Stage(StageState::ColorArg2), plat::kTexArgDiffuse);
    EXPECT_EQ(g_grpRenderState.depthValue, 100.0f);
}

TEST_F(FlushTest, InitTwiceLeavesTheDeviceAlone) {
    // Asks for full screen this time. The call reports success because a device is there, but it
    // must neither touch that device nor change the mode.
    EXPECT_EQ(GrpInit(nullptr, 1), 1);
    EXPECT_TRUE(device.log.empty());
    EXPECT_EQ(GrpIsFullscreen(), 0);
}

TEST_F(FlushTest, LayersDrawFromZeroUpAndEntriesInQueueOrder) {
    // Queued out of layer order, with the two entries of layer 5 apart from each other. The left
    // edges 50 and 51 show that they keep their order within the layer.
    Fill(50, 5);
    Fill(20, 2);
    Fill(51, 5);
    Fill(90, 556);
    Fill(0, 0);
    Frame();
    EXPECT_EQ(DrawnLefts(), (std::vector<int>{0, 20, 50, 51, 90}));
    // The queue survives the flush: a repaint draws the same again.
    device.draws.clear();
    Frame();
    EXPECT_EQ(DrawnLefts().size(), 5u);
}

TEST_F(FlushTest, EqualStatesSendNothingBetweenEntries) {
    for (int i = 0; i < 4; ++i) Fill(10 * i, 1);
    Frame();
    ASSERT_EQ(device.draws.size(), 4u);
    // The first entry switches to vertex colour; the other three need nothing.
    EXPECT_TRUE(StateLinesAfterFirstDraw().empty());
}

TEST_F(FlushTest, EachEntryDrawsWithItsOwnStates) {
    WritePicture("pic");
    ASSERT_EQ(GrpLoadTexture(3, "grp", "pic", 0), 1);
    // Each row gives the three values set when queueing, then the device states expected at the
    // draw. Filter 7 is neither 0 nor 1 and draws as point. The last row turns depth off right
    // after a row that compares for equality and still expects less-or-equal, so the comparison
    // has to be put back too.
    const struct {
        int32_t filter;
        uint8_t blend, depth;
        uint32_t filterMode, src, dest, depthEnable, depthWrite, depthFunc;
    } rows[] = {
        {1, 1, 1, plat::kFilterLinear, plat::kBlendSrcAlpha, plat::kBlendOne, 1, 1, plat::kCompareLessEqual},
        {0, 2, 2, plat::kFilterPoint, plat::kBlendZero, plat::kBlendInvSrcColor, 1, 0,
         plat::kCompareLessEqual},
        {7, 0, 3, plat::kFilterPoint, plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha, 1, 0,
         plat::kCompareEqual},
        {1, 1, 0, plat::kFilterLinear, plat::kBlendSrcAlpha, plat::kBlendOne, 0, 0, plat::kCompareLessEqual},
    };
    for (const auto& r : rows) {
        g_grpRenderState.filter = r.filter;
        g_grpRenderState.blend = r.blend;
        g_grpRenderState.depth = r.depth;
        GrpDrawSprite(100, 100, 3, &kSource8, 10);
    }
    // Put back before the flush on purpose: if the flush read the global instead of each entry's
    // copy, all four draws would come out with the defaults.
    g_grpRenderState = GrpRenderState{};
    Frame();
    ASSERT_EQ(device.draws.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& d = device.draws[i];
        const auto& r = rows[i];
        EXPECT_NE(d.texture, 0u);
        EXPECT_EQ(d.stage[static_cast<int>(StageState::MagFilter)], r.filterMode);
        EXPECT_EQ(d.stage[static_cast<int>(StageState::MinFilter)], r.filterMode);
        EXPECT_EQ(d.render[static_cast<int>(RenderState::SrcBlend)], r.src);
        EXPECT_EQ(d.render[static_cast<int>(RenderState::DestBlend)], r.dest);
        EXPECT_EQ(d.render[static_cast<int>(RenderState::DepthEnable)], r.depthEnable);
        EXPECT_EQ(d.render[static_cast<int>(RenderState::DepthWrite)], r.depthWrite);
        EXPECT_EQ(d.render[static_cast<int>(RenderState::DepthFunc)], r.depthFunc);
        EXPECT_EQ(d.stage[static_cast<int>(StageState::ColorOp)], plat::kTexOpModulate);
        EXPECT_EQ(d.stage[static_cast<int>(StageState::ColorArg1)], plat::kTexArgTexture);
    }
}

TEST_F(FlushTest, ValuesWithoutAMeaningKeepTheStateOfTheEntryBefore) {
    WritePicture("pic");
    ASSERT_EQ(GrpLoadTexture(3, nullptr, "pic", 0), 1);
    // Goes first so that the sprite after it has to switch the colour source back to the texture.
    Fill(0, 1);  // vertex colour
    g_grpRenderState.blend = GRP_BLEND_ADD;
    g_grpRenderState.depth = GRP_DEPTH_EQUAL;
    GrpDrawSprite(100, 100, 3, &kSource8, 1);
    // None of these three values selects a mode. The flush must then send nothing for them, which
    // leaves the device as the entry before had set it.
    g_grpRenderState.blend = 3;
    g_grpRenderState.depth = 4;
    g_grpRenderState.colorSource = 1;
    GrpDrawSprite(100, 100, 3, &kSource8, 1);
    // Default values do have a meaning: the last entry must return to normal blending and no depth
    // test, not inherit the additive one.
    g_grpRenderState = GrpRenderState{};
    GrpDrawSprite(100, 100, 3, &kSource8, 1);
    Frame();
    ASSERT_EQ(device.draws.size(), 4u);
    auto render = [&](size_t i, RenderState s) { return device.draws[i].render[static_cast<int>(s)]; };
    auto stage = [&](size_t i, StageState s) { return device.draws[i].stage[static_cast<int>(s)]; };
    EXPECT_EQ(stage(0, StageState::ColorOp), plat::kTexOpSelectArg1);
    EXPECT_EQ(stage(0, StageState::ColorArg1), plat::kTexArgDiffuse);
    EXPECT_EQ(stage(1, StageState::ColorOp), plat::kTexOpModulate);
    EXPECT_EQ(stage(1, StageState::ColorArg1), plat::kTexArgTexture);
    // Entry 2 names no blend, depth or colour source: it draws as entry 1 did.
    EXPECT_EQ(render(2, RenderState::DestBlend), plat::kBlendOne);
    EXPECT_EQ(render(2, RenderState::DepthFunc), plat::kCompareEqual);
    EXPECT_EQ(stage(2, StageState::ColorOp), plat::kTexOpModulate);
    EXPECT_EQ(render(3, RenderState::DestBlend), plat::kBlendInvSrcAlpha);
    EXPECT_EQ(render(3, RenderState::DepthEnable), 0u);
}

TEST_F(FlushTest, ScenesClearBothBuffersAndPresentWaitsForTheBlank) {
    GrpBeginScene();
    GrpDebugText(640, 0, 0, 0, 0, " ");
    GrpEndScene();
    GrpPresent();
    // Comparing the whole log pins the order as well: the clear comes after the scene has begun
    // and before the text, and presenting comes after the scene has ended.
    EXPECT_EQ(device.log,
              (std::vector<std::string>{"begin", "clear 3", "text 640 0 000000 \" \"", "end", "present 1"}));
}

TEST_F(FlushTest, HalfPixelOffsetTogglesBetweenMinusHalfAndZero) {
    Fill(10, 1);
    Frame();
    // The fill was queued once, before any toggle. Its vertices still change from frame to frame,
    // so the offset is added at the flush and not stored in the entry. The second toggle also
    // leaves the offset as the test found it.
    GrpToggleHalfPixelOffset();
    Frame();
    GrpToggleHalfPixelOffset();
    Frame();
    ASSERT_EQ(device.draws.size(), 3u);
    // Vertex 1 lies on the left edge, so 10 - 0.5 is expected.
    EXPECT_EQ(device.draws[0].vertices[1].x, 9.5f);
    EXPECT_EQ(device.draws[1].vertices[1].x, 10.0f);
    EXPECT_EQ(device.draws[2].vertices[1].x, 9.5f);
}

TEST_F(FlushTest, TextureSlots) {
    WritePicture("pic");
    EXPECT_EQ(GrpLoadTextureEx(GRP_TEXTURE_SLOT_COUNT, nullptr, "pic", 0, 0, 0), 0);
    EXPECT_EQ(GrpLoadTextureEx(-1, nullptr, "pic", 0, 0, 0), 0);
    EXPECT_TRUE(device.LogLines("texture").empty()) << "refused slots change nothing";

    // A valid slot with a file that does not exist: the load reports 0 and the slot stays marked
    // empty.
    EXPECT_EQ(GrpLoadTexture(7, nullptr, "missing", 0), 0);
    EXPECT_EQ(g_grpTextureSlots[7], -1);

    ASSERT_EQ(GrpLoadTexture(7, nullptr, "pic", 1), 1);
    ASSERT_EQ(GrpLoadTexture(699, nullptr, "pic", 0), 1);
    EXPECT_EQ(g_grpTextureSlots[7], 7);
    EXPECT_EQ(g_grpTextureSlots[699], 699);
    // The key flag reaches the texture: black is transparent in slot 7 only.
    ASSERT_EQ(device.textures.size(), 2u);
    std::vector<uint32_t> firstTexels;
    for (const auto& [id, texture] : device.textures) firstTexels.push_back(texture.texels.at(0) >> 24);
    // The device's textures come in the order of their ids, which says nothing about slots.
    // Sorting makes the check independent of it: one alpha of 0 and one of 0xFF.
    std::sort(firstTexels.begin(), firstTexels.end());
    EXPECT_EQ(firstTexels, (std::vector<uint32_t>{0x00, 0xFF}));

    // Touching draws a corner of each loaded slot, from slot 699 down.
    GrpBeginScene();
    // Needs an open scene but no GrpFlushOrder: these draws go straight to the device and not
    // through the queue.
    GrpTouchTextures();
    GrpEndScene();
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_NE(device.draws[0].texture, device.draws[1].texture);
    EXPECT_EQ(device.draws[0].vertices[1].x, -4.5f);  // an 8 x 8 corner centred on (0, 0)
    // The right edge, 4 - 0.5.
    EXPECT_EQ(device.draws[0].vertices[3].x, 3.5f);

    GrpReleaseAllTextures();
    for (int16_t slot : g_grpTextureSlots) ASSERT_EQ(slot, -1);
    device.draws.clear();
    GrpBeginScene();
    // With every slot empty there is nothing left to touch, so this must not draw.
    GrpTouchTextures();
    GrpEndScene();
    EXPECT_TRUE(device.draws.empty());
    // Numbers outside the range have to be ignored. Nothing is compared afterwards; getting
    // through both calls is the check.
    GrpReleaseTexture(-1);
    GrpReleaseTexture(GRP_TEXTURE_SLOT_COUNT);
}

TEST_F(FlushTest, FullScreenSwitchKeepsEveryTexture) {
    WritePicture("pic");
    ASSERT_EQ(GrpLoadTexture(12, nullptr, "pic", 0), 1);
    ASSERT_EQ(GrpToggleFullscreen(), 1);
    EXPECT_EQ(GrpIsFullscreen(), 1);
    // Slot 12 is not loaded again after the switch, so a draw with a texture shows that the front
    // end carried it over.
    GrpDrawSprite(50, 50, 12, &kSource8, 3);
    Frame();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_NE(device.draws[0].texture, 0u);
    ASSERT_EQ(GrpToggleFullscreen(), 1);
    EXPECT_EQ(GrpIsFullscreen(), 0);
}

// Stands apart from FlushTest, whose SetUp requires GrpInit to succeed. Here the device first
// offers no level at all, so creation fails.
TEST(GrpInitTest, AFailedInitLeavesNothingAndMayBeTriedAgain) {
    testkit::TempDir dir;
    plat::RecordingGfxDevice device;
    device.offersLevel = [](plat::GfxLevel) { return false; };
    EXPECT_EQ(GrpInit(nullptr, 1), 0);
    EXPECT_EQ(GrpInit(nullptr, 1), 0) << "a second call must not report a device it does not have";

    device.offersLevel = [](plat::GfxLevel) { return true; };
    ASSERT_EQ(GrpInit(nullptr, 0), 1);
    EXPECT_TRUE(device.IsCreated());
    KezRect r{0, 0, 4, 4};
    // One fill taken through to a draw shows that the retry set up the queue and the renderer as
    // well as the device.
    GrpFillRect(&r, 128, &kGrey, 1);
    GrpBeginScene();
    GrpFlushOrder();
    GrpEndScene();
    EXPECT_EQ(device.draws.size(), 1u);
    GrpTerm();
    EXPECT_FALSE(device.IsCreated());
    // Shutting down twice has to be harmless, as there is nothing left to release.
    GrpTerm();
}

}  // namespace
