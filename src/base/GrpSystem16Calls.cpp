// The calls of the 16-bit build as the 3D build has them. Its screens turn, blend and fade through
// the ordinary draw calls, so nothing here is drawn, and there are no planes to compose into.
#include "src/base/GrpSystem.h"

int GrpCreatePlane(int, int, int, int) {
    return 0;
}

void GrpDrawSpriteRotScaleSoft(int, int, float, float, int, const KezRect*, int) {}
void GrpStartTransition(int, int, int) {}
void GrpSetClipRectQueued(int, const KezRect*, int) {}
void GrpDrawIris(int, const GrpColor*, int) {}
void GrpDrawBarWipe(int, const GrpColor*, int) {}
