/*
 * Serves one archive entry at a time through its own file handle. OpenEntry finds the name, checks
 * the bounds and stores the entry's start and size; Read and Seek then work in positions relative
 * to that start.
 */
#include "kezlib/KezArcStream.h"

void KezArcStream::Close() {
    CloseEntry();
    KezArc::Close();
}

int KezArcStream::OpenEntry(const char* name) {
    // Closed before the lookup, so a failed open leaves no entry open rather than the previous
    // one.
    CloseEntry();
    int index = Find(name);
    if (index < 0) return 0;
    const KezArcEntry& entry = entries_[index];
    if (!CheckEntryBounds(entry)) return 0;
    if (!file_.Open(GetPath(), CKezExtLib::kRead)) return 0;
    // Inside the file, so the offset fits the 32-bit seek.
    if (!file_.Seek(static_cast<int32_t>(entry.offset), 0)) {
        file_.Close();
        return 0;
    }
    position_ = 0;
    entrySize_ = entry.size;
    entryOffset_ = entry.offset;
    return 1;
}

void KezArcStream::CloseEntry() {
    file_.Close();
    position_ = 0;
    entrySize_ = 0;
    entryOffset_ = 0;
}

int KezArcStream::Read(void* buffer, uint32_t n, uint32_t* count) {
    if (count) *count = 0;
    if (!file_.IsOpen() || !buffer) return 0;
    // Cannot wrap, because Seek holds position_ to entrySize_ and Read advances by at most what is
    // left.
    uint32_t left = entrySize_ - position_;
    uint32_t take = n < left ? n : left;
    if (take && !file_.Read(buffer, take)) return 0;
    position_ += take;
    if (count) *count = take;
    return 1;
}

int KezArcStream::Rewind() {
    return Seek(0);
}

int KezArcStream::Seek(uint32_t pos) {
    if (!file_.IsOpen()) return 0;
    if (pos > entrySize_) pos = entrySize_;
    if (!file_.Seek(static_cast<int32_t>(uint64_t{entryOffset_} + pos), 0)) return 0;
    position_ = pos;
    return 1;
}
