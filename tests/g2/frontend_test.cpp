// The 16-bit front end: what each draw call queues, what it leaves out, the render state and the
// effect words in every order, the flush's order, clipping and composing, the buffer's growth, and
// the device calls and loads over the recording presenter.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "g2/G2Kit.h"
#include "kezlib/KezArc.h"
#include "testkit/Files.h"
#include "tools/kezpack/KehEncoder.h"
#include "tools/kezpack/KezPackArchive.h"

namespace {

using g2test::FrontEnd16;

// The odd width makes the rounding visible: 33 / 2 is cut to 16, so a centre of 100 gives a left
// edge of 84, and the right edge is 84 + 33 = 117.
constexpr KezRect k33x20{0, 0, 33, 20};
constexpr GrpColor kRed{255, 0, 0};

// Compares the edges as they stand, without sorting them, so a mirrored source whose left exceeds
// its right must keep that order to match.
bool Same(const KezRect& a, const KezRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Text(const KezRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

// These tests read the queued orders from the log and do not flush them, so no plane has to exist
// in the slots they name.
struct G2Queue : FrontEnd16 {
    // The reference points into the order buffer itself, so read it before more orders are queued
    // or the queue is reset.
    static const DrawOrder16& Only() {
        EXPECT_EQ(GrpDrawLog16().size(), 1u);
        return GrpDrawLog16().front();
    }
};

// Plain turns, alpha and tints leave no mark on the order: a sprite turned by 1.0 is expected as
// the same upright blit as an unturned one. Of these calls, just the software turn queues a
// KEZ_ENTRY_ROTSCALE.
TEST_F(G2Queue, EachDrawCallQueuesItsBlit) {
    // A left edge greater than the right asks for mirroring. The size is still 32 x 16, so about
    // (50, 50) it covers 34..66 by 42..58. The constants here are static so that the lambdas can
    // take their addresses without a capture.
    static constexpr KezRect kMirrored{32, 0, 0, 16};
    static constexpr KezRect kDest{10, 20, 50, 60};
    static constexpr KezRect kSquare{0, 0, 64, 64};
    // The first two fields are the drawn size in sixteenths of a pixel: 32 * 16 comes out 32
    // pixels wide, although the source is 40 wide. Positions are sixteenths from the screen's
    // centre, so -8 is half a pixel, which is dropped, and the part lies about x = 320.
    static constexpr SpritePart kPart{32 * 16, 16 * 16, 0, 0, 40, 20, 128};
    struct Case {
        const char* call;
        std::function<void()> draw;
        int32_t type;
        // Float centres are cut toward zero too: 100.9 becomes 100, and -10.5 becomes -10, which
        // puts a 20 high picture at -20..0. Rounding down would give -21..-1.
        KezRect destination;
        KezRect source;
    };
    // Centred pictures take the source's plain size, halved toward zero: 33 wide about 100 is
    // 84..117. Scales truncate the size: 0.5 of 33 x 20 is 16 x 10. Boxes keep their asked size.
    const Case cases[] = {
        {"sprite", [] { GrpDrawSprite(100, 50, 3, &k33x20, 7); }, KEZ_ENTRY_PLAIN, {84, 40, 117, 60}, k33x20},
        {"mirrored sprite",
         [] { GrpDrawSprite(50, 50, 3, &kMirrored, 7); },
         KEZ_ENTRY_PLAIN,
         {34, 42, 66, 58},
         kMirrored},
        {"alpha 1 at float centre",
         [] { GrpDrawSpriteAlpha(1, 3, 100.9f, -10.5f, &k33x20, 7); },
         KEZ_ENTRY_PLAIN,
         {84, -20, 117, 0},
         k33x20},
        {"turned",
         [] { GrpDrawSpriteRot(100, 50, 1.0f, 3, &k33x20, 7); },
         KEZ_ENTRY_PLAIN,
         {84, 40, 117, 60},
         k33x20},
        {"turned with offset",
         [] { GrpDrawSpriteRotOffset(100, 50, 1.0f, 3, &k33x20, 5, 5, 7); },
         KEZ_ENTRY_PLAIN,
         {84, 40, 117, 60},
         k33x20},
        {"turned with alpha",
         [] { GrpDrawSpriteRotAlpha(100, 50, 1.0f, 9, 3, &k33x20, 7); },
         KEZ_ENTRY_PLAIN,
         {84, 40, 117, 60},
         k33x20},
        {"scaled",
         [] { GrpDrawSpriteRotScale(100, 100, 0.3f, 0.5f, 3, &k33x20, 7); },
         KEZ_ENTRY_STRETCH,
         {92, 95, 108, 105},
         k33x20},
        {"scaled with alpha",
         [] { GrpDrawSpriteRotScaleAlpha(100, 100, 0.3f, 0.5f, 64, 3, &k33x20, 7); },
         KEZ_ENTRY_STRETCH,
         {92, 95, 108, 105},
         k33x20},
        {"box of the source's size",
         [] { GrpDrawSpriteBox(100, 100, 33, 20, 3, &k33x20, 7); },
         KEZ_ENTRY_STRETCH,
         {84, 90, 117, 110},
         k33x20},
        {"box with alpha",
         [] { GrpDrawSpriteBoxAlpha(100, 100, 33, 20, 64, 3, &k33x20, 7); },
         KEZ_ENTRY_STRETCH,
         {84, 90, 117, 110},
         k33x20},
        {"turned box",
         [] { GrpDrawSpriteBoxRot(100, 100, 33, 20, 64, 1.0f, 4, 4, 3, &k33x20, 7); },
         KEZ_ENTRY_STRETCH,
         {84, 90, 117, 110},
         k33x20},
        {"tinted box",
         [] { GrpDrawSpriteBoxTint(100, 100, 33, 20, 64, &kRed, 3, &k33x20, 7); },
         KEZ_ENTRY_STRETCH,
         {84, 90, 117, 110},
         k33x20},
        {"rectangle", [] { GrpDrawSpriteRect(&kDest, 3, &k33x20, 7); }, KEZ_ENTRY_STRETCH, kDest, k33x20},
        {"tinted rectangle", [] { GrpDrawSpriteRectTint(&kDest, 1, &kRed, 3, &k33x20, 7); },
         KEZ_ENTRY_STRETCH, kDest, k33x20},
        {"part",
         [] { DrawPart(-8, 8, 3, &kPart, 7); },
         KEZ_ENTRY_STRETCH,
         {304, 232, 336, 248},
         {0, 0, 40, 20}},
        {"turned part",
         [] { DrawPartRot(-8, 8, 0x40000, 3, &kPart, 7); },
         KEZ_ENTRY_STRETCH,
         {304, 232, 336, 248},
         {0, 0, 40, 20}},
        {"software turn",
         [] { GrpDrawSpriteRotScaleSoft(100, 100, 0.5f, 1.0f, 3, &kSquare, 7); },
         KEZ_ENTRY_ROTSCALE,
         {68, 68, 132, 132},
         kSquare},
    };
    // The software turn must stay the last case, because the angle check after the loop reads the
    // order that the final pass leaves in the log.
    for (const Case& c : cases) {
        // Without the reset the orders of earlier cases would pile up, and front() would keep
        // returning the first one.
        GrpResetOrder();
        c.draw();
        ASSERT_EQ(GrpDrawLog16().size(), 1u) << c.call;
        const DrawOrder16& order = GrpDrawLog16().front();
        EXPECT_EQ(order.entry.type, c.type) << c.call;
        EXPECT_TRUE(Same(order.entry.destination, c.destination))
            << c.call << ": " << Text(order.entry.destination);
        EXPECT_TRUE(Same(order.entry.source, c.source)) << c.call << ": " << Text(order.entry.source);
        EXPECT_EQ(order.entry.sourceSlot, 3) << c.call;
        // An effect word of 0 marks an ordinary blit; transitions, wipes and clip changes put
        // their kind in its low byte.
        EXPECT_EQ(order.entry.effect, 0u) << c.call;
        EXPECT_EQ(order.layer, 7) << c.call;
    }
    // The soft turn goes the other way round in the blit, so that a positive angle turns clockwise.
    EXPECT_EQ(GrpDrawLog16().front().entry.angle, -0.5f);
}

TEST_F(G2Queue, AFillIsOpaqueInItsColour) {
    static constexpr KezRect kDest{10, 20, 50, 60};
    static constexpr GrpColor kColour{10, 20, 30};
    // Set beforehand so that the last check can tell whether the fill writes the colour source.
    g_grpRenderState.colorSource = GRP_COLOR_VERTEX;
    GrpFillRect(&kDest, 64, &kColour, 9);
    const DrawEntry16& e = Only().entry;
    EXPECT_EQ(e.type, KEZ_ENTRY_FILL);
    EXPECT_TRUE(Same(e.destination, kDest));
    EXPECT_EQ(std::tie(e.red, e.green, e.blue), std::make_tuple(10, 20, 30));
    EXPECT_EQ(g_grpRenderState.colorSource, GRP_COLOR_VERTEX) << "the colour source is not touched";
}

// Nothing is reset between the calls, so the single count at the end covers them all: one stray
// order from any of them fails the test.
TEST_F(G2Queue, HiddenPicturesBadSlotsAndLayersAndShapesWithoutABlitQueueNothing) {
    static constexpr KezRect kDest{10, 20, 50, 60};
    static constexpr float kX[4] = {0, 10, 10, 0}, kY[4] = {0, 0, 10, 10};
    static constexpr int kU[3] = {0, 1, 2}, kV[3] = {0, 1, 2};
    static constexpr GrpColor kFour[4] = {kRed, kRed, kRed, kRed};
    static constexpr SpritePart kHidden{32 * 16, 16 * 16, 0, 0, 32, 16, 0};
    // Zero and below both count as hidden. The lowest alpha that still draws is 1, which the table
    // of draw calls above covers.
    for (int alpha : {0, -5}) {
        GrpDrawSpriteAlpha(alpha, 3, 10.0f, 10.0f, &k33x20, 1);
        GrpDrawSpriteRotScaleAlpha(10, 10, 0.0f, 1.0f, alpha, 3, &k33x20, 1);
        GrpDrawSpriteRotAlpha(10, 10, 0.0f, alpha, 3, &k33x20, 1);
        GrpDrawSpriteRotOffsetAlpha(10, 10, 0.0f, alpha, 3, &k33x20, 0, 0, 1);
        GrpDrawSpriteBoxAlpha(10, 10, 5, 5, alpha, 3, &k33x20, 1);
        GrpDrawSpriteBoxRot(10, 10, 5, 5, alpha, 1.0f, 0, 0, 3, &k33x20, 1);
        GrpDrawSpriteBoxRotNoOffset(10, 10, 5, 5, alpha, 1.0f, 3, &k33x20, 1);
        GrpDrawSpriteRectAlpha(&kDest, alpha, 3, &k33x20, 1);
        GrpDrawSpriteRectTint(&kDest, alpha, &kRed, 3, &k33x20, 1);
        GrpDrawSpriteBoxTint(10, 10, 5, 5, alpha, &kRed, 3, &k33x20, 1);
        GrpFillRect(&kDest, alpha, &kRed, 1);
    }
    // The part's last field is its alpha, and 0 hides it just as it does for the calls above.
    DrawPart(0, 0, 3, &kHidden, 1);
    // These three have a visible alpha of 128, valid slots and a valid layer, so it is the kind of
    // shape alone that keeps them out of the queue.
    GrpDrawSpriteQuad(kX, kY, 128, 3, &k33x20, 1);
    GrpFillRectGradient(&kDest, 128, kFour, 1);
    GrpDrawTriangle(kX, kY, 128, 3, kU, kV, 1);
    // A slot beyond the planes must not be cut to 16 bits and name another one.
    for (int slot : {-1, 700, 65536 + 3}) GrpDrawSprite(10, 10, slot, &k33x20, 1);
    // For a clip rectangle, slot -1 means the screen and is accepted, so the bad slots tried here
    // are 700 and -2.
    GrpSetClipRectQueued(700, &kDest, 1);
    GrpSetClipRectQueued(-2, &kDest, 1);
    for (int layer : {-1, 557}) GrpDrawSprite(10, 10, 3, &k33x20, layer);
    EXPECT_EQ(GrpDrawLog16().size(), 0u);
}

// The state is copied into an order when it is queued, not read at the flush. A caller may
// therefore change g_grpRenderState between two draws without affecting the first.
TEST_F(G2Queue, EveryOrderCarriesTheRenderStateWordsAndTheTargetPlane) {
    g_grpRenderState.filter = GRP_FILTER_LINEAR;
    g_grpRenderState.blend = GRP_BLEND_DARKEN;
    g_grpRenderState.depth = GRP_DEPTH_EQUAL;
    g_grpRenderState.colorSource = GRP_COLOR_VERTEX;
    g_grpRenderState.targetPlane = 0;
    GrpDrawSprite(10, 10, 3, &k33x20, 1);
    // The first order must still name plane 0 after this change; -1 sends the second to the
    // screen.
    g_grpRenderState.targetPlane = -1;
    GrpFillRect(&k33x20, 128, &kRed, 1);
    ASSERT_EQ(GrpDrawLog16().size(), 2u);
    for (const DrawOrder16& order : GrpDrawLog16()) {
        // The filter has the first word to itself; blend, depth and colour source share the
        // second.
        EXPECT_EQ(order.entry.stateWords[0], 1u);
        EXPECT_EQ(order.entry.stateWords[1], 0x020302u);
    }
    EXPECT_EQ(GrpDrawLog16()[0].entry.targetSlot, 0);
    EXPECT_EQ(GrpDrawLog16()[1].entry.targetSlot, -1);
}

// The low byte of the effect word is the kind and the parameters lie above it. A transition of
// style 2 at step 36 is 1 | 2 << 8 | 36 << 16 = 0x00240201, and an iris of 200 is 4 | 200 << 8 =
// 0xC804.
TEST_F(G2Queue, EffectsQueueTheirKindAndParameterInTheEffectWord) {
    static constexpr KezRect kLeft{0, 0, 320, 480};
    static constexpr GrpColor kColour{1, 2, 3};
    GrpStartTransition(2, 36, 547);
    GrpDrawIris(200, &kColour, 5);
    GrpDrawBarWipe(64, &kColour, 6);
    GrpSetClipRectQueued(-1, &kLeft, 0);
    const auto log = GrpDrawLog16();
    // The log keeps the order of the calls, not of the layers: the transition on layer 547 comes
    // first and the clip on layer 0 last.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].entry.effect, 0x00240201u);
    EXPECT_EQ(log[0].layer, 547);
    EXPECT_EQ(log[1].entry.effect, 0x0000C804u);
    EXPECT_EQ(std::tie(log[1].entry.red, log[1].entry.green, log[1].entry.blue), std::make_tuple(1, 2, 3));
    EXPECT_EQ(log[2].entry.effect, 0x00004005u);
    EXPECT_EQ(log[3].entry.effect, GRP_EFFECT_CLIP);
    // A clip order carries its target in sourceSlot, here -1 for the screen, and its rectangle in
    // destination.
    EXPECT_EQ(log[3].entry.sourceSlot, -1);
    EXPECT_TRUE(Same(log[3].entry.destination, kLeft));
}

// Growing throws away what was queued so far, which is why that frame has to be skipped: it would
// show just the orders that came after the growth.
TEST_F(G2Queue, TheOrderAfterAFullBufferGrowsItAndThatFrameIsNotDrawn) {
    for (int i = 0; i < GRP_ORDER_START_CAPACITY; ++i) GrpDrawSprite(10, 10, 3, &k33x20, i % GRP_LAYER_COUNT);
    EXPECT_EQ(GrpDrawLog16().size(), 1500u);
    EXPECT_EQ(g_grpDrawSkip, 0);
    // The centre of 77 sets this order apart: its left edge is 77 - 16 = 61, while the 1500 before
    // it start at -6.
    GrpDrawSprite(77, 10, 3, &k33x20, 4);
    EXPECT_EQ(GrpOrderCapacity(), 2500);
    EXPECT_EQ(g_grpDrawSkip, 1);
    ASSERT_EQ(GrpDrawLog16().size(), 1u) << "the 1501st order is the first of the new buffer";
    EXPECT_EQ(GrpDrawLog16()[0].entry.destination.left, 61);
    // The layer lists must start again in the new buffer; a head still pointing into the old one
    // would lead the flush to discarded orders.
    EXPECT_EQ(GrpLayerHead16(4), &GrpDrawLog16()[0]);

    // The next update has room for all of them.
    GrpResetOrder();
    // The test clears the skip flag by hand, so that the last check shows whether the second round
    // sets it again.
    g_grpDrawSkip = 0;
    // Exactly 2500 orders fill the grown buffer to the brim without another growth, even though
    // they all go on one layer.
    for (int i = 0; i < 2500; ++i) GrpDrawSprite(10, 10, 3, &k33x20, 1);
    EXPECT_EQ(GrpDrawLog16().size(), 2500u);
    EXPECT_EQ(g_grpDrawSkip, 0);
}

// --- the flush --------------------------------------------------------------------------------

using G2Flush = FrontEnd16;

// Slot 3 is queued last but lies on layer 2, so the layer 5 sprites cover it at (5, 5). Its second
// copy at (25, 5) has nothing above it and proves that layer 2 was drawn at all.
TEST_F(G2Flush, LayersDrawFromTheLowestAndEachInTheOrderQueued) {
    static constexpr KezRect k10{0, 0, 10, 10};
    Plane(1, 10, 10, 0x1111);
    Plane(2, 10, 10, 0x2222);
    Plane(3, 10, 10, 0x3333);
    GrpDrawSprite(5, 5, 1, &k10, 5);
    GrpDrawSprite(5, 5, 2, &k10, 5);
    GrpDrawSprite(5, 5, 3, &k10, 2);
    GrpDrawSprite(25, 5, 3, &k10, 2);
    DrawFrame();
    EXPECT_EQ(ScreenAt(5, 5), 0x2222);
    EXPECT_EQ(ScreenAt(25, 5), 0x3333);
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_EQ(presenter.lastFrame[5 * 640 + 5], 0x2222) << "the work surface is what is shown";
}

// Plane 0 is target and source in the same flush. This works because the sprite goes into it on
// layer 0, before layer 10 copies the plane to the screen.
TEST_F(G2Flush, OrdersComposeIntoPlaneZeroWhoseBlackStaysTransparentOnTheScreen) {
    static constexpr KezRect kSmall{0, 0, 16, 16}, kWhole{0, 0, 640, 480}, kFull{0, 0, 640, 480};
    static constexpr GrpColor kGrey{128, 128, 128};
    // The plane is filled with black and keyed on black, so whatever nothing is drawn on lets the
    // grey fill through.
    Plane(0, 640, 480, 0, 1);
    Plane(1, 16, 16, 0x1234);
    g_grpRenderState.targetPlane = 0;
    GrpDrawSprite(100, 100, 1, &kSmall, 0);
    // The target holds until it is changed. Left at 0, the fill and the final copy would also go
    // into the plane instead of the screen.
    g_grpRenderState.targetPlane = -1;
    GrpFillRect(&kFull, 128, &kGrey, 5);
    GrpDrawSprite(320, 240, 0, &kWhole, 10);
    DrawFrame();
    EXPECT_EQ(ScreenAt(100, 100), 0x1234);
    EXPECT_EQ(ScreenAt(300, 300), GrpPresentation().MakeColor(128, 128, 128));
}

// A queued clip takes effect at its place in the flush: the red fill before it on layer 0 reaches
// the whole screen, and the blue one on layer 5 just the left half.
TEST_F(G2Flush, AQueuedClipRectangleHoldsForWhatFollowsAndForLaterFramesUntilChanged) {
    static constexpr KezRect kFull{0, 0, 640, 480}, kLeft{0, 0, 320, 480}, kRight{320, 0, 640, 480};
    static constexpr GrpColor kBlue{0, 0, 255};
    const uint16_t red = GrpPresentation().MakeColor(255, 0, 0),
                   blue = GrpPresentation().MakeColor(0, 0, 255);
    GrpFillRect(&kFull, 128, &kRed, 0);  // before the clip on its layer
    GrpSetClipRectQueued(-1, &kLeft, 0);
    GrpFillRect(&kFull, 128, &kBlue, 5);
    DrawFrame();
    EXPECT_EQ(CountOnScreen(blue, kLeft), 320 * 480);
    EXPECT_EQ(CountOnScreen(red, kRight), 320 * 480);

    // Resetting the queue drops the clip order, but not the clip rectangle it has already set on
    // the screen.
    GrpResetOrder();
    GrpFillRect(&kFull, 128, &kBlue, 5);
    DrawFrame();
    EXPECT_EQ(CountOnScreen(blue), 320 * 480) << "still clipped in the next frame";

    GrpResetOrder();
    // Nothing lifts the clip by itself, so the full screen has to be queued as a clip rectangle to
    // get the right half back.
    GrpSetClipRectQueued(-1, &kFull, 0);
    GrpFillRect(&kFull, 128, &kBlue, 5);
    DrawFrame();
    EXPECT_EQ(CountOnScreen(blue), 640 * 480);
}

TEST_F(G2Flush, IrisAndBarWipeCoverByTheirParameterAndAboveOneHundredTwentyEightAll) {
    static constexpr GrpColor kGreen{0, 255, 0};
    const uint16_t green = GrpPresentation().MakeColor(0, 255, 0);
    const struct {
        std::function<void()> queue;
        // Counted in pixels. The bar wipe works in bands of 8 rows, 60 of them on the screen; 32
        // of 128 is a quarter, so 2 rows of each band are covered, 76800 pixels in all.
        int covered;
    } cases[] = {
        {[] { GrpDrawIris(200, &kGreen, 3); }, 640 * 480},
        {[] { GrpDrawIris(0, &kGreen, 3); }, 0},
        {[] { GrpDrawBarWipe(128, &kGreen, 3); }, 640 * 480},
        {[] { GrpDrawBarWipe(32, &kGreen, 3); }, 640 * 60 * 2},  // rows 0 and 4 of every band
        {[] { GrpDrawBarWipe(0, &kGreen, 3); }, 0},
    };
    for (const auto& c : cases) {
        // The queue outlives a flush, so the previous case's cover would be drawn again without
        // this. The cases that expect 0 also rely on DrawFrame clearing the screen of the cover
        // before them.
        GrpResetOrder();
        c.queue();
        DrawFrame();
        EXPECT_EQ(CountOnScreen(green), c.covered);
    }
}

TEST_F(G2Flush, ASoftTurnOfAQuarterClockwiseTurnsTheTopEdgeToTheRight) {
    static constexpr KezRect k16{0, 0, 16, 16};
    const KezSurface16& p = Plane(1, 16, 16, 0x0400);
    // One row in a second colour makes the direction of the turn visible: turned the other way it
    // would end up as the leftmost column.
    KezFillSurface16(p, {0, 0, 16, 1}, 0xF800);  // the top row
    GrpDrawSpriteRotScaleSoft(100, 100, std::numbers::pi_v<float> / 2, 1.0f, 1, &k16, 0);
    DrawFrame();
    // The picture covers 92..107 both ways; its top row is now the rightmost column, but for its
    // first pixel, which the 16.16 walk (turned by 1.57, not a whole quarter) wraps round to the
    // other corner of that edge.
    int right = 0, elsewhere = 0;
    for (int y = 92; y < 108; ++y)
        for (int x = 92; x < 108; ++x) (x == 107 ? right : elsewhere) += ScreenAt(x, y) == 0xF800;
    // 15 and 1 together make the 16 pixels of the top row, so none of them is lost or drawn twice.
    EXPECT_EQ(right, 15);
    EXPECT_EQ(elsewhere, 1);
    EXPECT_EQ(ScreenAt(92, 92), 0xF800);
}

// An angle of exactly 0 is queued as a stretch instead of a turn, and that blit accepts a source
// with left and right swapped.
TEST_F(G2Flush, ASoftTurnByExactlyNothingIsAStretchedCopyAndMayMirror) {
    static constexpr KezRect kMirrored{16, 0, 0, 16};
    const KezSurface16& p = Plane(1, 16, 16, 0);
    // Column x holds the value x + 1, so a pixel on the screen tells which column it came from.
    // Drawn mirrored at double size, 84 shows 16 and 115 shows 16 - 31 / 2 = 1.
    for (int x = 0; x < 16; ++x) KezFillSurface16(p, {x, 0, x + 1, 16}, static_cast<uint16_t>(x + 1));
    GrpDrawSpriteRotScaleSoft(100, 100, 0.0f, 2.0f, 1, &kMirrored, 0);
    DrawFrame();
    // Doubled about (100, 100): 84..115, the picture's last column first.
    for (int x = 84; x < 116; ++x) EXPECT_EQ(ScreenAt(x, 100), 16 - (x - 84) / 2) << x;
    EXPECT_EQ(GrpDrawLog16().front().entry.type, KEZ_ENTRY_STRETCH);
}

// --- the device and the planes ----------------------------------------------------------------

using G2Device = FrontEnd16;

TEST_F(G2Device, InitTwiceMakesThePresentationOnceAndAFailedInitMayBeRetried) {
    // The fixture's SetUp has already called GrpInit, so this is the second call: it reports
    // success and creates nothing new.
    EXPECT_EQ(GrpInit(nullptr, 0), 1);
    EXPECT_EQ(presenter.creations, 1);
    GrpTerm();
    EXPECT_EQ(presenter.releases, 1);
    presenter.refuseCreate = true;
    EXPECT_EQ(GrpInit(nullptr, 1), 0);
    // A refused creation leaves no surface behind, which is how the front end can tell that it
    // still has to create one.
    EXPECT_EQ(GrpPresentation().GetSurface(), nullptr);
    presenter.refuseCreate = false;
    // A failed set-up must not leave the front end thinking it has a screen.
    ASSERT_EQ(GrpInit(nullptr, 0), 1);
    // The refused attempt is not counted, so the two are the fixture's creation and the retry.
    EXPECT_EQ(presenter.creations, 2);
    // The new presentation starts with the full screen as its clip rectangle and the screen as the
    // target.
    KezRect clip;
    GrpPresentation().GetClipRect(&clip);
    EXPECT_TRUE(Same(clip, {0, 0, 640, 480}));
    EXPECT_EQ(g_grpRenderState.targetPlane, -1);
}

// Planes live apart from the screen surface, so a mode switch needs no reloading of pictures.
TEST_F(G2Device, TheScreenModeSwitchKeepsThePlanesAndGdiModeIsAFullScreenMatter) {
    Plane(5, 4, 4, 0x5555);
    // In a window the request is ignored rather than kept for later, so it has to be made again
    // after the switch to full screen.
    GrpSetGdiMode(1);
    EXPECT_EQ(GrpGetGdiMode(), 0) << "in a window";
    ASSERT_EQ(GrpToggleFullscreen(), 1);
    EXPECT_EQ(GrpIsFullscreen(), 1);
    EXPECT_EQ(presenter.params.fullScreen, 1);
    // (3, 3) is the last pixel of the 4 x 4 plane.
    EXPECT_EQ(At(*GrpPresentation().GetPlane(5)->GetSurface(), 3, 3), 0x5555);
    GrpSetGdiMode(1);
    EXPECT_EQ(GrpGetGdiMode(), 1);
    GrpSetGdiMode(0);
    presenter.refuseCreate = true;
    // When the presenter refuses the new mode, the switch reports 0 to its caller.
    EXPECT_EQ(GrpToggleFullscreen(), 0);
}

struct G2Loads : FrontEnd16 {
    KezArc archive;
    void SetUp() override {
        // The base goes first: it sets up the fresh directory that the archive is written to and
        // the presentation whose planes take the pictures.
        FrontEnd16::SetUp();
        std::vector<uint8_t> bytes;
        std::string error;
        // Three different values in one row, with black at one end and white at the other, show
        // both mirroring and which pixel was read.
        const std::vector<uint16_t> pixels{0x0000, 0x1234, 0xFFFF};
        ASSERT_TRUE(
            kezpack::BuildArchive({{"low_abc.keh", kezpack::EncodeKeh(3, 1, pixels.data())}}, &bytes, &error))
            << error;
        testkit::WriteFileBytes("Plink.kez", bytes.data(), bytes.size());
        ASSERT_EQ(archive.Open("Plink.kez"), 1);
        GrpSetDataArchive(&archive);
    }
    void TearDown() override {
        // The front end holds a pointer to the fixture's archive, so it is detached before the
        // front end is shut down and the member destroyed.
        GrpSetDataArchive(nullptr);
        FrontEnd16::TearDown();
    }
    static const CKezDD16Plane& PlaneAt(int slot) { return *GrpPresentation().GetPlane(slot); }
    static uint16_t PixelOf(int slot, int x) { return At(*PlaneAt(slot).GetSurface(), x, 0); }
};

TEST_F(G2Loads, PicturesLoadIntoThePlaneOfTheirSlotKeyedMirroredOrAsStored) {
    // The archive finds low_abc.keh whatever the case of the name asked for, while the plane keeps
    // the caller's spelling with the extension added. The final 1 asks for the black colour key.
    ASSERT_EQ(GrpLoadTexture(7, "grp", "LOW_ABC", 1), 1);
    EXPECT_STREQ(PlaneAt(7).GetFileName(), "LOW_ABC.keh");
    EXPECT_EQ(PlaneAt(7).HasColorKey(), 1);
    EXPECT_EQ(PixelOf(7, 1), 0x1234);

    // The last two arguments are the colour key, off here, and the mirroring, on. The stored row
    // 0x0000, 0x1234, 0xFFFF must come out reversed.
    ASSERT_EQ(GrpLoadTextureMirrored(8, "", "low_abc", 0, 1), 1);
    EXPECT_EQ(PlaneAt(8).HasColorKey(), 0);
    EXPECT_EQ(std::vector<uint16_t>({PixelOf(8, 0), PixelOf(8, 1), PixelOf(8, 2)}),
              std::vector<uint16_t>({0xFFFF, 0x1234, 0x0000}));
    // A mirrored picture ends up in system memory although this call has no argument to ask for
    // it.
    EXPECT_EQ(PlaneAt(8).GetLoadDesc().systemMemory, 1);

    ASSERT_EQ(GrpLoadTextureSys(9, "", "low_abc", 0, 1), 1);
    EXPECT_EQ(PlaneAt(9).GetLoadDesc().systemMemory, 1);
    EXPECT_EQ(PlaneAt(9).GetLoadDesc().mirror, 0);
    EXPECT_EQ(PixelOf(9, 0), 0x0000);

    GrpReleaseAllTextures();
    for (int slot : {7, 8, 9}) EXPECT_EQ(PlaneAt(slot).GetSurface(), nullptr);
}

TEST_F(G2Loads, AFailedLoadLeavesTheSlotEmptyAndSlotsBeyondThePlanesLoadNothing) {
    ASSERT_EQ(GrpLoadTexture(7, "", "low_abc", 0), 1);
    // The failed load must also drop the picture already in the slot; otherwise the old one would
    // go on being drawn under the new name.
    EXPECT_EQ(GrpLoadTexture(7, "", "missing", 0), 0);
    EXPECT_EQ(PlaneAt(7).GetSurface(), nullptr);
    EXPECT_TRUE(Reported("missing.keh"));

    // The slot is filled again, so that finding it empty afterwards is due to the overlong name
    // and not to the failure before.
    ASSERT_EQ(GrpLoadTexture(7, "", "low_abc", 0), 1);
    EXPECT_EQ(GrpLoadTexture(7, "", std::string(300, 'a').c_str(), 0), 0);
    EXPECT_EQ(PlaneAt(7).GetSurface(), nullptr);
    EXPECT_EQ(GrpLoadTexture(7, "", nullptr, 0), 0);

    // Valid slots run from 0 to 699, so -1 and 700 are the first ones out of range on either side.
    for (int slot : {-1, 700}) EXPECT_EQ(GrpLoadTexture(slot, "", "low_abc", 0), 0);
    EXPECT_EQ(GrpCreatePlane(700, 8, 8, 0), 0);
}

}  // namespace
