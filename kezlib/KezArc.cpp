/*
 * Reads named entries out of a single archive file. Open validates the header, converts the
 * directory into an in-memory table and keeps the absolute path, but not the file handle. Load
 * looks a name up with Find, checks the requested range against the entry and the entry against
 * the file, then reopens the archive to read the bytes. The table, path and file size are set
 * together by Open and dropped together by Close.
 */
#include "kezlib/KezArc.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kezlib/CKezExtLib.h"
#include "kezlib/KezReport.h"
#include "platform/plat_file.h"

namespace {

const char kSource[] = "kezlib\\KezArc";

uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Both strings must have at least n characters; Find compares the lengths first to ensure that.
bool EqualIgnoringCase(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace

const char* KezBaseName(const char* path) {
    if (!path) return "";
    // Only a backslash separates: "bgm\a.ogg" gives "a.ogg", while "bgm/a.ogg" stays whole.
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

int KezArc::Open(const char* path) {
    Close();
    if (!path || !*path) return 0;

    CKezExtLib file;
    if (!file.Open(path, CKezExtLib::kRead)) return 0;
    int32_t fileSize = file.GetSize();
    if (fileSize < 0) return 0;
    unsigned char header[kHeaderSize];
    if (!file.Read(header, sizeof header)) return 0;
    if (std::memcmp(header, "KEZ", 3) != 0 || std::memcmp(header + 4, "001", 3) != 0) return 0;

    // The count decides how much is read and allocated, so it must describe a directory that the
    // file actually holds.
    uint32_t count = ReadLe32(header + 8);
    // Computed in 64 bits because a large count times 48 does not fit in 32. Ten entries need 480
    // bytes, so the file must have at least 512.
    uint64_t directoryBytes = uint64_t{count} * kEntrySize;
    if (directoryBytes > static_cast<uint64_t>(fileSize) - kHeaderSize) {
        KezErrorReportF(kSource, __LINE__, "アーカイブ [ %s ] のエントリ数 %u がファイルに収まりません\n",
                        path, count);
        return 0;
    }

    std::unique_ptr<unsigned char[]> raw(
        new (std::nothrow) unsigned char[directoryBytes ? directoryBytes : 1]);
    std::unique_ptr<KezArcEntry[]> entries(new (std::nothrow) KezArcEntry[count ? count : 1]);
    if (!raw || !entries) {
        KezErrorReport("メモリ確保エラー\n", kSource, __LINE__);
        return 0;
    }
    if (count && !file.Read(raw.get(), static_cast<uint32_t>(directoryBytes))) return 0;
    file.Close();

    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* record = raw.get() + uint64_t{i} * kEntrySize;
        KezArcEntry& e = entries[i];
        // A name that fills its field has no terminator in the file, so the length is capped at 32
        // and the terminator goes into the 33rd byte of e.name.
        size_t length = strnlen(reinterpret_cast<const char*>(record), kNameField);
        std::memcpy(e.name, record, length);
        e.name[length] = '\0';
        e.nameLength = static_cast<uint32_t>(length);
        e.offset = ReadLe32(record + 32);
        e.size = ReadLe32(record + 36);
    }

    std::string full = plat::FullPath(path);
    if (full.empty()) return 0;
    std::unique_ptr<char[]> kept(new (std::nothrow) char[full.size() + 1]);
    if (!kept) return 0;
    std::memcpy(kept.get(), full.c_str(), full.size() + 1);

    // The members are assigned only once nothing can fail any more. As Open began with Close, an
    // earlier return leaves the archive closed, not half loaded.
    entries_ = std::move(entries);
    count_ = count;
    path_ = std::move(kept);
    fileSize_ = fileSize;
    return 1;
}

void KezArc::Close() {
    entries_.reset();
    count_ = 0;
    path_.reset();
    fileSize_ = 0;
}

int KezArc::Find(const char* name) const {
    if (!entries_ || !name) return -1;
    const char* base = KezBaseName(name);
    size_t length = std::strlen(base);
    if (length > kNameField) return -1;
    // A linear search in directory order, so with duplicate names the later entries cannot be
    // reached by name.
    for (uint32_t i = 0; i < count_; ++i) {
        const KezArcEntry& e = entries_[i];
        if (e.nameLength == length && EqualIgnoringCase(e.name, base, length)) return static_cast<int>(i);
    }
    return -1;
}

int64_t KezArc::GetSize(const char* name) const {
    int i = Find(name);
    return i < 0 ? -1 : int64_t{entries_[i].size};
}

int KezArc::CheckEntryBounds(const KezArcEntry& entry) const {
    // Summed in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and pass
    // as inside the file.
    if (uint64_t{entry.offset} + entry.size <= static_cast<uint64_t>(fileSize_)) return 1;
    KezErrorReportF(kSource, __LINE__, "アーカイブ [ %s ] のエントリ [ %s ] がファイルの外を指しています\n",
                    GetPath(), entry.name);
    return 0;
}

int KezArc::Load(const char* name, void** buffer, uint32_t size, uint32_t offset) {
    if (!path_ || count_ == 0 || !buffer) return 0;
    int index = Find(name);
    if (index < 0) return 0;
    const KezArcEntry& entry = entries_[index];
    if (size == 0) {
        if (*buffer) {
            KezErrorReportF(kSource, __LINE__,
                            "アーカイブ [ %s ] のエントリ [ %s ] を大きさの分からない領域には読めません\n",
                            GetPath(), entry.name);
            return 0;
        }
        size = entry.size;
    }
    // Also covers size 0 with a non-zero offset: for a 100-byte entry and offset 10, size has
    // become 100, and 110 > 100 is refused.
    if (uint64_t{offset} + size > entry.size) return 0;
    if (!CheckEntryBounds(entry)) return 0;

    // Remembered now because *buffer is no longer null after the allocation, and only a block
    // allocated here may be freed on failure.
    bool owned = *buffer == nullptr;
    if (owned) {
        *buffer = std::malloc(size ? size : 1);
        if (!*buffer) {
            KezErrorReport("メモリ確保エラー\n", kSource, __LINE__);
            return 0;
        }
    }
    // An empty entry still opens and seeks but skips the read, so it succeeds and the caller gets
    // a non-null block to free.
    CKezExtLib file;
    // The bounds check keeps the position below the file size, which fits in 32 bits.
    int ok = file.Open(path_.get(), CKezExtLib::kRead) &&
             file.Seek(static_cast<int32_t>(uint64_t{entry.offset} + offset), 0) &&
             (size == 0 || file.Read(*buffer, size));
    if (!ok && owned) {
        std::free(*buffer);
        *buffer = nullptr;
    }
    return ok;
}
