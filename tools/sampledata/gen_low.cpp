// The art of the 16-bit build: the "low_" pictures its texture sets and characters load, the
// player select's whole-screen backdrops, and the whole-screen pictures behind every match and
// stage.
//
// Most "low_" pictures are the game's own pictures under a second name. Those the 16-bit build
// turns in software (it loads them into system memory) are padded with black to planes whose sides
// are powers of two, the picture kept at the top-left so that its cells keep their places: the
// turning blit wraps its reads at the plane's edges and needs such planes, black around the
// picture being the colour key.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "src/base/TextureSets.h"
#include "src/dd16/WholeScreenBG.h"
#include "src/play/CharacterArt.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

// The game's pictures that the 16-bit build loads as they are, under "low_" + name.
const char* const kSameArt[] = {
    // in-game set
    "font", "font_R", "gmfontx1", "daiza01", "h_dai000", "h_dai001", "chbuba00_2p", "bkiraa01", "bkiraa02",
    "bektkr00", "beyokok0", "beyokok1", "beraina0", "danpaa00", "hurry000", "totalvs",
    // title and option sets, route map, player select, border frame
    "tpanel", "gmfont10", "optfra00_0", "map1", "map2", "plseyaj0", "frobj001"};

// The game's pictures that the 16-bit build turns in software, under "low_" + name.
const char* const kTurnedArt[] = {"becross0", "becross1", "mdseluz0",   "plselr00",  "plselr01",
                                  "optgru00", "flow0",    "plselw00_0", "plselw00_1"};

uint32_t PowerOfTwoAtLeast(uint32_t n) {
    uint32_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

Picture PadToPowersOfTwo(const Picture& picture) {
    Picture padded(PowerOfTwoAtLeast(picture.Width()), PowerOfTwoAtLeast(picture.Height()));
    padded.Blit(picture, 0, 0);
    return padded;
}

void AddLowArt(SampleSet& set) {
    for (const char* name : kSameArt) set.AddDerivedImage(std::string("low_") + name, name);
    for (const char* name : kTurnedArt)
        set.AddDerivedImage(std::string("low_") + name, name, PadToPowersOfTwo);
    // The launcher's arrow comes in three turned pieces of each look.
    for (const char* look : {"h_sin000", "h_sin001"})
        for (int piece = 0; piece < 3; ++piece)
            set.AddDerivedImage(std::string("low_") + look + "_" + std::to_string(piece), look,
                                PadToPowersOfTwo);
    // One giant body a colour, where the game draws a body and its gloss.
    for (int n = 0; n <= 8; ++n)
        set.AddDerivedImage("low_bdekaa00_" + std::to_string(n), "bdekaa01_" + std::to_string(n));
    set.AddDerivedImage("low_bdeth000_b", "bdeth000");
    // The player select's faces (slots 71-92) and character pictures (from slot 94) of the game;
    // one picture stands in two places of its table.
    std::set<std::string> select;
    for (const TextureSetEntry& entry : SelectTextureSet())
        if (entry.slot >= 71 && entry.slot != 93) select.insert(entry.name);
    for (const std::string& name : select) set.AddDerivedImage("low_" + name, name);
    // The characters' pictures, in both colours.
    std::set<std::string> pictures;
    for (int character = 0; character < kCharacterCount; ++character)
        for (int i = 0; i < CharacterPictureCount(character); ++i)
            if (const char* name = CharacterPictureName(character, i)) pictures.insert(name);
    for (const std::string& name : pictures) {
        set.AddDerivedImage("low_" + name, name);
        set.AddDerivedImage("low_" + name + "_2p", name + "_2p");
    }

    set.AddImage("low_1pvsBG", Backdrop("", {40, 60, 130}, {120, 60, 120}, 2));
    set.AddImage("low_2pvsBG", Backdrop("", {130, 50, 50}, {60, 50, 130}, 2));
}

// The pictures of one stage (its letter in the name: "bg_d_3", "bgc_d_1", "bgu_d_2", "bg_d") share
// one look, and so do those of the battles and of the practice: about thirty looks for the two
// hundred and more names of the tables.
std::string LookOf(const std::string& name) {
    if (name.rfind("bg_vs", 0) == 0) return "VERSUS";
    if (name.rfind("bgt_", 0) == 0) return "PRACTICE";
    const size_t at = name.find('_');
    const char letter = at + 1 < name.size() ? name[at + 1] : '?';
    return std::string("STAGE ") + (letter == '0' ? '?' : static_cast<char>(letter - 'a' + 'A'));
}

// A whole-screen stage picture carries its own frame: a band round the edge over the backdrop.
Picture StagePicture(const std::string& look, int number) {
    const Rgb top = Shade(WheelColour(number), 55);
    const Rgb bottom = Shade(WheelColour(number + 5), 75);
    Picture p = Backdrop(look, top, bottom, number % 4);
    const Rgb band = Shade(WheelColour(number + 3), 90);
    for (int i = 0; i < 12; ++i) p.FrameRect(i, i, 640 - 2 * i, 480 - 2 * i, 1, Shade(band, 70 + 5 * i));
    return p;
}

void GenerateLow(SampleSet& set) {
    AddLowArt(set);
    std::map<std::string, std::string> firstOfLook;
    for (const std::string& name : WholeScreenBGPictureNames()) {
        const std::string look = LookOf(name);
        auto [first, isNew] = firstOfLook.emplace(look, name);
        if (isNew) {
            set.AddImage(name, StagePicture(look, static_cast<int>(firstOfLook.size())));
        } else {
            set.AddDerivedImage(name, first->second);
        }
    }
}

const Registrar kLow("low", GenerateLow);

}  // namespace
