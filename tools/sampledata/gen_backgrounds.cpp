// The stage backgrounds' pictures: a full-screen scene for each of the 28 backgrounds (gradients
// and patterns with the background's number), their overlays, and the sprites and sheets that
// move over them, each sized to the rectangles the backgrounds cut. Keyed pictures leave black
// where the sky or a band behind them must show.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using sampledata::Picture;
using sampledata::Rgb;
using sampledata::SampleSet;
using sampledata::art::Mix;

// Paints pictures in memory and stores them by name in a SampleSet, whole scenes first and then
// the smaller sprites and sheets. A scene starts as one 640 x 512 picture from Scene, may lose a
// band to ClearRows, and is cut by AddGrid into six numbered pieces. The smaller pictures come
// from Panel, Sheet or Glow, which each return a fresh Picture, and those larger than 256 across
// or down are mostly painted whole and then cropped. No drawing state passes between the helpers,
// so a picture can be changed alone as long as its name, size and cell rectangles stay as they
// are.
constexpr Rgb kInk{255, 255, 255};
constexpr int kGridTop = 16;  // a six-piece grid starts 16 rows above the screen

// Any index is folded into the twelve colours, negative ones too: -1 % 12 is -1 in C++, and adding
// 12 before the second remainder gives 11. Callers can therefore pass sums such as 27 + 5 + 2 =
// 34, which lands on entry 10.
Rgb Hue(int i) {
    static constexpr Rgb kWheel[12] = {{220, 90, 80},  {230, 150, 70}, {220, 210, 80},  {150, 210, 80},
                                       {80, 200, 110}, {70, 200, 190}, {80, 160, 230},  {90, 110, 230},
                                       {150, 90, 230}, {210, 90, 210}, {230, 100, 150}, {170, 170, 170}};
    return kWheel[((i % 12) + 12) % 12];
}

// A 640 x 480 scene in grid coordinates (row = screen row + 16): a gradient with a pattern and
// its label.
Picture Scene(const std::string& label, Rgb top, Rgb bottom, int pattern) {
    // The 512 rows are two piece rows of 256. The 480 screen rows take grid rows 16 to 495, which
    // leaves 16 spare rows above and 16 below.
    Picture p(640, 512);
    p.VerticalGradient(top, bottom);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 640; ++x) {
            bool on = false;
            switch (pattern % 4) {
                case 0:
                    // Squares of 40 pixels in a checkerboard: the sum of the column and row
                    // numbers is even on every second square.
                    on = (x / 40 + y / 40) % 2 == 0;
                    break;
                case 1:
                    // Dots repeat every 80 pixels. The remainder is shifted to -40..39, so each
                    // dot sits in the middle of its tile with a radius just under 14.
                    on = std::hypot(x % 80 - 40, y % 80 - 40) < 14;
                    break;
                case 2:
                    // Slanted stripes, 32 pixels wide along a row and repeating every 96. Each row
                    // down moves the pattern two pixels to the left, because y counts double.
                    on = (x + 2 * y) / 32 % 3 == 0;
                    break;
                default:
                    // Level bars 16 rows high, one in each 64 rows.
                    on = y / 16 % 4 == 0;
                    break;
            }
            // The pixel is mixed with what the gradient already put there, so the gradient must be
            // painted before this loop; the label follows it and stays unpatterned.
            if (on) p.Set(x, y, Mix(p.Get(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), kInk, 18));
        }
    p.DrawTextCentred(320, 240 + kGridTop, 40, label, kInk);
    return p;
}

// Pieces are numbered row by row, three to a row: piece 4 is column 1 of row 1 and is cut from
// (256, 256). The last column is only 128 wide, since 256 + 256 + 128 = 640. The grid must be at
// least 640 x 512.
void AddGrid(SampleSet& set, const std::string& name, const Picture& grid) {
    static constexpr int kLeft[3] = {0, 256, 512};
    static constexpr uint32_t kWidth[3] = {256, 256, 128};
    for (int piece = 0; piece < 6; ++piece)
        set.AddImage(name + "_" + std::to_string(piece),
                     grid.Crop(kLeft[piece % 3], 256 * (piece / 3), kWidth[piece % 3], 256));
}

// Screen rows from..to of a grid cleared to black (transparent where keyed).
void ClearRows(Picture& grid, int from, int to) {
    // The rows are given in screen terms and the end is exclusive, so from 0 to 300 blackens grid
    // rows 16 to 315. A start of -16 reaches the grid's very first row.
    grid.FillRect(0, from + kGridTop, 640, to - from, {0, 0, 0});
}

// Edges in sheet pixels with right and bottom exclusive, so neighbours repeat the same number: a
// cell ending at 96 is followed by one starting at 96.
struct Cell {
    int left, top, right, bottom;
};

// A keyed sheet: each cell a panel with its number, the rest black.
Picture Sheet(int w, int h, std::initializer_list<Cell> cells, int hue, const std::string& title) {
    // Cells are painted in list order, so where two overlap the later one covers the earlier.
    // Their order also decides their numbers and colours.
    Picture p(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    int i = 0;
    for (const Cell& c : cells) {
        const Rgb colour = Hue(hue + i);
        p.FillRect(c.left, c.top, c.right - c.left, c.bottom - c.top, colour);
        p.FrameRect(c.left, c.top, c.right - c.left, c.bottom - c.top, 2, Mix(colour, kInk, 50));
        // The text is at most 16 high and at most half the cell's height. A cell 10 rows high
        // would get size 5 and stay without text, as sizes below 6 are not drawn.
        const int size = std::min(16, (c.bottom - c.top) / 2);
        if (size >= 6)
            p.DrawTextCentred((c.left + c.right) / 2, (c.top + c.bottom) / 2, size,
                              i == 0 ? title : std::to_string(i), kInk, false);
        // Counts unlabelled cells too, so a number is the cell's position in the list. The first
        // cell carries the title in place of 0.
        ++i;
    }
    return p;
}

Picture Panel(int w, int h, const std::string& label, int hue) {
    Picture p(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    p.Placeholder(label, Hue(hue), kInk);
    return p;
}

// A soft glow on black, for the additive pictures.
Picture Glow(int w, int h, Rgb colour) {
    Picture p(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from the centre as a share of the half width and half height, so the glow
            // is an ellipse that touches all four sides. In a 256 x 256 picture, x = 192 on the
            // middle row gives 64 / 128 = 0.5 and a mixing weight of 50.
            const double d = std::hypot((x - cx) / cx, (y - cy) / cy);
            // Pixels at distance 1 or beyond stay black, which adds nothing to the screen when the
            // picture is drawn additively.
            if (d < 1.0) p.Set(x, y, Mix({8, 8, 8}, colour, static_cast<int>(100 * (1.0 - d))));
        }
    return p;
}

void AddSceneBackgrounds(SampleSet& set) {
    // Whole scenes; the keyed ones are cleared where what lies behind them must show.
    static const struct {
        const char* name;
        // The background's number goes into the label and the colours; the pattern selects the
        // case in Scene.
        int number, pattern;
        int clearFrom, clearTo;  // screen rows cleared, none when equal
    } kScenes[] = {
        {"bgall023", 2, 0, 0, 0},   {"bgobj027", 2, 1, 0, 0},  {"bgall021", 3, 2, 0, 300},
        {"bgall016", 4, 3, 0, 280}, {"bgall017", 4, 1, 0, 0},  {"bgall024", 5, 0, 0, 0},
        {"bgall036", 6, 1, 0, 0},   {"bgall020", 7, 2, 0, 0},  {"bgall033", 9, 3, 0, 0},
        {"bgall032", 9, 0, 0, 0},   {"bgall035", 10, 1, 0, 0}, {"bgall031", 11, 2, 0, 0},
        {"bgall015", 12, 3, 0, 0},  {"bgall006", 13, 0, 0, 0}, {"bgall007", 13, 1, 0, 0},
        {"bgall008", 13, 2, 0, 0},  {"bgall026", 14, 3, 0, 0}, {"bgall025", 14, 0, 0, 0},
        {"bgall034", 15, 1, 0, 0},  {"bgall030", 16, 2, 0, 0}, {"bgall029", 17, 3, 0, 0},
        {"bgall019", 18, 0, 0, 0},  {"bgall018", 19, 1, 0, 0}, {"bgall009", 22, 2, 0, 340},
        {"bgall011", 22, 3, 0, 0},  {"bgall012", 24, 0, 0, 0}, {"bgall013", 24, 1, 0, 0},
        {"bgall014", 24, 2, 0, 0},  {"bgall005", 25, 3, 0, 0}, {"bgall022", 26, 0, 0, 0},
        {"bgall028", 27, 1, 0, 0},  {"bgall027", 27, 2, 0, 0},
    };
    for (const auto& s : kScenes) {
        // The top colour depends on the number alone, while the bottom one also moves with the
        // pattern. Background 13's three pictures share top hue 1 and end in hues 6, 7 and 8, so
        // they stay related but can be told apart.
        Picture grid =
            Scene("bg " + std::to_string(s.number) + " " + s.name, Mix(Hue(s.number), {30, 30, 60}, 40),
                  Mix(Hue(s.number + 5 + s.pattern), {20, 20, 40}, 50), s.pattern);
        // Subtracting kGridTop cancels the shift inside ClearRows, so a band starting at 0 also
        // takes the 16 rows above the screen. For 0 to 300 the cleared part is grid rows 0 to 315;
        // without it a strip of the scene would remain at the top.
        if (s.clearTo > s.clearFrom) ClearRows(grid, s.clearFrom - kGridTop, s.clearTo);
        AddGrid(set, s.name, grid);
    }
    // Background 0's picture is six single pictures in the grid's layout, numbered from 1.
    const Picture smoke = Scene("bg 0 bg00", {60, 70, 90}, {120, 110, 100}, 3);
    static constexpr int kLeft[3] = {0, 256, 512};
    static constexpr uint32_t kWidth[3] = {256, 256, 128};
    for (int piece = 0; piece < 6; ++piece)
        set.AddImage("bg00_" + std::to_string(piece + 1),
                     smoke.Crop(kLeft[piece % 3], 256 * (piece / 3), kWidth[piece % 3], 256));
    // Background 1: a 640 x 1024 picture in four rows of three.
    Picture tall(640, 1024);
    tall.VerticalGradient({40, 60, 120}, {160, 90, 60});
    // Each label is centred in its own 256-row band, at 128, 384, 640 and 896, so no label is
    // split between two rows of pieces.
    for (int row = 0; row < 4; ++row)
        tall.DrawTextCentred(320, 256 * row + 128, 36, "bg 1 row " + std::to_string(row), kInk);
    // Piece 7 is column 1 of row 2, cut from (256, 512).
    for (int i = 0; i < 12; ++i)
        set.AddImage("bgall001_" + std::to_string(i),
                     tall.Crop(kLeft[i % 3], 256 * (i / 3), kWidth[i % 3], 256));
}

void AddSprites(SampleSet& set) {
    set.AddImage("moku", Sheet(160, 96, {{0, 0, 96, 96}, {96, 0, 160, 64}, {96, 64, 128, 96}}, 11, "moku"));
    // Width and height of each light. Glow scales to both, so the uneven sizes still fade out
    // exactly at their edges.
    static constexpr int kLights[6][2] = {{246, 200}, {224, 256}, {140, 240},
                                          {188, 216}, {108, 146}, {136, 142}};
    for (int i = 0; i < 6; ++i)
        set.AddImage("bgobj000_" + std::to_string(i), Glow(kLights[i][0], kLights[i][1], Hue(2 * i)));
    set.AddImage(
        "bgobj023",
        Sheet(
            256, 256,
            {{88, 0, 256, 88}, {88, 96, 256, 184}, {200, 184, 256, 256}, {0, 0, 88, 168}, {0, 184, 200, 256}},
            3, "orbit"));
    set.AddImage("bgobj009", Sheet(176, 80, {{0, 0, 88, 80}, {88, 0, 176, 80}}, 4, "flyer"));
    for (int i = 0; i < 3; ++i)
        set.AddImage("Bgall0" + std::to_string(38 + i), Panel(88, 88, "tile " + std::to_string(i), 6 + i));
    set.AddImage("bgobj017", Panel(256, 232, "arc", 7));
    // The side of each square tile; the index also makes the name, from bgobj018 to bgobj022.
    static constexpr int kTiles[5] = {192, 88, 192, 152, 152};
    for (int i = 0; i < 5; ++i)
        set.AddImage("bgobj0" + std::to_string(18 + i),
                     Panel(kTiles[i], kTiles[i], "tile " + std::to_string(i), 2 * i));
    static const struct {
        const char* name;
        int w, h;
    } kDecorations[] = {{"bgobj028", 192, 224}, {"bgobj029", 192, 160}, {"bgobj030_0", 160, 256},
                        {"bgobj031", 192, 128}, {"bgobj032", 160, 224}, {"bgobj030_1", 160, 128}};
    int hue = 0;
    // The picture's own name is its label, and the hue steps once per entry, so reordering the
    // table changes the colours but not the names.
    for (const auto& d : kDecorations) set.AddImage(d.name, Panel(d.w, d.h, d.name, hue++));
    set.AddImage("bgobj006", Sheet(248, 248,
                                   {{0, 0, 152, 152},
                                    {0, 152, 96, 248},
                                    {96, 152, 160, 216},
                                    {160, 0, 240, 80},
                                    {152, 80, 224, 152},
                                    {160, 152, 248, 240}},
                                   5, "flake"));
    set.AddImage("bgobj014_0", Glow(252, 256, {250, 210, 120}));
    set.AddImage("bgobj014_1", Glow(252, 256, {250, 250, 200}));
    set.AddImage("bgobj015", Panel(100, 104, "throw", 9));
    // The wheel, 416 x 287, cut at 256 across and down.
    Picture wheel(416, 287);
    // Painted whole before cutting, so that the label and frame run on across the seams. The
    // columns split as 256 + 160 and the rows as 256 + 31; the 160 x 31 corner at the lower right
    // is not stored as a piece.
    wheel.Placeholder("wheel", Hue(10), kInk);
    set.AddImage("bgobj016_0", wheel.Crop(0, 0, 256, 256));
    set.AddImage("bgobj016_1", wheel.Crop(256, 0, 160, 256));
    set.AddImage("bgobj016_2", wheel.Crop(0, 256, 256, 31));
    set.AddImage(
        "bgobj010",
        Sheet(128, 144, {{0, 0, 32, 144}, {32, 0, 64, 144}, {64, 0, 96, 144}, {96, 0, 128, 144}}, 1, "h"));
    // 400 splits into 256 + 144 both ways, and the four pieces together cover the whole face.
    Picture face(400, 400);
    face.Placeholder("clock", Hue(4), kInk);
    set.AddImage("bgobj011_0", face.Crop(0, 0, 256, 256));
    set.AddImage("bgobj011_1", face.Crop(256, 0, 144, 256));
    set.AddImage("bgobj011_2", face.Crop(0, 256, 256, 144));
    set.AddImage("bgobj011_3", face.Crop(256, 256, 144, 144));
    set.AddImage("bgobj012", Panel(256, 256, "dial", 8));
    set.AddImage("bgobj013",
                 Sheet(232, 256, {{152, 0, 232, 192}, {0, 144, 152, 256}, {0, 0, 152, 144}}, 2, "piece"));
    // Background 20: the lower band, the right half of its third picture holding six sprites.
    set.AddImage("bgall002_0", Panel(256, 256, "band 0", 3));
    set.AddImage("bgall002_1", Panel(256, 256, "band 1", 4));
    // The first cell is the band's own 128 columns and the other six are the sprites. The last two
    // start at column 182, two columns inside the fourth cell, and being later in the list they
    // cover that edge.
    Picture third = Sheet(256, 256,
                          {{0, 0, 128, 256},
                           {128, 0, 184, 40},
                           {128, 40, 184, 120},
                           {128, 128, 184, 256},
                           {184, 0, 256, 128},
                           {182, 128, 256, 192},
                           {182, 192, 256, 256}},
                          5, "band 2");
    set.AddImage("bgall002_2", third);
    set.AddImage("bgall003_0", Panel(256, 256, "upper 0", 6));
    set.AddImage("bgall003_1", Panel(256, 256, "upper 1", 7));
    set.AddImage("bgall003_2", Panel(128, 256, "upper 2", 8));
    set.AddImage("bgobj033_0", Panel(160, 128, "leader", 0));
    set.AddImage("bgobj033_1", Panel(160, 128, "leader up", 1));
    for (int i = 0; i < 3; ++i)
        set.AddImage("bgobj0" + std::to_string(34 + i) + "b",
                     Sheet(176, 80, {{0, 0, 88, 80}, {88, 0, 176, 80}}, 2 + i, "bird"));
    set.AddImage("bgall010_0", Panel(256, 204, "ground 0", 9));
    set.AddImage("bgall010_1", Panel(256, 204, "ground 1", 10));
    set.AddImage("bgall010_2", Panel(128, 204, "ground 2", 11));
    for (int i = 0; i < 4; ++i) set.AddImage("bgobj004_" + std::to_string(i), Glow(256, 256, Hue(3 * i)));
    set.AddImage("bgobj005", Glow(256, 256, {200, 200, 250}));
    set.AddImage("bgobj001_0", Sheet(150, 256, {{0, 0, 150, 130}, {0, 130, 150, 256}}, 1, "sun"));
    set.AddImage("bgobj001_1",
                 Sheet(256, 256, {{0, 90, 116, 152}, {0, 0, 192, 90}, {0, 156, 256, 256}}, 11, "cloud"));
    set.AddImage("bgobj002aaa_0", Sheet(256, 216,
                                        {{0, 0, 104, 105},
                                         {0, 107, 104, 210},
                                         {104, 112, 208, 216},
                                         {104, 0, 216, 112},
                                         {216, 0, 256, 104},
                                         {208, 112, 232, 216}},
                                        0, "deco"));
    // The three cells lie in the lower 128 rows; the 256 rows above them stay black. The title
    // falls in the rightmost cell because that one is listed first.
    set.AddImage("bgobj002aaa_1",
                 Sheet(256, 384, {{171, 256, 256, 384}, {0, 256, 96, 384}, {96, 256, 170, 384}}, 6, "deco"));
    set.AddImage("bgobj024", Panel(256, 256, "throw 0", 1));
    set.AddImage("bgobj025", Panel(188, 189, "throw 1", 5));
    set.AddImage("bgobj026", Panel(160, 160, "throw 2", 9));
}

void GenerateBackgrounds(SampleSet& set) {
    AddSceneBackgrounds(set);
    AddSprites(set);
}

// Constructing this static object hands the generator over under its name; nothing else here calls
// GenerateBackgrounds.
const sampledata::Registrar kBackgrounds("backgrounds", GenerateBackgrounds);

}  // namespace
