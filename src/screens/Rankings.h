// The score rankings and the 2P BATTLE records kept in the save block: which of the nine ranking
// tables a game goes into, the value a result ranks by, where it goes in, the CHALLENGE grade,
// the names the entry refuses, and a finished 2P BATTLE added to the records.
#pragma once

#include <cstdint>

#include "src/base/SaveData.h"

struct CStage;

enum {
    kRankingIndexCount = 9,
    kRankingChallengeIndex = 4,
    kRankNotRanked = 5,  // the position of a result below every row
    kMaxContinuesRanked = 9,
    kChallengeGradeCount = 5,  // A to E
};

// Ranking index -> the table's number in the save block, and the page title.
extern const int kRankingStoredTable[kRankingIndexCount];
extern const char* const kRankingTitles[kRankingIndexCount];
// Character index -> its battle record (the records are kept in display order).
extern const int kBattleRecordOfCharacter[kCharacterRecordCount];

// 1P PUZZLE 0-3 (NORMAL, CLASSIC, each + 2 with the alternate round set), CHALLENGE 4, the
// battles 5-8 (NORMAL, EXPERT, the same + 2).
int RankingIndexOf(int gameType, int course, int anotherSet);
// Of the game being played (the stage record).
int GetRankingIndex();
// The five rows of ranking index n - 1, or of GetRankingIndex when n is 0; null for any other n.
RankingEntry* GetRankingTable(int n);

// Score * 10 + continues used (at most 9 count); the score counts from 0 to the shooter's cap,
// so the value always fits its field and its nine digits.
int32_t RankingValueOf(int32_t score, int continues);
// Player 1's result.
int32_t GetRankingValue();
// The first row whose value the new one reaches (a tie ranks above the older result), or
// kRankNotRanked.
int RankPositionOf(const RankingEntry table[kRankingRowCount], int32_t value);
int FindRankPosition();
// Moves rows pos..3 down one (row 4 drops out) and puts the value and character in row pos, its
// name blank until the player has entered one.
void InsertRankingRow(RankingEntry table[kRankingRowCount], int pos, int32_t value, uint8_t character);

// 1 when the three letters are one of the words refused as a name.
int IsRejectedName(const uint8_t letters[3]);
// The CHALLENGE grade of the bubbles fired: 0 (A, 40 or fewer), 1 (B, up to 60), 2 (C, up to 80),
// 3 (D, up to 100) or 4 (E).
int ChallengeGradeOfBubbles(int bubbles);
// CHALLENGE: bubbles = 10000 - value / 10, and the letter of their grade. Either out pointer may
// be null; returns the bubbles.
int GetChallengeGrade(int32_t value, int* bubbles, const char** letter);
// "%09d PTS", or "%03d BIM   LV.%s" with the CHALLENGE bubbles and grade; lowerUnit writes "pts".
void FormatRankingValue(char* out, int size, int32_t value, bool challenge, bool lowerUnit = false);

// The match's 2P BATTLE statistics and total wins added to the records; counters wrap.
void AddBattleRecords(SaveBlock* save, const CStage& stage);
// 1 when the game just ended ranks and a name entry follows: 1P PUZZLE courses, CPU BATTLE and
// CHALLENGE. A 2P BATTLE is added to the battle records instead; practice does neither.
int CheckNameEntry();
