// The playfield's pictures as queued: cells by kind, the grey look, the blocks' hit animations,
// the giants' swing and hover, the moving objects and the backing's depth mask.
#include <gtest/gtest.h>

#include "VisKit.h"
#include "src/play/CellKind.h"
#include "src/play/PlayfieldDraw.h"

namespace {

using playkit::MapBuilder;
using viskit::SourceOf;

// Bubble pictures are queued under slot 33 plus the colour, so red orders are looked up in slot
// 37.
constexpr int kRed = 4;  // 'r' on the test boards

// Drawing only queues orders in a log, which the tests search by slot or by command. The log keeps
// growing until GrpResetOrder, so a test that looks at one drawing among several clears it before
// each.
struct PlayfieldDrawTest : viskit::VisTest {
    // A red bubble in row 1, column 0, hanging from the ceiling blocks of row 0.
    void StartRed(int gameType = kGame1PPuzzle) {
        Start(gameType, MapBuilder(2).Rows({"# # # # # # #", "r . . . . . . ."}));
    }
    // Column first, then row. The reference is to the live cell, so a test can set counters
    // between drawings and read back what the drawing changed.
    BubbleCell& Cell(int c, int r) { return Field().grid.At(c, r); }
    // The render state is global: a depth test or additive blend left on would carry over into
    // whatever is drawn next. The checks cover depth off, depth value 100 and normal blending.
    static void ExpectRenderStateReset() {
        EXPECT_EQ(g_grpRenderState.depth, GRP_DEPTH_OFF);
        EXPECT_EQ(g_grpRenderState.depthValue, 100.0f);
        EXPECT_EQ(g_grpRenderState.blend, GRP_BLEND_NORMAL);
    }
};

TEST_F(PlayfieldDrawTest, ACellShowsThroughTheBackingsDepthOnItsLayerAndAboveTheRoundsEndOnceLost) {
    StartRed();
    Field().grid.DrawCells();
    auto red = OfSlot(33 + kRed);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].layer, kCellLayer);
    // The backing writes depth 200, so an equal test at 200 shows the cell only where that value
    // still stands, not where a mask left 150.
    EXPECT_EQ(red[0].depth, GRP_DEPTH_EQUAL);
    EXPECT_EQ(red[0].command.z, 200.0f);
    // Column 0 of a full row: x 256, y 256 in the field; layout 2 has its origin at (-2032, -2944).
    EXPECT_EQ(red[0].command.kind, KEZ_SPRITE_POINT);
    // Field units are sixteenths of a pixel: 256 / 16 = 16, the origin adds -2032 / 16 = -127, and
    // the screen's 320 gives 209. Vertically 16 - 184 + 240 = 72.
    EXPECT_EQ(red[0].command.x, 209.0f);
    EXPECT_EQ(red[0].command.y, 72.0f);
    EXPECT_EQ(OfSlot(73).size(), 7u) << "the ceiling blocks of row 0";
    ExpectRenderStateReset();

    // Without the reset, index 0 below would still be the order of the first drawing, on the
    // ordinary layer.
    GrpResetOrder();
    g_stage.lost = 1;
    Field().grid.DrawCells();
    EXPECT_EQ(OfSlot(33 + kRed)[0].layer, kLostCellLayer);
}

TEST_F(PlayfieldDrawTest, TheBattlesCeilingRowIsNotDrawn) {
    StartRed(kGame2PBattle);
    Field().grid.DrawCells();
    EXPECT_TRUE(OfSlot(73).empty());
    // The red bubble is still queued, so the empty slot 73 means the blocks were left out and not
    // that nothing was drawn.
    EXPECT_EQ(OfSlot(33 + kRed).size(), 1u);
}

TEST_F(PlayfieldDrawTest, AGreyCellStandsStillUnshakenInItsGreyFrame) {
    StartRed();
    // 32 units are 2 px, enough to tell shaken cells from still ones below.
    Field().shakeX = 32;
    BubbleCell& grey = Cell(0, 1);
    grey.grey = 1;
    grey.frame = 2;
    grey.frameTimer = 0;  // would step on now
    // Several drawings, because an animation that was only delayed by one would pass a single
    // check.
    for (int i = 0; i < 5; ++i) {
        GrpResetOrder();
        Field().grid.DrawCells();
    }
    EXPECT_EQ(grey.frame, 2);
    const auto red = OfSlot(33 + kRed);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(SourceOf(red[0]), (KezRect{96, 0, 128, 32}));
    EXPECT_EQ(red[0].command.x, 209.0f) << "no shake";
    // The blocks have no grey look: they shake by the field's 2 px (row 0 is shifted: x 512).
    EXPECT_EQ(OfSlot(73)[0].command.x, 227.0f);
}

TEST_F(PlayfieldDrawTest, AQuadBlockQuarterFlashesFor24FramesWithOneSoundPerHit) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #"}).Quarter(3, 1, 2));
    BubbleCell& quad = Cell(3, 1);
    ASSERT_EQ(quad.kind, kKindQuadBlock);
    // Zero in a quarter's counter stands for a fresh hit. The drawing itself advances the counter,
    // so the flash lasts a number of drawings, not a span of time.
    quad.quarterCounter[2] = 0;
    int flashing = 0;
    // 40 drawings run past the 24 of the flash, so the remaining 16 show that it ends and stays
    // off.
    for (int frame = 0; frame < 40; ++frame) {
        GrpResetOrder();
        Field().grid.DrawCells();
        const auto flash = OfSlot(78);
        if (!flash.empty()) {
            ++flashing;
            EXPECT_EQ(flash[0].blend, GRP_BLEND_ADD);
        }
        EXPECT_EQ(OfSlot(77).size(), 1u) << "the filled quarter";
        ExpectRenderStateReset();
    }
    EXPECT_EQ(flashing, 24);
    EXPECT_EQ(events.CountSound(33), 1);
    EXPECT_EQ(quad.quarterCounter[2], 24) << "it waits at 24 for the next contact";

    // Only the counter is set again. The event log is not cleared, so the second hit brings the
    // total to 2.
    quad.quarterCounter[2] = 0;
    GrpResetOrder();
    Field().grid.DrawCells();
    EXPECT_EQ(events.CountSound(33), 2);
}

TEST_F(PlayfieldDrawTest, AStepBlockStandsIdleUntilHitThenPressesFor59FramesAndAHitRestartsIt) {
    Start(kGame1PPuzzle, MapBuilder(2).Rows({"# # # # # # #", ". . . U . . . ."}));
    BubbleCell& step = Cell(3, 1);
    ASSERT_EQ(step.kind, kKindStepUp);
    // Draws the field the given number of times and counts the drawings that show the pressed
    // picture. The log is cleared before each drawing, so afterwards it holds the last one only.
    auto pressedFrames = [&](int frames) {
        int pressed = 0;
        for (int i = 0; i < frames; ++i) {
            GrpResetOrder();
            Field().grid.DrawCells();
            const auto block = OfSlot(75);
            if (!block.empty() && SourceOf(block[0]) == KezRect{72, 0, 112, 40}) ++pressed;
        }
        return pressed;
    };
    EXPECT_EQ(pressedFrames(10), 0);
    EXPECT_EQ(OfSlot(75).size(), 1u);
    EXPECT_EQ(events.CountSound(34), 0) << "a block read from the map starts idle";

    step.quarterCounter[0] = 0;
    EXPECT_EQ(pressedFrames(80), 59);
    // Unlike the quad block's counter, which stays at its end value, this one returns to -1, the
    // idle value.
    EXPECT_EQ(step.quarterCounter[0], -1);
    EXPECT_EQ(events.CountSound(34), 1);

    step.quarterCounter[0] = 0;
    EXPECT_EQ(pressedFrames(30), 30);
    // After 30 drawings 29 pressed ones would remain; counting 59 again proves that the hit
    // restarted the press. Each of the three hits so far has its own sound.
    step.quarterCounter[0] = 0;  // a new contact mid-press
    EXPECT_EQ(pressedFrames(80), 59) << "the press starts over";
    EXPECT_EQ(events.CountSound(34), 3);
}

// The expected directions follow angle / 0x20000 + 4, modulo 8: 0x40000 gives 2 + 4 = 6, and
// 0x80000 gives 4 + 4 = 8, which wraps to 0.
struct GiantCase {
    int angle, direction, side;
};

TEST_F(PlayfieldDrawTest, AKnockedGiantLeansAwayFromTheKnock) {
    StartRed();
    for (const GiantCase c : {GiantCase{0, 4, 0}, GiantCase{-0x20000, 3, 1}, GiantCase{0x40000, 6, 1},
                              GiantCase{0x80000, 0, 0}}) {
        // The giant is a local cell outside the grid, new for each case, so no swing state passes
        // from one angle to the next.
        BubbleCell giant{};
        giant.kind = kKindGiantCentreFirst + 2;
        giant.hoverPhase = 50;
        giant.swingRequest = 1;
        giant.swingAngle = c.angle;
        GrpResetOrder();
        DrawGiantBubble(giant, Field(), 2048, 2000, kGiantLayer);
        EXPECT_EQ(giant.swingDirection, c.direction) << c.angle;
        EXPECT_EQ(giant.swingSide, c.side) << c.angle;
        // The drawing that takes up the request already shows step 0 of the swing. The sizes come
        // from the step function, so this check follows changes to its values.
        const SwingStep first = GiantSwingStep(c.direction, 0);
        EXPECT_EQ(giant.scaleX, first.width);
        EXPECT_EQ(giant.scaleY, first.height);
    }
    // Direction 4 leans right by up to 10 px and back while it squashes round 96 x 96.
    EXPECT_EQ(GiantSwingStep(4, 9).x, 160);
    EXPECT_EQ(GiantSwingStep(4, 19).x, 0);
    EXPECT_EQ(GiantSwingStep(4, 29).width, 96);
    // Offsets are in field units and y grows downwards, so -96 is 6 px up.
    EXPECT_EQ(GiantSwingStep(2, 5).y, -96);
}

TEST_F(PlayfieldDrawTest, AGiantKnockedAtHoverPhase10HopsFor19DrawingsAndRestsAt83) {
    StartRed();
    BubbleCell giant{};
    giant.kind = kKindGiantCentreFirst;
    giant.hoverPhase = 10;
    giant.swingRequest = 1;
    // at(0) throws when the giant queued no picture, which fails the test instead of reading past
    // an empty list.
    auto face = [] { return SourceOf(OfSlot(68).at(0)); };
    GrpResetOrder();
    DrawGiantBubble(giant, Field(), 2048, 2000, kGiantLayer);
    // The drawing that takes the request jumps to 1280 and advances in the same call, hence 8
    // more.
    EXPECT_EQ(giant.hoverPhase, 1288) << "the hop starts at 1280";
    EXPECT_TRUE(giant.hopping);
    // These 18 drawings and the one above make 19. Either of the two hop faces is accepted, so the
    // test does not fix the rhythm in which they alternate.
    for (int i = 2; i <= 19; ++i) {
        GrpResetOrder();
        DrawGiantBubble(giant, Field(), 2048, 2000, kGiantLayer);
        const KezRect f = face();
        EXPECT_TRUE((f == KezRect{160, 0, 240, 56} || f == KezRect{160, 56, 240, 112}))
            << "hop face, drawing " << i;
    }
    EXPECT_TRUE(giant.hopping);
    GrpResetOrder();
    DrawGiantBubble(giant, Field(), 2048, 2000, kGiantLayer);
    EXPECT_FALSE(giant.hopping);
    EXPECT_EQ(face(), (KezRect{80, 64, 160, 128})) << "the 20th drawing rests with face 3";
    // The phase neither stays in the hop's range above 1280 nor returns to the 10 it had before
    // the knock.
    EXPECT_EQ(giant.hoverPhase, 83);
}

TEST_F(PlayfieldDrawTest, TheBackingDarkensTheFieldAndWritesTheDepthTheCellsTestFor) {
    StartRed();
    g_stage.course = 0;  // practice: the plain backing
    Field().DrawBacking();
    auto fills = LogWhere([](const DrawOrder& e) { return e.command.kind == KEZ_SPRITE_FILL; });
    ASSERT_EQ(fills.size(), 1u);
    const DrawOrder& b = fills[0];
    EXPECT_EQ(b.layer, kBackingLayer);
    EXPECT_EQ(b.depth, GRP_DEPTH_TEST_WRITE);
    // This must equal the depth the cells are drawn with, 200; changing one without the other
    // would make the cells vanish.
    EXPECT_EQ(b.command.cornerZ[0], 200.0f);
    EXPECT_EQ(b.command.cornerAlpha[0], 0.5f);
    // Layout 2's rectangle (-127, -184, 256 x 384) on the screen.
    EXPECT_EQ(b.command.cornerX[0], 192.0f);
    EXPECT_EQ(b.command.cornerY[0], 56.0f);
    // Corner 2 lies opposite corner 0: 192 + 256 = 448 and 56 + 384 = 440.
    EXPECT_EQ(b.command.cornerX[2], 448.0f);
    EXPECT_EQ(b.command.cornerY[2], 440.0f);
    ExpectRenderStateReset();

    GrpResetOrder();
    g_stage.course = 1;
    g_stage.area = 17;  // course 1's one opaque area
    Field().DrawBacking();
    // The backing is the last order even when a mask is queued ahead of it, so back() finds it in
    // both cases.
    EXPECT_EQ(Log().back().command.cornerAlpha[0], 1.0f);
}

TEST_F(PlayfieldDrawTest, ASpecialStagesMaskWritesANearerDepthBeforeTheBacking) {
    StartRed();
    g_stage.specialStage = 4;
    Field().DrawBacking();
    const auto log = Log();
    // The order matters: with 150 already in the depth buffer, the backing's 200 is rejected
    // inside the mask, and cells testing for 200 do not show there.
    ASSERT_EQ(log.size(), 2u);
    const DrawOrder& mask = log[0];
    EXPECT_EQ(mask.blend, GRP_BLEND_ADD) << "black added: nothing shows";
    EXPECT_EQ(mask.depth, GRP_DEPTH_TEST_WRITE);
    EXPECT_EQ(mask.command.cornerZ[0], 150.0f);
    // (1792, 0, 512, 3456) from the origin (-2032, -2944).
    EXPECT_EQ(mask.command.cornerX[0], 304.0f);
    EXPECT_EQ(mask.command.cornerY[0], 56.0f);
    EXPECT_EQ(mask.command.cornerX[2], 336.0f);
    // The height is 3456 / 16 = 216 px, and 56 + 216 = 272. The width is 512 / 16 = 32 px, from
    // 304 to 336.
    EXPECT_EQ(mask.command.cornerY[2], 272.0f);
    EXPECT_EQ(log[1].command.cornerZ[0], 200.0f);
    ExpectRenderStateReset();
}

TEST_F(PlayfieldDrawTest, ABombDrawnWithTheAlternateTableFlickersThroughItsOwnFrames) {
    // The alternate table has six entries, the bomb 43: its own table keeps every index in range.
    BubbleCell bomb{};
    bomb.kind = kKindColourBomb;
    bomb.frameTimer = -2;
    bomb.scaleX = bomb.scaleY = kScaleOne;
    // 200 drawings pass through the bomb's 43 entries more than once if each lasts only a few
    // drawings, so the wrap at the end is exercised too.
    for (int i = 0; i < 200; ++i) {
        DrawBubbleSprite(bomb, nullptr, 0, 0, kPoolLayer, 128, true);
        ASSERT_LT(bomb.frame, 43);
    }
    GrpResetOrder();
    // The frame number keeps whatever the loop left; resetting the timer alone has to bring back
    // the start of the sequence.
    bomb.frameTimer = -2;
    std::vector<int> lefts;
    for (int i = 0; i < 6; ++i) {
        DrawBubbleSprite(bomb, nullptr, 0, 0, kPoolLayer, 128, true);
        // The log is not cleared between these drawings, so the newest order is at its end.
        lefts.push_back(SourceOf(Log().back()).left);
    }
    EXPECT_EQ(lefts, (std::vector<int>{0, 0, 0, 32, 0, 0}));
}

TEST_F(PlayfieldDrawTest, MovingObjectsByType) {
    StartRed();
    CBubblePool& pool = Field().pool;
    MovingBubble& block = pool.objects[0];
    Field().InitBlockBreak(block, Cell(1, 0));
    block.counter = 20;
    MovingBubble& sparkle = pool.objects[1];
    Field().InitSparkle(sparkle, Cell(0, 1));
    sparkle.counter = 5;
    MovingBubble& broken = pool.objects[2];
    Field().InitGiantBreak(broken, 1000, 2000, 0);
    MovingBubble& attack = pool.objects[3];
    Field().InitAttackBubble(attack, 2, kRed);
    attack.x = 1000;
    // One call draws all four objects. The grid is not drawn here, so the ceiling blocks add
    // nothing to slot 73 below.
    pool.Draw();

    const auto blocks = OfSlot(73);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].command.cornerX[1] - blocks[0].command.cornerX[0], 12.0f)
        << "(32 - 20) / 32 of 32 px";
    EXPECT_EQ(blocks[0].command.alpha, 96.0f / 128.0f);
    // The attack bubble was given red as well, so the slot alone might not single out the sparkle;
    // its layer does.
    const auto sparkles = LogWhere([](const DrawOrder& e) { return e.slot == 33 + kRed && e.layer == 93; });
    EXPECT_EQ(sparkles.size(), 1u) << "a sparkle sinks a layer a frame";
    // A single drawing moves it by 32 and 8 units, 2 px and half a pixel, so drawing twice in a
    // frame would double its speed.
    EXPECT_EQ(broken.x, 1032) << "the drawing carries the giant's break";
    EXPECT_EQ(broken.y, 2008);
    EXPECT_EQ(OfSlot(68).size(), 1u);
    EXPECT_EQ(OfSlot(81).size(), 1u) << "a rising attack bubble shows its target ring";
}

}  // namespace
