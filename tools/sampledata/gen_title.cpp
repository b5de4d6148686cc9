// The title set's pictures: the title backdrop and logo, the main menu, the mode select and its
// description tickers, and the option screen's frame, sprites and tickers.
#include <cmath>
#include <string>
#include <vector>

#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

// Draws the artwork for three screens out of gradients, discs, panels and rendered text, and
// stores it in a SampleSet under fixed entry names. GenerateTitle, handed to a Registrar, runs the
// three Add functions in turn, and the set is the one thing they share. Pictures that stay in one
// piece go in through AddImage; wide strips go through AddColumns, which cuts them into numbered
// columns starting from the number it is given. The ticker tables go through AddTicker, so their
// lines share one height and colour.
constexpr Rgb kTickerInk{255, 250, 210};

// A description ticker: the words on one line, stored as "<name>_0", "<name>_1" in 256-pixel
// columns (the tickers that fit one column have one entry).
void AddTicker(SampleSet& set, const std::string& name, int width, const std::string& text) {
    // Numbering starts at 0 here: a ticker 400 wide becomes "_0" with 256 columns and "_1" with
    // the other 144, while one 214 wide has "_0" alone.
    AddColumns(set, name + "_", 0, TextStrip(width, 24, text, kTickerInk, kBlack, true));
}

void AddTitle(SampleSet& set) {
    // The backdrop, 512 x 320 from (70, 20): two 256 x 256 pieces over two 256 x 64.
    Picture backdrop(512, 320);
    backdrop.VerticalGradient({60, 110, 200}, {150, 210, 255});
    // The remainders scatter the bubbles without random numbers, so the picture is the same on
    // every run: i = 1 gives y = 270 - 53 = 217, i = 2 gives 270 - 106 % 90 = 254, and the radius
    // cycles through 16, 20, 24. They are drawn before the label so that the lettering stays on
    // top.
    for (int i = 0; i < 14; ++i)
        DrawBubble(backdrop, 30 + 37 * i, 270 - (i * 53) % 90, 16 + i % 3 * 4, i % 8);
    Label(backdrop, 20, 60, 472, 120, "PLINKAROO", {255, 240, 120}, 96, true);
    // The upper pieces take numbers 1 and 2, so the lower pair has to start at 3. Cropping comes
    // after all drawing because bubbles cross row 256 and must match on both sides of the cut.
    AddColumns(set, "e_titlea00_", 1, backdrop.Crop(0, 0, 512, 256));
    AddColumns(set, "e_titlea00_", 3, backdrop.Crop(0, 256, 512, 64));
    set.AddImage("tlogo02", Panel(160, 56, "SAMPLE DATA", {70, 90, 160}, false));
    set.AddImage("tselectx", TextStrip(256, 32, "PUSH START", {255, 255, 255}, kBlack, true));

    // The PUSH START bar: the left and right end caps (16 x 32 each, the halves of one disc), the
    // middle that is stretched, and a gem.
    Picture bar(80, 32);
    // The disc fills columns 0 to 31, so a cut at 16 gives the two caps; the middle takes 32 to 47
    // and the gem is centred at 64. Moving one shape changes where its part lies within the entry.
    FillDisc(bar, 16, 16, 15.5, {240, 240, 240});
    bar.FillRect(32, 1, 16, 30, {240, 240, 240});
    FillDiamond(bar, 64, 16, 15, {250, 250, 250});
    set.AddImage("tpanel", bar);

    AddSixPieces(set, "e_gmenubk_", 0, Backdrop("MAIN MENU", {40, 30, 90}, {110, 60, 150}, 1));

    // The logo: halves of 256 and 152 columns, and two parts of 256 and 104.
    AddColumns(set, "gmenupn0_", 1, TextStrip(408, 80, "PLINKAROO", {255, 230, 90}, kBlack, true));
    AddColumns(set, "gmenupn1_", 1, TextStrip(360, 64, "BUBBLE PUZZLE", {150, 220, 255}, kBlack, true));
    set.AddImage("gmenupn2", Panel(128, 64, "logo part", {200, 120, 220}, true));
    Picture arrow(48, 56);
    FillTriangle(arrow, 4, 4, 44, 28, 4, 52, {255, 220, 80});
    set.AddImage("gmenupn3", arrow);
    set.AddImage("gmenupn4", Panel(64, 64, "gmenupn4", {120, 160, 220}, true));
    // Stored whole although it is wider than 256, unlike the logo strips above.
    set.AddImage("gamemenu", TextStrip(320, 80, "GAME MENU", {180, 200, 255}, kBlack, true));
    set.AddImage("gmenuaw0", Panel(128, 80, "ANOTHER", {200, 60, 120}, true));
}

void AddModeSelect(SampleSet& set) {
    Picture disc(256, 256);
    FillDisc(disc, 128, 128, 127, {60, 90, 170});
    // 0.785398 is an eighth of a turn in radians, which spaces the eight small discs evenly. Their
    // outer edge reaches 96 + 16 = 112 from the centre, inside the large disc's 127.
    for (int k = 0; k < 8; ++k)
        FillDisc(disc, 128 + 96 * std::cos(k * 0.785398), 128 + 96 * std::sin(k * 0.785398), 16,
                 WheelColour(k));
    set.AddImage("mdseluz0", disc);
    Picture emblem(64, 64);
    DrawBubble(emblem, 32, 32, 30, 1);
    set.AddImage("mdsebub0", emblem);
    // The backdrop rows: 256 + 72 columns that repeat every 328.
    Picture tile(328, 64);
    tile.VerticalGradient({50, 70, 140}, {30, 40, 90});
    // 328 is 8 * 41, so the spacing carries on across the seam: the last centre is at 307 and the
    // next copy's first at 328 + 20 = 348, again 41 apart.
    for (int x = 0; x < 328; x += 41) FillDisc(tile, x + 20, 32, 12, {70, 100, 180});
    AddColumns(set, "mdselbk0_", 1, tile);
    AddSixPieces(set, "mdsepnl0_", 1, FrameOverlay("MODE SELECT", {120, 160, 230}, 24));

    const struct {
        const char* name;
        int width, height;
        const char* text;
    } names[] = {
        {"mdmojib0", 232, 32, "PRACTICE"},     {"mdmojib1", 200, 32, "NORMAL"},
        {"mdmojib2", 216, 32, "CLASSIC"},      {"mdmojib3", 192, 32, "EXPERT"},
        {"mdmojib4", 248, 64, "COLLECT RULE"}, {"ch_start", 160, 32, "START"},
    };
    for (const auto& n : names)
        set.AddImage(n.name, TextStrip(n.width, n.height, n.text, {255, 255, 255}, kBlack, true));
    set.AddImage("mdsetmi0", Panel(256, 32, "", {40, 40, 80}, true));

    const struct {
        const char* name;
        int width;
        const char* text;
    } tickers[] = {
        {"e_mdmoji00", 400, "PRACTICE: PLAY THE FIRST ROUNDS AT YOUR OWN PACE"},
        {"e_mdmoji01", 512, "NORMAL: CLEAR THE ROUNDS ALONG THE ROUTE YOU CHOOSE ON THE MAP"},
        {"e_mdmoji02", 392, "CLASSIC: THE ROUNDS IN THEIR FIRST ORDER"},
        {"e_mdmoji03", 328, "NORMAL: TEN OPPONENTS IN A ROW"},
        {"e_mdmoji04", 328, "EXPERT: TEN TOUGHER OPPONENTS"},
        {"e_mdmoji05", 214, "TWO PLAYERS, NORMAL"},
        {"e_mdmoji06", 214, "TWO PLAYERS, EXPERT"},
        {"e_mdmoji07", 320, "COLLECT RULE: SEND WHAT YOU COLLECT"},
    };
    for (const auto& t : tickers) AddTicker(set, t.name, t.width, t.text);
    // The number in these names stands before the final "e", so AddColumns, which puts it last,
    // cannot be used. The strip must stay wider than 256, or there is no second column to index.
    const std::vector<Picture> challenge = Columns256(TextStrip(
        512, 24, "CHALLENGE: CLEAR EVERY LEVEL WITH AS FEW BUBBLES AS YOU CAN", kTickerInk, kBlack, true));
    set.AddImage("chmoji_1e", challenge[0]);
    set.AddImage("chmoji_2e", challenge[1]);
}

void AddOption(SampleSet& set) {
    Picture cursor(48, 48);
    cursor.FrameRect(0, 0, 48, 48, 3, {255, 220, 90});
    set.AddImage("namewk00", cursor);
    // Stripe rows, 640 x 32, stored 256 + 256 + 128.
    Picture stripes(640, 32);
    // Stripes are 16 wide and the pattern repeats every 32. Both 256 and 640 are multiples of 32,
    // so each stored piece begins with the same colour and repeated rows join up.
    for (int x = 0; x < 640; ++x)
        stripes.FillRect(x, 0, 1, 32, (x / 16) % 2 ? Rgb{40, 50, 100} : Rgb{55, 70, 130});
    AddColumns(set, "optbak00_", 0, stripes);
    AddSixPieces(set, "optfra03_", 0, FrameOverlay("OPTION", {200, 150, 90}, 20));
    for (int i = 0; i < 3; ++i) {
        // The index is written on each panel, so a piece drawn in the wrong place can be
        // recognised on screen.
        set.AddImage("optfra01_" + std::to_string(i),
                     Panel(256, 48, "frame top " + std::to_string(i), {150, 110, 200}, true));
        set.AddImage("optfra02_" + std::to_string(i),
                     Panel(64, 256, "right " + std::to_string(i), {110, 150, 200}, true));
    }
    for (int i = 0; i < 2; ++i)
        set.AddImage("optfra00_" + std::to_string(i),
                     Panel(128, 64, "corner " + std::to_string(i), {200, 110, 150}, true));
    Picture bubble(96, 96);
    DrawBubble(bubble, 48, 48, 46, 7);
    set.AddImage("optbubp0", bubble);
    Picture gear(32, 32);
    FillRing(gear, 16, 16, 15, 6, {220, 200, 120});
    gear.FillRect(14, 0, 4, 32, {220, 200, 120});
    gear.FillRect(0, 14, 32, 4, {220, 200, 120});
    set.AddImage("optgru00", gear);
    const char* const sound[3] = {"BGM", "SE", "VOICE"};
    for (int i = 0; i < 3; ++i)
        set.AddImage("opsound" + std::to_string(i), Panel(128, 64, sound[i], WheelColour(4 * i), true));

    // Names are spelled out in full because their numbers have gaps, such as 04 to 07 and 08 to
    // 18.
    const struct {
        const char* name;
        int width;
        const char* text;
    } tickers[] = {
        {"e_opmoji00", 296, "MATCH POINT AND GUIDE LINE"},
        {"e_opmoji02", 288, "THE BEST SCORES OF EACH MODE"},
        {"e_opmoji03", 256, "WINS AND LOSSES IN 2P"},
        {"e_opmoji04", 184, "MUSIC AND SOUND"},
        {"e_opmoji07", 288, "ROUNDS TO WIN A 2P MATCH"},
        {"e_opmoji08", 288, "SHOW WHERE THE SHOT WILL FLY"},
        {"e_opmoji18", 192, "LISTEN TO THE MUSIC"},
        {"e_opmoji19", 256, "THE LOUDNESS OF THE MUSIC"},
        {"e_opmoji20", 256, "LISTEN TO THE EFFECTS"},
        {"e_opmoji21", 360, "THE LOUDNESS OF THE SOUND EFFECTS"},
        {"e_opmoji22", 328, "CHOOSE WHOSE VOICES TO HEAR"},
        {"e_opmoji23", 280, "LISTEN TO THE VOICES"},
        {"e_opmoji24", 400, "THE LOUDNESS OF THE CHARACTERS' VOICES"},
    };
    for (const auto& t : tickers) AddTicker(set, t.name, t.width, t.text);
}

void GenerateTitle(SampleSet& set) {
    AddTitle(set);
    AddModeSelect(set);
    AddOption(set);
}

// Its constructor receives the function during static initialisation. The object has internal
// linkage, so no other source file can refer to it, and this one must be linked in explicitly.
const Registrar kTitle("title", GenerateTitle);

}  // namespace
