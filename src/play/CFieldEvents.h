// What the playfield rules ask of the rest of the game besides the shooter: sound requests by id
// and field effects by id at a screen point (whole pixels from the screen centre). The game
// installs the sound front end and the effect pool behind it; tests install recorders.
#pragma once

class CPlayerField;

class CFieldEvents {
public:
    virtual ~CFieldEvents() = default;
    virtual void RequestSE(int id) = 0;
    virtual void SpawnFieldEffect(int id, int x, int y) = 0;
    // Bound to a field so that it follows the field's row pushes.
    virtual void SpawnFieldEffectForPlayer(int id, int x, int y, CPlayerField* field) = 0;
    virtual void SpawnLineEffect(int fromX, int fromY, int toX, int toY) = 0;
};

// The events in use: a silent sink until SetFieldEvents installs another (null restores it).
CFieldEvents& FieldEvents();
void SetFieldEvents(CFieldEvents* events);
