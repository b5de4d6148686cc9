/*
 * Builds the route map as a triangle of nodes and runs the screen where the next area is chosen.
 * BuildRouteMap has to fill the nodes before CentreRouteMap can find the one carrying g_stage.area
 * and place the view on it. RunRouteMapScreen then acts on routeStep: an opening transition, the
 * choice, and the move that ends in a fade. The choice is written to the stage record and player
 * 1's shooter as soon as OK is pressed, before the view moves.
 */
#include "src/screens/RouteMap.h"

#include <algorithm>
#include <cstdlib>

#include "src/base/GameMath.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeySetting.h"
#include "src/base/PlayerInput.h"
#include "src/base/ScreenFade.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"

RouteNode g_routeNodes[kRouteNodeCount];
// Place on the screen to character; kPlaces below is its inverse and must change with it.
// Character 3 stands at place 0, and character 0 at place 9.
const int RouteCharacterList[kRouteCharacters] = {3, 2, 6, 4, 5, 1, 7, 8, 9, 0};

int RouteCharacterPlace(int character) {
    constexpr int kPlaces[kRouteCharacters] = {9, 5, 1, 0, 3, 4, 2, 6, 7, 8};
    return character >= 0 && character < kRouteCharacters ? kPlaces[character] : 0;
}

int routeStep = kRouteChoosing;
int routeNode = 0;
int routeCharacter = 0;
int routeTimer = 0;
int routeHold = 0;
RouteView g_routeView;

namespace {

// Areas of the last row from left to right. They are out of order, so a node there must be found
// by its area, not by counting.
constexpr int kLastRowAreas[kRouteRows] = {20, 21, 22, 26, 23, 24, 25};
constexpr int kNodeStep = 2176;  // between rows, and between nodes of a row, 1/16 pixel
constexpr int kHalfStep = 1088;
constexpr int kViewMaxX = 3072;
constexpr int kViewMaxY = 8192;
constexpr int kMoveFrames = 60;
constexpr int kHoldFrames = 120;
constexpr int kPinkFrames = 21;
constexpr int kFadeStyleCircle = 2;
constexpr GrpColor kPink{253, 100, 199};

// Finds the last row whose first node is not past the given one; a node beyond the map gives the
// last row.
int RowOf(int node) {
    int row = 0;
    while (row + 1 < kRouteRows && RouteNodeIndex(row + 1, 0) <= node) ++row;
    return row;
}

// The offered characters are the first entries of RouteCharacterList, so the end of that list
// stays hidden until the ending has been seen.
int OfferedCharacters() {
    return g_stage.endingSeen ? kRouteCharacters : kRouteCharactersLocked;
}

// Left and right choose the branch, up and down the character; decide sets out along the branch.
void Choose() {
    RouteNode& here = g_routeNodes[routeNode];
    const int8_t before = here.branch;
    // The branch is kept in the node itself. Right is tested second and wins when both are held,
    // and the sound plays only if the branch really changed.
    if (InputTest(0, kBindLeft)) here.branch = 0;
    if (InputTest(0, kBindRight)) here.branch = 1;
    if (here.branch != before) RequestSE(kSeCursor);
    if (g_stage.gameType == kGame1PPuzzle) {
        const int offered = OfferedCharacters();
        if (InputTest(0, kBindUp)) {
            routeCharacter = routeCharacter > 0 ? routeCharacter - 1 : offered - 1;
            RequestSE(kSeCursor);
        }
        if (InputTest(0, kBindDown)) {
            routeCharacter = routeCharacter < offered - 1 ? routeCharacter + 1 : 0;
            RequestSE(kSeCursor);
        }
    }
    if (!InputTest(0, kBindOk)) return;
    // kRouteNoChild in the last row must not be below kRouteNodeCount, or the test that follows
    // would let it through as a node.
    const int next = here.branch == 1 ? here.right : here.left;
    // The last row leads nowhere: no area after it is ever chosen here.
    if (next >= kRouteNodeCount) return;
    RequestSE(kSeDecide);
    routeTimer = kMoveFrames;
    routeHold = kHoldFrames;
    g_routeView.sideways = here.branch == 1 ? kHalfStep : -kHalfStep;
    g_routeView.next = next;
    // The area changes now, but routeNode stays on the old node until CentreRouteMap runs again.
    g_stage.area = g_routeNodes[next].area;
    if (g_stage.gameType == kGame1PPuzzle)
        g_shooter[0].character = static_cast<int16_t>(RouteCharacterList[routeCharacter]);
    routeStep = kRouteMoving;
}

// The view slides to the next node, holds there, and the screen fades; 1 on the black frame.
int Move() {
    if (routeTimer > 0) {
        // Runs from 1 to 60, so the last step lands exactly on the half step to the side.
        const int p = kMoveFrames + 1 - routeTimer;
        g_routeView.moveX = g_routeView.sideways * p / kMoveFrames;
        // 132736 is 61 * 2176, which makes this -2176 * p / 60: -36 on the first frame and -2176,
        // one full row, on the last.
        g_routeView.moveY = (routeTimer * kNodeStep - 132736) / kMoveFrames;
        routeTimer -= 1;
        return 0;
    }
    if (routeHold > 0) {
        // The hold reaches 0 once, so the fade is started a single time; later frames wait for
        // black.
        if (--routeHold == 0) StartFade(&g_fadeStatus, kFadeStyleCircle);
        return 0;
    }
    if (g_fadeStatus != kFadeBlack) return 0;
    // Undoes the InputSetRepeatNone made when the screen was set up.
    InputSetRepeatDefault();
    return 1;
}

}  // namespace

void BuildRouteMap() {
    for (int row = 0; row < kRouteRows; ++row)
        for (int k = 0; k <= row; ++k) {
            const int i = RouteNodeIndex(row, k);
            RouteNode& n = g_routeNodes[i];
            n.area = static_cast<int8_t>(row < kRouteRows - 1 ? i - 1 : kLastRowAreas[k]);
            // No branch chosen yet. CentreRouteMap sets 0 on the node it stops at, so nodes the
            // route has not reached keep -1.
            n.branch = -1;
            // Node k leads to k and k + 1 of the next row, so two neighbours share the child
            // between them.
            n.left = static_cast<uint8_t>(row < kRouteRows - 1 ? RouteNodeIndex(row + 1, k) : kRouteNoChild);
            n.right =
                static_cast<uint8_t>(row < kRouteRows - 1 ? RouteNodeIndex(row + 1, k + 1) : kRouteNoChild);
        }
    g_stage.area = kRouteStartArea;
}

void CentreRouteMap() {
    // The node that carries the area: the area + 1 up to the last row, whose areas are not in
    // order.
    routeNode = 0;
    for (int i = 0; i < kRouteNodeCount; ++i)
        if (g_routeNodes[i].area == g_stage.area) {
            routeNode = i;
            break;
        }
    const int row = RowOf(routeNode);
    const int k = routeNode - RouteNodeIndex(row, 0);
    // A row is centred on 0, with half a step to the left for each row down: node 2 of row 3 is at
    // 4352 - 3264 = 1088. Node 0 of row 6 would be at -6528 and is held at -3072.
    g_routeView.x = std::clamp(kNodeStep * k - kHalfStep * row, -kViewMaxX, kViewMaxX);
    g_routeView.y = std::clamp(kNodeStep * row, 0, kViewMaxY);
    // Preselects the left branch, so OK works without a direction pressed first; an earlier choice
    // on this node is overwritten.
    g_routeNodes[routeNode].branch = 0;
    g_routeView.moveX = 0;
    g_routeView.moveY = 0;
    g_routeView.sideways = 0;
    g_routeView.next = routeNode;
}

int RunRouteMapScreen(int init) {
    if (init) {
        // The pink transition counts up from 0. routeStep and the view are not set here, so the
        // caller prepares them beforehand.
        routeTimer = 0;
        routeCharacter = RouteCharacterPlace(g_shooter[0].character);
        InputSetRepeatNone();
        return 0;
    }
    DrawRouteMap();
    switch (routeStep) {
        case kRouteChoosing:
            Choose();
            return 0;
        case kRouteMoving:
            return Move();
        case kRouteFromModeSelect:
            if (g_fadeStatus == kFadeDone) routeStep = kRouteChoosing;
            return 0;
        default:
            if (routeStep > kRouteMoving) return 0;
            {
                const KezRect screen{0, 0, 640, 480};
                // Starts at alpha 128, where the result screen's pink ended, passes 64 at a count
                // of 10 and is clear at 20.
                GrpFillRect(&screen, (20 - routeTimer) * 128 / 20, &kPink, kFadeLayer);
            }
            routeTimer += 1;
            // Adding 2 relies on the order of the step values, so renumbering them changes which
            // step follows the pink.
            if (routeTimer >= kPinkFrames) routeStep += 2;
            return 0;
    }
}
