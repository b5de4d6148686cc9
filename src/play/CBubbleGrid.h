// One player's hexagonal grid: 13 rows hanging from the ceiling, every other row shifted right
// by half a cell. Positions are 1/16 px from the field origin; the pitch is 512 across, 432 down.
#pragma once

#include <cstdint>
#include <memory>

#include "src/play/BubbleCell.h"

class CPlayerField;
class CRoundMap;

constexpr int kGridRows = 13;
constexpr int kCellPitchX = 512;
constexpr int kCellPitchY = 432;

// Neighbour directions.
enum : int {
    kDirRight = 0,
    kDirDownRight = 1,
    kDirDownLeft = 2,
    kDirLeft = 3,
    kDirUpLeft = 4,
    kDirUpRight = 5,
};
// The order every flood visits the neighbours in.
constexpr int kFloodOrder[6] = {kDirLeft, kDirRight, kDirUpLeft, kDirUpRight, kDirDownLeft, kDirDownRight};

class CBubbleGrid {
public:
    int32_t variant = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t count = 0;
    std::unique_ptr<BubbleCell[]> cells;
    CPlayerField* owner = nullptr;

    // Lays out the round's board for the owner: from the map for player 1 and the puzzle types,
    // derived from player 1's board for player 2 in the battles. 0, with a report, when the map
    // does not fit the variant or the cells cannot be had.
    int Setup(CPlayerField* field, int boardVariant, const CRoundMap* map);

    BubbleCell& At(int column, int row) { return cells[row * width + column]; }
    const BubbleCell& At(int column, int row) const { return cells[row * width + column]; }
    bool IsInside(int column, int row) const {
        return column >= 0 && column < width && row >= 0 && row < height;
    }
    // Shifted rows depend on the owner's count of pushed rows.
    bool IsShiftedRow(int row) const;
    static int CellX(int column, bool shifted) { return kCellPitchX * column + (shifted ? 512 : 256); }
    static int CellY(int row) { return -176 + kCellPitchY * row; }

    // 1 and the neighbour in that direction, 0 when it lies outside the grid (the outside cell of
    // a shifted row is never a neighbour).
    int Neighbour(int column, int row, int direction, int* outColumn, int* outRow) const;
    void ClearFlags();

    // The highest row holding a solid cell, -1 when none.
    int LowestOccupiedRow() const;
    // Bit c for every colour bubble c and giant centre of colour c.
    uint32_t ColoursPresent() const;
    // The colours a shot could touch from below.
    uint32_t ReachableColours();
    // 1 when no solid cell is left.
    int IsEmpty() const;

    // The walls of the filled quarters of quad blocks and of step blocks, into the owner's list.
    void PushQuadBlockWalls();
    void PushStepBlockWalls();
    // The settle motion of every cell after a landing.
    void UpdateCellMotion();
    // Every cell's picture, clipped to the field by the depth its backing writes; steps the cells'
    // animations.
    void DrawCells();

    // Every row moves down one under a new top row: in the battles a new row of bubbles (the
    // given eight kinds, or random ones) hangs under a fixed row of ceiling blocks; in the puzzle
    // types the whole board moves down under an empty top row. The owner's pushed-row count has
    // already been raised. 1 when the push ends the round.
    int PushRow(const int* kinds);
    // 1 when a game-over kind stands in the bottom row; bottom-pop bubbles there fall away.
    int CheckBottomRow();
    // Quad and step blocks that reach row 11 fall out of the grid.
    void ReleaseLowBlocks();
    // Turns the rows from..to, counted from the bottom, grey; 1 and nothing when the range
    // reaches the top row.
    int GreyRows(int from, int to);

private:
    int Allocate(int cellCount);
    void ReadBoard(const CRoundMap& map);
    void DeriveSecondBoard(const CBubbleGrid& first, bool mirror);
    void FormGiants();
    void PlaceQuadBlocks(const CRoundMap& map);
    void PlaceSpecialCells(const CRoundMap& map);
    void ReachFlood(int column, int row, uint32_t& mask);
};
