// The closing pictures: the all-clear texts, the GAME OVER screen with its letters and bubbles,
// and the ending pictures with the logo and comment of the staff roll.
#include <string>
#include <vector>

#include "src/base/TextureSets.h"
#include "tools/sampledata/CharacterNames.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

// Words 608 pixels wide stored as pieces of 256, 256 and 96 columns, 112 rows, as the game cuts
// them, on black: clear when keyed, and no change where the unkeyed shadows are drawn darkening.
void AddThreePieces(SampleSet& set, const std::string& prefix, const std::string& text, Rgb ink, bool keyed) {
    AddColumns(set, prefix, 0, TextStrip(608, 112, text, ink, kBlack, keyed));
}

void AddCongrats(SampleSet& set) {
    AddThreePieces(set, "congra0g_0", "CONGRATULATIONS", {255, 220, 90}, true);
    AddThreePieces(set, "congra0g_1", "ALL CLEAR", {150, 220, 255}, true);
    AddThreePieces(set, "congra0g_2", "EVERY ROUND CLEARED", {255, 160, 200}, true);
}

void AddGameOver(SampleSet& set) {
    AddSixPieces(set, "over0_", 0, Backdrop("", {40, 20, 50}, {10, 10, 30}, 3));
    AddThreePieces(set, "overa00_0_", "GAME OVER", {250, 90, 80}, true);
    AddThreePieces(set, "overa00_0s_", "GAME OVER", {90, 90, 90}, false);
    const int sizes[8][2] = {{168, 192}, {112, 128}, {152, 176}, {120, 144},
                             {160, 160}, {112, 160}, {128, 144}, {120, 144}};
    for (int k = 0; k < 8; ++k) {
        const std::string letter(1, "GAMEOVER"[k]);
        const std::string n = "overb0" + std::to_string(k);
        Picture glyph(static_cast<uint32_t>(sizes[k][0]), static_cast<uint32_t>(sizes[k][1]));
        Label(glyph, 0, 0, sizes[k][0], sizes[k][1], letter, WheelColour(k), 200);
        set.AddImage(n + "_0", glyph);
        Picture shadow(static_cast<uint32_t>(sizes[k][0]), static_cast<uint32_t>(sizes[k][1]));
        Label(shadow, 0, 0, sizes[k][0], sizes[k][1], letter, {110, 110, 110}, 200);
        set.AddImage(n + "_1", shadow);  // drawn darkening: black leaves the screen as it is
    }
    Picture bubble(96, 96), glow(96, 96);
    DrawBubble(bubble, 48, 48, 46, 1);
    for (int r = 46; r > 0; r -= 6) FillDisc(glow, 48, 48, r, Shade({120, 160, 255}, 40 + (46 - r)));
    set.AddImage("overs00", bubble);
    set.AddImage("overs00_a", glow);
}

void AddEnding(SampleSet& set) {
    for (int ending = 0; ending < kEndingCount; ++ending) {
        const std::string name = EndingPictureNames[ending];
        // CPU BATTLE endings by character, 1P PUZZLE endings by the last area (20-26; 26 is "?").
        const Rgb top = Shade(WheelColour(ending), 80), bottom = Shade(WheelColour(ending), 40);
        if (ending < 10) {
            // 640 x 288: pieces of 256, 256 and 128 columns, 256 rows above 32.
            const Picture p = Backdrop(std::string("ENDING: ") + kCharacterNames[ending], top, bottom, ending)
                                  .Crop(0, 96, 640, 288);
            const int left[3] = {0, 256, 512}, width[3] = {256, 256, 128};
            for (int i = 0; i < 6; ++i)
                set.AddImage(name + "_" + std::to_string(i),
                             p.Crop(left[i % 3], i < 3 ? 0 : 256, static_cast<uint32_t>(width[i % 3]),
                                    i < 3 ? 256 : 32));
        } else {
            // 312 x 416: 256 + 56 columns, 256 rows above 160; the words fitted into that width.
            const int area = ending + 10;
            Picture p = Backdrop("", top, bottom, ending).Crop(164, 32, 312, 416);
            Label(p, 16, 112, 280, 80, "ENDING", kWhite, 64, true);
            Label(p, 16, 208, 280, 80,
                  std::string("AREA ") + (area < 26 ? static_cast<char>('A' + area) : '?'), kWhite, 64, true);
            set.AddImage(name + "_0", p.Crop(0, 0, 256, 256));
            set.AddImage(name + "_1", p.Crop(256, 0, 56, 256));
            set.AddImage(name + "_2", p.Crop(0, 256, 256, 160));
            set.AddImage(name + "_3", p.Crop(256, 256, 56, 160));
        }
    }
    set.AddImage("tlogo02_ed", TextStrip(160, 56, "PLINKAROO", {255, 230, 120}, kBlack, true));
    set.AddImage("ed_com", TextStrip(100, 25, "THANK YOU", {220, 230, 255}, kBlack, true));
}

void GenerateEnding(SampleSet& set) {
    AddCongrats(set);
    AddGameOver(set);
    AddEnding(set);
}

const Registrar kEnding("ending", GenerateEnding);

}  // namespace
