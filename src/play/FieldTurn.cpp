// A field's round: its layout, the per-frame update, and the turn bookkeeping around each shot
// (shots per row push, the warning shake, attack receipts, losing, clearing, the grey sweep);
// and the grid's row push and bottom-row rules.
#include <array>

#include "kezlib/KezReport.h"
#include "src/base/GameRandom.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CMatchView.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooterLink.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"

namespace {

// Passed to KezErrorReportF as the source name in error reports.
constexpr const char* kSource = "src\\CPlayerField";

enum : int { kSoundRowPush = 13, kSoundAttackArrives = 11, kSoundPuzzleLost = 41, kSoundBlockFalls = 36 };

// Shots between pushes before the colours are added, by the row-push pace.
constexpr int kShotsPerPushBase[4] = {4, 3, 2, 2};
// CPU BATTLE: opponents whose colour count counts twice.
constexpr bool kDoubledColours[kCpuOpponents] = {true,  true, true,  false, true,
                                                 false, true, false, true,  false};
// Bit k set lets kind k be drawn for the new row: 94 has bits 1, 2, 3, 4 and 6, 222 adds bit 7,
// 254 is 1 to 7 and 255 also allows kind 0.
constexpr uint32_t kCpuNewRowMask[kCpuOpponents] = {94, 222, 254, 254, 222, 254, 255, 254, 254, 222};
// Applied after the time cut below, at a battle row push; the count Init computes is not limited
// by it.
constexpr int kBattleShotsFloor = 3;
constexpr int kFramesPerShotLess = 1800;

constexpr int kReceiptColumns = 7;
constexpr int kMaxReceipt = 7;
// Attack stock counts sixteenths of a bubble, so a full row of seven costs 112.
constexpr int kWholeRowStock = 16 * kMaxReceipt;

// How a receipt arrives: in random columns, in columns that carry on from the last receipt, as a
// pushed row, or as a pushed row at seven bubbles and in random columns below that.
enum : uint8_t { kDeliverRandom = 0, kDeliverRoundRobin = 1, kDeliverRow = 2, kDeliverRowWhenFull = 3 };

struct AttackPattern {
    uint8_t delivery;
    uint8_t kinds[kReceiptColumns];  // 44: a colour present on the receiver's board
};

constexpr AttackPattern kAll(uint8_t delivery, uint8_t kind) {
    return {delivery, {kind, kind, kind, kind, kind, kind, kind}};
}

// Two patterns per attacking character: A for an even count of receipts, B for an odd one.
constexpr AttackPattern kAttackPatterns[10][2] = {
    {{0, {1, 4, 6, 2, 7, 3, 5}}, {0, {38, 34, 38, 32, 38, 34, 38}}},
    {{1, {6, 2, 1, 4, 1, 2, 6}}, {1, {1, 4, 6, 2, 6, 4, 1}}},
    {kAll(2, 44), kAll(2, 44)},
    {kAll(0, 44), kAll(0, 44)},
    {{0, {38, 4, 4, 6, 6, 1, 1}}, {0, {7, 7, 6, 6, 2, 2, 38}}},
    {{0, {38, 34, 34, 32, 34, 34, 38}}, {0, {38, 4, 2, 1, 3, 6, 38}}},
    {kAll(0, 34), kAll(0, 34)},
    {kAll(3, 44), kAll(3, 44)},
    {{0, {4, 6, 2, 4, 6, 2, 4}}, {0, {2, 4, 6, 2, 4, 6, 2}}},
    {{0, {0, 1, 0, 4, 0, 6, 0}}, {0, {0, 4, 0, 6, 0, 1, 0}}},
};

// For n = 1..7 bubbles, every 7-bit column mask with n bits set, in ascending order.
struct ColumnMasks {
    // The groups lie end to end: first[n] is where the masks of n bubbles start and count[n] how
    // many there are. The seven groups need 127 entries together; index 0 of first and count stays
    // zero.
    std::array<uint8_t, 128> masks{};
    std::array<int, kMaxReceipt + 1> first{};
    std::array<int, kMaxReceipt + 1> count{};
};

constexpr ColumnMasks MakeColumnMasks() {
    ColumnMasks t;
    int at = 0;
    for (int n = 1; n <= kMaxReceipt; ++n) {
        t.first[n] = at;
        for (int m = 0; m < 128; ++m) {
            int bits = 0;
            for (int b = 0; b < kReceiptColumns; ++b) bits += (m >> b) & 1;
            if (bits == n) t.masks[at++] = static_cast<uint8_t>(m);
        }
        t.count[n] = at - t.first[n];
    }
    return t;
}
constexpr ColumnMasks kColumnMasks = MakeColumnMasks();
static_assert(kColumnMasks.count[1] == 7 && kColumnMasks.count[3] == 35 && kColumnMasks.count[7] == 1);

// One counter for both fields: two warned fields shake roughly, not exactly, in step.
int s_shakeCounter = 0;

// Picks the row of kFieldLayouts. Puzzle uses the board variant itself as the row, the two battle
// types take a pair of rows by the low bit of side, and other types share row 2.
int LayoutRow(int gameType, int variant, int side) {
    switch (gameType) {
        case kGame1PPuzzle:
            return variant;
        case kGameCpuBattle:
            return 3 + (side & 1);
        case kGame2PBattle:
            return 5 + (side & 1);
        default:
            return 2;
    }
}

// Guards the per-opponent tables; a round outside them gets the default mask and no colour
// doubling.
bool IsCpuOpponent(int round) {
    return round >= 0 && round < kCpuOpponents;
}

uint32_t NewRowMask() {
    if (g_stage.gameType == kGameCpuBattle)
        return IsCpuOpponent(g_stage.round) ? kCpuNewRowMask[g_stage.round] : 222;
    if (!g_stage.anotherSet) return 222;
    return g_stage.collectRule ? 94 : 254;
}

}  // namespace

// Init leaves the counter alone because both fields share it.
void ResetFieldShake() {
    s_shakeCounter = 0;
}

// The first two values are the grid origin Init copies; the next two are the same point divided by
// 16, as in -4336 / 16 = -271, so change them together.
const FieldLayout kFieldLayouts[7] = {
    {-4336, -2944, -271, -184, 544, 384}, {-2800, -2944, -175, -184, 352, 384},
    {-2032, -2944, -127, -184, 256, 384}, {-4608, -2944, -288, -184, 256, 392},
    {512, -2944, 32, -184, 256, 392},     {-4608, -2944, -288, -184, 256, 392},
    {512, -2944, 32, -184, 256, 392},
};

// Returns 1 when the field is ready and 0 on failure. Only an unknown board variant is refused
// before anything is written; a failing grid or frame leaves the field partly reset.
int CPlayerField::Init(int p, int gameType, int boardVariant, int side, const CRoundMap* map) {
    const int w = CRoundMap::ColumnsOfVariant(boardVariant);
    if (w == 0) {
        KezErrorReportF(kSource, __LINE__, "board variant %d has no grid\n", boardVariant);
        return 0;
    }
    player = p;
    layout = LayoutRow(gameType, boardVariant, side);
    originX = kFieldLayouts[layout].originX;
    originY = kFieldLayouts[layout].originY;
    width = w;
    height = kGridRows;
    // Every word of the last round's turn goes: a chain still armed or a settle still pending
    // when that round ended would otherwise pop and count a shot on the new board.
    turnFinished = 0;
    stateCounter = 0;
    resolveFlag = resolveCountdown = 0;
    chainDelay = chainSize = chainStep = 0;
    shotFinished = settleRequest = 0;
    shotsSincePush = totalShots = 0;
    landingColumn = landingRow = touchedColumn = touchedRow = 0;
    poppedFlag = 0;
    rowsPushed = 0;
    warning = shakeX = 0;
    greySweep = greySweepSpeed = 0;
    receiptFlag = risingCount = 0;
    attacksReceived = droppedCount = 0;
    collectPending = collectFlights = 0;
    roundRobin = 0;
    trajectory.done = 0;
    trajectory.pointCount = 0;
    if (!grid.Setup(this, boardVariant, map)) return 0;
    pool.Reset(this);
    if (!MatchView().BindFrame(*this)) return 0;
    // Has to come after grid.Setup, since the count depends on the colours and the lowest row of
    // the new board.
    shotsPerPush = ComputeShotsPerPush();
    return 1;
}

// Base by pace, plus one per colour on the board, plus one for a low board. Pace 2 with four
// colours and a bubble in row 11 gives 2 + 1 + 4 = 7. RowPushPace must stay within 0 to 3.
int CPlayerField::ComputeShotsPerPush() const {
    const int pace = RowPushPace();
    int colours = CountBits(grid.ColoursPresent());
    if (g_stage.gameType == kGameCpuBattle && IsCpuOpponent(g_stage.round) && kDoubledColours[g_stage.round])
        colours *= 2;
    const int lowBoard = (pace == 2 && grid.LowestOccupiedRow() >= 11) ? 1 : 0;
    return kShotsPerPushBase[pace] + lowBoard + colours;
}

// The turn is updated before the shots, so a shotFinished raised while stepping them is counted at
// the next update.
void CPlayerField::Update() {
    walls.Clear();
    // Holds for one update only: UpdateTurn raises it again when the countdown runs out.
    resolveFlag = 0;
    UpdateTurn();
    StepShotRules();
    MatchView().DrawPool(*this);
    grid.UpdateCellMotion();
    MatchView().DrawStageFrame(*this);
    MatchView().DrawCellsAndBacking(*this);
}

void CPlayerField::StepShotRules() {
    pool.Update();
    PushStageWalls();
    grid.PushQuadBlockWalls();
    grid.PushStepBlockWalls();
    StepShots();
    ResolveLanding();
    ChainPop(0);
    SettleShot();
}

// Only the first call of a round names the loser, so if both fields fail, the one that got here
// first has lost.
void CPlayerField::Lose() {
    if (!g_stage.lost) {
        g_stage.lost = 1;
        g_stage.loser = player;
        // In 1/256 row per update: one more row turns grey every 8 updates.
        greySweepSpeed = 32;
        warning = 0;
        shotsSincePush = 0;
    }
    if (g_stage.gameType == kGame1PPuzzle) FieldEvents().RequestSE(kSoundPuzzleLost);
}

// Counts a finished shot, pushes a row when due, then either ends the turn or starts a receipt.
// With a receipt, turnFinished waits until its bubbles have risen and the bottom row has been
// checked.
void CPlayerField::UpdateTurn() {
    if (resolveCountdown != 0 && --resolveCountdown == 0) resolveFlag = 1;

    bool receiptDue = false;
    if (shotFinished) {
        shotsSincePush += 1;
        totalShots += 1;
        shotFinished = 0;
        // The turn ends with a receipt when attack is owed, else the field is ready.
        auto endTurn = [&] {
            // 16 is one whole bubble; a smaller remainder stays owed and does not hold up the
            // turn.
            if (shooter && shooter->GetAttackStock() >= 16) {
                receiptDue = true;
            } else {
                turnFinished = 1;
            }
        };
        if (grid.CheckBottomRow()) {
            Lose();
        } else if (const int d = shotsPerPush - shotsSincePush; d == 0) {
            // Raised before PushRow, which reads its parity to decide which rows are shifted.
            rowsPushed += 1;
            warning = 0;
            shotsSincePush = 0;
            if (grid.PushRow(nullptr)) {
                Lose();
                FieldEvents().RequestSE(kSoundRowPush);
            } else {
                // Recomputed after the push because the new row can change the colours present and
                // the lowest row.
                shotsPerPush = ComputeShotsPerPush();
                if (IsBattleType(g_stage.gameType)) {
                    // Battles speed up with time: 9 shots at frame 5400 become 9 - 3 = 6, and at
                    // frame 12600 the result 2 is lifted to 3.
                    shotsPerPush -= g_stage.frameCounter / kFramesPerShotLess;
                    if (shotsPerPush < kBattleShotsFloor) shotsPerPush = kBattleShotsFloor;
                }
                endTurn();
                FieldEvents().RequestSE(kSoundRowPush);
            }
        } else {
            // With 7 shots per push, the fifth shot starts the weak shake, the sixth the strong
            // one, and the seventh pushes.
            if (d == 1) warning = 2;
            if (d == 2) warning = 1;
            endTurn();
        }
    }

    if (IsPuzzleType(g_stage.gameType) && grid.IsEmpty()) {
        g_stage.cleared = 1;
        pool.ReleaseHeld();
    }
    UpdateShake();
    UpdateGreySweep();
    if (receiptDue) ReceiveAttack();
    // The bottom row is judged only once nothing is rising, so the arrived bubbles count towards
    // losing.
    if (receiptFlag && risingCount == 0) {
        if (grid.CheckBottomRow()) {
            Lose();
        } else {
            receiptFlag = 0;
            turnFinished = 1;
        }
    }
}

void CPlayerField::UpdateShake() {
    if (warning == 0) {
        shakeX = 0;
        return;
    }
    s_shakeCounter += 1;
    // Over ten counts the offset is positive at 0, 1, 2, 5 and 6 and negative at the other five,
    // which makes an uneven rattle around the centre.
    const int m = s_shakeCounter % 10;
    const int s = warning == 1 ? 16 : 32;
    shakeX = (m <= 2 || m == 5 || m == 6) ? s : -s;
}

// Greys the rows whose 256 mark was crossed in this update. At speed 32 the eighth update goes
// from 224 to 256 and calls GreyRows(0, 0), the bottom row; the ninth calls GreyRows(1, 0), an
// empty range.
void CPlayerField::UpdateGreySweep() {
    const int before = greySweep;
    greySweep += greySweepSpeed;
    if (greySweep >= 256) grid.GreyRows(before >> 8, (greySweep >> 8) - 1);
}

// Turns owed stock into at most seven bubbles. Expects at least 16 in stock, as UpdateTurn checks;
// without a valid attacker the turn just ends and the stock stays.
void CPlayerField::ReceiveAttack() {
    const int stock = shooter ? shooter->GetAttackStock() : 0;
    const CShooterLink* attacker = shooter ? shooter->GetOpponent() : nullptr;
    const int character = attacker ? attacker->GetCharacter() : -1;
    if (character < 0 || character >= 10) {
        turnFinished = 1;
        return;
    }
    // A stock of 40 gives 2 bubbles; 32 is paid below and 8 stays owed.
    const int n = stock >> 4 < kMaxReceipt ? stock >> 4 : kMaxReceipt;
    // Whole-row deliveries do not raise attacksReceived, so they do not switch between A and B.
    const AttackPattern& pattern = kAttackPatterns[character][attacksReceived & 1];
    int kinds[kReceiptColumns];
    for (int i = 0; i < kReceiptColumns; ++i) {
        kinds[i] =
            pattern.kinds[i] == kKindRandomColour ? RandomBitOf(grid.ColoursPresent()) : pattern.kinds[i];
    }
    const bool wholeRow =
        pattern.delivery == kDeliverRow || (pattern.delivery == kDeliverRowWhenFull && n == 7);
    if (wholeRow && n == kMaxReceipt) {
        rowsPushed += 1;
        int row[8];
        // A whole row ignores the pattern's kinds and draws a present colour for each of eight
        // columns.
        for (int& kind : row) kind = RandomBitOf(grid.ColoursPresent());
        if (grid.PushRow(row)) {
            Lose();
        } else {
            // Paid only when the push did not lose the round. Nothing rises here, so the turn ends
            // at once.
            shooter->AddAttackStock(-kWholeRowStock);
            turnFinished = 1;
        }
        return;
    }
    if (pattern.delivery == kDeliverRandom || pattern.delivery == kDeliverRowWhenFull) {
        // Scales a 15-bit random number to the group: for n = 3, 35 * 16384 >> 15 gives index 17
        // of 0 to 34.
        const int index = (kColumnMasks.count[n] * Random()) >> 15;
        const int mask = kColumnMasks.masks[kColumnMasks.first[n] + index];
        for (int i = 0; i < kReceiptColumns; ++i) {
            if (mask & (1 << i)) SpawnAttackBubble(i, kinds[i]);
        }
    } else if (pattern.delivery == kDeliverRoundRobin) {
        for (int j = 0; j < n; ++j) {
            // Both j and roundRobin advance, so columns go in steps of two: from 0 they are 0, 2,
            // 4, 6, 1, 3, 5. Seven is odd, so no column repeats within a receipt.
            const int column = (roundRobin + j) % kReceiptColumns;
            SpawnAttackBubble(column, kinds[column]);
            roundRobin += 1;
        }
    } else {
        // A whole row is owed only once the stock reaches seven bubbles.
        turnFinished = 1;
        return;
    }
    shooter->AddAttackStock(-16 * n);
    FieldEvents().RequestSE(kSoundAttackArrives);
    receiptFlag = 1;
    // UpdateTurn holds the turn open until this is back at 0.
    risingCount = n;
    attacksReceived += 1;
}

// Fills row 0 with new bubbles in battle, moves every row down by one and builds a fresh row 0.
// Null kinds means random colours. The caller must have raised rowsPushed already; returns 1 when
// the bottom row then loses the round.
int CBubbleGrid::PushRow(const int* kinds) {
    CPlayerField& field = *owner;
    const bool battle = IsBattleType(g_stage.gameType);
    const bool oddCount = (field.rowsPushed & 1) != 0;
    const int w = width;
    if (battle) {
        const uint32_t mask = NewRowMask();
        for (int c = 0; c < w; ++c) {
            BubbleCell& cell = At(c, 0);
            int kind = cell.kind;
            // A giant bubble's part already in row 0 is kept, so the push does not cut the giant
            // in two.
            if (KindClass(kind) != kClassGiantPart) kind = (kinds && c < 8) ? kinds[c] : RandomBitOf(mask);
            // A shifted row has one cell less, so its last column lies outside the board.
            if (oddCount && c == w - 1) kind = kKindOutside;
            BubbleCell::Init(cell, &field, CellX(c, oddCount), CellY(0), kind);
            cell.chainPending = 0;
        }
    }
    // Runs from the bottom up so each row is copied before it is overwritten. Only y changes: a
    // row keeps its sideways shift as it moves.
    for (int r = height - 2; r >= 0; --r) {
        for (int c = 0; c < w; ++c) {
            BubbleCell& below = At(c, r + 1);
            below = At(c, r);
            below.y += kCellPitchY;
        }
    }
    // Row 0 is now shifted when the count is even.
    for (int c = 0; c < w; ++c) {
        int kind = battle ? kKindCeilingBlock : kKindEmpty;
        if (!oddCount && c == w - 1) kind = kKindOutside;
        BubbleCell& cell = At(c, 0);
        BubbleCell::Init(cell, &field, CellX(c, !oddCount), CellY(0), kind);
        cell.chainPending = 0;
    }
    ReleaseLowBlocks();
    // Called for its drops, with the verdict ignored: bubbles that lose their hold are dropped
    // next, and only what is still in the bottom row after that decides the loss.
    CheckBottomRow();
    field.DropUnanchored();
    const int lost = CheckBottomRow();
    field.pool.ReleaseHeld();
    return lost;
}

// Both judges and changes the row: kinds with rule 0x100 lose the round, those with 0x200 are
// dropped. The scan goes on after a loss, and several drops request one sound.
int CBubbleGrid::CheckBottomRow() {
    CPlayerField& field = *owner;
    int lost = 0;
    bool fell = false;
    for (int c = 0; c < width; ++c) {
        BubbleCell& cell = At(c, height - 1);
        const uint32_t rule = KindProps(cell.kind) & kPropBottomRule;
        if (rule == 0x100) lost = 1;
        if (rule == 0x200 && field.DropCell(cell, 0)) fell = true;
    }
    if (fell) FieldEvents().RequestSE(10);
    return lost;
}

void CBubbleGrid::ReleaseLowBlocks() {
    constexpr int kBlockRow = 11;
    if (kBlockRow >= height) return;
    for (int c = 0; c < width; ++c) {
        BubbleCell& cell = At(c, kBlockRow);
        if (cell.kind != kKindQuadBlock && cell.kind != kKindStepUp && cell.kind != kKindStepDown) continue;
        // Spawned before the cell is emptied, while it still holds the block's kind.
        owner->SpawnReleasedCell(cell);
        cell.kind = kKindEmpty;
        FieldEvents().RequestSE(kSoundBlockFalls);
    }
}

// Rows count up from the bottom, 0 being the lowest. Returns 1 without greying anything once the
// range is past the top; in a sweep of one row at a time, row 0 of the grid is therefore left as
// it is.
int CBubbleGrid::GreyRows(int from, int to) {
    if (from >= height - 1 || to >= height) return 1;
    for (int r = height - 1 - from; r >= height - 1 - to; --r) {
        for (int c = 0; c < width; ++c) At(c, r).grey = 1;
    }
    return 0;
}
