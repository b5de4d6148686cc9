// The art of the 16-bit build: the "low_" pictures its texture sets and characters load, the
// player select's whole-screen backdrops, and the whole-screen pictures behind every match and
// stage.
//
// Most "low_" pictures are the game's own pictures under a second name. Those the 16-bit build
// turns in software (it loads them into system memory) are padded with black to planes whose sides
// are powers of two, the picture kept at the top-left so that its cells keep their places: the
// turning blit wraps its reads at the plane's edges and needs such planes, black around the
// picture being the colour key. Where the 16-bit build cuts other cells than the game does (it
// cannot mirror, tint or spin a blit), the picture is remade to hold those cells.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "src/base/TextureSets.h"
#include "src/dd16/WholeScreenBG.h"
#include "src/play/CharacterArt.h"
#include "src/screens/TitleScene.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

// The game's pictures that the 16-bit build loads as they are, under "low_" + name.
const char* const kSameArt[] = {
    // in-game set
    "font", "font_R", "gmfontx1", "daiza01", "chbuba00_2p", "bkiraa01", "bkiraa02", "bektkr00", "beyokok0",
    "beyokok1", "danpaa00", "totalvs",
    // title and option sets, route map, player select, border frame
    "gmfont10", "optfra00_0", "map1", "map2", "plseyaj0", "frobj001"};

// The game's pictures that the 16-bit build turns in software, under "low_" + name.
const char* const kTurnedArt[] = {"mdseluz0", "plselr00",   "plselr01",  "optgru00",
                                  "flow0",    "plselw00_0", "plselw00_1"};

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

// The picture scaled (nearest pixel) into a size x size box centred on a side x side plane.
Picture CentredOnPlane(const Picture& picture, int side, int size) {
    Picture plane(static_cast<uint32_t>(side), static_cast<uint32_t>(side));
    const int at = (side - size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            plane.Set(at + x, at + y,
                      picture.Get(static_cast<uint32_t>(x) * picture.Width() / static_cast<uint32_t>(size),
                                  static_cast<uint32_t>(y) * picture.Height() / static_cast<uint32_t>(size)));
    return plane;
}

// The launcher's base with its rail rows (48-63) whole: the left half's rail and its mirror image
// beside it, which the game draws as two halves.
Picture WithWholeRail(const Picture& base) {
    Picture whole = base;
    for (int y = 48; y < 64 && y < static_cast<int>(base.Height()); ++y)
        for (int x = 0; x < 64 && 127 - x < static_cast<int>(base.Width()); ++x)
            whole.Set(127 - x, y, base.Get(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
    return whole;
}

// The arrow's nine 24-px recoil frames, three to a turned piece.
template <int kPiece>
Picture ArrowPiece(const Picture& strip) {
    return PadToPowersOfTwo(strip.Crop(72 * kPiece, 0, 72, strip.Height()));
}
constexpr SampleSet::Derivation kArrowPieces[3] = {ArrowPiece<0>, ArrowPiece<1>, ArrowPiece<2>};

// The beam heads and the glows are cut from (28, 28)-(100, 100) of their turned plane.
Picture BeamHeadPlane(const Picture& head) {
    return CentredOnPlane(head, 128, 72);
}
// The pair mark's ring is cut from (8, 8)-(56, 56), the flash from (16, 16)-(48, 48).
Picture RingPlane(const Picture& ring) {
    return CentredOnPlane(ring, 64, 48);
}

// Without mirrored draws, a picture that the game mirrors has its mirror image beside it.
Picture WithMirrorBeside(const Picture& picture) {
    const int w = static_cast<int>(picture.Width());
    Picture pair(2 * picture.Width(), picture.Height());
    pair.Blit(picture, 0, 0);
    for (uint32_t y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < w; ++x)
            pair.Set(2 * w - 1 - x, static_cast<int>(y), picture.Get(static_cast<uint32_t>(x), y));
    return pair;
}

// Without tints, the PUSH START bar and gems come in one 32-row band a colour of the title's table.
Picture TintBands(const Picture& sheet) {
    Picture bands(sheet.Width(), 32u * kTitleColourCount);
    for (int band = 0; band < kTitleColourCount; ++band) {
        const GrpColor& tint = TitleColourTable[band];
        for (uint32_t y = 0; y < 32 && y < sheet.Height(); ++y)
            for (uint32_t x = 0; x < sheet.Width(); ++x) {
                const Rgb c = sheet.Get(x, y);
                if (c == kBlack) continue;
                // Kept off black, which would turn clear.
                bands.Set(static_cast<int>(x), 32 * band + static_cast<int>(y),
                          Rgb{static_cast<uint8_t>(std::max(8, c.r * tint.red / 255)),
                              static_cast<uint8_t>(std::max(8, c.g * tint.green / 255)),
                              static_cast<uint8_t>(std::max(8, c.b * tint.blue / 255))});
            }
    }
    return bands;
}

// Sparks do not spin: they step down four 64-row bands of the sheet, each turned a further
// sixteenth of a turn about the centres of its 32 x 32 cells.
Picture TurnedSparkBands(const Picture& sheet) {
    Picture bands(sheet.Width(), 256);
    for (int band = 0; band < 4; ++band) {
        const double a = band * std::numbers::pi / 8, ca = std::cos(a), sa = std::sin(a);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < static_cast<int>(sheet.Width()); ++x) {
                const int cx = x / 32 * 32 + 16, cy = y / 32 * 32 + 16;
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                const int sx = cx + static_cast<int>(std::floor(ca * dx + sa * dy));
                const int sy = cy + static_cast<int>(std::floor(-sa * dx + ca * dy));
                if (sx / 32 != x / 32 || sy / 32 != y / 32 || sx < 0 || sy < 0) continue;
                bands.Set(x, 64 * band + y, sheet.Get(static_cast<uint32_t>(sx), static_cast<uint32_t>(sy)));
            }
    }
    return bands;
}

void AddLowArt(SampleSet& set) {
    for (const char* name : kSameArt) set.AddDerivedImage(std::string("low_") + name, name);
    for (const char* name : kTurnedArt)
        set.AddDerivedImage(std::string("low_") + name, name, PadToPowersOfTwo);
    // The launcher's arrow comes in three turned pieces of each look.
    for (const char* look : {"h_sin000", "h_sin001"})
        for (int piece = 0; piece < 3; ++piece)
            set.AddDerivedImage(std::string("low_") + look + "_" + std::to_string(piece), look,
                                kArrowPieces[piece]);
    for (const char* look : {"h_dai000", "h_dai001"})
        set.AddDerivedImage(std::string("low_") + look, look, WithWholeRail);
    // One giant body a colour, where the game draws a body and its gloss.
    for (int n = 0; n <= 8; ++n)
        set.AddDerivedImage("low_bdekaa00_" + std::to_string(n), "bdekaa01_" + std::to_string(n));
    set.AddDerivedImage("low_bdeth000_b", "bdeth000", TurnedSparkBands);
    set.AddDerivedImage("low_becross0", "becross0", BeamHeadPlane);
    set.AddDerivedImage("low_becross1", "becross1", RingPlane);
    // Player 2's countdown frame and the colour take's right box are the cells beside the first.
    set.AddDerivedImage("low_hurry000", "hurry000", WithMirrorBeside);
    set.AddDerivedImage("low_beraina0", "beraina0", WithMirrorBeside);
    set.AddDerivedImage("low_tpanel", "tpanel", TintBands);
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
