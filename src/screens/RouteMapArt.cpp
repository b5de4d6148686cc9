// The route map's pictures: the background, the links between the nodes, the nodes with their
// areas and marks, and the marker with the character's face on the current node.
#include <algorithm>

#include "src/base/GameBuild.h"
#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/screens/RouteMap.h"

namespace {

enum : int {
    kSlotBackground = 0,  // 16 tiles, 4 a row
    kSlotAreas = 17,      // 40 x 40 cells, 6 a row
    kSlotNode = 18,
    kSlotLink = 19,
    kSlotStateMark = 20,
    kSlotArrows = 21,
    kSlotHere = 22,
    kSlotFaces = 23,  // by place in the character list
};

enum : int {
    kLayerBackground = 133,
    kLayerLinks = 134,
    kLayerArrows = 135,
    kLayerNodes = 136,
    kLayerMarks = 137,
    kLayerAreas = 138,
    kLayerHere = 139,
    kLayerFace = 140,
};

constexpr int kNodeStep = 2176;
constexpr int kHalfStep = 1088;
constexpr int kViewMaxX = 3072;
constexpr int kViewMaxY = 8192;
constexpr int kTopRowY = 120;  // the start node's screen row with the view at the top
constexpr int kBlinkMax = 160;

struct Point {
    int x, y;
};

Point NodePlace(int node) {
    int row = 0;
    while (row + 1 < kRouteRows && RouteNodeIndex(row + 1, 0) <= node) ++row;
    const int k = node - RouteNodeIndex(row, 0);
    return {kNodeStep * k - kHalfStep * row, kNodeStep * row};
}

// The view with the move under way, kept where the background still covers the screen.
Point Camera() {
    return {std::clamp(g_routeView.x + g_routeView.moveX, -kViewMaxX, kViewMaxX),
            std::clamp(g_routeView.y - g_routeView.moveY, 0, kViewMaxY)};
}

Point OnScreen(Point world, Point camera) {
    return {(world.x - camera.x) / 16 + 320, (world.y - camera.y) / 16 + kTopRowY};
}

// Nodes on the way taken so far: from the start along the chosen branches to the current node
// and the child its branch points at.
bool OnChosenPath(int node) {
    int at = 0;
    for (int row = 0; row < kRouteRows; ++row) {
        if (at == node) return true;
        const RouteNode& n = g_routeNodes[at];
        if (n.branch < 0) return false;
        const int next = n.branch == 1 ? n.right : n.left;
        if (at == routeNode) return next == node;
        if (next >= kRouteNodeCount) return false;
        at = next;
    }
    return false;
}

// The 16-bit build's map set loads no marks and no arrows: their slots still hold pictures of the
// screen before.
bool HasMarksAndArrows() {
    return !GameIs16Bit();
}

void UpdateBlink() {
    const int chosen = g_routeNodes[routeNode].branch == 1 ? 1 : 0;
    g_routeView.blink[chosen] = std::min(g_routeView.blink[chosen] + 8, kBlinkMax);
    g_routeView.blink[1 - chosen] = std::max(g_routeView.blink[1 - chosen] - 16, 0);
}

void DrawLinks(int node, Point here, Point camera, int arrowAlpha) {
    const RouteNode& n = g_routeNodes[node];
    for (int b = 0; b < 2; ++b) {
        const int child = b ? n.right : n.left;
        if (child >= kRouteNodeCount) continue;
        const Point to = OnScreen(NodePlace(child), camera);
        const int mx = (here.x + to.x) / 2, my = (here.y + to.y) / 2;
        const int width = b ? 64 : -64;  // the left link is the right one mirrored
        const GrpColor shade = n.branch == b ? GrpColor{255, 255, 255} : GrpColor{128, 128, 128};
        // A tinted quad turned over by a negative width would face away and be culled: the left
        // link mirrors its source instead.
        const KezRect link = b ? KezRect{0, 0, 64, 80} : KezRect{64, 0, 0, 80};
        GrpDrawSpriteBoxTint(mx, my, 64, 80, 128, &shade, kSlotLink, &link, kLayerLinks);
        if (node == routeNode && n.branch == b && HasMarksAndArrows()) {
            // Stored on black without a colour key, like the state marks: added, the black adds
            // nothing.
            const KezRect arrows{0, 0, 64, 64};
            g_grpRenderState.blend = GRP_BLEND_ADD;
            GrpDrawSpriteBoxAlpha(mx, my, width, 64, arrowAlpha, kSlotArrows, &arrows, kLayerArrows);
            g_grpRenderState.blend = GRP_BLEND_NORMAL;
        }
    }
}

}  // namespace

void DrawRouteMapBackground(int x, int y, int layer) {
    const KezRect tile{0, 0, 256, 256};
    for (int t = 0; t < 16; ++t) {
        const int left = x + 256 * (t % 4), top = y + 256 * (t / 4);
        if (left <= -256 || left >= 640 || top <= -256 || top >= 480) continue;
        GrpDrawSprite(left + 128, top + 128, kSlotBackground + t, &tile, layer);
    }
}

void DrawRouteMap() {
    g_routeView.frame += 1;
    UpdateBlink();
    const Point camera = Camera();
    DrawRouteMapBackground(-192 - camera.x / 16, -camera.y / 16, kLayerBackground);
    const int arrowAlpha = 64 + SinTable(g_routeView.frame * 64) / 64;
    const RouteNode& current = g_routeNodes[routeNode];
    const uint8_t saved = g_grpRenderState.colorSource;
    g_grpRenderState.colorSource = GRP_COLOR_TEXTURE;
    for (int row = kRouteRows - 1; row >= 0; --row)
        for (int k = 0; k <= row; ++k) {
            const int node = RouteNodeIndex(row, k);
            const RouteNode& n = g_routeNodes[node];
            const Point here = OnScreen(NodePlace(node), camera);
            if (here.y < -128 || here.y > 608) continue;
            DrawLinks(node, here, camera, arrowAlpha);
            const bool onPath = OnChosenPath(node);
            const GrpColor shade = onPath ? GrpColor{255, 255, 255} : GrpColor{128, 128, 128};
            const KezRect marker{0, 0, 96, 96};
            GrpDrawSpriteBoxTint(here.x, here.y, 96, 96, 128, &shade, kSlotNode, &marker, kLayerNodes);
            // The marks are stored on black without a colour key: they are added to the node, and
            // the branch chosen lights up below the current node.
            const int side = node == current.left ? 0 : node == current.right ? 1 : -1;
            if ((side >= 0 || onPath) && HasMarksAndArrows()) {
                const KezRect mark{0, 0, 64, 64};
                g_grpRenderState.blend = GRP_BLEND_ADD;
                GrpDrawSpriteAlpha(side >= 0 ? g_routeView.blink[side] : 128, kSlotStateMark,
                                   static_cast<float>(here.x), static_cast<float>(here.y), &mark,
                                   kLayerMarks);
                g_grpRenderState.blend = GRP_BLEND_NORMAL;
            }
            if (n.area >= 0) {
                const KezRect cell{40 * (n.area % 6), 40 * (n.area / 6), 40 * (n.area % 6) + 40,
                                   40 * (n.area / 6) + 40};
                GrpDrawSprite(here.x, here.y, kSlotAreas, &cell, kLayerAreas);
            }
        }
    g_grpRenderState.colorSource = saved;
    Point place = NodePlace(routeNode);
    place.x += g_routeView.moveX;
    place.y -= g_routeView.moveY;
    const Point at = OnScreen(place, camera);
    const KezRect here{0, 0, 128, 128};
    const KezRect face{0, 0, 48, 48};
    GrpDrawSprite(at.x, at.y, kSlotHere, &here, kLayerHere);
    GrpDrawSprite(at.x, at.y, kSlotFaces + std::clamp(routeCharacter, 0, kRouteCharacters - 1), &face,
                  kLayerFace);
}
