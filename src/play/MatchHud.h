// The texts and gauges over the match: the round caption, each player's score line (the bubble
// count in CHALLENGE), the attack stocks of the battles, the 2P win counters and match-point
// marks, and the countdown before a forced shot. They keep no state; the draw functions are
// CStage::DrawRoundLabel, CShooter::DrawScore, DrawAttackStock and DrawHurryCountdown, and the
// two below.
#pragma once

#include <cstddef>

class CShooter;
struct CStage;

enum : int {
    kHudLayer = 118,
    kStockLayer = 29,
    kWinPlateLayer = 101,
    kWinCountLayer = 102,
    kMatchMarkLayer = 103,
    kHurryFrameLayer = 54,
    kHurryDigitLayer = 55,
};

void DrawBattleWinCounters();
void DrawMatchPointMarks();

// The texts, as drawn: false (and "") when the stage or shooter shows none.
bool FormatRoundLabel(const CStage& stage, char* out, size_t size);
// The number of the score line: the score and the continues digit (at most 9), or in CHALLENGE the
// shots fired.
void FormatScore(const CShooter& shooter, int gameType, char* out, size_t size);
// An attack stock as gauge pieces: one big piece stands for seven bubbles, at most 55 bubbles.
void AttackStockPieces(int stock, int* big, int* small);
// The marks each player has in 2P BATTLE for the save block's match-point setting.
int MatchPointMarkCount(int setting);
