// Settling a shot, and the collect rule of the battle course that uses it: bubbles cut loose
// fly into free places beside matching groups reachable from below, then pop like a chain.
#include <algorithm>

#include "src/play/CPlayerField.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"

// Ends a shot. Without the collect rule a settle request finishes it at once. With the rule the
// work spreads over several calls: held fallers are matched by colour to groups that
// FindCollectTargets finds by flooding from the bottom middle cell, the matches fly off while
// collectPending is set, and once collectFlights is back at zero a later call handles the landed
// cells and starts the chain. The shot is over when shotFinished is set, not when this returns.
void CPlayerField::SettleShot() {
    if (!g_stage.collectRule) {
        if (!settleRequest) return;
        settleRequest = 0;
        shotFinished = 1;
        pool.ReleaseHeld();
        return;
    }
    if (collectPending) {
        if (collectFlights > 0) return;
        settleRequest = 0;
        collectPending = 0;
        // Colour bombs are touched across the whole grid before giant bubbles are hit. The second
        // pass reads kind and chainPending afresh, so it sees what the first one left.
        for (int i = 0; i < grid.count; ++i) {
            if (grid.cells[i].kind != kKindEmpty && grid.cells[i].chainPending)
                TouchColourBomb(i % grid.width, i / grid.width);
        }
        for (int i = 0; i < grid.count; ++i) {
            if (grid.cells[i].kind != kKindEmpty && grid.cells[i].chainPending)
                HitGiantBubble(i % grid.width, i / grid.width);
        }
        ChainPop(1);
    }
    // The landing work above cleared the request, so the method goes on from there only if one was
    // raised again during those calls.
    if (!settleRequest) return;
    auto finish = [this](bool release) {
        settleRequest = 0;
        shotFinished = 1;
        if (release) pool.ReleaseHeld();
    };
    if (droppedCount == 0) return finish(true);
    // The count is spent here, so a later settle request starts new flights only for bubbles
    // dropped since.
    droppedCount = 0;
    CollectGroup groups[kCollectGroups];
    const int n = FindCollectTargets(groups);
    if (n == 0) return finish(true);

    // Lowest, rightmost group first; fliers lowest first, then rightmost, then by pool order.
    std::stable_sort(groups, groups + n,
                     [](const CollectGroup& a, const CollectGroup& b) { return a.highest > b.highest; });
    MovingBubble* fliers[kPoolSize];
    int count = 0;
    for (MovingBubble& m : pool.objects) {
        if (m.type == kMoverFall && m.hold == 1) fliers[count++] = &m;
    }
    std::stable_sort(fliers, fliers + count, [](const MovingBubble* a, const MovingBubble* b) {
        return a->y != b->y ? a->y > b->y : a->x > b->x;
    });
    collectFlights = 0;
    for (int f = 0; f < count; ++f) {
        MovingBubble& m = *fliers[f];
        // Takes the first group in sorted order with the flier's colour. Setting its colour to -1
        // uses the group up, so two fliers of one colour need two groups; a flier without a match
        // stays a plain faller.
        for (int g = 0; g < n; ++g) {
            // A group without a free neighbour has nowhere to take a flight.
            if (groups[g].colour != m.cell.kind || groups[g].target < 0) continue;
            m.type = kMoverCollect;
            m.startX = m.x;
            m.startY = m.y;
            m.targetCell = groups[g].target;
            groups[g].colour = -1;
            collectFlights += 1;
            break;
        }
        m.delay = 0;
    }
    pool.ReleaseHeld();
    // settleRequest stays set during the flights, and the next call waits in the collectPending
    // branch.
    if (collectFlights > 0) {
        collectPending = 1;
        return;
    }
    // The held bubbles were released above, hence false.
    finish(false);
}

int CPlayerField::FindCollectTargets(CollectGroup* groups) {
    // Flood and measuring share these flags, so stale ones would hide cells from the search.
    grid.ClearFlags();
    int count = 0;
    CollectTargetFlood(grid.width / 2, grid.height - 1, count, groups);
    return count;
}

void CPlayerField::CollectTargetFlood(int c, int r, int& count, CollectGroup* groups) {
    if (r == 0) return;
    BubbleCell& cell = grid.At(c, r);
    if (cell.flags != 0) return;
    if (IsForbiddenCell(c, r)) return;
    if (cell.kind == kKindEmpty) {
        cell.flags = kFlagReached;
        for (int d : kFloodOrder) {
            int nc, nr;
            if (grid.Neighbour(c, r, d, &nc, &nr)) CollectTargetFlood(nc, nr, count, groups);
        }
        return;
    }
    const uint32_t kindClass = KindClass(cell.kind);
    if ((kindClass != kClassColour && kindClass != kClassGiantPart) || count >= kCollectGroups) return;
    CollectGroup& group = groups[count];
    const int index = r * grid.width + c;
    group.highest = static_cast<int16_t>(index);
    // A giant part is stored as its offset from the first part kind, which lets a flier of that
    // kind number match it.
    group.colour =
        static_cast<int16_t>(kindClass == kClassGiantPart ? cell.kind - kKindGiantPartFirst : cell.kind);
    group.target = -1;
    // A lone bubble leaves count alone, so the next group overwrites its slot.
    if (MeasureCollectGroup(c, r, cell.kind, group) >= 2) count += 1;
}

int CPlayerField::MeasureCollectGroup(int c, int r, int kind, CollectGroup& group) {
    BubbleCell& cell = grid.At(c, r);
    if (cell.flags != 0 || cell.kind != kind) return 0;
    cell.flags = kFlagReached;
    const int index = r * grid.width + c;
    // Indexes grow downwards, then rightwards: with a width of 8, row 5 column 3 is 43 and beats
    // row 4 column 7 at 39.
    group.highest = static_cast<int16_t>(std::max<int>(group.highest, index));
    group.target = static_cast<int16_t>(std::max<int>(group.target, LowestFreeNeighbour(c, r)));
    int n = 1;
    for (int d : kFloodOrder) {
        int nc, nr;
        if (grid.Neighbour(c, r, d, &nc, &nr)) n += MeasureCollectGroup(nc, nr, kind, group);
    }
    return n;
}

int CPlayerField::LowestFreeNeighbour(int c, int r) const {
    int best = -1;
    for (int d : kFloodOrder) {
        int nc, nr;
        if (grid.Neighbour(c, r, d, &nc, &nr) && grid.At(nc, nr).kind == kKindEmpty)
            best = std::max(best, nr * grid.width + nc);
    }
    return best;
}
