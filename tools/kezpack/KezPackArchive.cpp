/*
 * Builds a .kez archive image in memory and moves whole files between memory and disk.
 * BuildArchive checks each name and adds up the size before it allocates, then fills a fixed
 * header, one fixed-size record per entry and the data back to back. WriteFileReplacing puts such
 * bytes on disk and ReadWholeFile fetches a file under the same size limit. The functions keep no
 * state between calls, and *error is written only on failure.
 */
#include "tools/kezpack/KezPackArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace kezpack {

namespace {

// Data starts after the header and all the records: with 2 entries that is 32 + 2 * 48 = 128.
constexpr size_t kHeaderSize = 32;
constexpr size_t kEntrySize = 48;
constexpr size_t kNameField = 32;

// Lowest byte first whatever the host's byte order: 0x12345678 is stored as 78 56 34 12.
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Call it straight after the failing operation, since a later library call may change errno.
std::string SystemReason() {
    return std::strerror(errno);
}

}  // namespace

std::string EntryKey(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string CheckEntryName(const std::string& name) {
    if (name.empty()) return "empty entry name";
    if (name.size() >= kNameField) return "entry name longer than 31 bytes";
    if (name == "." || name == "..") return "entry name is a directory reference";
    // Taken as unsigned, so bytes from 0x80 up are not mistaken for control characters.
    for (unsigned char c : name) {
        if (c == '\\' || c == '/') return "entry name holds a path separator";
        if (c < 0x20 || c == 0x7F) return "entry name holds a control character";
    }
    return {};
}

bool BuildArchive(const std::vector<ArchiveEntry>& entries, std::vector<uint8_t>* out, std::string* error) {
    std::set<std::string> seen;
    // Summed in 64 bits so that the limit below is tested on the true total even where size_t is
    // 32 bits.
    uint64_t total = kHeaderSize + uint64_t{entries.size()} * kEntrySize;
    for (const ArchiveEntry& e : entries) {
        std::string why = CheckEntryName(e.name);
        if (!why.empty()) {
            *error = "\"" + e.name + "\": " + why;
            return false;
        }
        if (!seen.insert(EntryKey(e.name)).second) {
            *error = "\"" + e.name + "\": a second entry of that name (names are matched ignoring case)";
            return false;
        }
        total += e.data.size();
    }
    if (total > kMaxArchiveBytes) {
        *error = "the archive would be larger than 2 GiB";
        return false;
    }

    // The zero fill also supplies the name terminators and the record bytes that are not written
    // below.
    out->assign(static_cast<size_t>(total), 0);
    uint8_t* base = out->data();
    std::copy_n("KEZ", 3, base);
    std::copy_n("001", 3, base + 4);
    PutLe32(base + 8, static_cast<uint32_t>(entries.size()));
    // Offsets count from the start of the archive: two entries of 10 and 5 bytes get 128 and 138,
    // and the total is 143.
    size_t offset = kHeaderSize + entries.size() * kEntrySize;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ArchiveEntry& e = entries[i];
        uint8_t* record = base + kHeaderSize + i * kEntrySize;
        std::copy(e.name.begin(), e.name.end(), record);
        PutLe32(record + 32, static_cast<uint32_t>(offset));
        PutLe32(record + 36, static_cast<uint32_t>(e.data.size()));
        if (!e.data.empty()) std::memcpy(base + offset, e.data.data(), e.data.size());
        offset += e.data.size();
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::string temporary = path + ".part";
    {
        // The inner scope closes the stream before the rename, which an open file can block on
        // Windows.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            *error = "cannot create " + temporary + ": " + SystemReason();
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out a write error while it can still be reported.
        out.flush();
        if (!out) {
            *error = "cannot write " + temporary + ": " + SystemReason();
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        *error = "cannot replace " + path + ": " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = ec ? ec.message() : "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = SystemReason();
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0);
    // tellg gives -1 on failure, so the sign is tested before the cast to unsigned.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxArchiveBytes) {
        *error = "cannot take the file's size, or it is larger than 2 GiB";
        return false;
    }
    out->resize(static_cast<size_t>(size));
    if (size > 0) in.read(reinterpret_cast<char*>(out->data()), size);
    if (!in) {
        *error = "read failed: " + SystemReason();
        return false;
    }
    return true;
}

}  // namespace kezpack
