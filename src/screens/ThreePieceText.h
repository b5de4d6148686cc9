// Words stored as three pictures side by side, 256, 256 and 96 pixels wide and 112 high: the
// all-clear texts and the GAME OVER title.
#pragma once

#include <cstdint>

enum { kThreePieceWidth = 608, kThreePieceHeight = 112 };

// The three pieces stretched over a width x height box centred on (cx, cy), with the blend mode
// of the render state set for them and put back to normal afterwards.
void DrawThreePieceText(int firstSlot, int cx, int cy, int width, int height, int alpha, uint8_t blend,
                        int layer);
