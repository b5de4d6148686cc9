/*
 * Compresses R5G6B5 pictures into .keh files: a header, then the items a KehStreamWriter collects.
 * The ring packing looks up earlier pixel pairs through hash chains, takes the longest match and
 * falls back to a literal. It searches a flat history with 4096 zeros in front of the pixels, so
 * an index's low 12 bits are its ring position. Positions must be inserted in rising order, since
 * the search expects the newest candidate first.
 */
#include "tools/kezpack/KehEncoder.h"

#include <cstring>

namespace kezpack {

namespace {

void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Candidates followed per position; long enough that runs of one colour find a full copy at
// once, short enough that busy pictures stay quick.
constexpr int kChainDepth = 48;
constexpr uint32_t kMaxHashBits = 16;

// Hashes two pixels because the shortest copy is two. Collisions do no harm: candidates are
// compared pixel by pixel. bits must be 1 to 32.
uint32_t HashPair(uint16_t a, uint16_t b, uint32_t bits) {
    return ((uint32_t{a} << 16 | b) * 2654435761u) >> (32 - bits);
}

}  // namespace

std::vector<uint8_t> MakeKehHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> header(kKehHeaderBytes, 0);
    std::memcpy(header.data(), "KEH0", 4);
    PutLe32(header.data() + 4, 1);
    PutLe32(header.data() + 16, width);
    PutLe32(header.data() + 20, height);
    return header;
}

// Must run before the item's own bytes are appended, so that a new flag byte precedes them. The
// count starts at 8, which makes the first item open a group. The flag is kept as an index because
// push_back may move the buffer.
void KehStreamWriter::BeginItem(bool copy) {
    if (itemsInGroup_ == 8) {
        flagAt_ = bytes_.size();
        bytes_.push_back(0);
        itemsInGroup_ = 0;
    }
    if (copy) bytes_[flagAt_] = static_cast<uint8_t>(bytes_[flagAt_] | 1u << itemsInGroup_);
    ++itemsInGroup_;
}

void KehStreamWriter::Literal(uint16_t pixel) {
    BeginItem(false);
    bytes_.push_back(static_cast<uint8_t>(pixel));
    bytes_.push_back(static_cast<uint8_t>(pixel >> 8));
}

void KehStreamWriter::Copy(uint32_t source, int length) {
    BeginItem(true);
    // Position 5 with length 6 gives 5 << 4 | 4 = 0x54.
    uint16_t word = static_cast<uint16_t>((source & (kKehRingSize - 1)) << 4 | ((length - kKehMinCopy) & 15));
    bytes_.push_back(static_cast<uint8_t>(word));
    bytes_.push_back(static_cast<uint8_t>(word >> 8));
}

std::vector<uint8_t> EncodeKeh(uint32_t width, uint32_t height, const uint16_t* pixels, KehPacking packing) {
    std::vector<uint8_t> out = MakeKehHeader(width, height);
    size_t n = size_t{width} * height;
    KehStreamWriter stream;
    if (packing == KehPacking::kLiterals) {
        for (size_t i = 0; i < n; ++i) stream.Literal(pixels[i]);
    } else {
        // The history is the ring's zeroed start followed by the pixels: index j sits at ring
        // position j mod 4096, and every index within 4096 behind the current one is still there.
        std::vector<uint16_t> history(kKehRingSize + n, 0);
        // An empty picture skips the copy, so pixels may then be null.
        if (n) std::memcpy(history.data() + kKehRingSize, pixels, n * sizeof(uint16_t));
        const size_t total = history.size();
        // A table in proportion to the picture keeps small sprites quick to encode.
        uint32_t bits = 12;
        while (bits < kMaxHashBits && (size_t{1} << bits) < total) ++bits;
        std::vector<int64_t> head(size_t{1} << bits, -1);
        std::vector<int64_t> previous(total, -1);
        auto insert = [&](size_t j) {
            // The last pixel has no partner to form a pair with.
            if (j + 1 >= total) return;
            uint32_t h = HashPair(history[j], history[j + 1], bits);
            previous[j] = head[h];
            head[h] = static_cast<int64_t>(j);
        };
        // The zeros are valid sources: a picture starting with 17 black pixels opens with a single
        // copy from position 4095.
        for (size_t j = 0; j < kKehRingSize; ++j) insert(j);

        size_t c = kKehRingSize;
        while (c < total) {
            size_t limit = total - c < kKehMaxCopy ? total - c : kKehMaxCopy;
            size_t bestLength = 0;
            size_t bestSource = 0;
            // This also guarantees that history[c + 1] exists.
            if (limit >= kKehMinCopy) {
                int64_t j = head[HashPair(history[c], history[c + 1], bits)];
                for (int depth = 0; j >= 0 && depth < kChainDepth; ++depth, j = previous[j]) {
                    // Exactly 4096 back is still allowed, as that ring entry is overwritten only
                    // by the pixel at c. Later candidates are older still, so the search ends.
                    if (c - static_cast<size_t>(j) > kKehRingSize) break;
                    // A match may run past c: source c - 1 repeats one pixel, because the reader
                    // stores each pixel before fetching the next.
                    size_t length = 0;
                    while (length < limit && history[j + length] == history[c + length]) ++length;
                    if (length > bestLength) {
                        bestLength = length;
                        bestSource = static_cast<size_t>(j);
                        if (length == limit) break;
                    }
                }
            }
            if (bestLength >= kKehMinCopy) {
                stream.Copy(static_cast<uint32_t>(bestSource & (kKehRingSize - 1)),
                            static_cast<int>(bestLength));
                // Positions inside the copy are entered too, so later matches can start there.
                for (size_t k = 0; k < bestLength; ++k) insert(c + k);
                c += bestLength;
            } else {
                stream.Literal(history[c]);
                insert(c);
                ++c;
            }
        }
    }
    out.insert(out.end(), stream.Bytes().begin(), stream.Bytes().end());
    return out;
}

}  // namespace kezpack
