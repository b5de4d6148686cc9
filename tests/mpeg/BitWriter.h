// Writes bits most significant first into a growing byte string (test stream writers).
#pragma once

#include <cstdint>
#include <vector>

namespace mpatest {

class BitWriter {
public:
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) PutBit((value >> i) & 1);
    }
    void PutBit(uint32_t bit) {
        if (used_ % 8 == 0) bytes_.push_back(0);
        if (bit) bytes_.back() |= static_cast<uint8_t>(0x80 >> (used_ % 8));
        ++used_;
    }
    // Zero bits up to the next byte boundary.
    void Align() {
        while (used_ % 8) PutBit(0);
    }
    size_t Bits() const { return used_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t used_ = 0;
};

}  // namespace mpatest
