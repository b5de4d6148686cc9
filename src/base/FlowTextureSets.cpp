// The sets between rounds: the stage flow, the next opponent's picture and the challenge result.
#include <cstdio>

#include "src/base/GameBuild.h"
#include "src/base/SixPiecePicture.h"
#include "src/base/TextureSetItems.h"

namespace {

constexpr TextureSetItem kFlow[] = {SixPiece(116, "E_flow1_", kKey), One(122, "gmfont10"), One(123, "flow0")};
// The 16-bit build's flow set sits three slots higher and adds the emblem it turns in software.
constexpr TextureSetItem kFlow16[] = {SixPiece(119, "E_flow1_", kKey), One(125, "gmfont10"),
                                      One(126, "flow0"), Kept(One(127, "low_flow0"), kLoadSystemMemory)};
constexpr TextureSetItem kChallengeResult[] = {
    SixPiece(0, "ch00_", kKey),
    Run(7, "ch_kekka", 1, 2),
    One(9, "gmfont10"),
    One(10, "font_ch2"),
};

}  // namespace

TextureSet FlowTextureSet() {
    return GameIs16Bit() ? ItemsSet({kFlow16}) : ItemsSet({kFlow});
}

TextureSet NextOpponentTextureSet(int character, int letter) {
    if (character < 0 || character > 9) return {};
    const int art = CharacterArtIndex[character];
    const char name[] = {'E', '_', 'n', 'e', 'x', 't', static_cast<char>((letter ? 'a' : '0') + art), '_', 0};
    const TextureSetItem picture[] = {SixPiece(116, name, kNoKey)};
    return ItemsSet({picture});
}

TextureSet ChallengeResultTextureSet() {
    return ItemsSet({kChallengeResult});
}

// Loaded while the match's textures stand; the touch that would make the new slots resident is
// one this device does not need.
int LoadFlowTextures() {
    return LoadTextureSet(FlowTextureSet());
}

int LoadNextOpponentTextures(int character, int letter) {
    const TextureSet set = NextOpponentTextureSet(character, letter);
    return !set.empty() && LoadTextureSet(set);
}

int LoadChallengeResultTextures() {
    return LoadTextureSetAndTouch(ChallengeResultTextureSet());
}
