/*
 * Checks how the stage settings select a frame, which pictures land in the texture slots, and what
 * each frame draws. The flow in most tests is the same: SetStage rewrites the global g_stage, a
 * bind call loads the chosen frame's pictures for a field, and drawing fills a log that is then
 * filtered by layer. The stage must be set before binding, because the choice is read from the
 * global. FrameDecoState carries the animation from one draw to the next, so tests of movement
 * bind once and draw repeatedly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FxKit.h"
#include "src/play/CPlayerField.h"
#include "src/play/CStage.h"
#include "src/play/StageFrame.h"

namespace {

using fxkit::SourceOf;

// Replaces the whole global stage before filling it, so nothing carries over from an earlier case.
// Fields without a parameter, such as frameTheme, must therefore be set after this call. The
// default special of -1 means that no special frame is asked for.
void SetStage(int gameType, int course = 1, int area = 0, int variant = 0, int special = -1, int lines = 0) {
    g_stage = CStage{};
    g_stage.gameType = gameType;
    g_stage.course = course;
    g_stage.area = area;
    g_stage.boardVariant = variant;
    g_stage.specialStage = special;
    g_stage.movingLineMode = lines;
}

// A field laid out as the given layout row.
CPlayerField FieldOfLayout(int layout) {
    // Origins are in 1/16 px from the screen centre at (320, 240). Row 0 gives -4336 / 16 = -271,
    // so x = 320 - 271 = 49, and -2944 / 16 = -184, so y = 240 - 184 = 56. The pixel values
    // expected further down rest on these numbers.
    static constexpr int16_t kOrigin[5][2] = {
        {-4336, -2944}, {-2800, -2944}, {-2032, -2944}, {-4608, -2944}, {512, -2944}};
    // A column is 32 px wide: 17 columns from x = 49 end at 49 + 544 = 593. The array is indexed
    // by layout without a bounds check, so callers must pass 0 to 4.
    static constexpr int kColumns[5] = {17, 11, 8, 8, 8};
    CPlayerField field;
    field.layout = layout;
    // Layout 4 alone belongs to player 2; its origin of 512 / 16 = 32 px puts it right of the
    // centre, at x = 352.
    field.player = layout == 4 ? 1 : 0;
    field.originX = kOrigin[layout][0];
    field.originY = kOrigin[layout][1];
    field.width = kColumns[layout];
    return field;
}

// Course 0 gives theme 28 whatever the area, while courses 1 and 2 look the area up in tables of
// their own. The rows at the ends pin the limits: area 26 still has a theme, but areas -1 and 27,
// course 3 and the battle modes fall back to theme 0.
TEST(FrameTheme, ByModeCourseAndArea) {
    const struct {
        int gameType, course, area, theme;
    } kCases[] = {
        {kGame1PPuzzle, 0, 0, 28},  {kGame1PPuzzle, 0, 17, 28}, {kGame1PPuzzle, 1, 0, 0},
        {kGame1PPuzzle, 1, 2, 21},  {kGame1PPuzzle, 1, 26, 19}, {kGame1PPuzzle, 2, 0, 27},
        {kGame1PPuzzle, 2, 26, 25}, {kGame1PPuzzle, 3, 4, 0},   {kGameCpuBattle, 1, 3, 0},
        {kGame2PBattle, 3, 3, 0},   {kGame1PPuzzle, 1, -1, 0},  {kGame1PPuzzle, 2, 27, 0},
    };
    for (const auto& c : kCases) {
        SetStage(c.gameType, c.course, c.area);
        EXPECT_EQ(GetFrameTheme(), c.theme) << c.gameType << " " << c.course << " " << c.area;
    }
    SetStage(kGameChallenge);
    // Challenge mode takes the theme straight from the stage instead of from course and area. The
    // assignment has to follow SetStage, which would clear it.
    g_stage.frameTheme = 13;
    EXPECT_EQ(GetFrameTheme(), 13);
}

// Compares row addresses, so it pins both the table and the index. A special stage number wins
// even in a battle, a battle without one gets special row 16, and the remaining case takes the row
// of its theme.
TEST(FrameChoice, SpecialFrameOverBattleFrameOverTheme) {
    SetStage(kGame1PPuzzle, 1, 2);
    EXPECT_EQ(ChooseStageFrame(), &g_frameThemeRows[21]);
    SetStage(kGame1PPuzzle, 1, 2, 0, 5);
    EXPECT_EQ(ChooseStageFrame(), &g_frameSpecialRows[5]);
    SetStage(kGameCpuBattle, 1, 0, 2);
    EXPECT_EQ(ChooseStageFrame(), &g_frameSpecialRows[16]);
    SetStage(kGame2PBattle, 1, 0, 2, 0);
    EXPECT_EQ(ChooseStageFrame(), &g_frameSpecialRows[0]);
    // A number no round map can hold is no special frame.
    SetStage(kGameCpuBattle, 1, 0, 2, 16);
    EXPECT_EQ(ChooseStageFrame(), &g_frameSpecialRows[16]);
}

struct SlotExpect {
    int slot;
    std::string name;
    // Defaults to true so that the many keyed pictures can be listed by slot and name alone; an
    // entry that must load without the key passes false as a third value.
    bool keyed = true;
};

// "<name>_0" .. in consecutive slots.
std::vector<SlotExpect> Pieces(int first, const std::string& name, int count) {
    std::vector<SlotExpect> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back({first + i, name + "_" + std::to_string(i)});
    return out;
}
std::vector<SlotExpect> SixPieces(int first, const std::string& name) {
    return Pieces(first, name, 6);
}
std::vector<SlotExpect> FourPieces(int first, const std::string& name) {
    return Pieces(first, name, 4);
}
// The pictures shared by the theme and special frames: two fixed ones in slots 142 and 143, then
// the six frame pieces in 144 to 149. Ornaments therefore start at slot 150.
std::vector<SlotExpect> Common(const std::string& frame) {
    std::vector<SlotExpect> out{{142, "linemove"}, {143, "frobj001"}};
    for (const SlotExpect& e : SixPieces(144, frame)) out.push_back(e);
    return out;
}
// Takes the left list by value and appends to that copy, which lets several lists be chained in
// one expression. A right operand written in braces has to name its vector type, since a bare
// brace list cannot be an operand.
std::vector<SlotExpect> operator+(std::vector<SlotExpect> a, const std::vector<SlotExpect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FrameLoadTest : fxkit::TextureLoadTest {
    // Binds player 1's field; every slot 142-180 must then hold what `expected` says or nothing.
    void ExpectLoads(const std::vector<SlotExpect>& expected, const std::string& label) {
        SCOPED_TRACE(label);
        std::vector<std::string> list;
        list.reserve(expected.size());
        for (const SlotExpect& e : expected) list.push_back(e.name);
        WritePictures(list);
        // Fills the whole range first, so that a slot expected to be empty proves a release and
        // not merely that nothing was ever loaded there.
        FillSlots(kFrameSlotLineMove, kFrameSlotLast);
        // The first three layouts match the board variants 0 to 2, so the variant doubles as the
        // layout; min keeps the index within them.
        CPlayerField field = FieldOfLayout(std::min(g_stage.boardVariant, 2));
        // A failed ASSERT leaves just this helper, not the calling test, which goes on with its
        // next stage.
        ASSERT_EQ(BindFieldFrame(field), 1);
        for (int slot = kFrameSlotLineMove; slot <= kFrameSlotLast; ++slot) {
            // An empty name stands for a slot that must hold nothing, and stays so when no
            // expected entry names the slot. The key flag is compared just for occupied slots.
            std::string want;
            bool wantKey = true;
            for (const SlotExpect& e : expected) {
                if (e.slot != slot) continue;
                want = e.name;
                wantKey = e.keyed;
            }
            bool keyed = false;
            EXPECT_EQ(NameIn(slot, &keyed), want) << "slot " << slot;
            if (!want.empty()) {
                EXPECT_EQ(keyed, wantKey) << "slot " << slot;
            }
        }
    }
};

// In the theme cases the last digit of the frame name follows the board variant backwards: variant
// 0 loads ..2, variant 1 loads ..1 and variant 2 loads ..0. Theme 0 on variant 0 departs from this
// and loads frame004.
TEST_F(FrameLoadTest, EachKindLoadsItsPicturesAndReleasesTheRest) {
    SetStage(kGame1PPuzzle, 1, 1, 0);  // theme 1, 17 columns
    ExpectLoads(Common("frame102"), "theme 1 variant 0");
    SetStage(kGame1PPuzzle, 1, 0, 0);
    ExpectLoads(Common("frame004"), "theme 0");
    SetStage(kGame1PPuzzle, 0, 0, 2);
    ExpectLoads(Common("frames00"), "practice, theme 28 variant 2");
    SetStage(kGame1PPuzzle, 2, 1, 1);
    ExpectLoads(Common("frameb01"), "theme 11 variant 1");
    SetStage(kGame1PPuzzle, 1, 21, 0);
    ExpectLoads(Common("frame802") + std::vector<SlotExpect>{{150, "frobj8_a"}}, "theme 8");
    SetStage(kGame1PPuzzle, 1, 14, 2);
    std::vector<SlotExpect> discs12 = Common("framec00");
    // Seven discs of four pieces each take 28 consecutive slots: i = 0 starts at 150 and i = 6 at
    // 174, so the last piece sits in 177, still within the range that ends at 180.
    for (int i = 0; i < 7; ++i)
        discs12 = discs12 + FourPieces(150 + 4 * i, std::string("frobjc_") + char('a' + i));
    ExpectLoads(discs12, "theme 12");
    SetStage(kGame1PPuzzle, 1, 24, 0);
    ExpectLoads(Common("framed02") + FourPieces(150, "frobjd_a") + FourPieces(154, "frobjd_b") +
                    FourPieces(158, "frobjd_c") + FourPieces(162, "frobjd_d"),
                "theme 13");
    SetStage(kGame1PPuzzle, 1, 10, 1);
    ExpectLoads(
        Common("framef01") + std::vector<SlotExpect>{{150, "frobjf_a"}, {151, "frobjf_b"}, {152, "frobjf_c"}},
        "theme 15");
    SetStage(kGame1PPuzzle, 1, 2, 0);
    ExpectLoads(Common("framel02") + std::vector<SlotExpect>{{150, "frobjl_a"},
                                                             {151, "frobjl_b"},
                                                             {152, "frobjl_c"},
                                                             {153, "frobjl_d"},
                                                             {154, "frobjl_e"},
                                                             {155, "frobjl_f"}},
                "theme 21");
    SetStage(kGame1PPuzzle, 1, 18, 0);
    ExpectLoads(Common("frameq02") +
                    std::vector<SlotExpect>{
                        {150, "frobjq_a"}, {151, "frobjq_b"}, {152, "frobjq_c"}, {153, "frobjq_d"}},
                "theme 26");
    // The fifth argument selects special frame 0. Slots follow the order of the list, not the
    // number in the name: denki01 has no piece 4 here, so denki01_5 comes right after denki01_3,
    // in slot 157.
    SetStage(kGame1PPuzzle, 1, 0, 0, 0);
    ExpectLoads(Common("frame000") + std::vector<SlotExpect>{{150, "denki00_0"},
                                                             {151, "denki00_1"},
                                                             {152, "denki00_2"},
                                                             {153, "denki01_0"},
                                                             {154, "denki01_1"},
                                                             {155, "denki01_2"},
                                                             {156, "denki01_3"},
                                                             {157, "denki01_5"}},
                "special 0");
    SetStage(kGameChallenge, 1, 0, 2, 3);
    ExpectLoads(Common("frame104"), "special 3");
    SetStage(kGame1PPuzzle, 1, 0, 0, 4);
    // Twelve pieces fill 144 to 155, which pushes the two pattern pictures to 156 and 157. The
    // first of them must load without the key, the second with it.
    ExpectLoads(Common("frahe1_1") + SixPieces(150, "frahe1_a") +
                    std::vector<SlotExpect>{{156, "frobjh00", false}, {157, "frobjh01"}},
                "special 4");
    SetStage(kGame1PPuzzle, 1, 0, 0, 15);
    ExpectLoads(Common("frahe3_4") + SixPieces(150, "frahe3_d") +
                    std::vector<SlotExpect>{{156, "frobjh00", false}, {157, "frobjh01"}},
                "special 15");
    SetStage(kGame2PBattle, 1, 0, 2);
    // A battle frame has no six-piece picture. Slot 144 holds its single picture instead, and 145
    // to 180 must end up empty.
    ExpectLoads({{142, "linemove"}, {143, "frobj001"}, {144, "frobj004"}}, "battle");
}

// Slots are handled in ascending order, each released before its new picture is loaded. With piece
// 3 missing, slot 147 = 144 + 3 is left empty, the slots before it keep their new pictures and the
// ones after it keep the filler. The state must not point to a field after such a failure.
TEST_F(FrameLoadTest, AMissingPictureFailsTheBindingAndKeepsWhatLoaded) {
    SetStage(kGame1PPuzzle, 1, 21, 0);  // theme 8
    WritePictures({"linemove", "frobj001", "frobj8_a"});
    for (int i = 0; i < 6; ++i) WritePictures({"frame802_" + std::to_string(i)});
    RemovePicture("frame802_3");
    FillSlots(kFrameSlotLineMove, kFrameSlotLast);
    CPlayerField field = FieldOfLayout(0);
    FrameDecoState state;
    FrameCallbacks callbacks;
    EXPECT_EQ(BindStageFrame(callbacks, state, field), 0);
    EXPECT_EQ(state.field, nullptr);
    EXPECT_EQ(NameIn(142), "linemove");
    EXPECT_EQ(NameIn(146), "frame802_2");
    EXPECT_EQ(NameIn(147), "");
    // Nothing after the failure was loaded or released.
    EXPECT_EQ(NameIn(148), "fx-filler");
    EXPECT_EQ(NameIn(150), "fx-filler");
    EXPECT_EQ(NameIn(180), "fx-filler");
}

struct FrameDrawTest : fxkit::TextureLoadTest {
    // Callbacks, state and field live in the fixture because a binding spans several Draw calls.
    // The state keeps the address of the field, so the field has to outlive the binding.
    FrameCallbacks callbacks;
    FrameDecoState state;
    CPlayerField field;

    // Binds the stage's choice for a field of the layout, every picture it may ask for present.
    void Bind(int layout) {
        const StageFrameDesc* row = ChooseStageFrame();
        // The list of names ends at the first null. Each name is written both whole and as six
        // numbered pieces, so the binding finds its file whichever form it loads; four-piece
        // pictures are covered as well.
        for (const char* name : row->pictures) {
            if (!name) break;
            WritePictures({name});
            for (int i = 0; i < 6; ++i) WritePictures({std::string(name) + "_" + std::to_string(i)});
        }
        WritePictures({"frobjh00", "frobjh01"});
        field = FieldOfLayout(layout);
        ASSERT_EQ(BindStageFrame(callbacks, state, field), 1);
    }
    void Draw() {
        // Clears the draw log first, so the layer queries after a Draw see one frame alone. The
        // animation in the state is left as it was and goes on.
        GrpResetOrder();
        DrawStageFrame(callbacks, state);
    }
    static std::vector<DrawOrder> OnLayer(int layer) {
        return fxkit::DrawLogWhere([layer](const DrawOrder& e) { return e.layer == layer; });
    }
};

// The deadline bar's fill: left, top, right, bottom.
KezRect BarOf(const std::vector<DrawOrder>& layer50) {
    for (const DrawOrder& e : layer50)
        if (e.slot == -1)
            return KezRect{static_cast<int>(e.command.cornerX[0]), static_cast<int>(e.command.cornerY[0]),
                           static_cast<int>(e.command.cornerX[2]), static_cast<int>(e.command.cornerY[2])};
    // No fill found: the zero rectangle matches none of the expected bars, so the comparison
    // fails.
    return KezRect{0, 0, 0, 0};
}

// The bar reaches 10 px past the field on both sides: for 17 columns, 49 - 10 = 39 and 593 + 10 =
// 603. With the 7 columns of special 2 it is centred in the 8-column field: 193 + 16 - 10 = 199 to
// 209 + 224 + 10 = 443.
TEST_F(FrameDrawTest, DeadlineBarSpansTheFieldOrTheSpecialFrame) {
    const struct {
        int gameType, variant, special, layout;
        KezRect bar;
    } kCases[] = {
        {kGame1PPuzzle, 0, -1, 0, {39, 359, 603, 361}},
        {kGame1PPuzzle, 2, -1, 2, {183, 359, 459, 361}},
        {kGame1PPuzzle, 2, 2, 2, {199, 359, 443, 361}},  // 7 columns of special 2
        {kGame2PBattle, 2, -1, 4, {342, 359, 618, 361}},
    };
    for (const auto& c : kCases) {
        SetStage(c.gameType, 1, 0, c.variant, c.special);
        Bind(c.layout);
        Draw();
        const auto bar = OnLayer(kDeadlineLayer);
        ASSERT_EQ(bar.size(), 3u);
        EXPECT_EQ(BarOf(bar), c.bar) << c.layout << " " << c.special;
        // The log order matters here: the fill comes first, then the left and right end pieces,
        // which are placed on the bar's own ends.
        const DrawOrder& fill = bar[0];
        EXPECT_EQ(fill.command.cornerRed[0], 202);
        EXPECT_EQ(fill.command.cornerGreen[0], 5);
        EXPECT_EQ(fill.command.cornerBlue[0], 5);
        EXPECT_EQ(bar[1].slot, kFrameSlotLineMove);
        EXPECT_EQ(SourceOf(bar[1]), (KezRect{104, 0, 128, 24}));
        EXPECT_EQ(bar[1].command.x, static_cast<float>(c.bar.left));
        EXPECT_EQ(SourceOf(bar[2]), (KezRect{56, 0, 80, 24}));
        EXPECT_EQ(bar[2].command.x, static_cast<float>(c.bar.right));
    }
}

// The top strip's pieces: screen x of each, lowest first.
std::vector<DrawOrder> TopStrip(const std::vector<DrawOrder>& lines) {
    std::vector<DrawOrder> top;
    for (const DrawOrder& e : lines)
        if (e.command.y < 100 && std::abs(e.command.angle - 1.5707964f) < 1e-4f) top.push_back(e);
    return top;
}

TEST_F(FrameDrawTest, MovingLinesCreepClockwiseInModeOneAndBackInModeTwo) {
    for (int mode : {1, 2}) {
        SetStage(kGame1PPuzzle, 1, 0, 2, -1, mode);  // theme 0, 8 columns
        Bind(2);
        Draw();
        const auto first = TopStrip(OnLayer(kMovingLineLayer));
        Draw();
        const auto second = TopStrip(OnLayer(kMovingLineLayer));
        ASSERT_FALSE(first.empty());
        // Pieces are compared by index between the two frames, which makes sense only if both
        // frames drew the same number.
        ASSERT_EQ(first.size(), second.size());
        // A piece not cut by the strip's ends moves 4 px along it.
        int moved = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            // A source height of 64 marks a whole piece. Where the strip's end cuts one, just one
            // of its ends moves, so its centre shifts by half the step and would not show 4 px.
            if (first[i].command.source[3] - first[i].command.source[1] != 64) continue;
            if (second[i].command.source[3] - second[i].command.source[1] != 64) continue;
            EXPECT_EQ(second[i].command.x - first[i].command.x, mode == 1 ? 4.0f : -4.0f) << mode;
            ++moved;
        }
        // Guards against a pass in which each piece was skipped as cut and nothing was compared.
        EXPECT_GT(moved, 0);
        for (const DrawOrder& e : OnLayer(kMovingLineLayer)) {
            EXPECT_EQ(e.slot, kFrameSlotObject);
            EXPECT_EQ(e.command.source[0], mode == 1 ? 0 : 16);
        }
        const auto rollers = OnLayer(kMovingLineRollerLayer);
        ASSERT_EQ(rollers.size(), 8u);
        EXPECT_EQ(SourceOf(rollers[0]), mode == 1 ? (KezRect{48, 0, 64, 24}) : (KezRect{48, 24, 64, 48}));
    }
}

// x is the centre of a piece and half its source height reaches to either side. Counting the extra
// pixel of tolerance, the pieces must stay between 49 + 7 - 1 = 55 and 49 + 535 + 2 = 586.
TEST_F(FrameDrawTest, MovingLinePiecesStayInsideTheirStrips) {
    for (int mode : {1, 2}) {
        SetStage(kGame1PPuzzle, 1, 0, 0, -1, mode);  // 17 columns
        Bind(0);
        // A whole cycle of the longest strip and more, the scroll running negative in mode 2.
        for (int frame = 0; frame < 200; ++frame) {
            Draw();
            const auto top = TopStrip(OnLayer(kMovingLineLayer));
            for (const DrawOrder& e : top) {
                const float half = static_cast<float>(e.command.source[3] - e.command.source[1]) / 2.0f;
                // A piece clipped down to nothing must not be drawn at all.
                EXPECT_GT(half, 0.0f);
                // The top strip's clip, 8 .. 535 px from the origin (49 px on the screen), one
                // pixel larger on each side.
                EXPECT_GE(e.command.x - half, 49.0f + 7.0f - 1.0f) << mode << " " << frame;
                EXPECT_LE(e.command.x + half, 49.0f + 535.0f + 1.0f + 1.0f) << mode << " " << frame;
            }
        }
        // The scroll is in 1/16 px: 64 a frame is 4 px, so 200 frames add up to 12800, or 800 px,
        // without wrapping. Binding again for mode 2 set it back to zero, otherwise the second
        // total would not match.
        EXPECT_EQ(state.lineScroll, mode == 1 ? 200 * 64 : -200 * 64);
    }
}

TEST_F(FrameDrawTest, MovingLinesShowWithThemesButNotWithSpecialPictures) {
    // The line mode is on here, yet special frame 1 suppresses the lines; the six frame pieces are
    // still drawn, which shows that the frame itself was not skipped.
    SetStage(kGame1PPuzzle, 1, 0, 2, 1, 1);
    Bind(2);
    Draw();
    EXPECT_TRUE(OnLayer(kMovingLineLayer).empty());
    EXPECT_EQ(OnLayer(kFrameLayer).size(), 6u);
    SetStage(kGame1PPuzzle, 1, 0, 2, -1, 1);
    Bind(2);
    Draw();
    EXPECT_FALSE(OnLayer(kMovingLineLayer).empty());
    SetStage(kGame1PPuzzle, 1, 0, 2, -1, 0);
    Bind(2);
    Draw();
    EXPECT_TRUE(OnLayer(kMovingLineLayer).empty());
}

TEST_F(FrameDrawTest, BindingStartsTheLinesAndTheOrnamentsFromZero) {
    SetStage(kGame1PPuzzle, 1, 10, 0, -1, 1);  // theme 15
    // Values left over from before must be overwritten by the binding, otherwise a new stage would
    // start in the middle of an old animation.
    state.lineScroll = 999;
    state.gearAngle[0] = 77;
    Bind(0);
    EXPECT_EQ(state.lineScroll, 0);
    EXPECT_EQ(state.gearAngle[0], 0);
    EXPECT_EQ(state.field, &field);
}

TEST_F(FrameDrawTest, ThemeFifteenTurnsEachGearTwiceAFrame) {
    SetStage(kGame1PPuzzle, 1, 10, 0);
    Bind(0);
    Draw();
    // The gears are advanced and drawn in two passes per frame, by 4096 each time, hence the
    // factor 2. Gears 0 and 9 turn in opposite directions.
    EXPECT_EQ(state.gearAngle[0], 2 * 4096);
    EXPECT_EQ(state.gearAngle[9], 2 * -4096);
    EXPECT_EQ(state.gearAngle[2], 0);  // no gear there on the widest board
    // Eight gears and two masks, twice.
    EXPECT_EQ(OnLayer(18).size(), 16u);
    EXPECT_EQ(OnLayer(0).size(), 4u);
    for (const DrawOrder& e : OnLayer(18)) {
        // The masks on layer 0 write their depth first. Gears drawn with the equal test then
        // appear just where the stored depth is their own, so the masks cut out the visible area.
        EXPECT_EQ(e.depth, GRP_DEPTH_EQUAL);
        EXPECT_EQ(e.command.z, 300.0f);
    }
    for (const DrawOrder& e : OnLayer(0)) EXPECT_EQ(e.depth, GRP_DEPTH_TEST_WRITE);
    // Depth testing has to be off again and the depth value back at 100 after the ornaments,
    // because the render state is global and would affect whatever is drawn next.
    EXPECT_EQ(g_grpRenderState.depth, GRP_DEPTH_OFF);
    EXPECT_EQ(g_grpRenderState.depthValue, 100.0f);

    SetStage(kGame1PPuzzle, 1, 10, 1);
    Bind(1);
    Draw();
    // On the narrower boards the gears at +-272 px stand unmasked in front.
    int unmasked = 0;
    for (const DrawOrder& e : OnLayer(18)) unmasked += e.depth == GRP_DEPTH_OFF;
    // Two passes again: 8 unmasked draws are four gears drawn twice.
    EXPECT_EQ(unmasked, 8);
}

TEST_F(FrameDrawTest, ThemeTwelveShowsTheDiscsThroughMasksOnTheWidestBoardOnly) {
    SetStage(kGame1PPuzzle, 1, 14, 0);
    Bind(0);
    Draw();
    // Two masks before each of 32 disc pieces.
    EXPECT_EQ(OnLayer(0).size(), 64u);
    int masked = 0, additive = 0;
    for (int layer = 18; layer <= 21; ++layer)
        for (const DrawOrder& e : OnLayer(layer)) {
            // Counts the pieces that use the equal test at the masks' depth across four layers,
            // since the discs are spread over 18 to 21.
            masked += e.depth == GRP_DEPTH_EQUAL && e.command.z == 300.0f;
            additive += e.blend == GRP_BLEND_ADD;
        }
    EXPECT_EQ(masked, 32);
    // Two additive discs of four pieces each make 8. The masks are checked separately below, as
    // they must keep normal blending even when the disc they serve is additive.
    EXPECT_EQ(additive, 8);  // discs 1 and 5
    for (const DrawOrder& e : OnLayer(0)) EXPECT_EQ(e.blend, GRP_BLEND_NORMAL);
    SetStage(kGame1PPuzzle, 1, 14, 2);
    Bind(2);
    Draw();
    EXPECT_TRUE(OnLayer(0).empty());
}

// The six overlay pieces write depth at z = 250 before the patterns are drawn with a depth test,
// so the overlay decides where the patterns can show. The first pattern blends normally and the
// second adds its light on top.
TEST_F(FrameDrawTest, PatternFrameShowsItsPatternsWhereTheOverlayLeftTheDepth) {
    SetStage(kGame1PPuzzle, 1, 0, 0, 7);
    Bind(0);
    Draw();
    const auto overlay = OnLayer(0);
    ASSERT_EQ(overlay.size(), 6u);
    for (const DrawOrder& e : overlay) {
        EXPECT_EQ(e.depth, GRP_DEPTH_TEST_WRITE);
        EXPECT_EQ(e.command.z, 250.0f);
    }
    // 5 x 4 whole cells on the screen at offset 0.
    const auto first = OnLayer(12);
    const auto second = OnLayer(13);
    // Cells are 128 px with their centre at 64, so a 640 x 480 screen takes 5 across and 4 down
    // (480 / 128 = 3.75, rounded up). The first Draw shows offset 0, which means the patterns move
    // after being drawn.
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(second.size(), 20u);
    for (const DrawOrder& e : first) EXPECT_EQ(e.blend, GRP_BLEND_NORMAL);
    for (const DrawOrder& e : second) EXPECT_EQ(e.blend, GRP_BLEND_ADD);
    for (const DrawOrder& e : second) EXPECT_EQ(e.depth, GRP_DEPTH_TEST);
    Draw();
    // Pattern 0 drifts 1 px up and left a frame: its corner wraps to 127 px left of the screen.
    EXPECT_EQ(OnLayer(12)[0].command.x, 64.0f - 127.0f);
    // The offset is subtracted from the first cell's centre. Pattern 1 has reached 1 px across and
    // 2 px down, while pattern 0 stepped below zero and wrapped to 127.
    EXPECT_EQ(OnLayer(13)[0].command.x, 64.0f - 1.0f);
    EXPECT_EQ(OnLayer(13)[0].command.y, 64.0f - 2.0f);
}

TEST_F(FrameDrawTest, BattleFrameIsSixteenStretchedPiecesRoundTheField) {
    SetStage(kGameCpuBattle, 1, 0, 2);
    Bind(4);  // player 2: origin 32 px right of the centre
    Draw();
    const auto pieces = OnLayer(18);
    ASSERT_EQ(pieces.size(), 16u);
    // Corner pieces are 16 px square and placed by their centre, so 8 px outside the field's
    // origin at (352, 56) makes them touch its corner from outside.
    EXPECT_EQ(pieces[0].command.x, 352.0f - 8.0f);  // top-left corner
    EXPECT_EQ(pieces[0].command.y, 56.0f - 8.0f);
    EXPECT_EQ(SourceOf(pieces[0]), (KezRect{0, 0, 16, 16}));
    // The right edge, 16 x 384 stretched from its quadrant's edge cell.
    EXPECT_EQ(pieces[6].command.kind, KEZ_SPRITE_CORNERS);
    // The piece starts at 352 + 264 - 8 = 608, exactly the field's right edge (352 + 8 * 32), and
    // its lower end is 56 + 384 = 440. Being stretched, it is drawn by its four corners instead of
    // by a centre.
    EXPECT_EQ(pieces[6].command.cornerX[0], 352.0f + 264.0f - 8.0f);
    EXPECT_EQ(pieces[6].command.cornerY[2], 56.0f + 192.0f + 192.0f);
    EXPECT_EQ(SourceOf(pieces[6]), (KezRect{32, 48, 48, 64}));
    EXPECT_TRUE(OnLayer(kFrameLayer).empty());
}

TEST_F(FrameDrawTest, FlickerFrameSwitchesSetsEveryFortyFrames) {
    SetStage(kGame1PPuzzle, 1, 0, 0, 0);
    Bind(0);
    std::vector<size_t> counts;
    for (int frame = 0; frame < 80; ++frame) {
        Draw();
        counts.push_back(OnLayer(10).size());
    }
    for (int frame = 0; frame < 80; ++frame)
        EXPECT_EQ(counts[static_cast<size_t>(frame)], frame % 40 < 23 ? 3u : 5u);
}

TEST_F(FrameDrawTest, ThemeTwentyOneColumnsCreepInOppositeDirections) {
    SetStage(kGame1PPuzzle, 1, 2, 1);
    Bind(1);
    Draw();
    const auto before = OnLayer(17);
    Draw();
    const auto after = OnLayer(17);
    // The tiles come first in the log, five to a column, so index 0 opens the left column and
    // index 5 the right one. The frame pieces share layer 17 and follow them.
    ASSERT_EQ(before.size(), 16u);  // ten tiles and the six-piece frame picture
    // Column 0 (left, upright) moves down 2 px, column 1 (right, turned) up.
    EXPECT_EQ(before[0].command.x, 320.0f - 244.0f);
    // Comparing the same index in both frames works as long as no tile wraps round between them,
    // which holds for the first two frames after binding.
    EXPECT_EQ(after[0].command.y - before[0].command.y, 2.0f);
    EXPECT_EQ(before[5].command.x, 320.0f + 244.0f);
    EXPECT_EQ(after[5].command.y - before[5].command.y, -2.0f);
    EXPECT_EQ(before[0].slot, kFrameSlotOrnament);
    EXPECT_EQ(before[1].slot, kFrameSlotOrnament + 1);
}

}  // namespace
