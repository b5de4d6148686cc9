// The renderer over the OpenGL device, checked on the pixels of the 640x480 target: clearing, the
// blend modes, the depth buffer as a mask, pixel centres and filtering, culling, colour keying,
// textures after a mode switch, and the debug text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "gfx/GfxFixture.h"
#include "platform/plat_gfx_record.h"
#include "platform/plat_gfx.h"
#include "platform/plat_window.h"

namespace {

using gfxtest::Params;
using gfxtest::QuadCmd;
using plat::RenderState;
using plat::StageState;

// Draws through a CKezD3DX2D on a real window and compares single pixels of the finished target
// with colours worked out by hand. The fixture makes the window first, then the renderer on it,
// then sets the states the draws rely on. A test draws between BeginScene and EndScene, then calls
// Read, which copies the whole target into pixels; At and ExpectPixel look only at that copy, so
// Read has to come before them and again after further drawing. Fill and Sprite share the
// renderer's texture stage, so Fill puts back what it changes.
struct Rgb {
    int r, g, b;
};

struct GlTest : gfxtest::ReportingTest {
    // Stays null when SetUp stops early; TearDown still runs then and tests it.
    plat::WindowHandle window = nullptr;
    CKezD3DX2D renderer{8};
    // Row by row, 640 to a row, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    std::vector<uint32_t> pixels;

    void SetUp() override {
        ReportingTest::SetUp();
        plat::RegisterWindowClass("GfxGlTest", plat::DefWindowProc);
        plat::WindowDesc desc;
        desc.className = "GfxGlTest";
        window = plat::CreateWindow(desc);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(renderer.Init(), 0);
        KezDeviceParams params;
        params.window = window;
        ASSERT_EQ(renderer.Create(params), 0);
        // What the front end sets on top of the renderer's defaults.
        renderer.SetRenderState(RenderState::ColorKey, 1);
        // Vertex colours are to reach the target as given, which the exact comparisons below
        // depend on.
        renderer.SetRenderState(RenderState::Lighting, 0);
        SetFilter(plat::kFilterPoint);
        SetDepthMode(0);
    }
    void TearDown() override {
        // The renderer goes before the window its device was created on.
        renderer.Uninit();
        if (window) plat::DestroyWindow(window);
        ReportingTest::TearDown();
    }

    void SetFilter(uint32_t filter) {
        renderer.SetTextureStageState(StageState::MagFilter, filter);
        renderer.SetTextureStageState(StageState::MinFilter, filter);
    }
    void SetBlend(uint32_t source, uint32_t destination) {
        renderer.SetRenderState(RenderState::SrcBlend, source);
        renderer.SetRenderState(RenderState::DestBlend, destination);
    }
    // The front end's depth modes: 0 off, 1 less-or-equal with writes, 2 without, 3 equal.
    void SetDepthMode(int mode) {
        renderer.SetRenderState(RenderState::DepthEnable, mode != 0);
        renderer.SetRenderState(RenderState::DepthWrite, mode == 1);
        // Modes 0 and 2 take less-or-equal too; in mode 0 the depth test is off, so the function
        // has no effect.
        renderer.SetRenderState(RenderState::DepthFunc,
                                mode == 3 ? plat::kCompareEqual : plat::kCompareLessEqual);
    }
    // Vertex colour alone, as the front end sets it for untextured quads.
    void Fill(float left, float top, float right, float bottom, Rgb c, float alpha = 1.0f,
              float depth = 100.0f) {
        // Selecting the first argument, and making that the vertex colour, keeps any texture out
        // of the result.
        renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpSelectArg1);
        renderer.SetTextureStageState(StageState::ColorArg1, plat::kTexArgDiffuse);
        KezSpriteCmd cmd = QuadCmd(KEZ_SPRITE_FILL, -1, left, top, right, bottom);
        // QuadCmd leaves the corners white, opaque and at depth 100, so all three are overwritten
        // here.
        for (int i = 0; i < 4; ++i) {
            cmd.cornerRed[i] = static_cast<uint8_t>(c.r);
            cmd.cornerGreen[i] = static_cast<uint8_t>(c.g);
            cmd.cornerBlue[i] = static_cast<uint8_t>(c.b);
            cmd.cornerAlpha[i] = alpha;
            cmd.cornerZ[i] = depth;
        }
        renderer.DrawPrim(&cmd);
        // Back to texture times vertex colour. Without this a Sprite after a Fill would show its
        // vertex colour instead of its picture.
        renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpModulate);
        renderer.SetTextureStageState(StageState::ColorArg1, plat::kTexArgTexture);
    }
    // A kind-0 sprite of the whole picture at its own size, centred on (x, y).
    void Sprite(int16_t slot, float x, float y, int width, int height, float depth = 100.0f) {
        // A new command is already of kind 0. It is placed by its centre, unlike the corner
        // commands of QuadCmd: a 2 x 2 picture at (100, 100) covers columns and rows 99 and 100.
        KezSpriteCmd cmd;
        cmd.texture = slot;
        cmd.x = x;
        cmd.y = y;
        cmd.z = depth;
        cmd.source[2] = width;
        cmd.source[3] = height;
        renderer.DrawPrim(&cmd);
    }
    void Read() {
        ASSERT_TRUE(plat::CurrentGfxDevice().ReadTarget(&pixels));
        ASSERT_EQ(pixels.size(), 640u * 480u);
    }
    // Takes coordinates inside the target only. Pixel (99, 100) is element 100 * 640 + 99 = 64099.
    Rgb At(int x, int y) const {
        uint32_t p = pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
        return Rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                   static_cast<int>(p & 0xFF)};
    }
    // The target holds 16-bit colour: a channel is right within one step of its 5 or 6 bits.
    void ExpectPixel(int x, int y, Rgb want, int tolerance = 8) const {
        Rgb got = At(x, y);
        EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                    std::abs(got.b - want.b) <= tolerance)
            << "(" << x << ", " << y << ") is " << got.r << " " << got.g << " " << got.b << ", expected "
            << want.r << " " << want.g << " " << want.b;
    }
};

// Channels of 0 and 255 survive 16-bit storage unchanged, so these colours can be checked with
// tolerance 0.
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

TEST_F(GlTest, ClearBlackensTheWholeTarget) {
    renderer.BeginScene();
    // White first, as a target that was black already would pass without any clearing.
    Fill(0, 0, 640, 480, kWhite);
    renderer.Clear(KEZ_CLEAR_TARGET | KEZ_CLEAR_DEPTH);
    renderer.EndScene();
    Read();
    // 97 has no factor in common with 640, so the samples drift through all columns instead of
    // staying in a few. The last one, 3167 * 97 = 307199, is the bottom right pixel.
    for (int i = 0; i < 640 * 480; i += 97) ExpectPixel(i % 640, i / 640, kBlack, 0);
}

TEST_F(GlTest, EachBlendModeMixesKnownColours) {
    struct Case {
        const char* name;
        uint32_t source, destination;
        Rgb expected;  // of (200, 40, 100) at alpha 0.5 over (100, 200, 40)
    };
    // Red as the example: normal gives 200 * 0.5 + 100 * 0.5 = 150 and additive 200 * 0.5 + 100 =
    // 200. Darkening drops the source and scales what is there by its inverse, 100 * (255 - 200) /
    // 255 = 22, so alpha plays no part in it.
    const Case cases[] = {
        {"normal", plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha, {150, 120, 70}},
        {"additive", plat::kBlendSrcAlpha, plat::kBlendOne, {200, 220, 90}},
        {"darkening", plat::kBlendZero, plat::kBlendInvSrcColor, {22, 168, 24}},
    };
    renderer.BeginScene();
    float left = 0;
    for (const Case& c : cases) {
        // The ground must replace what is there, so the blend mode left by the previous case is
        // undone first.
        SetBlend(plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha);
        Fill(left, 0, left + 20, 20, Rgb{100, 200, 40});
        SetBlend(c.source, c.destination);
        Fill(left, 0, left + 20, 20, Rgb{200, 40, 100}, 0.5f);
        left += 40;
    }
    renderer.EndScene();
    Read();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        // Slightly wider than the default, because rounding to 16 bits happens twice: when the
        // ground is stored and when the mixture is.
        ExpectPixel(i * 40 + 10, 10, cases[i].expected, 10);
    }
}

TEST_F(GlTest, TheDepthBufferAsAMaskShowsADrawOnlyInsideIt) {
    renderer.BeginScene();
    // The mask: written at depth 300 and invisible (alpha 0), as the frames draw theirs.
    SetDepthMode(1);
    // Alpha 0 leaves the colour alone under the default blend, yet the depth is still written.
    // That is what makes it a mask.
    Fill(100, 100, 140, 140, kBlack, 0.0f, 300.0f);
    // Something nearer elsewhere, which an equal test must not let through either.
    Fill(200, 100, 240, 140, kBlack, 0.0f, 299.9f);
    // Tested but not written: a nearer draw shows and leaves the mask as it was.
    SetDepthMode(2);
    // Passes since 200 is nearer than 300. Had it written its depth, the equal test below would
    // fail here and (100, 100) would stay green instead of turning red.
    Fill(100, 100, 110, 110, kGreen, 1.0f, 200.0f);
    Fill(130, 100, 140, 110, kGreen, 1.0f, 400.0f);  // behind the mask
    Fill(150, 100, 160, 110, kGreen, 1.0f, 200.0f);  // outside it
    SetDepthMode(3);
    // Larger than everything before it and at exactly the mask's depth, so only the depth test
    // decides where red appears. The order matters: the mask has to be written before this.
    Fill(80, 80, 260, 160, kRed, 1.0f, 300.0f);
    renderer.EndScene();
    Read();
    ExpectPixel(100, 100, kRed, 0);
    ExpectPixel(139, 139, kRed, 0);
    ExpectPixel(120, 120, kRed, 0);
    ExpectPixel(135, 105, kRed, 0);
    ExpectPixel(155, 105, kGreen, 0);
    // The first four lie one pixel outside each edge of the mask, the fifth in the square at
    // 299.9, and the last under the red quad where no mask was drawn.
    for (auto [x, y] : {std::pair{99, 120}, {140, 120}, {120, 99}, {120, 140}, {220, 120}, {90, 90}})
        ExpectPixel(x, y, kBlack, 0);
}

TEST_F(GlTest, ACheckerIsExactAtTheHalfPixelOffsetAndBlurredWithoutIt) {
    gfxtest::WriteKeh("check.keh", 2, 2, {0x0000, 0xFFFF, 0xFFFF, 0x0000});
    ASSERT_EQ(renderer.LoadTexture(0, Params("check.keh")), 0u);
    // Black texels are half of the pattern and must not be dropped as a key colour.
    renderer.SetRenderState(RenderState::ColorKey, 0);
    renderer.BeginScene();
    // Blue is in neither texel colour, so a pixel the sprites did not touch can be told from a
    // black one.
    Fill(0, 0, 640, 480, kBlue);
    Sprite(0, 100, 100, 2, 2);  // covers pixels 99 and 100 each way
    renderer.SetPixelOffset(0);
    SetFilter(plat::kFilterLinear);
    Sprite(0, 200, 100, 2, 2);
    renderer.EndScene();
    Read();
    ExpectPixel(99, 99, kBlack, 0);
    ExpectPixel(100, 99, kWhite, 0);
    ExpectPixel(99, 100, kWhite, 0);
    ExpectPixel(100, 100, kBlack, 0);
    // One neighbour on each side: the sprite covers its two pixels each way and no more.
    for (auto [x, y] : {std::pair{98, 99}, {101, 100}, {99, 98}, {100, 101}}) ExpectPixel(x, y, kBlue, 0);
    // Without the offset the edges run through pixel centres and every sample falls between
    // texels: what is covered is a mixture of black and white.
    int grey = 0;
    for (int y = 97; y < 104; ++y)
        for (int x = 197; x < 204; ++x) {
            Rgb p = At(x, y);
            // Still the ground, so not covered by the sprite.
            if (p.r == 0 && p.g == 0 && p.b == 255) continue;
            EXPECT_TRUE(p.r > 60 && p.r < 200 && std::abs(p.r - p.g) <= 8 && std::abs(p.r - p.b) <= 8)
                << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
            ++grey;
        }
    // The blurred sprite still covers 2 x 2 pixels; only its samples have moved.
    EXPECT_EQ(grey, 4);
}

TEST_F(GlTest, AMirroredQuadIsCulled) {
    renderer.BeginScene();
    KezSpriteCmd facing = QuadCmd(KEZ_SPRITE_FILL, -1, 10, 10, 30, 30);
    KezSpriteCmd mirrored = QuadCmd(KEZ_SPRITE_FILL, -1, 70, 10, 50, 30);  // left and right swapped
    // Set by hand, as these quads go straight to DrawPrim and not through Fill.
    renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpSelectArg1);
    renderer.SetTextureStageState(StageState::ColorArg1, plat::kTexArgDiffuse);
    renderer.DrawPrim(&facing);
    renderer.DrawPrim(&mirrored);
    renderer.SetRenderState(RenderState::CullMode, plat::kCullNone);
    // Swapped in the same way as the one before. That it shows proves culling, and not the swapped
    // corners as such, hid the other.
    KezSpriteCmd mirroredUnculled = QuadCmd(KEZ_SPRITE_FILL, -1, 110, 10, 90, 30);
    renderer.DrawPrim(&mirroredUnculled);
    renderer.EndScene();
    Read();
    ExpectPixel(20, 20, kWhite, 0);
    ExpectPixel(60, 20, kBlack, 0);
    ExpectPixel(100, 20, kWhite, 0);
}

TEST_F(GlTest, LaterDrawsLieOnTopOfEarlierOnes) {
    gfxtest::WriteKeh("dot.keh", 2, 2, {0x07E0, 0x07E0, 0x07E0, 0x07E0});
    ASSERT_EQ(renderer.LoadTexture(0, Params("dot.keh")), 0u);
    renderer.BeginScene();
    // One state for all of them, so the device may hand them over together.
    renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpSelectArg1);
    renderer.SetTextureStageState(StageState::ColorArg1, plat::kTexArgDiffuse);
    for (int i = 0; i < 50; ++i) {
        float x = static_cast<float>(10 + i);
        KezSpriteCmd cmd = QuadCmd(KEZ_SPRITE_FILL, -1, x, 10, x + 20, 30);
        // All channels to zero, then one to 255: odd fills are red, even ones blue, so neighbours
        // in the order differ.
        for (int c = 0; c < 4; ++c) cmd.cornerBlue[c] = cmd.cornerRed[c] = cmd.cornerGreen[c] = 0;
        for (int c = 0; c < 4; ++c) (i % 2 ? cmd.cornerRed : cmd.cornerBlue)[c] = 255;
        renderer.DrawPrim(&cmd);
    }
    // From here the state and the texture change between draws, and the order has to hold across
    // those changes as well.
    renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpModulate);
    renderer.SetTextureStageState(StageState::ColorArg1, plat::kTexArgTexture);
    Sprite(0, 100, 100, 2, 2);
    Sprite(0, 101, 100, 2, 2);
    Fill(100, 99, 101, 101, kBlue);  // over the middle column of the two sprites
    renderer.EndScene();
    Read();
    // Fill i covers columns 10 + i to 29 + i. The last to reach column 58 is i = 48, which is even
    // and so blue; the last over column 68 is i = 49, which is red.
    ExpectPixel(58, 20, kBlue, 0);  // the last fill, i = 48 reaches up to 78
    ExpectPixel(68, 20, kRed, 0);   // covered by i = 49 only
    ExpectPixel(99, 99, kGreen, 0);
    ExpectPixel(100, 99, kBlue, 0);
    ExpectPixel(101, 100, kGreen, 0);
}

TEST_F(GlTest, AKeyedTexelIsDiscardedOnlyWhileKeyingIsOn) {
    gfxtest::WriteKeh("keyed.keh", 2, 2, {0x0000, 0x001F, 0x0000, 0x001F});
    ASSERT_EQ(renderer.LoadTexture(0, Params("keyed.keh", 1)), 0u);
    renderer.BeginScene();
    // Red tells a discarded texel, which lets it through, from a black one that was drawn.
    Fill(0, 0, 640, 40, kRed);
    Sprite(0, 11, 11, 2, 2);  // pixels 10 and 11 each way
    renderer.SetRenderState(RenderState::ColorKey, 0);
    Sprite(0, 21, 11, 2, 2);
    renderer.EndScene();
    Read();
    ExpectPixel(10, 10, kRed, 0);
    ExpectPixel(11, 11, kBlue, 0);
    // The same black texel as at (10, 10), now drawn over the red.
    ExpectPixel(20, 10, kBlack, 0);
    ExpectPixel(21, 11, kBlue, 0);
}

TEST_F(GlTest, TintsAndAlphaModulateTheTexture) {
    gfxtest::WriteKeh("white.keh", 1, 1, {0xFFFF});
    ASSERT_EQ(renderer.LoadTexture(0, Params("white.keh")), 0u);
    renderer.BeginScene();
    KezSpriteCmd tinted = QuadCmd(KEZ_SPRITE_TINTED, 0, 10, 10, 20, 20);
    tinted.source[2] = tinted.source[3] = 1;
    // White times a tint is the tint, so with red and blue at zero pure green remains.
    for (int i = 0; i < 4; ++i) tinted.cornerRed[i] = tinted.cornerBlue[i] = 0;
    renderer.DrawPrim(&tinted);
    KezSpriteCmd faded = QuadCmd(KEZ_SPRITE_CORNERS, 0, 30, 10, 40, 20);
    faded.source[2] = faded.source[3] = 1;
    // The alpha of the whole command; the corners keep theirs at 1. White at one half over the
    // black target gives 127.5.
    faded.alpha = 0.5f;
    renderer.DrawPrim(&faded);
    renderer.EndScene();
    Read();
    ExpectPixel(15, 15, kGreen, 0);
    ExpectPixel(35, 15, Rgb{128, 128, 128});
}

TEST_F(GlTest, ATextureShowsTheSamePixelsAfterAModeSwitch) {
    std::vector<uint16_t> picture(size_t{16} * 16);
    // The product wraps at 16 bits and gives neighbouring texels different colours, so a shifted
    // or repeated row would show.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 0x0123);
    gfxtest::WriteKeh("pic.keh", 16, 16, picture);
    ASSERT_EQ(renderer.LoadTexture(3, Params("pic.keh", 1)), 3u);
    auto draw = [&] {
        renderer.BeginScene();
        // Without clearing, the second picture could match merely because the first was still
        // there.
        renderer.Clear(KEZ_CLEAR_TARGET | KEZ_CLEAR_DEPTH);
        Sprite(3, 50, 50, 16, 16);
        renderer.EndScene();
        Read();
        std::vector<uint32_t> region;
        // The 16 x 16 pixels the sprite covers, centred on 50: 42 to 57 each way.
        for (int y = 42; y < 58; ++y)
            for (int x = 42; x < 58; ++x) region.push_back(pixels[static_cast<size_t>(y) * 640 + x]);
        return region;
    };
    std::vector<uint32_t> before = draw();
    ASSERT_EQ(renderer.ResetDevice(), 1);
    ASSERT_EQ(renderer.GetWindowMode(), 1);
    std::vector<uint32_t> after = draw();
    EXPECT_EQ(after, before);
    // Two empty regions would be equal too. Elements 17 and 18 are neighbours in the second row,
    // from different texels, so a picture really was drawn.
    EXPECT_NE(before[17], before[18]);
}

TEST_F(GlTest, DebugTextIsDrawnOpaqueInItsColour) {
    renderer.BeginScene();
    renderer.DrawDebugText(100, 100, 0, 255, 0, "H");
    // A black blank beginning at the right edge, which must leave no mark.
    renderer.DrawDebugText(640, 0, 0, 0, 0, " ");
    renderer.EndScene();
    Read();
    int green = 0, other = 0;
    for (int y = 95; y < 115; ++y)
        for (int x = 95; x < 112; ++x) {
            Rgb p = At(x, y);
            // Only pure green inside the 8 x 10 cell at (100, 100) counts as text. A blended edge,
            // or green outside the cell, falls into other.
            if (p.r == 0 && p.g == 255 && p.b == 0 && x >= 100 && x < 108 && y >= 100 && y < 110)
                ++green;
            else if (p.r || p.g || p.b)
                ++other;
        }
    EXPECT_GE(green, 10);
    EXPECT_EQ(other, 0);
}

TEST_F(GlTest, ValuesTheDeviceCannotDrawAreRefusedAndLeaveTheCache) {
    for (auto [state, value] : {std::pair{RenderState::Fog, 1u},
                                {RenderState::ShadeMode, plat::kShadeFlat},
                                {RenderState::Stencil, 1u},
                                {RenderState::SrcBlend, 99u}}) {
        uint32_t before = renderer.GetRenderState(state);
        EXPECT_EQ(renderer.SetRenderState(state, value), 0) << plat::RenderStateName(state);
        // The cache must go on naming the value in force; otherwise a later request for the
        // refused value would look like no change.
        EXPECT_EQ(renderer.GetRenderState(state), before);
    }
    EXPECT_EQ(renderer.SetTextureStageState(StageState::ColorArg1, 7), 0);
    // An unusual value is not refused as such: this state takes it.
    EXPECT_EQ(renderer.SetRenderState(RenderState::Ambient, 0x123456), 1);
}

}  // namespace
