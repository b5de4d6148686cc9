// Settings, rankings, battle records and progress flags, kept in SaveData.dat.
#pragma once

#include <cstdint>

// Four counters of one character or battle course.
struct BattleRecord {
    uint16_t firstWins = 0;
    uint16_t secondWins = 0;
    uint16_t firstLosses = 0;
    uint16_t secondLosses = 0;
};

struct RankingEntry {
    int32_t value = 0;     // score * 10 + continues used
    uint8_t name[3] = {};  // ASCII letters, no terminator
    uint8_t character = 0;
};

enum : int {
    kBattleRecordCount = 13,  // 10 by character (display order), then the 3 battle courses
    kCharacterRecordCount = 10,
    kRankingTableCount = 10,  // table 9 is stored and never read
    kRankingRowCount = 5,
    kSaveBlockSize = 532,
    kSaveDataSize = 537,  // the block, the display mode (int32) and the check byte
};

struct SaveBlock {
    BattleRecord battleRecords[kBattleRecordCount];
    RankingEntry rankings[kRankingTableCount][kRankingRowCount];  // best first
    uint8_t matchPoint = 0;  // 1-4: round wins that decide a battle match
    uint8_t guideLine = 0;   // 1: the aiming guide is shown
    uint8_t reserved506[16] = {};
    uint8_t musicVolume = 0;  // 0-255, 255 full
    uint8_t seVolume = 0;
    uint8_t voiceVolume = 0;
    int8_t screenAdjustX = 0;  // kept in the file; no screen changes them
    int8_t screenAdjustY = 0;
    uint8_t reserved527 = 0;
    uint8_t rowPushPace = 0;  // 0-2
    uint8_t endingSeen = 0;
    uint8_t allClearSeen = 0;
    uint8_t reserved531 = 0;
};

extern SaveBlock g_saveBlock;

void SetSaveDefaults(SaveBlock* block);

// Loads SaveData.dat into g_saveBlock; 1 when the file was read and accepted. Otherwise the
// defaults stand and the display mode is 1. A value out of its range takes its default and the
// rest of the file is kept; each such load leaves one line in the report.
int LoadGameData();
// Writes g_saveBlock with the display mode (1 full screen, 0 window) whole or not at all; 1/0.
int SaveGameData(int32_t displayMode);
// The display mode of the last load; 1 when there was no acceptable file.
int32_t GetSavedDisplayMode();

// The file's bytes, and their reading. The reader never fails on a value: it reports how many it
// replaced by their defaults and the name of the first.
void EncodeSaveData(const SaveBlock& block, int32_t displayMode, uint8_t out[kSaveDataSize]);
enum : int {
    kSaveDataBadCheck = 0,  // the check byte differs
    kSaveDataAccepted = 1,
    kSaveDataBlank = 2,  // every byte 0: a file the game never writes, as a crash may leave one
};
struct SaveDataRepairs {
    int count = 0;
    const char* first = nullptr;
};
int DecodeSaveData(const uint8_t in[kSaveDataSize], SaveBlock* block, int32_t* displayMode,
                   SaveDataRepairs* repairs);
