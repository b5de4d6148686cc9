// Cell kinds and the property tables every playfield rule consults.
#pragma once

#include <array>
#include <cstdint>

// 0-7 colours, 8-15 small bubbles, 16-23 giant centres, 24-31 giant parts; the rest named below.
// Rules compare kinds for identity only.
enum CellKind : int32_t {
    kKindColourFirst = 0,
    kKindSmallFirst = 8,
    kKindGiantCentreFirst = 16,
    kKindGiantPartFirst = 24,
    kKindColourBomb = 32,
    kKindSpecial = 33,
    kKindColourTake = 34,
    kKindPiercing = 35,
    kKindQuadBlock = 36,
    kKindCeilingBlock = 37,
    kKindBottomPop = 38,
    kKindStepUp = 39,
    kKindStepDown = 40,
    kKindUnused = 41,
    kKindEmpty = 42,
    kKindOutside = 43,
    kKindRandomColour = 44,
    kKindCount = 45,
};

// One property word per kind, read as nibbles.
enum : uint32_t {
    kPropBubble = 0xF,
    kPropClass = 0xF0,
    kPropBottomRule = 0xF00,
    kPropGreyLook = 0xF000,
    kPropNotSolid = 0xF0000,
    kPropStopsPiercing = 0xF00000,
};
enum : uint32_t {
    kClassColour = 0x10,
    kClassSmall = 0x20,
    kClassGiantCentre = 0x30,
    kClassGiantPart = 0x40,
    kClassQuadBlock = 0x50,
};

extern const std::array<uint32_t, kKindCount> CellKindProps;

struct CellKindInfo {
    int32_t radius;      // collision radius, 1/16 px
    int32_t bomb;        // 1: pops the touched colour board-wide
    int32_t frameCount;  // animation frames (the frame tables belong to the drawing)
    int32_t spriteWidth, spriteHeight;
    int32_t settleKind;  // the kind a small bubble becomes when it settles, else -1
};
extern const std::array<CellKindInfo, kKindCount> CellKindInfoTable;

// A kind the game can hold in a cell: 0..44 except the unused 41. Map bytes outside this set
// are refused at load, so the tables above are never indexed out of range.
constexpr bool IsValidCellKind(int kind) {
    return kind >= 0 && kind < kKindCount && kind != kKindUnused;
}

// Kinds that reach the lookups are valid; anything else reads as a plain empty cell.
inline uint32_t KindProps(int kind) {
    return (kind >= 0 && kind < kKindCount) ? CellKindProps[kind] : CellKindProps[kKindEmpty];
}
inline const CellKindInfo& KindInfo(int kind) {
    return (kind >= 0 && kind < kKindCount) ? CellKindInfoTable[kind] : CellKindInfoTable[kKindEmpty];
}
inline uint32_t KindClass(int kind) {
    return KindProps(kind) & kPropClass;
}
inline bool IsSolidKind(int kind) {
    return (KindProps(kind) & kPropNotSolid) == 0;
}
inline bool IsColourKind(int kind) {
    return kind >= 0 && kind <= 7;
}
