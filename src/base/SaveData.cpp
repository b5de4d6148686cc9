/*
 * Keeps settings and records in one global block and converts it to and from a fixed 537-byte
 * image that ends in an XOR check byte. Loading first puts the defaults in force, then decodes
 * into locals and replaces the globals only when the image is accepted. Values out of range are
 * replaced one by one and counted for a single report line. The encoder and decoder walk the
 * fields in the same order, so a change to one needs the same change in the other.
 */
#include "src/base/SaveData.h"

#include <cstring>

#include "kezlib/KezReport.h"
#include "src/base/DataFile.h"

SaveBlock g_saveBlock;

namespace {

const char kSource[] = "src\\base\\SaveData";
const char kFileName[] = "SaveData.dat";

int32_t g_savedDisplayMode = 1;

// The zero values never reach a ranking: SetSaveDefaults overwrites them, and repairs take the
// value from DefaultRankingValue.
const RankingEntry kDefaultRows[kRankingRowCount] = {
    {0, {'Q', 'A', 'X'}, 2}, {0, {'Z', 'E', 'B'}, 0}, {0, {'V', 'U', 'N'}, 8},
    {0, {'K', 'I', 'P'}, 3}, {0, {'J', 'O', 'L'}, 5},
};

// The last digit counts continues, so 10000 is a score of 1000 without continues and 98000 is one
// of 9800.
int32_t DefaultRankingValue(int table) {
    return table < 8 ? 10000 : 98000;
}

// The letters the name entry offers.
bool IsNameLetter(uint8_t c) {
    // strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
    // first.
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr(". -!?&@%", c) != nullptr);
}

uint8_t CheckByte(const uint8_t* bytes, size_t n) {
    uint8_t x = 0;
    for (size_t i = 0; i < n; ++i) x ^= bytes[i];
    return x;
}

// The caller evaluates the range test, so one template serves fields of different types. The count
// covers all replaced fields, but only the first leaves its name.
template <typename T, typename D>
void Repair(bool inRange, T& field, D fallback, const char* what, SaveDataRepairs* repairs) {
    if (inRange) return;
    field = static_cast<T>(fallback);
    if (repairs->count++ == 0) repairs->first = what;
}

// Battle records, volumes, screen adjustment and reserved bytes are taken as they are. Unsigned
// fields starting at 0 need just an upper bound; match point also excludes 0, so a stored 0 or 5
// becomes 2.
void RepairBlock(SaveBlock* b, int32_t* displayMode, SaveDataRepairs* r) {
    Repair(b->matchPoint >= 1 && b->matchPoint <= 4, b->matchPoint, 2, "match point", r);
    Repair(b->guideLine <= 1, b->guideLine, 1, "guide line", r);
    Repair(b->rowPushPace <= 2, b->rowPushPace, 1, "row-push pace", r);
    Repair(b->endingSeen <= 1, b->endingSeen, 0, "ending seen", r);
    Repair(b->allClearSeen <= 1, b->allClearSeen, 0, "all-clear seen", r);
    for (int t = 0; t < kRankingTableCount; ++t)
        for (int row = 0; row < kRankingRowCount; ++row) {
            RankingEntry& e = b->rankings[t][row];
            const RankingEntry& d = kDefaultRows[row];
            Repair(e.value >= 0, e.value, DefaultRankingValue(t), "ranking value", r);
            for (int i = 0; i < 3; ++i)
                Repair(IsNameLetter(e.name[i]), e.name[i], d.name[i], "ranking name", r);
            Repair(e.character <= 9, e.character, d.character, "ranking character", r);
        }
    Repair(*displayMode == 0 || *displayMode == 1, *displayMode, 1, "display mode", r);
}

}  // namespace

void SetSaveDefaults(SaveBlock* block) {
    *block = SaveBlock{};
    block->matchPoint = 2;
    block->guideLine = 1;
    block->musicVolume = block->seVolume = block->voiceVolume = 255;
    block->rowPushPace = 1;
    for (int t = 0; t < kRankingTableCount; ++t)
        for (int row = 0; row < kRankingRowCount; ++row) {
            block->rankings[t][row] = kDefaultRows[row];
            // Must follow the row copy, which brings in a value of 0.
            block->rankings[t][row].value = DefaultRankingValue(t);
        }
}

// Fills 536 bytes field by field, whatever padding the structs have: 104 of battle records, 400 of
// rankings, 28 of settings and flags, 4 of display mode.
void EncodeSaveData(const SaveBlock& b, int32_t displayMode, uint8_t out[kSaveDataSize]) {
    DataWriter w(out);
    for (const BattleRecord& r : b.battleRecords) {
        w.U16(r.firstWins);
        w.U16(r.secondWins);
        w.U16(r.firstLosses);
        w.U16(r.secondLosses);
    }
    for (const auto& table : b.rankings)
        for (const RankingEntry& e : table) {
            w.I32(e.value);
            w.Bytes(e.name, 3);
            w.U8(e.character);
        }
    w.U8(b.matchPoint);
    w.U8(b.guideLine);
    w.Bytes(b.reserved506, sizeof b.reserved506);
    w.U8(b.musicVolume);
    w.U8(b.seVolume);
    w.U8(b.voiceVolume);
    w.I8(b.screenAdjustX);
    w.I8(b.screenAdjustY);
    w.U8(b.reserved527);
    w.U8(b.rowPushPace);
    w.U8(b.endingSeen);
    w.U8(b.allClearSeen);
    w.U8(b.reserved531);
    w.I32(displayMode);
    // Comes last because it covers all 536 bytes before it.
    out[kSaveDataSize - 1] = CheckByte(out, kSaveDataSize - 1);
}

// Block and displayMode stay untouched unless the result is kSaveDataAccepted; repairs is reset in
// every case.
int DecodeSaveData(const uint8_t in[kSaveDataSize], SaveBlock* block, int32_t* displayMode,
                   SaveDataRepairs* repairs) {
    *repairs = SaveDataRepairs{};
    if (CheckByte(in, kSaveDataSize - 1) != in[kSaveDataSize - 1]) return kSaveDataBadCheck;
    // An all-zero file passes the check above, since the XOR of zeros is 0. Without this test it
    // would be accepted, with match point 0 and the empty names repaired.
    bool blank = true;
    for (int i = 0; i < kSaveDataSize && blank; ++i) blank = in[i] == 0;
    if (blank) return kSaveDataBlank;

    SaveBlock b;
    DataReader r(in);
    for (BattleRecord& rec : b.battleRecords) {
        rec.firstWins = r.U16();
        rec.secondWins = r.U16();
        rec.firstLosses = r.U16();
        rec.secondLosses = r.U16();
    }
    for (auto& table : b.rankings)
        for (RankingEntry& e : table) {
            e.value = r.I32();
            r.Bytes(e.name, 3);
            e.character = r.U8();
        }
    b.matchPoint = r.U8();
    b.guideLine = r.U8();
    r.Bytes(b.reserved506, sizeof b.reserved506);
    b.musicVolume = r.U8();
    b.seVolume = r.U8();
    b.voiceVolume = r.U8();
    b.screenAdjustX = r.I8();
    b.screenAdjustY = r.I8();
    b.reserved527 = r.U8();
    b.rowPushPace = r.U8();
    b.endingSeen = r.U8();
    b.allClearSeen = r.U8();
    b.reserved531 = r.U8();
    int32_t mode = r.I32();
    RepairBlock(&b, &mode, repairs);
    *block = b;
    *displayMode = mode;
    return kSaveDataAccepted;
}

int LoadGameData() {
    SetSaveDefaults(&g_saveBlock);
    g_savedDisplayMode = 1;
    uint8_t bytes[kSaveDataSize];
    if (!ReadDataFile(kFileName, bytes, kSaveDataSize)) return 0;
    SaveBlock block;
    int32_t mode = 1;
    SaveDataRepairs repairs;
    switch (DecodeSaveData(bytes, &block, &mode, &repairs)) {
        case kSaveDataBadCheck:
            KezErrorReport("SaveData.dat のチェックバイトが一致しません。初期設定を使います\n", kSource,
                           __LINE__);
            return 0;
        case kSaveDataBlank:
            KezErrorReport("SaveData.dat が空です（すべて 0）。初期設定を使います\n", kSource, __LINE__);
            return 0;
        default:
            break;
    }
    if (repairs.count)
        KezErrorReportF(kSource, __LINE__,
                        "SaveData.dat の値 %d 個が範囲外のため初期値にしました（最初: %s）\n", repairs.count,
                        repairs.first);
    g_saveBlock = block;
    g_savedDisplayMode = mode;
    return 1;
}

// The mode goes to the file only: g_savedDisplayMode is left alone, so GetSavedDisplayMode still
// answers with the loaded one after a save.
int SaveGameData(int32_t displayMode) {
    uint8_t bytes[kSaveDataSize];
    EncodeSaveData(g_saveBlock, displayMode, bytes);
    return WriteDataFile(kFileName, bytes, kSaveDataSize);
}

int32_t GetSavedDisplayMode() {
    return g_savedDisplayMode;
}
