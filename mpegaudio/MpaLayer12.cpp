// Layers I and II: bit allocation, scale-factor selection, scale factors and sample requantisation
// into rows of subband samples for the synthesis.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "mpegaudio/MpaInternal.h"

namespace {

// Layer II classes: levels, bits per value (0 for the grouped classes) and grouped code bits.
constexpr int32_t kL2Levels[18] = {0,   3,   5,    7,    9,    15,   31,    63,    127,
                                   255, 511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};
constexpr int kL2ValueBits[18] = {0, 0, 0, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Width of the allocation code in each of a table's four subband groups, low subbands first, so
// the higher groups send shorter codes.
constexpr int kL2AllocBits[4] = {4, 4, 3, 2};
// Follows the four lettered tables, 'a' to 'd' being 0 to 3. Every stream with id 0 takes it
// whatever its bit rate, so none of those is refused.
constexpr int kL2TableLsf = 4;

// MPEG-1 allocation table by channels, sample rate and bit-rate index: 'a' to 'd', '-' refused.
constexpr const char* kL2TableChoice[2][3] = {
    {"b---c-caaabbbbb-", "a---c-caaaaaaaa-", "b---d-daaabbbbb-"},  // two channels
    {"bccaaabbbbb-----", "accaaaaaaaa-----", "bddaaabbbbb-----"},  // one channel
};

// Sets the layout both layers rely on. Limits are in entries, so 31 subbands in two channels give
// 62. The sample readers write only entries below the limit, so this clear keeps the places above
// it silent for the whole stream.
void StartCommon(int subbands) {
    MpaL12State& s = g_mpa.l12;
    s.channels = g_mpa.header.mode == 3 ? 1 : 2;
    s.entries = 32 * s.channels;
    s.limit = subbands * s.channels;
    s.dual = s.channels == 2;
    std::memset(s.samples, 0, sizeof(s.samples));
}

void Synthesize(int rows, int16_t* pcm) {
    const MpaL12State& s = g_mpa.l12;
    if (s.dual) {
        SynthDual(s.samples, pcm, rows);
    } else {
        SynthMono(s.samples, pcm, rows);
    }
}

// The grouped classes carry three values in one code, the others three codes of their own.
inline void ReadTriple(MpaBits& b, int cls, float out[3]) {
    // Returns centred integers; the caller multiplies them by the entry's multiplier, which
    // already contains the step. Class 5 has 15 levels in 4 bits and a middle of 7, so code 10
    // gives 3.
    const MpaConstTables& t = g_mpaTables;
    const float* grouped = nullptr;
    switch (cls) {
        case 1:
            // The code widths match the table sizes (32, 128 and 1024), so even a code that stands
            // for no valid triple stays inside its table.
            grouped = t.degroup3[BitsGet(b, 5)];
            break;
        case 2:
            grouped = t.degroup5[BitsGet(b, 7)];
            break;
        case 4:
            grouped = t.degroup9[BitsGet(b, 10)];
            break;
        default: {
            const int bits = kL2ValueBits[cls];
            const int mid = (kL2Levels[cls] - 1) / 2;
            for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(static_cast<int>(BitsGet(b, bits)) - mid);
            return;
        }
    }
    for (int i = 0; i < 3; ++i) out[i] = grouped[i];
}

}  // namespace

int MpaSubbandLimit(int hz) {
    constexpr int kFrequencyLimitHz = 24000;
    // A subband is hz / 64 wide, so this is the limit divided by that width, rounded to nearest.
    // At 48000 Hz it gives 32, which is then capped at 31. `hz` must not be 0.
    const int limit = (hz / 2 + kFrequencyLimitHz * 64) / hz;
    return limit < 31 ? limit : 31;
}

int MpaJointBound(int mode, int modeExtension) {
    // Extensions 0 to 3 put the bound at subband 4, 8, 12 or 16, two entries per subband.
    // Extension 1 gives 16, so subbands 8 and up are shared.
    if (mode == 1) return 8 * (modeExtension + 1);
    return mode == 3 ? 32 : 64;
}

void L1InitTables() {
    // Indexed by allocation plus one. A non-zero 4-bit allocation gives 2 to 16 bits, so entries 0
    // and 1 are not used.
    for (int bits = 2; bits <= 16; ++bits)
        g_mpaTables.l1Steps[bits] = static_cast<float>(2.0 / ((1 << bits) - 1));
}

void L2InitTables() {
    MpaConstTables& t = g_mpaTables;
    for (int c = 1; c < 18; ++c) t.l2Steps[c] = static_cast<float>(2.0 / kL2Levels[c]);
    // Three steps halve the factor: n = 0 gives 65536, n = 3 gives 32768. Samples therefore come
    // out at 16-bit scale. All 64 places are filled, so a 6-bit index cannot leave the table.
    for (int n = 0; n < 64; ++n) t.scaleFactors[n] = static_cast<float>(65536.0 * std::exp2(-n / 3.0));
    for (int code = 0; code < 1024; ++code) {
        // The first value of a triple is the least significant digit. Code 5 in base 3 has the
        // digits 2, 1, 0 and gives 1, 0, -1.
        for (int i = 0, c3 = code, c5 = code, c9 = code; i < 3; ++i, c3 /= 3, c5 /= 5, c9 /= 9) {
            if (code < 32) t.degroup3[code][i] = static_cast<float>(c3 % 3 - 1);
            if (code < 128) t.degroup5[code][i] = static_cast<float>(c5 % 5 - 2);
            t.degroup9[code][i] = static_cast<float>(c9 % 9 - 4);
        }
    }
}

int L1StartStream() {
    StartCommon(MpaSubbandLimit(g_mpa.header.sampleRateHz));
    return 1;
}

int L2StartStream() {
    const MpaHeader& h = g_mpa.header;
    int table = kL2TableLsf;
    if (h.id == 1) {
        // One channel at sample-rate index 0 and bit-rate index 1 picks 'c', which is table 2. A
        // refusal returns before the Layer I/II state is touched.
        const char choice = kL2TableChoice[h.mode == 3][h.sampleRateIndex][h.bitRateIndex];
        if (choice == '-') return 0;
        table = choice - 'a';
    }
    MpaL12State& s = g_mpa.l12;
    s.table = &kMpaL2AllocTables[table];
    s.tableSubbands = 0;
    for (int g = 0; g < 4; ++g) s.tableSubbands += s.table->groupSubbands[g];
    // The decode limit is the smaller of the frequency limit and the subbands the table codes, as
    // nothing is sent above the latter.
    const int limit = MpaSubbandLimit(h.sampleRateHz);
    StartCommon(limit < s.tableSubbands ? limit : s.tableSubbands);
    std::memset(s.alloc, 0, sizeof(s.alloc));
    return 1;
}

// Returns the bits of the samples at or above the decode limit in one row.
static int L1ReadBitAlloc(MpaBits& b) {
    MpaL12State& s = g_mpa.l12;
    const int bound = s.channels == 1 ? 32 : MpaJointBound(g_mpa.header.mode, g_mpa.header.modeExtension);
    // All 32 subbands are read, including those above the decode limit, because their fields come
    // before the scale factors in the stream.
    for (ptrdiff_t sb = 0; sb < 32; ++sb) {
        if (s.channels == 1) {
            s.alloc[sb] = static_cast<uint8_t>(BitsGet(b, 4));
            s.shared[sb] = false;
        } else if (2 * sb < bound) {
            s.alloc[2 * sb] = static_cast<uint8_t>(BitsGet(b, 4));
            s.alloc[2 * sb + 1] = static_cast<uint8_t>(BitsGet(b, 4));
            s.shared[sb] = false;
        } else {
            s.alloc[2 * sb] = s.alloc[2 * sb + 1] = static_cast<uint8_t>(BitsGet(b, 4));
            s.shared[sb] = true;
        }
    }
    // A shared subband carries one value for both channels, so its bits count once.
    int skip = 0;
    // Allocation n means n + 1 bits per sample. If the two channels of subband 31 have allocations
    // 4 and 3, a row ends with 5 + 4 = 9 bits to skip; if they share allocation 4, with 5.
    for (int sb = s.limit / s.channels; sb < 32; ++sb) {
        const int first = sb * s.channels;
        for (int e = first; e < first + s.channels; ++e) {
            if (s.alloc[e]) skip += s.alloc[e] + 1;
            if (s.shared[sb]) break;
        }
    }
    return skip;
}

static void L1ReadScaleFactors(MpaBits& b) {
    MpaL12State& s = g_mpa.l12;
    // Runs over all entries, not just the decoded ones, to leave the reader at the first sample.
    // The two channels of a shared subband still have a scale factor each. An entry without
    // allocation sends none and keeps its old multiplier, which then only meets zero samples.
    for (int e = 0; e < s.entries; ++e) {
        if (s.alloc[e]) {
            s.multiplier[0][e] =
                g_mpaTables.scaleFactors[BitsGet(b, 6)] * g_mpaTables.l1Steps[s.alloc[e] + 1];
        }
    }
}

static inline float L1Sample(MpaBits& b, int alloc) {
    // Allocation 4 reads 5 bits and subtracts 15, so code 20 gives 5.
    return static_cast<float>(static_cast<int>(BitsGet(b, alloc + 1)) - ((1 << alloc) - 1));
}

static void L1ReadSamples(MpaBits& b, int skip) {
    MpaL12State& s = g_mpa.l12;
    for (int t = 0; t < 12; ++t) {
        float* row = s.samples[t];
        if (s.channels == 1) {
            for (int e = 0; e < s.limit; ++e) {
                row[e] = s.alloc[e] ? L1Sample(b, s.alloc[e]) * s.multiplier[0][e] : 0.0f;
            }
        } else {
            for (int e = 0; e < s.limit; e += 2) {
                if (s.shared[e / 2]) {
                    // One sample is read for both channels and scaled by each channel's own
                    // multiplier, which keeps their levels separate.
                    const float v = s.alloc[e] ? L1Sample(b, s.alloc[e]) : 0.0f;
                    row[e] = v * s.multiplier[0][e];
                    row[e + 1] = v * s.multiplier[0][e + 1];
                } else {
                    row[e] = s.alloc[e] ? L1Sample(b, s.alloc[e]) * s.multiplier[0][e] : 0.0f;
                    row[e + 1] = s.alloc[e + 1] ? L1Sample(b, s.alloc[e + 1]) * s.multiplier[0][e + 1] : 0.0f;
                }
            }
        }
        // The undecoded samples close the row, so they must be passed over here or the next row
        // would start on the wrong bit.
        if (skip) BitsSkip(b, static_cast<uint32_t>(skip));
    }
}

MpaFrameResult L1DecodeFrame(const uint8_t* frame, int16_t* pcm) {
    const uint32_t length = MpaBeginFrame(frame, true);
    if (!length) return {0, 0};
    // A local copy is enough: the position is not needed after the frame, since MpaBeginFrame sets
    // the reader up anew.
    MpaBits b = g_mpa.bits;
    const int skip = L1ReadBitAlloc(b);
    L1ReadScaleFactors(b);
    L1ReadSamples(b, skip);
    Synthesize(12, pcm);
    return {static_cast<int32_t>(length), g_mpa.info.pcmBytesPerFrame};
}

static void L2ReadBitAlloc(MpaBits& b) {
    MpaL12State& s = g_mpa.l12;
    const int bound = s.channels == 1 ? 32 : MpaJointBound(g_mpa.header.mode, g_mpa.header.modeExtension);
    ptrdiff_t sb = 0;
    // `sb` runs on from group to group, while the code width and the map from code to class change
    // with the group.
    for (int g = 0; g < 4; ++g) {
        const int bits = kL2AllocBits[g];
        const uint8_t* classes = s.table->groupClasses[g];
        for (const ptrdiff_t end = sb + s.table->groupSubbands[g]; sb < end; ++sb) {
            if (s.channels == 1) {
                s.alloc[sb] = classes[BitsGet(b, bits)];
                s.shared[sb] = false;
            } else if (2 * sb < bound) {
                s.alloc[2 * sb] = classes[BitsGet(b, bits)];
                s.alloc[2 * sb + 1] = classes[BitsGet(b, bits)];
                s.shared[sb] = false;
            } else {
                s.alloc[2 * sb] = s.alloc[2 * sb + 1] = classes[BitsGet(b, bits)];
                s.shared[sb] = true;
            }
        }
    }
}

static void L2ReadScfsi(MpaBits& b) {
    MpaL12State& s = g_mpa.l12;
    for (int e = 0; e < s.limit; ++e) {
        if (s.alloc[e]) s.scfsi[e] = static_cast<uint8_t>(BitsGet(b, 2));
    }
}

static void L2ReadScaleFactors(MpaBits& b) {
    MpaL12State& s = g_mpa.l12;
    const float* sf = g_mpaTables.scaleFactors;
    for (int e = 0; e < s.limit; ++e) {
        if (!s.alloc[e]) continue;
        uint32_t idx[3];
        // The selection says which of the three parts share a scale factor. Selection 3 with
        // indices 6 and 9 gives 6, 9, 9, so multipliers are built on 16384, 8192 and 8192.
        switch (s.scfsi[e]) {
            case 0:
                idx[0] = BitsGet(b, 6);
                idx[1] = BitsGet(b, 6);
                idx[2] = BitsGet(b, 6);
                break;
            case 1:
                idx[0] = idx[1] = BitsGet(b, 6);
                idx[2] = BitsGet(b, 6);
                break;
            case 2:
                idx[0] = idx[1] = idx[2] = BitsGet(b, 6);
                break;
            default:
                idx[0] = BitsGet(b, 6);
                idx[1] = idx[2] = BitsGet(b, 6);
                break;
        }
        const float step = g_mpaTables.l2Steps[s.alloc[e]];
        for (int p = 0; p < 3; ++p) s.multiplier[p][e] = sf[idx[p]] * step;
    }
}

static void L2ReadSamples(MpaBits& b) {
    MpaL12State& s = g_mpa.l12;
    // Each third of the frame has its own multipliers and covers 12 rows, read three rows at a
    // time because a code or run of codes holds three successive samples of one entry. Part 1,
    // group 2 fills rows 18 to 20.
    for (int part = 0; part < 3; ++part) {
        const float* mult = s.multiplier[part];
        for (int g = 0; g < 4; ++g) {
            float* rows[3] = {s.samples[12 * part + 3 * g], s.samples[12 * part + 3 * g + 1],
                              s.samples[12 * part + 3 * g + 2]};
            for (int e = 0; e < s.limit; ++e) {
                const int cls = s.alloc[e];
                if (!cls) {
                    rows[0][e] = rows[1][e] = rows[2][e] = 0.0f;
                    // The partner of a shared entry has no bits of its own, so it is filled here
                    // and stepped over. The limit is even with two channels, so the extra step
                    // stays below it.
                    if (s.channels == 2 && s.shared[e / 2]) {
                        ++e;
                        rows[0][e] = rows[1][e] = rows[2][e] = 0.0f;
                    }
                    continue;
                }
                float v[3];
                ReadTriple(b, cls, v);
                for (int i = 0; i < 3; ++i) rows[i][e] = v[i] * mult[e];
                if (s.channels == 2 && s.shared[e / 2]) {
                    ++e;
                    for (int i = 0; i < 3; ++i) rows[i][e] = v[i] * mult[e];
                }
            }
        }
    }
}

MpaFrameResult L2DecodeFrame(const uint8_t* frame, int16_t* pcm) {
    const uint32_t length = MpaBeginFrame(frame, true);
    if (!length) return {0, 0};
    MpaBits b = g_mpa.bits;
    L2ReadBitAlloc(b);
    L2ReadScfsi(b);
    L2ReadScaleFactors(b);
    L2ReadSamples(b);
    Synthesize(36, pcm);
    // Streams that never set the padding bit still pad: an unpadded frame that is not followed
    // by a sync is taken to be one byte longer.
    uint32_t consumed = length;
    if (!g_mpa.header.paddingBit) {
        // With 417 frame bytes, bytes 417 and 418 are tested, and 418 bytes are consumed when they
        // hold no sync. This looks past the frame, so the caller has to supply more than the frame
        // itself.
        const uint8_t* next = frame + g_mpa.info.frameBytes;
        if (!(next[0] == 0xFF && (next[1] & 0xF0) == 0xF0)) ++consumed;
    }
    return {static_cast<int32_t>(consumed), g_mpa.info.pcmBytesPerFrame};
}
