// The wall segments a shot can meet in one field update: stage walls and block walls, refilled
// every update.
#pragma once

#include <cstdint>

// Kinds: 1/2 vertical lines met moving left/right, 3/4 horizontal lines met moving up/down,
// 5/6 landing lines, 7-10 the moving-line versions of 1-4.
struct WallSegment {
    int16_t kind, a, bound1, bound2;
    int16_t owner;  // player whose block made it, -1 for stage walls
    int16_t cell, quarter;
};

constexpr int kWallSegmentCapacity = 512;

class WallSegmentList {
public:
    int32_t count = 0;
    WallSegment segments[kWallSegmentCapacity];

    void Clear() { count = 0; }
    void Add(int kind, int a, int bound1, int bound2) { AddEx(kind, a, bound1, bound2, -1, 0, 0); }
    // Ignored when the list is full; the first time that happens it is reported, since shots
    // then pass through the blocks whose walls were dropped.
    void AddEx(int kind, int a, int bound1, int bound2, int owner, int cell, int quarter);
};
