// The title and mode-select set, and the option set (the name entry after a game), which share
// the option screen's pictures.
#include "src/base/GameBuild.h"
#include "src/base/TextureSetItems.h"

namespace {

// The option screen's frame and sprites, 87-106, in both sets.
constexpr TextureSetItem kOptionPictures[] = {
    One(87, "namewk00"),         Run(88, "optbak00_", 0, 2, kNoKey),
    Run(91, "optfra03_", 0, 5),  Run(97, "optfra01_", 0, 2),
    Run(100, "optfra02_", 0, 2), Run(103, "optfra00_", 0, 1),
    One(105, "optbubp0"),        One(106, "optgru00"),
};

constexpr TextureSetItem kTitleHead[] = {
    One(0, "tfont0"),
    Run(1, "e_titlea00_", 1, 4, kNoKey),
    One(5, "tlogo02", kNoKey),
    One(6, "tselectx"),
    One(7, "tpanel"),
    Run(8, "e_gmenubk_", 0, 5, kNoKey),
    Run(14, "gmenupn0_", 1, 2),
    Run(16, "gmenupn1_", 1, 2),
    Run(18, "gmenupn", 2, 4),
    One(21, "gamemenu"),
    One(22, "gmfont10"),
    One(23, "mdseluz0"),
    One(24, "mdsebub0"),
    Run(25, "mdselbk0_", 1, 2, kNoKey),
    Run(27, "mdsepnl0_", 1, 6),
    Run(33, "mdmojib", 0, 4),
    One(38, "ch_start"),
    One(39, "plselr00"),
    One(40, "mdsetmi0"),
    Run(41, "e_mdmoji00_", 0, 1),
    Run(43, "e_mdmoji01_", 0, 1),
    Run(45, "e_mdmoji02_", 0, 1),
    Run(47, "e_mdmoji03_", 0, 1),
    Run(49, "e_mdmoji04_", 0, 1),
    One(51, "e_mdmoji05_0"),
    One(53, "e_mdmoji06_0"),
    Run(55, "e_mdmoji07_", 0, 1),
    One(57, "chmoji_1e"),
    One(58, "chmoji_2e"),
    One(107, "font_R"),
    One(108, "font"),
};

// Slots 52, 54, 64, 66, 72, 74, 76, 85 and 86 stay empty: the one-piece tickers' second halves.
constexpr TextureSetItem kTitleTail[] = {
    Run(109, "opsound", 0, 2),    Run(112, "plses", 0, 9),      Run(59, "e_opmoji00_", 0, 1),
    Run(61, "e_opmoji02_", 0, 1), One(63, "e_opmoji03_0"),      One(65, "e_opmoji04_0"),
    Run(67, "e_opmoji07_", 0, 1), Run(69, "e_opmoji08_", 0, 1), One(71, "e_opmoji18_0"),
    One(73, "e_opmoji19_0"),      One(75, "e_opmoji20_0"),      Run(77, "e_opmoji21_", 0, 1),
    Run(79, "e_opmoji22_", 0, 1), Run(81, "e_opmoji23_", 0, 1), Run(83, "e_opmoji24_", 0, 1),
    One(122, "gmenuaw0"),
};

constexpr TextureSetItem kOptionHead[] = {
    One(22, "gmfont10"),
    One(24, "mdsebub0"),
    One(107, "font_R"),
    One(108, "font"),
};
constexpr TextureSetItem kOptionTail[] = {Run(112, "plses", 0, 9)};

// The 16-bit build's sets are these with every slot from 23 on one higher (the title set puts a
// low-resolution font at 23), a few pictures in low resolution, those it turns in software kept
// in system memory, and the frame's second corner piece left out.
constexpr int kFirstShiftedSlot = 23;

struct LowPicture {
    const char* name;
    const char* low;
    uint8_t load;
};
constexpr LowPicture kLowPictures[] = {
    {"tpanel", "low_tpanel", kLoadPlain},
    {"mdseluz0", "low_mdseluz0", kLoadSystemMemory},
    {"plselr00", "low_plselr00", kLoadSystemMemory},
    {"optfra00_0", "low_optfra00_0", kLoadPlain},
    {"optgru00", "low_optgru00", kLoadSystemMemory},
};

TextureSet LowResolutionSet(const TextureSet& set, bool withLowFont) {
    TextureSet low;
    for (const TextureSetEntry& e : set) {
        if (e.name == "optfra00_1") continue;
        TextureSetEntry entry = e;
        if (entry.slot >= kFirstShiftedSlot) ++entry.slot;
        for (const LowPicture& p : kLowPictures)
            if (entry.name == p.name) {
                entry.name = p.low;
                entry.load = p.load;
            }
        low.push_back(std::move(entry));
        if (withLowFont && e.name == "gmfont10") AppendImage(&low, kFirstShiftedSlot, "low_gmfont10", kKey);
    }
    return low;
}

}  // namespace

TextureSet TitleTextureSet() {
    TextureSet set = ItemsSet({kTitleHead, kOptionPictures, kTitleTail});
    return GameIs16Bit() ? LowResolutionSet(set, true) : set;
}

TextureSet OptionTextureSet() {
    TextureSet set = ItemsSet({kOptionHead, kOptionPictures, kOptionTail});
    return GameIs16Bit() ? LowResolutionSet(set, false) : set;
}

int LoadTitleTextures() {
    return LoadTextureSetAndTouch(TitleTextureSet());
}

int LoadOptionTextures() {
    return LoadTextureSetAndTouch(OptionTextureSet());
}
