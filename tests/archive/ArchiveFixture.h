// Small archives for the reader tests: packed by the packer library, then damaged on purpose.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testkit/Files.h"
#include "tools/kezpack/KezPackArchive.h"

namespace archivetest {

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

inline std::vector<uint8_t> Pack(const std::vector<kezpack::ArchiveEntry>& entries) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(kezpack::BuildArchive(entries, &out, &error)) << error;
    return out;
}

inline void PutLe32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Directory record i: its name field, offset and size.
inline size_t RecordAt(size_t i) {
    return 32 + 48 * i;
}
inline void SetName(std::vector<uint8_t>& archive, size_t i, const std::string& name) {
    std::fill_n(archive.begin() + RecordAt(i), 32, 0);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 32), archive.begin() + RecordAt(i));
}

inline void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    testkit::WriteFileBytes(path, bytes.data(), bytes.size());
}

}  // namespace archivetest
