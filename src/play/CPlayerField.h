// One player's playfield for a round: its grid, its moving objects and the bookkeeping that the
// shot rules read and write. Two static instances exist, one per player.
#pragma once

#include <cstdint>

#include "src/play/CBubbleGrid.h"
#include "src/play/CBubblePool.h"

class CShooterLink;

// Two marks per cell of the largest grid (17 x 13): half-steps of 256 units across each row.
constexpr int kForbiddenMaskSize = 442;
constexpr int kTracePoints = 255;

// The aiming guide's record of a traced path (screen-centre-relative 1/16 px).
struct TrajectoryRecord {
    int32_t pointCount = 0;
    int32_t clock = 0;
    int32_t pointX[kTracePoints] = {};
    int32_t pointY[kTracePoints] = {};
    int32_t pointTime[kTracePoints] = {};  // -1 for a contact or reflection point
};

class CPlayerField {
public:
    int32_t player = 0;
    int32_t layout = 0;
    int32_t width = 0, height = 0;
    int16_t originX = 0, originY = 0;
    int32_t turnFinished = 0;
    int32_t fieldState = 0;
    int32_t stateCounter = 0;
    int32_t resolveFlag = 0;
    int32_t resolveCountdown = 0;
    int32_t chainDelay = 0, chainSize = 0, chainStep = 0;
    int32_t shotFinished = 0;
    int32_t settleRequest = 0;
    int32_t shotsSincePush = 0, totalShots = 0, shotsPerPush = 0;
    int16_t landingColumn = 0, landingRow = 0, touchedColumn = 0, touchedRow = 0;
    uint8_t poppedFlag = 0;
    CBubbleGrid grid;
    CBubblePool pool;
    int32_t rowsPushed = 0;
    int32_t risingCount = 0;
    uint8_t forbidden[kForbiddenMaskSize] = {};
    int32_t droppedCount = 0;
    int32_t collectPending = 0;
    int32_t collectFlights = 0;
    TrajectoryRecord trajectory;
    CShooterLink* shooter = nullptr;  // null: nobody to call back

    // 1 when the lowest occupied row is 9 or less (also when the board is empty), else -1.
    int CheckDanger() const;

    // Half-steps of a cell marked forbidden by the special stage: bit 0 its left half, bit 1
    // its right half; 0 unless a puzzle type plays a special stage.
    int ForbiddenHalves(int column, int row) const;
    bool IsForbiddenCell(int column, int row) const { return ForbiddenHalves(column, row) != 0; }

    // Effect points: whole pixels from the screen centre.
    int PixelX(int x) const { return (x + originX) >> 4; }
    int PixelY(int y) const { return (y + originY) >> 4; }

    // Spawns take a free pool object and fill it; nothing happens when the pool is full.
    void LaunchShot(int kind, int x, int y, int angle);
    void InitShot(MovingBubble& m, int kind, int x, int y, int angle);
    void SpawnFall(const BubbleCell& cell, int delay);
    void InitFall(MovingBubble& m, const BubbleCell& cell, int delay);
    void SpawnReleasedCell(const BubbleCell& cell);
    void InitReleasedCell(MovingBubble& m, const BubbleCell& cell);
    void SpawnAttackBubble(int column, int kind);
    void InitAttackBubble(MovingBubble& m, int column, int kind);
    void SpawnPopFlash(int kind, int x, int y);
    void InitPopFlash(MovingBubble& m, int kind, int x, int y);
    void SpawnBlockBreak(const BubbleCell& cell);
    void InitBlockBreak(MovingBubble& m, const BubbleCell& cell);
    void SpawnGiantBreak(int x, int y, int swingSide);
    void InitGiantBreak(MovingBubble& m, int x, int y, int swingSide);
    void SpawnSparkle(const BubbleCell& cell);
    void InitSparkle(MovingBubble& m, const BubbleCell& cell);

    // Takes a cut-loose cell out of the grid: a fall (result 1), a block break for a ceiling
    // block, nothing for a giant part (its centre falls whole). The cell becomes empty and is
    // counted as dropped even when the pool is full.
    int DropCell(BubbleCell& cell, int delay);
};

extern CPlayerField g_playerField[2];
