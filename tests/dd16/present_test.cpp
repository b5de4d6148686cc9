// The 16-bit presenter over the recording 3D device: the pixel widening, the one texture and quad
// per frame with the states that show it as it is, and the lost device until a restore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/plat_gfx_record.h"
#include "platform/plat_present16.h"

namespace {

using plat::PixelFormat16;
using plat::PresentResult;

// The result is opaque ARGB. A 5-bit value v widens to v << 3 | v >> 2 and a 6-bit one to v << 2 |
// v >> 4, so full stays full and zero stays zero. 0x8410 holds 16, 32 and 16: 128 + 4 = 0x84 for
// red and blue, 128 + 2 = 0x82 for green. In 555 the top bit carries nothing, so 0x8000 is black.
TEST(ExpandPixel16, EachChannelIsWidenedByItsTopBits) {
    struct Case {
        PixelFormat16 format;
        uint16_t pixel;
        uint32_t expanded;
    };
    const Case cases[] = {
        {PixelFormat16::RGB565, 0xF800, 0xFFFF0000}, {PixelFormat16::RGB565, 0x07E0, 0xFF00FF00},
        {PixelFormat16::RGB565, 0x001F, 0xFF0000FF}, {PixelFormat16::RGB565, 0x0000, 0xFF000000},
        {PixelFormat16::RGB565, 0x8410, 0xFF848284}, {PixelFormat16::RGB555, 0x7C00, 0xFFFF0000},
        {PixelFormat16::RGB555, 0x03E0, 0xFF00FF00}, {PixelFormat16::RGB555, 0x8000, 0xFF000000},
        {PixelFormat16::RGB555, 0x4210, 0xFF848484},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::ExpandPixel16(c.format, c.pixel), c.expanded) << std::hex << c.pixel;
}

// The presenter is only referred to, not owned, so each test has to create and release it itself.
// TearDown runs before the members are destroyed, so the recording device is still there for the
// release.
struct PresenterTest : ::testing::Test {
    plat::RecordingGfxDevice device;
    plat::Presenter16& presenter = plat::DevicePresenter16();
    plat::Present16Params params;

    void SetUp() override {
        params.width = 4;
        params.height = 3;
        ASSERT_TRUE(presenter.Create(params)) << presenter.LastError();
    }
    void TearDown() override { presenter.Release(); }
};

TEST_F(PresenterTest, EachFrameIsOneTextureDrawnOverTheWholeTarget) {
    EXPECT_EQ(device.creations, 1);
    ASSERT_EQ(device.textures.size(), 1u);
    const auto& [texture, record] = *device.textures.begin();
    EXPECT_EQ(std::tie(record.width, record.height), std::make_tuple(4, 3));
    EXPECT_EQ(record.format, plat::TexFormat::R5G6B5);

    // Rows 6 pixels apart, of which 4 are the frame.
    std::vector<uint16_t> frame(6 * 3, 0xFFFF);
    // 0x0841 adds 1 to red, 2 to green and 1 to blue, so the twelve products up to 0x5ACB are all
    // different and no channel spills into the next. The two spare pixels of each row stay 0xFFFF:
    // if the row distance were ignored, texel 4 would come from one of them instead of being
    // 0x2104.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) frame[y * 6 + x] = static_cast<uint16_t>(0x0841 * (y * 4 + x));
    EXPECT_EQ(presenter.Present(frame.data(), 6, true), PresentResult::Ok);
    const plat::RecordingGfxDevice::Texture* written = device.Find(texture);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->texels.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(written->texels[i],
                  plat::ExpandPixel16(PixelFormat16::RGB565, static_cast<uint16_t>(0x0841 * i)));

    ASSERT_EQ(device.draws.size(), 1u);
    const auto& draw = device.draws[0];
    EXPECT_EQ(draw.texture, texture);
    EXPECT_EQ(draw.primitive, plat::GfxPrimitive::TriangleStrip);
    ASSERT_EQ(draw.vertices.size(), 4u);
    // The starting values lie outside the quad, so the first vertex replaces all four.
    float left = 99, top = 99, right = -99, bottom = -99;
    for (const plat::GfxVertex& v : draw.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
        EXPECT_EQ(v.u, v.x < 0 ? 0.0f : 1.0f);
        EXPECT_EQ(v.v, v.y < 0 ? 0.0f : 1.0f);
    }
    // The quad is moved by half a pixel because pixel centres lie on whole coordinates, as in
    // Direct3D 9. At x = 0 the texture coordinate is then 0.5 / 4 = 0.125, the middle of the first
    // texel, so each texel lands on exactly one pixel.
    EXPECT_EQ(std::make_tuple(left, top, right, bottom), std::make_tuple(-0.5f, -0.5f, 3.5f, 2.5f));
    using plat::RenderState;
    using plat::StageState;
    // Depth, blending, colour key or culling could each drop or alter pixels. The stage states
    // below pass the texture's colour on unmixed and without smoothing.
    EXPECT_EQ(draw.render[static_cast<int>(RenderState::DepthEnable)], 0u);
    EXPECT_EQ(draw.render[static_cast<int>(RenderState::AlphaBlendEnable)], 0u);
    EXPECT_EQ(draw.render[static_cast<int>(RenderState::ColorKey)], 0u);
    EXPECT_EQ(draw.render[static_cast<int>(RenderState::CullMode)], plat::kCullNone);
    EXPECT_EQ(draw.stage[static_cast<int>(StageState::ColorOp)], plat::kTexOpSelectArg1);
    EXPECT_EQ(draw.stage[static_cast<int>(StageState::ColorArg1)], plat::kTexArgTexture);
    EXPECT_EQ(draw.stage[static_cast<int>(StageState::MagFilter)], plat::kFilterPoint);
    EXPECT_EQ(device.LogLines("present").back(), "present 1");
}

TEST_F(PresenterTest, ALostDeviceStaysLostUntilItIsMadeAgain) {
    std::vector<uint16_t> frame(12, 0x1234);
    // Only the first present of the device is lost. The second Lost comes from the presenter's own
    // memory, and the draw count of 1 shows that it did not even draw.
    device.lostPresents = 1;
    EXPECT_EQ(presenter.Present(frame.data(), 4, false), PresentResult::Lost);
    EXPECT_EQ(presenter.Present(frame.data(), 4, false), PresentResult::Lost);
    EXPECT_EQ(device.draws.size(), 1u);

    // With no level on offer, Restore cannot make a device. It leaves the presenter lost, not
    // released, so a later Restore may still succeed.
    device.offersLevel = [](plat::GfxLevel) { return false; };
    EXPECT_FALSE(presenter.Restore());
    EXPECT_NE(std::string(presenter.LastError()).find("no device"), std::string::npos);
    EXPECT_EQ(presenter.Present(frame.data(), 4, false), PresentResult::Lost);

    device.offersLevel = [](plat::GfxLevel) { return true; };
    ASSERT_TRUE(presenter.Restore());
    EXPECT_EQ(device.creations, 2);
    EXPECT_EQ(presenter.Present(frame.data(), 4, false), PresentResult::Ok);
    // Just one texture after the restore means that the old one was not left behind; its last
    // texel shows that the new one is filled again.
    ASSERT_EQ(device.textures.size(), 1u);
    EXPECT_EQ(device.textures.begin()->second.texels[11], plat::ExpandPixel16(PixelFormat16::RGB565, 0x1234));
}

TEST_F(PresenterTest, ThePresenterTakesTheFirstDeviceLevelOnOffer) {
    device.offersLevel = [](plat::GfxLevel level) { return level == plat::GfxLevel::Reference; };
    params.format = PixelFormat16::RGB555;
    // Create is called on a presenter that SetUp already made, so it also has to replace what is
    // there. The levels that are not offered are passed over without an error.
    ASSERT_TRUE(presenter.Create(params));
    EXPECT_EQ(device.level, plat::GfxLevel::Reference);
    EXPECT_EQ(device.textures.begin()->second.format, plat::TexFormat::R5G5B5);

    device.offersLevel = [](plat::GfxLevel) { return false; };
    EXPECT_FALSE(presenter.Create(params));
    EXPECT_FALSE(presenter.IsCreated());
    std::vector<uint16_t> frame(12);
    // A presenter that was never made, or failed to be, answers Failed. Lost is kept for a device
    // that existed and can be restored, and the caller handles the two differently.
    EXPECT_EQ(presenter.Present(frame.data(), 4, false), PresentResult::Failed);
}

}  // namespace
