// Landing: the cell a shot takes, its settle motion, and the board's resolution (matches, bombs,
// colour taking, giant bubbles, chains, and the drop of everything no longer held).
#include <algorithm>
#include <cmath>

#include "src/base/GameMath.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooterLink.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"
#include "src/play/FieldEffect.h"

namespace {

// Attack sent per dropped cell, by the sender's character.
constexpr int kAttackCoefficient[10] = {7168, 5120, 8192, 6144, 8192, 9216, 4096, 7168, 7168, 7168};

// Landing directions to try, by the sector of the contact seen from the touched bubble.
constexpr int kSnapPreference[12][6] = {
    {0, 1, 5, 2, 4, 3}, {1, 0, 2, 5, 3, 4}, {1, 2, 0, 3, 5, 4}, {2, 1, 3, 0, 4, 5},
    {2, 3, 1, 4, 0, 5}, {3, 2, 4, 1, 5, 0}, {3, 4, 2, 5, 1, 0}, {4, 3, 5, 2, 0, 1},
    {4, 5, 3, 0, 2, 1}, {5, 4, 0, 3, 1, 2}, {5, 0, 4, 1, 3, 2}, {0, 5, 1, 4, 2, 3},
};

// ArmChain loads this into chainDelay and each ChainPop(0) call takes one off, so the chain pops
// on the thirtieth call.
constexpr int kChainDelay = 30;

}  // namespace

// Gives 2 to the power n, never less than 2 and never more than 1 << 30, because 1 << 31 would not
// fit an int. For example, n = 3 gives 8, n = 0 gives 2 and n = 40 gives 1 << 30.
int PowerOfTwoMin2(int n) {
    return n >= 2 ? (n >= 31 ? 1 << 30 : 1 << n) : 2;
}

// Positions are in sixteenths of a pixel, and rows are 27 pixels apart starting from row 1. For x
// = y = 1600 the pixel is 100, so the row is 100 / 27 + 1 = 4 and the column is 3, or (100 - 16) /
// 32 = 2 if that row is shifted.
void CPlayerField::CellAtPosition(int x, int y, int* column, int* row) const {
    // Division truncates toward zero, so points up to 26 pixels above the origin still give row 1.
    // Row 0 needs 27 or more.
    const int r = std::clamp((y >> 4) / 27 + 1, 0, grid.height - 1);
    int c;
    if (grid.IsShiftedRow(r)) {
        c = ((x >> 4) - 16) / 32;
        // A shifted row's last cell is outside; points beyond either edge take the edge cell.
        c = std::clamp(c, 0, grid.width - 2);
    } else {
        c = std::clamp((x >> 4) / 32, 0, grid.width - 1);
    }
    *column = c;
    *row = r;
}

// The cell under the point wins when it is free. Otherwise the neighbours of the touched cell are
// tried in order of preference. With no touched cell (a wall hit passes -1), or with no free
// neighbour, the result is the cell under the point even if it is occupied.
void CPlayerField::SnapToFreeNeighbour(int x, int y, int tc, int tr, int* column, int* row) const {
    int uc, ur;
    CellAtPosition(x, y, &uc, &ur);
    auto free = [this](int c, int r) { return grid.At(c, r).kind == kKindEmpty && !IsForbiddenCell(c, r); };
    if (free(uc, ur) || !grid.IsInside(tc, tr)) {
        *column = uc;
        *row = ur;
        return;
    }
    const BubbleCell& touched = grid.At(tc, tr);
    // Half a turn is 524288 units, so 87381 is one twelfth of a full turn. The sign is flipped
    // here and again by 12 - q. A contact straight below the touched centre gives a of about
    // -262144, q = -3 and s = 15 % 12 = 3, hence the order 2, 1, 3, 0, 4, 5.
    const int a =
        TruncToInt(-std::atan2(static_cast<double>(y - touched.y), static_cast<double>(x - touched.x)) *
                   524288.0 / 3.14159265358979323846);
    const int q = a / 87381;
    const int s = ((12 - q) % 12 + 12) % 12;
    for (int d : kSnapPreference[s]) {
        int nc, nr;
        if (grid.Neighbour(tc, tr, d, &nc, &nr) && free(nc, nr)) {
            *column = nc;
            *row = nr;
            return;
        }
    }
    *column = uc;
    *row = ur;
}

void CBubbleGrid::UpdateCellMotion() {
    CPlayerField& field = *owner;
    for (int i = 0; i < count; ++i) {
        BubbleCell& cell = cells[i];
        if (cell.motion == kMotionStill) {
            // A piercing cell is removed as soon as it is found at rest, and whatever it was
            // holding is dropped at once.
            if (cell.kind == kKindPiercing) {
                cell.kind = kKindEmpty;
                field.settleRequest = 1;
                field.DropUnanchored();
            }
            continue;
        }
        if (cell.motion != kMotionSlide && cell.motion != kMotionSwing) continue;
        // scaleX alone decides whether growth goes on, so scaleY stops advancing once scaleX is
        // full.
        if (cell.scaleX != kScaleOne) {
            cell.scaleX = std::min(cell.scaleX + 0x20000, kScaleOne);
            cell.scaleY = std::min(cell.scaleY + 0x20000, kScaleOne);
        }
        if (cell.motion == kMotionSlide) {
            // Each call keeps 9/16 of the offset. Division truncates toward zero, so both signs
            // reach exactly 0, as in 16, 9, 5, 2, 1, 0. A right shift would leave a negative
            // offset stuck at -1 and the slide would never end.
            cell.knockX = cell.knockX * 2304 / 4096;
            cell.knockY = cell.knockY * 2304 / 4096;
            if (cell.knockX == 0 && cell.knockY == 0 && cell.scaleX == kScaleOne) {
                cell.motion = kMotionStill;
                field.resolveCountdown = 2;
            }
            continue;
        }
        // a1 is the direction from the pivot to the rest position and a2 the direction to the
        // displaced one. The signed difference shrinks to 9/16, so the cell swings round the pivot
        // rather than cutting straight across.
        const int a1 = AngleOfVector(cell.y - cell.pivotY, cell.x - cell.pivotX);
        const int a2 = AngleOfVector(cell.y + cell.knockY - cell.pivotY, cell.x + cell.knockX - cell.pivotX);
        const int d = SignExtendAngle(a2 - a1);
        const int a = a1 + static_cast<int>(static_cast<int64_t>(d) * 2304 / 4096);
        // Within 4096 units of the rest angle the offset snaps to zero. Leaving rounding aside, a
        // difference of 16384 goes to 9216, then 5184, then 2916, which snaps.
        if (a1 - 4096 < a && a < a1 + 4096) {
            cell.knockX = 0;
            cell.knockY = 0;
        } else {
            // The distance from the pivot follows the growing scale in whole pixels, then is
            // turned into sixteenths. A scaleX of 0x80000 gives 16 pixels, or 256 units.
            const int radius = 16 * ((cell.scaleX * 32) >> 20);
            const double t = AngleToRadians(a);
            cell.knockX = cell.pivotX + TruncToInt(radius * std::cos(t)) - cell.x;
            cell.knockY = cell.pivotY + TruncToInt(radius * std::sin(t)) - cell.y;
        }
        // After a snap, a still differs from a1 unless the step had already shrunk to nothing, so
        // the swing normally ends on the following call, when both angles agree.
        if (a == a1 && cell.scaleX == kScaleOne) {
            cell.motion = kMotionStill;
            field.resolveCountdown = 2;
        }
    }
}

// Handles one landed shot in a fixed order: a bomb shot ends the work, then a neighbouring colour
// bomb does, and only then come the match and the giant bubble. resolveFlag is read here but not
// cleared.
void CPlayerField::ResolveLanding() {
    if (!resolveFlag) return;
    const BubbleCell& landed = grid.At(landingColumn, landingRow);
    if (landed.kind == kKindEmpty) {
        settleRequest = 1;
        return;
    }
    if (KindInfo(landed.kind).bomb) {
        ColourBombShot();
        return;
    }
    if (TouchColourBomb(landingColumn, landingRow)) return;
    MatchAndPop();
    // A broken giant bubble leaves empty cells behind it, so support has to be worked out again.
    if (HitGiantBubble(landingColumn, landingRow)) DropUnanchored();
}

// Recursive flood that marks the connected cells of one kind and returns how many were newly
// marked. The mark is set before recursing, which ends the recursion. Colour-taking cells met at
// the border are tagged with the kind for TakeColours. Flags must be cleared first for a full
// count.
int CPlayerField::CountSameKind(int c, int r, int kind) {
    BubbleCell& cell = grid.At(c, r);
    if (cell.kind == kKindColourTake) {
        cell.flags |= kFlagColourTake;
        cell.takeColour = kind;
    }
    // A cell that already carries a mark counts 0, so flooding the same group from a second cell
    // adds nothing.
    if ((cell.flags & kFlagMarkMask) || cell.kind != kind) return 0;
    cell.flags |= kFlagReached;
    int n = 1;
    for (int d : kFloodOrder) {
        int nc, nr;
        if (grid.Neighbour(c, r, d, &nc, &nr)) n += CountSameKind(nc, nr, kind);
    }
    return n;
}

// Spreads support through solid cells. Cells already marked as reached stop it, so anything
// hanging only from a group about to pop stays unmarked and falls. CountSameKind must therefore
// run first. A start of 1 lets the flood begin in a cell that is not solid.
void CPlayerField::MarkAnchored(int c, int r, int start) {
    BubbleCell& cell = grid.At(c, r);
    if (cell.flags & kFlagMarkMask) return;
    if (start != 1 && !IsSolidKind(cell.kind)) return;
    cell.flags |= kFlagAnchored;
    for (int d : kFloodOrder) {
        int nc, nr;
        if (grid.Neighbour(c, r, d, &nc, &nr)) MarkAnchored(nc, nr, 0);
    }
}

// In battle games the top row itself holds bubbles, even through its empty cells. Ceiling blocks
// act as anchors in every game type.
void CPlayerField::AnchorAll() {
    if (IsBattleType(g_stage.gameType)) {
        for (int c = 0; c <= grid.width - 2; ++c) MarkAnchored(c, 0, 1);
    }
    for (int i = 0; i < grid.count; ++i) {
        if (grid.cells[i].kind == kKindCeilingBlock) MarkAnchored(i % grid.width, i / grid.width, 0);
    }
}

// Started from each bubble by DropUnanchored, so a ceiling block left with zero flags is connected
// to no bubble. Any nonzero flag stops the flood, including an anchored mark, so flags must be
// cleared beforehand.
void CPlayerField::MarkHeldBlocks(int c, int r) {
    BubbleCell& cell = grid.At(c, r);
    if (cell.flags != 0) return;
    const bool passes = (KindProps(cell.kind) & kPropBubble) == 1 || cell.kind == kKindCeilingBlock ||
                        cell.kind == kKindBottomPop;
    if (!passes) return;
    cell.flags = kFlagReached;
    for (int d : kFloodOrder) {
        int nc, nr;
        if (grid.Neighbour(c, r, d, &nc, &nr)) MarkHeldBlocks(nc, nr);
    }
}

// Acts on the marks left by the floods: reached cells pop, unmarked solid cells fall and anchored
// ones stay. With kDropOnly, reached cells stay too. Callers must have run AnchorAll, or the whole
// board would fall.
CPlayerField::PassResult CPlayerField::PopAndDropPass(PassKind kind, int chainStep, bool quiet) {
    PassResult result;
    const int w = grid.width;
    int base = 0;
    for (int r = grid.height - 1; r >= 0; --r) {
        int k = 0;
        for (int c = 0; c < w; ++c) {
            BubbleCell& cell = grid.At(c, r);
            if (!IsSolidKind(cell.kind)) continue;
            const int mark = cell.flags & kFlagMarkMask;
            if (mark == kFlagReached && kind != PassKind::kDropOnly) {
                // The colour bomb itself vanishes without effect, score or a place in the popped
                // count.
                const bool silent = kind == PassKind::kBomb && cell.kind == kKindColourBomb;
                if (!silent) {
                    const int px = PixelX(cell.x), py = PixelY(cell.y);
                    if (IsColourKind(cell.kind)) {
                        FieldEvents().SpawnFieldEffect(PopEffectIdTable[cell.kind][0], px, py);
                        FieldEvents().SpawnFieldEffect(PopEffectIdTable[cell.kind][1], px, py);
                        FieldEvents().SpawnFieldEffect(SparkEffectIdTable[cell.kind], px, py);
                    }
                    const int step = kind == PassKind::kChain ? chainStep : 0;
                    FieldEvents().SpawnFieldEffect(23 + step, px, py);
                    if (shooter) shooter->AddScore(1 + step);
                    FieldEvents().RequestSE(9);
                    result.popped += 1;
                }
                cell.kind = kKindEmpty;
            } else if (mark == 0) {
                // The number passed rises along the row, and rows are taken from the bottom up.
                // With a width of 8, three cells dropped in the lowest row get 0, 1, 2 and the
                // next row that drops anything starts at 4. The dropped count rises even when
                // DropCell returns false.
                if (DropCell(cell, base + k)) result.fell = true;
                k += 1;
                result.dropped += 1;
            }
        }
        if (k > 0) base += w / 2;
    }
    if (result.fell && !quiet) FieldEvents().RequestSE(10);
    return result;
}

void CPlayerField::DropSounds(int dropped) {
    if (dropped <= 0) return;
    FieldEvents().RequestSE(dropped <= 3 ? 16 : dropped <= 6 ? 17 : dropped <= 9 ? 18 : 19);
}

void CPlayerField::SendSideEffects(int popped, int dropped, int exactThree, bool sendAttack) {
    if (!shooter) return;
    if (sendAttack && IsBattleType(g_stage.gameType)) {
        CShooterLink* receiver = shooter->GetOpponent();
        const int character = shooter->GetCharacter();
        if (receiver && character >= 0 && character < 10) {
            // Fixed point with 4096 as one. Five popped and four dropped by character 0 give 4 *
            // 7168 + 2 * 4096 = 36864, which a multiplier of 4096 leaves unchanged. The product is
            // 64-bit so that it cannot overflow before the division.
            const int64_t amount = (static_cast<int64_t>(dropped) * kAttackCoefficient[character] +
                                    static_cast<int64_t>(popped - 3) * 4096) *
                                   receiver->GetAttackMultiplier() / 4096;
            receiver->AddAttackStock(static_cast<int>(amount));
        }
    }
    if (dropped > 0) {
        shooter->AddGroupScore(dropped, exactThree);
        DropSounds(dropped);
    }
    shooter->ReactToEvent(dropped);
}

// Recolours the cells CountSameKind tagged, either all to one kind or each to its own takeColour.
// The flags are kept, because ArmChain later looks for the tag together with the anchored mark.
void CPlayerField::TakeColours(bool ownColour, int kind) {
    bool took = false;
    for (int i = 0; i < grid.count; ++i) {
        BubbleCell& cell = grid.cells[i];
        if ((cell.flags & 0xF0) != kFlagColourTake) continue;
        cell.kind = ownColour ? cell.takeColour : kind;
        BubbleCell::RestartAnimation(cell);
        HitGiantBubble(i % grid.width, i / grid.width);
        FieldEvents().SpawnFieldEffect(52, PixelX(cell.x), PixelY(cell.y));
        took = true;
    }
    if (took) FieldEvents().RequestSE(28);
}

// Turns recoloured cells that are still held into the seeds of the next chain step. Seeds must be
// noted in a first loop, since the counting loop clears the flags they are read from.
void CPlayerField::ArmChain(bool ownKind, int kind) {
    for (int i = 0; i < grid.count; ++i)
        grid.cells[i].chainPending = grid.cells[i].flags == (kFlagColourTake | kFlagAnchored);
    bool armed = false;
    int largest = 0;
    for (int i = 0; i < grid.count; ++i) {
        BubbleCell& cell = grid.cells[i];
        if (!cell.chainPending) continue;
        // Each seed is counted on a clean board, so two seeds in one group both see its full size
        // and both stay armed.
        grid.ClearFlags();
        const int n = CountSameKind(i % grid.width, i / grid.width, ownKind ? cell.kind : kind);
        if (n >= 3) {
            armed = true;
        } else {
            cell.chainPending = 0;
        }
        largest = std::max(largest, n);
    }
    chainSize = largest;
    if (armed) {
        chainDelay = kChainDelay;
        // Only a fresh match restarts the step count. Rearming from ChainPop keeps it, so the
        // chain goes on climbing.
        if (!ownKind) chainStep = 0;
    } else {
        settleRequest = 1;
    }
    DropUnanchored();
}

// The order matters: flood the group, anchor around it, recolour, then pop and drop. The kind is
// copied first because the landing cell may be emptied on the way.
void CPlayerField::MatchAndPop() {
    const int kind = grid.At(landingColumn, landingRow).kind;
    grid.ClearFlags();
    const int popped = CountSameKind(landingColumn, landingRow, kind);
    AnchorAll();
    if (popped >= 3) {
        poppedFlag = 1;
        TakeColours(false, kind);
        const PassResult pass = PopAndDropPass(PassKind::kMatch, 0);
        SendSideEffects(popped, pass.dropped, popped == 3 ? 1 : 0, true);
        FieldEvents().RequestSE(popped == 3 ? 7 : 8);
    } else if (popped == 2) {
        for (int i = 0; i < grid.count; ++i) {
            const BubbleCell& cell = grid.cells[i];
            if ((cell.flags & kFlagMarkMask) == kFlagReached && cell.kind == kind) {
                FieldEvents().SpawnFieldEffectForPlayer(46, PixelX(cell.x), PixelY(cell.y), this);
            }
        }
    }
    // Runs without a match as well. TakeColours was then skipped, so a tagged cell keeps its old
    // kind, is normally counted as 0 and is disarmed. The call still requests settling and drops
    // loose cells.
    ArmChain(false, kind);
}

// Counts the delay down and pops the armed groups when it reaches zero. A nonzero argument skips
// both the wait and the step increase.
void CPlayerField::ChainPop(int immediate) {
    if (!immediate) {
        if (chainDelay == 0) return;
        if (--chainDelay != 0) return;
        chainStep += 1;
    }
    grid.ClearFlags();
    FieldEvents().RequestSE(chainSize == 3 ? 7 : 8);
    int popped = 0;
    for (int i = 0; i < grid.count; ++i) {
        BubbleCell& cell = grid.cells[i];
        if (!cell.chainPending) continue;
        // Seeds sharing a group are counted once, as the second finds its cell already marked and
        // adds 0.
        popped += CountSameKind(i % grid.width, i / grid.width, cell.kind);
        cell.flags = kFlagReached;
    }
    AnchorAll();
    // Groups of different kinds can pop in one step, so each colour-taking cell uses the kind that
    // tagged it.
    TakeColours(true, 0);
    const PassResult pass = PopAndDropPass(PassKind::kChain, std::min(chainStep, 4));
    SendSideEffects(popped, pass.dropped, 0, popped >= 3);
    ArmChain(true, 0);
}

// Clears every cell of the touched bubble's kind, wherever it is on the board. If a wall or a cell
// outside the colour class was touched, only the bomb is marked.
void CPlayerField::ColourBombShot() {
    grid.ClearFlags();
    BubbleCell& bomb = grid.At(landingColumn, landingRow);
    bomb.flags = kFlagReached;
    if (grid.IsInside(touchedColumn, touchedRow)) {
        const BubbleCell& touched = grid.At(touchedColumn, touchedRow);
        if (KindClass(touched.kind) == kClassColour) {
            const int kind = touched.kind;
            for (int i = 0; i < grid.count; ++i) {
                BubbleCell& cell = grid.cells[i];
                if (cell.kind != kind) continue;
                cell.flags |= kFlagReached;
                FieldEvents().SpawnLineEffect(PixelX(touched.x), PixelY(touched.y), PixelX(cell.x),
                                              PixelY(cell.y));
            }
        }
    }
    AnchorAll();
    const PassResult pass = PopAndDropPass(PassKind::kBomb, 0);
    SendSideEffects(0, pass.dropped, 0, pass.dropped > 0);
    FieldEvents().RequestSE(14);
    DropUnanchored();
    settleRequest = 1;
}

// Returns 1 when a neighbouring colour bomb went off, which ends the landing. It then clears the
// bombs touched and every cell of the landed kind, the landed one included. Without a bomb it
// drops loose cells and returns 0.
int CPlayerField::TouchColourBomb(int c, int r) {
    grid.ClearFlags();
    bool any = false;
    for (int d : kFloodOrder) {
        int nc, nr;
        if (grid.Neighbour(c, r, d, &nc, &nr) && grid.At(nc, nr).kind == kKindColourBomb) {
            grid.At(nc, nr).flags = kFlagReached;
            any = true;
        }
    }
    if (!any) {
        DropUnanchored();
        return 0;
    }
    const BubbleCell& landed = grid.At(c, r);
    const int kind = landed.kind;
    for (int i = 0; i < grid.count; ++i) {
        BubbleCell& cell = grid.cells[i];
        if (cell.kind != kind) continue;
        cell.flags |= kFlagReached;
        FieldEvents().SpawnLineEffect(PixelX(landed.x), PixelY(landed.y), PixelX(cell.x), PixelY(cell.y));
    }
    AnchorAll();
    const PassResult pass = PopAndDropPass(PassKind::kBomb, 0);
    DropSounds(pass.dropped);
    SendSideEffects(0, pass.dropped, 0, pass.dropped > 0);
    FieldEvents().RequestSE(14);
    settleRequest = 1;
    DropUnanchored();
    return 1;
}

// Swings each giant bubble next to the cell and breaks those of the matching colour: kind 3 breaks
// a centre of kind kKindGiantCentreFirst + 3. Returns 1 if any broke.
int CPlayerField::HitGiantBubble(int c, int r) {
    BubbleCell& self = grid.At(c, r);
    const int kind = self.kind;
    const int index = r * grid.width + c;
    int result = 0;
    for (int d : kFloodOrder) {
        int nc, nr;
        if (!grid.Neighbour(c, r, d, &nc, &nr)) continue;
        const BubbleCell& part = grid.At(nc, nr);
        if (KindClass(part.kind) != kClassGiantPart) continue;
        // A mirrored board can leave a part whose offset names no centre.
        const int centre = nr * grid.width + nc + part.centreOffset;
        if (centre < 0 || centre >= grid.count || KindClass(grid.cells[centre].kind) != kClassGiantCentre)
            continue;
        BubbleCell& giant = grid.cells[centre];
        giant.swingRequest = 1;
        giant.swingAngle = AngleOfVector(giant.y - self.y, giant.x - self.x);
        if (giant.kind == kind + kKindGiantCentreFirst) {
            BreakGiantBubble(centre);
            result = 1;
        }
    }
    if (result) {
        SpawnPopFlash(kind, self.x, self.y);
        FieldEvents().RequestSE(37);
        // Emptied before the loop below, which would otherwise give this cell a colour again. kind
        // was copied at the start for the same reason.
        grid.cells[index].kind = kKindEmpty;
        for (int i = 0; i < grid.count; ++i) {
            BubbleCell& cell = grid.cells[i];
            if (!IsColourKind(cell.kind)) continue;
            cell.kind = kind;
            BubbleCell::RestartAnimation(cell);
        }
    }
    return result;
}

// Empties the centre and its six neighbours, whatever they hold. The colour and position are read
// while the centre still has its kind.
void CPlayerField::BreakGiantBubble(int centre) {
    BubbleCell& giant = grid.cells[centre];
    const int colour = (giant.kind - kKindGiantCentreFirst) & 7;
    FieldEvents().SpawnFieldEffect(BurstEffectIdTable[colour], PixelX(giant.x), PixelY(giant.y));
    SpawnGiantBreak(giant.x, giant.y, giant.swingSide);
    const int c = centre % grid.width, r = centre / grid.width;
    // The six neighbours through the neighbour table, which stays inside the grid.
    for (int d = 0; d < 6; ++d) {
        int nc, nr;
        if (grid.Neighbour(c, r, d, &nc, &nr)) grid.At(nc, nr).kind = kKindEmpty;
    }
    giant.kind = kKindEmpty;
}

// Works in two stages: unsupported cells fall, then ceiling blocks connected to no bubble break.
// As those blocks were anchors themselves, support is worked out once more after any of them goes.
void CPlayerField::DropUnanchored() {
    grid.ClearFlags();
    AnchorAll();
    const PassResult pass = PopAndDropPass(PassKind::kDropOnly, 0);
    SendSideEffects(0, pass.dropped, 0, pass.dropped > 0);

    // The cells still standing carry anchored marks, which would stop MarkHeldBlocks at its first
    // cell.
    grid.ClearFlags();
    for (int i = 0; i < grid.count; ++i) {
        if ((KindProps(grid.cells[i].kind) & kPropBubble) == 1)
            MarkHeldBlocks(i % grid.width, i / grid.width);
    }
    bool broke = false;
    for (int i = 0; i < grid.count; ++i) {
        BubbleCell& cell = grid.cells[i];
        if (cell.kind != kKindCeilingBlock || cell.flags != 0) continue;
        SpawnBlockBreak(cell);
        cell.kind = kKindEmpty;
        broke = true;
    }
    if (broke) {
        grid.ClearFlags();
        AnchorAll();
        // This last drop is quiet, and its result is not passed on for score or attack.
        PopAndDropPass(PassKind::kDropOnly, 0, true);
    }
}

// Lists the kinds of the neighbours inside the grid and ends the list with 0xFF. A cell with two
// neighbours gives two kinds and then 0xFF, so readers should stop there rather than at a fixed
// length.
CPlayerField::NeighbourKindList CPlayerField::NeighbourKinds(int c, int r) const {
    NeighbourKindList list{};
    int n = 0;
    for (int d : kFloodOrder) {
        int nc, nr;
        if (grid.Neighbour(c, r, d, &nc, &nr)) list.kinds[n++] = static_cast<uint8_t>(grid.At(nc, nr).kind);
    }
    list.kinds[n] = 0xFF;
    return list;
}
