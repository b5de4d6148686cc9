// Writing .kez archives (the game only reads them): header, directory and data in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kezpack {

struct ArchiveEntry {
    std::string name;
    std::vector<uint8_t> data;
};

// The largest archive the game's file layer can read.
constexpr uint64_t kMaxArchiveBytes = 0x7FFFFFFF;

// Empty when the name can be stored and found: 1 to 31 bytes (so a terminator fits), no path
// separator (lookups use the base name), not "." or "..", no control characters. Otherwise the
// reason.
std::string CheckEntryName(const std::string& name);

// The name as the game matches it: ASCII letters folded to lower case, so two names with the
// same key are one entry to the game.
std::string EntryKey(std::string name);

// Lays out the archive with the entries' data in the given order. False, with the reason, for a
// bad name, two names equal ignoring case (the second could never be found) or an archive that
// would be too large.
bool BuildArchive(const std::vector<ArchiveEntry>& entries, std::vector<uint8_t>* out, std::string* error);

// Writes the bytes to a temporary file beside `path` and renames it over `path`, so a failed
// write leaves any earlier file as it was. False with the reason.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* error);

}  // namespace kezpack
