/*
 * Turns ini text into a flat list of entries and answers lookups by scanning it. Load reads the
 * file and hands the text to Parse, which carries the current section name from line to line and
 * copies it into each entry; Find walks the list in file order, and GetString adds a default and a
 * bounded copy. Load and Parse both start by emptying the list, so a pointer from Find must not be
 * used after either.
 */
#include "platform/plat_profile.h"

#include <cstring>

namespace plat {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

std::string_view Unquote(std::string_view v) {
    // The size test keeps a lone quote character, which is its own front and back, from being
    // stripped.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

FileRead ProfileFile::Load(const std::string& path, std::string* why) {
    entries_.clear();
    std::string text;
    FileRead result = ReadSmallFile(path, kProfileMaxBytes, &text, why);
    if (result == FileRead::Ok) Parse(text);
    return result;
}

void ProfileFile::Parse(std::string_view text) {
    entries_.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string section;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline gives npos; the whole rest is removed then, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            // For "[ab]" close is 3, so the name is the 2 characters from index 1. A header
            // without "]" leaves the section as it was.
            if (close != std::string_view::npos) section = Trim(line.substr(1, close - 1));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view value = Unquote(Trim(line.substr(eq + 1)));
        value = value.substr(0, value.find('\0'));
        entries_.push_back({section, std::string(Trim(line.substr(0, eq))), std::string(value)});
    }
}

const std::string* ProfileFile::Find(std::string_view section, std::string_view key) const {
    for (const ProfileEntry& e : entries_)
        if (EqualNoCase(e.section, section) && EqualNoCase(e.key, key)) return &e.value;
    return nullptr;
}

size_t ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                              char* buffer, size_t size) const {
    if (!buffer || size == 0) return 0;
    const std::string* found = Find(section, key);
    std::string_view value = found ? std::string_view(*found) : defaultValue;
    // One byte is kept for the NUL: with size 4, "hello" is copied as "hel" and 3 is returned.
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

}  // namespace plat
