/*
 * Loads tile maps and draws them as textured quads. Load checks the header against the file size
 * before it allocates, and fills the members only once every cell has been read, so the drawing
 * methods can index the cells without further bounds checks. Each drawing method first asks
 * RowSpan which rows exist, then takes its cells through DrawnCell and turns each into a slot and
 * a source rectangle. The textures themselves must already stand in the slots from the base slot
 * up.
 */
#include "src/base/CTilePattern.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "kezlib/CKezExtLib.h"
#include "kezlib/KezArc.h"
#include "kezlib/KezReport.h"
#include "src/base/GrpSystem.h"

namespace {

constexpr const char* kSource = "src\\CTilePattern";
constexpr uint32_t kHeaderSize = 16;
constexpr int kTileWidth = 32;
constexpr int kTileHeight = 16;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters; widening to
// unsigned first keeps a top byte of 0x80 or more out of a signed shift.
int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

struct PatHeader {
    int32_t count, width, height;
};

PatHeader ParseHeader(const uint8_t* p) {
    return PatHeader{Le32(p + 4), Le32(p + 8), Le32(p + 12)};
}

int Refuse(const char* name, int line, const char* why) {
    KezErrorReportF(kSource, line, "Pat File [%s]: %s\n", name, why);
    return 0;
}

// 1 when the header describes a map that the bytes after it hold; reports why not.
int CheckHeader(const char* name, const PatHeader& h, int64_t fileSize) {
    // Must come first: the casts to unsigned below would turn a negative size into a huge one.
    if (h.count < 0 || h.width < 0 || h.height < 0)
        return Refuse(name, __LINE__, "negative size in the header");
    // The subtraction cannot wrap because Load has already refused files under 16 bytes. 100 cells
    // need a file of at least 216 bytes.
    if (uint64_t{static_cast<uint32_t>(h.count)} * 2 > static_cast<uint64_t>(fileSize) - kHeaderSize)
        return Refuse(name, __LINE__, "shorter than its header says");
    // Counts whole tiles only: 100 x 40 pixels is 3 columns by 2 rows, so 6 cells are enough. The
    // product is taken in 64 bits so that large sizes cannot overflow it.
    if (uint64_t{static_cast<uint32_t>(h.width >> 5)} * static_cast<uint32_t>(h.height >> 4) >
        static_cast<uint32_t>(h.count))
        return Refuse(name, __LINE__, "its size needs more cells than it holds");
    return 1;
}

// Where the bytes come from: an archive entry or a loose file.
class PatSource {
public:
    PatSource(KezArc* archive, const char* name) : archive_(archive), name_(name) {}

    // The size in bytes, or -1 when it cannot be read.
    int64_t Open() {
        if (archive_) return archive_->GetSize(name_);
        if (!file_.Open(name_, CKezExtLib::kRead)) return -1;
        return file_.GetSize();
    }
    // Exactly n bytes from the offset; the loose file is read in order, so offsets only grow.
    int Read(void* buffer, uint32_t n, uint32_t offset) {
        if (archive_) return archive_->Load(name_, &buffer, n, offset);
        return file_.Read(buffer, n);
    }

private:
    KezArc* archive_;
    // Not copied, so the caller's string must outlive the source.
    const char* name_;
    CKezExtLib file_;
};

}  // namespace

void CTilePattern::Free() {
    cells_.reset();
    cellCount_ = 0;
    width_ = 0;
    height_ = 0;
}

int CTilePattern::Load(KezArc* archive, const char* fileName) {
    Free();
    if (!fileName) return 0;
    PatSource source(archive, fileName);
    const int64_t size = source.Open();
    if (size < 0) return 0;
    if (size < kHeaderSize) return Refuse(fileName, __LINE__, "shorter than its header");
    uint8_t header[kHeaderSize];
    if (!source.Read(header, kHeaderSize, 0)) return 0;
    const PatHeader h = ParseHeader(header);
    if (!CheckHeader(fileName, h, size)) return 0;

    // Eight spare bytes past the cells, zeroed with them.
    const size_t words = static_cast<size_t>(h.count) + 4;
    // Filled as a local and moved into the map only after the read succeeds; a failure on the way
    // leaves the map as empty as Free made it.
    std::unique_ptr<uint16_t[]> cells(new (std::nothrow) uint16_t[words]());
    if (!cells) return Refuse(fileName, __LINE__, "no memory for the cells");
    if (h.count > 0) {
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(h.count) * 2]);
        if (!bytes) return Refuse(fileName, __LINE__, "no memory for the cells");
        if (!source.Read(bytes.get(), static_cast<uint32_t>(h.count) * 2, kHeaderSize)) return 0;
        for (size_t i = 0; i < static_cast<size_t>(h.count); ++i)
            cells[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    cells_ = std::move(cells);
    cellCount_ = h.count;
    width_ = h.width;
    height_ = h.height;
    return 1;
}

int CTilePattern::LoadByName(KezArc* archive, const char* folder, const char* name) {
    if (!name) return 0;
    char path[260];
    const int length = archive
                           ? std::snprintf(path, sizeof path, "%s.pat", name)
                           : std::snprintf(path, sizeof path, "grp\\%s\\%s.pat", folder ? folder : "", name);
    // snprintf returns the length it needed, so 260 or more means the path was cut and could name
    // a different file.
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
        Free();
        return 0;
    }
    return Load(archive, path);
}

// Cell 403 is 3 * 128 + 2 * 8 + 3: column 3, row 2, giving the rectangle (96, 32)-(128, 48), while
// CellSlot adds 3 to the base slot.
KezRect CTilePattern::CellSource(uint16_t cell) {
    const int left = kTileWidth * (cell & 7);
    const int top = kTileHeight * ((cell >> 3) & 15);
    return KezRect{left, top, left + kTileWidth, top + kTileHeight};
}

int CTilePattern::MapRows() const {
    // Load made sure that the cells hold every row of the height.
    return height_ >> 4;
}

// Turns pixels into tile rows. In a map 160 high, firstRow 128 with 64 rows gives first 8 and
// count min(4, 10 - 8) = 2. A start past the end or fewer than 16 rows leaves a count of zero or
// less, hence false. A true result also promises at least one column and one row, which the
// callers' divisions rely on.
bool CTilePattern::RowSpan(int firstRow, int rows, int* first, int* count) const {
    if (!cells_ || Columns() == 0 || firstRow < 0 || firstRow % kTileHeight != 0) return false;
    *first = firstRow / kTileHeight;
    *count = std::min((rows == 0 ? height_ : rows) / kTileHeight, MapRows() - *first);
    return *count > 0;
}

// The kTileNoSkip test comes first, so with that code even a cell of 0xFFFF is drawn.
const uint16_t* CTilePattern::DrawnCell(int row, int column, int skipCode) const {
    const uint16_t* cell = &cells_[static_cast<size_t>(row) * static_cast<size_t>(Columns()) + column];
    return skipCode != kTileNoSkip && *cell == skipCode ? nullptr : cell;
}

// The corners run clockwise from the top left: top left, top right, bottom right, bottom left.
void CTilePattern::DrawCell(int row, int column, int baseSlot, int skipCode, const float x[4],
                            const float y[4], int layer, int alpha) const {
    const uint16_t* cell = DrawnCell(row, column, skipCode);
    if (!cell) return;
    const KezRect source = CellSource(*cell);
    GrpDrawSpriteQuad(x, y, alpha, CellSlot(*cell, baseSlot), &source, layer);
}

void CTilePattern::Draw(int x, int y, int layer, int alpha, int baseSlot, int firstRow, int rows,
                        int skipCode) const {
    int first = 0, count = 0;
    if (!RowSpan(firstRow, rows, &first, &count)) return;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < Columns(); ++j) {
            const uint16_t* cell = DrawnCell(first + i, j, skipCode);
            if (!cell) continue;
            const KezRect source = CellSource(*cell);
            // The sprite is placed by its centre, hence half a tile is added: at x 100, y 50 the
            // first tile goes to (116, 58). Rows count from i, so the first drawn row lands at y
            // whatever firstRow is.
            GrpDrawSpriteAlpha(alpha, CellSlot(*cell, baseSlot), static_cast<float>(x + 16 + kTileWidth * j),
                               static_cast<float>(y + 8 + kTileHeight * i), &source, layer);
        }
    }
}

void CTilePattern::DrawStretched(const KezRect* dest, int layer, int alpha, int baseSlot, int firstRow,
                                 int rows, int skipCode) const {
    int first = 0, count = 0;
    if (!dest || !RowSpan(firstRow, rows, &first, &count)) return;
    // The scale follows the rows asked for, not those left after the cut: if 64 rows are asked for
    // and 32 exist, they cover the upper half of the rectangle.
    const int drawnHeight = rows == 0 ? height_ : rows;
    const float tileWidth = static_cast<float>(dest->right - dest->left) / static_cast<float>(width_) * 32.0f;
    const float tileHeight =
        static_cast<float>(dest->bottom - dest->top) / static_cast<float>(drawnHeight) * 16.0f;
    float top = static_cast<float>(dest->top);
    // The edges are running sums, so a tile starts at the same value where its neighbour ended and
    // no seam opens between them.
    for (int i = 0; i < count; ++i, top += tileHeight) {
        float left = static_cast<float>(dest->left);
        for (int j = 0; j < Columns(); ++j, left += tileWidth) {
            const float x[4] = {left, left + tileWidth, left + tileWidth, left};
            const float y[4] = {top, top, top + tileHeight, top + tileHeight};
            DrawCell(first + i, j, baseSlot, skipCode, x, y, layer, alpha);
        }
    }
}

void CTilePattern::DrawWarped(const float cornerX[4], const float cornerY[4], int layer, int alpha,
                              int baseSlot, int skipCode) const {
    int first = 0, count = 0;
    if (!cornerX || !cornerY || !RowSpan(0, 0, &first, &count)) return;
    // Steps per whole column and row, so the tiles fill the parallelogram even when the map's size
    // is no multiple of a tile. A top edge from 0 to 320 over 10 columns steps by 32.
    const double columnX = (double{cornerX[1]} - cornerX[0]) / Columns();
    const double columnY = (double{cornerY[1]} - cornerY[0]) / Columns();
    const double rowX = (double{cornerX[3]} - cornerX[0]) / MapRows();
    const double rowY = (double{cornerY[3]} - cornerY[0]) / MapRows();
    for (int i = 0; i < count; ++i) {
        // Each position is multiplied out from corner 0 in double, so rounding errors don't add up
        // across the map.
        const double startX = cornerX[0] + i * rowX;
        const double startY = cornerY[0] + i * rowY;
        for (int j = 0; j < Columns(); ++j) {
            const double px = startX + j * columnX;
            const double py = startY + j * columnY;
            const float x[4] = {static_cast<float>(px), static_cast<float>(px + columnX),
                                static_cast<float>(px + columnX + rowX), static_cast<float>(px + rowX)};
            const float y[4] = {static_cast<float>(py), static_cast<float>(py + columnY),
                                static_cast<float>(py + columnY + rowY), static_cast<float>(py + rowY)};
            DrawCell(i, j, baseSlot, skipCode, x, y, layer, alpha);
        }
    }
}
