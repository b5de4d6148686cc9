// The route map's pictures: the 1024 x 1024 background in sixteen tiles, the node marker, links,
// state marks, arrows, the current-node marker and the characters' faces.
#include <cmath>
#include <string>

#include "tools/sampledata/CharacterNames.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SpriteArt.h"

namespace {

using namespace sampledata;
using namespace sampledata::art;

void GenerateRouteMap(SampleSet& set) {
    // Rolling hills under a sky; tile t holds column t % 4, row t / 4.
    Picture land(1024, 1024);
    land.VerticalGradient({120, 190, 250}, {70, 160, 90});
    for (int i = 0; i < 24; ++i)
        FillDisc(land, (i * 389) % 1024, 200 + (i * 211) % 824, 60 + (i * 37) % 70,
                 Shade({90, 170, 90}, 80 + (i * 13) % 40));
    for (int t = 0; t < 16; ++t) {
        Picture tile = land.Crop(256 * (t % 4), 256 * (t / 4), 256, 256);
        Label(tile, 8, 8, 60, 20, "map " + std::to_string(t), {250, 250, 250}, 14);
        set.AddImage("map0_" + std::to_string(t), tile);
    }
    Picture node(96, 96);
    FillRing(node, 48, 48, 46, 34, {240, 240, 240});
    set.AddImage("map1", node);
    Picture link(64, 80);
    link.FillRect(24, 0, 16, 80, {240, 240, 240});
    set.AddImage("map2", link);
    Picture mark(64, 64);  // drawn with additive blending: black adds nothing
    FillDisc(mark, 32, 32, 20, {200, 180, 80});
    set.AddImage("map3", mark);
    Picture arrows(64, 64);
    FillTriangle(arrows, 32, 4, 60, 32, 4, 32, {255, 220, 90});
    FillTriangle(arrows, 32, 34, 60, 62, 4, 62, {200, 170, 70});
    set.AddImage("map4", arrows);
    Picture here(128, 128);
    FillRing(here, 64, 64, 62, 52, {255, 120, 90});
    set.AddImage("map5", here);
    for (int art = 0; art < 10; ++art)
        set.AddImage("mapse" + std::to_string(art),
                     Panel(48, 48, std::string(1, kArtNames[art][0]), WheelColour(art), true));
}

const Registrar kRouteMap("routemap", GenerateRouteMap);

}  // namespace
