// The calls that are the same in both builds of the front end, over the calls of whichever build
// links them: the draws in game coordinates and the load variants.
#include <numbers>

#include "src/base/GrpSystem.h"

namespace {

// Where game coordinates put a part: the screen point and its size in whole pixels.
struct PartBox {
    int cx, cy, width, height;
    KezRect source;
};

PartBox PartBoxOf(int x, int y, const SpritePart* part) {
    return PartBox{x / 16 + 320, y / 16 + 240, part->width >> 4, part->height >> 4,
                   KezRect{part->left, part->top, part->right, part->bottom}};
}

}  // namespace

float GrpAngleToRadians(int angle) {
    // Sign-extending the low 20 bits gives the value congruent modulo 2^20 in -2^19..2^19-1.
    int32_t folded = static_cast<int32_t>(static_cast<uint32_t>(angle) << 12) >> 12;
    return static_cast<float>(folded) * std::numbers::pi_v<float> * 0x1p-19f;
}

void DrawPart(int x, int y, int slot, const SpritePart* part, int layer) {
    PartBox box = PartBoxOf(x, y, part);
    GrpDrawSpriteBoxAlpha(box.cx, box.cy, box.width, box.height, part->alpha, slot, &box.source, layer);
}

void DrawPartRot(int x, int y, int angle, int slot, const SpritePart* part, int layer) {
    DrawPartRotOffset(x, y, angle, 0, 0, slot, part, layer);
}

void DrawPartRotOffset(int x, int y, int angle, int offsetX, int offsetY, int slot, const SpritePart* part,
                       int layer) {
    PartBox box = PartBoxOf(x, y, part);
    GrpDrawSpriteBoxRot(box.cx, box.cy, box.width, box.height, part->alpha, GrpAngleToRadians(angle), offsetX,
                        offsetY, slot, &box.source, layer);
}

int GrpLoadTextureSys(int slot, const char* folder, const char* name, int colorKey, int systemMemory) {
    return GrpLoadTextureEx(slot, folder, name, colorKey, systemMemory, 0);
}

int GrpLoadTextureMirrored(int slot, const char* folder, const char* name, int colorKey, int systemMemory) {
    return GrpLoadTextureEx(slot, folder, name, colorKey, systemMemory, 1);
}
