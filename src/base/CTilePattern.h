// Tile maps: a large picture composed of 32 x 16-pixel tiles cut from 256 x 256 textures in
// consecutive slots, so that big, partly repetitive pictures cost little texture memory.
//
// ".pat" file, little-endian: int32 reserved, int32 cell count N, int32 width and int32 height of
// the map in pixels (width / 32 cells a row, height / 16 rows), then N uint16 cells row by row
// from the top. A cell's bits 0-2 are the tile's column and bits 3-6 its row on a texture, bits
// 7-15 the texture: an offset added to the base slot the drawing is given.
#pragma once

#include <cstdint>
#include <memory>

#include "kezlib/CKezWindow.h"

class KezArc;

enum : int { kTileNoSkip = 0xFFFF };  // the skip code that leaves every cell drawn

class CTilePattern {
public:
    CTilePattern() = default;
    virtual ~CTilePattern() = default;
    CTilePattern(const CTilePattern&) = delete;
    CTilePattern& operator=(const CTilePattern&) = delete;

    void Free();
    // Reads the map from the archive's entry of that name, or with no archive from the file of that
    // name; 1/0. The old map goes first, so after a failure the map is empty. A map whose header
    // promises more cells than the file holds, or whose size needs more cells than it has, is
    // refused with a report line.
    int Load(KezArc* archive, const char* fileName);
    // "<name>.pat" from the archive, or the loose file "grp\<folder>\<name>.pat" without one.
    int LoadByName(KezArc* archive, const char* folder, const char* name);

    // Rows are in pixels: the rows from firstRow (a multiple of 16) down, `rows` pixels of them
    // (0: the map's whole height), cut off at the map's last row. A cell equal to skipCode is left
    // out and still takes its place.
    //
    // The map with its top-left corner at (x, y), tiles at their own size.
    void Draw(int x, int y, int layer, int alpha, int baseSlot, int firstRow, int rows, int skipCode) const;
    // The rows stretched over the rectangle.
    void DrawStretched(const KezRect* dest, int layer, int alpha, int baseSlot, int firstRow, int rows,
                       int skipCode) const;
    // The whole map on the parallelogram of corners 0 (top-left), 1 (top-right) and 3 (bottom-left);
    // corner 2 is not used.
    void DrawWarped(const float cornerX[4], const float cornerY[4], int layer, int alpha, int baseSlot,
                    int skipCode) const;

    bool IsLoaded() const { return cells_ != nullptr; }
    int32_t GetCellCount() const { return cellCount_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    const uint16_t* GetCells() const { return cells_.get(); }

    // Where a cell's tile comes from: its slot for the base slot, and its source rectangle.
    static int CellSlot(uint16_t cell, int baseSlot) { return baseSlot + (cell >> 7); }
    static KezRect CellSource(uint16_t cell);

private:
    int Columns() const { return width_ >> 5; }
    // The tile rows that the cells hold, within the map's height.
    int MapRows() const;
    // The first tile row and the count to draw, or false when nothing is drawn.
    bool RowSpan(int firstRow, int rows, int* first, int* count) const;
    // The cell, or null when it carries the skip code.
    const uint16_t* DrawnCell(int row, int column, int skipCode) const;
    void DrawCell(int row, int column, int baseSlot, int skipCode, const float x[4], const float y[4],
                  int layer, int alpha) const;

    std::unique_ptr<uint16_t[]> cells_;
    int32_t cellCount_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
