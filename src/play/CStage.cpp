#include "src/play/CStage.h"

CStage g_stage;

void CStage::ParseMapHeader(const CRoundMap& map) {
    const int h = map.GetHeader()[0];
    boardVariant = h & 3;
    movingLineMode = (h >> 6) & 3;
    if (movingLineMode == 3) {
        movingLineMode = 0;
        specialStage = (h >> 2) & 15;
    } else {
        specialStage = -1;
    }
    smallShotFlag = GetMapShotColour(map, 0) == -2 ? 1 : 0;
}
