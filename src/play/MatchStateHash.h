// A fingerprint of the whole match as the rules see it: the Random state, the stage record, both
// fields (turn words, every cell, every moving object), both shooters and both CPU players.
// Two runs that agree on it have played the same match; replays and builds are compared by it.
#pragma once

#include <cstdint>

uint64_t HashMatchState();
