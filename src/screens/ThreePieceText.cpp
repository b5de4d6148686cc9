#include "src/screens/ThreePieceText.h"

#include "src/base/GrpSystem.h"

void DrawThreePieceText(int firstSlot, int cx, int cy, int width, int height, int alpha, uint8_t blend,
                        int layer) {
    constexpr int kPieceWidth[3] = {256, 256, 96};
    // The pieces share the box by their widths and meet without a gap, whatever the size.
    const int first = width * kPieceWidth[0] / kThreePieceWidth;
    const int left = cx - width / 2, top = cy - height / 2;
    const int edges[4] = {left, left + first, left + 2 * first, left + width};
    g_grpRenderState.blend = blend;
    for (int i = 0; i < 3; ++i) {
        const KezRect source{0, 0, kPieceWidth[i], kThreePieceHeight};
        const KezRect dest{edges[i], top, edges[i + 1], top + height};
        GrpDrawSpriteRectAlpha(&dest, alpha, firstSlot + i, &source, layer);
    }
    g_grpRenderState.blend = GRP_BLEND_NORMAL;
}
