// The in-game set: fonts, bubbles, effects, the launcher and the HUD, slots 0-115 (the 16-bit
// build's own numbering up to 118, with the match background in 683).
#include "src/base/GameBuild.h"
#include "src/base/GrpSystem.h"
#include "src/base/TextureSetItems.h"

namespace {

constexpr TextureSetItem kGameHead[] = {
    One(0, "font"),           One(1, "font_R"),         Run(2, "gmfontx", 0, 1),  One(4, "gmfontx3"),
    One(5, "gmfontx2"),       One(33, "bdbla000"),      One(34, "bdblu000"),      One(35, "bdgre000"),
    One(36, "bdora000"),      One(37, "bdred000"),      One(38, "bdwhi000"),      One(39, "bdyel000"),
    One(40, "bdpua000"),      One(6, "bdefx01"),        One(7, "bdefx00"),        One(8, "bdeth000"),
    One(9, "bwfont00"),       Run(10, "bwarea_", 0, 7), Run(18, "bkiraa0", 1, 2), One(20, "bektkr00"),
    Run(21, "beyokok", 0, 1), Run(23, "becross", 0, 1), One(25, "beawa000"),      Run(26, "berainb", 0, 2),
    One(29, "beraina0"),      One(30, "bkogekk0"),      One(31, "h_smoke0"),      One(32, "beray00"),
    One(49, "bdekaa00_f"),
};

// The giant bubbles' two pictures per colour, in this order of colours, into 50-67.
constexpr int kGiantOrder[9] = {0, 1, 2, 3, 5, 6, 7, 4, 8};

constexpr TextureSetItem kGameTail[] = {
    Run(68, "bdekab0", 0, 1),   One(41, "bcbbla00"),         One(42, "bcbblu00"),
    One(43, "bcbgre00"),        One(44, "bcbora00"),         One(45, "bcbred00"),
    One(46, "bcbwhi00"),        One(47, "bcbyel00"),         One(48, "bcbpur00"),
    One(70, "bstara00"),        One(71, "b_toumei"),         One(72, "brainb00"),
    One(73, "sblockb0"),        One(74, "oblock01"),         One(75, "danpaa00"),
    One(76, "danpab00"),        Run(77, "hblock0", 0, 1),    Run(79, "bkant0", 0, 1),
    One(81, "bkogekj0"),        One(82, "daiza01"),          Run(83, "h_dai00", 0, 1),
    Run(85, "h_sin00", 0, 1),   Run(87, "h_sinb0", 0, 1),    One(89, "h_hyou00"),
    One(90, "chbuba00"),        One(91, "chbuba00_2p"),      Run(92, "hurry00", 0, 2),
    Run(95, "h_ring00_", 0, 7), Run(103, "bnext000_", 1, 8), One(111, "bnextkr0"),
    Run(112, "bkogeki", 0, 1),  One(114, "totalvs"),         One(115, "vmark000"),
};

// The 16-bit build's set: low-resolution pictures, every slot below the launcher's arrow one
// higher, the arrow in three pieces it turns in software, and none of the pictures it has no
// blending or turning for (the burst's quarters and rays, the beam's ribbon, the giants' gloss and
// highlight, the flashes).
constexpr TextureSetItem kGameHead16[] = {
    One(683, "bg_a_1", kNoKey),
    One(1, "low_font"),
    One(2, "low_font_R"),
    One(3, "gmfontx0"),
    One(4, "low_gmfontx1"),
    One(5, "gmfontx3"),
    One(6, "gmfontx2"),
    One(34, "bdbla000"),
    One(35, "bdblu000"),
    One(36, "bdgre000"),
    One(37, "bdora000"),
    One(38, "bdred000"),
    One(39, "bdwhi000"),
    One(40, "bdyel000"),
    One(41, "bdpua000"),
    One(83, "low_daiza01"),
    Run(84, "low_h_dai00", 0, 1),
    Kept(Run(86, "low_h_sin000_", 0, 2), kLoadSystemMemory),
    Kept(Run(89, "low_h_sin001_", 0, 2), kLoadSystemMemory),
    One(92, "h_hyou00"),
    One(93, "chbuba00"),
    One(94, "low_chbuba00_2p"),
    One(9, "low_bdeth000_b"),
    One(10, "bwfont00"),
    Run(11, "bwarea_", 0, 7),
    Run(19, "low_bkiraa0", 1, 2),
    One(21, "low_bektkr00"),
    Run(22, "low_beyokok", 0, 1),
    Kept(Run(24, "low_becross", 0, 1), kLoadSystemMemory),
    One(26, "beawa000"),
    Run(27, "berainb", 0, 2),
    One(30, "low_beraina0"),
    One(31, "bkogekk0"),
    One(32, "h_smoke0"),
};

constexpr TextureSetItem kGameTail16[] = {
    One(42, "bcbbla00"),         One(43, "bcbblu00"),      One(44, "bcbgre00"),
    One(45, "bcbora00"),         One(46, "bcbred00"),      One(47, "bcbwhi00"),
    One(48, "bcbyel00"),         One(49, "bcbpur00"),      One(71, "bstara00"),
    One(72, "b_toumei"),         One(73, "brainb00"),      One(74, "sblockb0"),
    One(75, "oblock01"),         One(76, "low_danpaa00"),  One(77, "danpab00"),
    One(78, "hblock00"),         One(80, "bkant00"),       One(82, "bkogekj0"),
    One(95, "low_hurry000"),     Run(96, "hurry00", 1, 2), Run(98, "h_ring00_", 0, 7),
    Run(106, "bnext000_", 1, 8), One(114, "bnextkr0"),     Run(115, "bkogeki", 0, 1),
    One(117, "low_totalvs"),     One(118, "vmark000"),
};

TextureSet GameTextureSet16() {
    TextureSet set;
    AppendItems(&set, kGameHead16);
    for (int i = 0; i < 9; ++i)
        AppendImage(&set, 52 + 2 * i, "low_bdekaa00_" + std::to_string(kGiantOrder[i]), kKey);
    AppendItems(&set, kGameTail16);
    return set;
}

}  // namespace

TextureSet GameTextureSet() {
    if (GameIs16Bit()) return GameTextureSet16();
    TextureSet set;
    AppendItems(&set, kGameHead);
    for (int i = 0; i < 9; ++i) {
        const std::string n = std::to_string(kGiantOrder[i]);
        AppendImage(&set, 50 + 2 * i, "bdekaa01_" + n, kKey);
        AppendImage(&set, 51 + 2 * i, "bdekaa00_" + n, kKey);
    }
    AppendItems(&set, kGameTail);
    return set;
}

int LoadGameTextures() {
    // The 16-bit build composes the fields' cells in a blank plane keyed on black.
    if (GameIs16Bit() && !GrpCreatePlane(kComposePlane16, 640, 480, 1)) return 0;
    return LoadTextureSetAndTouch(GameTextureSet());
}
