// One candidate contact of a shot's sub-step.
#pragma once

#include <cstdint>

enum : int32_t {
    kHitWall = 0,      // reflect
    kHitLandLine = 1,  // the battle ceiling
    kHitBubble = 2,
};

struct ShotHit {
    int32_t endX, endY;  // where what is left of the step ends after the hit
    int32_t contactX, contactY;
    int32_t angle;
    int32_t type;
    int32_t column, row;     // the touched cell, -1 for walls
    int32_t pivotX, pivotY;  // centre of the touched circle
    int32_t landColumn, landRow;
    int32_t speed;
    int32_t segmentKind;
    int32_t segmentIndex;  // in the wall list, -1 when none is recorded
};

class CPlayerField;
struct MovingBubble;
class WallSegmentList;
class CBubbleGrid;

// The candidates of one sub-step (one list for both fields: flights never interleave).
constexpr int kShotHitCapacity = 768;

int ShotHitWalls(MovingBubble& m, WallSegmentList& walls, ShotHit* hits, int count, bool simulate);
int ShotHitBubbles(MovingBubble& m, CBubbleGrid& grid, ShotHit* hits, int count);
int NearestShotHit(const MovingBubble& m, const ShotHit* hits, int count);
