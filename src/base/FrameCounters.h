// The frame step's counters, which animations read for their phases: one more for every run of
// the task list, and one more for every frame drawn. Both start at 0 and wrap.
#pragma once

#include <cstdint>

extern int32_t g_updateCount;
extern int32_t g_drawCount;

// The next value of a counter, wrapping past the largest.
inline int32_t NextCount(int32_t count) {
    return static_cast<int32_t>(static_cast<uint32_t>(count) + 1u);
}
