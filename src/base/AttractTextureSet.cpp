// The attract intro's set: the tile textures of its maps (from each map's base slot), its
// six-piece pictures and sprite sheets.
#include "src/base/TextureSetItems.h"

namespace {

// Each row gives a first slot and a name; a Run also gives its first and last number, both
// included. Run(2, "demoa0_", 0, 4) is five pictures in slots 2 to 6, so the next row starts at 7,
// and a SixPiece at 18 ends at 23. The rows fill slots 0 to 125 without a gap, so an added picture
// moves every later slot and the base slots that maps are drawn with.
constexpr TextureSetItem kAttract[] = {
    Run(0, "korvo_", 0, 1, kNoKey),
    Run(2, "demoa0_", 0, 4),
    Run(7, "demob0_", 0, 2),
    Run(10, "democ0_", 0, 2),
    Run(13, "democ1_", 0, 4),
    SixPiece(18, "democ2_", kNoKey),
    Run(24, "demod0_", 0, 6, kNoKey),
    One(31, "demod1_0"),
    SixPiece(32, "demoe0_", kNoKey),
    One(38, "demoe1_0"),
    Run(39, "demoe", 3, 4),
    SixPiece(41, "demof0_", kNoKey),
    Run(47, "demof1_", 0, 2),
    SixPiece(50, "demog0_", kNoKey),
    Run(56, "demoh0_", 0, 2),
    Run(59, "demoh2_", 0, 2),
    Run(62, "demoi0_", 0, 3, kNoKey),
    Run(66, "demoi1_", 0, 4, kNoKey),
    Run(71, "demoi2_", 0, 1),
    Run(73, "demoi", 3, 4),
    Run(75, "at_ch3c00_", 0, 1),
    Run(77, "demoj0_", 0, 2, kNoKey),
    SixPiece(80, "demoj1_", kNoKey),
    Run(86, "demoj2_", 0, 2),
    One(89, "demoj3_0_0"),
    One(90, "demoj3_0_1", kNoKey),
    One(91, "demoj3_1_0"),
    One(92, "demoj3_1_1", kNoKey),
    Run(93, "demok0_", 0, 3, kNoKey),
    Run(97, "demol0_", 0, 3, kNoKey),
    Run(101, "at_ch1k05_", 0, 1),
    One(103, "demom0"),
    Run(104, "demom1_", 0, 1, kNoKey),
    One(106, "demon0"),
    SixPiece(107, "demoo0_", kNoKey),
    Run(113, "demoo", 1, 4),
    Run(117, "demop0_", 0, 1),
    Run(119, "demop1_", 0, 1),
    Run(121, "demoq0_E_", 0, 1),
    One(123, "demoq1_0"),
    Run(124, "demoq2_", 0, 1),
};

}  // namespace

// Only describes the set; loading is left to LoadAttractTextures.
TextureSet AttractTextureSet() {
    return ItemsSet({kAttract});
}

int LoadAttractTextures() {
    return LoadTextureSetAndTouch(AttractTextureSet());
}
