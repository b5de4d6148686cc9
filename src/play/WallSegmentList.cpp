/*
 * Appends wall segments to a fixed array, narrowing each value to 16 bits, and drops the ones that
 * come after it is full.
 */
#include "src/play/WallSegmentList.h"

#include "kezlib/KezReport.h"

void WallSegmentList::AddEx(int kind, int a, int bound1, int bound2, int owner, int cell, int quarter) {
    if (count >= kWallSegmentCapacity) {
        // Static, so there is one report for all lists, and Clear does not re-arm it.
        static bool reported = false;
        if (!reported) {
            reported = true;
            KezErrorReport("wall segment list full: block walls dropped\n", "src\\WallSegmentList", __LINE__);
        }
        return;
    }
    segments[count++] =
        WallSegment{static_cast<int16_t>(kind),   static_cast<int16_t>(a),     static_cast<int16_t>(bound1),
                    static_cast<int16_t>(bound2), static_cast<int16_t>(owner), static_cast<int16_t>(cell),
                    static_cast<int16_t>(quarter)};
}
