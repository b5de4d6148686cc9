// The software screen transitions of the 16-bit build. Without blending the screen cannot be
// darkened, so it is covered by opaque fills that grow from frame to frame: two 37-frame
// transitions that the fades ask for (a random dissolve of 16 x 8 tiles, and a circle closing on
// the centre and opening again), and two effects driven by how much they cover (an iris in any
// colour and horizontal bars). They run while the order is flushed, at the place of their order,
// and fill straight onto the screen within its clip rectangle.
#pragma once

#include "src/base/GrpSystem.h"

enum : int {
    kTransitionDissolve = 1,
    kTransitionCircle = 2,
    kTransitionLastFrame = 36,  // 0-14 closing, 15-21 covered, 22-36 opening
};

// One frame of the transition; other indices, and frames outside 0..36, draw nothing.
void GrpRunTransition(int index, int frame);
// x from 0.0 (nothing covered) to 1.0 (all covered): everything outside a disc about the centre
// between pixel rows 239 and 240 and columns 319 and 320, of radius 400 at 0 and 0 at 1.0.
void GrpEffectIris(GrpColor color, float x);
// Each band of eight rows closes in four sweeps of 640 pixels, two rows at a time from opposite
// sides, in the order 0 and 4, 6 and 2, 1 and 5, 7 and 3.
void GrpEffectHorizontalBars(GrpColor color, float x);
