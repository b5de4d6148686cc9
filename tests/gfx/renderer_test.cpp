// The renderer over the recording device: creation, the state caches, mode switches and lost
// devices with their textures, texture binding and the drawing of commands.
#include <gtest/gtest.h>

#include "gfx/GfxFixture.h"
#include "platform/plat_gfx_record.h"

namespace {

using gfxtest::Params;
using gfxtest::QuadCmd;
using plat::GfxLevel;
using plat::RenderState;
using plat::StageState;

// Runs the renderer against a device that records instead of drawing. Tests steer it through its
// fields, such as offersLevel, acceptsRender and lostPresents, then compare its log, draws,
// textures and last states with what the renderer reports of itself. Most call Start first, which
// does Init and Create; those that need a texture write a picture to disk before loading it.
// Clearing the log after Start leaves only the calls under test in it.
struct RendererTest : gfxtest::ReportingTest {
    plat::RecordingGfxDevice device;  // outlives the renderer, which releases through it
    CKezD3DX2D renderer{8};

    void TearDown() override {
        // The renderer writes traces while it shuts down, so this comes before the report fixture
        // is taken down.
        renderer.Uninit();
        ReportingTest::TearDown();
    }
    // Hands back the result of Create instead of checking it, so that a test can expect failure as
    // well.
    int Start(int mode = 0) {
        EXPECT_EQ(renderer.Init(), 0);
        KezDeviceParams params;
        params.mode = mode;
        return renderer.Create(params);
    }
    // A 2 x 2 picture on disk.
    static void WritePicture(const char* name, uint16_t first = 0xF800) {
        gfxtest::WriteKeh(name, 2, 2, {first, 0x07E0, 0x001F, 0xFFFF});
    }
    // Gives null for a slot that was never filled and for one that was released. A released slot
    // keeps its object and name, so HasSurface is asked as well.
    const plat::RecordingGfxDevice::Texture* TextureOf(int slot) const {
        const CKezD3DXTexture* t = renderer.GetSlot(slot);
        return t && t->HasSurface() ? device.Find(t->GetSurface()) : nullptr;
    }
};

TEST_F(RendererTest, CreationFallsBackALevelTracesItAndEndsWithOneEmptyFrame) {
    // Only the first choice is refused, so creation has to go on to the next level and succeed
    // there.
    device.offersLevel = [](GfxLevel level) { return level != GfxLevel::HardwareTL; };
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(device.level, GfxLevel::HardwareRaster);
    EXPECT_EQ(Report(),
              "リリース用のD3DX.LIBを使用します\n"
              "CKezD3DX 初期化開始\n"
              "仕様デバイス: ラスタライゼーション\n"
              "動作モード:0\nビット深度 色数:16 Ｚバッファ:24 α:0 ステンシル:0\nバックバッファ数:1\n"
              "画面サイズ:640*480\nリフレッシュレート:60\n"
              "CKezD3DX 初期化正常終了\n");
    // The frame is closed before it is shown.
    std::vector<std::string> tail(device.log.end() - 4, device.log.end());
    // The last four calls of creation. They leave the target black and the depth at 1.0, the far
    // end, before a test draws anything.
    EXPECT_EQ(tail, (std::vector<std::string>{"begin", "clear 3", "end", "present 1"}));
    EXPECT_EQ(device.LogLines("viewport"), (std::vector<std::string>{"viewport 0 0 640 480"}));
    EXPECT_EQ(device.clearColor, 0u);
    EXPECT_EQ(device.clearDepth, 1.0f);
    // Depths in commands are divided by this, so 100 reaches the device as 0.1.
    EXPECT_EQ(renderer.GetDepthDivisor(), 1000.0f);

    KezModeInfo info;
    ASSERT_EQ(renderer.GetModeInfo(&info), 1);
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.colorBits, 16);
}

TEST_F(RendererTest, VideoMemoryIsTracedWhenTheDeviceCanTell) {
    device.hasVideoMemory = true;
    device.videoTotal = 64u << 20;
    device.videoFree = 3000000000u;  // more than an int holds
    ASSERT_EQ(Start(), 0);
    // Printed as a signed 32-bit number the free amount would come out as -1294967296.
    EXPECT_TRUE(Reported("リフレッシュレート:60\nVRAM - Total:67108864byte  Free:3000000000byte\n"));
}

TEST_F(RendererTest, NoLevelOfferedFailsWithThreeAndLeavesNoDevice) {
    device.offersLevel = [](GfxLevel) { return false; };
    EXPECT_EQ(Start(), 3);
    EXPECT_FALSE(renderer.HasDevice());
    // Each refused attempt is logged, so this shows that creation went through all its choices
    // before giving up.
    EXPECT_EQ(device.LogLines("create").size(), 5u);
    EXPECT_TRUE(Reported("デバイスの作成に失敗\n"));
    EXPECT_FALSE(Reported("初期化正常終了"));
    KezModeInfo info;
    // With no device, these calls return their failure values.
    EXPECT_EQ(renderer.GetModeInfo(&info), 0);
    EXPECT_EQ(renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendOne), 0);
    EXPECT_EQ(renderer.LoadTexture(0, Params("a.keh")), CKezD3DX::kNoSlot);
}

TEST_F(RendererTest, FirstDeviceGetsThe2DDefaultsWithEveryStateSentOnce) {
    ASSERT_EQ(Start(), 0);
    // The count alone would pass if one state were sent twice and another left out. The loops
    // below close that gap by comparing every state on the device with the cache.
    EXPECT_EQ(device.LogLines("render ").size(), static_cast<size_t>(plat::kRenderStateCount));
    EXPECT_EQ(device.LogLines("stage ").size(), static_cast<size_t>(plat::kStageStateCount));
    for (int i = 0; i < plat::kRenderStateCount; ++i) {
        auto s = static_cast<RenderState>(i);
        EXPECT_EQ(device.Render(s), renderer.GetRenderState(s)) << plat::RenderStateName(s);
    }
    for (int i = 0; i < plat::kStageStateCount; ++i) {
        auto s = static_cast<StageState>(i);
        EXPECT_EQ(device.Stage(s), renderer.GetTextureStageState(s)) << plat::StageStateName(s);
    }
    // A sample of the 2D defaults by value, since agreement between cache and device does not show
    // that either is right.
    EXPECT_EQ(renderer.GetRenderState(RenderState::DepthEnable), 0u);
    EXPECT_EQ(renderer.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(renderer.GetRenderState(RenderState::SrcBlend), plat::kBlendSrcAlpha);
    EXPECT_EQ(renderer.GetRenderState(RenderState::DestBlend), plat::kBlendInvSrcAlpha);
    EXPECT_EQ(renderer.GetRenderState(RenderState::CullMode), plat::kCullCounterClockwise);
    EXPECT_EQ(renderer.GetRenderState(RenderState::StencilWriteMask), 0xFFFFFFFFu);
    EXPECT_EQ(renderer.GetTextureStageState(StageState::MagFilter), plat::kFilterLinear);
    EXPECT_EQ(renderer.GetTextureStageState(StageState::AlphaOp), plat::kTexOpModulate);
    EXPECT_EQ(renderer.GetTextureStageState(StageState::AlphaArg2), plat::kTexArgDiffuse);
}

TEST_F(RendererTest, AnUnchangedValueSendsNothingEvenWhereTheDeviceWouldRefuseIt) {
    ASSERT_EQ(Start(), 0);
    // With everything refused, a result of 1 can only come from the cache, without the device
    // being asked.
    device.acceptsRender = [](RenderState, uint32_t) { return false; };
    device.acceptsStage = [](StageState, uint32_t) { return false; };
    device.log.clear();
    EXPECT_EQ(renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendSrcAlpha), 1);
    EXPECT_EQ(renderer.SetTextureStageState(StageState::MagFilter, plat::kFilterLinear), 1);
    EXPECT_TRUE(device.log.empty());

    // A refused value keeps the old one, in the cache as on the device.
    EXPECT_EQ(renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendOne), 0);
    EXPECT_EQ(renderer.SetTextureStageState(StageState::MagFilter, plat::kFilterPoint), 0);
    EXPECT_EQ(renderer.GetRenderState(RenderState::SrcBlend), plat::kBlendSrcAlpha);
    EXPECT_EQ(renderer.GetTextureStageState(StageState::MagFilter), plat::kFilterLinear);
    EXPECT_EQ(device.Render(RenderState::SrcBlend), plat::kBlendSrcAlpha);

    device.acceptsRender = [](RenderState, uint32_t) { return true; };
    device.acceptsStage = [](StageState, uint32_t) { return true; };
    device.log.clear();
    EXPECT_EQ(renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendOne), 1);
    EXPECT_EQ(renderer.SetTextureStageState(StageState::MagFilter, plat::kFilterPoint), 1);
    EXPECT_EQ(renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendOne), 1);
    // Three calls but two lines: the repeated SrcBlend was already in the cache.
    EXPECT_EQ(device.log, (std::vector<std::string>{"render SrcBlend 2", "stage MagFilter 2"}));
    EXPECT_EQ(renderer.GetRenderState(RenderState::SrcBlend), plat::kBlendOne);
}

TEST_F(RendererTest, AValueRefusedWhileTheCacheIsSentLeavesWhatTheDeviceHolds) {
    // Refuses a single value of a single state, the one the renderer sends by default. Creation
    // still succeeds without it.
    device.acceptsRender = [](RenderState s, uint32_t v) {
        return s != RenderState::SrcBlend || v != plat::kBlendSrcAlpha;
    };
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(renderer.GetRenderState(RenderState::SrcBlend),
              plat::DefaultRenderState(RenderState::SrcBlend));
    EXPECT_EQ(device.Render(RenderState::SrcBlend), plat::DefaultRenderState(RenderState::SrcBlend));
    // So asking for it again is not mistaken for a value already there.
    device.acceptsRender = [](RenderState, uint32_t) { return true; };
    device.log.clear();
    EXPECT_EQ(renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendSrcAlpha), 1);
    // Had the cache kept the refused value, this request would have counted as unchanged and the
    // log would be empty.
    EXPECT_EQ(device.log, (std::vector<std::string>{"render SrcBlend 5"}));
}

TEST_F(RendererTest, StatesOutsideTheCachesAndStatesWithoutADeviceAreRefused) {
    // Before Start there is no device, so even valid states are refused.
    EXPECT_EQ(renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendOne), 0);
    EXPECT_EQ(renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpModulate), 0);
    ASSERT_EQ(Start(), 0);
    device.log.clear();
    // The first index past the end, one further on and the largest a byte holds. Setting returns 0
    // and reading gives 0 instead of touching memory beyond the cache.
    for (int index : {plat::kRenderStateCount, 200, 255}) {
        EXPECT_EQ(renderer.SetRenderState(static_cast<RenderState>(index), 1), 0) << index;
        EXPECT_EQ(renderer.GetRenderState(static_cast<RenderState>(index)), 0u) << index;
    }
    for (int index : {plat::kStageStateCount, 30, 255}) {
        EXPECT_EQ(renderer.SetTextureStageState(static_cast<StageState>(index), 1), 0) << index;
        EXPECT_EQ(renderer.GetTextureStageState(static_cast<StageState>(index)), 0u) << index;
    }
    // The indices were turned away before anything was sent.
    EXPECT_TRUE(device.log.empty());
}

TEST_F(RendererTest, AfterAModeSwitchTheDeviceHasTheStatesTheGameLastSet) {
    ASSERT_EQ(Start(), 0);
    // All three differ from the values sent at the first start, so finding them on the second
    // device shows that the cache was sent and not the defaults.
    ASSERT_EQ(renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendOne), 1);
    ASSERT_EQ(renderer.SetRenderState(RenderState::ColorKey, 1), 1);
    ASSERT_EQ(renderer.SetTextureStageState(StageState::MagFilter, plat::kFilterPoint), 1);
    ASSERT_EQ(renderer.ResetDevice(), 1);
    EXPECT_EQ(renderer.GetWindowMode(), 1);
    // The switch makes a new device, one creation at Start and one here, so no state carries over
    // by itself.
    EXPECT_EQ(device.creations, 2);
    EXPECT_EQ(device.params.mode, 1);
    EXPECT_EQ(device.Render(RenderState::SrcBlend), plat::kBlendOne);
    EXPECT_EQ(device.Render(RenderState::ColorKey), 1u);
    EXPECT_EQ(device.Stage(StageState::MagFilter), plat::kFilterPoint);
    EXPECT_EQ(renderer.GetRenderState(RenderState::SrcBlend), plat::kBlendOne);
}

TEST_F(RendererTest, ResetTwiceReturnsToTheFirstModeWithTheSameTexturesLoaded) {
    WritePicture("a.keh");
    // Its first texel is black and slot 3 is loaded with keying, which makes that texel
    // transparent.
    WritePicture("b.keh", 0x0000);
    WritePicture("c.keh");
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(renderer.LoadTexture(0, Params("a.keh")), 0u);
    ASSERT_EQ(renderer.LoadTexture(3, Params("b.keh", 1)), 3u);
    ASSERT_EQ(renderer.LoadTexture(5, Params("c.keh")), 5u);
    renderer.ReleaseTexture(5);  // released on purpose: stays released
    // Copies, as the device's own textures do not outlast the switch.
    std::vector<uint32_t> first = TextureOf(0)->texels, keyed = TextureOf(3)->texels;
    // The top byte is alpha: zero for the keyed texel. The comparison after the switches therefore
    // covers the key as well as the colours.
    EXPECT_EQ(keyed[0] >> 24, 0u);

    ASSERT_EQ(renderer.ResetDevice(), 1);
    EXPECT_EQ(renderer.GetWindowMode(), 1);
    ASSERT_EQ(renderer.ResetDevice(), 1);
    EXPECT_EQ(renderer.GetWindowMode(), 0);
    // One creation at Start and one for each of the two switches.
    EXPECT_EQ(device.creations, 3);
    ASSERT_NE(TextureOf(0), nullptr);
    ASSERT_NE(TextureOf(3), nullptr);
    EXPECT_EQ(TextureOf(0)->texels, first);
    EXPECT_EQ(TextureOf(3)->texels, keyed);
    EXPECT_EQ(TextureOf(5), nullptr);
    // Its name is still there, so the reload must go by more than a name to leave this slot empty.
    EXPECT_STREQ(renderer.GetSlot(5)->GetName(), "c.keh");
}

TEST_F(RendererTest, ALostDeviceComesBackWithEveryTextureAlsoWhenTheFirstTryFails) {
    WritePicture("a.keh");
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(renderer.LoadTexture(2, Params("a.keh")), 2u);

    // The next Present finds the device lost, and as no level is offered the attempt to rebuild it
    // fails too.
    device.lostPresents = 1;
    device.offersLevel = [](GfxLevel) { return false; };
    renderer.Present(1);
    EXPECT_FALSE(renderer.HasDevice());

    device.offersLevel = [](GfxLevel) { return true; };
    // No new loss is set up here. Present alone has to notice that there is no device, create one
    // and load the textures again.
    renderer.Present(1);
    ASSERT_TRUE(renderer.HasDevice());
    // Recovery stays in the same mode, unlike ResetDevice, which switches it.
    EXPECT_EQ(renderer.GetWindowMode(), 0);
    ASSERT_NE(TextureOf(2), nullptr);
    EXPECT_EQ(TextureOf(2)->texels.size(), 4u);
    std::string report = Report();
    size_t start = report.find("Texture Reload START!\n");
    ASSERT_NE(start, std::string::npos);
    // Searched from the start line onwards, so the two traces must come in this order.
    EXPECT_NE(report.find("Texture Reload OK!!\n", start), std::string::npos);
}

TEST_F(RendererTest, SetTextureUnbindsForTheFlagBitSlotsOutsideAndEmptySlots) {
    WritePicture("a.keh");
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(renderer.LoadTexture(1, Params("a.keh")), 1u);
    plat::GfxTexture surface = renderer.GetSlot(1)->GetSurface();
    // In turn: a valid slot with the flag bit set, one below the range, the first past the eight
    // slots, one far outside, and a slot inside the range that was never loaded.
    for (int32_t index : {CKezD3DX::kUnbind | 1, -1, 8, 1000, 4}) {
        // Bound anew each round, so that a zero afterwards is the work of the call and not left
        // over from the round before.
        renderer.SetTexture(0, 1);
        ASSERT_EQ(device.bound, surface);
        renderer.SetTexture(0, index);
        EXPECT_EQ(device.bound, 0u) << index;
    }
    // Slot 1 is loaded, so only the stage number can keep it from being bound.
    renderer.SetTexture(1, 1);  // the one stage there is is 0
    EXPECT_EQ(device.bound, 0u);
}

TEST_F(RendererTest, DrawPrimSkipsCommandsWithoutAUsableTexture) {
    WritePicture("a.keh");
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(renderer.LoadTexture(1, Params("a.keh")), 1u);
    ASSERT_EQ(renderer.LoadTexture(2, Params("a.keh")), 2u);
    renderer.ReleaseTexture(2);
    // A scene is open, so the draws cannot be missing merely for lack of one.
    renderer.BeginScene();
    KezSpriteCmd none;  // kind 0, texture -1
    renderer.DrawPrim(&none);
    renderer.DrawPrim(nullptr);
    // A released slot, the first index past the end, and no slot at all.
    for (int16_t texture : {int16_t{2}, int16_t{8}, int16_t{-1}}) {
        KezSpriteCmd cmd = QuadCmd(KEZ_SPRITE_TINTED, texture, 0, 0, 2, 2);
        renderer.DrawPrim(&cmd);
    }
    // This one names a loaded texture, so it is the kind that rules it out.
    KezSpriteCmd unknown = QuadCmd(5, 1, 0, 0, 2, 2);
    renderer.DrawPrim(&unknown);
    EXPECT_TRUE(device.draws.empty());

    // A fill needs no texture. It also shows that drawing works in this scene, which gives the
    // empty list above its meaning.
    KezSpriteCmd fill = QuadCmd(KEZ_SPRITE_FILL, -1, 0, 0, 2, 2);
    renderer.DrawPrim(&fill);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].texture, 0u);
    EXPECT_EQ(device.draws[0].primitive, plat::GfxPrimitive::TriangleStrip);
    renderer.EndScene();
}

TEST_F(RendererTest, DrawPrimBindsTheSlotOffsetsThePixelsAndDividesTheDepth) {
    WritePicture("a.keh");
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(renderer.LoadTexture(1, Params("a.keh")), 1u);
    plat::GfxTexture surface = renderer.GetSlot(1)->GetSurface();
    renderer.BeginScene();
    KezSpriteCmd cmd = QuadCmd(KEZ_SPRITE_TINTED, 1, 10, 20, 12, 22);
    // The whole 2 x 2 picture, so texture coordinates run from 0 to 1.
    cmd.source[2] = cmd.source[3] = 2;
    renderer.DrawPrim(&cmd);
    renderer.SetPixelOffset(0);
    renderer.DrawPrim(&cmd);
    renderer.EndScene();

    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].texture, surface);
    EXPECT_EQ(device.bound, 0u);                             // unbound again afterwards
    const plat::GfxVertex& a = device.draws[0].vertices[0];  // corner 3, bottom-left
    // Corner 3 is at (10, 22) with depth 100. Taking off half a pixel gives 9.5 and 21.5, and 100
    // / 1000 gives 0.1.
    EXPECT_FLOAT_EQ(a.x, 9.5f);
    EXPECT_FLOAT_EQ(a.y, 21.5f);
    EXPECT_FLOAT_EQ(a.z, 0.1f);
    EXPECT_FLOAT_EQ(a.v, 1.0f);
    // Four corners of opaque white: alpha 1.0 becomes 0xFF in the top byte.
    EXPECT_EQ(a.diffuse, 0xFFFFFFFFu);
    const plat::GfxVertex& b = device.draws[1].vertices[0];
    // The same corner once the offset is off: the command's own numbers.
    EXPECT_FLOAT_EQ(b.x, 10.0f);
    EXPECT_FLOAT_EQ(b.y, 22.0f);
}

TEST_F(RendererTest, DrawsOutsideAScenePaintNothing) {
    ASSERT_EQ(Start(), 0);
    KezSpriteCmd fill = QuadCmd(KEZ_SPRITE_FILL, -1, 0, 0, 2, 2);
    renderer.DrawPrim(&fill);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(RendererTest, DebugTextCarriesItsColourAndPosition) {
    ASSERT_EQ(Start(), 0);
    renderer.BeginScene();
    renderer.DrawDebugText(640, 0, 0x12, 0x34, 0x56, " ");
    renderer.EndScene();
    // The colour arrives as one number with red highest. The position at the right edge is passed
    // on as it is, not clipped or dropped.
    EXPECT_EQ(device.LogLines("text"), (std::vector<std::string>{"text 640 0 123456 \" \""}));
}

TEST_F(RendererTest, UninitReleasesEverythingBetweenItsTwoTraces) {
    WritePicture("a.keh");
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(renderer.LoadTexture(0, Params("a.keh")), 0u);
    renderer.Uninit();
    EXPECT_FALSE(device.IsCreated());
    EXPECT_TRUE(device.textures.empty());
    // Not just empty: the slot itself is gone, unlike after ReleaseTexture.
    EXPECT_EQ(renderer.GetSlot(0), nullptr);
    EXPECT_TRUE(Reported("CKezD3DX 初期化正常終了\nCKezD3DX 終了処理開始\nCKezD3DX 終了処理正常終了\n"));
    // A second start traces the library's line again, as the first did.
    ASSERT_EQ(Start(), 0);
    std::string report = Report();
    // The first and last places where the line occurs differ only if it was traced more than once.
    EXPECT_NE(report.find("リリース用"), report.rfind("リリース用"));
}

TEST(FitTarget, LargestWholeFitCentredWithTheAspectKept) {
    struct Case {
        int32_t width, height;
        plat::GfxRect expected;
    };
    // The smaller of the two scales wins and the rest is split evenly. 1920 x 1080 allows 3 and
    // 2.25, so the picture is 1440 x 1080 with 480 / 2 = 240 on the left. Fractions are dropped:
    // at 320 x 100 the width is 640 * 100 / 480 = 133 and the left edge 187 / 2 = 93, and the odd
    // column of 641 stays on the right. A window without width gives an empty rectangle.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},     {1280, 960, {0, 0, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 1024, {0, 32, 1280, 960}}, {641, 480, {0, 0, 640, 480}},   {320, 100, {93, 0, 133, 100}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        plat::GfxRect r = plat::FitTarget(640, 480, c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left) << c.width << "x" << c.height;
        EXPECT_EQ(r.top, c.expected.top) << c.width << "x" << c.height;
        EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
    }
}

}  // namespace
