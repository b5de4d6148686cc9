// The decoder's single state, its bit reader and the routines the layers share. Not for users of
// the decoder (see MpaDecoder.h).
#pragma once

#include <cstdint>

#include "mpegaudio/MpaDecoder.h"
#include "mpegaudio/MpaTables.h"

// ---- Bit reader -------------------------------------------------------------------------------
// Bits are taken most significant first from a 32-bit accumulator that is loaded a byte at a time.
// Positions are byte indices into `data`; bytes at or beyond `limit` read as zero, so a damaged
// stream can make the reader run on, but never outside its buffer.
struct MpaBits {
    const uint8_t* data;
    uint32_t limit;  // readable bytes
    uint32_t next;   // the next byte to load
    uint32_t start;
    uint32_t end;  // end mark
    uint32_t acc;  // the low `count` bits are not yet taken
    int count;
};

inline void BitsSetBuffer(MpaBits& b, const uint8_t* data, uint32_t limit) {
    b.data = data;
    b.limit = limit;
    b.end = limit;
}
inline void BitsSetPtr(MpaBits& b, uint32_t pos) {
    b.next = b.start = pos;
    b.acc = 0;
    b.count = 0;
}
inline void BitsLoad(MpaBits& b) {
    do {
        b.acc = b.acc << 8 | (b.next < b.limit ? b.data[b.next] : 0u);
        ++b.next;
        b.count += 8;
    } while (b.count <= 24);
}
inline void BitsFill(MpaBits& b, int n) {
    if (b.count < n) BitsLoad(b);
}
inline uint32_t BitsGetNoFill(MpaBits& b, int n) {
    if (n == 0) return 0;
    b.count -= n;
    return (b.acc >> b.count) & ((1u << n) - 1);
}
inline uint32_t BitsGet(MpaBits& b, int n) {
    BitsFill(b, n);
    return BitsGetNoFill(b, n);
}
inline uint32_t BitsGetWithMargin(MpaBits& b, int n) {
    BitsFill(b, n + 2);
    return BitsGetNoFill(b, n);
}
inline uint32_t BitsPeekNoFill(const MpaBits& b, int n) {
    return (b.acc >> (b.count - n)) & ((1u << n) - 1);
}
inline uint32_t BitsPeek(MpaBits& b, int n) {
    if (b.count < 11) BitsLoad(b);
    return BitsPeekNoFill(b, n);
}
inline uint32_t BitsGet1(MpaBits& b) {
    return BitsGetNoFill(b, 1);
}
inline void BitsDrop(MpaBits& b, int n) {
    b.count -= n;
}
inline void BitsSkip(MpaBits& b, uint32_t n) {
    if (static_cast<uint32_t>(b.count) >= n) {
        b.count -= static_cast<int>(n);
        return;
    }
    const uint32_t ahead = n - static_cast<uint32_t>(b.count);
    b.next += ahead / 8;
    b.acc = b.next < b.limit ? b.data[b.next] : 0u;
    ++b.next;
    b.count = 8 - static_cast<int>(ahead % 8);
}
inline void BitsSetEnd(MpaBits& b, uint32_t mark) {
    b.end = mark;
}
inline bool BitsPastEnd(const MpaBits& b) {
    return b.next > b.end;
}
inline uint32_t BitsPosition(const MpaBits& b) {
    return (b.next - b.start) * 8 - static_cast<uint32_t>(b.count);
}

// ---- State ------------------------------------------------------------------------------------
using MpaFrameRoutine = MpaFrameResult (*)(const uint8_t* frame, int16_t* pcm);

struct MpaL12State {
    float samples[36][64];  // rows of subband samples, entry 2s + c in two-channel streams
    int channels;
    int entries;  // 32 or 64
    int limit;    // decode limit, in entries
    bool dual;    // two-channel synthesis
    const MpaL2AllocTable* table;
    int tableSubbands;
    // Per frame: allocation (Layer I) or class (Layer II), selection and multipliers by entry.
    uint8_t alloc[64];
    uint8_t scfsi[64];
    bool shared[32];  // by subband
    float multiplier[3][64];
};

// One granule and channel of Layer III side information, in the stream's order.
struct MpaL3GranuleInfo {
    int32_t part23Length;
    int32_t bigValues;
    int32_t globalGain;  // 2 lower when M/S is on in the frame
    int32_t scalefacCompress;
    int32_t windowSwitching;
    int32_t blockType;
    int32_t mixedBlock;
    int32_t tableSelect[3];
    int32_t subblockGain[3];
    int32_t region0Count;
    int32_t region1Count;
    int32_t preflag;
    int32_t scalefacScale;
    int32_t count1TableSelect;
};
static_assert(sizeof(MpaL3GranuleInfo) == 18 * 4);

// What requantisation found out about one granule and channel.
struct MpaL3BlockRecord {
    int32_t hasShort;  // short or mixed block
    // Last band with a non-zero value: the long band, or the highest of the three windows' short
    // bands; one below the first band when there is none.
    int32_t lastBand;
    int32_t blockType;
    int32_t firstShortBand;  // 0 short, 3 mixed, 12 long (none)
    int32_t longBands;       // 22 long, 0 short, 8 or 6 mixed
    int32_t lastShortBand[3];
    int32_t lastLongBand;  // of the long bands alone, -1 when none
};

// The right channel's intensity-stereo partitions of a low-sampling-rate stream.
struct MpaL3IntensityRecord {
    int32_t bandCounts[3];
    int32_t slen[3];
    int32_t intensityScale;
};

constexpr int kMpaReservoirBytes = 8192;
constexpr int kMpaReservoirCompactAbove = 6692;
constexpr int kMpaSfLong = 0;    // long band b at b
constexpr int kMpaSfShort = 23;  // short band b of window w at 23 + 13 w + b

struct MpaL3State {
    float xr[2][2][576];    // [channel][granule slot]: spectrum, then that slot's overlap
    int32_t nonZero[2][2];  // [slot][channel]
    MpaL3BlockRecord block[2][2];
    MpaL3GranuleInfo granule[2][2];  // [slot][channel]
    int32_t scalefac[2][2][62];      // [slot][channel]
    MpaL3IntensityRecord intensity;
    float subbands[18][32];  // time sample t of subband s at [t][s]

    uint8_t reservoir[kMpaReservoirBytes];
    int32_t fill;
    int32_t mainDataStart;
    uint32_t bitPos;

    // Frame side information.
    int channels;
    bool msStereo;
    bool intensityStereo;
    int32_t mainDataBegin;
    int32_t scfsi[2];

    // Fixed at stream start.
    int lsf;
    const int16_t* longBounds;   // 23
    const int16_t* shortBounds;  // 14
    int mixedLongBands;
    int huffLimit;
    int keptLong;
    int keptShort;
    int outputSubbands;
    bool monoOutput;
};

struct MpaSynthState {
    float ring[2][512];
    int pos[2];
};

struct MpaDecoderState {
    MpaHeader header;
    MpaOutputInfo info;
    MpaFrameRoutine frameRoutine;
    MpaBits bits;
    MpaL12State l12;
    MpaL3State l3;
    MpaSynthState synth;
    // Test probe: the PCM of the frame being decoded starts at pcmBase, and while probe is set
    // each sample's sum before conversion is stored at the same index there.
    const int16_t* pcmBase;
    double* probe;
};
extern MpaDecoderState g_mpa;
// Alternates between frames of low-sampling-rate Layer III for the whole run of the program.
extern int g_mpaLsfSlot;

// ---- Constant tables, built once --------------------------------------------------------------
constexpr int kMpaHuffPoolEntries = 8192;

struct MpaHuffDescriptor {
    uint32_t table;  // offset of the table head in the pool
    int linbits;
    int kind;  // 0 zeros, 1 one level, 2 nested, 3 nested with linbits
};

struct MpaConstTables {
    // Layers I and II.
    float scaleFactors[64];
    float l1Steps[17];      // by bits per sample, 2..16
    float l2Steps[18];      // by class, 1..17
    float degroup3[32][3];  // the three values of each grouped code, centred
    float degroup5[128][3];
    float degroup9[1024][3];
    // Synthesis.
    float dctCoef[31];
    // The synthesis window D[i] by ring row k and position, in the order the window sums read
    // it: the even rows p + 64 k at 16..31 feed outputs 0-15 (windowEvenLo) and 17-31
    // (windowEvenHi), the odd rows p + 32 + 64 k at 1..16 feed outputs 0-15 (windowOddLo) and 17-31
    // (windowOddHi), and at 0 output 16. Signs are folded in; unused places hold 0.
    double windowEvenLo[8][16];
    double windowEvenHi[8][16];
    double windowOddLo[8][16];
    double windowOddHi[8][16];
    double windowMid[8];
    // Layer III.
    float gain[262];
    float sfFactor[2][4][32];  // [scalefac_scale][pretab][scale factor]
    float subblockGain[8];
    float pow43[64];  // x + 32 for x = -32..31
    float aliasCs[8];
    float aliasCa[8];
    float isRatio[2][8][2];         // [M/S][position][left, right]
    float lsfIsRatio[2][2][64][2];  // [intensity_scale][M/S][entry][left, right]
    float imdctWindow[4][36];
    float imdct18[18][24];  // DCT-IV of 18: [k][m], padded for whole vectors
    float imdct6[6][6];
    uint32_t huffPool[kMpaHuffPoolEntries];
    MpaHuffDescriptor huff[32];
    uint8_t count1A[64][2];  // by 6 peeked bits: {code length, value bits}
};
extern MpaConstTables g_mpaTables;

// ---- Routines ---------------------------------------------------------------------------------
void L1InitTables();
void L2InitTables();
void L3InitTables();
void SynthInitDctTables();
void SynthInitWindow();

int L1StartStream();
int L2StartStream();
int L3StartStream();
MpaFrameResult L1DecodeFrame(const uint8_t* frame, int16_t* pcm);
MpaFrameResult L2DecodeFrame(const uint8_t* frame, int16_t* pcm);
MpaFrameResult L3DecodeFrameMpeg1(const uint8_t* frame, int16_t* pcm);
MpaFrameResult L3DecodeFrameLsf(const uint8_t* frame, int16_t* pcm);

// The prologue shared by every frame routine: sync test, per-frame header fields, the reader on
// the frame at byte 4, or 6 after a CRC, bounded by the frame. Returns the frame's length, or 0
// and changes nothing when there is no sync or (with fixedChannels) the frame's channel count is
// not the stream's.
uint32_t MpaBeginFrame(const uint8_t* frame, bool fixedChannels);
// Subbands decoded at the sample rate: the decoder's 24000 Hz frequency limit, at most 31.
int MpaSubbandLimit(int hz);
// The joint-stereo bound of Layers I and II, in entries.
int MpaJointBound(int mode, int modeExtension);

void SynthReset();
void SynthMono(const float (*rows)[64], int16_t* pcm, int rowCount);
void SynthDual(const float (*rows)[64], int16_t* pcm, int rowCount);
void L3SynthMono(const float (*matrix)[32], int16_t* pcm);
void L3SynthDual(const float (*matrix)[32], int16_t* pcm, int channel);
// The 32-point DCT into out[0..31], of 32 contiguous inputs or of every second float from `in`.
void SynthDct32(const float* in, float* out);
void SynthDct32Dual(const float* in, float* out);
// The 32 window sums of the ring at position p, into 32 contiguous samples or every second one.
void SynthWindow(const float* ring, int p, int16_t* out);
void SynthWindowDual(const float* ring, int p, int16_t* out);
// Clips to 16 bits and truncates toward zero (anything that is not a number gives -32768).
inline int16_t SynthToPcm(double sum) {
    sum = sum > -32768.0 ? sum : -32768.0;
    sum = sum < 32767.0 ? sum : 32767.0;
    return static_cast<int16_t>(sum);
}

// Layer III, first half of a granule (side information, scale factors, Huffman data).
void L3InitFilterTables();
int L3ReadSideInfoMpeg1(MpaBits& b);
int L3ReadSideInfoLsf(MpaBits& b, int slot);
void L3ReadScaleFactorsMpeg1(MpaBits& b, int32_t* sf, const MpaL3GranuleInfo& gi, int scfsi, int granule,
                             const int32_t* granule0);
void L3ReadScaleFactorsLsf(MpaBits& b, int32_t* sf, MpaL3GranuleInfo& gi, bool intensityRight,
                           MpaL3IntensityRecord* is);
int L3HuffBigValues(MpaBits& b, float* out, int lines, int tableSelect);
int L3HuffCount1(MpaBits& b, float* out, int lineRoom, int bitsLeft, int tableSelect);
// Scale factors and Huffman data of one channel of a granule, from the reservoir at the granule
// bit position, into the spectrum slot.
void L3ReadGranuleData(int slot, int ch);
void L3DecodeGranule(int16_t* pcm, int slot);

// Layer III, second half of a granule (requantisation, stereo, filterbank).
void L3Dequantize(float* xr, int32_t* nonZero, const int32_t* scalefac, const MpaL3GranuleInfo& gi,
                  MpaL3BlockRecord* block, int mixedLongBands);
void L3MidSide(float* left, float* right, int lines);
void L3IntensityMpeg1(float* left, float* right, const int32_t* rightScalefac,
                      const MpaL3BlockRecord& rightBlock, int leftNonZero, bool ms);
void L3IntensityLsf(float* left, float* right, const int32_t* rightScalefac,
                    const MpaL3BlockRecord& rightBlock, int leftNonZero, bool ms,
                    const MpaL3IntensityRecord& is);
// First line of the right channel's intensity region.
int L3IntensityStart(const MpaL3BlockRecord& rightBlock);
void L3Antialias(float* xr, int boundaries);
int L3Hybrid(float* xr, float* overlap, float (*matrix)[32], int blockType, bool mixedLow, int longLines,
             int lines, int previous);
void L3FreqInvert(float (*matrix)[32], int lines);
void L3OutputMono(int16_t* pcm, int slot);
void L3OutputStereo(int16_t* pcm, int slot);
