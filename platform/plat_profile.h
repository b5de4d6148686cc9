// Profile (ini) files.
//
// Stands in for the system's profile-string reader. A profile is text in lines:
//   [section]      starts a section; the name is trimmed, text after "]" is ignored
//   key=value      key and value trimmed of blanks; one pair of matching quotes (" or ') around
//                  the whole value is removed
//   ; comment      a line whose first non-blank character is ";" (there are no end-of-line comments)
// Lines end with LF or CR LF; a UTF-8 byte-order mark at the start is skipped; a value ends at its
// first NUL byte. Sections and keys match without regard to ASCII case, and the first matching
// line in the file wins (a section named twice is one section). Lines before the first section
// belong to the section "". Other lines are ignored. Bytes are passed through as they stand.
// Reading never writes the file. Files larger than kProfileMaxBytes are refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plat_readfile.h"

namespace plat {

constexpr size_t kProfileMaxBytes = 1 << 20;

struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

class ProfileFile {
public:
    // Reads and parses the file; on failure there are no entries and *why, when given, says what
    // went wrong.
    FileRead Load(const std::string& path, std::string* why = nullptr);
    // Parses text that is already in memory.
    void Parse(std::string_view text);

    // The value of the first matching key, or null.
    const std::string* Find(std::string_view section, std::string_view key) const;
    // The profile-string call: copies the value (or the default when there is none) into the buffer,
    // cut to size - 1 bytes and NUL-terminated, and returns the number of bytes copied.
    size_t GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                     char* buffer, size_t size) const;

    // Every entry in file order.
    const std::vector<ProfileEntry>& Entries() const { return entries_; }

private:
    std::vector<ProfileEntry> entries_;
};

// True when the two texts are equal without regard to the case of ASCII letters.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace plat
