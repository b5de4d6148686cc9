/*
 * Holds the state of a whole game and drives it round by round. StartGame and RestartRound load a
 * round: the background is chosen, the map opened and its header parsed, then each field is
 * initialised and its shooter set up on it, and the fields stay frozen. GameStep then advances one
 * frame, with CPU input first, then shooters, then fields, and the drawing woven in between. The
 * stage owns the round map while the shooters only point to it, so those pointers are cleared
 * before the map is released.
 */
#include "src/play/CStage.h"

#include <cstdlib>

#include "kezlib/KezReport.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/play/CCpuPlayer.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CMatchView.h"
#include "src/play/CPlayerField.h"
#include "src/play/CharacterArt.h"
#include "src/play/CShooter.h"

CStage g_stage;
int32_t g_matchContinueDeclined = 0;

namespace {

constexpr const char* kSource = "src\\CStage";

constexpr int kCpuOpponentCharacters[kCpuOpponents] = {3, 6, 1, 7, 2, 5, 8, 4, 9, 0};
constexpr int kFrameThemes = 29;
enum : int { kSoundMovingLines = 44 };

// While set, it overrides the player's saved options in RowPushPace and GuideLineOption.
// ClearGameWork does not touch it, so it lasts until FixRulesForDemo(0).
int s_demoRules = 0;

// The CPU's output stands in for the player's keys.
void FeedCpuInput(int player) {
    CCpuPlayer* cpu = g_shooter[player].cpu;
    g_playerInputWord[player] = cpu ? CpuOutputToInput(cpu->Update()) : 0;
}

}  // namespace

int CpuOpponentCharacter(int round) {
    return round >= 0 && round < kCpuOpponents ? kCpuOpponentCharacters[round] : 0;
}

int RowPushPace() {
    if (s_demoRules) return 1;
    const int pace = g_saveBlock.rowPushPace;
    // The saved value is clamped to 0 to 3, so callers can rely on that range whatever the save
    // block holds.
    return pace < 0 ? 0 : (pace > 3 ? 3 : pace);
}

int GuideLineOption() {
    return s_demoRules ? 0 : (g_saveBlock.guideLine ? 1 : 0);
}

void FixRulesForDemo(int on) {
    s_demoRules = on ? 1 : 0;
}

// The last round has to be reached at the final depth of the course: depth 0 for course 0, depth 5
// for courses 1 and 2.
bool IsPuzzleAllClear() {
    constexpr int kLastRound = 4, kLastDepth = 5;
    if (g_stage.gameType != kGame1PPuzzle || g_stage.round != kLastRound) return false;
    if (g_stage.course == 0) return g_stage.depth == 0;
    return (g_stage.course == 1 || g_stage.course == 2) && g_stage.depth == kLastDepth;
}

// Reads g_stage.loser, which must be set beforehand. Each call adds a win, so it may run only once
// per round.
void SettleBattleRound() {
    const int loser = g_stage.loser & 1;
    const int winner = 1 - loser;
    g_shooter[loser].PlayLoseAnimation();
    g_shooter[winner].PlayWinAnimation();
    g_stage.setsWon[winner] += 1;
    g_stage.totalWins[winner] += 1;
    if (g_stage.gameType == kGame2PBattle) CountBattleResult(loser);
    g_stage.battleCounter += 1;
}

void CountBattleResult(int loser) {
    const int first = g_shooter[0].character;
    const int second = g_shooter[1].character;
    if (first < 0 || first >= kCharacterCount || second < 0 || second >= kCharacterCount) return;
    // Entries 0 to 9 count player 1's wins by character and 10 to 19 the losses; 20 to 39 do the
    // same for player 2. If player 1 loses with character 3 against character 5, entries 13 and 25
    // go up.
    g_stage.battleStats[first + (loser == 0 ? 10 : 0)] += 1;
    g_stage.battleStats[20 + second + (loser == 1 ? 10 : 0)] += 1;
}

void ClearGameWork() {
    g_stage = CStage{};
    for (CPlayerField& field : g_playerField) field = CPlayerField{};
    for (CShooter& shooter : g_shooter) shooter = CShooter{};
    for (CCpuPlayer& cpu : g_cpuPlayer) cpu = CCpuPlayer{};
    g_matchContinueDeclined = 0;
    // Has to follow the reset of g_stage, which would otherwise wipe the flag taken from the save
    // block.
    g_stage.endingSeen = g_saveBlock.endingSeen == 1 ? 1 : 0;
}

void FreeGameWork() {
    for (CPlayerField& field : g_playerField) {
        field.grid.cells.reset();
        field.grid.count = 0;
    }
    // The shooters drop their pointers before the map is freed, so none is left dangling.
    for (CShooter& shooter : g_shooter) shooter.map = nullptr;
    g_stage.roundMap.reset();
}

int CStage::BeginGame() {
    depth = 0;
    if (IsBattleType(gameType)) area = 3;
    return ResetForMode();
}

// Two-player battle is the one listed mode that leaves collectRule alone and clears the battle
// statistics instead. Only Challenge resets the shot counter.
int CStage::ResetForMode() {
    auto resetPlayer = [](CShooter& s) {
        s.continuesDigit = 0;
        s.score = 0;
    };
    switch (gameType) {
        case kGame1PPuzzle:
            resetPlayer(g_shooter[0]);
            collectRule = 0;
            break;
        case kGameCpuBattle:
        case kGame2PBattle:
            resetPlayer(g_shooter[0]);
            resetPlayer(g_shooter[1]);
            setsWon[0] = setsWon[1] = 0;
            totalWins[0] = totalWins[1] = 0;
            battleCounter = 0;
            if (gameType == kGameCpuBattle) {
                collectRule = 0;
            } else {
                ClearBattleStats();
            }
            break;
        case kGameChallenge:
            resetPlayer(g_shooter[0]);
            g_shooter[0].shotCounter = 0;
            collectRule = 0;
            break;
        default:
            break;
    }
    continued = 0;
    return 1;
}

int CStage::BeginArea(int) {
    round = 0;
    return LoadAreaBackground();
}

int CStage::LoadAreaBackground() {
    // In the other modes LoadRoundMap picks the background, so there is nothing to load here and 1
    // reports success.
    if (gameType != kGame1PPuzzle) return 1;
    return MatchView().SetupStageBG(area);
}

int CStage::LoadRound(KezArc& archive) {
    return LoadRoundMap(archive);
}

// Returns 0 as soon as a step fails and does not undo the earlier ones; the old map is already
// gone if opening the new one fails.
int CStage::LoadRoundMap(KezArc& archive) {
    lost = 0;
    cleared = 0;
    frameCounter = 0;
    inputAllowed = 0;
    introCount = 0;

    int background = 1;
    if (gameType == kGameCpuBattle || gameType == kGameChallenge) {
        background = MatchView().SetupStageBG(round);
    } else if (gameType == kGame2PBattle) {
        // A two-player match loads its background in round 0 and keeps it for the rounds that
        // follow.
        if (round == 0) background = MatchView().SetupStageBG(area);
    } else {
        background = MatchView().SetupStageBG(area);
    }
    if (!background) return 0;
    // The theme is a decoration: it comes from the platform's generator, never from Random.
    if (gameType == kGameChallenge) frameTheme = std::rand() % kFrameThemes;

    // The shooters read launcher positions and shot colours from the map they were set up with.
    for (CShooter& s : g_shooter) s.map = nullptr;
    roundMap.reset();
    roundMap = OpenRoundMap(archive, anotherSet, gameType, course, area, round, depth);
    if (!roundMap) return 0;
    // Must run before the fields are initialised, since it sets the boardVariant they are built
    // with.
    ParseMapHeader(*roundMap);
    const CRoundMap* map = roundMap.get();

    // Cleared for both players so that a CPU from an earlier round does not stay attached; only
    // the sides that need one get it again below.
    for (CShooter& s : g_shooter) s.cpu = nullptr;
    ResetFieldShake();
    if (IsPuzzleType(gameType)) {
        g_shooter[0].opponent = nullptr;
        if (!g_playerField[0].Init(0, gameType, boardVariant, 0, map)) return 0;
        if (!g_shooter[0].SetupForRound(&g_playerField[0], 0, map, 0)) return 0;
    } else {
        // A row push hands eight kinds to the new top row: battle boards are eight wide.
        if (CRoundMap::ColumnsOfVariant(boardVariant) != 8) {
            KezErrorReportF(kSource, __LINE__, "battle round map has %d columns, not 8\n",
                            CRoundMap::ColumnsOfVariant(boardVariant));
            return 0;
        }
        if (gameType == kGameCpuBattle)
            g_shooter[1].character = static_cast<int16_t>(CpuOpponentCharacter(round));
        g_shooter[0].opponent = &g_shooter[1];
        g_shooter[1].opponent = &g_shooter[0];
        // Player 0 goes first because player 1 copies its opening bubbles, and each field is
        // initialised before its shooter, which reads the field's width and colours.
        for (int p = 0; p < 2; ++p) {
            const int intro = gameType == kGameCpuBattle && p == 1 ? 1 : 0;
            if (!g_playerField[p].Init(p, gameType, boardVariant, p, map)) return 0;
            if (!g_shooter[p].SetupForRound(&g_playerField[p], p, map, intro)) return 0;
            if (cpuDriven || (gameType == kGameCpuBattle && p == 1)) CCpuPlayer::Attach(&g_shooter[p]);
        }
    }
    if (movingLineMode != 0) FieldEvents().RequestSE(kSoundMovingLines);
    return 1;
}

// Bits 0 and 1 give the board variant, bits 6 and 7 the moving-line mode. Mode 3 is a marker
// instead: it means no moving lines and makes bits 2 to 5 the special stage. A header of 201 gives
// variant 1, mode 0 and special stage 2.
void CStage::ParseMapHeader(const CRoundMap& map) {
    const int h = map.GetHeader()[0];
    boardVariant = h & 3;
    movingLineMode = (h >> 6) & 3;
    if (movingLineMode == 3) {
        movingLineMode = 0;
        specialStage = (h >> 2) & 15;
    } else {
        specialStage = -1;
    }
    // -2 for the first shot is the map's mark for small bubbles, the same value NextBubbleColour
    // tests.
    smallShotFlag = GetMapShotColour(map, 0) == -2 ? 1 : 0;
}

void CStage::NextArea() {
    if (gameType == kGame1PPuzzle || gameType == kGameChallenge) depth += 1;
}

int CStage::ClearBattleStats() {
    for (int32_t& stat : battleStats) stat = 0;
    return 1;
}

void CStage::GameStep() {
    CMatchView& view = MatchView();
    if (IsPuzzleType(gameType)) {
        g_shooter[0].Update();
        view.DrawStageBG();
        g_playerField[0].Update();
        view.DrawRoundLabel();
        view.DrawScore(g_shooter[0]);
        g_shooter[0].DrawGuideLine();
        return;
    }
    // Input words are written before the shooters update, because CShooter::Update reads them at
    // its start.
    if (gameType == kGame2PBattle && cpuDriven) {
        FeedCpuInput(0);
        FeedCpuInput(1);
    } else if (gameType == kGameCpuBattle) {
        // The CPU waits for its character's entrance to end.
        if (introCount != 0) {
            FeedCpuInput(1);
        } else {
            // Also keeps key presses of the second player from reaching the CPU's shooter.
            g_playerInputWord[1] = 0;
        }
    }
    // Both shooters run before either field steps.
    g_shooter[0].Update();
    g_shooter[1].Update();
    view.DrawStageBG();
    view.DrawAttackStock(g_shooter[0]);
    view.DrawAttackStock(g_shooter[1]);
    g_playerField[0].Update();
    g_playerField[1].Update();
    view.DrawRoundLabel();
    if (gameType == kGame2PBattle) {
        view.DrawScore(g_shooter[0]);
        view.DrawScore(g_shooter[1]);
        view.DrawBattleWinCounters();
        view.DrawMatchPointMarks();
    } else {
        view.DrawScore(g_shooter[0]);
    }
    g_shooter[0].DrawGuideLine();
    g_shooter[1].DrawGuideLine();
}

namespace {

// A round start: skip this update's drawing, load, and keep the fields frozen until go.
int BeginRound(KezArc& archive, bool beginArea, int newArea) {
    g_grpDrawSkip = 1;
    g_matchContinueDeclined = 0;
    if (beginArea && !g_stage.BeginArea(newArea)) return 0;
    if (!g_stage.LoadRound(archive)) return 0;
    g_matchContinueDeclined = 0;
    g_stage.goFlag = 0;
    // SetupForRound leaves the field open for play, so freezing has to come after loading, or the
    // shot timer would already run before go.
    g_shooter[0].FreezeField();
    // Puzzle modes set up only the first shooter; the second may have no field, which FreezeField
    // would dereference.
    if (IsBattleType(g_stage.gameType)) g_shooter[1].FreezeField();
    g_stage.aimEnabled = 0;
    return 1;
}

}  // namespace

// Starts at round 0 through BeginArea but leaves scores and wins alone; BeginGame resets those.
int StartGame(KezArc& archive, int newArea) {
    return BeginRound(archive, true, newArea);
}

// Skips BeginArea, so the round number stays as it is and that round is loaded anew.
int RestartRound(KezArc& archive) {
    return BeginRound(archive, false, 0);
}
