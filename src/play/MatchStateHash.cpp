/*
 * Sums the match state into one 64-bit number by feeding chosen fields, in a fixed order, through
 * a running hash. HashMatchState adds the Random state and the stage, then for each player in the
 * match the field, the shooter and the CPU player; the Add helpers break these down to cells,
 * movers and effects. The order and the choice of fields are part of the result, so two sums
 * compare only when both were made with the same lists.
 */
#include "src/play/MatchStateHash.h"

#include <initializer_list>

#include "src/base/GameRandom.h"
#include "src/play/CCpuPlayer.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"

namespace {

// FNV-1a over the values one at a time, so padding and pointers never enter the sum.
class Fnv {
public:
    // Each value is widened to 64 bits with its sign and fed as eight bytes, lowest first. The sum
    // therefore depends neither on the machine's byte order nor on a field's width: -1 counts the
    // same from 16 bits as from 32.
    void Add(int64_t value) {
        uint64_t v = static_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            hash_ = (hash_ ^ (v & 0xFF)) * 0x100000001B3ull;
            v >>= 8;
        }
    }
    void Add(std::initializer_list<int64_t> values) {
        for (int64_t v : values) Add(v);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Animation and swing values are in the sum, and the drawing code advances them, so two runs agree
// only if they have also drawn the cells equally often. The swing's direction and side are left
// out; drawing derives them from swingAngle.
void AddCell(Fnv& h, const BubbleCell& c) {
    h.Add({c.kind,      c.frame,      c.frameTimer,   c.x,
           c.y,         c.knockX,     c.knockY,       c.radius,
           c.flags,     c.takeColour, c.chainPending, c.centreOffset,
           c.motion,    c.pivotX,     c.pivotY,       c.scaleX,
           c.scaleY,    c.grey,       c.swingRequest, c.swinging,
           c.swingStep, c.swingAngle, c.hopping,      c.hoverPhase,
           c.glowStep,  c.phase});
    for (int q = 0; q < 4; ++q) h.Add({c.quarterCounter[q], c.quarterContent[q]});
}

void AddMover(Fnv& h, const MovingBubble& m) {
    h.Add(m.type);
    // Clearing a mover resets only its type and speed. What else a free one holds is left over
    // from earlier use and must not count.
    if (m.type == kMoverFree) return;
    h.Add({m.speed, m.x, m.y, m.prevX, m.prevY, m.vy, m.angle, m.counter, m.delay, m.targetCol, m.targetRow,
           m.startX, m.startY, m.hold, m.targetCell});
    AddCell(h, m.cell);
}

void AddField(Fnv& h, const CPlayerField& f) {
    h.Add({f.player,          f.layout,           f.turnFinished,   f.fieldState,     f.stateCounter,
           f.resolveFlag,     f.resolveCountdown, f.chainDelay,     f.chainSize,      f.chainStep,
           f.shotFinished,    f.settleRequest,    f.shotsSincePush, f.totalShots,     f.shotsPerPush,
           f.landingColumn,   f.landingRow,       f.poppedFlag,     f.rowsPushed,     f.warning,
           f.shakeX,          f.greySweep,        f.greySweepSpeed, f.receiptFlag,    f.risingCount,
           f.attacksReceived, f.droppedCount,     f.collectPending, f.collectFlights, f.roundRobin});
    // The count goes in before the cells, so grids of different sizes differ even where their
    // cells agree.
    h.Add(f.grid.count);
    for (int i = 0; i < f.grid.count; ++i) AddCell(h, f.grid.cells[i]);
    // Movers are added by their place in the pool: the same bubbles in other places give another
    // sum.
    for (const MovingBubble& m : f.pool.objects) AddMover(h, m);
}

void AddShooter(Fnv& h, const CShooter& s) {
    h.Add({s.score,         s.frameCounter,   s.launcherX, s.shotTimer,     s.framesSinceShot,
           s.nextBubbleAge, s.character,      s.aim,       s.positionIndex, s.launcherOffset,
           s.moveState,     s.continuesDigit, s.bigAttack, s.attackStock,   s.attackMultiplier,
           s.idleFrames,    s.guideFlag,      s.aimState,  s.introRunning,  s.idleAnimCounter,
           s.shotCounter,   s.aimSoundCounter});
    AddCell(h, s.current);
    AddCell(h, s.next);
    for (const CharacterActor& a : s.actors)
        h.Add({a.state, a.requested, a.pending, a.frame, a.frameTimer, a.yield, a.offsetX, a.offsetY});
    h.Add({s.actorCounters[0], s.actorCounters[1]});
    for (const SpriteEffect& e : s.spriteEffects) {
        // The flag is added for unused effects too, so that it matters which place is taken; their
        // remaining values are stale and skipped.
        h.Add(e.active);
        if (e.active) h.Add({e.fade, e.speed, e.slot, e.x, e.y, e.part.left, e.part.top});
    }
    // The effect pool: the side drawing's particles, which draw Random.
    for (const EffectParticle& p : s.effectPool) {
        h.Add(p.state);
        // As with the sprite effects, a resting particle counts by its state alone.
        if (!p.state) continue;
        h.Add({p.variant, p.age, p.lifetime, p.x, p.y, p.speed, p.vspeed, p.drift, p.angle, p.angleStep,
               p.size, p.floor, p.spin[0], p.spin[1], p.scale[0], p.scale[1], p.frame});
    }
}

void AddCpu(Fnv& h, const CCpuPlayer& c) {
    h.Add({c.state, c.output, c.angle, c.fireDelay, c.fallback.angle, c.match.angle, c.match.count});
}

}  // namespace

uint64_t HashMatchState() {
    Fnv h;
    const CStage& s = g_stage;
    // Two matches that look alike but have drawn a different number of random values differ from
    // here on.
    h.Add(GetRandomState());
    h.Add({s.anotherSet,     s.gameType,     s.course,       s.boardVariant,  s.specialStage,
           s.movingLineMode, s.frameCounter, s.depth,        s.area,          s.round,
           s.lost,           s.cleared,      s.loser,        s.goFlag,        s.setsWon[0],
           s.setsWon[1],     s.totalWins[0], s.totalWins[1], s.battleCounter, s.smallShotFlag,
           s.collectRule,    s.continued,    s.introCount,   s.inputAllowed,  s.aimEnabled});
    // Outside the battles the second side takes no part, and what an earlier match left in it must
    // not change the sum.
    const int players = IsBattleType(s.gameType) ? 2 : 1;
    for (int p = 0; p < players; ++p) {
        AddField(h, g_playerField[p]);
        AddShooter(h, g_shooter[p]);
        AddCpu(h, g_cpuPlayer[p]);
    }
    return h.Value();
}
