// Everything on a playfield that moves outside the grid.
#pragma once

#include <cstdint>

#include "src/play/BubbleCell.h"

class CPlayerField;

enum MoverType : int32_t {
    kMoverFree = 0,
    kMoverShot = 1,
    kMoverFall = 2,
    kMoverPopped = 3,  // thrown off by a giant-bubble break
    kMoverAttack = 4,  // rising attack bubble
    kMoverBlockBreak = 5,
    kMoverGiantBreak = 6,
    kMoverCollect = 7,  // flying to its place under the collect rule
    kMoverSparkle = 8,
};

constexpr int32_t kShotSpeed = 160;

struct MovingBubble {
    int32_t speed = kShotSpeed;
    int32_t x = 0, y = 0;
    int32_t prevX = 0, prevY = 0;  // shots: position before this frame's move
    int32_t vy = 0;
    int32_t type = kMoverFree;
    int32_t angle = 0;                     // shots: 20-bit direction
    int32_t counter = 0;                   // frames since spawn
    int32_t delay = 0;                     // falls: frames to wait once released
    int32_t targetCol = 0, targetRow = 0;  // attack bubbles
    int32_t startX = 0, startY = 0;        // collect flights; startY keeps falling
    int32_t hold = 0;                      // falls: 1 until released
    int32_t targetCell = 0;                // collect flights: grid index
    BubbleCell cell;
    CPlayerField* owner = nullptr;

    void Clear() {
        type = kMoverFree;
        speed = kShotSpeed;
    }
};
