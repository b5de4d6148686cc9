/*
 * Turns a finished game into ranking data. The stage record picks a ranking index,
 * kRankingStoredTable maps it to rows in g_saveBlock, and player 1's score and continues are
 * packed into one value whose row is found by comparing down the table. InsertRankingRow then
 * opens that row. The functions change the save block in memory and write nothing out. Finished 2P
 * battles take another path, from CheckNameEntry through AddBattleRecords.
 */
#include "src/screens/Rankings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "src/play/CShooter.h"
#include "src/play/CStage.h"

// A permutation, so no two indices share a stored table. Changing its order would show saved rows
// under other titles: index 1 reads stored table 2, and index 4 reads table 8.
const int kRankingStoredTable[kRankingIndexCount] = {0, 2, 1, 3, 8, 4, 6, 5, 7};
const char* const kRankingTitles[kRankingIndexCount] = {
    "1P PUZZLE   NORMAL",
    "1P PUZZLE   CLASSIC",
    "1P PUZZLE   NORMAL ANOTHER",
    "1P PUZZLE   CLASSIC ANOTHER",
    "CHALLENGE",
    "CPU BATTLE  NORMAL",
    "CPU BATTLE  EXPERT",
    "CPU BATTLE  NORMAL ANOTHER",
    "CPU BATTLE  EXPERT ANOTHER",
};
const int kBattleRecordOfCharacter[kCharacterRecordCount] = {9, 5, 1, 0, 3, 4, 2, 6, 7, 8};

namespace {

// The most bubbles of grades A to D; more than the last is E.
constexpr int kChallengeGradeLimits[kChallengeGradeCount - 1] = {40, 60, 80, 100};
const char* const kChallengeGradeLetters[kChallengeGradeCount] = {"A", "B", "C", "D", "E"};

// The two words a name may not spell.
const char kRejectedNames[][4] = {"ASS", "SEX"};

// A CHALLENGE score is this base less the bubbles fired, so fewer bubbles give a higher value and
// rank above.
enum { kChallengeBase = 10000 };

// The sum is made in int and then cut to 16 bits, so 65535 plus 1 is stored as 0.
uint16_t Wrapped(uint16_t counter, int32_t add) {
    return static_cast<uint16_t>(counter + add);
}

}  // namespace

// Course 1 takes the first table of its pair and any other course the second: 1P PUZZLE course 2
// with the other set gives 1 + 2 = 3. The results stay within 0 to 8.
int RankingIndexOf(int gameType, int course, int anotherSet) {
    int another = anotherSet ? 2 : 0;
    switch (gameType) {
        case kGame1PPuzzle:
            return (course == 1 ? 0 : 1) + another;
        case kGameChallenge:
            return kRankingChallengeIndex;
        default:
            return (course == 1 ? 5 : 6) + another;
    }
}

int GetRankingIndex() {
    return RankingIndexOf(g_stage.gameType, g_stage.course, g_stage.anotherSet);
}

// The pointer leads into g_saveBlock itself, so writing through it changes the save data.
RankingEntry* GetRankingTable(int n) {
    int index = n == 0 ? GetRankingIndex() : n - 1;
    if (index < 0 || index >= kRankingIndexCount) return nullptr;
    return g_saveBlock.rankings[kRankingStoredTable[index]];
}

// 1234567 points with 2 continues give 12345672. Dividing by 10 gives the score back, and the last
// digit decides between equal scores.
int32_t RankingValueOf(int32_t score, int continues) {
    int32_t s = std::clamp(score, 0, kMaxScore);
    return s * 10 + std::clamp(continues, 0, static_cast<int>(kMaxContinuesRanked));
}

int32_t GetRankingValue() {
    return RankingValueOf(g_shooter[0].score, g_shooter[0].continuesDigit);
}

// Relies on the rows standing in descending order, since the search stops at the first one
// reached.
int RankPositionOf(const RankingEntry table[kRankingRowCount], int32_t value) {
    for (int row = 0; row < kRankingRowCount; ++row)
        if (value >= table[row].value) return row;
    return kRankNotRanked;
}

int FindRankPosition() {
    const RankingEntry* table = GetRankingTable(0);
    return RankPositionOf(table, GetRankingValue());
}

// Position kRankNotRanked falls outside the rows and changes nothing, so a result of
// RankPositionOf can be passed straight in.
void InsertRankingRow(RankingEntry table[kRankingRowCount], int pos, int32_t value, uint8_t character) {
    if (pos < 0 || pos >= kRankingRowCount) return;
    // Copies from the bottom up; going down from pos would fill the lower rows with one entry.
    for (int row = kRankingRowCount - 1; row > pos; --row) table[row] = table[row - 1];
    table[pos].value = value;
    std::memset(table[pos].name, ' ', sizeof table[pos].name);
    table[pos].character = character;
}

// Compares exactly three bytes, so the letters need no terminator, and lower case does not match.
int IsRejectedName(const uint8_t letters[3]) {
    for (const char* word : kRejectedNames)
        if (std::memcmp(letters, word, 3) == 0) return 1;
    return 0;
}

// Counts the limits passed: 75 bubbles exceed 40 and 60, which gives grade 2, while exactly 60
// stays at 1.
int ChallengeGradeOfBubbles(int bubbles) {
    int grade = 0;
    for (int limit : kChallengeGradeLimits)
        if (bubbles > limit) ++grade;
    return grade;
}

int GetChallengeGrade(int32_t value, int* bubbles, const char** letter) {
    // The division drops the continues digit: value 99650 gives 10000 - 9965 = 35 bubbles.
    int b = kChallengeBase - value / 10;
    if (bubbles) *bubbles = b;
    if (letter) *letter = kChallengeGradeLetters[ChallengeGradeOfBubbles(b)];
    return b;
}

void FormatRankingValue(char* out, int size, int32_t value, bool challenge, bool lowerUnit) {
    if (challenge) {
        int bubbles = 0;
        const char* grade = "";
        GetChallengeGrade(value, &bubbles, &grade);
        std::snprintf(out, static_cast<size_t>(size), "%03d BIM   LV.%s", bubbles, grade);
    } else {
        std::snprintf(out, static_cast<size_t>(size), lowerUnit ? "%09d pts" : "%09d PTS", value);
    }
}

void AddBattleRecords(SaveBlock* save, const CStage& stage) {
    for (int c = 0; c < kCharacterRecordCount; ++c) {
        // battleStats holds four blocks of ten, indexed by character: first side's wins, its
        // losses, second side's wins, its losses.
        BattleRecord& r = save->battleRecords[kBattleRecordOfCharacter[c]];
        r.firstWins = Wrapped(r.firstWins, stage.battleStats[c]);
        r.firstLosses = Wrapped(r.firstLosses, stage.battleStats[10 + c]);
        r.secondWins = Wrapped(r.secondWins, stage.battleStats[20 + c]);
        r.secondLosses = Wrapped(r.secondLosses, stage.battleStats[30 + c]);
    }
    // The course records follow the character records. The collect rule takes precedence over the
    // course, so a collect match on course 3 goes to the third of them.
    int course = stage.collectRule ? 2 : stage.course == 3 ? 1 : 0;
    BattleRecord& r = save->battleRecords[kCharacterRecordCount + course];
    int w1 = stage.totalWins[0], w2 = stage.totalWins[1];
    r.firstWins = Wrapped(r.firstWins, w1);
    r.secondWins = Wrapped(r.secondWins, w2);
    // One side's wins are the other's losses: a 3 to 1 total adds 3 wins and 1 loss to the first
    // side, the reverse to the second.
    r.firstLosses = Wrapped(r.firstLosses, w2);
    r.secondLosses = Wrapped(r.secondLosses, w1);
}

// More than a query: a 2P battle is added to the records on each call, so call it once per
// finished game.
int CheckNameEntry() {
    switch (g_stage.gameType) {
        case kGame1PPuzzle:
            return g_stage.course != 0;
        case kGame2PBattle:
            AddBattleRecords(&g_saveBlock, g_stage);
            return 0;
        default:
            return 1;
    }
}
