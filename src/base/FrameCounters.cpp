/*
 * Gives the two frame counters their storage, starting at zero.
 */
#include "src/base/FrameCounters.h"

int32_t g_updateCount = 0;
int32_t g_drawCount = 0;
