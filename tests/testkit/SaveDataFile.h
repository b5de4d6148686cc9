// What a run left in SaveData.dat in the current directory.
#pragma once

#include <cstdint>
#include <vector>

#include "src/base/SaveData.h"
#include "testkit/Files.h"

namespace testkit {

// The display mode SaveData.dat holds, and its block; -1 when the file is missing or not accepted.
inline int32_t SavedDisplayMode(SaveBlock* block = nullptr) {
    const std::vector<unsigned char> bytes = ReadFileBytes("SaveData.dat");
    if (bytes.size() != static_cast<size_t>(kSaveDataSize)) return -1;
    SaveBlock read;
    int32_t mode = -1;
    SaveDataRepairs repairs;
    if (DecodeSaveData(bytes.data(), &read, &mode, &repairs) != kSaveDataAccepted) return -1;
    if (block) *block = read;
    return mode;
}

}  // namespace testkit
