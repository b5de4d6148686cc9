// The draw command of the 2D renderer: every picture the game draws travels in one of these, from
// the draw calls through the draw-order buffer to CKezD3DX2D::DrawPrim, which turns it into
// pre-transformed vertices with KezBuildSpriteVertices.
#pragma once

#include <cstdint>
#include <cstring>

// Command kinds.
enum : uint8_t {
    KEZ_SPRITE_POINT = 0,     // source rectangle at its own size about a point: scale, angle, pivot
    KEZ_SPRITE_CORNERS = 1,   // source rectangle onto four corners, one alpha
    KEZ_SPRITE_TINTED = 2,    // source rectangle onto four corners, colour and alpha per corner
    KEZ_SPRITE_FILL = 3,      // four corners, colour and alpha per corner, no texture
    KEZ_SPRITE_TRIANGLE = 4,  // three corners with a texel position each, colour and alpha per corner
    KEZ_SPRITE_KIND_COUNT = 5,
};

// Corners of a quadrilateral run top-left, top-right, bottom-right, bottom-left of the source
// rectangle; positions are screen pixels, angles radians, alphas 0.0 (clear) to 1.0 (opaque).
struct KezSpriteCmd {
    int16_t texture = -1;       // renderer texture index; -1 none
    float x = 0, y = 0, z = 0;  // kind 0: the point and its depth
    float cornerX[4] = {}, cornerY[4] = {}, cornerZ[4] = {}, cornerW[4] = {};
    uint8_t kind = KEZ_SPRITE_POINT;
    float alpha = 1.0f;  // kinds 0 and 1
    float scale = 1.0f, angle = 0.0f;
    float offsetX = 0, offsetY = 0;  // kind 0: the pivot, relative to the picture's centre
    // Left, top, right, bottom in texels; kind 4 keeps six int16 here (KezSetTriangleTexels).
    int32_t source[4] = {};
    uint8_t cornerRed[4] = {}, cornerGreen[4] = {}, cornerBlue[4] = {};
    float cornerAlpha[4] = {};  // kinds 2 to 4
};
static_assert(sizeof(KezSpriteCmd) == 148, "the command is a fixed 148-byte record");

// Kind 4 stores the u of corners 0, 1, 2 and then their v as int16 in the source words.
inline void KezSetTriangleTexels(KezSpriteCmd* cmd, const int u[3], const int v[3]) {
    int16_t texels[6] = {static_cast<int16_t>(u[0]), static_cast<int16_t>(u[1]), static_cast<int16_t>(u[2]),
                         static_cast<int16_t>(v[0]), static_cast<int16_t>(v[1]), static_cast<int16_t>(v[2])};
    std::memcpy(cmd->source, texels, sizeof texels);
}
inline void KezGetTriangleTexel(const KezSpriteCmd& cmd, int corner, int* u, int* v) {
    int16_t texels[6];
    std::memcpy(texels, cmd.source, sizeof texels);
    *u = texels[corner];
    *v = texels[3 + corner];
}

// A pre-transformed vertex: screen position, depth 0..1, reciprocal w, colour, texture coordinate.
struct KezVertexTL {
    float x, y, z, rhw;
    uint32_t diffuse;  // alpha << 24 | red << 16 | green << 8 | blue
    float u, v;
};

enum : uint8_t {
    KEZ_PRIM_STRIP = 1,     // four vertices, a triangle strip
    KEZ_PRIM_TRIANGLE = 2,  // three vertices, one triangle
};

struct KezSpriteVertices {
    uint8_t primitive;
    uint8_t count;
    KezVertexTL v[4];  // in drawing order
};

// What the command needs on texture stage 0: its texture index, KEZ_SPRITE_UNTEXTURED for kind 3,
// or KEZ_SPRITE_SKIP when it draws nothing (null, an unknown kind, a texture outside
// 0..slotCount-1).
enum { KEZ_SPRITE_UNTEXTURED = -1, KEZ_SPRITE_SKIP = -2 };
int KezSpriteCmdTexture(const KezSpriteCmd* cmd, int slotCount);

// What the renderer adds to every command: the pixel offset (added to every x and every y) and the
// depth divisor (every z is divided by it).
struct KezSpriteView {
    float pixelOffsetX = -0.5f;
    float pixelOffsetY = -0.5f;
    float depthDivisor = 1000.0f;
};

// The vertices of a command that passed KezSpriteCmdTexture, with imageWidth x imageHeight the
// size of the picture its texture holds (texture coordinates are texels over that size; kind 3
// ignores it). 1 with the vertices in out; 0 when nothing is to be drawn (unknown kind, or a
// textured kind whose picture has no size).
//
// Kinds 2 to 4 are strips 3, 0, 2, 1 (split along the diagonal 0-2) and the triangle 0, 1, 2 as
// given, so the device's culling applies to them. Kinds 0 and 1 always face the viewer: a sprite
// whose corners or source rectangle are mirrored draws mirrored rather than being culled.
int KezBuildSpriteVertices(const KezSpriteCmd& cmd, const KezSpriteView& view, int imageWidth,
                           int imageHeight, KezSpriteVertices* out);

// Corner alpha 0.0..1.0 to the colour byte, truncating; values outside are held to the range.
uint8_t KezAlphaByte(float alpha);
