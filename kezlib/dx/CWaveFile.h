// The RIFF WAVE music stream ("wav"), read from a disk file: the "fmt " chunk gives the format and
// the "data" chunk the PCM, which is read up to the chunk's end.
#pragma once

#include <cstdint>

#include "kezlib/CKezStreamReader.h"

class CWaveFile : public CKezStreamReader {
public:
    CWaveFile() = default;
    ~CWaveFile() override { Close(); }

    // Disk files only, whatever archive is set; every failure is reported.
    int Open(const char* name) override;
    void Close() override;
    uint32_t Read(void* buffer, uint32_t n) override;
    int Rewind() override;
    int Seek(uint32_t position) override;
    WAVEFORMATEX* GetFormat(WAVEFORMATEX* format) override;

private:
    uint64_t dataStart_ = 0;  // file offset of the data chunk's first byte
    uint32_t dataSize_ = 0;   // what of the data chunk the file holds
    uint32_t position_ = 0;
    WAVEFORMATEX format_{};
};
