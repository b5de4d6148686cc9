// The route map set: the map background, the area sheet, nodes, links, markers and faces.
#include "src/base/GameBuild.h"
#include "src/base/TextureSetItems.h"

namespace {

constexpr TextureSetItem kMap[] = {
    Run(0, "map0_", 0, 15, kNoKey),
    One(17, "fontmap"),
    Run(18, "map", 1, 2),
    Run(20, "map", 3, 4, kNoKey),
    One(22, "map5"),
    Run(23, "mapse", 0, 9),
    One(34, "gmfont10"),
};

// The 16-bit build draws the map's pieces in low resolution and has no use for map3 and map4.
constexpr TextureSetItem kMap16[] = {
    Run(0, "map0_", 0, 15, kNoKey),
    One(17, "fontmap"),
    One(18, "low_map1"),
    One(19, "low_map2"),
    One(22, "map5"),
    Run(23, "mapse", 0, 9),
    One(34, "gmfont10"),
};

}  // namespace

TextureSet MapTextureSet() {
    return GameIs16Bit() ? ItemsSet({kMap16}) : ItemsSet({kMap});
}

// Loaded over a screen that is running, so the textures are not touched.
int LoadMapTextures() {
    return LoadTextureSet(MapTextureSet());
}
