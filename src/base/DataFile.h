// The game's small data files (SaveData.dat, KeySetting.dat): fixed little-endian records read
// from the front of a file and written whole.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads exactly `size` bytes from the start of the file; 1/0. A missing or short file is reported
// by the file access.
int ReadDataFile(const char* name, void* buffer, uint32_t size);

// Writes the file whole or not at all: the bytes go to a temporary file beside it, which then
// replaces the old one in one step. On any failure (reported) the old file is left as it was; 1/0.
int WriteDataFile(const char* name, const void* data, uint32_t size);

// Little-endian fields of a fixed record, in order.
class DataReader {
public:
    explicit DataReader(const uint8_t* data) : p_(data) {}
    uint8_t U8() { return *p_++; }
    int8_t I8() { return static_cast<int8_t>(*p_++); }
    uint16_t U16() {
        uint16_t v = static_cast<uint16_t>(p_[0] | p_[1] << 8);
        p_ += 2;
        return v;
    }
    int32_t I32() {
        uint32_t v = p_[0] | p_[1] << 8 | p_[2] << 16 | static_cast<uint32_t>(p_[3]) << 24;
        p_ += 4;
        return static_cast<int32_t>(v);
    }
    void Bytes(uint8_t* out, size_t n) {
        for (size_t i = 0; i < n; ++i) out[i] = *p_++;
    }

private:
    const uint8_t* p_;
};

class DataWriter {
public:
    explicit DataWriter(uint8_t* out) : p_(out) {}
    void U8(uint8_t v) { *p_++ = v; }
    void I8(int8_t v) { *p_++ = static_cast<uint8_t>(v); }
    void U16(uint16_t v) {
        *p_++ = static_cast<uint8_t>(v);
        *p_++ = static_cast<uint8_t>(v >> 8);
    }
    void I32(int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) *p_++ = static_cast<uint8_t>(u >> (8 * i));
    }
    void Bytes(const uint8_t* in, size_t n) {
        for (size_t i = 0; i < n; ++i) *p_++ = in[i];
    }

private:
    uint8_t* p_;
};
