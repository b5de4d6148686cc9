// A frame drawn through the whole road: draw calls, the order buffer, the flush, the renderer and
// the OpenGL device, with pictures loaded from an archive; the target's pixels are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "src/base/GrpSystem.h"
#include "testkit/GlFrontEnd.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF, kBlack = 0;

// 16 x 16: red, green, blue and white quarters (top-left, top-right, bottom-left, bottom-right).
std::vector<uint16_t> Quarters() {
    std::vector<uint16_t> p(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            p[y * 16 + x] = y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite);
    return p;
}

// 16 x 16: white with a black 8 x 8 hole in the middle.
std::vector<uint16_t> Ring() {
    std::vector<uint16_t> p(256, kWhite);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) p[y * 16 + x] = kBlack;
    return p;
}

struct Rgb {
    int r, g, b;
};

struct RoadTest : testkit::GlFrontEndTest {
    void SetUp() override {
        std::vector<uint16_t> quarters = Quarters(), ring = Ring();
        Open({{"quarters.keh", kezpack::EncodeKeh(16, 16, quarters.data())},
              {"ring.keh", kezpack::EncodeKeh(16, 16, ring.data())}},
             "GrpRoadTest");
        if (HasFatalFailure()) return;
        ASSERT_EQ(GrpLoadTexture(1, "grp", "quarters", 0), 1);
        ASSERT_EQ(GrpLoadTexture(2, "grp", "ring", 1), 1);
    }
    Rgb Colour(int x, int y) const {
        const uint32_t p = At(x, y);
        return Rgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                   static_cast<int>(p & 0xFF)};
    }
    // The target may hold 16-bit colour: a channel is right within the step of 5 bits.
    void ExpectPixel(int x, int y, Rgb want) const {
        Rgb got = Colour(x, y);
        EXPECT_TRUE(std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 &&
                    std::abs(got.b - want.b) <= 8)
            << "(" << x << ", " << y << ") is " << got.r << " " << got.g << " " << got.b << ", expected "
            << want.r << " " << want.g << " " << want.b;
    }
};

constexpr Rgb kR{255, 0, 0}, kG{0, 255, 0}, kB{0, 0, 255}, kW{255, 255, 255}, kNone{0, 0, 0};

TEST_F(RoadTest, AFrameOfSpritesShowsItsPixels) {
    const KezRect all{0, 0, 16, 16};
    const KezRect mirrored{16, 0, 0, 16};
    const GrpColor grey{96, 96, 96}, darkRed{100, 0, 0}, green{0, 100, 0};

    // Queued out of layer order on purpose: the grey ground must lie under the ring.
    GrpDrawSprite(150, 150, 2, &all, 4);  // keyed: its black middle shows the ground
    const KezRect ground{130, 130, 170, 170};
    GrpFillRect(&ground, 128, &grey, 3);

    GrpDrawSprite(50, 50, 1, &all, 1);        // pixels 42..57
    GrpDrawSprite(100, 50, 1, &mirrored, 1);  // 92..107, left and right swapped
    const SpritePart part{16 * 16, 16 * 16, 0, 0, 16, 16, 128};
    DrawPart(0, 0, 1, &part, 1);  // the screen centre: 312..327

    // Additive blending: red ground plus green on top.
    const KezRect glow{400, 100, 440, 140};
    g_grpRenderState.blend = GRP_BLEND_ADD;
    GrpFillRect(&glow, 128, &green, 6);
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
    GrpFillRect(&glow, 128, &darkRed, 5);

    // The depth buffer as a mask: a black mask written at depth 300, then a stretched picture
    // drawn with the equal test at that depth shows only inside it.
    g_grpRenderState.depthValue = 300.0f;
    g_grpRenderState.depth = GRP_DEPTH_TEST_WRITE;
    const KezRect mask{500, 300, 540, 340};
    const GrpColor black{0, 0, 0};
    GrpFillRect(&mask, 128, &black, 7);
    g_grpRenderState.depth = GRP_DEPTH_EQUAL;
    const KezRect wide{480, 280, 560, 360};
    GrpDrawSpriteRect(&wide, 1, &all, 8);
    g_grpRenderState = GrpRenderState{};

    DrawFrame();

    ExpectPixel(43, 43, kR);
    ExpectPixel(56, 43, kG);
    ExpectPixel(43, 56, kB);
    ExpectPixel(56, 56, kW);
    ExpectPixel(41, 50, kNone);  // just outside
    ExpectPixel(58, 50, kNone);
    ExpectPixel(42, 42, kR);  // the first and last pixel of the picture are whole texels
    ExpectPixel(57, 57, kW);

    ExpectPixel(93, 43, kG);
    ExpectPixel(106, 43, kR);

    ExpectPixel(313, 233, kR);
    ExpectPixel(326, 246, kW);

    ExpectPixel(150, 150, {96, 96, 96});  // through the keyed middle
    ExpectPixel(143, 143, kW);
    ExpectPixel(135, 135, {96, 96, 96});

    ExpectPixel(420, 120, {100, 100, 0});

    ExpectPixel(505, 305, kR);  // inside the mask: the picture's top-left quarter
    ExpectPixel(535, 335, kW);
    ExpectPixel(490, 290, kNone);  // outside: nothing
    ExpectPixel(550, 350, kNone);
}

}  // namespace
