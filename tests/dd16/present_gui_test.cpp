// The presentation object over the OpenGL device in a real window: what the device's target holds
// after a present is the work surface, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "kezlib/dx/CKezDD16.h"
#include "platform/plat_gfx.h"
#include "platform/plat_present16.h"
#include "platform/plat_window.h"

namespace {

struct Present16Gui : ::testing::Test {
    plat::WindowHandle window = nullptr;
    void SetUp() override {
        plat::RegisterWindowClass("Dd16GuiTest", plat::DefWindowProc);
        plat::WindowDesc desc;
        desc.className = "Dd16GuiTest";
        window = plat::CreateWindow(desc);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (window) plat::DestroyWindow(window);
    }
};

int Channel(uint32_t pixel, int shift) {
    return static_cast<int>(pixel >> shift & 0xFF);
}

TEST_F(Present16Gui, TheDevicesTargetHoldsTheWorkSurface) {
    for (int32_t mode : {KEZ_PIXEL_565, KEZ_PIXEL_555}) {
        CKezDD16 dd{1, mode};
        DD16InitParams params;
        params.window = window;
        ASSERT_EQ(dd.Init(&params), 0) << plat::CurrentPresenter16().LastError();
        const KezSurface16* s = dd.GetSurface();
        ASSERT_NE(s, nullptr);
        // Every value of each channel turns up somewhere.
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                s->pixels[y * s->pitch + x] = static_cast<uint16_t>(x * 37 + y * 1031);
        dd.Present();

        std::vector<uint32_t> target;
        ASSERT_TRUE(plat::CurrentGfxDevice().ReadTarget(&target)) << plat::CurrentGfxDevice().LastError();
        ASSERT_EQ(target.size(), 640u * 480u);
        const plat::PixelFormat16 format =
            mode == KEZ_PIXEL_565 ? plat::PixelFormat16::RGB565 : plat::PixelFormat16::RGB555;
        // A 565 frame comes back exactly; a 555 one through a 16-bit target may lose a little green.
        const int tolerance = mode == KEZ_PIXEL_565 ? 0 : 4;
        int off = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint32_t want = plat::ExpandPixel16(format, s->pixels[y * s->pitch + x]);
                const uint32_t got = target[static_cast<size_t>(y) * 640 + x];
                for (int shift : {0, 8, 16})
                    if (std::abs(Channel(got, shift) - Channel(want, shift)) > tolerance) ++off;
            }
        EXPECT_EQ(off, 0) << "mode " << mode;
    }
}

}  // namespace
