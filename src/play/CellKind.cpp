/*
 * Builds the two per-kind tables, property words and contact records, at compile time from two
 * functions that choose by kind range and then by single kind. KindProps and KindInfo read them by
 * index, and both send numbers outside the table to the entry of kind 42.
 */
#include "src/play/CellKind.h"

namespace {

// The hex digits, from the right, follow the masks in the header: 0x1121 for a small bubble means
// bubble 1, class 2, bottom rule 1, grey look 1, and zeros above, so it is solid.
constexpr uint32_t PropsOf(int kind) {
    if (kind <= 7) return 0x1111;
    if (kind <= 15) return 0x1121;
    if (kind <= 23) return 0x1131;
    if (kind <= 31) return 0x0141;
    if (kind <= 35) return 0x1101;
    switch (kind) {
        case 36:
            return 0x110150;
        case 37:
            return 0x100100;
        case 38:
            return 0x100200;
        case 39:
        case 40:
            return 0x110100;
        case 41:
            return 0;
        default:
            return 0x10000;  // 42-44
    }
}

constexpr CellKindInfo InfoOf(int kind) {
    if (kind <= 7) return {208, 0, 6, 32, 32, -1};
    // Radius 176 is 11 px, against 13 px (208) for a colour. Subtracting 8 gives the settled
    // colour: kind 11 becomes 3.
    if (kind <= 15) return {176, 0, 1, 16, 16, kind - 8};
    if (kind <= 23) return {208, 0, 3, 96, 86, -1};
    if (kind <= 31) return {208, 0, 6, 32, 32, -1};
    switch (kind) {
        case 32:
            return {208, 1, 43, 32, 32, -1};
        case 33:
            return {208, 0, 1, 32, 32, -1};
        case 34:
            return {208, 0, 18, 32, 32, -1};
        case 35:
            return {208, 0, 1, 32, 32, -1};
        case 37:
            return {256, 0, 1, 32, 32, -1};
        case 38:
            return {208, 0, 6, 32, 32, -1};
        default:
            return {0, 0, 0, 0, 0, -1};  // blocks 36, 39, 40 and the kinds never tested for contact
    }
}

constexpr std::array<uint32_t, kKindCount> BuildProps() {
    std::array<uint32_t, kKindCount> t{};
    for (int k = 0; k < kKindCount; ++k) t[k] = PropsOf(k);
    return t;
}

constexpr std::array<CellKindInfo, kKindCount> BuildInfo() {
    std::array<CellKindInfo, kKindCount> t{};
    for (int k = 0; k < kKindCount; ++k) t[k] = InfoOf(k);
    return t;
}

}  // namespace

constinit const std::array<uint32_t, kKindCount> CellKindProps = BuildProps();
constinit const std::array<CellKindInfo, kKindCount> CellKindInfoTable = BuildInfo();
