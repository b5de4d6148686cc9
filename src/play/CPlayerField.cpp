/*
 * Turns events on the board into moving objects and answers two questions about the grid. Each
 * Spawn method asks the pool for a free object and hands it to its Init partner, which sets the
 * owner, the mover type and a zero counter before the fields that type needs. An Init method can
 * also be run on an object already in hand, to turn it into another type. DropCell links grid and
 * pool: it picks the spawn that suits a loosened cell, then empties the cell.
 */
#include "src/play/CPlayerField.h"

#include "src/play/CStage.h"
#include "src/play/CellKind.h"

CPlayerField g_playerField[2];

int CPlayerField::CheckDanger() const {
    return grid.LowestOccupiedRow() <= 9 ? 1 : -1;
}

int CPlayerField::ForbiddenHalves(int column, int row) const {
    if (!IsPuzzleType(g_stage.gameType) || g_stage.specialStage == -1) return 0;
    if (!grid.IsInside(column, row)) return 0;
    const int w = grid.width;
    // A shifted row starts one half-step further right: column 3 covers half-steps 7 and 8 there,
    // but 6 and 7 in an unshifted row.
    const int left = grid.IsShiftedRow(row) ? 2 * column + 1 : 2 * column;
    int halves = 0;
    // The outside cell's right half lies past the row; it is never marked.
    if (left < 2 * w && forbidden[2 * w * row + left]) halves |= 1;
    // With width 17, column 16 of a shifted row has left = 33: its left half passes the 34 limit,
    // while this half would be 34 and would read the first mark of the next row.
    if (left + 1 < 2 * w && forbidden[2 * w * row + left + 1]) halves |= 2;
    return halves;
}

void CPlayerField::LaunchShot(int kind, int x, int y, int angle) {
    if (MovingBubble* m = pool.FindFree()) InitShot(*m, kind, x, y, angle);
}

void CPlayerField::InitShot(MovingBubble& m, int kind, int x, int y, int angle) {
    m.owner = this;
    m.type = kMoverShot;
    m.counter = 0;
    BubbleCell::Init(m.cell, this, 0, 0, kind);
    // The previous position starts equal to the current one, so the object's earlier use leaves no
    // false path behind the shot.
    m.x = m.prevX = x;
    m.y = m.prevY = y;
    m.angle = angle;
    m.speed = kShotSpeed;
}

void CPlayerField::SpawnFall(const BubbleCell& cell, int delay) {
    if (MovingBubble* m = pool.FindFree()) InitFall(*m, cell, delay);
}

void CPlayerField::InitFall(MovingBubble& m, const BubbleCell& cell, int delay) {
    m.owner = this;
    m.type = kMoverFall;
    m.counter = 0;
    // A giant keeps its animation state as it falls.
    if (KindClass(cell.kind) == kClassGiantCentre) {
        m.cell = cell;
    } else {
        // Other kinds start from a fresh cell and keep just the kind; the position is copied
        // separately below.
        BubbleCell::Init(m.cell, this, 0, 0, cell.kind);
    }
    m.x = cell.x;
    m.y = cell.y;
    m.vy = 0;
    m.delay = delay;
    m.hold = 1;
}

void CPlayerField::SpawnReleasedCell(const BubbleCell& cell) {
    if (MovingBubble* m = pool.FindFree()) InitReleasedCell(*m, cell);
}

// Unlike InitFall, this keeps the whole cell for every kind and starts with no delay and no hold.
void CPlayerField::InitReleasedCell(MovingBubble& m, const BubbleCell& cell) {
    // Copy first: an attack bubble turns itself into a released fall of its own cell.
    const BubbleCell copy = cell;
    m.owner = this;
    m.type = kMoverFall;
    m.counter = 0;
    m.cell = copy;
    m.x = copy.x;
    m.y = copy.y;
    m.vy = 0;
    m.delay = 0;
    m.hold = 0;
}

void CPlayerField::SpawnAttackBubble(int column, int kind) {
    if (MovingBubble* m = pool.FindFree()) InitAttackBubble(*m, column, kind);
}

void CPlayerField::InitAttackBubble(MovingBubble& m, int column, int kind) {
    m.owner = this;
    m.type = kMoverAttack;
    m.counter = 0;
    BubbleCell::Init(m.cell, this, 0, 0, kind);
    m.targetCol = column;
    // One below the lowest occupied cell of the column; row 1 when it holds nothing below row 0.
    int row = 1;
    // A column outside the grid skips the search and keeps row 1, so At is not called with a bad
    // column.
    if (column >= 0 && column < grid.width) {
        // The scan climbs from the bottom and stops at the first occupied cell: if that is row 7,
        // the target is row 8. If the bottom row is occupied, the target equals grid.height, one
        // past the last row.
        for (int r = grid.height - 1; r > 0; --r) {
            if (grid.At(column, r).kind != kKindEmpty) {
                row = r + 1;
                break;
            }
        }
    }
    m.targetRow = row;
    m.y = 7296;
    m.cell.scaleX = 0x110000;
    m.cell.scaleY = 0xD0000;
}

void CPlayerField::SpawnPopFlash(int kind, int x, int y) {
    if (MovingBubble* m = pool.FindFree()) InitPopFlash(*m, kind, x, y);
}

void CPlayerField::InitPopFlash(MovingBubble& m, int kind, int x, int y) {
    m.owner = this;
    m.type = kMoverPopped;
    m.counter = 0;
    BubbleCell::Init(m.cell, this, 0, 0, kind);
    m.x = x;
    m.y = y;
    m.vy = 80;
}

void CPlayerField::SpawnBlockBreak(const BubbleCell& cell) {
    if (MovingBubble* m = pool.FindFree()) InitBlockBreak(*m, cell);
}

void CPlayerField::InitBlockBreak(MovingBubble& m, const BubbleCell& cell) {
    m.owner = this;
    m.type = kMoverBlockBreak;
    m.counter = 0;
    BubbleCell::Init(m.cell, this, 0, 0, cell.kind);
    m.x = cell.x;
    m.y = cell.y;
}

void CPlayerField::SpawnGiantBreak(int x, int y, int swingSide) {
    if (MovingBubble* m = pool.FindFree()) InitGiantBreak(*m, x, y, swingSide);
}

void CPlayerField::InitGiantBreak(MovingBubble& m, int x, int y, int swingSide) {
    m.owner = this;
    m.type = kMoverGiantBreak;
    m.counter = 0;
    m.x = x;
    m.y = y;
    m.cell.swingSide = swingSide;
}

void CPlayerField::SpawnSparkle(const BubbleCell& cell) {
    if (MovingBubble* m = pool.FindFree()) InitSparkle(*m, cell);
}

void CPlayerField::InitSparkle(MovingBubble& m, const BubbleCell& cell) {
    m.owner = this;
    m.type = kMoverSparkle;
    m.counter = 0;
    BubbleCell::Init(m.cell, this, 0, 0, cell.kind);
    m.x = cell.x;
    m.y = cell.y;
}

// The result tells whether the cell was of a falling sort, not whether an object was found: it is
// 1 even if SpawnFall got nothing from the pool.
int CPlayerField::DropCell(BubbleCell& cell, int delay) {
    int result = 0;
    if (KindClass(cell.kind) == kClassGiantPart) {
        // its centre falls as a whole
    } else if (cell.kind == kKindCeilingBlock) {
        SpawnBlockBreak(cell);
    } else {
        SpawnFall(cell, delay);
        result = 1;
    }
    // This must come after the spawns, which take the kind and position from this same cell. The
    // count below also includes giant parts and ceiling blocks, although they return 0.
    cell.kind = kKindEmpty;
    droppedCount += 1;
    return result;
}
