// The library's wrapper of one disk file: exact reads and writes, every failure reported.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/plat_file.h"

class CKezExtLib {
public:
    enum Mode {
        kRead = 0,          // an existing file
        kCreate = 1,        // write; created or emptied
        kOpenOrCreate = 2,  // write; kept as it is or created; position 0
    };

    CKezExtLib() = default;
    virtual ~CKezExtLib() { Close(); }
    CKezExtLib(const CKezExtLib&) = delete;
    CKezExtLib& operator=(const CKezExtLib&) = delete;

    // Opens without sharing; 1/0. A failure is reported with the name.
    int Open(const char* name, int mode);
    // Exactly n bytes or 0 (reported); in a write mode 0 without a report. A short read leaves
    // what arrived in the buffer.
    int Read(void* buffer, uint32_t n);
    int Write(const void* buffer, uint32_t n);
    // origin 0 start, 1 current, 2 end.
    int Seek(int32_t distance, int origin);
    // Size in bytes; -1 when closed or not opened for reading (no report), -1 with a report when
    // the system fails.
    int32_t GetSize();
    void Close();

    bool IsOpen() const { return file_.IsOpen(); }
    int GetMode() const { return mode_; }
    const char* GetName() const { return name_ ? name_.get() : ""; }

private:
    void Report(const char* format);

    std::unique_ptr<char[]> name_;
    plat::File file_;
    int mode_ = 0;
};
