// The player select's pictures: the tunnel backdrop, banner and frame, the icon board, the side
// panels, name plates, faces and the characters' pictures for both players; and the character
// icons and cursor sheets that the title set shares.
#include <set>
#include <string>
#include <vector>

#include "src/base/TextureSets.h"
#include "tools/sampledata/CharacterNames.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

// A character's portrait: a figure in the character's colour with the name and picture name.
Picture Portrait(int w, int h, int character, const std::string& name, bool secondPlayer) {
    // Every position scales with w and h. At 192 x 192 the disc is centred at (96, 69) with a
    // radius of 42, the triangle runs from y 96 down to 176, and the name label starts at y 119.
    Picture p(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    // Both players' pictures share one figure, so this darker base colour and the printed picture
    // name are what tell them apart.
    const Rgb c = secondPlayer ? Shade(WheelColour(character), 75) : WheelColour(character);
    FillDisc(p, w / 2.0, h * 0.36, w * 0.22, Shade(c, 125));
    FillTriangle(p, w * 0.2, h * 0.92, w * 0.8, h * 0.92, w * 0.5, h * 0.5, c);
    Label(p, 4, static_cast<int>(h * 0.62), w - 8, h / 8, kCharacterNames[character], kWhite, 28);
    Label(p, 4, h - h / 12 - 2, w - 8, h / 12, name, {220, 220, 230}, 14);
    return p;
}

void AddIcons(SampleSet& set) {
    for (int art = 0; art < 10; ++art) {
        const std::string n = std::to_string(art);
        set.AddImage("plse0" + n, Panel(58, 58, kArtNames[art], WheelColour(art), true));
        // A 32-pixel panel has little room, so it takes just the first letter of the name.
        set.AddImage("plses" + n, Panel(32, 32, std::string(1, kArtNames[art][0]), WheelColour(art), true));
        set.AddImage("E_plsenam" + n, TextStrip(256, 48, kArtNames[art], {255, 255, 255}, kBlack, true));
    }
    set.AddImage("plse0x", Panel(58, 58, "?", {110, 110, 120}, true));
    // Faces in two looks; x is the locked entry.
    const std::string faces = "x0123456789";
    // Index 0 is the x entry, so digit d sits at index d + 1 and the character is i - 1. For
    // example, i = 4 with look b gives plskao3b, drawn from character 3 at shade 70.
    for (size_t i = 0; i < faces.size(); ++i)
        for (char look : {'a', 'b'}) {
            const std::string label = i == 0 ? "?" : kArtNames[i - 1];
            const Rgb colour = i == 0 ? Rgb{110, 110, 120} : WheelColour(static_cast<int>(i) - 1);
            set.AddImage(std::string("plskao") + faces[i] + look,
                         Panel(64, 64, label, look == 'a' ? colour : Shade(colour, 70), true));
        }
    // The cursor sheets: pointers of 32 x 32 at (0, 0), (32, 0), (48, 0), (80, 0) and the small
    // arrow (32, 0)-(48, 16).
    for (int k = 0; k < 2; ++k) {
        // The width comes from the last pointer, 80 + 32 = 112. gen_low.cpp derives its own padded
        // copies from both sheets by name, which makes them 128 x 64.
        Picture cursor(112, 64);
        const Rgb c = k ? Rgb{240, 110, 90} : Rgb{255, 220, 80};
        FillTriangle(cursor, 2, 2, 30, 16, 2, 30, c);
        // Kept inside x 34-46 and y 2-14, because the next pointer's cell starts at x 48, inside
        // the 32-pixel cell that begins at 32.
        FillTriangle(cursor, 34, 2, 46, 8, 34, 14, Shade(c, 130));
        FillTriangle(cursor, 50, 2, 78, 16, 50, 30, c);
        FillTriangle(cursor, 82, 2, 110, 16, 82, 30, Shade(c, 80));
        // Reaches 15 pixels from (47, 47), so it starts at row 32, below the pointers, which end
        // at row 30.
        FillDiamond(cursor, 47, 47, 15, c);
        set.AddImage("plselr0" + std::to_string(k), cursor);
    }
}

void AddScreen(SampleSet& set) {
    Picture tunnel(256, 256);
    tunnel.VerticalGradient({30, 20, 80}, {90, 40, 140});
    // The spacing of 32 divides 256 evenly, so the grid lines keep their step when the picture is
    // repeated.
    for (int y = 0; y < 256; y += 32) tunnel.FillRect(0, y, 256, 4, {140, 90, 200});
    for (int x = 0; x < 256; x += 32) tunnel.FillRect(x, 0, 4, 256, {120, 80, 180});
    set.AddImage("plsebk00", tunnel);

    Picture banner(640, 128);
    banner.FillRect(0, 16, 640, 96, {60, 40, 120});
    banner.FillRect(0, 20, 640, 4, {200, 160, 255});
    banner.FillRect(0, 104, 640, 4, {200, 160, 255});
    AddColumns(set, "plseldg0_", 0, banner);

    // The frame round the board, 648 x 280 in five upright strips.
    Picture frame(648, 280);
    // Twelve one-pixel outlines, each inset by one more, make a 12-pixel border whose shade climbs
    // from 70 to 125. The inside stays unpainted.
    for (int i = 0; i < 12; ++i)
        frame.FrameRect(i, i, 648 - 2 * i, 280 - 2 * i, 1, Shade({150, 120, 230}, 70 + 5 * i));
    // Left edge and width of each strip. They must abut and cover the frame: 136 + 4 * 128 = 648.
    const int strips[5][2] = {{0, 136}, {136, 128}, {264, 128}, {392, 128}, {520, 128}};
    for (int i = 0; i < 5; ++i)
        set.AddImage("plselmg0_" + std::to_string(i),
                     frame.Crop(strips[i][0], 0, static_cast<uint32_t>(strips[i][1]), 280));

    for (int k = 0; k < 2; ++k) {
        const std::string n = std::to_string(k);
        set.AddImage("plselw00_" + n, Panel(256, 64, "weight " + n, {90, 150, 220}, true));
        set.AddImage("plselw01_" + n, Panel(256, 64, "weight back " + n, {50, 80, 130}, false));
        set.AddImage("plseln0" + n,
                     Panel(256, 48, "name plate " + std::to_string(k + 1) + "P", {150, 100, 200}, true));
        set.AddImage("plselpn0_" + n, Panel(256, 128, "side panel " + n, {80, 120, 170}, true));
        set.AddImage("plselpn1_" + n, Panel(256, 64, "side bar " + n, {120, 90, 170}, true));
    }
    set.AddImage("plselpn2", Panel(128, 64, "panel", {100, 130, 180}, true));
    set.AddImage("plseatp0", TextStrip(128, 32, "ATTACK", {255, 200, 90}, kBlack, true));
    Picture marker(32, 32);
    FillTriangle(marker, 16, 30, 2, 4, 30, 4, {255, 230, 90});
    set.AddImage("plseyaj0", marker);
    set.AddImage("plseleh0", Panel(64, 64, "level", {200, 140, 80}, true));
    set.AddImage("plselkg0", Panel(128, 128, "plselkg0", {130, 170, 120}, true));
}

void AddCharacterPictures(SampleSet& set) {
    // The names the select set loads, each once (a picture listed twice is one entry).
    std::set<std::string> done;
    // Names come from the game's own table, so a numbered character picture added there gets a
    // portrait without a change here.
    for (const TextureSetEntry& e : SelectTextureSet()) {
        // Keeps names with a digit right after "ch". The size test must come before e.name[2] is
        // read, and the digit later serves as the character index, 0 to 9.
        if (e.name.rfind("ch", 0) != 0 || e.name.size() < 3 || e.name[2] < '0' || e.name[2] > '9') continue;
        if (!done.insert(e.name).second) continue;
        const bool second = e.name.size() > 3 && e.name.compare(e.name.size() - 3, 3, "_2p") == 0;
        set.AddImage(e.name, Portrait(192, 192, e.name[2] - '0', e.name, second));
    }
}

void GenerateSelect(SampleSet& set) {
    AddIcons(set);
    AddScreen(set);
    AddCharacterPictures(set);
}

// Constructed during static initialisation, with nothing else here referring to it. If this file
// went into a static library, the linker could drop it and the pictures with it.
const Registrar kSelect("select", GenerateSelect);

}  // namespace
