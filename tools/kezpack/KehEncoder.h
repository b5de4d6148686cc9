// Writing ".keh" images: a 68-byte header, then 16-bit R5G6B5 pixels compressed against a ring
// of the last 4096 pixels. Items come in groups of up to eight behind one flag byte (bit 0
// first): a clear bit is a literal pixel word, a set bit a copy word (ring position << 4 |
// length - 2) that repeats 2 to 17 pixels from the ring. The ring starts zeroed and every pixel
// produced is written into it at the next position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kezpack {

constexpr size_t kKehHeaderBytes = 68;
constexpr uint32_t kKehRingSize = 4096;
constexpr int kKehMinCopy = 2;
constexpr int kKehMaxCopy = 17;

// The header for a width x height image; the fields the reader ignores are zero.
std::vector<uint8_t> MakeKehHeader(uint32_t width, uint32_t height);

// Appends items to a stream, flag bytes included. For hand-made streams as well as the encoder.
class KehStreamWriter {
public:
    void Literal(uint16_t pixel);
    // Repeats `length` (2 to 17) pixels starting at ring position `source` (0 to 4095).
    void Copy(uint32_t source, int length);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void BeginItem(bool copy);

    std::vector<uint8_t> bytes_;
    size_t flagAt_ = 0;
    int itemsInGroup_ = 8;
};

enum class KehPacking {
    kLiterals,  // every pixel a literal
    kRing,      // greedy longest copies from the ring
};

// A complete .keh file of width x height pixels, top row first.
std::vector<uint8_t> EncodeKeh(uint32_t width, uint32_t height, const uint16_t* pixels,
                               KehPacking packing = KehPacking::kRing);

}  // namespace kezpack
