// Test kit for the playfield rules: round maps from readable rows, a counter of Random draws,
// recorders in place of the sound requests, field effects and shooter callbacks, and a reset of
// the match records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "src/base/GameRandom.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CPlayerField.h"
#include "src/play/CRoundMap.h"
#include "src/play/CShooterLink.h"
#include "src/play/CStage.h"

namespace playkit {

// Board characters: '.' empty, colours k b g o r w y p (0-7), '0'-'7' giant parts of that
// colour, '@' colour bomb, 'S' special, 'T' colour-taking, 'P' piercing, 'Q' quad block,
// '#' ceiling block, 'D' bottom-pop, 'U' step-up, 'V' step-down, 'x' outside, '*' random colour.
int KindOfChar(char c);

// Builds the bytes of a round map. Rows list grid cells from column 0; spaces are ignored, so
// shifted rows may be indented. A shifted (even) row has W-1 cells, a full row W.
class MapBuilder {
public:
    explicit MapBuilder(int variant = 2);

    int Width() const { return width_; }
    MapBuilder& Header(uint8_t header);
    MapBuilder& MovingLines(int mode);
    MapBuilder& SpecialStage(int stage);
    // Sequence records without the end byte; the builder adds flag 1 and the end byte 3.
    MapBuilder& Sequence(std::initializer_list<uint8_t> records);
    MapBuilder& Rows(std::initializer_list<const char*> rows);
    // One raw board byte: row r, byte b of that row (b = grid column + 1 on even rows).
    MapBuilder& Byte(int row, int byte, uint8_t value);
    MapBuilder& Positions(int start, std::initializer_list<int> values);
    MapBuilder& Quarter(int column, int row, int quarter);
    MapBuilder& Special(int column, int row, int kind);

    std::vector<uint8_t> Build() const;
    std::unique_ptr<CRoundMap> Load() const;

private:
    uint8_t header_;
    int width_;
    std::vector<uint8_t> sequence_;
    bool hasSequence_ = false;
    std::vector<uint8_t> board_;
    int start_ = 0;
    std::vector<int> positions_;
    std::vector<uint8_t> masks_;
    std::vector<uint8_t> specials_;
};

// Counts the Random draws made since it was made (or last reset), exactly up to 65535: the
// generator runs through all 65536 states in one cycle.
class RandomDrawCounter {
public:
    RandomDrawCounter() : start_(GetRandomState()) {}
    void Reset() { start_ = GetRandomState(); }
    int Draws() const;

private:
    uint16_t start_;
};

struct EffectRecord {
    int id, x, y;
    CPlayerField* field;  // bound effects only
    bool operator==(const EffectRecord&) const = default;
};
struct LineRecord {
    int fromX, fromY, toX, toY;
};

class RecordingEvents : public CFieldEvents {
public:
    RecordingEvents() { SetFieldEvents(this); }
    ~RecordingEvents() override { SetFieldEvents(nullptr); }

    void RequestSE(int id) override { sounds.push_back(id); }
    void SpawnFieldEffect(int id, int x, int y) override { effects.push_back({id, x, y, nullptr}); }
    void SpawnFieldEffectForPlayer(int id, int x, int y, CPlayerField* field) override {
        effects.push_back({id, x, y, field});
    }
    void SpawnLineEffect(int fromX, int fromY, int toX, int toY) override {
        lines.push_back({fromX, fromY, toX, toY});
    }

    int CountSound(int id) const;
    int CountEffect(int id) const;
    std::vector<int> EffectIds() const;
    void Clear() {
        sounds.clear();
        effects.clear();
        lines.clear();
    }

    std::vector<int> sounds;
    std::vector<EffectRecord> effects;
    std::vector<LineRecord> lines;
};

struct GroupScoreCall {
    int n, raisedCap;
    bool operator==(const GroupScoreCall&) const = default;
};

class RecordingShooter : public CShooterLink {
public:
    void AddScore(int points) override { score += points; }
    void AddGroupScore(int n, int raisedCap) override { groupScores.push_back({n, raisedCap}); }
    void AddAttackStock(int amount) override {
        attacks.push_back(amount);
        stock = stock + amount < 0 ? 0 : stock + amount;
    }
    void ReactToEvent(int dropped) override { reactions.push_back(dropped); }
    void StepPositionIndex(int step) override { steps.push_back(step); }
    int GetCharacter() const override { return character; }
    int GetAttackMultiplier() const override { return multiplier; }
    int GetAttackStock() const override { return stock; }
    CShooterLink* GetOpponent() const override { return opponent; }

    int character = 0;
    int multiplier = 16;
    CShooterLink* opponent = nullptr;
    int score = 0;
    int stock = 0;
    std::vector<GroupScoreCall> groupScores;
    std::vector<int> attacks;
    std::vector<int> reactions;
    std::vector<int> steps;
};

// Clears the stage and both fields and sets the stage's game type and course.
void ResetMatch(int gameType, int course = 1);
// Sets up player `player`'s field for the stage's game type on the map (player 2 of a battle
// derives its board from player 1's): origin of the game's layout, grid and pool. 1/0. The
// stage's header fields are the test's to set (ParseMapHeader may draw a number).
int SetUpField(int player, const CRoundMap* map);

// One field update of the rules in the field's order, without the turn step's counting and the
// drawing: walls, resolve countdown, pool, flight, landing, chain, settling, settle motion.
void StepField(CPlayerField& field);

}  // namespace playkit
