/*
 * Runs a player's launcher one frame at a time: it scrolls the launcher, waits for the field,
 * fires, turns the aim and picks the character's animation state. SetupForRound has to come first,
 * because it ties the shooter to its field and map. A turn is a cycle over field->fieldState: Fire
 * starts a shot, PollFieldReady notices its end and reopens play once the launcher stands still,
 * and PrepareNextBubble then refills the next slot. Animation changes are either set directly or
 * requested by priority and applied later. In battle modes each shooter also writes to its
 * opponent.
 */
#include "src/play/CShooter.h"

#include "src/base/GameRandom.h"
#include "src/base/PlayerInput.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CMatchView.h"
#include "src/play/CharacterArt.h"
#include "src/play/CPlayerField.h"
#include "src/play/CRoundMap.h"
#include "src/play/CStage.h"
#include "src/play/CellKind.h"

CShooter g_shooter[2];

namespace {

enum : int {
    kSoundFire = 0,  // + the player index
    kSoundAim = 12,
    kSoundPiercingShot = 15,
    kSoundAttackSmall = 20,
    kSoundAttackMedium = 21,
    kSoundAttackBig = 22,
    kSoundLauncherStep = 35,
};

constexpr int kFramesSinceShotAtStart = 216000;
constexpr int kShotOriginAbove = 1280;
constexpr int kNextSpotAcross = 848;
constexpr int kNextSpotAbove = 960;
constexpr int kLauncherSpeed = 53;
constexpr int kAutoFireFrames = 540;
constexpr int kChallengeAutoFireFrames = 2700;
constexpr int kIdleAnimFrames = 120;
constexpr int kBombAfterShots = 10;

// Indexed by handicap 0 to 4 in two-player battles. The entry for handicap 2, which is 16, equals
// the multiplier used in every other case.
constexpr int16_t kAttackMultipliers[5] = {8, 12, 16, 24, 32};

// The attack voice by 2 x character + the big-attack flag.
constexpr int kAttackVoices[20] = {73, 73, 71, 72, 71, 72, 71, 72, 70, 71,
                                   71, 72, 71, 72, 71, 72, 72, 73, 71, 72};
constexpr int kFirstVoice = 69;
constexpr int kPlayer2VoiceShift = 21;
constexpr int kPlayer2EffectShift = 11;

int Abs(int v) {
    return v < 0 ? -v : v;
}

}  // namespace

// The first matching rule wins: battle modes draw from the colours on the player's own grid, then
// a continued game whose field has taken exactly ten shots with poppedFlag clear gets a colour
// bomb, and only then is the map asked.
int NextBubbleColour(const CShooter& shooter, const CRoundMap* map, int shotIndex) {
    CBubbleGrid& grid = shooter.field->grid;
    if (IsBattleType(g_stage.gameType)) return RandomBitOf(grid.ColoursPresent());
    const CPlayerField& first = g_playerField[0];
    if (g_stage.continued && first.totalShots == kBombAfterShots && !first.poppedFlag) return kKindColourBomb;
    // Zero or more is a fixed kind from the map. -1, also used when there is no map, draws from
    // the reachable colours, and -2 draws the same way but shifts the result into the small kinds.
    const int r = map ? GetMapShotColour(*map, shotIndex) : -1;
    if (r >= 0) return r;
    return RandomBitOf(grid.ReachableColours()) + (r == -2 ? kKindSmallFirst : 0);
}

// The field must be linked before any colour is drawn from its grid, and the launcher values must
// be set before PlaceLauncher derives the other points from them. A return of 0 stops halfway,
// before the actors, attack stock and effect pool are reset.
int CShooter::SetupForRound(CPlayerField* f, int p, const CRoundMap* m, int introRequest) {
    g_lastShotKind = -1;
    characterAtRoundStart = character;
    frameCounter = 0;
    aim = 0;
    field = f;
    map = m;
    player = p;
    field->shooter = this;

    int currentKind, nextKind;
    // Both battle players start with the same two bubbles, so player 0 has to be set up before
    // player 1.
    if (IsBattleType(g_stage.gameType) && p == 1) {
        currentKind = g_shooter[0].current.kind;
        nextKind = g_shooter[0].next.kind;
    } else {
        currentKind = NextBubbleColour(*this, m, 0);
        nextKind = NextBubbleColour(*this, m, 1);
    }
    BubbleCell::Init(current, field, 0, 0, currentKind);
    current.frameTimer = -2;
    BubbleCell::Init(next, field, 0, 0, nextKind);

    positionCount = static_cast<int16_t>(m ? m->GetPositionCount() : 0);
    moveState = -1;
    launcherDelta = 0;
    firstDelta = 0;
    // Without launcher positions the offset and launcherDelta stay 0, so the launcher rests at
    // baseX and never holds up PollFieldReady.
    if (positionCount > 0) {
        positionIndex = static_cast<int16_t>(m->GetStartIndex());
        launcherOffset = static_cast<int16_t>(m->GetPosition(positionIndex));
    } else {
        positionIndex = 0;
        launcherOffset = 0;
    }
    launcherY = kLauncherY;
    baseX = static_cast<int16_t>(field->width * 256);
    PlaceLauncher();

    shotTimer = 0;
    framesSinceShot = kFramesSinceShotAtStart;
    nextBubbleAge = 0;
    field->fieldState = kFieldPlay;

    if (!MatchView().LoadCharacter(*this)) return 0;

    const CharacterTable& table = CharacterTableOf(character);
    for (int i = 0; i < 2; ++i) {
        actors[i] = CharacterActor{};
        actors[i].state = i == 0 ? table.actor0Start : table.actor1Start;
        actors[i].yield = static_cast<uint8_t>(ActorYields(character, actors[i].state));
    }
    for (SpriteEffect& e : spriteEffects) e.active = 0;
    attackStock = 0;

    const bool handicapped = g_stage.gameType == kGame2PBattle && handicap >= 0 && handicap < 5;
    attackMultiplier = handicapped ? kAttackMultipliers[handicap] : 16;

    // Every character starts from an empty pool: a shatter of the last round must not linger.
    ClearEffectPool();

    idleFrames = -1;
    guideFlag = 0;
    idleBefore = 0;
    introRunning = static_cast<int16_t>(introRequest);
    aimState = aimStateBefore = kAimFree;
    if (introRequest) {
        // A continued game skips the entrance but still raises introCount, because
        // CStage::GameStep keeps the CPU's input at zero until that count is nonzero.
        if (g_stage.continued) {
            introRunning = 0;
            g_stage.introCount += 1;
        } else {
            MatchView().StartIntroCutIn(*this);
        }
    }
    bigAttack = 0;
    return 1;
}

void CShooter::Update() {
    uint32_t in = g_playerInputWord[player & 1];
    input = in;
    UpdateLauncherScroll();
    // The raw word is already stored in input, so this mask affects only the shoot, aim and idle
    // handling of this frame.
    if (!g_stage.inputAllowed) in = 0;
    // The next slot is refilled ahead of the shoot test, so a shot on the very frame the field
    // opens already passes a fresh kind on to current.
    if (PollFieldReady()) PrepareNextBubble();

    if (field->fieldState == kFieldPlay && !introRunning) {
        // After a turn the timer reads 0 on the first open frame and grows by one on each frame
        // without a shot, so outside Challenge the launcher fires by itself on the 541st such
        // frame.
        const bool timeUp = (shotTimer >= kAutoFireFrames && g_stage.gameType != kGameChallenge) ||
                            shotTimer >= kChallengeAutoFireFrames;
        if (timeUp || (in & kInputShoot)) {
            Fire();
        } else {
            shotTimer += 1;
        }
    }

    // Reactions left in pending by the other player are weighed first, so the danger requests that
    // follow have to compete with them.
    SettleActorRequests();
    UpdateDangerReactions();
    if (g_stage.goFlag) {
        // SetAnimState zeroes the counter whenever actor 0 changes state, so the long idle needs
        // more than 120 counted frames of unbroken idling after go.
        if (idleAnimCounter > kIdleAnimFrames && actors[0].state == kActorIdle)
            SetAnimState(0, kActorIdleLong);
        if (actors[0].state == kActorIdle && !introRunning) idleAnimCounter += 1;
    }

    // The aim is updated even with an empty word, so that the actor turns back to idle when the
    // aim keys are released or blocked.
    UpdateAim(g_stage.inputAllowed && g_stage.aimEnabled ? in : 0);
    MatchView().DrawSide(*this);
    UpdateIdleCounter(in);

    frameCounter += 1;
    if (nextBubbleAge != -1) nextBubbleAge += 1;
}

// totalShots + 1 is the index of the bubble after current: with three shots taken, current holds
// index 3 and this draws index 4.
void CShooter::PrepareNextBubble() {
    next.kind = NextBubbleColour(*this, map, field->totalShots + 1);
    SetAnimState(1, kActorNewBubble);
    nextBubbleAge = 0;
}

void CShooter::UpdateDangerReactions() {
    // CheckDanger answers -1 once bubbles hang in row 10 or lower.
    const bool ownDanger = field->CheckDanger() == -1;
    const bool opponentDanger =
        IsBattleType(g_stage.gameType) && opponent && opponent->field && opponent->field->CheckDanger() == -1;
    // A player's own danger hides the opponent's, so with both boards low both characters look
    // worried.
    if (ownDanger) {
        RequestAnimState(0, kActorWorried);
    } else if (opponentDanger) {
        RequestAnimState(0, kActorGlad);
    } else {
        // Set directly, since a request for idle could be refused by the priority test while the
        // glad or worried state is in force.
        if (actors[0].state == kActorGlad || actors[0].state == kActorWorried) SetAnimState(0, kActorIdle);
        RequestAnimState(0, kActorIdle);
    }
}

// Current takes over next.kind at once, while next keeps its old kind until PrepareNextBubble
// runs; nextBubbleAge is -1 in between, which also stops Update from counting it.
void CShooter::Fire() {
    g_lastShotKind = current.kind;
    StartShot();
    field->LaunchShot(current.kind, shotOriginX, shotOriginY, aim - 0x40000);
    int sound = kSoundFire + (player & 1);
    if (current.kind == kKindPiercing) {
        sound = kSoundPiercingShot;
    } else if (g_stage.smallShotFlag && KindClass(current.kind) == kClassSmall) {
        sound = kSoundFire;
    }
    FieldEvents().RequestSE(sound);
    framesSinceShot = 0;
    shotTimer = 0;
    nextBubbleAge = -1;
    BubbleCell::Init(current, field, 0, 0, next.kind);
    current.frameTimer = -2;
    if (shotCounter < kMaxShotCounter) shotCounter += 1;
}

// turnFinished must be cleared along with the state change: a flag left from the previous turn
// would make the next PollFieldReady end this shot immediately.
void CShooter::StartShot() {
    field->turnFinished = 0;
    field->fieldState = kFieldShotFlying;
    field->stateCounter = 0;
}

// Ending a turn takes at least two calls: one moves from flying to turn over and returns 0, and a
// later one reopens play and returns 1.
int CShooter::PollFieldReady() {
    if (field->fieldState == kFieldShotFlying && field->turnFinished) {
        field->fieldState = kFieldTurnOver;
        field->stateCounter = 0;
        return 0;
    }
    if (field->fieldState == kFieldTurnOver) {
        field->stateCounter += 1;
        // Update scrolls the launcher before polling, so launcherDelta is this frame's movement,
        // and play stays closed until a frame passes without any.
        if (field->stateCounter >= 0 && launcherDelta == 0) {
            field->fieldState = kFieldPlay;
            shotTimer = 0;
            return 1;
        }
    }
    return 0;
}

void CShooter::PlaceLauncher() {
    launcherX = baseX + launcherOffset;
    shotOriginX = launcherX;
    shotOriginY = launcherY - kShotOriginAbove;
    // The next bubble waits to the right of the launcher for player 0 and to the left for player
    // 1.
    nextSpotX = launcherX + (player == 0 ? kNextSpotAcross : -kNextSpotAcross);
    nextSpotY = launcherY - kNextSpotAbove;
}

void CShooter::UpdateLauncherScroll() {
    if (positionCount > 0) {
        const int target = map ? map->GetPosition(positionIndex) : 0;
        const int old = launcherOffset;
        int offset = old;
        // The last step is cut to land exactly on the target: from 0 to 120 the offsets run 53,
        // 106, 120.
        if (offset < target) offset = offset + kLauncherSpeed < target ? offset + kLauncherSpeed : target;
        if (offset > target) offset = offset - kLauncherSpeed > target ? offset - kLauncherSpeed : target;
        launcherOffset = static_cast<int16_t>(offset);
        launcherDelta = static_cast<int16_t>(offset - old);
        // Movement is recognised from the delta, so the stop is seen one call after the target is
        // reached. In the move from 0 to 120, moveState reads 1, 2, 3 after the three moving
        // calls, then -3 after the fourth, because the stepping below runs in the same call.
        if (launcherDelta != 0 && moveState == -1) {
            moveState = 0;
            firstDelta = launcherDelta;
        } else if (launcherDelta == 0 && moveState >= 0) {
            moveState = -2;
        }
    }
    PlaceLauncher();
    if (positionCount > 0) {
        if (moveState >= 0) {
            moveState += 1;
        } else if (moveState < -1) {
            moveState -= 1;
        }
    }
}

// Up swings the aim towards the centre and Down away from it, and either one overrides the
// sideways keys. From the centre to a limit takes 60 full steps of 4096 or 240 fine ones of 1024.
// The resulting state then drives the actor and the sound.
void CShooter::UpdateAim(uint32_t in) {
    aimStateBefore = aimState;
    int a = aim;
    int d = 0;
    bool turned = false;  // Up or Down changed the aim
    int state = kAimFree;
    if (in & kInputUp) {
        if (a > 0) {
            d = -kAimStep;
            a -= kAimStep;
            // Stops the swing from crossing the centre: from 5120, Up gives 1024, and the next
            // step would give -3072 but is held at 0.
            if (a < 0) {
                a = 0;
                state = kAimCentred;
            }
            turned = true;
        } else if (a < 0) {
            d = kAimStep;
            a += kAimStep;
            if (a > 0) {
                a = 0;
                state = kAimCentred;
            }
            turned = true;
        } else {
            state = kAimCentred;
        }
    } else if (in & kInputDown) {
        if (a > 0) {
            d = kAimStep;
            a += kAimStep;
            if (a >= kAimLimit) {
                a = kAimLimit;
                state = kAimAtRightLimit;
            }
            turned = true;
        } else if (a < 0) {
            d = -kAimStep;
            a -= kAimStep;
            if (a <= -kAimLimit) {
                a = -kAimLimit;
                state = kAimAtLeftLimit;
            }
            turned = true;
        } else {
            // At dead centre Down has no side to swing to, so the aim stays put and the switch
            // below leaves actor and sound alone.
            state = kAimSwingAtCentre;
        }
    } else {
        // The steps add up, so Left with Right cancels out and a full key with a fine key in the
        // same direction moves 5120.
        if (in & kInputLeft) d -= kAimStep;
        if (in & kInputRight) d += kAimStep;
        if (in & kInputSmallLeft) d -= kAimFineStep;
        if (in & kInputSmallRight) d += kAimFineStep;
        a += d;
        if (a >= kAimLimit) {
            a = kAimLimit;
            state = kAimAtRightLimit;
        } else if (a <= -kAimLimit) {
            a = -kAimLimit;
            state = kAimAtLeftLimit;
        }
    }
    const bool moved = turned || (in & (kInputLeft | kInputRight | kInputSmallLeft | kInputSmallRight)) != 0;

    switch (state) {
        case kAimFree:
            if (d > 0) {
                RequestAnimState(0, kActorAimRight);
            } else if (d < 0) {
                RequestAnimState(0, kActorAimLeft);
            } else {
                ReturnActorToIdle();
            }
            // While the aim turns, the sound is requested on counts divisible by four. A fine key
            // resets the count, so each frame of fine movement sounds.
            if (in & (kInputSmallLeft | kInputSmallRight)) aimSoundCounter = 0;
            if (d != 0 && aimSoundCounter % 4 == 0 && moved) FieldEvents().RequestSE(kSoundAim);
            aimSoundCounter += 1;
            break;
        case kAimCentred:
            ReturnActorToIdle();
            if (aimStateBefore != kAimCentred && moved) FieldEvents().RequestSE(kSoundAim);
            break;
        case kAimAtRightLimit:
        case kAimAtLeftLimit: {
            const bool right = state == kAimAtRightLimit;
            // Resting at a limit without a key gives the same state with d at 0, so the direction
            // test separates pushing against the limit from standing there. Pushing sounds only on
            // the frame of arrival.
            if (right ? d > 0 : d < 0) {
                RequestAnimState(0, right ? kActorAimRight : kActorAimLeft);
                aimSoundCounter = 0;
                if (aimStateBefore != state && moved) FieldEvents().RequestSE(kSoundAim);
            } else {
                ReturnActorToIdle();
                if (d != 0) FieldEvents().RequestSE(kSoundAim);
            }
            break;
        }
        default:
            break;
    }
    aimState = state;
    aim = a;
}

void CShooter::ReturnActorToIdle() {
    if (actors[0].state == kActorAimRight || actors[0].state == kActorAimLeft) SetAnimState(0, kActorIdle);
}

void CShooter::FreezeField() {
    // Freezing replaces the flying state, so PollFieldReady will not report the end of this shot;
    // the next bubble has to be drawn here or it would keep the kind already handed to current.
    if (field->fieldState == kFieldShotFlying) PrepareNextBubble();
    field->fieldState = kFieldFrozen;
}

void CShooter::ReleaseField() {
    field->fieldState = kFieldPlay;
}

void CShooter::PlayWinAnimation() {
    SetAnimState(0, kActorWon);
}

void CShooter::PlayLoseAnimation() {
    SetAnimState(0, kActorLost);
}

void CShooter::AddScore(int points) {
    // Summed in 64 bits so that a large bonus reaches the cap instead of overflowing.
    const int64_t total = static_cast<int64_t>(score) + points;
    score = total > kMaxScore ? kMaxScore : static_cast<int32_t>(total);
}

void CShooter::AddGroupScore(int n, int raisedCap) {
    // The cap applies to both the score and the effect: a group of 25 counts as 17, or as 20 with
    // raisedCap.
    const int cap = raisedCap ? 20 : 17;
    if (n > cap) n = cap;
    AddScore(PowerOfTwoMin2(n));
    FieldEvents().SpawnFieldEffect(28, field->originX + launcherX, n);
}

// A positive amount is an attack arriving from the opponent, with sound; a negative one only works
// the stock off, so 10 less 30 leaves 0.
void CShooter::AddAttackStock(int amount) {
    if (!IsBattleType(g_stage.gameType)) return;
    const int64_t total = static_cast<int64_t>(attackStock) + amount;
    attackStock = total < 0 ? 0 : (total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total));
    if (amount <= 0) return;
    // Whole bubbles decide the sound: 16 to 63 sixteenths is small, 64 to 111 medium, 112 and more
    // big, and less than 16 stays silent.
    const int u = amount >> 4;
    int sound = -1;
    uint8_t big = 0;
    if (u >= 7) {
        sound = kSoundAttackBig;
        big = 1;
    } else if (u >= 4) {
        sound = kSoundAttackMedium;
        big = 1;
    } else if (u >= 1) {
        sound = kSoundAttackSmall;
    }
    // The flag goes to the opponent as the sender of the attack, whose PlayCharacterCue picks the
    // voice by it. A small attack clears it again.
    if (opponent) opponent->bigAttack = big;
    if (sound >= 0) FieldEvents().RequestSE(sound);
}

void CShooter::ReactToEvent(int dropped) {
    if (dropped == 0) return;
    if (IsBattleType(g_stage.gameType)) {
        RequestAnimState(0, dropped >= 7 ? kActorBigReaction : kActorSmallReaction);
        // Goes into pending rather than requested, so the opponent's own SettleActorRequests
        // decides whether the hit outranks what that actor is doing.
        if (opponent) opponent->actors[0].pending = kActorHit;
    } else {
        RequestAnimState(0, kActorSmallReaction);
    }
}

// Only the index changes here; UpdateLauncherScroll glides the launcher there over the next
// frames. A step past either end is clamped, and if the index stays the same there is no sound.
void CShooter::StepPositionIndex(int step) {
    if (positionCount <= 0) return;
    int index = positionIndex + step;
    if (index < 0) index = 0;
    if (index > positionCount - 1) index = positionCount - 1;
    if (index == positionIndex) return;
    positionIndex = static_cast<int16_t>(index);
    FieldEvents().RequestSE(kSoundLauncherStep);
}

void CShooter::PlayCharacterCue(int id) const {
    if (id == -1) {
        const int c = character >= 0 && character < 10 ? character : 0;
        // Character 3 with a big attack reads entry 7, voice 72, which becomes 93 for player 2.
        id = kAttackVoices[2 * c + (bigAttack ? 1 : 0)];
    }
    if (player == 1) id += id >= kFirstVoice ? kPlayer2VoiceShift : kPlayer2EffectShift;
    FieldEvents().RequestSE(id);
}

void CShooter::SetAnimState(int actor, int s) {
    CharacterActor& a = actors[actor & 1];
    s = Abs(s);
    // Repeating the current state must not restart its animation, and a plain idle must not cut
    // short the long one.
    if (s == 0 || s == a.state || (s == kActorIdle && a.state == kActorIdleLong)) return;
    a.state = static_cast<int8_t>(s);
    a.frameTimer = -2;
    a.yield = static_cast<uint8_t>(ActorYields(character, s));
    a.offsetX = a.offsetY = 0;
    if ((actor & 1) == 0) {
        actorCounters[0] = actorCounters[1] = 0;
        idleAnimCounter = 0;
    }
}

// A negative state is stored as its positive value without any priority test, replacing whatever
// was requested before.
void CShooter::RequestAnimState(int actor, int s) {
    CharacterActor& a = actors[actor & 1];
    if (s < 0) {
        a.requested = static_cast<int8_t>(-s);
        return;
    }
    const int p = ActorPriority(character, s);
    // A request must outrank the current state, unless that state yields, in which case any
    // priority passes this first test.
    if (p <= ActorPriority(character, a.state) && !a.yield) return;
    const int pRequested = ActorPriority(character, a.requested);
    // Among requests made before the next application the higher priority stays, and a tie goes to
    // the newcomer only if the current state yields.
    if (p < pRequested || (p == pRequested && !a.yield)) return;
    a.requested = static_cast<int8_t>(s);
}

// A pending state that outranks the current one replaces the request without comparing the two.
// Pending is cleared either way, so a hit that loses is dropped rather than played late.
void CShooter::SettleActorRequests() {
    for (CharacterActor& a : actors) {
        if (ActorPriority(character, a.pending) > ActorPriority(character, a.state)) a.requested = a.pending;
        a.pending = 0;
    }
}

void CShooter::ApplyActorRequests() {
    for (int i = 0; i < 2; ++i) {
        const int s = actors[i].requested;
        // Cleared before the set, so a request counts for one application only and has to be made
        // again to persist.
        actors[i].requested = 0;
        if (s != 0) SetAnimState(i, s);
    }
}
