// The draw calls: each fills one command from its arguments and queues it.
#include <cmath>
#include <cstdlib>

#include "src/base/GrpSystem.h"

namespace {

// An alpha of 128 is full strength: 64 gives 0.5, and larger values are held at 1.0. Only the top
// end is clamped.
float AlphaOf(int alpha) {
    return alpha > 128 ? 1.0f : static_cast<float>(alpha) / 128.0f;
}

bool SlotInRange(int slot) {
    return slot >= 0 && slot < GRP_TEXTURE_SLOT_COUNT;
}

// The signed size of a source rectangle, for the comparison with a requested box size.
bool SameSize(const KezRect* source, int width, int height) {
    // Widening to 64 bits keeps extreme edges from overflowing the subtraction. The size keeps its
    // sign, so a source with left 32 and right 0 measures -32 and does not match a box 32 wide.
    return int64_t{source->right} - source->left == width && int64_t{source->bottom} - source->top == height;
}

// The edges are copied unsorted, so a reversed source stays reversed in the command.
void SetSource(KezSpriteCmd* cmd, const KezRect* source) {
    cmd->source[0] = source->left;
    cmd->source[1] = source->top;
    cmd->source[2] = source->right;
    cmd->source[3] = source->bottom;
}

// Corner points at the current depth, w 1.
void SetCorners(KezSpriteCmd* cmd, const float x[], const float y[], int corners) {
    // With three corners the fourth entry of each array is not written here.
    for (int i = 0; i < corners; ++i) {
        cmd->cornerX[i] = x[i];
        cmd->cornerY[i] = y[i];
        // The depth is copied at this moment, so it has to be set before the draw call is made.
        cmd->cornerZ[i] = g_grpRenderState.depthValue;
        cmd->cornerW[i] = 1.0f;
    }
}

// Corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left of a box.
void SetBoxCorners(KezSpriteCmd* cmd, float left, float top, float right, float bottom) {
    const float x[4] = {left, right, right, left};
    const float y[4] = {top, top, bottom, bottom};
    SetCorners(cmd, x, y, 4);
}

// The edges are used as they stand, without a half-pixel shift or sorting.
void SetRectCorners(KezSpriteCmd* cmd, const KezRect* rect) {
    SetBoxCorners(cmd, static_cast<float>(rect->left), static_cast<float>(rect->top),
                  static_cast<float>(rect->right), static_cast<float>(rect->bottom));
}

// A box centred on (cx, cy), halved in whole pixels.
void SetWholeHalfBox(KezSpriteCmd* cmd, int cx, int cy, int width, int height) {
    // An odd size loses one pixel: width 33 halves to 16 and gives a box 32 wide.
    int halfWidth = width / 2;
    int halfHeight = height / 2;
    SetBoxCorners(cmd, static_cast<float>(cx - halfWidth), static_cast<float>(cy - halfHeight),
                  static_cast<float>(cx + halfWidth), static_cast<float>(cy + halfHeight));
}

// Every corner the one colour, or corner i colour i.
void SetCornerColors(KezSpriteCmd* cmd, int alpha, const GrpColor* colors, bool perCorner, int corners) {
    float cornerAlpha = AlphaOf(alpha);
    for (int i = 0; i < corners; ++i) {
        // Without perCorner only colors[0] is read, so a pointer to a single colour is enough;
        // with it the array needs an entry for each corner.
        const GrpColor& color = colors[perCorner ? i : 0];
        cmd->cornerRed[i] = color.red;
        cmd->cornerGreen[i] = color.green;
        cmd->cornerBlue[i] = color.blue;
        cmd->cornerAlpha[i] = cornerAlpha;
    }
}

// Queues a textured command with the slot's texture.
void QueueTextured(KezSpriteCmd* cmd, int slot, int layer) {
    // A slot out of range drops the draw silently. The array index below relies on this test.
    if (!SlotInRange(slot)) return;
    cmd->texture = g_grpTextureSlots[static_cast<size_t>(slot)];
    GrpQueueOrder(*cmd, slot, layer);
}

// Common end of the calls that place a sprite by one point. Turn, scale and offset are handed on
// in the command, so no corners are worked out here. The alpha is already a fraction; callers
// convert it with AlphaOf.
void QueuePoint(float x, float y, float angle, float scale, float alpha, int offsetX, int offsetY, int slot,
                const KezRect* source, int layer) {
    KezSpriteCmd cmd;
    cmd.kind = KEZ_SPRITE_POINT;
    cmd.x = x;
    cmd.y = y;
    cmd.z = g_grpRenderState.depthValue;
    cmd.alpha = alpha;
    cmd.scale = scale;
    cmd.angle = angle;
    cmd.offsetX = static_cast<float>(offsetX);
    cmd.offsetY = static_cast<float>(offsetY);
    SetSource(&cmd, source);
    QueueTextured(&cmd, slot, layer);
}

// The corners must be filled in beforehand. The alpha is a fraction for the whole quad, whereas
// QueueTinted stores one in each corner.
void QueueCorners(KezSpriteCmd* cmd, float alpha, int slot, const KezRect* source, int layer) {
    cmd->kind = KEZ_SPRITE_CORNERS;
    cmd->alpha = alpha;
    SetSource(cmd, source);
    QueueTextured(cmd, slot, layer);
}

// Takes alpha on the 128 scale, unlike QueueCorners, because SetCornerColors converts it. It goes
// into the corner alphas, and cmd->alpha is not set here.
void QueueTinted(KezSpriteCmd* cmd, int alpha, const GrpColor* color, int slot, const KezRect* source,
                 int layer) {
    cmd->kind = KEZ_SPRITE_TINTED;
    SetCornerColors(cmd, alpha, color, false, 4);
    SetSource(cmd, source);
    QueueTextured(cmd, slot, layer);
}

// Untextured quads draw with the vertex colour alone, for their own entry only.
void QueueFill(KezSpriteCmd* cmd, int layer) {
    cmd->kind = KEZ_SPRITE_FILL;
    // The colour source is shared state, so it must be switched before the entry is queued.
    g_grpRenderState.colorSource = GRP_COLOR_VERTEX;
    GrpQueueOrder(*cmd, -1, layer);
    // Left at GRP_COLOR_VERTEX, the setting would still be in force for the next textured draw.
    // The restore writes a fixed value, not the one found on entry.
    g_grpRenderState.colorSource = GRP_COLOR_TEXTURE;
}

}  // namespace

// The point calls from here to GrpDrawSpriteRotOffsetAlpha differ in which of angle, scale, alpha
// and offset the caller may choose; the rest are fixed at 0, 1, 1 and 0.
void GrpDrawSprite(int x, int y, int slot, const KezRect* source, int layer) {
    QueuePoint(static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f, 1.0f, 0, 0, slot, source, layer);
}

// Takes float coordinates, so the point may lie between whole pixels.
void GrpDrawSpriteAlpha(int alpha, int slot, float x, float y, const KezRect* source, int layer) {
    QueuePoint(x, y, 0.0f, 1.0f, AlphaOf(alpha), 0, 0, slot, source, layer);
}

void GrpDrawSpriteRot(int x, int y, float angle, int slot, const KezRect* source, int layer) {
    QueuePoint(static_cast<float>(x), static_cast<float>(y), angle, 1.0f, 1.0f, 0, 0, slot, source, layer);
}

void GrpDrawSpriteRotScale(int x, int y, float angle, float scale, int slot, const KezRect* source,
                           int layer) {
    QueuePoint(static_cast<float>(x), static_cast<float>(y), angle, scale, 1.0f, 0, 0, slot, source, layer);
}

void GrpDrawSpriteRotScaleAlpha(int x, int y, float angle, float scale, int alpha, int slot,
                                const KezRect* source, int layer) {
    QueuePoint(static_cast<float>(x), static_cast<float>(y), angle, scale, AlphaOf(alpha), 0, 0, slot, source,
               layer);
}

void GrpDrawSpriteRotAlpha(int x, int y, float angle, int alpha, int slot, const KezRect* source, int layer) {
    QueuePoint(static_cast<float>(x), static_cast<float>(y), angle, 1.0f, AlphaOf(alpha), 0, 0, slot, source,
               layer);
}

// The offsets come after the source here, but before the slot in QueuePoint and
// GrpDrawSpriteBoxRot.
void GrpDrawSpriteRotOffset(int x, int y, float angle, int slot, const KezRect* source, int offsetX,
                            int offsetY, int layer) {
    QueuePoint(static_cast<float>(x), static_cast<float>(y), angle, 1.0f, 1.0f, offsetX, offsetY, slot,
               source, layer);
}

void GrpDrawSpriteRotOffsetAlpha(int x, int y, float angle, int alpha, int slot, const KezRect* source,
                                 int offsetX, int offsetY, int layer) {
    QueuePoint(static_cast<float>(x), static_cast<float>(y), angle, 1.0f, AlphaOf(alpha), offsetX, offsetY,
               slot, source, layer);
}

void GrpDrawSpriteBox(int cx, int cy, int width, int height, int slot, const KezRect* source, int layer) {
    // A box of the source's own size needs no stretching and goes out as a point sprite. A 16x24
    // source in a 16x24 box takes this way, the same source in a 20x24 box the one below.
    if (SameSize(source, width, height)) {
        GrpDrawSprite(cx, cy, slot, source, layer);
        return;
    }
    float x = static_cast<float>(cx), y = static_cast<float>(cy);
    // Float halves keep an odd box at full size: width 33 at cx 100 spans 83.5 to 116.5. The alpha
    // version halves in whole pixels and spans 84 to 116.
    float halfWidth = static_cast<float>(width) * 0.5f, halfHeight = static_cast<float>(height) * 0.5f;
    KezSpriteCmd cmd;
    SetBoxCorners(&cmd, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
    QueueCorners(&cmd, 1.0f, slot, source, layer);
}

void GrpDrawSpriteBoxAlpha(int cx, int cy, int width, int height, int alpha, int slot, const KezRect* source,
                           int layer) {
    // A box that matches its source skips the whole-pixel halving below, so an odd size is not cut
    // down here.
    if (SameSize(source, width, height)) {
        GrpDrawSpriteAlpha(alpha, slot, static_cast<float>(cx), static_cast<float>(cy), source, layer);
        return;
    }
    KezSpriteCmd cmd;
    SetWholeHalfBox(&cmd, cx, cy, width, height);
    QueueCorners(&cmd, AlphaOf(alpha), slot, source, layer);
}

void GrpDrawSpriteBoxRot(int cx, int cy, int width, int height, int alpha, float angle, int offsetX,
                         int offsetY, int slot, const KezRect* source, int layer) {
    // An angle of exactly 0 goes to the unturned version, which takes no offset and can use the
    // point path when the sizes match.
    if (angle == 0.0f) {
        GrpDrawSpriteBoxAlpha(cx, cy, width, height, alpha, slot, source, layer);
        return;
    }
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // The stretch from source pixels to screen pixels carries the offset onto the screen; a source
    // without width (or height) has no stretch, and the offset along it is dropped.
    float sourceWidth = static_cast<float>(std::llabs(int64_t{source->right} - source->left));
    // Absolute lengths keep a reversed source from flipping the direction of the offset.
    float sourceHeight = static_cast<float>(std::llabs(int64_t{source->bottom} - source->top));
    // An offset of 4 on a source 32 wide, drawn 64 wide, becomes 64 / 32 * 4 = 8 screen pixels.
    float shiftX = sourceWidth > 0 ? w / sourceWidth * static_cast<float>(offsetX) : 0.0f;
    float shiftY = sourceHeight > 0 ? h / sourceHeight * static_cast<float>(offsetY) : 0.0f;
    // The box is laid out around the origin, which is the point it turns about. Subtracting the
    // shift moves the chosen source point there: width 64 with a shift of 8 runs from -40 to 24.
    float left = -w * 0.5f - shiftX, right = left + w;
    float top = -h * 0.5f - shiftY, bottom = top + h;
    const float boxX[4] = {left, right, right, left};
    const float boxY[4] = {top, top, bottom, bottom};
    float c = std::cos(angle), s = std::sin(angle);
    float x = static_cast<float>(cx), y = static_cast<float>(cy);
    float cornerX[4], cornerY[4];
    for (int i = 0; i < 4; ++i) {
        // With y growing downwards a positive angle turns counter-clockwise: at a quarter turn the
        // corner offset (10, 0) becomes (0, -10), above the centre.
        cornerX[i] = x + boxX[i] * c + boxY[i] * s;
        cornerY[i] = y - boxX[i] * s + boxY[i] * c;
    }
    KezSpriteCmd cmd;
    SetCorners(&cmd, cornerX, cornerY, 4);
    QueueCorners(&cmd, AlphaOf(alpha), slot, source, layer);
}

// With no offset there is no shift, so the box turns about its own centre.
void GrpDrawSpriteBoxRotNoOffset(int cx, int cy, int width, int height, int alpha, float angle, int slot,
                                 const KezRect* source, int layer) {
    GrpDrawSpriteBoxRot(cx, cy, width, height, alpha, angle, 0, 0, slot, source, layer);
}

// There is no size test here, so a source of the same size is still queued as corners.
void GrpDrawSpriteRect(const KezRect* dest, int slot, const KezRect* source, int layer) {
    KezSpriteCmd cmd;
    SetRectCorners(&cmd, dest);
    QueueCorners(&cmd, 1.0f, slot, source, layer);
}

void GrpDrawSpriteRectAlpha(const KezRect* dest, int alpha, int slot, const KezRect* source, int layer) {
    KezSpriteCmd cmd;
    SetRectCorners(&cmd, dest);
    QueueCorners(&cmd, AlphaOf(alpha), slot, source, layer);
}

// Corners are expected in the order SetBoxCorners uses, top-left first and then clockwise, so that
// each meets the same source corner as in the box calls.
void GrpDrawSpriteQuad(const float cornerX[4], const float cornerY[4], int alpha, int slot,
                       const KezRect* source, int layer) {
    KezSpriteCmd cmd;
    SetCorners(&cmd, cornerX, cornerY, 4);
    QueueCorners(&cmd, AlphaOf(alpha), slot, source, layer);
}

void GrpDrawSpriteRectTint(const KezRect* dest, int alpha, const GrpColor* color, int slot,
                           const KezRect* source, int layer) {
    KezSpriteCmd cmd;
    SetRectCorners(&cmd, dest);
    QueueTinted(&cmd, alpha, color, slot, source, layer);
}

// Stays with corners even when the sizes match, because the point path carries no colour. An odd
// size is cut as in SetWholeHalfBox.
void GrpDrawSpriteBoxTint(int cx, int cy, int width, int height, int alpha, const GrpColor* color, int slot,
                          const KezRect* source, int layer) {
    KezSpriteCmd cmd;
    SetWholeHalfBox(&cmd, cx, cy, width, height);
    QueueTinted(&cmd, alpha, color, slot, source, layer);
}

// A fill has no texture, so no slot is asked for and the range test in QueueTextured does not
// apply.
void GrpFillRect(const KezRect* dest, int alpha, const GrpColor* color, int layer) {
    KezSpriteCmd cmd;
    SetRectCorners(&cmd, dest);
    SetCornerColors(&cmd, alpha, color, false, 4);
    QueueFill(&cmd, layer);
}

// The colours follow the corner order, so a fade from top to bottom needs one colour in entries 0
// and 1 and the other in 2 and 3.
void GrpFillRectGradient(const KezRect* dest, int alpha, const GrpColor colors[4], int layer) {
    KezSpriteCmd cmd;
    SetRectCorners(&cmd, dest);
    SetCornerColors(&cmd, alpha, colors, true, 4);
    QueueFill(&cmd, layer);
}

void GrpDrawTriangle(const float cornerX[3], const float cornerY[3], int alpha, int slot, const int u[3],
                     const int v[3], int layer) {
    // The call takes no colour, so all three corners get white and only the alpha varies.
    static constexpr GrpColor kWhite{255, 255, 255};
    KezSpriteCmd cmd;
    cmd.kind = KEZ_SPRITE_TRIANGLE;
    SetCorners(&cmd, cornerX, cornerY, 3);
    SetCornerColors(&cmd, alpha, &kWhite, false, 3);
    // The texel positions take the place of a source rectangle, which is not set for a triangle.
    KezSetTriangleTexels(&cmd, u, v);
    QueueTextured(&cmd, slot, layer);
}
