// The 128 moving objects of one field. Spawns take the lowest free object and do nothing when
// all are in use; nothing is allocated.
#pragma once

#include "src/play/MovingBubble.h"

class CPlayerField;

constexpr int kPoolSize = 128;

class CBubblePool {
public:
    MovingBubble objects[kPoolSize];
    CPlayerField* owner = nullptr;

    void Reset(CPlayerField* field);
    MovingBubble* FindFree();
    // The per-frame motion of every object, in index order.
    void Update();
    void RemoveShots();
    void ReleaseHeld();
    // Every object's picture, in index order; the giant break's drawing also moves it.
    void Draw();

private:
    void UpdateShot(MovingBubble& m);
    void UpdateAttack(MovingBubble& m);
    void UpdateCollect(MovingBubble& m);
};

// A shot's straight step of one update: the place it leaves is kept, then it moves its speed
// along its angle, each axis truncated. The aiming guide flies its trace with the same step.
void StepShot(MovingBubble& m);
