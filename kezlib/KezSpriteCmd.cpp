/*
 * Turns one sprite command into three or four pre-transformed vertices. KezSpriteCmdTexture tells
 * which texture the command needs or that it is to be skipped; KezBuildSpriteVertices then fills
 * per-corner arrays of position, depth, colour and texture coordinate according to the kind, and
 * copies them out in drawing order. Nothing is kept between calls, so the result depends on the
 * arguments alone.
 */
#include "kezlib/KezSpriteCmd.h"

#include <cmath>
#include <cstdlib>

namespace {

// Strip order of a quadrilateral: corners 3, 0, 2, 1, so it is split along the diagonal 0-2.
constexpr int kStrip[4] = {3, 0, 2, 1};
// The same triangles wound the other way, for a sprite whose corners are mirrored.
constexpr int kStripReversed[4] = {3, 2, 0, 1};

uint32_t PackColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
           static_cast<uint32_t>(green) << 8 | blue;
}

// Twice the signed area of the corners; positive for top-left, top-right, bottom-right, bottom-left
// as they lie on a screen whose y runs down.
float WindingOf(const float x[4], const float y[4]) {
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        // The cross products of neighbouring corners add up to twice the area: (0,0), (1,0),
        // (1,1), (0,1) give 0 + 1 + 1 + 0 = 2, and the reverse order gives -2.
        sum += x[i] * y[j] - x[j] * y[i];
    }
    return sum;
}

// The texture coordinate of each corner of the source rectangle, over the picture's size.
void SourceTexCoords(const KezSpriteCmd& cmd, int imageWidth, int imageHeight, float u[4], float v[4]) {
    // Left may exceed right and is kept so: texels 64 to 0 in a picture 128 wide give u 0.5 on the
    // left and 0 on the right, which mirrors the picture.
    float left = static_cast<float>(cmd.source[0]) / static_cast<float>(imageWidth);
    float top = static_cast<float>(cmd.source[1]) / static_cast<float>(imageHeight);
    float right = static_cast<float>(cmd.source[2]) / static_cast<float>(imageWidth);
    float bottom = static_cast<float>(cmd.source[3]) / static_cast<float>(imageHeight);
    u[0] = left, v[0] = top;
    u[1] = right, v[1] = top;
    u[2] = right, v[2] = bottom;
    u[3] = left, v[3] = bottom;
}

// Corner positions of a kind-0 sprite: the source rectangle at its own size (a mirrored rectangle
// mirrors the picture, not the placement), its pivot on the point, scaled and then turned.
void PointCorners(const KezSpriteCmd& cmd, const KezSpriteView& view, float x[4], float y[4]) {
    float width = static_cast<float>(std::abs(cmd.source[2] - cmd.source[0]));
    float height = static_cast<float>(std::abs(cmd.source[3] - cmd.source[1]));
    // The pivot is taken off before scaling, so it counts in unscaled pixels. Width 64, offsetX 32
    // and scale 2 give left -128 and right 0, which puts the point on the right edge.
    float left = (-width * 0.5f - cmd.offsetX) * cmd.scale;
    float right = (width * 0.5f - cmd.offsetX) * cmd.scale;
    float top = (-height * 0.5f - cmd.offsetY) * cmd.scale;
    float bottom = (height * 0.5f - cmd.offsetY) * cmd.scale;
    const float cornerX[4] = {left, right, right, left};
    const float cornerY[4] = {top, top, bottom, bottom};
    float c = std::cos(cmd.angle);
    float s = std::sin(cmd.angle);
    float px = cmd.x + view.pixelOffsetX;
    float py = cmd.y + view.pixelOffsetY;
    for (int i = 0; i < 4; ++i) {
        // With y running down, a positive angle turns clockwise on the screen: at a quarter turn
        // the corner (1, 0) goes to (0, 1), below the point.
        x[i] = px + (cornerX[i] * c - cornerY[i] * s);
        y[i] = py + (cornerX[i] * s + cornerY[i] * c);
    }
}

}  // namespace

uint8_t KezAlphaByte(float alpha) {
    if (!(alpha > 0.0f)) return 0;  // also NaN
    if (alpha >= 1.0f) return 255;
    // Truncates: 0.5 gives 127.5 and so 127. The tests above keep the product inside 0 to 255,
    // where the conversion is defined.
    return static_cast<uint8_t>(alpha * 255.0f);
}

int KezSpriteCmdTexture(const KezSpriteCmd* cmd, int slotCount) {
    if (!cmd || cmd->kind >= KEZ_SPRITE_KIND_COUNT) return KEZ_SPRITE_SKIP;
    // Tested before the texture index, because a fill may leave that at -1 and must still be
    // drawn.
    if (cmd->kind == KEZ_SPRITE_FILL) return KEZ_SPRITE_UNTEXTURED;
    if (cmd->texture < 0 || cmd->texture >= slotCount) return KEZ_SPRITE_SKIP;
    return cmd->texture;
}

int KezBuildSpriteVertices(const KezSpriteCmd& cmd, const KezSpriteView& view, int imageWidth,
                           int imageHeight, KezSpriteVertices* out) {
    if (cmd.kind >= KEZ_SPRITE_KIND_COUNT) return 0;
    // Keeps the texture coordinate divisions below from dividing by zero; a fill does none of
    // them.
    if (cmd.kind != KEZ_SPRITE_FILL && (imageWidth <= 0 || imageHeight <= 0)) return 0;

    float x[4], y[4], z[4], rhw[4], u[4], v[4];
    uint32_t color[4];
    int corners = 4;
    if (cmd.kind == KEZ_SPRITE_POINT) {
        PointCorners(cmd, view, x, y);
    } else {
        corners = cmd.kind == KEZ_SPRITE_TRIANGLE ? 3 : 4;
        for (int i = 0; i < corners; ++i) {
            x[i] = cmd.cornerX[i] + view.pixelOffsetX;
            y[i] = cmd.cornerY[i] + view.pixelOffsetY;
        }
    }
    for (int i = 0; i < corners; ++i) {
        if (cmd.kind == KEZ_SPRITE_POINT) {
            z[i] = cmd.z / view.depthDivisor;
            rhw[i] = 1.0f;
        } else {
            z[i] = cmd.cornerZ[i] / view.depthDivisor;
            // Relies on the caller having set cornerW, whose initial value is 0; a w of 1 gives
            // the same rhw as a point sprite.
            rhw[i] = 1.0f / cmd.cornerW[i];
        }
        // Depends on the numeric order of the kinds: 0 and 1 share one alpha over white, and the
        // later ones carry their own colour at each corner.
        if (cmd.kind <= KEZ_SPRITE_CORNERS) {
            color[i] = PackColor(KezAlphaByte(cmd.alpha), 255, 255, 255);
        } else {
            color[i] = PackColor(KezAlphaByte(cmd.cornerAlpha[i]), cmd.cornerRed[i], cmd.cornerGreen[i],
                                 cmd.cornerBlue[i]);
        }
    }
    switch (cmd.kind) {
        case KEZ_SPRITE_FILL: {
            constexpr float kUnitU[4] = {0, 1, 1, 0};
            constexpr float kUnitV[4] = {0, 0, 1, 1};
            // A fill samples no texture, but the vertices copy u and v all the same, so they need
            // defined values.
            for (int i = 0; i < 4; ++i) u[i] = kUnitU[i], v[i] = kUnitV[i];
            break;
        }
        case KEZ_SPRITE_TRIANGLE:
            for (int i = 0; i < 3; ++i) {
                int tu, tv;
                // The source words hold packed int16 values for this kind and cannot be read as a
                // rectangle.
                KezGetTriangleTexel(cmd, i, &tu, &tv);
                u[i] = static_cast<float>(tu) / static_cast<float>(imageWidth);
                v[i] = static_cast<float>(tv) / static_cast<float>(imageHeight);
            }
            break;
        default:
            SourceTexCoords(cmd, imageWidth, imageHeight, u, v);
            break;
    }

    auto put = [&](int slot, int corner) {
        out->v[slot] =
            KezVertexTL{x[corner], y[corner], z[corner], rhw[corner], color[corner], u[corner], v[corner]};
    };
    if (corners == 3) {
        out->primitive = KEZ_PRIM_TRIANGLE;
        out->count = 3;
        for (int i = 0; i < 3; ++i) put(i, i);
        return 1;
    }
    const int* order = kStrip;
    // Swapping the middle two strip vertices turns both triangles round and keeps the same
    // diagonal. A point sprite needs no test: its corners come from absolute sizes, and neither
    // rotation nor a negative scale, which flips both axes, changes the winding.
    if (cmd.kind == KEZ_SPRITE_CORNERS && WindingOf(x, y) < 0) order = kStripReversed;
    out->primitive = KEZ_PRIM_STRIP;
    out->count = 4;
    for (int i = 0; i < 4; ++i) put(i, order[i]);
    return 1;
}
