/*
 * Builds a player's board from a round map and answers questions about its neighbours, colours and
 * occupied rows. Setup allocates the cells and fills them in passes that each rely on the one
 * before; in battle games the second player's board is derived from the first, so player 0 has to
 * be set up earlier. Rows alternate between full and shifted ones, and a shifted row has one cell
 * fewer, its last column being an outside cell. The set-up passes take even rows as shifted, while
 * the later queries ask IsShiftedRow, which follows the rows pushed in since.
 */
#include "src/play/CBubbleGrid.h"

#include <new>

#include "kezlib/KezReport.h"
#include "src/base/GameRandom.h"
#include "src/play/CPlayerField.h"
#include "src/play/CRoundMap.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"

namespace {

constexpr const char* kSource = "src\\CBubbleGrid";

// Colours of random board cells: 1, 2, 3, 4, 6 and 7.
constexpr uint32_t kRandomCellColours = 222;

// Forbidden half-steps of the special stages: rows rowFirst..rowLast, half-steps first..last.
struct ForbiddenSpan {
    // Both ends are inclusive: {1, 3, 0, 7} covers half-steps 0 to 7 in rows 1, 2 and 3. A cell
    // spans two half-steps.
    uint8_t rowFirst, rowLast, first, last;
};
struct ForbiddenList {
    const ForbiddenSpan* spans;
    int count;
};

constexpr ForbiddenSpan kStage0[] = {{1, 3, 0, 7}, {1, 3, 14, 21}, {4, 6, 0, 4}, {4, 6, 17, 21}};
constexpr ForbiddenSpan kStage1[] = {{1, 3, 0, 21},  {1, 3, 30, 33}, {4, 6, 0, 3},   {4, 6, 12, 21},
                                     {4, 6, 30, 33}, {7, 12, 0, 3},  {7, 12, 30, 33}};
constexpr ForbiddenSpan kStage2[] = {{1, 9, 0, 5}, {1, 9, 16, 21}, {10, 12, 0, 3}, {10, 12, 18, 21}};
constexpr ForbiddenSpan kStage3[] = {
    {1, 6, 0, 33}, {7, 7, 0, 7}, {7, 7, 26, 33}, {8, 12, 0, 4}, {8, 12, 29, 33}};
constexpr ForbiddenSpan kStage4[] = {{1, 8, 7, 8}};
constexpr ForbiddenSpan kStage5[] = {{1, 8, 0, 6}};
constexpr ForbiddenSpan kStage6[] = {{1, 9, 4, 5}, {1, 9, 10, 11}};
constexpr ForbiddenSpan kStage7[] = {{1, 1, 0, 5}, {1, 1, 10, 15}, {2, 2, 0, 4}, {2, 2, 11, 15},
                                     {3, 3, 0, 3}, {3, 3, 12, 15}, {4, 4, 0, 2}, {4, 4, 13, 15},
                                     {5, 5, 0, 1}, {5, 5, 14, 15}};
constexpr ForbiddenSpan kStage10[] = {{1, 9, 4, 5}, {1, 9, 10, 11}, {1, 9, 16, 17}};
constexpr ForbiddenSpan kStage11[] = {{1, 9, 6, 7}, {1, 9, 14, 15}};
constexpr ForbiddenSpan kStage14[] = {{1, 9, 6, 7}, {1, 9, 13, 14}, {1, 9, 19, 20}, {1, 9, 26, 27}};
// Two wedges that lose one half-step per row, from ten on each side in row 1 to one on each side
// in row 10.
constexpr ForbiddenSpan kStage15[] = {{1, 1, 0, 9}, {1, 1, 24, 33}, {2, 2, 0, 8},   {2, 2, 25, 33},
                                      {3, 3, 0, 7}, {3, 3, 26, 33}, {4, 4, 0, 6},   {4, 4, 27, 33},
                                      {5, 5, 0, 5}, {5, 5, 28, 33}, {6, 6, 0, 4},   {6, 6, 29, 33},
                                      {7, 7, 0, 3}, {7, 7, 30, 33}, {8, 8, 0, 2},   {8, 8, 31, 33},
                                      {9, 9, 0, 1}, {9, 9, 32, 33}, {10, 10, 0, 0}, {10, 10, 33, 33}};

// Takes the count from the array's type, so a span added to a stage is picked up without a second
// edit.
template <size_t N>
constexpr ForbiddenList List(const ForbiddenSpan (&spans)[N]) {
    return {spans, static_cast<int>(N)};
}

// Stages 8, 9, 12 and 13 repeat 0, 2, 3 and 1.
constexpr ForbiddenList kForbiddenLists[16] = {
    List(kStage0), List(kStage1), List(kStage2),  List(kStage3),  List(kStage4),  List(kStage5),
    List(kStage6), List(kStage7), List(kStage0),  List(kStage2),  List(kStage10), List(kStage11),
    List(kStage3), List(kStage1), List(kStage14), List(kStage15),
};

void MarkForbidden(CPlayerField& field, int width, int stage) {
    // Clearing comes before the range check, so a stage without a list also loses the marks of the
    // previous one.
    for (uint8_t& mark : field.forbidden) mark = 0;
    if (stage < 0 || stage > 15) return;
    const ForbiddenList& list = kForbiddenLists[stage];
    for (int i = 0; i < list.count; ++i) {
        const ForbiddenSpan& s = list.spans[i];
        for (int row = s.rowFirst; row <= s.rowLast && row < kGridRows; ++row) {
            // A half-step past the row's width belongs to no cell of this grid.
            for (int k = s.first; k <= s.last && k < 2 * width; ++k) field.forbidden[2 * width * row + k] = 1;
        }
    }
}

// Bits run from the highest down: bit 10 is mask 0x20 of byte 1.
bool QuarterBit(const uint8_t* bitRow, int bit) {
    return (bitRow[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

}  // namespace

// Each pushed row flips the parity, so a bubble that moves down one row keeps its shift. Row 0 is
// shifted after 0 pushes and full after 1.
bool CBubbleGrid::IsShiftedRow(int row) const {
    const int pushed = owner ? owner->rowsPushed : 0;
    return ((row + pushed) & 1) == 0;
}

// A shifted cell lies half a cell to the right, so cell 3 of a shifted row touches columns 3 and 4
// above and below, while cell 3 of a full row touches 2 and 3. On a result of 0 the two outputs
// are left unwritten.
int CBubbleGrid::Neighbour(int c, int r, int direction, int* outColumn, int* outRow) const {
    const bool shifted = IsShiftedRow(r);
    const int w = width;
    const int h = height;
    int nc = c, nr = r;
    bool exists = false;
    switch (direction) {
        case kDirRight:
            nc = c + 1;
            // Column w - 1 of a shifted row is the outside cell, so its last real cell is w - 2.
            exists = c != (shifted ? w - 2 : w - 1);
            break;
        case kDirDownRight:
            nr = r + 1;
            nc = shifted ? c + 1 : c;
            exists = r != h - 1 && (shifted || c != w - 1);
            break;
        case kDirDownLeft:
            nr = r + 1;
            nc = shifted ? c : c - 1;
            exists = r != h - 1 && (shifted || c != 0);
            break;
        case kDirLeft:
            nc = c - 1;
            exists = c != 0;
            break;
        case kDirUpLeft:
            nr = r - 1;
            nc = shifted ? c : c - 1;
            exists = r != 0 && (shifted || c != 0);
            break;
        case kDirUpRight:
            nr = r - 1;
            nc = shifted ? c + 1 : c;
            exists = r != 0 && (shifted || c != w - 1);
            break;
        default:
            break;
    }
    // The table's conditions keep the neighbour in the grid for every cell of it; the range check
    // covers callers that pass the outside cell itself.
    if (!exists || !IsInside(nc, nr)) return 0;
    *outColumn = nc;
    *outRow = nr;
    return 1;
}

void CBubbleGrid::ClearFlags() {
    // Wipes the whole word, so the 0x80 mark goes together with the flood marks.
    for (int i = 0; i < count; ++i) cells[i].flags = 0;
}

int CBubbleGrid::Allocate(int cellCount) {
    cells.reset();
    // Zeroed before the attempt, so after a failure the loops over count find nothing to touch.
    count = 0;
    // The nothrow form returns null on lack of memory, which the next test depends on; plain new
    // would throw past it.
    cells.reset(new (std::nothrow) BubbleCell[cellCount]());
    if (!cells) {
        KezErrorReportF(kSource, __LINE__, "no memory for %d cells\n", cellCount);
        return 0;
    }
    count = cellCount;
    return 1;
}

int CBubbleGrid::Setup(CPlayerField* field, int boardVariant, const CRoundMap* map) {
    const int w = CRoundMap::ColumnsOfVariant(boardVariant);
    if (w == 0 || !field) {
        KezErrorReportF(kSource, __LINE__, "board variant %d has no grid\n", boardVariant);
        return 0;
    }
    variant = boardVariant;
    width = w;
    height = kGridRows;
    owner = field;
    if (!Allocate(w * kGridRows)) return 0;

    const int type = g_stage.gameType;
    if (IsBattleType(type) && field->player == 1) {
        const CBubbleGrid& first = g_playerField[0].grid;
        if (first.count != count || !first.cells) {
            KezErrorReport("player 1's board is not set up for this variant\n", kSource, __LINE__);
            return 0;
        }
        // Only this mode gets an identical second board; the other battle boards are mirrored.
        const bool copy = type == kGame2PBattle && g_stage.course == 1;
        DeriveSecondBoard(first, !copy);
        return 1;
    }
    if (!map || map->GetVariant() != boardVariant) {
        KezErrorReportF(kSource, __LINE__, "round map does not fit board variant %d\n", boardVariant);
        return 0;
    }
    // The order matters: giants are formed from the kinds just read, quad blocks go only into
    // cells still empty after that, and the special records come last and overwrite what is there.
    ReadBoard(*map);
    FormGiants();
    PlaceQuadBlocks(*map);
    PlaceSpecialCells(*map);
    MarkForbidden(*field, width, g_stage.specialStage);
    return 1;
}

void CBubbleGrid::ReadBoard(const CRoundMap& map) {
    const uint8_t* board = map.GetBoardCells();
    const bool randomBoard = g_stage.gameType == kGame2PBattle && g_stage.course == 1;
    uint32_t randomMask = kRandomCellColours;
    // Each set bit n allows colour n: 94 is colours 1, 2, 3, 4 and 6, and 254 is 1 to 7. This mask
    // serves the random board alone; random bytes in a stored map use kRandomCellColours.
    if (g_stage.anotherSet) randomMask = g_stage.collectRule ? 94 : 254;
    for (int r = 0; r < height; ++r) {
        // The board is laid out unpushed: even rows are shifted and skip their first byte.
        const bool shifted = (r & 1) == 0;
        const int y = CellY(r);
        for (int c = 0; c < width; ++c) {
            int kind;
            // Conversions come first, so a random byte read for the bottom row or an outside cell
            // still spends its draw before the cell is overwritten.
            if (randomBoard) {
                // Cells outside this band of heights become empty without spending a draw.
                kind = (y < 256 || y > 1552) ? kKindEmpty : RandomBitOf(randomMask);
            } else {
                // Row 12 is not stored; it reads into the next section and is emptied below.
                kind = board[r * width + c + (shifted ? 1 : 0)];
                if (kind == kKindRandomColour) kind = RandomBitOf(kRandomCellColours);
            }
            if (r == height - 1) kind = kKindEmpty;
            // Comes after the bottom-row rule, so the last column of row 12 ends up outside and
            // not empty.
            if (shifted && c == width - 1) kind = kKindOutside;
            BubbleCell& cell = At(c, r);
            BubbleCell::Init(cell, owner, CellX(c, shifted), y, kind);
            cell.chainPending = 0;
        }
    }
}

// Reuses the first board's finished cells without drawing from Random, so both players get the
// same random colours and quarter contents.
void CBubbleGrid::DeriveSecondBoard(const CBubbleGrid& first, bool mirror) {
    if (!mirror) {
        for (int i = 0; i < count; ++i) {
            cells[i] = first.cells[i];
            // The copy brings the first player's field along as owner, which has to be put back.
            cells[i].owner = owner;
        }
        return;
    }
    for (int r = 0; r < height; ++r) {
        const bool shifted = (r & 1) == 0;
        for (int c = 0; c < width; ++c) {
            int from = width - 1 - c;
            // At width 11 a shifted row swaps columns 0 and 9 and leaves the outside cell 10 in
            // place, whereas a full row swaps 0 and 10.
            if (shifted) from = c < width - 1 ? width - 2 - c : width - 1;
            BubbleCell& cell = At(c, r);
            const BubbleCell& own = first.At(c, r);
            cell = first.At(from, r);
            // The copied cell carries the position of its source, so the place of the target
            // column is restored.
            cell.x = own.x;
            cell.y = own.y;
            cell.owner = owner;
            // A mirrored centre's offsets point the wrong way; the giant pass forms it again.
            if (KindClass(cell.kind) == kClassGiantCentre) cell.kind += 8;
        }
    }
    // Turns the restored parts back into centres and overwrites the copied offsets of the cells
    // around them.
    FormGiants();
}

// Finds the middle of each giant bubble, where a part has the same kind to its left, to its right
// and at the same column one row down. The middle becomes a centre, and its six neighbours learn
// how to reach it.
void CBubbleGrid::FormGiants() {
    const int w = width;
    for (int i = 0; i < count; ++i) {
        const int r = i / w;
        const int c = i % w;
        const int kind = cells[i].kind;
        if (KindClass(kind) != kClassGiantPart) continue;
        // Cells on the edge are skipped, since the index steps below would leave the grid or wrap
        // into another row.
        if (r == 0 || r >= height - 1 || c == 0 || c == w - 1) continue;
        if (cells[i - 1].kind != kind || cells[i + 1].kind != kind || cells[i + w].kind != kind) continue;
        // Changing the kind at once also keeps the next cell in the row from passing the same
        // test, because its left neighbour no longer matches.
        cells[i].kind = kind - 8;
        // Set-up rows are unpushed: even rows are the shifted ones.
        static constexpr int kEvenAt[6][2] = {{-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, 0}, {1, 1}};
        static constexpr int kOddAt[6][2] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 0}};
        const auto& at = (r & 1) == 0 ? kEvenAt : kOddAt;
        for (const auto& d : at) {
            const int j = i + d[0] * w + d[1];
            // Adding the offset to a part's own index gives the centre: the left part holds 1, and
            // at width 11 the part at row step 1, column step 0 holds -11.
            cells[j].centreOffset = i - j;
        }
    }
}

void CBubbleGrid::PlaceQuadBlocks(const CRoundMap& map) {
    const uint8_t* masks = map.GetWallMasks();
    const int b = map.GetMaskRowBytes();
    for (int r = 0; r < 12; ++r) {
        // Each cell row owns two mask rows of b bytes, one for the upper and one for the lower
        // quarters. With b = 3, row 2 starts at byte 12.
        const uint8_t* first = masks + 2 * b * r;
        const uint8_t* second = first + b;
        for (int c = 0; c < width; ++c) {
            BubbleCell& cell = At(c, r);
            if (cell.kind != kKindEmpty) continue;
            // First half-step of the cell: column 2 covers 5 and 6 in a shifted row, 4 and 5 in a
            // full one.
            const int h = (r & 1) == 0 ? 2 * c + 1 : 2 * c;
            const bool quarter[4] = {QuarterBit(first, h), QuarterBit(first, h + 1), QuarterBit(second, h),
                                     QuarterBit(second, h + 1)};
            if (!quarter[0] && !quarter[1] && !quarter[2] && !quarter[3]) continue;
            cell.kind = kKindQuadBlock;
            for (int q = 0; q < 4; ++q) {
                int content = 0;
                if (quarter[q]) {
                    // Gives 1 to 17, and the next line folds 8 to 17 into 1, so content 1 is by
                    // far the commonest. A draw of 4096 gives 3; a draw of 16384 gives 9 and ends
                    // as 1.
                    content = 1 + ((17 * Random()) >> 15);
                    if (content > 7) content = 1;
                }
                cell.quarterContent[q] = static_cast<uint8_t>(content);
                cell.quarterCounter[q] = -1;
            }
        }
    }
}

void CBubbleGrid::PlaceSpecialCells(const CRoundMap& map) {
    const uint8_t* records = map.GetCellRecords();
    // The first byte is the number of records, each of which follows as column, row and kind.
    const int m = records[0];
    for (int i = 0; i < m; ++i) {
        const int column = records[1 + 3 * i];
        const int row = records[2 + 3 * i];
        // Checked at load: the record names a usable cell.
        const int index = row * width + column - ((row & 1) == 0 ? 1 : 0);
        // Replaces the kind alone; position and owner stay as ReadBoard set them.
        cells[index].kind = records[3 + 3 * i];
        cells[index].quarterCounter[0] = -1;
    }
}

// Scans from the bottom up, so the first solid cell found decides. The result is -1 for an empty
// board.
int CBubbleGrid::LowestOccupiedRow() const {
    for (int r = height - 1; r >= 0; --r) {
        for (int c = 0; c < width; ++c) {
            if (IsSolidKind(At(c, r).kind)) return r;
        }
    }
    return -1;
}

uint32_t CBubbleGrid::ColoursPresent() const {
    uint32_t mask = 0;
    for (int i = 0; i < count; ++i) {
        const int kind = cells[i].kind;
        if (IsColourKind(kind)) mask |= 1u << kind;
        // A giant counts once, through its centre. Colours 1 and 3 together give the mask 10.
        if (KindClass(kind) == kClassGiantCentre) mask |= 1u << (kind - kKindGiantCentreFirst);
    }
    return mask;
}

int CBubbleGrid::IsEmpty() const {
    for (int i = 0; i < count; ++i) {
        if (IsSolidKind(cells[i].kind)) return 0;
    }
    return 1;
}

// Collects the colours that open space leads to from the bottom row, by flooding upwards through
// empty cells. It uses the cells' flags as scratch, so marks left by other passes are lost.
uint32_t CBubbleGrid::ReachableColours() {
    ClearFlags();
    uint32_t mask = 0;
    for (int c = 0; c <= width - 2; ++c) ReachFlood(c, height - 1, mask);
    return mask;
}

void CBubbleGrid::ReachFlood(int c, int r, uint32_t& mask) {
    // The flood stops short of row 0, so colours in that row are not reported.
    if (r == 0) return;
    BubbleCell& cell = At(c, r);
    if (cell.flags & kFlagMarkMask) return;
    if (owner && owner->IsForbiddenCell(c, r)) return;
    if (cell.kind == kKindEmpty) {
        // Marked before the recursion, or two empty neighbours would call each other without end.
        cell.flags |= kFlagReached;
        for (int d : kFloodOrder) {
            int nc, nr;
            if (Neighbour(c, r, d, &nc, &nr)) ReachFlood(nc, nr, mask);
        }
        return;
    }
    // An occupied cell adds its colour and ends this branch. It stays unmarked and may be met
    // again from another side, which changes nothing in an OR.
    if (IsColourKind(cell.kind)) mask |= 1u << cell.kind;
    // Giants are recognised here by their parts, because these surround the centre and are what
    // the flood meets first.
    if (KindClass(cell.kind) == kClassGiantPart) mask |= 1u << (cell.kind - kKindGiantPartFirst);
}
