// The game's answer to the playfield rules' requests: sounds go to the sound front end, field
// effects to the effect tasks. The start-up installs it with SetFieldEvents(&g_gameFieldEvents).
#pragma once

#include "src/play/CFieldEvents.h"

class CGameFieldEvents final : public CFieldEvents {
public:
    void RequestSE(int id) override;
    void SpawnFieldEffect(int id, int x, int y) override;
    void SpawnFieldEffectForPlayer(int id, int x, int y, CPlayerField* field) override;
    void SpawnLineEffect(int fromX, int fromY, int toX, int toY) override;
};

extern CGameFieldEvents g_gameFieldEvents;
