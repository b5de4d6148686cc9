// Layer III up to the quantised spectrum: stream start, side information, the main-data
// reservoir, scale factors, Huffman decoding, and the granule driver that hands each granule on
// to requantisation, stereo processing and the filterbank.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "mpegaudio/MpaInternal.h"

namespace {

// ---- Packed Huffman tables --------------------------------------------------------------------
// A table is a head word {peek width, 0, 0, 255} followed by 2^width entries. A leaf entry holds
// {non-zero count, x, y, code length} from the low byte up; an entry whose top byte is 0 is the
// offset, in words from this head, of a sub-table that decodes the bits after the peeked ones.
constexpr int kSubTableWidth = 9;

// `bits` is right-aligned: the first bit sent is bit length - 1. `x` and `y` are the magnitudes
// the code stands for, before linbits and signs.
struct HuffBuildCode {
    uint32_t bits;
    int length;
    int x;
    int y;
};

// The `width` bits of the code after its first `skip` bits, with zeros past its end.
uint32_t CodeSlice(const HuffBuildCode& c, int skip, int width) {
    // Code 01101 after 2 bits leaves 101. A width of 2 gives 10, a width of 4 gives 1010. `skip`
    // must not exceed the code's length.
    const int rest = c.length - skip;
    const uint32_t tail = c.bits & ((1u << rest) - 1);
    return rest >= width ? tail >> (rest - width) : tail << (width - rest);
}

// Builds the table for the codes whose first `skip` bits are the same, at `width` bits; its head
// offset in the pool. The pool holds the standard's tables with room to spare; were it ever too
// small, the codes left out would decode as a pair of zeros.
uint32_t BuildHuffTable(const HuffBuildCode* codes, int count, int skip, int width, uint32_t* used) {
    constexpr uint32_t kZeroPair = 1u << 24;
    uint32_t* pool = g_mpaTables.huffPool;
    // The space is claimed before any recursion, so sub-tables land behind their parent and their
    // offsets from this head are positive.
    const uint32_t head = *used;
    if (head + 1 + (1u << width) > kMpaHuffPoolEntries) return kMpaHuffPoolEntries;
    *used += 1 + (1u << width);
    pool[head] = static_cast<uint32_t>(width) | 255u << 24;
    for (uint32_t i = 0; i < (1u << width); ++i) {
        uint32_t entry = 0;
        int longest = 0;
        HuffBuildCode sub[256];
        int subCount = 0;
        for (int c = 0; c < count; ++c) {
            const HuffBuildCode& code = codes[c];
            const int rest = code.length - skip;
            // A code that fits is entered under every index that begins with it: at width 3, a
            // remaining code of just 1 fills indices 4 to 7.
            if (rest <= width) {
                if (CodeSlice(code, skip, rest) == i >> (width - rest)) {
                    const uint32_t nonZero = (code.x != 0) + (code.y != 0);
                    // The stored length counts only the bits left at this level, as the lookup has
                    // already dropped those of the levels above. It is at least 1, which keeps a
                    // leaf's top byte from being 0 and so from passing for a link.
                    entry = nonZero | static_cast<uint32_t>(code.x) << 8 |
                            static_cast<uint32_t>(code.y) << 16 | static_cast<uint32_t>(rest) << 24;
                }
            } else if (CodeSlice(code, skip, width) == i) {
                sub[subCount++] = code;
                longest = std::max(longest, rest - width);
            }
        }
        // Longer codes that share this index go into one sub-table, wide enough for the longest of
        // them up to 9 bits; what remains beyond that nests again.
        if (subCount) {
            const uint32_t table =
                BuildHuffTable(sub, subCount, skip + width, std::min(longest, kSubTableWidth), used);
            entry = table < kMpaHuffPoolEntries ? table - head : kZeroPair;
        }
        pool[head + 1 + i] = entry;
    }
    return head;
}

void InitHuffman() {
    static constexpr int kFirstWidth[32] = {0, 3, 6, 6, 0, 8, 7, 6, 8, 6, 8, 8, 7, 6, 0, 8,
                                            8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9};
    uint32_t used = 0;
    for (int t = 0; t < 32; ++t) {
        MpaHuffDescriptor& d = g_mpaTables.huff[t];
        const MpaHuffCodeSet& set = kMpaHuffCodeSets[t];
        d.linbits = set.linbits;
        d.kind = !set.codes ? 0 : t >= 16 ? 3 : t >= 7 ? 2 : 1;
        d.table = 0;
        if (!set.codes) continue;
        // Tables 16 to 23 share one set of codes and 24 to 31 another, differing in linbits alone.
        // Ascending order matters, because 16 and 24 must be built before the others copy their
        // offsets.
        if (t > 16 && t < 24) {
            d.table = g_mpaTables.huff[16].table;
        } else if (t > 24) {
            d.table = g_mpaTables.huff[24].table;
        } else {
            HuffBuildCode codes[256];
            // The set is a square listed row by row: with size 3, entry 5 is x = 1, y = 2.
            for (int i = 0; i < set.size * set.size; ++i) {
                codes[i] = {set.codes[i].bits, set.codes[i].length, i / set.size, i % set.size};
            }
            d.table = BuildHuffTable(codes, set.size * set.size, 0, kFirstWidth[t], &used);
        }
        // A table that did not fit becomes a zero table: its region decodes as zeros and takes no
        // bits.
        if (d.table >= kMpaHuffPoolEntries) d.kind = 0, d.table = 0;
    }
    for (int v = 0; v < 16; ++v) {
        const MpaHuffCode& c = kMpaCount1CodesA[v];
        // Left-aligns the code in 6 bits and repeats it for all values of the bits behind it. A
        // 4-bit code 0101 fills entries 20 to 23.
        const uint32_t first = c.bits << (6 - c.length);
        for (uint32_t i = 0; i < (1u << (6 - c.length)); ++i) {
            g_mpaTables.count1A[first + i][0] = c.length;
            g_mpaTables.count1A[first + i][1] = static_cast<uint8_t>(v);
        }
    }
}

// ---- Side information -------------------------------------------------------------------------
void ReadGranuleInfo(MpaBits& b, MpaL3GranuleInfo& gi, bool lsf, bool ms) {
    // The reads must stay in this order, which is the order of the fields in the stream.
    gi.part23Length = static_cast<int32_t>(BitsGet(b, 12));
    gi.bigValues = static_cast<int32_t>(BitsGet(b, 9));
    // A gain step is a factor of 2^(1/4), so two steps down apply the 1/sqrt(2) of M/S stereo. The
    // value can therefore be as low as -2.
    gi.globalGain = static_cast<int32_t>(BitsGet(b, 8)) - (ms ? 2 : 0);
    gi.scalefacCompress = static_cast<int32_t>(BitsGet(b, lsf ? 9 : 4));
    gi.windowSwitching = static_cast<int32_t>(BitsGet(b, 1));
    if (gi.windowSwitching) {
        gi.blockType = static_cast<int32_t>(BitsGet(b, 2));
        gi.mixedBlock = static_cast<int32_t>(BitsGet(b, 1));
        gi.tableSelect[0] = static_cast<int32_t>(BitsGet(b, 5));
        gi.tableSelect[1] = static_cast<int32_t>(BitsGet(b, 5));
        // With window switching only two tables are sent and the region counts are implied. Both
        // pairs below add up, with the 2 that L3ReadGranuleData adds, to bound 22, the top of the
        // spectrum, so region 2 is empty and its table does not matter.
        gi.tableSelect[2] = 0;
        for (int w = 0; w < 3; ++w) gi.subblockGain[w] = static_cast<int32_t>(BitsGet(b, 3));
        const bool lsfShort = lsf && gi.blockType == 2;
        gi.region0Count = lsfShort ? 5 : 7;
        gi.region1Count = lsfShort ? 15 : 13;
    } else {
        // These are set because the record is reused and would otherwise keep values from an
        // earlier switched granule.
        gi.blockType = 0;
        gi.mixedBlock = 0;
        for (int r = 0; r < 3; ++r) gi.tableSelect[r] = static_cast<int32_t>(BitsGet(b, 5));
        for (int w = 0; w < 3; ++w) gi.subblockGain[w] = 0;
        gi.region0Count = static_cast<int32_t>(BitsGet(b, 4));
        gi.region1Count = static_cast<int32_t>(BitsGet(b, 3));
    }
    // Low-sampling-rate streams send no such bit; L3ReadScaleFactorsLsf derives it from
    // scalefacCompress.
    gi.preflag = lsf ? 0 : static_cast<int32_t>(BitsGet(b, 1));
    gi.scalefacScale = static_cast<int32_t>(BitsGet(b, 1));
    gi.count1TableSelect = static_cast<int32_t>(BitsGet(b, 1));
}

void ReadFrameFlags() {
    MpaL3State& s = g_mpa.l3;
    const MpaHeader& h = g_mpa.header;
    // Taken from the current frame's header, so the channel count may change within a stream,
    // whereas monoOutput stays as set at its start. MpaBeginFrame must have run first.
    s.channels = h.mode == 3 ? 1 : 2;
    s.msStereo = h.mode == 1 && (h.modeExtension & 2);
    s.intensityStereo = h.mode == 1 && (h.modeExtension & 1);
}

}  // namespace

int L3ReadSideInfoMpeg1(MpaBits& b) {
    MpaL3State& s = g_mpa.l3;
    ReadFrameFlags();
    s.mainDataBegin = static_cast<int32_t>(BitsGet(b, 9));
    // Private bits, read only to get past them.
    BitsGet(b, s.channels == 1 ? 5 : 3);
    for (int ch = 0; ch < s.channels; ++ch) s.scfsi[ch] = static_cast<int32_t>(BitsGet(b, 4));
    for (int gr = 0; gr < 2; ++gr) {
        for (int ch = 0; ch < s.channels; ++ch) ReadGranuleInfo(b, s.granule[gr][ch], false, s.msStereo);
    }
    // The offset from the frame start to the end of the side information, not counting a CRC. One
    // channel has 9 + 5 + 4 + 2 * 59 = 136 bits, or 17 bytes, plus the 4 header bytes.
    return s.channels == 1 ? 21 : 36;
}

int L3ReadSideInfoLsf(MpaBits& b, int slot) {
    MpaL3State& s = g_mpa.l3;
    ReadFrameFlags();
    s.mainDataBegin = static_cast<int32_t>(BitsGet(b, 8));
    BitsGet(b, s.channels == 1 ? 1 : 2);
    // There is one granule per frame here and thus no earlier one to share scale factors with.
    s.scfsi[0] = s.scfsi[1] = 0;
    for (int ch = 0; ch < s.channels; ++ch) ReadGranuleInfo(b, s.granule[slot][ch], true, s.msStereo);
    // One channel has 8 + 1 + 63 = 72 bits, or 9 bytes, after the 4 header bytes; two channels
    // have 17 bytes.
    return s.channels == 1 ? 13 : 21;
}

// ---- Scale factors ----------------------------------------------------------------------------
void L3ReadScaleFactorsMpeg1(MpaBits& b, int32_t* sf, const MpaL3GranuleInfo& gi, int scfsi, int granule,
                             const int32_t* granule0) {
    const int slen1 = kMpaL3Slen[gi.scalefacCompress][0];
    const int slen2 = kMpaL3Slen[gi.scalefacCompress][1];
    // The three windows of a band are stored far apart but sent together, hence the window as the
    // inner loop.
    auto readShort = [&](int from, int to, int slen) {
        for (int band = from; band < to; ++band) {
            for (int w = 0; w < 3; ++w)
                sf[kMpaSfShort + 13 * w + band] = static_cast<int32_t>(BitsGet(b, slen));
        }
    };
    if (gi.windowSwitching && gi.blockType == 2) {
        if (gi.mixedBlock) {
            for (int band = 0; band < 8; ++band) sf[band] = static_cast<int32_t>(BitsGet(b, slen1));
            readShort(3, 6, slen1);
        } else {
            readShort(0, 6, slen1);
        }
        // The last short band, 12, like long band 21, has no scale factor in the stream. Its
        // places keep the zeros set at stream start.
        readShort(6, 12, slen2);
        return;
    }
    static constexpr int kGroupEnd[4] = {6, 11, 16, 21};
    for (int g = 0, band = 0; g < 4; ++g) {
        const int slen = g < 2 ? slen1 : slen2;
        // The second granule may take over groups of the first. scfsi 4 has the bit of group 1, so
        // bands 6 to 10 are copied and take no bits. Granule 0 must have been read before.
        const bool reuse = granule == 1 && (scfsi & (8 >> g));
        for (; band < kGroupEnd[g]; ++band)
            sf[band] = reuse ? granule0[band] : static_cast<int32_t>(BitsGet(b, slen));
    }
}

void L3ReadScaleFactorsLsf(MpaBits& b, int32_t* sf, MpaL3GranuleInfo& gi, bool intensityRight,
                           MpaL3IntensityRecord* is) {
    // Band counts by slen row and block kind (long, short, mixed); short counts are in bands.
    static constexpr uint8_t kBands[6][3][4] = {
        {{6, 5, 5, 5}, {3, 3, 3, 3}, {6, 3, 3, 3}},   {{6, 5, 7, 3}, {3, 3, 4, 2}, {6, 3, 4, 2}},
        {{11, 10, 0, 0}, {6, 6, 0, 0}, {6, 3, 6, 0}}, {{7, 7, 7, 0}, {4, 4, 4, 0}, {6, 5, 4, 0}},
        {{6, 6, 6, 3}, {4, 3, 3, 2}, {6, 4, 3, 2}},   {{8, 8, 5, 0}, {5, 4, 3, 0}, {6, 6, 3, 0}},
    };
    const int sfc = gi.scalefacCompress;
    int slen[4] = {0, 0, 0, 0};
    int row;
    gi.preflag = 0;
    // The 9-bit field packs the partition lengths as mixed-radix digits, split differently in each
    // range. For 250, 250 >> 4 is 15, giving 3 and 0, and the low four bits, 10, give 2 and 2.
    if (!intensityRight) {
        if (sfc < 400) {
            slen[0] = (sfc >> 4) / 5, slen[1] = (sfc >> 4) % 5, slen[2] = (sfc & 15) >> 2, slen[3] = sfc & 3;
            row = 0;
        } else if (sfc < 500) {
            const int v = sfc - 400;
            slen[0] = (v >> 2) / 5, slen[1] = (v >> 2) % 5, slen[2] = v & 3;
            row = 1;
        } else {
            const int v = sfc - 500;
            slen[0] = v / 3, slen[1] = v % 3;
            row = 2;
            // The pretab is implied by this range alone; the other paths leave it at the 0 set
            // above.
            gi.preflag = 1;
        }
    } else {
        // The lowest bit is the intensity scale, kept further down; the rest is the packed code,
        // at most 255. Code 100 gives lengths 2, 4 and 4.
        const int isc = sfc >> 1;
        if (isc < 180) {
            slen[0] = isc / 36, slen[1] = (isc % 36) / 6, slen[2] = isc % 36 % 6;
            row = 3;
        } else if (isc < 244) {
            const int v = isc - 180;
            slen[0] = (v & 63) >> 4, slen[1] = (v & 15) >> 2, slen[2] = v & 3;
            row = 4;
        } else {
            const int v = isc - 244;
            slen[0] = v / 3, slen[1] = v % 3;
            row = 5;
        }
    }
    const bool isShort = gi.windowSwitching && gi.blockType == 2;
    const int kind = !isShort ? 0 : gi.mixedBlock ? 2 : 1;
    // Each row adds up to 21 long bands, to 12 short bands, or to 6 long bands plus short bands 3
    // to 11 for a mixed block.
    const uint8_t* counts = kBands[row][kind];
    // The mixed row of the top range reads its first short bands with slen1 as well.
    int groupSlen[4] = {slen[0], slen[1], slen[2], slen[3]};
    if (row == 2 && kind == 2) groupSlen[1] = slen[0], groupSlen[2] = slen[1];
    int longBand = 0;
    int shortBand = kind == 2 ? 3 : 0;
    for (int g = 0; g < 4; ++g) {
        const int n = counts[g];
        // A length of 0 takes no bits and stores 0, so the factors of an earlier granule do not
        // linger.
        const int bits = groupSlen[g];
        if (kind == 0 || (kind == 2 && g == 0)) {
            for (int i = 0; i < n; ++i) sf[longBand++] = static_cast<int32_t>(BitsGet(b, bits));
        } else {
            for (int i = 0; i < n; ++i, ++shortBand) {
                for (int w = 0; w < 3; ++w)
                    sf[kMpaSfShort + 13 * w + shortBand] = static_cast<int32_t>(BitsGet(b, bits));
            }
        }
    }
    // L3IntensityLsf needs the partitions again to interpret these factors as positions. Three are
    // enough, since the fourth length is 0 on this path.
    if (intensityRight) {
        for (int g = 0; g < 3; ++g) {
            is->bandCounts[g] = counts[g];
            is->slen[g] = groupSlen[g];
        }
        is->intensityScale = sfc & 1;
    }
}

// ---- Huffman data -----------------------------------------------------------------------------
namespace {

// Takes one sign bit when `nonZero` and applies it; at least one bit must be held.
inline int SignedBy(MpaBits& b, int value) {
    // Negates without a branch: for 5 with a set sign bit, 5 ^ -1 is -6, and adding 1 gives -5. A
    // zero has no sign bit, so `taken` masks the peeked bit and nothing is consumed.
    const int taken = value != 0;
    const int negative = static_cast<int>((b.acc >> (b.count - 1)) & 1u) & taken;
    b.count -= taken;
    return (value ^ -negative) + negative;
}

}  // namespace

// Returns the lines written: all of them, or fewer when the data ran past its end mark (the
// granule's lines are then all cleared, so where exactly the pairs stop is of no consequence).
int L3HuffBigValues(MpaBits& bits, float* out, int lines, int tableSelect) {
    const MpaHuffDescriptor& d = g_mpaTables.huff[tableSelect];
    // Table 0 and the other tables without codes take no bits from the stream.
    if (d.kind == 0) {
        std::fill(out, out + lines, 0.0f);
        return lines;
    }
    const uint32_t* const head = g_mpaTables.huffPool + d.table;
    const int linbits = d.linbits;
    MpaBits b = bits;
    int i = 0;
    // Pairs are written whole, so `lines` has to be even.
    while (i < lines) {
        const uint32_t* t = head;
        int width = static_cast<int>(t[0] & 0xFF);
        uint32_t e = t[1 + BitsPeek(b, width)];
        // Follows links until a leaf appears. A link uses up the full peeked width, a leaf just
        // its own length, which may be less than was peeked.
        while ((e >> 24) == 0) {
            BitsDrop(b, width);
            t += e;
            width = static_cast<int>(t[0] & 0xFF);
            e = t[1 + BitsPeek(b, width)];
        }
        BitsDrop(b, static_cast<int>(e >> 24));
        int x = static_cast<int>((e >> 8) & 0xFF);
        int y = static_cast<int>((e >> 16) & 0xFF);
        if (linbits) {
            // 15 is the escape value: with 4 linbits holding 9, x becomes 24. The stream order is
            // x's linbits, x's sign, y's linbits, y's sign.
            if (x == 15) x += static_cast<int>(BitsGet(b, linbits));
            // SignedBy looks at a bit even when the value is zero, so one must be present in
            // either case.
            BitsFill(b, 1);
            x = SignedBy(b, x);
            if (y == 15) y += static_cast<int>(BitsGet(b, linbits));
            BitsFill(b, 1);
            y = SignedBy(b, y);
        } else {
            BitsFill(b, 2);
            x = SignedBy(b, x);
            y = SignedBy(b, y);
        }
        out[i] = static_cast<float>(x);
        out[i + 1] = static_cast<float>(y);
        i += 2;
        if (BitsPastEnd(b)) break;
    }
    // The reader is handed back so that the next region continues at the exact bit.
    bits = b;
    return i;
}

int L3HuffCount1(MpaBits& bits, float* out, int lineRoom, int bitsLeft, int tableSelect) {
    // Besides the lines available, the remaining bits of the granule end this loop, as the stream
    // has no count of quadruples.
    const int maxQuads = lineRoom / 4;
    MpaBits b = bits;
    ptrdiff_t quads = 0;
    while (quads < maxQuads) {
        int value;
        if (tableSelect == 0) {
            if (bitsLeft <= 0) break;
            // Enough for one whole quadruple: a code of up to 6 bits and four signs.
            BitsFill(b, 10);
            const uint8_t* e = g_mpaTables.count1A[BitsPeekNoFill(b, 6)];
            BitsDrop(b, e[0]);
            bitsLeft -= e[0];
            value = e[1];
        } else {
            if (bitsLeft < 4) break;
            bitsLeft -= 4;
            BitsFill(b, 8);
            // This table is a plain 4-bit code, inverted: 1010 means that the second and fourth
            // lines are non-zero.
            value = static_cast<int>(~BitsGetNoFill(b, 4) & 15);
        }
        float* q = out + 4 * quads;
        for (int k = 0; k < 4; ++k) q[k] = static_cast<float>(SignedBy(b, (value >> (3 - k)) & 1));
        static constexpr int kOnes[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
        // A sign bit follows for each non-zero line, and SignedBy has just taken them.
        bitsLeft -= kOnes[value];
        ++quads;
        if (BitsPastEnd(b)) break;
    }
    bits = b;
    // A quadruple that ran over the granule's bits was partly read from what follows, so it is
    // dropped. With 3 bits left, a 5-bit code and two signs would end at -4.
    if (bitsLeft < 0 && quads > 0) std::fill(out + 4 * (quads - 1), out + 4 * quads, 0.0f);
    // Trailing zeros are trimmed to a pair boundary. If the last non-zero line is the first of
    // quadruple 1, the result is 6.
    for (ptrdiff_t q = quads - 1; q >= 0; --q) {
        const float* v = out + 4 * q;
        if (v[2] != 0.0f || v[3] != 0.0f) return static_cast<int>(4 * q + 4);
        if (v[0] != 0.0f || v[1] != 0.0f) return static_cast<int>(4 * q + 2);
    }
    return 0;
}

// ---- Stream and frames ------------------------------------------------------------------------
void L3InitTables() {
    InitHuffman();
    L3InitFilterTables();
}

int L3StartStream() {
    const MpaHeader& h = g_mpa.header;
    MpaL3State& s = g_mpa.l3;
    // Clears the overlap, the reservoir and the scale factors along with the settings. The
    // low-sampling-rate slot lives outside this state and simply carries on.
    std::memset(&s, 0, sizeof(s));
    s.lsf = h.id == 0;
    s.longBounds = kMpaL3LongBounds[s.lsf][h.sampleRateIndex];
    s.shortBounds = kMpaL3ShortBounds[s.lsf][h.sampleRateIndex];
    s.mixedLongBands = s.lsf ? 6 : 8;
    // 31 subbands of 18 lines make 558, which is the effective limit for MPEG-1.
    const int lineLimit = 18 * MpaSubbandLimit(h.sampleRateHz);
    const int longKept = s.lsf ? s.longBounds[21] : 576;
    // Short bounds count the lines of one window, hence the factor of three.
    const int shortKept = s.lsf ? 3 * s.shortBounds[12] : 576;
    // Huffman decoding may go up to 8 lines past the kept range; L3ReadGranuleData clears those
    // lines afterwards.
    s.huffLimit = std::min(longKept + 8, lineLimit);
    s.keptLong = std::min(longKept, s.huffLimit);
    s.keptShort = std::min(shortKept, s.huffLimit);
    // Rounded up, so a partly used subband is still put out.
    s.outputSubbands = (s.huffLimit + 17) / 18;
    s.monoOutput = h.mode == 3;
    return 1;
}

// Appends the frame's main data; the reservoir keeps room for the longest frame by moving the
// bytes still needed to its front once it is filled past the mark.
static void L3AppendMainData(const uint8_t* data, int length) {
    MpaL3State& s = g_mpa.l3;
    // Main data may begin in earlier frames: with 5000 bytes held and a back reference of 100 it
    // starts at 4900. A negative start means those bytes are not there, which L3TakeMainData
    // checks.
    int start = s.fill - s.mainDataBegin;
    if (s.fill > kMpaReservoirCompactAbove) {
        // The back reference is at most 511 bytes and the fill is above 6692 here, so the source
        // lies inside the reservoir.
        std::memmove(s.reservoir, s.reservoir + start, static_cast<size_t>(s.mainDataBegin));
        start = 0;
        s.fill = s.mainDataBegin;
    }
    // The length is negative when a frame is shorter than its own side information; nothing is
    // appended then.
    length = std::clamp(length, 0, kMpaReservoirBytes - s.fill);
    std::memcpy(s.reservoir + s.fill, data, static_cast<size_t>(length));
    s.fill += length;
    s.mainDataStart = start;
}

void L3ReadGranuleData(int slot, int ch) {
    MpaL3State& s = g_mpa.l3;
    MpaL3GranuleInfo& gi = s.granule[slot][ch];
    float* xr = s.xr[ch][slot];
    int32_t* sf = s.scalefac[slot][ch];
    MpaBits b;
    BitsSetBuffer(b, s.reservoir, static_cast<uint32_t>(s.fill));
    // Each part starts where the side information puts it, not where the previous decoding
    // stopped, so stuffing bits or damage in one part do not shift the next.
    BitsSetPtr(b, s.bitPos / 8);
    const uint32_t lead = s.bitPos % 8;
    BitsSkip(b, lead);
    s.bitPos += static_cast<uint32_t>(gi.part23Length);
    // The reader may hold up to 32 loaded bits, so its byte index runs ahead of what it has taken.
    // For data ending at bit 1000 the mark is 129, the index reached with 32 bits still held.
    // Going past the mark therefore means that bits beyond the end were used.
    BitsSetEnd(b, (s.bitPos + 39) / 8);
    // Data that would lie beyond what the reservoir holds is damage, not music.
    const bool beyondData = s.bitPos > static_cast<uint32_t>(s.fill) * 8;

    if (s.lsf) {
        L3ReadScaleFactorsLsf(b, sf, gi, s.intensityStereo && ch == 1, &s.intensity);
    } else {
        L3ReadScaleFactorsMpeg1(b, sf, gi, s.scfsi[ch], slot, s.scalefac[0][ch]);
    }

    const int16_t* bounds = s.longBounds;
    // bigValues counts pairs and can reach 511, or 1022 lines, hence the limit.
    const int bigLines = std::min(2 * gi.bigValues, s.huffLimit);
    // The counts are one less than the bands covered, and their sum can exceed the band table, so
    // the index stops at 22. Clamping to bigLines leaves later regions empty rather than negative.
    const int region1 = std::min<int>(bounds[std::min(gi.region0Count + 1, 22)], bigLines);
    const int region2 = std::min<int>(bounds[std::min(gi.region0Count + gi.region1Count + 2, 22)], bigLines);
    L3HuffBigValues(b, xr, region1, gi.tableSelect[0]);
    L3HuffBigValues(b, xr + region1, region2 - region1, gi.tableSelect[1]);
    L3HuffBigValues(b, xr + region2, bigLines - region2, gi.tableSelect[2]);
    // The position counts from the byte boundary, so the lead bits are subtracted. With a length
    // of 600 and 540 bits taken by scale factors and pairs, 60 are left for the quadruples.
    const int taken = static_cast<int>(BitsPosition(b) - lead);
    const int count1 =
        L3HuffCount1(b, xr + bigLines, s.huffLimit - bigLines, gi.part23Length - taken, gi.count1TableSelect);

    s.nonZero[slot][ch] = bigLines + count1;
    const int kept = gi.blockType == 2 ? s.keptShort : s.keptLong;
    if (BitsPastEnd(b) || beyondData) {
        std::fill(xr, xr + 576, 0.0f);
    } else {
        // The rest must be cleared because this slot doubles as overlap storage and still holds
        // old values above the lines just decoded.
        std::fill(xr + std::min(s.nonZero[slot][ch], kept), xr + 576, 0.0f);
    }
}

void L3DecodeGranule(int16_t* pcm, int slot) {
    MpaL3State& s = g_mpa.l3;
    // Both channels are read and requantised before stereo processing, which needs the two spectra
    // and the right channel's block record.
    for (int ch = 0; ch < s.channels; ++ch) L3ReadGranuleData(slot, ch);

    for (int ch = 0; ch < s.channels; ++ch) {
        L3Dequantize(s.xr[ch][slot], &s.nonZero[slot][ch], s.scalefac[slot][ch], s.granule[slot][ch],
                     &s.block[slot][ch], s.mixedLongBands);
    }
    if (s.channels == 2 && (s.msStereo || s.intensityStereo)) {
        int32_t* nz = s.nonZero[slot];
        float* left = s.xr[0][slot];
        float* right = s.xr[1][slot];
        if (s.msStereo) {
            // With intensity stereo on, M/S stops where the right channel's intensity region
            // begins; the lines above are left to the intensity routine, which is told about M/S.
            const int lines = s.intensityStereo ? L3IntensityStart(s.block[slot][1]) : std::max(nz[0], nz[1]);
            L3MidSide(left, right, lines);
        }
        if (s.intensityStereo) {
            if (s.lsf) {
                L3IntensityLsf(left, right, s.scalefac[slot][1], s.block[slot][1], nz[0], s.msStereo,
                               s.intensity);
            } else {
                L3IntensityMpeg1(left, right, s.scalefac[slot][1], s.block[slot][1], nz[0], s.msStereo);
            }
        }
        // Stereo processing can put energy from one channel into the other, so both now reach as
        // far as the longer one.
        nz[0] = nz[1] = std::max(nz[0], nz[1]);
    }
    for (int ch = 0; ch < s.channels; ++ch) {
        const MpaL3GranuleInfo& gi = s.granule[slot][ch];
        // Pure short blocks get no alias reduction; mixed ones only at the boundary between their
        // two long subbands.
        if (gi.blockType == 2 && !gi.mixedBlock) continue;
        int32_t& nz = s.nonZero[slot][ch];
        const int boundaries = gi.blockType == 2 ? 1 : std::min((nz + 7) / 18, 31);
        L3Antialias(s.xr[ch][slot], boundaries);
        // The butterflies spread energy up to 8 lines above the last boundary, so the count grows
        // to cover them.
        nz = std::max(nz, 18 * boundaries + 8);
    }
    // A single-channel frame inside a two-channel stream plays on both channels.
    if (s.channels == 1 && !s.monoOutput) {
        // The side information and block record go along with the spectrum, so that the right
        // channel is transformed with the same windows.
        std::memcpy(s.xr[1][slot], s.xr[0][slot], sizeof(s.xr[0][slot]));
        s.nonZero[slot][1] = s.nonZero[slot][0];
        s.granule[slot][1] = s.granule[slot][0];
        s.block[slot][1] = s.block[slot][0];
    }
    if (s.monoOutput) {
        L3OutputMono(pcm, slot);
    } else {
        L3OutputStereo(pcm, slot);
    }
}

// Appends the frame's main data after its side information and sets the granule bit position.
// Frames whose main data starts before what the reservoir holds (after a start or a seek) play
// as silence; their own main data is kept for the frames that follow. False for those.
static bool L3TakeMainData(const uint8_t* frame, uint32_t length, int sideBytes, int16_t* pcm) {
    const int mainOffset = sideBytes + (g_mpa.header.protectionBit ? 0 : 2);
    // Appending comes before the check, so that a silent frame still contributes its bytes to
    // later ones.
    L3AppendMainData(frame + mainOffset, static_cast<int>(length) - mainOffset);
    MpaL3State& s = g_mpa.l3;
    if (s.mainDataStart < 0) {
        const int samples = g_mpa.info.pcmBytesPerFrame / 2;
        std::memset(pcm, 0, static_cast<size_t>(samples) * 2);
        if (g_mpa.probe) std::fill(g_mpa.probe, g_mpa.probe + samples, 0.0);
        return false;
    }
    s.bitPos = static_cast<uint32_t>(s.mainDataStart) * 8;
    return true;
}

MpaFrameResult L3DecodeFrameMpeg1(const uint8_t* frame, int16_t* pcm) {
    const uint32_t length = MpaBeginFrame(frame, false);
    if (!length) return {0, 0};
    // The side information is read while the argument is evaluated, so mainDataBegin is set before
    // the reservoir uses it.
    if (L3TakeMainData(frame, length, L3ReadSideInfoMpeg1(g_mpa.bits), pcm)) {
        L3DecodeGranule(pcm, 0);
        // Half a frame further on, counted in samples: 4608 bytes give an offset of 1152. Granule
        // 1 must come second, because it continues at the bit position granule 0 left and may
        // reuse its scale factors.
        L3DecodeGranule(pcm + g_mpa.info.pcmBytesPerFrame / 4, 1);
    }
    return {static_cast<int32_t>(length), g_mpa.info.pcmBytesPerFrame};
}

MpaFrameResult L3DecodeFrameLsf(const uint8_t* frame, int16_t* pcm) {
    const uint32_t length = MpaBeginFrame(frame, false);
    if (!length) return {0, 0};
    const int slot = g_mpaLsfSlot;
    // The slot changes for each accepted frame, even a silent one, so that successive granules use
    // different slots as the two granules of an MPEG-1 frame do. A rejected frame returns before
    // this.
    g_mpaLsfSlot ^= 1;
    if (L3TakeMainData(frame, length, L3ReadSideInfoLsf(g_mpa.bits, slot), pcm)) L3DecodeGranule(pcm, slot);
    return {static_cast<int32_t>(length), g_mpa.info.pcmBytesPerFrame};
}
