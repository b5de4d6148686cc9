/*
 * Moves a field's loose objects one frame at a time: Update walks the slots in index order and
 * treats each by its type, and a slot is given up by setting its type back to kMoverFree. Falling
 * and popped pieces accelerate off the bottom, breaks and sparkles run out a counter, and shots,
 * attack bubbles and collected bubbles have handlers of their own. Those handlers work on the
 * field through owner, so Reset must come before Update. Attack and collect flights each lower a
 * count on the field once, when they finish, whichever way they end.
 */
#include "src/play/CBubblePool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/base/GameMath.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CPlayerField.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"

namespace {

constexpr int kShotExitY = 6912;  // below the field after a downward bounce
constexpr int kFallExitY = 9216;

}  // namespace

void CBubblePool::Reset(CPlayerField* field) {
    for (MovingBubble& m : objects) m.Clear();
    owner = field;
}

// The slot stays free until the caller gives it a type, so two calls in a row return the same
// object.
MovingBubble* CBubblePool::FindFree() {
    for (MovingBubble& m : objects) {
        if (m.type == kMoverFree) return &m;
    }
    return nullptr;
}

// Frees the slots without raising settleRequest, unlike a shot that leaves the field in
// UpdateShot.
void CBubblePool::RemoveShots() {
    for (MovingBubble& m : objects) {
        if (m.type == kMoverShot) m.type = kMoverFree;
    }
}

void CBubblePool::ReleaseHeld() {
    for (MovingBubble& m : objects) {
        if (m.type == kMoverFall && m.hold == 1) m.hold = 0;
    }
}

void CBubblePool::Update() {
    for (MovingBubble& m : objects) {
        switch (m.type) {
            case kMoverShot:
                UpdateShot(m);
                break;
            case kMoverFall:
                // The hold is tested before the delay, so the delay starts to run down only after
                // ReleaseHeld.
                if (m.hold == 1) break;
                if (m.delay > 0) {
                    m.delay -= 1;
                    break;
                }
                // From rest the steps are 10, 20, 30 and so on, reaching the cap of 384 on the
                // 39th update.
                m.vy = std::min(m.vy + 10, 384);
                m.y += m.vy;
                if (m.y >= kFallExitY) m.type = kMoverFree;
                break;
            case kMoverPopped:
                m.vy = std::min(m.vy + 10, 768);
                m.y += m.vy;
                if (m.y >= kFallExitY) m.type = kMoverFree;
                break;
            case kMoverAttack:
                UpdateAttack(m);
                break;
            case kMoverBlockBreak:
                if (++m.counter >= 32) m.type = kMoverFree;
                break;
            case kMoverGiantBreak:
                if (m.counter > 96) {
                    m.type = kMoverFree;
                } else {
                    m.counter += 1;
                }
                break;
            case kMoverCollect:
                UpdateCollect(m);
                break;
            case kMoverSparkle:
                if (m.counter > 8) {
                    m.type = kMoverFree;
                } else {
                    m.counter += 1;
                }
                break;
            default:
                break;
        }
    }
}

void CBubblePool::UpdateShot(MovingBubble& m) {
    CPlayerField& field = *owner;
    if (m.y >= kShotExitY) {
        m.type = kMoverFree;
        field.settleRequest = 1;
        if (m.cell.kind == kKindPiercing) field.DropUnanchored();
        return;
    }
    const int puffAt = g_stage.smallShotFlag ? 4 : 6;
    if (m.counter == puffAt) {
        // The mask brings a negative angle into 0..0xFFFFF: -0x40000 becomes 0xC0000 and picks
        // effect 48.
        const int a = static_cast<int>(static_cast<uint32_t>(m.angle) & 0xFFFFFu);
        const int id = a < 0xA0000 ? 47 : (a <= 0xE0000 ? 48 : 49);
        FieldEvents().SpawnFieldEffect(id, field.PixelX(m.x), field.PixelY(m.y));
    }
    StepShot(m);
    m.counter += 1;
}

void StepShot(MovingBubble& m) {
    const double theta = AngleToRadians(m.angle);
    m.prevX = m.x;
    m.prevY = m.y;
    m.x += TruncToInt(std::cos(theta) * m.speed);
    m.y += TruncToInt(std::sin(theta) * m.speed);
}

void CBubblePool::UpdateAttack(MovingBubble& m) {
    CPlayerField& field = *owner;
    CBubbleGrid& grid = field.grid;
    m.y -= 216;
    if (m.y > m.targetRow * kCellPitchY - 176) {
        // Weaves between the cell centres of alternate rows while rising. Phase 0 gives d = 128
        // and an x of 512 past the column's start, phase 432 gives -128 and 256, the two offsets
        // CellX uses; halfway, at 216, d is 0. An odd pushed-row count swaps which rows are
        // shifted, hence the sign change.
        int phase = (m.y + 176) % 864;
        if (phase >= 432) phase = 864 - phase;
        int d = 128 - phase * 256 / 432;
        if (field.rowsPushed & 1) d = -d;
        m.x = m.targetCol * kCellPitchX + d + 384;
        return;
    }
    // A bottom-pop bubble cannot stay in the bottom row, and a column filled to the bottom has no
    // cell left to take: both turn round and fall out of the field.
    const bool inGrid = grid.IsInside(m.targetCol, m.targetRow);
    if ((m.cell.kind == kKindBottomPop && m.targetRow >= 12) || !inGrid) {
        // The flight moves only m.x and m.y, so the cell's own position is brought up to date
        // before it is released.
        m.cell.x = m.x;
        m.cell.y = m.y;
        m.cell.scaleX = m.cell.scaleY = kScaleOne;
        field.InitReleasedCell(m, m.cell);
    } else {
        m.type = kMoverFree;
        BubbleCell& cell = grid.At(m.targetCol, m.targetRow);
        BubbleCell::Init(cell, &field, cell.x, cell.y, m.cell.kind);
        FieldEvents().SpawnFieldEffectForPlayer(65, field.PixelX(cell.x), field.PixelY(cell.y), &field);
    }
    field.risingCount -= 1;
}

void CBubblePool::UpdateCollect(MovingBubble& m) {
    CPlayerField& field = *owner;
    CBubbleGrid& grid = field.grid;
    m.vy = std::min(m.vy + 10, 384);
    m.startY += m.vy;
    if (m.counter < 10) {
        m.x = m.startX;
        m.y = m.startY;
        m.counter += 1;
        return;
    }
    if (m.targetCell < 0 || m.targetCell >= grid.count) {
        // No cell to fly into: drop out of the count rather than write outside the grid.
        m.type = kMoverFree;
        field.collectFlights -= 1;
        return;
    }
    BubbleCell& target = grid.cells[m.targetCell];
    // The first 10 updates only fall; the next 48 blend towards the target while startY keeps
    // falling.
    const int t = m.counter - 10;
    if (t == 48) {
        m.type = kMoverFree;
        BubbleCell::Init(target, &field, target.x, target.y, m.cell.kind);
        target.chainPending = 1;
        field.collectFlights -= 1;
        return;
    }
    const double ease = std::cos(std::numbers::pi * t / 48.0);
    // The cosine runs from 1 to -1, so x starts and ends gently: from 1000 to 2000 it gives 1000
    // at t = 0 and 1500 at t = 24.
    m.x = TruncToInt(ease * ((m.startX - target.x) / 2) + (target.x + m.startX) / 2);
    m.y = m.startY + (target.y - m.startY) * t / 48;
    m.cell.x = m.x;
    m.cell.y = m.y;
    field.SpawnSparkle(m.cell);
    m.counter += 1;
}
