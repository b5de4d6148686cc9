// The stage record: what match is being played. For now only the fields that the playfield
// rules read; round control comes with the match scene.
#pragma once

#include <cstdint>
#include <memory>

#include "src/play/CRoundMap.h"

enum GameType : int32_t {
    kGame1PPuzzle = 0,
    kGameCpuBattle = 1,
    kGame2PBattle = 2,
    kGameChallenge = 3,
};

inline bool IsBattleType(int gameType) {
    return gameType == kGameCpuBattle || gameType == kGame2PBattle;
}
inline bool IsPuzzleType(int gameType) {
    return gameType == kGame1PPuzzle || gameType == kGameChallenge;
}

struct CStage {
    int32_t anotherSet = 0;  // 0 normal round set, 1 alternate
    int32_t gameType = kGame1PPuzzle;
    int32_t course = 0;
    int32_t boardVariant = 0;    // 0-2 from the map header
    int32_t specialStage = -1;   // -1 none, else 0-15
    int32_t movingLineMode = 0;  // 0-2
    int32_t frameCounter = 0;    // frames since the round was loaded
    int32_t depth = 0;           // 1P PUZZLE route-map row, CHALLENGE level
    int32_t area = 0;
    int32_t round = 0;
    std::unique_ptr<CRoundMap> roundMap;
    int16_t smallShotFlag = 0;  // the first launcher bubble of the map is -2
    uint8_t collectRule = 0;    // the 2P course with the collect rule

    // Board variant, moving-line mode and special stage from the header byte, and the small-shot
    // flag from the first launcher bubble (which may draw once from Random).
    void ParseMapHeader(const CRoundMap& map);
};

extern CStage g_stage;
