// A read-only .kez archive: a flat directory of named entries followed by their bytes.
//
// File layout, little-endian: a 32-byte header ("KEZ", any byte, "001", any byte, uint32 entry
// count N, 20 bytes unused), then N directory records of 48 bytes (32-byte name, uint32 data
// offset from the start of the file, uint32 data size, 8 bytes unused), then the data.
//
// The directory is read once by Open; every Load opens the archive file again, exclusively.
#pragma once

#include <cstdint>
#include <memory>

struct KezArcEntry {
    char name[33];  // NUL-terminated; a name field that fills all 32 bytes is kept whole
    uint32_t nameLength;
    uint32_t offset;
    uint32_t size;
};

class KezArc {
public:
    static constexpr uint32_t kHeaderSize = 32;
    static constexpr uint32_t kEntrySize = 48;
    static constexpr uint32_t kNameField = 32;

    KezArc() = default;
    virtual ~KezArc() { KezArc::Close(); }
    KezArc(const KezArc&) = delete;
    KezArc& operator=(const KezArc&) = delete;

    // Closes, then reads the directory of the archive file; 1/0. The absolute path is kept, so a
    // later change of the current directory does not matter. A wrong magic or version fails
    // silently; a short or damaged file is reported.
    virtual int Open(const char* path);
    virtual void Close();

    // The first entry whose name equals the base name of `name` ignoring ASCII case; -1 if none.
    int Find(const char* name) const;
    // The entry's data size, or -1 when it is not in the directory.
    int64_t GetSize(const char* name) const;

    // Reads `size` bytes from `offset` bytes into the named entry; 1/0. When *buffer is null a
    // block of `size` bytes is allocated with malloc and handed back through it (the caller frees
    // it with free; on failure it is freed again and *buffer stays null); otherwise the caller's
    // buffer, which must hold `size` bytes, is filled. Size 0 means the whole entry from offset 0,
    // and is refused (reported) for a caller's buffer, whose size the archive cannot know.
    int Load(const char* name, void** buffer, uint32_t size, uint32_t offset);

    bool IsOpen() const { return path_ != nullptr; }
    uint32_t GetCount() const { return count_; }
    // Directory record i (0 <= i < GetCount()), or null.
    const KezArcEntry* GetEntry(uint32_t i) const { return i < count_ ? &entries_[i] : nullptr; }
    // The absolute path of the open archive; "" while closed.
    const char* GetPath() const { return path_ ? path_.get() : ""; }

protected:
    // 1 when the entry's data lies inside the archive file as it was when opened; reports if not.
    int CheckEntryBounds(const KezArcEntry& entry) const;

    std::unique_ptr<KezArcEntry[]> entries_;
    uint32_t count_ = 0;
    std::unique_ptr<char[]> path_;
    int64_t fileSize_ = 0;
};

// The text after the last backslash of the path, or the whole path.
const char* KezBaseName(const char* path);
