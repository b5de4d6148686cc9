// Frame rows, binding, loads, the battle frame, moving lines and the deadline bar.
#include "src/play/StageFrame.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/base/SixPiecePicture.h"
#include "src/dd16/WholeScreenBG.h"
#include "src/play/CPlayerField.h"
#include "src/play/CStage.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kKeyed = 1;

// The row being bound, read by the loads (which take no arguments), and the special frame it
// stands for (-1: a theme or the battle frame).
const StageFrameDesc* s_row = &g_frameThemeRows[0];
int s_special = -1;

// The frame picture of the row: a theme's for this board variant, a special row's only one.
const char* FramePicture() {
    // Only theme rows carry three frame pictures, at indices 2 to 4. In a special row index 3
    // already holds an extra or nothing, so the variant must not be added there. Theme 1 with
    // variant 1 gives index 3, "frame101".
    const bool theme = s_row >= g_frameThemeRows && s_row < g_frameThemeRows + kFrameThemeCount;
    return s_row->pictures[theme ? 2 + FrameBoardVariant() : 2];
}

int LoadLinePieces() {
    return GrpLoadTexture(kFrameSlotLineMove, nullptr, s_row->pictures[0], kKeyed) &&
           GrpLoadTexture(kFrameSlotObject, nullptr, s_row->pictures[1], kKeyed);
}

// The steps every kind begins with: line pieces and the six-piece frame picture.
int LoadFrameBase() {
    return LoadLinePieces() && LoadSixPieceImage(kFrameSlotPicture, nullptr, FramePicture(), kKeyed);
}

// The range includes kFrameSlotLast, and a first slot beyond it releases nothing.
void ReleaseFrameSlots(int first) {
    for (int slot = first; slot <= kFrameSlotLast; ++slot) GrpReleaseTexture(slot);
}

// Loads the row's extra pictures from `first` on, one a slot; 1 when all loaded.
int LoadSingles(int firstPicture, int count, int firstSlot) {
    for (int i = 0; i < count; ++i)
        if (!GrpLoadTexture(firstSlot + i, nullptr, s_row->pictures[firstPicture + i], kKeyed)) return 0;
    return 1;
}

// The 16-bit build's frame is part of its whole-screen match picture: the binding loads that
// picture and the line pieces into slots of their own, and no row's pictures or ornaments.
constexpr int kLineMoveSlot16 = 145, kObjectSlot16 = 146;

// The deadline bar is drawn in both builds, so it asks here for the slot that the matching load
// filled.
int LineMoveSlot() {
    return GameIs16Bit() ? kLineMoveSlot16 : kFrameSlotLineMove;
}

int LoadWholeScreenFrame() {
    return GrpLoadTexture(kLineMoveSlot16, nullptr, "linemove", kKeyed) &&
           GrpLoadTexture(kObjectSlot16, nullptr, "low_frobj001", kKeyed) && LoadMatchBG();
}

// Field geometry in screen pixels from a point relative to the field origin.
int FieldScreenX(const CPlayerField& field, int x) {
    // Origins are in 1/16 px measured from the screen centre, points in whole pixels. An originX
    // of -4352 puts x = 0 at -272 + 320 = 48 and x = 544 at 592. The division truncates towards
    // zero.
    return (field.originX + 16 * x) / 16 + 320;
}
int FieldScreenY(const CPlayerField& field, int y) {
    return (field.originY + 16 * y) / 16 + 240;
}

// Field widths in pixels by the field's layout; the index is not checked here, so DrawMovingLines
// tests the layout first.
constexpr int kLayoutWidth[3] = {544, 352, 256};

}  // namespace

// --- rows -------------------------------------------------------------------------------------

#define FRAME_THEME(c) "linemove", "frobj001", "frame" c "02", "frame" c "01", "frame" c "00"
// The callbacks of a theme without ornaments. FRAME_THEME lists its frame pictures by board
// variant, so variant 0 takes the name ending in 02 and variant 2 the one ending in 00.
#define GENERIC LoadStageFrame, FrameNoReset, DrawStageFrameGeneric

// The index is the theme number that GetFrameTheme returns, so the order is fixed. Ornament names
// start at index 5 and their number must match the count that the row's load passes on.
const StageFrameDesc g_frameThemeRows[kFrameThemeCount] = {
    {GENERIC, {"linemove", "frobj001", "frame004", "frame003", "frame002"}},
    {GENERIC, {FRAME_THEME("1")}},
    {GENERIC, {FRAME_THEME("2")}},
    {GENERIC, {FRAME_THEME("3")}},
    {GENERIC, {FRAME_THEME("4")}},
    {GENERIC, {FRAME_THEME("5")}},
    {GENERIC, {FRAME_THEME("6")}},
    {GENERIC, {FRAME_THEME("7")}},
    {LoadFrameTheme8, ResetFrameTheme8, DrawFrameTheme8, {FRAME_THEME("8"), "frobj8_a"}},
    {GENERIC, {FRAME_THEME("9")}},
    {GENERIC, {FRAME_THEME("a")}},
    {GENERIC, {FRAME_THEME("b")}},
    {LoadFrameTheme12,
     ResetFrameTheme12,
     DrawFrameTheme12,
     {FRAME_THEME("c"), "frobjc_a", "frobjc_b", "frobjc_c", "frobjc_d", "frobjc_e", "frobjc_f", "frobjc_g"}},
    {LoadFrameTheme13,
     ResetFrameDiscs,
     DrawFrameDiscs,
     {FRAME_THEME("d"), "frobjd_a", "frobjd_b", "frobjd_c", "frobjd_d"}},
    {GENERIC, {FRAME_THEME("e")}},
    {LoadFrameTheme15,
     ResetFrameTheme15,
     DrawFrameTheme15,
     {FRAME_THEME("f"), "frobjf_a", "frobjf_b", "frobjf_c"}},
    {GENERIC, {FRAME_THEME("g")}},
    {GENERIC, {FRAME_THEME("h")}},
    {GENERIC, {FRAME_THEME("i")}},
    {GENERIC, {FRAME_THEME("j")}},
    {GENERIC, {FRAME_THEME("k")}},
    {LoadFrameTheme21,
     ResetFrameTheme21,
     DrawFrameTheme21,
     {FRAME_THEME("l"), "frobjl_a", "frobjl_b", "frobjl_c", "frobjl_d", "frobjl_e", "frobjl_f"}},
    {GENERIC, {FRAME_THEME("m")}},
    {GENERIC, {FRAME_THEME("n")}},
    {GENERIC, {FRAME_THEME("o")}},
    {GENERIC, {FRAME_THEME("p")}},
    {LoadFrameTheme26,
     ResetFrameDiscs,
     DrawFrameDiscs,
     {FRAME_THEME("q"), "frobjq_a", "frobjq_b", "frobjq_c", "frobjq_d"}},
    {GENERIC, {FRAME_THEME("r")}},
    {GENERIC, {FRAME_THEME("s")}},
};

#undef GENERIC
#undef FRAME_THEME

// Index 2 receives the six-piece frame picture and index 3 the overlay, which LoadPatternFrame
// loads as a second six-piece picture.
#define PATTERN(n, k, o)                                             \
    {                                                                \
        LoadPatternFrame, ResetPatternFrame, DrawPatternFrame, {     \
            "linemove", "frobj001", "frahe" n "_" k, "frahe" n "_" o \
        }                                                            \
    }
#define PICTURE(name)                                       \
    {                                                       \
        LoadSpecialFrame, FrameNoReset, DrawFramePicture, { \
            "linemove", "frobj001", name                    \
        }                                                   \
    }

// The index is g_stage.specialStage, and kSpecialColumns in DrawDeadlineBar follows the same
// order. The last row, at kSpecialFrameCount, is the battle frame and is chosen by game type
// instead.
const StageFrameDesc g_frameSpecialRows[kSpecialFrameCount + 1] = {
    {LoadFlickerFrame,
     ResetFlickerFrame,
     DrawFlickerFrame,
     {"linemove", "frobj001", "frame000", "denki00_0", "denki00_1", "denki00_2", "denki01_0", "denki01_1",
      "denki01_2", "denki01_3", "denki01_5"}},
    PICTURE("frame001"),
    PICTURE("frame103"),
    PICTURE("frame104"),
    PATTERN("1", "1", "a"),
    PATTERN("1", "2", "b"),
    PATTERN("1", "3", "c"),
    PATTERN("1", "4", "d"),
    PATTERN("2", "1", "a"),
    PATTERN("2", "2", "b"),
    PATTERN("2", "3", "c"),
    PATTERN("2", "4", "d"),
    PATTERN("3", "1", "a"),
    PATTERN("3", "2", "b"),
    PATTERN("3", "3", "c"),
    PATTERN("3", "4", "d"),
    {LoadBattleFrame, FrameNoReset, DrawBattleFrame, {"linemove", "frobj001", "frobj004"}},
};

#undef PICTURE
#undef PATTERN

// Each binding overwrites this set. Sharing it works because ChooseStageFrame depends on g_stage
// and not on the field.
FrameCallbacks g_frameCallbacks;
// Player 1 uses entry 1 and any other player value entry 0, so that two fields animate separately.
FrameDecoState g_frameDecoState[2];

// --- choice and binding -----------------------------------------------------------------------

int FrameBoardVariant() {
    // Clamping keeps the picture index 2 + variant within the three frame pictures of a theme row.
    return std::clamp(g_stage.boardVariant, 0, 2);
}

int GetFrameTheme() {
    // Theme by area for course 1: area 2 gives theme 21. No theme occurs twice within either
    // table, and neither contains 28, which course 0 uses.
    static constexpr int8_t kCourse1[27] = {0,  1,  21, 3,  14, 18, 10, 16, 6, 9, 15, 20, 4, 24,
                                            12, 11, 7,  22, 26, 17, 27, 8,  5, 2, 13, 23, 19};
    static constexpr int8_t kCourse2[27] = {27, 11, 2,  1,  26, 4,  23, 8, 10, 5,  7,  14, 13, 17,
                                            12, 3,  15, 18, 22, 24, 19, 0, 9,  16, 21, 20, 25};
    const CStage& stage = g_stage;
    // A theme outside the table falls back to 0, so the result can index g_frameThemeRows without
    // a further check.
    if (stage.gameType == kGameChallenge)
        return stage.frameTheme >= 0 && stage.frameTheme < kFrameThemeCount ? stage.frameTheme : 0;
    if (stage.gameType != kGame1PPuzzle) return 0;
    // The area is checked before it indexes a 27-entry table; an unknown area shows theme 0.
    const bool knownArea = stage.area >= 0 && stage.area < 27;
    switch (stage.course) {
        case 0:
            return 28;
        case 1:
            return knownArea ? kCourse1[stage.area] : 0;
        case 2:
            return knownArea ? kCourse2[stage.area] : 0;
        default:
            return 0;
    }
}

const StageFrameDesc* ChooseStageFrame() {
    const int special = g_stage.specialStage;
    // The special frame is tested first, so it also wins in battle modes. A value equal to
    // kSpecialFrameCount is refused here, which leaves the battle row to the game type test.
    if (special >= 0 && special < kSpecialFrameCount) return &g_frameSpecialRows[special];
    if (IsBattleType(g_stage.gameType)) return &g_frameSpecialRows[kSpecialFrameCount];
    return &g_frameThemeRows[GetFrameTheme()];
}

const StageFrameDesc* BoundStageFrame() {
    return s_row;
}

int BindStageFrame(FrameCallbacks& callbacks, FrameDecoState& state, CPlayerField& field) {
    // The row must be set before the load runs, since the load functions take no arguments and
    // read their picture names from s_row.
    s_row = ChooseStageFrame();
    // The upper bound leaves out the battle row, which therefore gets -1 like a theme, and its
    // deadline bar follows the field's own width.
    s_special = s_row < g_frameSpecialRows + kSpecialFrameCount && s_row >= g_frameSpecialRows
                    ? static_cast<int>(s_row - g_frameSpecialRows)
                    : -1;
    callbacks = FrameCallbacks{s_row->load, s_row->reset, s_row->draw};
    // On failure the row and callbacks have already changed, but the state keeps its former field
    // and animation values.
    if (GameIs16Bit() ? !LoadWholeScreenFrame() : !callbacks.load()) return 0;
    state.field = &field;
    if (!GameIs16Bit()) callbacks.reset(state);
    // The scroll is cleared here and not by the row's reset, because moving lines depend on the
    // round and not on the kind of frame.
    if (g_stage.movingLineMode != 0) ResetMovingLines(state);
    return 1;
}

void DrawStageFrame(const FrameCallbacks& callbacks, FrameDecoState& state) {
    // A state that has not been bound successfully has no field, and the draws below dereference
    // it without a test of their own.
    if (!state.field) return;
    if (GameIs16Bit())
        DrawMatchBG();
    else if (callbacks.draw)
        callbacks.draw(state);
    DrawDeadlineBar(state);
}

int BindFieldFrame(CPlayerField& field) {
    return BindStageFrame(g_frameCallbacks, g_frameDecoState[field.player == 1 ? 1 : 0], field);
}

void DrawFieldFrame(CPlayerField& field) {
    DrawStageFrame(g_frameCallbacks, g_frameDecoState[field.player == 1 ? 1 : 0]);
}

// --- loads ------------------------------------------------------------------------------------

int LoadFourPieces(int firstSlot, const char* name) {
    for (int piece = 0; piece < 4; ++piece) {
        char pieceName[40];
        // The name is cut to 39 characters plus the terminator if it is too long; "frobjc_a" gives
        // "frobjc_a_0" to "frobjc_a_3".
        std::snprintf(pieceName, sizeof pieceName, "%s_%d", name, piece);
        if (!GrpLoadTexture(firstSlot + piece, nullptr, pieceName, kKeyed)) return 0;
    }
    return 1;
}

namespace {

// The base steps, then `count` pictures of the row from `firstPicture` on into the ornament
// slots one a slot, or `count` four-piece sets; the ornament slots left over are released.
int LoadBaseAndSingles(int firstPicture, int count) {
    // With a count of 0 no single is loaded and the release starts at the first ornament slot.
    // With 6, slots 150-155 are filled and 156-180 released.
    if (!LoadFrameBase() || !LoadSingles(firstPicture, count, kFrameSlotOrnament)) return 0;
    ReleaseFrameSlots(kFrameSlotOrnament + count);
    return 1;
}

int LoadBaseAndFourPieceSets(int count) {
    if (!LoadFrameBase()) return 0;
    // Set i takes four slots from 150 + 4 * i and its base name from index 5 + i. Seven sets fill
    // 150-177, which leaves 178-180 to release.
    for (int i = 0; i < count; ++i)
        if (!LoadFourPieces(kFrameSlotOrnament + 4 * i, s_row->pictures[5 + i])) return 0;
    ReleaseFrameSlots(kFrameSlotOrnament + 4 * count);
    return 1;
}

}  // namespace

int LoadStageFrame() {
    return LoadBaseAndSingles(5, 0);
}

int LoadSpecialFrame() {
    // The plain load serves special rows too, because FramePicture picks index 2 for them whatever
    // the board variant.
    return LoadStageFrame();
}

int LoadFrameTheme8() {
    return LoadBaseAndSingles(5, 1);
}

int LoadFrameTheme12() {
    return LoadBaseAndFourPieceSets(7);
}

int LoadFrameTheme13() {
    return LoadBaseAndFourPieceSets(4);
}

int LoadFrameTheme26() {
    return LoadBaseAndSingles(5, 4);
}

int LoadFrameTheme15() {
    return LoadBaseAndSingles(5, 3);
}

int LoadFrameTheme21() {
    return LoadBaseAndSingles(5, 6);
}

int LoadFlickerFrame() {
    // The extras start at index 3, as this row has a single frame picture; its eight names go to
    // slots 150-157.
    return LoadBaseAndSingles(3, 8);
}

int LoadPatternFrame() {
    // The overlay marks where the patterns may show; the first pattern is opaque.
    if (!LoadFrameBase() || !LoadSixPieceImage(kFrameSlotOrnament, nullptr, s_row->pictures[3], kKeyed) ||
        !GrpLoadTexture(kFrameSlotOrnament + 6, nullptr, "frobjh00", 0) ||
        !GrpLoadTexture(kFrameSlotOrnament + 7, nullptr, "frobjh01", kKeyed))
        return 0;
    // The overlay took six ornament slots and the two patterns one each, so the release starts at
    // 158.
    ReleaseFrameSlots(kFrameSlotOrnament + 8);
    return 1;
}

int LoadBattleFrame() {
    if (!LoadLinePieces() || !GrpLoadTexture(kFrameSlotPicture, nullptr, s_row->pictures[2], kKeyed))
        return 0;
    // This frame is one texture and not six pieces, so slots 145-149 are released along with the
    // ornaments.
    ReleaseFrameSlots(kFrameSlotPicture + 1);
    return 1;
}

// --- resets -----------------------------------------------------------------------------------

void FrameNoReset(FrameDecoState&) {}

void ResetMovingLines(FrameDecoState& state) {
    state.lineScroll = 0;
}

void ResetFrameTheme8(FrameDecoState& state) {
    std::fill(std::begin(state.theme8Angle), std::end(state.theme8Angle), 0);
}

void ResetFrameTheme12(FrameDecoState& state) {
    std::fill(std::begin(state.theme12Angle), std::end(state.theme12Angle), 0);
}

void ResetFrameDiscs(FrameDecoState& state) {
    // Themes 13 and 26 share this reset and the same angles, though they load their discs
    // differently.
    for (auto& pair : state.discAngle) pair[0] = pair[1] = 0;
}

void ResetFrameTheme15(FrameDecoState& state) {
    std::fill(std::begin(state.gearAngle), std::end(state.gearAngle), 0);
}

void ResetFrameTheme21(FrameDecoState& state) {
    state.columnScroll[0] = state.columnScroll[1] = 0;
}

void ResetFlickerFrame(FrameDecoState& state) {
    state.flicker = 0;
}

void ResetPatternFrame(FrameDecoState& state) {
    state.patternX[0] = state.patternX[1] = state.patternY[0] = state.patternY[1] = 0;
}

// --- draws ------------------------------------------------------------------------------------

void DrawFramePicture(FrameDecoState&) {
    DrawBackground(kFrameSlotPicture, kFrameLayer);
}

void DrawStageFrameGeneric(FrameDecoState& state) {
    DrawFramePicture(state);
    // Moving lines belong to the draw of the row, so rows drawn by DrawFramePicture or
    // DrawBattleFrame show none even when the mode is set.
    if (g_stage.movingLineMode != 0) DrawMovingLines(state);
}

void DrawBattleFrame(FrameDecoState& state) {
    // Each piece stretched from a 16 x 16 cell of the picture's quadrant for its side.
    static constexpr struct {
        // x and y are the centre of the piece in pixels from the field origin: the top edge at
        // (128, -8), 256 x 16, covers 0 to 256 across and -16 to 0 down. The positions are fixed,
        // whatever the field's layout.
        int16_t x, y, width, height, sourceX, sourceY;
    } kPieces[16] = {
        {-8, -8, 16, 16, 0, 0},      {264, -8, 16, 16, 32, 0},   {264, 392, 16, 16, 32, 32},
        {-8, 392, 16, 16, 0, 32},    {128, -8, 256, 16, 32, 16}, {128, 392, 256, 16, 0, 48},
        {264, 192, 16, 384, 32, 48}, {-8, 192, 16, 384, 0, 16},  {64, -8, 16, 16, 16, 0},
        {200, -8, 16, 16, 16, 0},    {64, 392, 16, 16, 48, 32},  {200, 392, 16, 16, 48, 32},
        {264, 50, 16, 16, 48, 48},   {264, 300, 16, 16, 48, 48}, {-8, 50, 16, 16, 16, 16},
        {-8, 300, 16, 16, 16, 16},
    };
    const CPlayerField& field = *state.field;
    for (const auto& piece : kPieces) {
        const KezRect source{piece.sourceX, piece.sourceY, piece.sourceX + 16, piece.sourceY + 16};
        GrpDrawSpriteBox(FieldScreenX(field, piece.x), FieldScreenY(field, piece.y), piece.width,
                         piece.height, kFrameSlotPicture, &source, 18);
    }
}

namespace {

// One side of the field along which the arrows creep; positions relative to the field origin.
struct LineStrip {
    // The box outside the field in which pieces may show, with its right and bottom given as the
    // last pixel.
    int clipLeft, clipTop, clipRight, clipBottom;
    // The distance in pixels that the pieces travel before wrapping, not counting the 64 px of a
    // piece itself.
    int length;
    // Pieces are 64 px long and must fill length + 64 exactly, or a gap or overlap would travel
    // along the side: 10 * 64 = 576 + 64, 7 * 64 = 384 + 64 and 5 * 64 = 256 + 64.
    int pieces;
    // The corner from which the phase is counted, so for the bottom and left sides it is the right
    // or lower end.
    int anchorX, anchorY;
    float angle;
    bool alongX;
    int direction;        // +1: the phase moves the piece right or down, -1: left or up
    bool lowIsSourceTop;  // the source's top lies at the strip's left or top end
};

// Sides 0 to 3 are top, right, bottom and left. Their directions are right, down, left and up, so
// one growing scroll runs clockwise round the field. The layout must be 0 to 2.
LineStrip StripOf(int side, int layout) {
    const int w = kLayoutWidth[layout];
    static constexpr int kLength[3] = {576, 384, 256};
    static constexpr int kPieces[3] = {10, 7, 5};
    switch (side) {
        case 0:
            return {8, -16, w - 9, -1, kLength[layout], kPieces[layout], 0, -16, kPi / 2, true, 1, false};
        case 1:
            return {w, 7, w + 15, 375, 384, 7, w, 0, kPi, false, 1, false};
        case 2:
            return {8,        384,  w - 9, 399, kLength[layout], kPieces[layout], w - 1, 384,
                    -kPi / 2, true, -1,    true};
        default:
            return {-16, 7, -1, 376, 384, 7, 0, 383, 0.0f, false, -1, true};
    }
}

void DrawStripPieces(const CPlayerField& field, const LineStrip& strip, int scroll, int mode) {
    const int sourceLeft = mode == 1 ? 0 : 16;
    for (int j = 0; j < strip.pieces; ++j) {
        // The offset of 63 px is added before the wrap and removed after it, so a piece runs from
        // 63 px before the start to the far end and slides in instead of popping up. PosMod has to
        // give a non-negative result, as the scroll goes below zero outside mode 1. For j = 1 and
        // scroll 64 on a 384 px side: 2032 + 64 = 2096, less 1008 is 1088, or 68 px.
        const int phase = PosMod((64 * j + 63) * 16 + scroll, (strip.length + 64) * 16) - 1008;
        // Centre in 1/16 px relative to the field origin.
        int along16 = 0, across16 = 0;
        if (strip.alongX) {
            // The phase marks the near end of the piece; 512 is half its length (32 px) and moves
            // on to the centre.
            along16 = 16 * strip.anchorX + strip.direction * (512 + phase);
            across16 = 16 * strip.anchorY + 128;
        } else {
            along16 = 16 * strip.anchorY + strip.direction * (512 + phase);
            // The centre lies 8 px outside the field edge, to the right on the right side and to
            // the left on the left one. The horizontal sides anchor at the top of their strip, so
            // they add 8 px in both cases.
            across16 = 16 * strip.anchorX + (strip.direction > 0 ? 128 : -128);
        }
        const int origin = strip.alongX ? field.originX : field.originY;
        int along = (origin + along16) / 16 + (strip.alongX ? 320 : 240);
        const int across =
            ((strip.alongX ? field.originY : field.originX) + across16) / 16 + (strip.alongX ? 240 : 320);
        // The limits lie one pixel outside the clip box at either end.
        const int low =
            strip.alongX ? FieldScreenX(field, strip.clipLeft) - 1 : FieldScreenY(field, strip.clipTop) - 1;
        const int high = strip.alongX ? FieldScreenX(field, strip.clipRight) + 1
                                      : FieldScreenY(field, strip.clipBottom) + 1;
        // The clipping is done by hand by shortening the source. With low = 100 and a centre of
        // 110 the piece covers 78-142, so 22 px are cut.
        const int overLow = std::max(0, low - (along - 32));
        const int overHigh = std::max(0, (along + 32) - high);
        // Nothing of the 64 px is left, and going on would give an empty or inverted source.
        if (overLow + overHigh >= 64) continue;
        KezRect source{sourceLeft, 0, sourceLeft + 16, 64};
        // A turned piece may have its source top at either end of the strip, so this decides which
        // source edge loses the hidden part.
        if (strip.lowIsSourceTop) {
            source.top += overLow;
            source.bottom -= overHigh;
        } else {
            source.bottom -= overLow;
            source.top += overHigh;
        }
        // The sprite is placed by its centre, which must move by half the cut to keep the visible
        // end in place: 110 + 22 / 2 = 121, and the remaining 42 px cover 100-142.
        along += (overLow - overHigh) / 2;
        const int sx = strip.alongX ? along : across;
        const int sy = strip.alongX ? across : along;
        GrpDrawSpriteRot(sx, sy, strip.angle, kFrameSlotObject, &source, kMovingLineLayer);
    }
}

}  // namespace

void DrawMovingLines(FrameDecoState& state) {
    const CPlayerField& field = *state.field;
    // An unknown layout would index past the width table. The scroll does not advance in that case
    // either.
    if (field.layout < 0 || field.layout > 2) return;
    const int mode = g_stage.movingLineMode;
    // The four sides share one scroll value, which is changed only after they are all drawn, so
    // they stay in step within a frame.
    for (int side = 0; side < 4; ++side)
        DrawStripPieces(field, StripOf(side, field.layout), state.lineScroll, mode);

    // The rollers at the corners, and the small pieces beside them.
    const int w = kLayoutWidth[field.layout];
    const KezRect roller = mode == 1 ? KezRect{48, 0, 64, 24} : KezRect{48, 24, 64, 48};
    const KezRect small{48, 16, 64, 24};
    // Corners run clockwise from the top left. Only x depends on the layout, because the field
    // height is 384 px in all of them.
    const int rollerAt[4][2] = {{-8, -4}, {w + 4, -8}, {w + 8, 388}, {-4, 392}};
    const int smallAt[4][2] = {{4, -8}, {w + 8, 4}, {w - 4, 392}, {-8, 381}};
    static constexpr int kRollerQuarters[4] = {0, 1, 2, 3};
    // The small pieces are a quarter turn behind the roller of the same corner, as each lies along
    // the adjoining side.
    static constexpr int kSmallQuarters[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        GrpDrawSpriteRot(FieldScreenX(field, rollerAt[i][0]), FieldScreenY(field, rollerAt[i][1]),
                         kPi / 2 * static_cast<float>(kRollerQuarters[i]), kFrameSlotObject, &roller,
                         kMovingLineRollerLayer);
        GrpDrawSpriteRot(FieldScreenX(field, smallAt[i][0]), FieldScreenY(field, smallAt[i][1]),
                         kPi / 2 * static_cast<float>(kSmallQuarters[i]), kFrameSlotObject, &small,
                         kMovingLineRollerLayer);
    }
    // Clockwise round the field in mode 1, anticlockwise otherwise, 4 px a frame.
    state.lineScroll += mode == 1 ? 64 : -64;
}

void DrawDeadlineBar(FrameDecoState& state) {
    // The width of the bar in columns for each special frame, in the order of g_frameSpecialRows.
    static constexpr int kSpecialColumns[kSpecialFrameCount] = {11, 13, 7,  12, 8,  8,  8,  8,
                                                                11, 7,  11, 11, 12, 13, 17, 17};
    const CPlayerField& field = *state.field;
    const int n = field.width;
    // A column is 512 units, or 32 px. A special frame sets its own span, while themes and the
    // battle frame use the field's width.
    const int span = 512 * (s_special >= 0 ? kSpecialColumns[s_special] : n);
    // The centre comes from the real field width even when the span does not, so a narrower or
    // wider bar stays in the middle of the field.
    const int centre = field.originX + 512 * n / 2;
    // With originX 0 and 8 columns the span is 4096 and the centre 2048, so left is -22 + 332 =
    // 310 and right 254 + 332 = 586, 10 px beyond the field edges at 320 and 576. A special span
    // of 7 columns gives 326 and 570.
    const int left = (centre - span / 2 - 352) / 16 + 332;
    const int right = (centre + span / 2 - 32) / 16 + 332;
    // The height is 292 px below the field origin; an originY of -3072 gives 100 + 240 = 340.
    const int y = (field.originY + 4672) / 16 + 240;
    // The line is 2 px high around y + 12, the height on which both end caps are centred.
    const KezRect bar{left, y + 11, right, y + 13};
    const GrpColor red{202, 5, 5};
    GrpFillRect(&bar, 128, &red, kDeadlineLayer);
    const KezRect leftCap{104, 0, 128, 24};
    const KezRect rightCap{56, 0, 80, 24};
    GrpDrawSprite(left, y + 12, LineMoveSlot(), &leftCap, kDeadlineLayer);
    GrpDrawSprite(right, y + 12, LineMoveSlot(), &rightCap, kDeadlineLayer);
}
