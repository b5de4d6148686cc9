// One player's playfield for a round: its grid, its moving objects and the bookkeeping that the
// shot rules read and write. Two static instances exist, one per player.
#pragma once

#include <cstdint>

#include "src/play/CBubbleGrid.h"
#include "src/play/CBubblePool.h"
#include "src/play/ShotHit.h"
#include "src/play/WallSegmentList.h"

class CShooterLink;

// Two marks per cell of the largest grid (17 x 13): half-steps of 256 units across each row.
constexpr int kForbiddenMaskSize = 442;
constexpr int kTracePoints = 255;

// The aiming guide's record of a traced path (screen-centre-relative 1/16 px).
struct TrajectoryRecord {
    int32_t done = 0;
    int32_t pointCount = 0;
    int32_t scroll = 0;  // the dots' crawl, clock units
    int32_t clock = 0;
    int32_t pointX[kTracePoints] = {};
    int32_t pointY[kTracePoints] = {};
    int32_t pointTime[kTracePoints] = {};  // -1 for a contact or reflection point
    int32_t hitType = 0;                   // -1 left the field, 1 landing line, 2 bubble, 0 not yet
    int32_t hitColumn = 0, hitRow = 0;
};

// A row of the field layouts: origin (1/16 px from the screen centre) and backing rectangle (px).
struct FieldLayout {
    int16_t originX, originY;
    int16_t x, y, width, height;
};
extern const FieldLayout kFieldLayouts[7];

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
    WallSegmentList walls;
    int32_t rowsPushed = 0;
    int32_t warning = 0;                        // 1 two shots before a push, 2 one shot before
    int32_t shakeX = 0;                         // drawing offset of the bubbles
    int32_t greySweep = 0, greySweepSpeed = 0;  // 8.8 rows turned grey from the bottom
    int32_t receiptFlag = 0;                    // the bubbles of the last receipt are rising
    int32_t risingCount = 0;
    uint8_t forbidden[kForbiddenMaskSize] = {};
    int32_t attacksReceived = 0;  // its parity picks the attacker's pattern
    int32_t droppedCount = 0;
    int32_t collectPending = 0;
    int32_t collectFlights = 0;
    int32_t roundRobin = 0;
    TrajectoryRecord trajectory;
    CShooterLink* shooter = nullptr;  // null: nobody to call back

    // Lays the field out for a round; 1, or 0 when the board or the border frame cannot be set
    // up. shooter keeps what it held.
    int Init(int player, int gameType, int boardVariant, int side, const CRoundMap* map);
    // One frame: turn step, motion, flight, landing, chains, settling and drawing, in that order.
    void Update();
    void UpdateTurn();
    // The rules' part of Update: the pool, the walls and a shot's road from flight to settling.
    void StepShotRules();
    // The field has lost the round: the stage learns who, the grey sweep begins.
    void Lose();
    // The last step of the update: a special stage's mask, then the translucent backing that
    // darkens the field and lets the cells show.
    void DrawBacking();
    // The shots between two row pushes, as set at the round's start and after each push.
    int ComputeShotsPerPush() const;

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

    // Shot flight. flags bit 0 simulates (nothing in the match changes), bit 1 records the path
    // in the trajectory record. The result is the candidate the shot landed on, or null; it stays
    // valid until the next flight.
    enum : int { kFlySimulate = 1, kFlyTrace = 2 };
    void PushStageWalls();
    void StepShots();
    const ShotHit* FlyShot(MovingBubble& m, int flags);

    // Landing and the board's resolution.
    void CellAtPosition(int x, int y, int* column, int* row) const;
    int NeighbourCell(int column, int row, int* outColumn, int* outRow, int direction) const {
        return grid.Neighbour(column, row, direction, outColumn, outRow);
    }
    void SnapToFreeNeighbour(int x, int y, int touchedColumn, int touchedRow, int* column, int* row) const;
    void ResolveLanding();
    int CountSameKind(int column, int row, int kind);
    void MatchAndPop();
    void ChainPop(int immediate);
    void ColourBombShot();
    int TouchColourBomb(int column, int row);
    int HitGiantBubble(int column, int row);
    void BreakGiantBubble(int centre);
    void MarkAnchored(int column, int row, int start);
    void MarkHeldBlocks(int column, int row);
    void DropUnanchored();
    // The kinds of the existing neighbours (left, right, up-left, up-right, down-left,
    // down-right), ended by 0xFF.
    struct NeighbourKindList {
        uint8_t kinds[7];
    };
    NeighbourKindList NeighbourKinds(int column, int row) const;

    // Settling and the collect rule.
    struct CollectGroup {
        int16_t highest;  // the group's lowest, rightmost cell
        int16_t colour;   // -1 once the group has received a bubble
        int16_t target;   // its lowest free neighbour, -1 when none
    };
    static constexpr int kCollectGroups = 32;
    void SettleShot();
    int FindCollectTargets(CollectGroup* groups);
    void CollectTargetFlood(int column, int row, int& count, CollectGroup* groups);
    int MeasureCollectGroup(int column, int row, int kind, CollectGroup& group);
    int LowestFreeNeighbour(int column, int row) const;

private:
    void ReceiveAttack();
    void UpdateShake();
    void UpdateGreySweep();

    struct PassResult {
        int popped = 0;   // bubbles popped
        int dropped = 0;  // cells given to DropCell
        bool fell = false;
    };
    enum class PassKind { kMatch, kChain, kBomb, kDropOnly };
    void AnchorAll();
    // Pops the cells marked 1 and drops the unmarked ones, bottom rows first; sound 10 when
    // anything fell, unless quiet.
    PassResult PopAndDropPass(PassKind kind, int chainStep, bool quiet = false);
    void SendSideEffects(int popped, int dropped, int exactThree, bool sendAttack);
    void DropSounds(int dropped);
    void TakeColours(bool ownColour, int kind);
    void ArmChain(bool ownKind, int kind);
};

// 2^n for n >= 2, else 2.
int PowerOfTwoMin2(int n);

// Both fields shake by one counter; each round starts it afresh, so that a round plays the same
// whatever was played before it.
void ResetFieldShake();

extern CPlayerField g_playerField[2];
