// The attract intro's pictures: its 24 tile maps (".pat") with the tile textures each map is
// drawn from, from the map's base slot on, and its six-piece pictures and sprites.
//
// Each map is painted whole, cut into 32 x 16 tiles and stored with every distinct tile once, so
// that it fits the textures its set gives it. Maps with strips (frames of an animation shown one
// strip of rows at a time) show the strip's number.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

constexpr int kTileWidth = 32, kTileHeight = 16, kTilesPerTexture = 128;

struct MapPlan {
    const char* name;   // the map, and its textures "<name>_0" ...
    int width, height;  // pixels
    int strips;         // frames of rows shown one at a time (1: the whole map)
    int textures;       // slots the attract set gives it
    bool keyed;         // its textures have the colour key: black is clear
    int skipTile;       // the cell code the intro skips (the blank tile is given it), or -1
    Rgb colour;
};

// Sizes for what the intro draws: strips of 320, 512, 192,
// 256 and 128 rows for the animated maps; the rest as large as the screen area they cover.
const MapPlan kMaps[] = {
    {"demoa0", 640, 1280, 4, 5, true, -1, {250, 200, 90}},
    {"demob0", 640, 640, 1, 3, true, -1, {120, 200, 120}},
    {"democ0", 768, 608, 1, 3, true, 4, {240, 130, 200}},
    {"democ1", 640, 512, 1, 5, true, -1, {130, 170, 250}},
    {"demod0", 640, 2048, 4, 7, false, -1, {90, 110, 200}},
    {"demod1", 640, 512, 1, 1, true, -1, {255, 240, 150}},
    {"demoe1", 256, 384, 2, 1, true, -1, {250, 160, 90}},
    {"demof1", 672, 512, 1, 3, true, -1, {150, 230, 160}},
    {"demoh0", 640, 512, 2, 3, true, -1, {200, 150, 250}},
    {"demoh2", 640, 480, 1, 3, true, -1, {250, 210, 120}},
    {"demoi0", 640, 512, 1, 4, false, -1, {250, 170, 190}},
    {"demoi1", 640, 480, 1, 5, false, -1, {130, 200, 230}},
    {"demoi2", 640, 176, 1, 2, true, -1, {230, 230, 130}},
    {"at_ch3c00", 128, 1024, 8, 2, true, -1, {250, 140, 110}},
    {"demoj0", 576, 480, 1, 3, false, -1, {240, 240, 250}},
    {"demoj2", 512, 512, 1, 3, true, -1, {160, 140, 240}},
    {"demok0", 768, 608, 1, 4, false, -1, {90, 160, 230}},
    {"demol0", 640, 512, 1, 4, false, -1, {110, 190, 150}},
    {"at_ch1k05", 512, 256, 1, 2, true, -1, {250, 190, 110}},
    {"demom1", 256, 256, 1, 2, false, -1, {190, 120, 220}},
    {"demop0", 640, 512, 1, 2, true, -1, {250, 230, 180}},
    {"demop1", 640, 512, 1, 2, true, -1, {200, 230, 250}},
    {"demoq0_E", 512, 256, 1, 2, true, -1, {255, 220, 120}},
    {"demoq1", 256, 256, 1, 1, true, -1, {250, 250, 250}},
};

// The map as one picture: per strip a background (black when keyed), a few bubbles that move from
// strip to strip, and the title.
Picture PaintMap(const MapPlan& plan) {
    Picture p(static_cast<uint32_t>(plan.width), static_cast<uint32_t>(plan.height));
    const int stripHeight = plan.height / plan.strips;
    for (int s = 0; s < plan.strips; ++s) {
        const int top = s * stripHeight;
        if (!plan.keyed) {
            for (int band = 0; band < stripHeight; band += kTileHeight)
                p.FillRect(0, top + band, plan.width, kTileHeight,
                           Shade(plan.colour, 40 + 50 * band / stripHeight));
        }
        const int r = std::min(36, std::min(plan.width, stripHeight) / 5);
        for (int b = 0; b < 3 && r >= 6; ++b)
            DrawBubble(p, plan.width * (b + 1) / 4.0 + (s * 13 % 40) - 20,
                       top + stripHeight * 0.7 - (s * 7 + b * 11) % r, r, (b + s) % kBubbleColours);
        std::string title = plan.name;
        if (plan.strips > 1) title += " " + std::to_string(s);
        Label(p, 8, top + 8, plan.width - 16, std::min(48, stripHeight / 3), title, plan.colour, 40);
    }
    return p;
}

// One tile's pixels, as a key.
std::string TileKey(const Picture& p, int column, int row) {
    std::string key;
    key.reserve(size_t{kTileWidth} * kTileHeight * 3);
    for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x) {
            const Rgb c = p.Get(static_cast<uint32_t>(kTileWidth * column + x),
                                static_cast<uint32_t>(kTileHeight * row + y));
            key += static_cast<char>(c.r);
            key += static_cast<char>(c.g);
            key += static_cast<char>(c.b);
        }
    return key;
}

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The map's ".pat" and its textures; distinct tiles take the next free tile number, the blank
// tile the skip code when the map has one.
void AddTileMap(SampleSet& set, const MapPlan& plan) {
    const Picture picture = PaintMap(plan);
    const int columns = plan.width / kTileWidth, rows = plan.height / kTileHeight;
    std::map<std::string, int> numbers;
    std::vector<std::pair<int, int>> firstUse;  // tile number -> the cell it was cut from
    int next = 0;
    auto take = [&](const std::string& key, int column, int row) {
        auto found = numbers.find(key);
        if (found != numbers.end()) return found->second;
        while (next == plan.skipTile) ++next;
        numbers.emplace(key, next);
        if (firstUse.size() <= static_cast<size_t>(next))
            firstUse.resize(static_cast<size_t>(next) + 1, {-1, -1});
        firstUse[static_cast<size_t>(next)] = {column, row};
        return next++;
    };
    if (plan.skipTile >= 0) {
        numbers.emplace(TileKey(Picture(kTileWidth, kTileHeight), 0, 0), plan.skipTile);
        firstUse.resize(static_cast<size_t>(plan.skipTile) + 1, {-1, -1});
    }
    std::vector<uint16_t> cells;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int t = take(TileKey(picture, column, row), column, row);
            cells.push_back(
                static_cast<uint16_t>((t / kTilesPerTexture) << 7 | (t % kTilesPerTexture / 8) << 3 | t % 8));
        }
    if (next > plan.textures * kTilesPerTexture) {
        set.Fail(std::string("tile map ") + plan.name + " needs " + std::to_string(next) + " tiles, its " +
                 std::to_string(plan.textures) + " textures hold " +
                 std::to_string(plan.textures * kTilesPerTexture));
        return;
    }
    for (int tex = 0; tex < plan.textures; ++tex) {
        Picture texture(256, 256);
        for (int i = 0; i < kTilesPerTexture; ++i) {
            const size_t t = static_cast<size_t>(tex) * kTilesPerTexture + static_cast<size_t>(i);
            if (t >= firstUse.size() || firstUse[t].first < 0) continue;
            texture.Blit(picture.Crop(kTileWidth * firstUse[t].first, kTileHeight * firstUse[t].second,
                                      kTileWidth, kTileHeight),
                         kTileWidth * (i % 8), kTileHeight * (i / 8));
        }
        set.AddImage(std::string(plan.name) + "_" + std::to_string(tex), texture);
    }
    std::vector<uint8_t> pat;
    PutLe(pat, 0, 4);
    PutLe(pat, static_cast<uint32_t>(cells.size()), 4);
    PutLe(pat, static_cast<uint32_t>(plan.width), 4);
    PutLe(pat, static_cast<uint32_t>(plan.height), 4);
    for (uint16_t c : cells) PutLe(pat, c, 2);
    set.AddData(std::string(plan.name) + ".pat", std::move(pat));
}

void AddPicturesAndSprites(SampleSet& set) {
    // The maker's logo: 256 x 256 above 256 x 64.
    Picture logo(256, 256);
    FillDisc(logo, 128, 128, 120, {250, 250, 250});
    Label(logo, 20, 90, 216, 76, "KORVO", {40, 60, 160}, 60, true);
    set.AddImage("korvo_0", logo);
    set.AddImage("korvo_1", TextStrip(256, 64, "PRESENTS", {40, 60, 160}, {250, 250, 250}, false));

    const struct {
        const char* name;
        Rgb top, bottom;
    } backdrops[] = {
        {"democ2", {250, 190, 90}, {230, 90, 60}},   {"demoe0", {60, 40, 110}, {150, 80, 160}},
        {"demof0", {120, 200, 250}, {60, 120, 200}}, {"demog0", {250, 240, 200}, {200, 180, 140}},
        {"demoj1", {40, 80, 60}, {90, 170, 110}},    {"demoo0", {250, 200, 220}, {200, 120, 170}},
    };
    for (size_t i = 0; i < std::size(backdrops); ++i)
        AddSixPieces(set, std::string(backdrops[i].name) + "_", 0,
                     Backdrop(backdrops[i].name, backdrops[i].top, backdrops[i].bottom, static_cast<int>(i)));

    for (int k = 3; k <= 4; ++k) {
        Picture sprite(96, 96);
        DrawBubble(sprite, 48, 48, 44, k == 3 ? 3 : 6);
        set.AddImage("demoe" + std::to_string(k), sprite);
    }
    // The figure's pieces with a strip of four 32-pixel frames, and the 240 x 176 sprite.
    set.AddImage("demoi3", CellSheet(256, 128, 32, 32, "demoi3", {200, 160, 230}));
    set.AddImage("demoi4", Panel(256, 176, "demoi4", {230, 150, 120}, true));
    // Particles in three colours, 32 x 32 each; the unkeyed copies are drawn darkening.
    for (int k = 0; k < 2; ++k) {
        Picture normal(96, 32), dark(96, 32);
        for (int c = 0; c < 3; ++c) {
            FillDisc(normal, 32 * c + 16, 16, 12, WheelColour(4 * c + k));
            FillDisc(dark, 32 * c + 16, 16, 12, {90, 90, 90});
        }
        set.AddImage("demoj3_" + std::to_string(k) + "_0", normal);
        set.AddImage("demoj3_" + std::to_string(k) + "_1", dark);
    }
    set.AddImage("demom0", Panel(256, 256, "demom0", {200, 120, 90}, true));
    Picture spinner(64, 64);
    FillDiamond(spinner, 32, 32, 30, {255, 240, 120});
    set.AddImage("demon0", spinner);
    set.AddImage("demoo1", Panel(96, 128, "demoo1", {120, 160, 230}, true));
    set.AddImage("demoo2", Panel(96, 128, "demoo2", {160, 120, 230}, true));
    set.AddImage("demoo3", Panel(64, 64, "o3", {230, 160, 120}, true));
    set.AddImage("demoo4", Panel(64, 64, "o4", {230, 120, 160}, true));
    for (int k = 0; k < 2; ++k) {
        Picture sparkle(128, 128);
        FillDiamond(sparkle, 64, 64, 60 - 20 * k, {255, 255, 220});
        FillDisc(sparkle, 64, 64, 18, kWhite);
        set.AddImage("demoq2_" + std::to_string(k), sparkle);
    }
}

void GenerateAttract(SampleSet& set) {
    for (const MapPlan& plan : kMaps) AddTileMap(set, plan);
    AddPicturesAndSprites(set);
}

const Registrar kAttract("attract", GenerateAttract);

}  // namespace
