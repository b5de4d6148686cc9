// The draw calls of the 16-bit build: each turns its arguments into one order. A picture is
// copied at its own size centred on its point, or stretched into a box or rectangle; angles,
// offsets, tints and corner colours are dropped, and alpha only says whether it is drawn. The
// source rectangle goes into the order as given, so a reversed one mirrors the copy.
#include <cstdlib>

#include "src/base/GameMath.h"
#include "src/dd16/GrpSystem16.h"

namespace {

bool SlotInRange(int slot) {
    return slot >= 0 && slot < GRP_TEXTURE_SLOT_COUNT;
}

bool Drawn(int alpha) {
    return alpha > 0;
}

// The plain length of a side, |b - a|.
int32_t Length(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::llabs(int64_t{b} - a));
}

// Rectangles are 32-bit and wrap, as the blit engine takes them.
KezRect RectOf(int64_t left, int64_t top, int64_t width, int64_t height) {
    return KezRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + width),
                   static_cast<int32_t>(top + height)};
}

// A width x height rectangle about (x, y), its halves in whole pixels toward zero.
KezRect Centred(int x, int y, int32_t width, int32_t height) {
    return RectOf(int64_t{x} - width / 2, int64_t{y} - height / 2, width, height);
}

// The source's own size about (x, y).
KezRect CentredPlain(int x, int y, const KezRect* source) {
    return Centred(x, y, Length(source->left, source->right), Length(source->top, source->bottom));
}

KezRect CentredScaled(int x, int y, float scale, const KezRect* source) {
    auto scaled = [scale](int32_t length) {
        return TruncToInt(static_cast<double>(static_cast<float>(length) * scale));
    };
    return Centred(x, y, scaled(Length(source->left, source->right)),
                   scaled(Length(source->top, source->bottom)));
}

void QueueCopy(int32_t type, const KezRect& destination, int slot, const KezRect* source, int layer) {
    if (!SlotInRange(slot)) return;
    DrawEntry16 entry;
    entry.type = type;
    entry.source = *source;
    entry.destination = destination;
    entry.sourceSlot = static_cast<int16_t>(slot);
    GrpQueueEntry16(entry, layer);
}

void QueueEffect(uint32_t effect, const GrpColor* color, int layer) {
    DrawEntry16 entry;
    entry.effect = effect;
    if (color) {
        entry.red = color->red;
        entry.green = color->green;
        entry.blue = color->blue;
    }
    GrpQueueEntry16(entry, layer);
}

// The parameter of an iris or bar wipe in bits 8-31 of the effect word.
uint32_t WithParameter(uint32_t kind, int p) {
    return kind | (static_cast<uint32_t>(p) & 0xFFFFFFu) << 8;
}

}  // namespace

void GrpDrawSprite(int x, int y, int slot, const KezRect* source, int layer) {
    QueueCopy(KEZ_ENTRY_PLAIN, CentredPlain(x, y, source), slot, source, layer);
}

void GrpDrawSpriteAlpha(int alpha, int slot, float x, float y, const KezRect* source, int layer) {
    if (Drawn(alpha)) GrpDrawSprite(TruncToInt(x), TruncToInt(y), slot, source, layer);
}

void GrpDrawSpriteRot(int x, int y, float, int slot, const KezRect* source, int layer) {
    GrpDrawSprite(x, y, slot, source, layer);
}

void GrpDrawSpriteRotScale(int x, int y, float, float scale, int slot, const KezRect* source, int layer) {
    QueueCopy(KEZ_ENTRY_STRETCH, CentredScaled(x, y, scale, source), slot, source, layer);
}

void GrpDrawSpriteRotScaleAlpha(int x, int y, float angle, float scale, int alpha, int slot,
                                const KezRect* source, int layer) {
    if (Drawn(alpha)) GrpDrawSpriteRotScale(x, y, angle, scale, slot, source, layer);
}

void GrpDrawSpriteRotAlpha(int x, int y, float, int alpha, int slot, const KezRect* source, int layer) {
    if (Drawn(alpha)) GrpDrawSprite(x, y, slot, source, layer);
}

void GrpDrawSpriteRotOffset(int x, int y, float, int slot, const KezRect* source, int, int, int layer) {
    GrpDrawSprite(x, y, slot, source, layer);
}

void GrpDrawSpriteRotOffsetAlpha(int x, int y, float, int alpha, int slot, const KezRect* source, int, int,
                                 int layer) {
    if (Drawn(alpha)) GrpDrawSprite(x, y, slot, source, layer);
}

// Boxes are always stretched into the size asked for, even when it is the source's own.
void GrpDrawSpriteBox(int cx, int cy, int width, int height, int slot, const KezRect* source, int layer) {
    QueueCopy(KEZ_ENTRY_STRETCH, Centred(cx, cy, width, height), slot, source, layer);
}

void GrpDrawSpriteBoxAlpha(int cx, int cy, int width, int height, int alpha, int slot, const KezRect* source,
                           int layer) {
    if (Drawn(alpha)) GrpDrawSpriteBox(cx, cy, width, height, slot, source, layer);
}

void GrpDrawSpriteBoxRot(int cx, int cy, int width, int height, int alpha, float, int, int, int slot,
                         const KezRect* source, int layer) {
    GrpDrawSpriteBoxAlpha(cx, cy, width, height, alpha, slot, source, layer);
}

void GrpDrawSpriteBoxRotNoOffset(int cx, int cy, int width, int height, int alpha, float, int slot,
                                 const KezRect* source, int layer) {
    GrpDrawSpriteBoxAlpha(cx, cy, width, height, alpha, slot, source, layer);
}

void GrpDrawSpriteRect(const KezRect* dest, int slot, const KezRect* source, int layer) {
    QueueCopy(KEZ_ENTRY_STRETCH, *dest, slot, source, layer);
}

void GrpDrawSpriteRectAlpha(const KezRect* dest, int alpha, int slot, const KezRect* source, int layer) {
    if (Drawn(alpha)) GrpDrawSpriteRect(dest, slot, source, layer);
}

// Free quadrilaterals, gradients and triangles have no blit.
void GrpDrawSpriteQuad(const float*, const float*, int, int, const KezRect*, int) {}

void GrpDrawSpriteRectTint(const KezRect* dest, int alpha, const GrpColor*, int slot, const KezRect* source,
                           int layer) {
    GrpDrawSpriteRectAlpha(dest, alpha, slot, source, layer);
}

void GrpDrawSpriteBoxTint(int cx, int cy, int width, int height, int alpha, const GrpColor*, int slot,
                          const KezRect* source, int layer) {
    GrpDrawSpriteBoxAlpha(cx, cy, width, height, alpha, slot, source, layer);
}

void GrpFillRect(const KezRect* dest, int alpha, const GrpColor* color, int layer) {
    if (!Drawn(alpha)) return;
    DrawEntry16 entry;
    entry.type = KEZ_ENTRY_FILL;
    entry.destination = *dest;
    entry.red = color->red;
    entry.green = color->green;
    entry.blue = color->blue;
    GrpQueueEntry16(entry, layer);
}

void GrpFillRectGradient(const KezRect*, int, const GrpColor*, int) {}

void GrpDrawTriangle(const float*, const float*, int, int, const int*, const int*, int) {}

// --- the calls of this build alone ---------------------------------------------------------------

void GrpDrawSpriteRotScaleSoft(int x, int y, float angle, float scale, int slot, const KezRect* source,
                               int layer) {
    // Unturned it is the stretched copy, which mirrors a reversed source as the turning blit cannot.
    if (angle == 0.0f) {
        GrpDrawSpriteRotScale(x, y, angle, scale, slot, source, layer);
        return;
    }
    if (!SlotInRange(slot)) return;
    DrawEntry16 entry;
    entry.type = KEZ_ENTRY_ROTSCALE;
    entry.source = *source;
    entry.destination = CentredScaled(x, y, scale, source);
    // The blit turns the picture anticlockwise on the screen for a positive angle (y points down).
    entry.angle = -angle;
    entry.sourceSlot = static_cast<int16_t>(slot);
    GrpQueueEntry16(entry, layer);
}

void GrpStartTransition(int index, int frame, int layer) {
    QueueEffect(GRP_EFFECT_TRANSITION | (static_cast<uint32_t>(index) & 0xFFu) << 8 |
                    (static_cast<uint32_t>(frame) & 0xFFFFu) << 16,
                nullptr, layer);
}

void GrpSetClipRectQueued(int slot, const KezRect* rect, int layer) {
    // -1 is the screen; a slot beyond the planes must not pass for it once cut to 16 bits.
    if (slot < -1 || slot >= GRP_TEXTURE_SLOT_COUNT || !rect) return;
    DrawEntry16 entry;
    entry.effect = GRP_EFFECT_CLIP;
    entry.sourceSlot = static_cast<int16_t>(slot);
    entry.destination = *rect;
    GrpQueueEntry16(entry, layer);
}

void GrpDrawIris(int p, const GrpColor* color, int layer) {
    QueueEffect(WithParameter(GRP_EFFECT_IRIS, p), color, layer);
}

void GrpDrawBarWipe(int p, const GrpColor* color, int layer) {
    QueueEffect(WithParameter(GRP_EFFECT_BARS, p), color, layer);
}
