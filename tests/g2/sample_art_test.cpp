// The sample archive holds every picture the 16-bit build asks for: each texture set and each
// character's pictures as the 16-bit build loads them, and every whole-screen background its
// tables can name. Each loads into its plane, and a picture kept in system memory to be turned in
// software has sides that are powers of two.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "g2/G2Kit.h"
#include "kezlib/KezArc.h"
#include "src/base/GameBuild.h"
#include "src/base/TextureSets.h"
#include "src/dd16/WholeScreenBG.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CharacterArt.h"
#include "src/play/InGameSlots.h"
#include "src/play/MatchHud.h"
#include "src/play/PlayfieldDraw.h"
#include "src/play/StageFrame.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"
#include "src/play/StageBG.h"
#include "src/screens/RouteMap.h"
#include "src/screens/TitleSetSlots.h"
#include "testkit/Samples.h"

namespace {

struct G2SampleArt : g2test::FrontEnd16 {
    KezArc archive;
    void SetUp() override {
        FrontEnd16::SetUp();
        ASSERT_TRUE(GameIs16Bit());
        ASSERT_TRUE(testkit::CopySample("Plink.kez"));
        ASSERT_EQ(archive.Open("Plink.kez"), 1);
        GrpSetDataArchive(&archive);
        g_stage = CStage{};
    }
    void TearDown() override {
        GrpSetDataArchive(nullptr);
        FrontEnd16::TearDown();
    }
    // The planes loaded for software turns whose sides are not powers of two.
    static std::vector<std::string> TurnedPlanesOfOtherSizes() {
        std::vector<std::string> odd;
        for (int slot = 0; slot < GRP_TEXTURE_SLOT_COUNT; ++slot) {
            const CKezDD16Plane& plane = *GrpPresentation().GetPlane(slot);
            if (plane.GetSurface() && plane.GetFileName() && plane.GetLoadDesc().systemMemory &&
                !(std::has_single_bit(static_cast<uint32_t>(plane.GetWidth())) &&
                  std::has_single_bit(static_cast<uint32_t>(plane.GetHeight()))))
                odd.push_back(plane.GetFileName());
        }
        return odd;
    }
};

TEST_F(G2SampleArt, EveryTextureSetOfThe16BitBuildLoads) {
    const struct {
        const char* set;
        int (*load)();
    } sets[] = {
        {"game", LoadGameTextures},          {"title", LoadTitleTextures},
        {"option", LoadOptionTextures},      {"map", LoadMapTextures},
        {"flow", LoadFlowTextures},          {"congratulations", LoadCongratsTextures},
        {"game over", LoadGameOverTextures}, {"challenge result", LoadChallengeResultTextures},
    };
    for (const auto& s : sets) {
        GrpReleaseAllTextures();
        EXPECT_EQ(s.load(), 1) << s.set << "\n" << ReportBody();
        EXPECT_EQ(TurnedPlanesOfOtherSizes(), std::vector<std::string>{}) << s.set;
    }
    for (int gameType : {kGame1PPuzzle, kGameCpuBattle, kGame2PBattle, kGameChallenge}) {
        g_stage.gameType = gameType;
        GrpReleaseAllTextures();
        EXPECT_EQ(LoadSelectTextures(gameType == kGame2PBattle), 1)
            << "player select, game type " << gameType << "\n"
            << ReportBody();
        EXPECT_EQ(TurnedPlanesOfOtherSizes(), std::vector<std::string>{}) << "player select";
    }
    for (int character = 0; character < 10; ++character) {
        for (int letter : {0, 1}) EXPECT_EQ(LoadNextOpponentTextures(character, letter), 1) << character;
        for (int alternate : {0, 1})
            EXPECT_EQ(LoadCharacterImages(alternate, character, alternate), 1) << character;
    }
    // Each ending with the stage backgrounds it can show, four at a time.
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    for (int ending = 0; ending < kEndingCount; ++ending) {
        const int first = 4 * ending % kStageBgCount;
        const int stages[4] = {first, (first + 1) % 27, (first + 2) % 27, (first + 3) % 27};
        EXPECT_EQ(LoadEndingTextures(ending, 4, stages, LoadStageBG), 1) << "ending " << ending;
    }
}

TEST_F(G2SampleArt, EveryWholeScreenBackgroundIsAWholeScreenPicture) {
    for (const std::string& name : WholeScreenBGPictureNames()) {
        ASSERT_EQ(GrpLoadTexture(kMatchBGSlot, "", name.c_str(), 0), 1) << name;
        const CKezDD16Plane& plane = *GrpPresentation().GetPlane(kMatchBGSlot);
        EXPECT_EQ(plane.GetWidth(), 640) << name;
        EXPECT_EQ(plane.GetHeight(), 480) << name;
    }
}

// The in-game set of the 16-bit build in its load order: the round's whole-screen picture, the
// fonts, the bubbles, the launcher, the effects, the giants, the rest; the blank plane the cells
// are composed in before it.
TEST_F(G2SampleArt, TheInGameSetLoadsInItsOrderEachPictureWhereTheMatchDrawsIt) {
    GrpReleaseAllTextures();
    ASSERT_EQ(LoadGameTextures(), 1) << ReportBody();
    const TextureSet set = GameTextureSet();
    std::vector<int> order, expected{kMatchBGSlot};
    for (const TextureSetEntry& e : set) order.push_back(e.slot);
    const auto run = [&expected](int first, int last, int step = 1) {
        for (int slot = first; slot <= last; slot += step) expected.push_back(slot);
    };
    run(1, 6), run(34, 41), run(83, 94), run(9, 32), run(52, 68, 2), run(42, 49), run(71, 78);
    run(80, 82, 2), run(95, 118);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(set.size(), 102u);
    EXPECT_EQ(set.front().colorKey, 0) << "the background is opaque";

    const CKezDD16Plane& compose = *GrpPresentation().GetPlane(kComposePlane16);
    ASSERT_NE(compose.GetSurface(), nullptr);
    EXPECT_EQ(compose.GetWidth(), 640);
    EXPECT_EQ(compose.GetHeight(), 480);
    EXPECT_EQ(compose.HasColorKey(), 1);
    EXPECT_EQ(compose.GetColorKey(), 0) << "keyed on black";

    const struct {
        int slot;
        const char* name;  // nullptr for a slot left empty
        bool systemMemory;
    } cases[] = {
        {kMatchBGSlot, "bg_a_1", false},
        {InGameSlot(kSlotFont), "low_font", false},
        {InGameSlot(kSlotFontR), "low_font_R", false},
        {InGameSlot(kSlotBannerLetters), "gmfontx0", false},
        {InGameSlot(kSlotBannerSign), "low_gmfontx1", false},
        {InGameSlot(kSlotBubble), "bdbla000", false},
        {InGameSlot(kSlotSmallBubble + 7), "bcbpur00", false},
        {InGameSlot(kSlotGiantBody + 1), "low_bdekaa00_0", false},
        {60, "low_bdekaa00_5", false},
        {InGameSlot(kSlotGreyGiant + 1), "low_bdekaa00_8", false},
        {InGameSlot(kSlotPiercing), "bkant00", false},
        {InGameSlot(kSlotStepBlock), "low_danpaa00", false},
        {InGameSlot(kSlotTargetRing), "bkogekj0", false},
        {InGameSlot(kSlotLauncherGear), "low_daiza01", false},
        {InGameSlot(kSlotLauncherBase + 1), "low_h_dai001", false},
        {InGameSlot(kSlotArrow), "low_h_sin000_0", true},
        {InGameSlot(kSlotArrow) + 2, "low_h_sin000_2", true},
        {InGameSlot(kSlotArrow + 1), "low_h_sin001_0", true},
        {InGameSlot(kSlotLauncherDisc) + 1, "low_chbuba00_2p", false},
        {InGameSlot(kSlotHurryFrame), "low_hurry000", false},
        {InGameSlot(kSlotLamp + 1), "h_ring00_0", false},
        {InGameSlot(kSlotNextBubble), "bnext000_1", false},
        {InGameSlot(kSlotWinPlate), "low_totalvs", false},
        {InGameSlot(kSlotMatchMark), "vmark000", false},
        {9, "low_bdeth000_b", false},
        {24, "low_becross0", true},
        {30, "low_beraina0", false},
        // the pictures the 16-bit build has no blending or turning for
        {7, nullptr, false},
        {8, nullptr, false},
        {InGameSlot(kSlotGiantFlash), nullptr, false},
        {InGameSlot(kSlotGiantFace), nullptr, false},
        {InGameSlot(kSlotQuadFlash), nullptr, false},
        {119, nullptr, false},
    };
    for (const auto& c : cases) {
        const CKezDD16Plane& plane = *GrpPresentation().GetPlane(c.slot);
        if (!c.name) {
            EXPECT_EQ(plane.GetSurface(), nullptr) << "slot " << c.slot;
            continue;
        }
        ASSERT_NE(plane.GetSurface(), nullptr) << "slot " << c.slot;
        ASSERT_NE(plane.GetFileName(), nullptr) << "slot " << c.slot;
        EXPECT_EQ(std::string(plane.GetFileName()), std::string(c.name) + ".keh") << "slot " << c.slot;
        EXPECT_EQ(plane.GetLoadDesc().systemMemory != 0, c.systemMemory) << c.name;
    }
    EXPECT_EQ(InGameSlot(kSlotArrowBack), -1) << "the arrow's back piece has no picture";
}

// A match frame of the 16-bit build: the round label and the score line come from the fonts of
// the 16-bit set, and the round's picture lies behind the field.
TEST_F(G2SampleArt, AMatchFramesLabelsAndBackgroundComeFromThe16BitSlots) {
    GrpReleaseAllTextures();
    ASSERT_EQ(LoadGameTextures(), 1) << ReportBody();
    g_stage.gameType = kGameCpuBattle;
    g_stage.round = 9;
    CPlayerField field;
    field.width = 8;
    ASSERT_EQ(BindFieldFrame(field), 1) << ReportBody();
    CShooter shooter;
    shooter.player = 0;

    GrpResetOrder();
    g_stage.DrawRoundLabel();
    shooter.DrawScore();
    DrawFieldFrame(field);
    const auto planeOf = [](const DrawOrder16& o) {
        const char* name = GrpPresentation().GetPlane(o.entry.sourceSlot)->GetFileName();
        return std::string(name ? name : "");
    };
    std::vector<std::string> hud, background;
    for (const DrawOrder16& o : GrpDrawLog16()) {
        if (o.layer == kHudLayer) hud.push_back(planeOf(o));
        if (o.layer == kWholeScreenBGLayer) background.push_back(planeOf(o));
    }
    // "ROUND 10" in the label font, "1P" in the label font, then the score's ten digits.
    ASSERT_EQ(hud.size(), 8u + 2u + 10u);
    for (size_t i = 0; i < hud.size(); ++i)
        EXPECT_EQ(hud[i], i < 10 ? "low_font_R.keh" : "low_font.keh") << "glyph " << i;
    EXPECT_EQ(background, std::vector<std::string>{"bg_vs_10.keh"});
}

// The 16-bit side turns the arrow in software, from the piece that holds its recoil frame, and lays
// each rail row as one double-width piece; a giant shows one opaque body and no face.
TEST_F(G2SampleArt, TheLauncherAndAGiantDrawFromThe16BitPieces) {
    GrpReleaseAllTextures();
    ASSERT_EQ(LoadGameTextures(), 1) << ReportBody();
    g_stage.gameType = kGameCpuBattle;
    CPlayerField field;
    CShooter shooter;
    shooter.field = &field;
    shooter.player = 0;
    shooter.introRunning = 2;     // the side's pieces only
    shooter.aim = 0x40000;        // a quarter turn to the right
    shooter.framesSinceShot = 4;  // the fifth recoil frame
    GrpResetOrder();
    shooter.DrawSide();
    std::vector<const DrawOrder16*> turned;
    std::vector<std::pair<int, int>> rails;  // the source's width and the destination's left
    for (const DrawOrder16& o : GrpDrawLog16()) {
        if (o.entry.type == KEZ_ENTRY_ROTSCALE) turned.push_back(&o);
        if ((o.layer == 28 || o.layer == 30) && o.entry.sourceSlot == InGameSlot(kSlotLauncherBase))
            rails.emplace_back(o.entry.source.right - o.entry.source.left, o.entry.destination.left);
    }
    ASSERT_EQ(turned.size(), 1u) << "the arrow alone is turned";
    EXPECT_EQ(turned[0]->entry.sourceSlot, InGameSlot(kSlotArrow) + 1);
    EXPECT_EQ(turned[0]->entry.source.left, 24);
    EXPECT_FLOAT_EQ(turned[0]->entry.angle, -std::numbers::pi_v<float> / 2);
    // Each 128 wide and under the launcher, at the screen's centre here.
    const std::vector<std::pair<int, int>> underLauncher{{128, 256}, {128, 256}};
    EXPECT_EQ(rails, underLauncher);

    BubbleCell giant{};
    giant.kind = 16 + 2;
    GrpResetOrder();
    DrawGiantBubble(giant, field, 0, 0, 38);
    ASSERT_EQ(GrpDrawLog16().size(), 1u);
    EXPECT_EQ(GrpDrawLog16()[0].entry.sourceSlot, 52 + 2 * 2);
}

// Without a depth mask the 16-bit build composes a field's cells in its blank plane, cut to the
// field's rectangle that its backing stored the frame before: last frame's cells cleared to the
// key, the cells drawn in, the cut lifted again, then the field's part of the plane on the screen.
TEST_F(G2SampleArt, AFieldsCellsAreComposedInThePlaneCutToTheField) {
    GrpReleaseAllTextures();
    ASSERT_EQ(LoadGameTextures(), 1) << ReportBody();
    g_stage.gameType = kGame2PBattle;
    CPlayerField field;
    field.player = 1;
    field.layout = 4;
    field.grid.owner = &field;
    field.grid.width = 2;
    field.grid.height = 2;
    field.grid.cells = std::make_unique<BubbleCell[]>(4);
    for (int i = 0; i < 4; ++i) field.grid.At(i % 2, i / 2).kind = kKindEmpty;
    field.grid.At(1, 1).kind = 3;  // row 0 is the battle's ceiling, not drawn
    field.DrawBacking();
    GrpResetOrder();
    field.grid.DrawCells();

    const KezRect fieldRect{351, 56, 607, 448}, whole{0, 0, 640, 480};
    const auto same = [](const KezRect& a, const KezRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    std::vector<const DrawOrder16*> cells, giants, screen;
    for (const DrawOrder16& o : GrpDrawLog16())
        (o.layer == 0 ? cells : o.layer == 1 ? giants : screen).push_back(&o);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->entry.effect, GRP_EFFECT_CLIP);
    EXPECT_EQ(cells[0]->entry.sourceSlot, kComposePlane16);
    EXPECT_TRUE(same(cells[0]->entry.destination, fieldRect));
    EXPECT_EQ(cells[1]->entry.type, KEZ_ENTRY_FILL) << "the key clears last frame's cells";
    EXPECT_EQ(cells[1]->entry.targetSlot, kComposePlane16);
    EXPECT_EQ(cells[2]->entry.sourceSlot, InGameSlot(kSlotBubble + 3));
    EXPECT_EQ(cells[2]->entry.targetSlot, kComposePlane16);
    EXPECT_EQ(cells[3]->entry.effect, GRP_EFFECT_CLIP);
    EXPECT_TRUE(same(cells[3]->entry.destination, whole));
    ASSERT_EQ(giants.size(), 2u) << "the cut on the giants' layer and lifted";
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0]->layer, 32);
    EXPECT_EQ(screen[0]->entry.sourceSlot, kComposePlane16);
    EXPECT_EQ(screen[0]->entry.targetSlot, -1);
    EXPECT_TRUE(same(screen[0]->entry.source, fieldRect));
    EXPECT_TRUE(same(screen[0]->entry.destination, fieldRect));
    EXPECT_EQ(g_grpRenderState.targetPlane, -1) << "later orders draw on the screen";

    // A special stage's masks take their cells out of the plane, after the cells.
    g_stage.specialStage = 4;
    GrpResetOrder();
    field.DrawBacking();
    ASSERT_EQ(GrpDrawLog16().size(), 1u);
    EXPECT_EQ(GrpDrawLog16()[0].layer, 2);
    EXPECT_EQ(GrpDrawLog16()[0].entry.type, KEZ_ENTRY_FILL);
    EXPECT_EQ(GrpDrawLog16()[0].entry.targetSlot, kComposePlane16);
    EXPECT_EQ(g_grpRenderState.targetPlane, -1);
}

// The mode select loads the map set over its own: the 16-bit map set has no marks and no arrows,
// and the route map draws none rather than what the title set left in their slots.
TEST_F(G2SampleArt, TheRouteMapOverTheTitleSetDrawsNoMarksOrArrows) {
    ASSERT_EQ(LoadTitleTextures(), 1);
    ASSERT_EQ(LoadMapTextures(), 1);
    g_stage.gameType = kGame1PPuzzle;
    BuildRouteMap();
    CentreRouteMap();
    GrpResetOrder();
    DrawRouteMap();
    EXPECT_NE(GrpLayerHead16(134), nullptr) << "the links";
    EXPECT_EQ(GrpLayerHead16(135), nullptr) << "arrows";
    EXPECT_EQ(GrpLayerHead16(137), nullptr) << "state marks";
}

// Where the game mirrors, tints or spins a picture, the 16-bit build cuts other cells from its
// own: a mirror image beside the picture, a band a colour, four turned bands; and the turned
// planes of the beam heads and the pair mark's ring reach to the rectangles cut from them.
TEST_F(G2SampleArt, PicturesThe16BitBuildCutsOtherwiseHoldThoseCells) {
    const struct {
        const char* name;
        int width, height;
    } cases[] = {
        {"low_hurry000", 128, 64},    {"low_beraina0", 64, 32},   {"low_tpanel", 80, 32 * 8},
        {"low_bdeth000_b", 128, 256}, {"low_becross0", 128, 128}, {"low_becross1", 64, 64},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(GrpLoadTexture(0, "", c.name, 1), 1) << c.name;
        const CKezDD16Plane& plane = *GrpPresentation().GetPlane(0);
        EXPECT_EQ(plane.GetWidth(), c.width) << c.name;
        EXPECT_EQ(plane.GetHeight(), c.height) << c.name;
    }
}

// The 16-bit sets put each picture where the 16-bit screens draw it: the title screens through
// their one-slot shift, the flow and closing screens three slots up, the player select's tables.
TEST(G2TextureSets, EachPictureLiesWhereThe16BitScreensDrawIt) {
    ASSERT_TRUE(GameIs16Bit());
    struct Held {
        std::string name;
        int load = -1;
    };
    const auto at = [](const TextureSet& set, int slot) {
        for (const TextureSetEntry& e : set)
            if (e.slot == slot) return Held{e.name, e.load};
        return Held{};
    };
    const TextureSet title = TitleTextureSet(), option = OptionTextureSet(), map = MapTextureSet(),
                     flow = FlowTextureSet(), congrats = CongratsTextureSet(),
                     select1 = SelectTextureSet(false), select2 = SelectTextureSet(true);
    const struct {
        const char* set;
        const TextureSet& entries;
        int slot;
        const char* name;  // "" for a slot left empty
        int load;
    } cases[] = {
        {"title", title, 7, "low_tpanel", kLoadPlain},
        {"title", title, TitleSetSlot(22), "gmfont10", kLoadPlain},
        {"title", title, 23, "low_gmfont10", kLoadPlain},
        {"title", title, TitleSetSlot(23), "low_mdseluz0", kLoadSystemMemory},
        {"title", title, TitleSetSlot(25), "mdselbk0_1", kLoadPlain},
        {"title", title, TitleSetSlot(27), "mdsepnl0_1", kLoadPlain},
        {"title", title, TitleSetSlot(33), "mdmojib0", kLoadPlain},
        {"title", title, TitleSetSlot(39), "low_plselr00", kLoadSystemMemory},
        {"title", title, TitleSetSlot(41), "e_mdmoji00_0", kLoadPlain},
        {"title", title, TitleSetSlot(103), "low_optfra00_0", kLoadPlain},
        {"title", title, TitleSetSlot(104), "", -1},
        {"title", title, TitleSetSlot(106), "low_optgru00", kLoadSystemMemory},
        {"title", title, TitleSetSlot(122), "gmenuaw0", kLoadPlain},
        {"option", option, 22, "gmfont10", kLoadPlain},
        {"option", option, 23, "", -1},
        {"option", option, TitleSetSlot(24), "mdsebub0", kLoadPlain},
        {"option", option, TitleSetSlot(87), "namewk00", kLoadPlain},
        {"option", option, TitleSetSlot(108), "font", kLoadPlain},
        {"option", option, TitleSetSlot(121), "plses9", kLoadPlain},
        {"map", map, 18, "low_map1", kLoadPlain},
        {"map", map, 20, "", -1},
        {"flow", flow, 119, "E_flow1_0", kLoadPlain},
        {"flow", flow, 125, "gmfont10", kLoadPlain},
        {"flow", flow, 127, "low_flow0", kLoadSystemMemory},
        {"congratulations", congrats, 670, "", -1},
        {"congratulations", congrats, 673, "congra0g_00", kLoadPlain},
        {"congratulations", congrats, 678, "congra0g_12", kLoadPlain},
        {"select", select1, 0, "low_1pvsBG", kLoadPlain},
        {"select 2P", select2, 0, "low_2pvsBG", kLoadPlain},
        {"select", select1, 1, "", -1},
        {"select", select1, 32, "low_plselw00_0", kLoadSystemMemory},
        {"select", select1, 56, "low_plseyaj0", kLoadPlain},
        {"select", select1, 71, "low_plskaoxa", kLoadPlain},
        {"select", select1, 93, "low_plskaoxa", kLoadMirrored},
        {"select", select1, 114, "low_plskao9b", kLoadMirrored},
        {"select", select1, 116, "plselkg0", kLoadPlain},
        {"select", select1, 117, "low_ch0j00", kLoadPlain},
        {"select", select1, 118, "low_ch0j00_2p", kLoadPlain},
        {"select", select1, 183, "low_ch0j00", kLoadMirrored},
        {"select", select1, 248, "low_ch9g01_2p", kLoadMirrored},
    };
    for (const auto& c : cases) {
        const Held held = at(c.entries, c.slot);
        EXPECT_EQ(held.name, c.name) << c.set << " slot " << c.slot;
        EXPECT_EQ(held.load, c.load) << c.set << " slot " << c.slot;
    }
}

}  // namespace
