// A .kez archive with one entry held open for sequential reading (the music feeder's source).
#pragma once

#include <cstdint>

#include "kezlib/CKezExtLib.h"
#include "kezlib/KezArc.h"

class KezArcStream : public KezArc {
public:
    KezArcStream() = default;
    ~KezArcStream() override { CloseEntry(); }

    // Closing the archive closes its entry too.
    void Close() override;

    // Closes any entry, then opens the named one at position 0; 1/0. The archive file stays open,
    // exclusively, until CloseEntry.
    int OpenEntry(const char* name);
    void CloseEntry();
    // Reads min(n, bytes left) bytes and advances; *count receives them. At the end of the entry
    // the count is 0 and the result 1. 0 when no entry is open or the file cannot be read.
    int Read(void* buffer, uint32_t n, uint32_t* count);
    int Rewind();
    // A position past the end of the entry is taken as the end.
    int Seek(uint32_t pos);

    bool IsEntryOpen() const { return file_.IsOpen(); }
    uint32_t GetPosition() const { return position_; }
    uint32_t GetEntrySize() const { return entrySize_; }

private:
    CKezExtLib file_;
    uint32_t position_ = 0;
    uint32_t entrySize_ = 0;
    uint32_t entryOffset_ = 0;
};
