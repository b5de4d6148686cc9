// Texture sets: the fixed lists of (slot, image, colour key) that each screen loads into the
// texture slots after freeing them all. The slot numbers are the contract with the drawing code
// of the screens and the match, which name the same numbers.
//
// Each loader loads its images in order with GrpLoadTexture and returns 0 at the first that fails,
// leaving the slots loaded so far; a screen treats 0 as a failed start. Colour key on makes black
// pixels transparent.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How the 16-bit build keeps a picture: as its plain planes, in system memory (the pictures it
// turns in software) or stored mirrored (the second player's art). The 3D build loads each as
// stored.
enum : uint8_t { kLoadPlain = 0, kLoadSystemMemory = 1, kLoadMirrored = 2 };

struct TextureSetEntry {
    int16_t slot;
    uint8_t colorKey;
    std::string name;  // an image of the data archive without ".keh"
    uint8_t load = kLoadPlain;
};
using TextureSet = std::vector<TextureSetEntry>;

// Character index (0..9) -> the art number in image names.
extern const int CharacterArtIndex[10];
enum { kEndingCount = 17 };
// Ending index -> the picture of the ending ("eddemo9" ... "eddemoa"); endings 0-9 have six
// pieces, 10-16 four.
extern const char* const EndingPictureNames[kEndingCount];

// The images each loader asks for, in load order (the ending's stage backgrounds apart).
TextureSet GameTextureSet();
// The 16-bit build's in-game loader first makes this plane, blank, 640 x 480 and keyed on black:
// the fields' cells are composed in it and then drawn onto the screen.
enum : int { kComposePlane16 = 0 };
TextureSet TitleTextureSet();
TextureSet OptionTextureSet();
TextureSet MapTextureSet();
TextureSet AttractTextureSet();
TextureSet FlowTextureSet();
// Empty for a character outside 0..9.
TextureSet NextOpponentTextureSet(int character, int letter);
TextureSet CongratsTextureSet();
TextureSet GameOverTextureSet();
// The flag picks the 16-bit build's backdrop of 2P BATTLE; the 3D build's set has none.
TextureSet SelectTextureSet(bool twoPlayerBattle = false);
// Empty for an ending outside 0..16.
TextureSet EndingTextureSet(int ending);
TextureSet ChallengeResultTextureSet();

// GrpLoadTexture of every entry in order; 1 when all loaded.
int LoadTextureSet(const TextureSet& set);

// The loaders of the screens: 1 when the whole set loaded.
int LoadGameTextures();
int LoadTitleTextures();
int LoadOptionTextures();
int LoadMapTextures();
int LoadAttractTextures();
int LoadFlowTextures();
// The next opponent's six-piece picture "E_next" + '0' + art number (with the letter flag 'a' +
// art number) in slots 116-121.
int LoadNextOpponentTextures(int character, int letter);
int LoadCongratsTextures();
int LoadGameOverTextures();
int LoadSelectTextures();  // the 1P backdrop
int LoadSelectTextures(bool twoPlayerBattle);
// Loads one stage background's pictures from a first slot on; 1/0. The stage backgrounds hand
// theirs to the ending loader, which sits below them.
using StageBgLoader = int (*)(int position, int firstSlot);
// The ending picture, its font, logo and comment, then stages[i] loaded by loadStage into slots
// 18 + 25 i for i < count.
int LoadEndingTextures(int ending, int count, const int* stages, StageBgLoader loadStage);
int LoadChallengeResultTextures();
