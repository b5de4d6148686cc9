// The player select's set: backdrop, frame, icon board, bubbles, side panels, name plates, faces
// and the characters' pictures for both players.
#include "src/base/GameBuild.h"
#include "src/base/TextureSetItems.h"

namespace {

constexpr TextureSetItem kSelect[] = {
    One(0, "plsebk00", kNoKey), Run(1, "plseldg0_", 0, 2),
    One(4, "mdsebub0"),         One(5, "gmfont10"),
    Run(6, "plselmg0_", 0, 4),  Run(11, "plse0", 0, 9),
    One(21, "plse0x"),          Run(22, "plses", 0, 9),
    Run(32, "plselw00_", 0, 1), Run(34, "plselw01_", 0, 1, kNoKey),
    Run(36, "plselr0", 0, 1),   Run(38, "plseln0", 0, 1),
    One(40, "bdbla000"),        One(41, "bdblu000"),
    One(42, "bdgre000"),        One(43, "bdora000"),
    One(44, "bdred000"),        One(45, "bdwhi000"),
    One(46, "bdyel000"),        One(47, "bdpua000"),
    One(48, "oblock01"),        One(49, "bstara00"),
    One(50, "braina00"),        One(51, "brainb00"),
    Run(53, "plselpn0_", 0, 1), One(55, "plseatp0"),
    One(56, "plseyaj0"),        Run(57, "plselpn1_", 0, 1),
    One(59, "plselpn2"),        One(60, "plseleh0"),
    Run(61, "E_plsenam", 0, 9),
};

// Row k: three pictures of a character (row 8 and 9 the pair), at 94 + 2k, 116 + 2k and 138 + 2k;
// the slot after each holds the second player's version "<name>_2p".
constexpr const char* kCharacterPictures[11][3] = {
    {"ch0j00", "ch0a00", "ch0g00_2"}, {"ch1k01", "ch1b00", "ch1c02"}, {"ch2g03", "ch2a00", "ch2g06"},
    {"ch3d07", "ch3a00", "ch3i08"},   {"ch4c02", "ch4b00", "ch4g00"}, {"ch5f09", "ch5a01", "ch5g0a"},
    {"ch6k05", "ch6c00", "ch6e01"},   {"ch7l01", "ch7c10", "ch7i17"}, {"ch8g11", "ch8a02", "ch8g11"},
    {"ch8g03", "ch8a19", "ch8g08"},   {"ch9a07", "ch9a00", "ch9g01"},
};

// The 16-bit build's set is the head above with a whole-screen backdrop in place of the tunnel's
// pictures, without the wide panels, and the pieces it turns in software kept in system memory.
bool LeftOutOf16BitSet(const std::string& name) {
    for (const char* prefix : {"plsebk00", "plseldg0_", "plselmg0_", "plselw01_"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

TextureSetEntry As16Bit(TextureSetEntry entry) {
    for (const char* turned : {"plselw00_0", "plselw00_1", "plselr00", "plselr01"})
        if (entry.name == turned) {
            entry.name = "low_" + entry.name;
            entry.load = kLoadSystemMemory;
        }
    if (entry.name == "plseyaj0") entry.name = "low_plseyaj0";
    return entry;
}

// The faces: x (the locked entry), then characters 0-9, each in two looks.
void AppendFaces(TextureSet* set, int firstSlot, const char* prefix, uint8_t load) {
    int slot = firstSlot;
    for (char c : std::string("x0123456789"))
        for (char look : {'a', 'b'})
            AppendImage(set, slot++, std::string(prefix) + "plskao" + c + look, kKey, load);
}

// Row by row the first player's pictures, then the second player's in the slot after each.
void AppendCharacters(TextureSet* set, int firstSlot, const char* prefix, uint8_t load) {
    for (const char* suffix : {"", "_2p"})
        for (int k = 0; k < 11; ++k)
            for (int column = 0; column < 3; ++column)
                AppendImage(set, firstSlot + 22 * column + 2 * k + (*suffix ? 1 : 0),
                            std::string(prefix) + kCharacterPictures[k][column] + suffix, kKey, load);
}

TextureSet SelectTextureSet16(bool twoPlayerBattle) {
    TextureSet set;
    AppendImage(&set, 0, twoPlayerBattle ? "low_2pvsBG" : "low_1pvsBG", kNoKey);
    for (const TextureSetEntry& e : ItemsSet({kSelect}))
        if (!LeftOutOf16BitSet(e.name)) set.push_back(As16Bit(e));
    AppendFaces(&set, 71, "low_", kLoadPlain);
    AppendFaces(&set, 93, "low_", kLoadMirrored);
    AppendImage(&set, 116, "plselkg0", kKey);
    AppendCharacters(&set, 117, "low_", kLoadPlain);
    AppendCharacters(&set, 183, "low_", kLoadMirrored);
    return set;
}

}  // namespace

TextureSet SelectTextureSet(bool twoPlayerBattle) {
    if (GameIs16Bit()) return SelectTextureSet16(twoPlayerBattle);
    TextureSet set;
    AppendItems(&set, kSelect);
    AppendFaces(&set, 71, "", kLoadPlain);
    AppendImage(&set, 93, "plselkg0", kKey);
    AppendCharacters(&set, 94, "", kLoadPlain);
    return set;
}

int LoadSelectTextures() {
    return LoadSelectTextures(false);
}

int LoadSelectTextures(bool twoPlayerBattle) {
    return LoadTextureSetAndTouch(SelectTextureSet(twoPlayerBattle));
}
