/*
 * Gives a grid cell its resting state and a random animation start. The draws from Random happen
 * in a fixed order, so moving or adding one changes what later callers receive.
 */
#include "src/play/BubbleCell.h"

#include "src/base/GameRandom.h"
#include "src/play/CellKind.h"

void BubbleCell::Init(BubbleCell& cell, CPlayerField* owner, int32_t x, int32_t y, int32_t kind) {
    cell.kind = kind;
    cell.owner = owner;
    cell.x = x;
    cell.y = y;
    cell.knockX = 0;
    cell.knockY = 0;
    cell.motion = kMotionStill;
    cell.grey = 0;
    cell.swingRequest = 0;
    cell.swinging = 0;
    cell.hopping = 0;
    cell.glowStep = 0;
    cell.scaleX = kScaleOne;
    cell.scaleY = kScaleOne;
    cell.radius = KindInfo(kind).radius;
    // Scales the draw to a range of 90: a Random value of 16384 gives 45.
    cell.hoverPhase = (90 * Random()) >> 15;
    cell.phase = static_cast<int16_t>(Random());
    RestartAnimation(cell);
}

void BubbleCell::RestartAnimation(BubbleCell& cell) {
    if (KindClass(cell.kind) == kClassColour || cell.kind == kKindBottomPop) {
        cell.frame = 0;
        cell.frameTimer = static_cast<int16_t>((300 * Random()) >> 15);
    } else {
        cell.frameTimer = -2;
    }
}
