// The stage record: what match is being played (game type, course, round set, where the player
// stands), how the current round ended, the battle counters and the match flags; and the round
// control that begins games and areas, loads rounds and runs one frame of play.
#pragma once

#include <cstdint>
#include <memory>

#include "src/play/CRoundMap.h"

class KezArc;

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

constexpr int kCpuOpponents = 10;
constexpr int kBattleStatCount = 40;

// CPU BATTLE: the character of the opponent of round 0-9.
int CpuOpponentCharacter(int round);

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
    int32_t round = 0;  // round in the area or level; CPU BATTLE opponent; 2P BATTLE rounds played
    int32_t lost = 0;
    int32_t cleared = 0;
    int32_t loser = 0;           // battles: the player who lost the round
    int32_t continueAnswer = 0;  // 0 none yet, 1 YES, 2 NO
    int32_t goFlag = 0;
    int32_t captionStatus = 0;
    std::unique_ptr<CRoundMap> roundMap;
    int16_t setsWon[2] = {0, 0};    // rounds won in the current match
    int16_t totalWins[2] = {0, 0};  // rounds won since the game began
    int16_t battleCounter = 0;      // rounds finished in the current match
    int16_t cpuDriven = 0;          // a demo: every battle shooter gets a CPU
    int16_t smallShotFlag = 0;      // the first launcher bubble of the map is -2
    uint8_t collectRule = 0;        // the 2P course with the collect rule
    uint8_t endingSeen = 0;
    uint8_t continueOverlay = 0;
    uint8_t continued = 0;  // after a continue, and in the demos
    uint8_t introCount = 0;
    uint8_t inputAllowed = 0;
    // 2P BATTLE: [c] wins of player 1 with character c, [10 + c] its losses, [20 + c] and
    // [30 + c] the same for player 2.
    int32_t battleStats[kBattleStatCount] = {};
    int32_t aimEnabled = 0;  // from the start banner to the end of the round
    int32_t frameTheme = 0;  // CHALLENGE border frame theme

    int BeginGame();
    int ResetForMode();
    int BeginArea(int newArea);
    int LoadAreaBackground();
    // Round maps come from the data archive.
    int LoadRound(KezArc& archive);
    int LoadRoundMap(KezArc& archive);
    // Board variant, moving-line mode and special stage from the header byte, and the small-shot
    // flag from the first launcher bubble (which may draw once from Random).
    void ParseMapHeader(const CRoundMap& map);
    void NextRound() { round += 1; }
    void NextArea();
    int ClearBattleStats();
    // One frame of play: CPU inputs, shooters, background, fields and HUD in a fixed order.
    void GameStep();
    // The round's caption at the top of the screen (none in 2P BATTLE).
    void DrawRoundLabel();
};

extern CStage g_stage;

// The gameplay scene's flag for a NO on the continue screen; every round start clears it.
extern int32_t g_matchContinueDeclined;

// The round just cleared ends a 1P PUZZLE course: the last round of the last route row, or of
// practice's one area.
bool IsPuzzleAllClear();
// CPU BATTLE and 2P BATTLE, when a round has ended: the stage's loser plays the lose animation,
// the winner the win animation and gets a set won and a total win; a 2P BATTLE round is counted
// in the battle statistics (CountBattleResult); the battle counter + 1.
void SettleBattleRound();
// 2P BATTLE: the round just ended, added to the stage's battle statistics by character.
void CountBattleResult(int loser);

// Start-up and shutdown of the match records: the stage, both fields and both shooters.
void ClearGameWork();
void FreeGameWork();
// A round start: the area (when StartGame begins one) and the round are loaded and the fields
// frozen until the start banner says go. 1, or 0 when a load fails.
int StartGame(KezArc& archive, int newArea);
int RestartRound(KezArc& archive);

// The save-block settings that change the rules or the order of Random draws, as the rules see
// them. A demo replays only what its recording holds, so while a demo runs the pace is 1 and the
// guide is off, whatever the option screen set; the save block itself is never changed.
int RowPushPace();
int GuideLineOption();
void FixRulesForDemo(int on);
