// The raw PCM music stream ("bgm"): a 28-byte header, then the PCM data as the device plays it.
//
// Header, little-endian: "BGM0", the 18-byte format of the data, 2 bytes not read, the data size
// in bytes (uint32).
#pragma once

#include <cstdint>

#include "kezlib/CKezStreamReader.h"

class CBgmFile : public CKezStreamReader {
public:
    static constexpr uint32_t kHeaderSize = 28;

    CBgmFile() = default;
    ~CBgmFile() override { Close(); }

    // Fails (reported) unless the header is whole, says "BGM0" and gives a usable format.
    int Open(const char* name) override;
    void Close() override;
    // min(n, data left), or what of it arrived.
    uint32_t Read(void* buffer, uint32_t n) override;
    int Rewind() override;
    int Seek(uint32_t position) override;
    WAVEFORMATEX* GetFormat(WAVEFORMATEX* format) override;

private:
    WAVEFORMATEX format_{};
    uint32_t position_ = 0;  // within the PCM data
    uint8_t header_[kHeaderSize] = {};
    uint32_t dataSize_ = 0;
};
