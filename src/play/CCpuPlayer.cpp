/*
 * Plays one shooter as a state machine that Update advances once a frame: wait for the field to be
 * in play, sweep the angles, choose one, turn to it, pause, fire, then wait for play to resume.
 * The sweep simulates a few angles per frame and keeps two running bests, match and fallback,
 * which BeginTurn resets for each shot. The angle field is first the sweep position and then the
 * target, and the steering follows it in both roles, so the launcher already turns during the
 * search.
 */
#include "src/play/CCpuPlayer.h"

#include <cmath>

#include "src/base/GameMath.h"
#include "src/base/GameRandom.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CellKind.h"

CCpuPlayer g_cpuPlayer[2];

namespace {

// By 2 x character + 1 when the board reaches below row 8.
constexpr CpuLevel kCpuLevels[20] = {
    {3, 0, 1, 0, 10}, {3, 1, 0, 0, 10}, {1, 0, 1, 0, 60}, {1, 1, 0, 0, 60}, {2, 1, 1, 1, 30},
    {2, 1, 0, 1, 30}, {1, 0, 0, 2, 30}, {1, 0, 0, 2, 30}, {2, 0, 1, 0, 30}, {2, 1, 1, 0, 30},
    {2, 1, 1, 0, 30}, {2, 1, 0, 0, 30}, {1, 1, 0, 1, 60}, {1, 1, 0, 1, 60}, {2, 1, 1, 1, 10},
    {2, 1, 0, 1, 10}, {2, 1, 0, 0, 60}, {2, 1, 0, 0, 60}, {3, 0, 1, 0, 10}, {3, 1, 0, 0, 10},
};

// A simulated shot flies this far in one step: 60 frames at the launch speed.
constexpr int kSearchReach = 9600;
// Row 12 is the bottom row. It serves as the starting value that any higher landing beats, and as
// the limit from which ConsiderMatch refuses a landing.
constexpr int kNoMatchRow = 12;

int Abs(int v) {
    return v < 0 ? -v : v;
}

int ClampAngle(int a) {
    return a > kAimLimit ? kAimLimit : (a < -kAimLimit ? -kAimLimit : a);
}

}  // namespace

const CpuLevel& CpuLevelFor(int character, int lowestRow) {
    const int c = character >= 0 && character < 10 ? character : 0;
    // Each character has two neighbouring entries: character 4 uses entry 8 while the lowest row
    // is 8 or less, and entry 9 from row 9 on. An empty board gives -1 and so the first entry.
    return kCpuLevels[2 * c + (lowestRow > 8 ? 1 : 0)];
}

uint32_t CpuOutputToInput(int32_t output) {
    uint32_t in = 0;
    if (output & kCpuFire) in |= kInputShoot;
    if (output & kCpuLeft) in |= kInputLeft;
    if (output & kCpuRight) in |= kInputRight;
    return in;
}

CCpuPlayer* CCpuPlayer::Attach(CShooter* shooter) {
    CCpuPlayer& cpu = g_cpuPlayer[shooter->player & 1];
    // Clears everything, level included; starting in kCpuBegin makes BeginTurn set the level
    // before the search reads it.
    cpu = CCpuPlayer{};
    cpu.shooter = shooter;
    cpu.state = kCpuBegin;
    shooter->cpu = &cpu;
    return &cpu;
}

int32_t CCpuPlayer::Update() {
    output = 0;
    const int fieldState = shooter->field->fieldState;
    switch (state) {
        case kCpuBegin:
            BeginTurn();
            break;
        case kCpuSearch:
            if (SearchAngles()) state = kCpuChoose;
            break;
        case kCpuChoose:
            // A match is used only when its count is not zero. If no landing qualified as a
            // fallback either, its angle is still 0.
            angle = match.count != 0 ? match.angle : fallback.angle;
            AddAimNoise();
            state = kCpuTurn;
            break;
        case kCpuTurn:
            // The comparison is exact, so the target must be an angle at which the shooter's
            // turning can stop.
            if (shooter->aim == angle) {
                state = kCpuFireDelay;
                fireDelay = level->fireDelay;
            }
            break;
        case kCpuFireDelay:
            fireDelay -= 1;
            // A delay of 10 fires on the eleventh update. The key is then given again each frame
            // until the field reports the shot flying.
            if (fireDelay < 0) {
                output = kCpuFire;
                if (fieldState == kFieldShotFlying) state = kCpuWait;
            }
            break;
        case kCpuWait:
            if (fieldState == kFieldPlay) state = kCpuBegin;
            break;
        default:
            break;
    }
    if (fieldState != kFieldPlay) {
        // Steering stops after kCpuTurn, which keeps it from overwriting the fire bit.
        output = 0;
    } else if (state <= kCpuTurn) {
        if (angle > shooter->aim) output = kCpuRight;
        if (angle < shooter->aim) output = kCpuLeft;
    }
    return output;
}

void CCpuPlayer::BeginTurn() {
    level = &CpuLevelFor(shooter->character, shooter->field->grid.LowestOccupiedRow());
    candidate = Landing{};
    candidateCount = 0;
    fallback = Best{};
    match = Best{};
    angle = -kAimLimit;
    // Outside play the state stays at kCpuBegin, so the whole setup, with the level taken from the
    // current board, is repeated next frame.
    if (shooter->field->fieldState == kFieldPlay) state = kCpuSearch;
    InitFallbackBest();
    InitMatchBest();
}

// These starting values are thresholds: the angle starts at 0, so a tie cannot win at first. The
// first fallback must land beyond column 1, or above row 12, depending on the criterion.
void CCpuPlayer::InitFallbackBest() {
    if (level->fallbackCriterion == 0) fallback.landing.column = 1;
    if (level->fallbackCriterion == 1) fallback.landing.row = kNoMatchRow;
}

void CCpuPlayer::InitMatchBest() {
    if (level->matchCriterion == 0) match.landing.row = 0;
    if (level->matchCriterion == 1) match.landing.row = kNoMatchRow;
}

int CCpuPlayer::SearchAngles() {
    for (anglesLeft = level->anglesPerFrame; anglesLeft > 0; --anglesLeft) {
        SimulateAngle();
        angle += kCpuAngleStep;
        if (angle > kAimLimit) {
            angle = kAimLimit;
            return 1;
        }
    }
    return 0;
}

void CCpuPlayer::SimulateAngle() {
    CPlayerField& field = *shooter->field;
    const int kind = shooter->current.kind;
    MovingBubble probe;
    // Aim 0 becomes -0x40000, the shot angle for straight up. The probe is moved its full reach at
    // once and FlyShot then works out where that path lands.
    field.InitShot(probe, kind, shooter->shotOriginX, shooter->shotOriginY, angle - 0x40000);
    const double a = AngleToRadians(probe.angle);
    probe.x += TruncToInt(kSearchReach * std::cos(a));
    probe.y += TruncToInt(kSearchReach * std::sin(a));
    const ShotHit* hit = field.FlyShot(probe, CPlayerField::kFlySimulate);
    if (!hit) return;
    candidate.column = static_cast<int16_t>(hit->landColumn);
    candidate.row = static_cast<int16_t>(hit->landRow);
    if (hit->type == kHitBubble) {
        const CPlayerField::NeighbourKindList list = field.NeighbourKinds(hit->landColumn, hit->landRow);
        // The count is completed before any neighbour is judged, because ConsiderMatch compares
        // the total. Judging the same landing again for a second neighbour changes nothing, since
        // ties need a strictly smaller angle.
        candidateCount = 0;
        for (int i = 0; list.kinds[i] != 0xFF; ++i) candidateCount += list.kinds[i] == kind ? 1 : 0;
        for (int i = 0; list.kinds[i] != 0xFF; ++i) {
            const int neighbour = list.kinds[i];
            if (neighbour == kKindColourBomb) {
                ConsiderBombTouch();
            } else if (neighbour == kind || neighbour == kind + kKindGiantPartFirst) {
                ConsiderMatch();
            }
        }
    }
    if (candidate.column != 0) ConsiderFallback();
}

void CCpuPlayer::AddAimNoise() {
    // With even random numbers, mode 1 misses by one step to either side about one time in five
    // each. Mode 2 misses by one to three steps about one time in three each.
    if (level->noiseMode == 1) {
        if (Random() % 5 == 0) {
            angle += kCpuAngleStep;
        } else if (Random() % 4 == 0) {
            angle -= kCpuAngleStep;
        }
    } else if (level->noiseMode == 2) {
        if (Random() % 3 == 0) {
            angle += (Random() % 3 + 1) * kCpuAngleStep;
        } else if (Random() % 2 == 0) {
            angle -= (Random() % 3 + 1) * kCpuAngleStep;
        }
    }
    angle = ClampAngle(angle);
}

void CCpuPlayer::ConsiderFallback() {
    const bool closer = Abs(angle) < Abs(fallback.angle);
    bool take = false;
    if (level->fallbackCriterion == 0) {
        take = candidate.column > fallback.landing.column ||
               (candidate.column == fallback.landing.column && closer);
    } else if (level->fallbackCriterion == 1) {
        take = candidate.row < fallback.landing.row || (candidate.row == fallback.landing.row && closer);
    }
    if (take) TakeFallback();
}

void CCpuPlayer::TakeFallback() {
    fallback.angle = angle;
    fallback.landing = candidate;
}

void CCpuPlayer::ConsiderMatch() {
    // Fewer matching neighbours than the best always loses, but more of them do not win alone:
    // under criterion 0, three neighbours in row 4 do not replace two in row 5.
    if (candidate.row >= kNoMatchRow || match.count > candidateCount) return;
    const bool closer = Abs(angle) < Abs(match.angle);
    bool take = false;
    if (level->matchCriterion == 0) {
        take = candidate.row > match.landing.row || (candidate.row == match.landing.row && closer);
    } else {
        take = candidate.row < match.landing.row || (candidate.row == match.landing.row && closer);
    }
    if (take) TakeMatch();
}

void CCpuPlayer::TakeMatch() {
    match.angle = angle;
    match.landing = candidate;
    match.count = candidateCount;
}
