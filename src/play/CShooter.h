// One player's launcher under a playfield: aim, current and next bubble, firing (on Shoot or when
// the shot timer runs out), the launcher's positions, score, attack stock and shot counter, the
// character's two actors and the aiming guide. Two static records exist, one per player.
#pragma once

#include <cstdint>

#include "src/base/GrpSystem.h"
#include "src/play/BubbleCell.h"
#include "src/play/CShooterLink.h"
#include "src/play/MovingBubble.h"

struct ActorFrame;
class CCpuPlayer;
class CPlayerField;
class CRoundMap;

// Input-word bits, keyboard and pad binding together.
enum : uint32_t {
    kInputLeft = 0x10001,
    kInputRight = 0x20002,
    kInputUp = 0x40004,
    kInputDown = 0x80008,
    kInputSmallLeft = 0x100010,
    kInputSmallRight = 0x200020,
    kInputShoot = 0x400040,
    kInputAimKeys = 0x3F003F,  // bindings 0-5
};

constexpr int32_t kAimLimit = 0x3C000;
constexpr int32_t kAimStep = 4096;
constexpr int32_t kAimFineStep = 1024;
constexpr int32_t kLauncherY = 6528;

// Field state words, written by the shooter.
enum : int32_t {
    kFieldPlay = 0,
    kFieldShotFlying = 1,
    kFieldTurnOver = 2,
    kFieldFrozen = 3,
};

// Aim states: what the aim keys did this frame.
enum : int32_t {
    kAimFree = 0,
    kAimSwingAtCentre = 1,
    kAimCentred = 2,
    kAimAtRightLimit = 3,
    kAimAtLeftLimit = 4,
};

// Actor 0 is the character, actor 1 the figure at the launcher.
enum : int {
    kActorRest = 1,
    kActorNewBubble = 2,
    kActorIdle = 3,
    kActorAimRight = 4,
    kActorAimLeft = 5,
    kActorGlad = 6,
    kActorLost = 7,
    kActorHit = 8,
    kActorBigReaction = 9,
    kActorSmallReaction = 10,
    kActorWorried = 11,
    kActorWon = 12,
    kActorIdleLong = 13,
};

struct CharacterActor {
    int16_t frame = 0;
    int16_t frameTimer = -2;  // -2: start the state's first frame at the next step
    uint8_t yield = 0;        // the state lets a request of equal priority in
    int8_t state = 0;
    int8_t requested = 0;
    int8_t pending = 0;
    // The drawing's offset from the actor's place that the character's motions add (1/16 px,
    // as player 1 sees it); a new state starts at the place.
    int32_t offsetX = 0, offsetY = 0;
};

// A fading copy of a drawn picture.
struct SpriteEffect {
    SpritePart part{};
    int32_t fade = 0;  // 0x100000 at the start; the alpha is fade >> 15
    int32_t speed = 0;
    int16_t active = 0;
    int16_t slot = 0;
    int32_t x = 0, y = 0;  // 1/16 px from the screen centre; y is the picture's foot
    int32_t value = 0;
};
constexpr int kSpriteEffectCount = 32;

// One record of the shooter's effect pool, which serves one use at a time: character 5's
// particles (the first 128 records), character 8's confetti, or the pieces of a shatter.
struct EffectParticle {
    uint8_t state = 0;  // 0 free, 1 live, 2 a shatter's released piece
    uint8_t variant = 0;
    int16_t age = 0, lifetime = 0;
    int16_t slot = 0;                  // a shatter piece's picture
    int32_t x = 0, y = 0;              // 1/16 px from the screen centre
    int32_t speed = 0, vspeed = 0;     // per frame
    int32_t drift = 0;                 // confetti: sideways while it falls
    int32_t angle = 0, angleStep = 0;  // 20-bit
    int32_t size = 0;                  // 20 fraction bits
    int32_t floor = 0;                 // confetti: the y it settles on
    int32_t spin[2] = {}, spinDelta[2] = {};
    int32_t scale[2] = {}, scaleDelta[2] = {};
    int32_t frame = 0;
    SpritePart part{};
};
constexpr int kEffectPool128 = 128;
constexpr int kEffectPoolSize = 374;

class CShooter final : public CShooterLink {
public:
    int32_t score = 0;
    CPlayerField* field = nullptr;
    int32_t frameCounter = 0;
    int32_t launcherX = 0, launcherY = 0;
    int32_t shotOriginX = 0, shotOriginY = 0;
    int32_t nextSpotX = 0, nextSpotY = 0;
    int32_t shotTimer = 0;        // frames waited with the field ready
    int32_t framesSinceShot = 0;  // the side drawing's recoil and arrival clock
    int32_t nextBubbleAge = 0;    // -1 from a shot until the field is ready again
    int32_t player = 0;
    int32_t alternateColours = 0;
    int16_t character = 0;
    int16_t characterAtRoundStart = 0;
    int32_t aim = 0;  // 0 straight up; the shot flies at aim - 0x40000
    int16_t positionCount = 0;
    int16_t positionIndex = 0;
    int16_t launcherOffset = 0;
    int16_t launcherDelta = 0;
    int16_t baseX = 0;
    int16_t moveState = -1;  // -1 standing; 0, 1, ... moving; -2, -3, ... since it stopped
    int16_t firstDelta = 0;
    uint32_t input = 0;
    BubbleCell current;
    BubbleCell next;
    CharacterActor actors[2];
    uint8_t continuesDigit = 0;
    uint8_t bigAttack = 0;
    int32_t attackStock = 0;  // sixteenths of an attack bubble owed to this player
    CShooter* opponent = nullptr;
    int32_t actorCounters[2] = {0, 0};
    int32_t aimSoundCounter = 0;
    const CRoundMap* map = nullptr;  // the round's map, owned by the stage
    CCpuPlayer* cpu = nullptr;
    int16_t attackMultiplier = 16;
    int16_t handicap = 0;
    int32_t idleFrames = -1;
    int32_t guideFlag = 0;
    int32_t idleBefore = 0;
    int32_t aimState = kAimFree;
    int32_t aimStateBefore = kAimFree;
    MovingBubble guideTrace;
    int16_t introRunning = 0;
    int32_t idleAnimCounter = 0;
    int32_t shotCounter = 0;
    SpriteEffect spriteEffects[kSpriteEffectCount];
    EffectParticle effectPool[kEffectPoolSize];

    // 1, or 0 when the character's pictures or sounds fail to load.
    int SetupForRound(CPlayerField* field, int player, const CRoundMap* map, int introRequest);
    void Update();
    void UpdateAim(uint32_t in);
    void UpdateLauncherScroll();
    // 1 on the frame the field is ready for the next shot.
    int PollFieldReady();
    void StartShot();
    void Fire();
    void FreezeField();
    void ReleaseField();
    void PlayWinAnimation();
    void PlayLoseAnimation();

    // The aiming guide.
    void UpdateIdleCounter(uint32_t in);
    void DrawGuideLine();
    void calcLastTickClock();

    // The actors' state machine: a set takes effect at once, a request by priority.
    void SetAnimState(int actor, int state);
    void RequestAnimState(int actor, int state);
    void SettleActorRequests();
    // Puts each actor's requested state in force, as the side drawing does when it steps them.
    void ApplyActorRequests();
    // A character sample: -1 the attack voice; ids from 69 are voices, lower ids effects.
    void PlayCharacterCue(int id) const;

    // The player's side of the screen, once a frame: the launcher, the current and the next
    // bubble, the lamp, and the actors, which step their frames and take their requested states
    // here. The game's view follows it with the copies, the countdown and the particles.
    void DrawSide();
    void StepActorFrame(int actor);
    // Takes the first free copy (none free: nothing happens); 1 when one was taken.
    int SpawnSpriteEffect(const SpritePart& part, int slot, int x, int y, int value, int fadeSpeed);
    void DrawSpriteEffects();
    void ClearEffectPool();
    void UpdateEffectPool128();
    void UpdateEffectPool374();
    // Character 8's confetti: the first free record, seven draws of Random. 1 when one was taken.
    int SpawnEffectParticle(int x, int y, int speed, int drift, int floor);
    // The layers L - 1, L, L + 1 of the side drawing: L is 52 in play, 107 once the round has
    // ended, 128 under the continue screen.
    int SideLayer() const;

    // The HUD.
    void DrawScore();
    void DrawAttackStock();
    void DrawHurryCountdown();

    // The character's entrance before a CPU round: a task plays it; its end raises the stage's
    // intro count.
    void StartIntroCutIn();

    void AddScore(int points) override;
    void AddGroupScore(int n, int raisedCap) override;
    void AddAttackStock(int amount) override;
    void ReactToEvent(int dropped) override;
    void StepPositionIndex(int step) override;
    int GetCharacter() const override { return character; }
    int GetAttackMultiplier() const override { return attackMultiplier; }
    int GetAttackStock() const override { return attackStock; }
    CShooterLink* GetOpponent() const override { return opponent; }

private:
    // The launcher at its offset from the base, and the shot's origin and the next bubble's spot
    // with it.
    void PlaceLauncher();
    void PrepareNextBubble();
    void ReturnActorToIdle();
    void UpdateDangerReactions();

    // The side drawing's parts.
    void DrawLauncher();
    void DrawCurrentBubble();
    void DrawNextBubble();
    void DrawLauncherLamp();
    void DrawActor(int actor);
    // The character's own motions for actor 0; true when it chose the frame itself.
    bool MoveActor(int actor);
    void BeginActorFrame(int actor, const ActorFrame& frame);
    void SpawnParticle128(int x, int y);
    void UpdateShatter();
};

// The kind of a new launcher bubble: shot index 0 is the round's first bubble, the bubble offered
// after the field has taken n shots is n + 1.
int NextBubbleColour(const CShooter& shooter, const CRoundMap* map, int shotIndex);

constexpr int kMaxScore = 99999999;
constexpr int kMaxShotCounter = 999;

extern CShooter g_shooter[2];
