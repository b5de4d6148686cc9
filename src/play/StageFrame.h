// Border frames: the full-screen picture with a transparent middle around each playfield, chosen
// anew for every round (a theme in 1P PUZZLE and CHALLENGE, the round map's special frame, or the
// battle frame made of stretched pieces), its animated ornaments, the moving lines along the four
// sides when the round's walls move, and the deadline bar below the field.
//
// A field binds its frame while it is set up and draws it once per update; both fields of a
// match bind the same choice and share one set of callbacks. The frame knows the field only
// through its origin, width and layout.
//
// Texture slots: 142 "linemove", 143 "frobj001", 144-149 the frame picture in six pieces (the
// battle frame's one picture in 144), 150-180 ornaments; each load releases what its kind leaves
// unused in this range.
#pragma once

#include <cstdint>

class CPlayerField;

enum : int32_t {
    kFrameThemeCount = 29,
    kSpecialFrameCount = 16,   // from round maps; special row 16 is the battle frame
    kFrameSlotLineMove = 142,  // "linemove": moving-line and deadline pieces
    kFrameSlotObject = 143,    // "frobj001"
    kFrameSlotPicture = 144,   // the frame picture
    kFrameSlotOrnament = 150,  // ornaments from here
    kFrameSlotLast = 180,
    kFrameLayer = 17,
    kMovingLineLayer = 22,
    kMovingLineRollerLayer = 23,
    kDeadlineLayer = 50,
};

// A field's frame state: its field and the animation of each family, cleared by the family's
// reset.
struct FrameDecoState {
    CPlayerField* field = nullptr;
    int16_t flicker = 0;       // special 0
    int32_t lineScroll = 0;    // moving lines, 1/16 px
    int32_t patternX[2] = {};  // specials 4-15, 1/16 px
    int32_t patternY[2] = {};
    int32_t theme8Angle[4] = {};   // 20-bit angles
    int32_t discAngle[2][2] = {};  // themes 13, 26: right and left pair, front and back disc
    int32_t theme12Angle[8] = {};
    int32_t gearAngle[10] = {};    // theme 15
    int32_t columnScroll[2] = {};  // theme 21
};

using FrameLoadProc = int (*)();
using FrameStateProc = void (*)(FrameDecoState& state);

struct FrameCallbacks {
    FrameLoadProc load = nullptr;
    FrameStateProc reset = nullptr;
    FrameStateProc draw = nullptr;
};

// One frame kind. The first two pictures of every row are "linemove" and "frobj001"; then the
// frame picture (themes: one per board variant 0, 1, 2) and the extras that the load names.
struct StageFrameDesc {
    FrameLoadProc load;
    FrameStateProc reset;
    FrameStateProc draw;
    const char* pictures[13];
};

extern const StageFrameDesc g_frameThemeRows[kFrameThemeCount];
extern const StageFrameDesc g_frameSpecialRows[kSpecialFrameCount + 1];

// The set both fields bind, and each field's state (by player).
extern FrameCallbacks g_frameCallbacks;
extern FrameDecoState g_frameDecoState[2];

// The row for this round: the round map's special frame, else the battle frame in the battle
// modes, else the theme.
const StageFrameDesc* ChooseStageFrame();
// The row of the last binding.
const StageFrameDesc* BoundStageFrame();
// 0-28: the theme of a 1P PUZZLE round by course and area, a CHALLENGE round's drawn theme.
int GetFrameTheme();
// The round's board variant, 0-2, that picks a theme's frame picture and places its ornaments.
int FrameBoardVariant();

// Copies the chosen row's callbacks into the set and loads its pictures (0 when one fails);
// then starts the field's state from its reset, the moving lines from scroll 0. 1/0.
int BindStageFrame(FrameCallbacks& callbacks, FrameDecoState& state, CPlayerField& field);
// Once per field update: the bound draw, then the deadline bar.
void DrawStageFrame(const FrameCallbacks& callbacks, FrameDecoState& state);
// The same for a field with the shared set and its own state.
int BindFieldFrame(CPlayerField& field);
void DrawFieldFrame(CPlayerField& field);

// Loads of the kinds; each returns 0 at its first picture that fails.
int LoadStageFrame();
int LoadFrameTheme8();
int LoadFrameTheme12();
int LoadFrameTheme13();
int LoadFrameTheme15();
int LoadFrameTheme21();
int LoadFrameTheme26();
int LoadFlickerFrame();
int LoadSpecialFrame();
int LoadPatternFrame();
int LoadBattleFrame();
// "<name>_0" .. "<name>_3" into four slots from firstSlot, keyed.
int LoadFourPieces(int firstSlot, const char* name);

void FrameNoReset(FrameDecoState& state);
void ResetMovingLines(FrameDecoState& state);
void ResetFrameTheme8(FrameDecoState& state);
void ResetFrameTheme12(FrameDecoState& state);
void ResetFrameDiscs(FrameDecoState& state);
void ResetFrameTheme15(FrameDecoState& state);
void ResetFrameTheme21(FrameDecoState& state);
void ResetFlickerFrame(FrameDecoState& state);
void ResetPatternFrame(FrameDecoState& state);

void DrawFramePicture(FrameDecoState& state);
void DrawStageFrameGeneric(FrameDecoState& state);
void DrawFrameTheme8(FrameDecoState& state);
void DrawFrameTheme12(FrameDecoState& state);
void DrawFrameDiscs(FrameDecoState& state);
void DrawFrameTheme15(FrameDecoState& state);
void DrawFrameTheme21(FrameDecoState& state);
void DrawFlickerFrame(FrameDecoState& state);
void DrawPatternFrame(FrameDecoState& state);
void DrawBattleFrame(FrameDecoState& state);
void DrawMovingLines(FrameDecoState& state);
void DrawDeadlineBar(FrameDecoState& state);
