// The standards' numeric tables, as the decoder and the test stream writers read them. The
// decoder's working tables (steps, gains, windows, packed Huffman tables) are built from these
// once per process.
#pragma once

#include <cstdint>

extern const int16_t kMpaBitRateKbps[2][3][16];  // [lsf][layer I, II, III][index]
extern const int32_t kMpaSampleRateHz[2][4];     // [lsf][index]

struct MpaL2AllocTable {
    uint8_t groupSubbands[4];     // subbands with 4, 4, 3 and 2 allocation bits
    uint8_t groupClasses[4][16];  // class of each allocation value, 0 none, 1..17
};
// a, b, c, d (MPEG-1), then the low-sampling-rate table.
extern const MpaL2AllocTable kMpaL2AllocTables[5];

extern const int32_t kMpaSynthWindowK[512];  // D[i] x 65536

struct MpaHuffCode {
    uint8_t length;
    uint32_t bits;
};
struct MpaHuffCodeSet {
    int size;  // x and y run 0..size-1
    int linbits;
    const MpaHuffCode* codes;  // x * size + y; null when the table holds no codes
};
extern const MpaHuffCodeSet kMpaHuffCodeSets[32];
extern const MpaHuffCode kMpaCount1CodesA[16];  // by v << 3 | w << 2 | x << 1 | y

extern const int16_t kMpaL3LongBounds[2][3][23];   // [lsf][rate index]
extern const int16_t kMpaL3ShortBounds[2][3][14];  // per window
extern const uint8_t kMpaL3Slen[16][2];
extern const uint8_t kMpaL3Pretab[22];
extern const double kMpaL3AliasC[8];
