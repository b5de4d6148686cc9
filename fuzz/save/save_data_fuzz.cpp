/*
 * Drives the save-data reader twice with the same bytes: as a file through LoadGameData, then in
 * memory with the last byte recomputed. Both ways, whatever is accepted must lie in range and
 * survive being encoded and decoded again without repairs.
 */
#include <cstring>

#include "FuzzDir.h"
#include "src/base/SaveData.h"

namespace {

bool InRange(const SaveBlock& b, int32_t mode) {
    if (b.matchPoint < 1 || b.matchPoint > 4 || b.guideLine > 1 || b.rowPushPace > 2) return false;
    if (b.endingSeen > 1 || b.allClearSeen > 1 || (mode != 0 && mode != 1)) return false;
    for (const auto& table : b.rankings)
        for (const RankingEntry& e : table) {
            if (e.value < 0 || e.character > 9) return false;
            for (uint8_t c : e.name)
                if (c < ' ' || c > 'Z') return false;
        }
    return true;
}

// What the reader accepted, written again, reads back the same with nothing to repair.
void CheckRewrite(const SaveBlock& b, int32_t mode) {
    uint8_t again[kSaveDataSize];
    EncodeSaveData(b, mode, again);
    SaveBlock b2;
    // Starts at a value InRange refuses, so a decoder that accepts without storing the mode fails
    // the comparison with mode below.
    int32_t mode2 = -1;
    SaveDataRepairs repairs;
    int result = DecodeSaveData(again, &b2, &mode2, &repairs);
    uint8_t third[kSaveDataSize];
    EncodeSaveData(b2, mode2, third);
    FUZZ_CHECK(result == kSaveDataAccepted && repairs.count == 0 && mode2 == mode);
    FUZZ_CHECK(std::memcmp(again, third, kSaveDataSize) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzDir();
    // The whole road, file included.
    PutFuzzFile("SaveData.dat", data, size);
    int loaded = LoadGameData();
    FUZZ_CHECK(size >= kSaveDataSize || loaded == 0);
    // Checked even when nothing loaded: a refused file must still leave the globals in range.
    FUZZ_CHECK(InRange(g_saveBlock, GetSavedDisplayMode()));
    if (loaded) CheckRewrite(g_saveBlock, GetSavedDisplayMode());

    // The same bytes with a matching check byte, so the checks behind it are reached.
    if (size >= kSaveDataSize) {
        uint8_t sealed[kSaveDataSize];
        std::memcpy(sealed, data, kSaveDataSize);
        // The last byte becomes the XOR of all bytes before it: bytes 1, 2 and 4 would give 7.
        // Random input rarely matches that by chance.
        uint8_t x = 0;
        for (int i = 0; i < kSaveDataSize - 1; ++i) x ^= sealed[i];
        sealed[kSaveDataSize - 1] = x;
        SaveBlock b;
        int32_t mode = -1;
        SaveDataRepairs repairs;
        if (DecodeSaveData(sealed, &b, &mode, &repairs) == kSaveDataAccepted) {
            FUZZ_CHECK(InRange(b, mode));
            // The first repair must be named exactly when at least one was counted.
            FUZZ_CHECK((repairs.count == 0) == (repairs.first == nullptr));
            CheckRewrite(b, mode);
        }
    }
    return 0;
}
