// The in-game set: fonts, bubbles, effects, the launcher and the HUD, slots 0-115.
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

}  // namespace

TextureSet GameTextureSet() {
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
    return LoadTextureSetAndTouch(GameTextureSet());
}
