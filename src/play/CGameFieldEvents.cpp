/*
 * Forwards each event to the global function of the same name; the leading :: is essential, since
 * without it each method would find itself and recurse without end.
 */
#include "src/play/CGameFieldEvents.h"

#include "src/base/SoundFrontEnd.h"
#include "src/play/FieldEffect.h"

CGameFieldEvents g_gameFieldEvents;

void CGameFieldEvents::RequestSE(int id) {
    ::RequestSE(id);
}

void CGameFieldEvents::SpawnFieldEffect(int id, int x, int y) {
    ::SpawnFieldEffect(id, x, y);
}

void CGameFieldEvents::SpawnFieldEffectForPlayer(int id, int x, int y, CPlayerField* field) {
    ::SpawnFieldEffectForPlayer(id, x, y, field);
}

void CGameFieldEvents::SpawnLineEffect(int fromX, int fromY, int toX, int toY) {
    ::SpawnLineEffect(fromX, fromY, toX, toY);
}
