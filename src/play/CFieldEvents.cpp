/*
 * Holds the one current receiver of field events. The pointer starts at a sink that ignores
 * everything and never becomes null, so callers can use FieldEvents() without a check.
 */
#include "src/play/CFieldEvents.h"

namespace {

class CSilentFieldEvents final : public CFieldEvents {
public:
    void RequestSE(int) override {}
    void SpawnFieldEffect(int, int, int) override {}
    void SpawnFieldEffectForPlayer(int, int, int, CPlayerField*) override {}
    void SpawnLineEffect(int, int, int, int) override {}
};

CSilentFieldEvents s_silent;
CFieldEvents* s_events = &s_silent;

}  // namespace

CFieldEvents& FieldEvents() {
    return *s_events;
}

void SetFieldEvents(CFieldEvents* events) {
    s_events = events ? events : &s_silent;
}
