// The route map of 1P PUZZLE (NORMAL and CLASSIC): the areas laid out as a pyramid of 28 nodes
// in 7 rows. Before the first area and after each finished one the player takes the left or the
// right branch below the current node, which fixes the next area, and may change the character.
#pragma once

#include <cstdint>

enum : int {
    kRouteRows = 7,
    kRouteNodeCount = 28,
    kRouteNoChild = 255,
    kRouteStartArea = -1,
    kRouteCharacters = 10,  // offered: 8, all 10 once the ending has been seen
    kRouteCharactersLocked = 8,
};

struct RouteNode {
    int8_t area;          // -1 for the start
    int8_t branch;        // 0 left, 1 right; -1 not set
    uint8_t left, right;  // children in the next row; kRouteNoChild in the last
};
extern RouteNode g_routeNodes[kRouteNodeCount];

// The characters offered, in list order.
extern const int RouteCharacterList[kRouteCharacters];
// A character's place in the list (the art number of its pictures); 0 for no character.
int RouteCharacterPlace(int character);

// routeStep: set by the mode select (6) and the round-clear screen (5) before the init.
enum : int {
    kRouteFromArea = 5,  // the pink screen of a finished area fades away
    kRouteFromModeSelect = 6,
    kRouteChoosing = 7,
    kRouteMoving = 8,
};
extern int routeStep;
extern int routeNode;       // the current node
extern int routeCharacter;  // place in RouteCharacterList
extern int routeTimer;
extern int routeHold;

// The view and the move toward the next node, 1/16 pixel.
struct RouteView {
    int x = 0, y = 0;          // the current node's place, clamped
    int moveX = 0, moveY = 0;  // offsets of the move under way
    int sideways = 0;          // the move's full sideways distance
    int next = 0;              // the node the move goes to
    int blink[2] = {0, 0};     // the two branches' light levels
    int frame = 0;
};
extern RouteView g_routeView;

// The node of row r, place k.
constexpr int RouteNodeIndex(int row, int k) {
    return row * (row + 1) / 2 + k;
}

// The 28 nodes with no branch taken; the stage's area becomes the start.
void BuildRouteMap();
// The node of the stage's area becomes the current one, with its left branch chosen, and the view
// stands on it.
void CentreRouteMap();
// init 1: the timer, the character's place and the repeat mask (0). A frame: 1 when the choice is
// made and the screen has gone black, else 0.
int RunRouteMapScreen(int init);
void DrawRouteMap();
// The 1024 x 1024 background of 16 tiles with its top-left at (x, y), screen pixels.
void DrawRouteMapBackground(int x, int y, int layer);
