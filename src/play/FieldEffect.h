// Playfield effects: short animations over the fields (bursts, sparks, rings and shards of popped
// bubbles, score digits, ripples, puffs, bomb beams, smoke), started by number at a point and
// forgotten. Each effect is a task of the game task list that draws itself once per update
// through the draw calls and removes itself when its animation is over; nothing waits for one.
//
// An effect's record lives in its task's work buffer. The spawner and the effect's init set every
// field its update reads. Effects draw from the in-game texture set; in the 16-bit build every
// picture lies one slot higher, which is why the slots are named in one place (FieldEffect.cpp).
#pragma once

#include <cstdint>

#include "src/base/CGameTaskList.h"

class CPlayerField;

enum : int32_t {
    kFieldEffectCount = 66,  // ids 0..65; 0 and 9..14 do not exist
    kFieldEffectLayer = 117,
    kFieldEffectPriority = 16,
    kFieldEffectGroup = 0,
    kFieldEffectEnd = 255,  // an update's result that ends the effect
    kBeamTrailCount = 64,
    kBeamTrailPoints = 14,
};

// Effect ids by bubble colour kind 0-7, used by the popping code.
extern const int PopEffectIdTable[8][2];  // pop ring, pop shards
extern const int SparkEffectIdTable[8];
extern const int BurstEffectIdTable[8];  // the giant bubble of that colour

// Per-family data, in the record after its common fields.
struct FieldEffectBound {  // ids 45, 46, 65: these two words come first
    CPlayerField* field;
    int32_t rowsPushed;
};
struct FieldEffectBurst {
    int32_t rayAngle[10];  // 20-bit
};
struct FieldEffectSpark {
    int32_t offsetX, offsetY;  // px
    int32_t speedX, speedY;    // px a frame; y in quarter px
};
struct FieldEffectPopMark {
    int32_t digit;  // 1..5: the mark reads digit x 10
    int32_t alpha;
};
struct FieldEffectScore {
    int32_t count;  // digits, lowest first
    int16_t digit[8], x[8], y[8], speed[8];
};
struct FieldEffectShards {
    int16_t offsetX[5], offsetY[5];  // 1/16 px
    int16_t speedX[5], speedY[5];    // 1/128 px a frame
    int8_t twinkle[3];               // 0 idle, 1..10 the frames of a twinkle
    int16_t twinkleX[3], twinkleY[3];
};
struct FieldEffectPuffs {
    int32_t offsetX[3], offsetY[3];  // 1/16 px
    int32_t direction[3];            // EffectDirTable entry
};
struct FieldEffectBeam {
    int16_t targetX, targetY;    // px
    int16_t stepX, stepY;        // 1/16 px a frame
    int32_t travelX, travelY;    // 1/16 px
    int16_t headX[3], headY[3];  // the head 1, 2 and 3 frames back, 1/16 px
    int32_t signA, signB;
    int32_t trail;  // the BeamTrail in use
};
struct FieldEffectBox {
    int16_t slot, width, height, alpha;
    int16_t left, top, right, bottom;
};
struct FieldEffectColourTake {
    FieldEffectBox left, right;
    int16_t middle[4];
};
struct FieldEffectComet {
    int16_t fromX, fromY, toX, toY;
    int16_t trailX[8], trailY[8];
    int32_t angle;
};
struct FieldEffectSmoke {
    int32_t offsetX[3], offsetY[3];  // quarter px
    int32_t alpha[3];
};
struct FieldEffectGlows {
    int32_t keepAlive;  // the owner sets it each update to keep the glows
    int32_t angle[3], speed[3];
};

struct FieldEffect {
    using Init = void (FieldEffect::*)();
    using Update = int32_t (FieldEffect::*)();

    int32_t id;
    int32_t t;     // 0 at spawn, +1 after every update that does not end the effect
    int16_t x, y;  // px from the screen centre (ids 23-27: 1/16 px; id 28: y is a number)
    int32_t layer;
    Update update;
    union {
        FieldEffectBound bound;
        FieldEffectBurst burst;
        FieldEffectSpark spark;
        FieldEffectPopMark popMark;
        FieldEffectScore score;
        FieldEffectShards shards;
        FieldEffectPuffs puffs;
        FieldEffectBeam beam;
        FieldEffectColourTake colourTake;
        FieldEffectComet comet;
        FieldEffectSmoke smoke;
        FieldEffectGlows glows;
    };

    void Move(int dx, int dy);
    // A bound effect keeps to its bubble: 27 px down per row the field pushed since last time.
    // 1 when it moved.
    int FollowRowPush();

    void BindDefaultField();
    void InitBurst();
    void InitSparks();
    void InitPopMark();
    void InitScorePopup();
    void InitPopShards();
    void InitLaunchPuff();
    void InitBeam();
    void InitColourTake();
    void InitSweep();
    void InitSideFlash();
    void InitScatter();

    int32_t UpdateBurst();
    int32_t UpdateSparks();
    int32_t UpdatePopMark();
    int32_t UpdateScorePopup();
    int32_t UpdatePopRing();
    int32_t UpdatePopShards();
    int32_t UpdateRipple();
    int32_t UpdateWobble();
    int32_t UpdateLaunchPuff();
    int32_t UpdateBeam();
    int32_t UpdateFlash();
    int32_t UpdateColourTake();
    int32_t UpdateSweep();
    int32_t UpdateSideFlash();
    int32_t UpdateScatter();

    // The beam's ribbon strip from its trail, at the given alpha; 1.
    int DrawQuadChain(int alpha);
};

static_assert(sizeof(FieldEffect) <= static_cast<size_t>(CGameTaskList::kWorkSize),
              "an effect lives in its task's work buffer");

// The ribbon history of one beam, too big for the work buffer: four lists of corner points
// (screen px), quad i drawn through the i-th point of each list.
struct BeamTrailPoint {
    float x, y;
};
struct BeamTrail {
    BeamTrailPoint corner[4][kBeamTrailPoints];
    BeamTrailPoint a, b;          // the newest corner pair
    BeamTrailPoint lastA, lastB;  // the pair before
    BeamTrailPoint last;          // the last centre point
    int32_t headAngle;            // 20-bit
};
// 64 for the whole game, taken round-robin: a 65th live beam shares the oldest one's.
extern BeamTrail g_beamTrails[kBeamTrailCount];

// Starts effect id at (x, y), px from the screen centre; null (nothing started) for an id
// without an update or when the task cannot be made.
FieldEffect* SpawnFieldEffect(int id, int x, int y);
// The same, bound to the field for ids 45, 46 and 65 (other ids are not bound).
FieldEffect* SpawnFieldEffectForPlayer(int id, int x, int y, CPlayerField* field);
// A colour bomb's beam (id 50) from one point to the other, reaching it in 20 frames.
FieldEffect* SpawnLineEffect(int fromX, int fromY, int toX, int toY);

// The task procedure of every effect: 1 (delete) once the update returns 255.
int32_t FieldEffectTask(CKezTaskNode* node, int32_t arg);

// The 20-bit direction of p - q, clockwise from straight up (0 up, 2^18 right, 2^19 down).
int AngleBetweenPoints(int px, int py, int qx, int qy);
// Unit vectors x 4096, 9 degrees apart: entry 0 points down the screen, 10 right, 20 up, 30 left.
int EffectDirX(int k);
int EffectDirY(int k);
