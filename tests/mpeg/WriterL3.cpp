// Layer III frames from random quantised spectra: side information, scale factors (MPEG-1 with
// scfsi, low-rate partitions, intensity positions), Huffman pairs and quadruples, and the
// main-data reservoir across frames.
#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "mpeg/BitWriter.h"
#include "mpeg/StreamWriters.h"
#include "mpegaudio/MpaTables.h"

namespace mpatest {

namespace {

// Scale factors per partition, ISO/IEC 13818-3 (short counts are band-windows): [row][long,
// short, mixed][partition].
constexpr int kPartitionCounts[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},       {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},     {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

// Tables that decode pairs; 4 and 14 do not exist.
constexpr int kTables[] = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16,
                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// Index into Granule::sf of a short band's scale factor: 0 to 22 are left to long bands, then each
// window has 13 slots. Band 12 of window 2 gives 61, the last of the 62.
int ShortSlot(int band, int window) {
    return 23 + 13 * window + band;
}

// One granule of one channel: the values of its side information and its coded main data.
// ChooseBlock, ChooseScaleFactors, FillSpectrum and Encode fill it in this order, each relying on
// fields set before it. `q` holds signed values in the order in which they are coded.
struct Granule {
    int blockType = 0;  // 0-3
    bool windowSwitching = false;
    bool mixed = false;
    int globalGain = 0;
    int scalefacCompress = 0;
    int scalefacScale = 0;
    int preflag = 0;
    int table[3] = {0, 0, 0};
    int subblockGain[3] = {0, 0, 0};
    int region0 = 0;
    int region1 = 0;
    int count1Table = 0;
    int bigValues = 0;
    int part23 = 0;
    int sf[62] = {};
    int q[576] = {};
    std::vector<uint8_t> bits;  // scale factors then Huffman data, `part23` bits
};

// Makes one stream from one generator. The main data of a frame may lie in the bytes of earlier
// frames, so Write lays out the main data of all frames before it puts the first header into the
// output.
class Writer {
public:
    Writer(const L3Options& o, uint32_t seed, L3Coverage* coverage) : o_(o), rng_(seed), cov_(coverage) {
        lsf_ = o.id == 0;
        channels_ = o.mode == 3 ? 1 : 2;
        granules_ = lsf_ ? 1 : 2;
        long_ = kMpaL3LongBounds[lsf_][o.sampleRateIndex];
        short_ = kMpaL3ShortBounds[lsf_][o.sampleRateIndex];
        // Only what this decoder decodes: below subband 31 and its alias butterflies (MPEG-1), below
        // the last scale-factor band (low rates); short blocks below short band 12.
        longLimit_ = lsf_ ? long_[21] : 550;
        // The short bounds count lines of a single window, hence the factor 3.
        shortLimit_ = 3 * short_[12];
    }

    std::vector<uint8_t> Write(int frames);

private:
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    // Tables are dealt in turn instead of drawn, so thirty calls in a row hand out each one once.
    // Retried granules in Write advance the cursor too.
    int NextTable() { return kTables[tableCursor_++ % std::size(kTables)]; }

    void ChooseBlock(Granule& g);
    void ChooseScaleFactors(Granule& g, bool intensityRight, const Granule* granule0, int scfsi);
    void FillSpectrum(Granule& g, int lineLimit, const int* windowBands, double scale);
    void Encode(Granule& g, int scfsi, int granule, bool intensityRight);
    void EncodePair(BitWriter& w, int table, int x, int y);
    // Must equal the bits that Write puts between the header and the main data, since the room for
    // main data is worked out from it.
    int SideBytes() const { return lsf_ ? (channels_ == 1 ? 9 : 17) : (channels_ == 1 ? 17 : 32); }
    int FrameBytes(bool padded) const;
    void LsfSlens(int sfc, bool intensityRight, int slen[4], int* row) const;

    L3Options o_;
    std::mt19937 rng_;
    L3Coverage* cov_;
    bool lsf_;
    int channels_;
    int granules_;
    const int16_t* long_;
    const int16_t* short_;
    int longLimit_;
    int shortLimit_;
    size_t tableCursor_ = 0;
    // Per frame.
    bool ms_ = false;
    bool intensity_ = false;
};

// A low-rate frame has one granule in place of two and so half the length: 64 kbit/s at 24000 Hz
// gives 384 / 2 = 192 bytes.
int Writer::FrameBytes(bool padded) const {
    const int kbps = kMpaBitRateKbps[1 - o_.id][2][o_.bitRateIndex];
    const int hz = kMpaSampleRateHz[1 - o_.id][o_.sampleRateIndex];
    return (lsf_ ? 144000 * kbps / hz / 2 : 144000 * kbps / hz) + (padded ? 1 : 0);
}

// Resets the granule and draws its block type on its own, so the types of successive granules
// follow no start, short, stop sequence. An option that is off also skips its draw, which changes
// everything drawn afterwards.
void Writer::ChooseBlock(Granule& g) {
    g = Granule{};
    if (!o_.blockSwitching || Chance(0.4)) return;
    g.windowSwitching = true;
    g.blockType = Uniform(1, 3);
    g.mixed = g.blockType == 2 ? Chance(0.4) : (o_.unusualMixed && Chance(0.2));
}

// Splits a low-rate scalefac_compress into the bit widths of the four partitions and the matching
// row of kPartitionCounts. For 250: 250 >> 4 is 15, giving widths 3 and 0, and the low four bits
// are 10, giving 2 and 2, in row 0.
void Writer::LsfSlens(int sfc, bool intensityRight, int slen[4], int* row) const {
    slen[0] = slen[1] = slen[2] = slen[3] = 0;
    if (!intensityRight) {
        if (sfc < 400) {
            slen[0] = (sfc >> 4) / 5, slen[1] = (sfc >> 4) % 5, slen[2] = (sfc % 16) >> 2, slen[3] = sfc % 4;
            *row = 0;
        } else if (sfc < 500) {
            const int v = sfc - 400;
            slen[0] = (v >> 2) / 5, slen[1] = (v >> 2) % 5, slen[2] = v % 4;
            *row = 1;
        } else {
            const int v = sfc - 500;
            slen[0] = v / 3, slen[1] = v % 3;
            *row = 2;
        }
        return;
    }
    // The right channel of an intensity frame has ranges of its own, over half the value; the
    // lowest bit has no part in the widths. An isc of 50 gives widths 1, 2 and 2 in row 3.
    const int isc = sfc >> 1;
    if (isc < 180) {
        slen[0] = isc / 36, slen[1] = (isc % 36) / 6, slen[2] = isc % 6;
        *row = 3;
    } else if (isc < 244) {
        const int v = isc - 180;
        slen[0] = (v % 64) >> 4, slen[1] = (v % 16) >> 2, slen[2] = v % 4;
        *row = 4;
    } else {
        const int v = isc - 244;
        slen[0] = v / 3, slen[1] = v % 3;
        *row = 5;
    }
}

// The scale-factor slots of a low-rate granule in reading order (long bands, then short bands of
// three windows each).
std::vector<int> LsfSlots(const Granule& g) {
    // The result has 21 slots for long blocks, 36 for short and 6 + 27 = 33 for mixed ones, which
    // is what the partition counts of each row add up to.
    std::vector<int> slots;
    if (!(g.windowSwitching && g.blockType == 2)) {
        for (int b = 0; b < 21; ++b) slots.push_back(b);
        return slots;
    }
    int first = 0;
    if (g.mixed) {
        for (int b = 0; b < 6; ++b) slots.push_back(b);
        first = 3;
    }
    for (int b = first; b < 12; ++b) {
        for (int w = 0; w < 3; ++w) slots.push_back(ShortSlot(b, w));
    }
    return slots;
}

// Sets g.sf and the fields that give its widths. For MPEG-1 all slots are drawn whatever the block
// type, and Encode writes those that the type uses. `granule0` is null for the first granule; for
// the second it supplies the bands shared through scfsi.
void Writer::ChooseScaleFactors(Granule& g, bool intensityRight, const Granule* granule0, int scfsi) {
    g.scalefacScale = Uniform(0, 1);
    const bool isShort = g.windowSwitching && g.blockType == 2;
    if (!lsf_) {
        // An intensity right channel with no bits at all is read differently by libmpg123 (band 0
        // stays out of its intensity region); one scale-factor bit avoids that.
        g.scalefacCompress = Uniform(intensityRight ? 1 : 0, 15);
        g.preflag = isShort ? 0 : Uniform(0, 1);
        const int slen1 = kMpaL3Slen[g.scalefacCompress][0];
        const int slen2 = kMpaL3Slen[g.scalefacCompress][1];
        // A width of 0 leaves the range 0 to 0, so bands without bits have the factor 0 that a
        // decoder assumes.
        for (int b = 0; b < 21; ++b) g.sf[b] = Uniform(0, (1 << (b < 11 ? slen1 : slen2)) - 1);
        for (int b = 0; b < 12; ++b) {
            for (int w = 0; w < 3; ++w)
                g.sf[ShortSlot(b, w)] = Uniform(0, (1 << (b < 6 ? slen1 : slen2)) - 1);
        }
        // Bit 8 of scfsi stands for bands 0-5, 4 for 6-10, 2 for 11-15 and 1 for 16-20. A copied
        // factor may be wider than this granule's own slen, which does no harm because Encode
        // leaves it out.
        if (granule0) {
            static constexpr int kGroupEnd[4] = {6, 11, 16, 21};
            for (int grp = 0, b = 0; grp < 4; ++grp) {
                for (; b < kGroupEnd[grp]; ++b) {
                    if (scfsi & (8 >> grp)) g.sf[b] = granule0->sf[b];
                }
            }
        }
        if (intensityRight) {
            // Positions above 7 have no meaning; the decoders only agree up to 7.
            for (int& s : g.sf) s = std::min(s, 7);
        }
        return;
    }
    int slen[4];
    int row;
    if (intensityRight) {
        // Partitions with one to five bits and no fourth partition: every band has a position
        // that both intensity rules read alike.
        const int isc = 36 * Uniform(1, 4) + 6 * Uniform(1, 5) + Uniform(1, 5);
        g.scalefacCompress = 2 * isc + Uniform(0, 1);
    } else {
        g.scalefacCompress = Uniform(0, 511);
    }
    LsfSlens(g.scalefacCompress, intensityRight, slen, &row);
    // At low rates the flag has no bit of its own: values from 500 up imply it.
    g.preflag = row == 2;
    const int kind = !isShort ? 0 : g.mixed ? 2 : 1;
    const std::vector<int> slots = LsfSlots(g);
    size_t at = 0;
    for (int p = 0; p < 4; ++p) {
        // `at` runs on across the partitions, so each slot takes the width of the partition it
        // falls into. Encode walks the slots in the same way.
        for (int i = 0; i < kPartitionCounts[row][kind][p] && at < slots.size(); ++i, ++at) {
            int v = Uniform(0, (1 << slen[p]) - 1);
            if (intensityRight) {
                // Legal under both the largest-value rule and the rule of position 7.
                v = std::min(v, (1 << slen[p]) - 2);
                // The cap above already turns a 3-bit 7 into 6; this catches a 7 in the wider
                // partitions. One-bit partitions are left with 0.
                if (v == 7) v = 6;
            }
            g.sf[slots[at]] = v;
        }
    }
}

// Quantised values in Huffman order below `lineLimit`; short windows w only below band
// windowBands[w] when given. `scale` shrinks the spectrum when a frame is over its budget.
void Writer::FillSpectrum(Granule& g, int lineLimit, const int* windowBands, double scale) {
    std::fill(std::begin(g.q), std::end(g.q), 0);
    const bool isShort = g.windowSwitching && g.blockType == 2;
    const int maxLines = isShort ? std::min(lineLimit, shortLimit_) : std::min(lineLimit, longLimit_);
    // The pair area has an even number of lines. With 550 lines and a scale of 0.5 the draw of at
    // most 275 becomes 137 pairs, 274 lines.
    int bigLines = 2 * static_cast<int>(Uniform(0, maxLines / 2) * scale);
    if (g.windowSwitching) {
        // Implied by the block type; region 2 starts past the last boundary and stays empty.
        g.region0 = lsf_ && g.blockType == 2 ? 5 : 7;
        g.region1 = lsf_ && g.blockType == 2 ? 15 : 13;
        g.table[0] = NextTable();
        g.table[1] = NextTable();
        // With window switching the side information has room for two tables only, so the third
        // stays 0.
        g.table[2] = 0;
    } else {
        g.region0 = Uniform(0, 15);
        // Keeps region0 + region1 + 2 within bound 22 of the long bands: a region0 of 15 allows a
        // region1 of up to 5.
        g.region1 = Uniform(0, std::min(7, 20 - g.region0));
        for (int& t : g.table) t = NextTable();
    }
    // Encode works out the same boundaries again. The two must stay alike, or a value drawn for
    // one table would be coded with another and might not fit it.
    const int r1 = std::min<int>(long_[std::min(g.region0 + 1, 22)], bigLines);
    const int r2 = std::min<int>(long_[std::min(g.region0 + g.region1 + 2, 22)], bigLines);
    const int starts[4] = {0, r1, r2, bigLines};
    for (int r = 0; r < 3; ++r) {
        const MpaHuffCodeSet& set = kMpaHuffCodeSets[g.table[r]];
        // Largest value that the table codes directly.
        const int plain = set.size ? set.size - 1 : 0;
        for (int i = starts[r]; i < starts[r + 1]; ++i) {
            // A table without codes leaves its region zero, as Encode writes nothing for it.
            if (!set.codes || Chance(0.3)) continue;
            int v;
            if (set.linbits && Chance(0.04)) {
                // Most escapes stay small to save bits, while one in five may use the full width:
                // 4 linbits reach 15 + 15 = 30.
                const int top = Chance(0.2) ? (1 << set.linbits) - 1 : std::min((1 << set.linbits) - 1, 40);
                v = 15 + Uniform(0, top);
                if (cov_ && v > 15) ++cov_->linbitsValues;
            } else {
                // 14 is the cap because 15 announces extra bits in a table with linbits.
                v = Uniform(1, std::min(plain, 14));
            }
            g.q[i] = Chance(0.5) ? -v : v;
        }
    }
    // Quadruples hold values of -1, 0 and 1 and start right after the pair area; rounding down
    // keeps them below maxLines.
    const int quads = static_cast<int>(Uniform(0, (maxLines - bigLines) / 4) * scale);
    for (int i = bigLines; i < bigLines + 4 * quads; ++i) g.q[i] = Chance(0.4) ? (Chance(0.5) ? -1 : 1) : 0;
    g.count1Table = Uniform(0, 1);
    g.bigValues = bigLines / 2;
    // Short blocks: band b of window w covers 3 short[b] + w width .. + width.
    if (isShort) {
        // Window bands of 4, 12 and 0 keep bands 0-3 of the first window, 0-11 of the second and
        // none of the third. The long part of a mixed block is left alone. Cleared lines inside
        // the pair area are still coded, as zeros, since bigValues is already set.
        for (int b = g.mixed ? 3 : 0; b < 13; ++b) {
            const int width = short_[b + 1] - short_[b];
            for (int w = 0; w < 3; ++w) {
                const bool keep = b < 12 && (!windowBands || b < windowBands[w]);
                if (keep) continue;
                for (int i = 0; i < width; ++i) g.q[3 * short_[b] + w * width + i] = 0;
            }
        }
    }
    // Starting at 1 keeps the logarithm below defined for an empty spectrum.
    int peak = 1;
    for (int v : g.q) peak = std::max(peak, std::abs(v));
    // About -20 dB of full scale for the largest value.
    const double level = std::pow(peak, 4.0 / 3.0);
    // Decoders raise values to the power 4/3, and 210 is the gain of 1, with four steps to a
    // doubling. A peak of 8 has level 16: 4 x log2(0.1 / 16) is about -29.3, rounded down to -30,
    // so the gain is 180.
    g.globalGain = std::clamp(210 + static_cast<int>(std::floor(4.0 * std::log2(0.1 / level))), 0, 255);
    for (int& s : g.subblockGain) s = g.windowSwitching ? Uniform(0, 3) : 0;
}

// One code for the pair, then the extra bits and sign of x, then those of y; a zero has no sign
// bit. With linbits, values from 15 up are coded as 15 plus the rest: 20 becomes 15 followed by 5.
void Writer::EncodePair(BitWriter& w, int table, int x, int y) {
    const MpaHuffCodeSet& set = kMpaHuffCodeSets[table];
    const int ax = std::abs(x), ay = std::abs(y);
    const int cx = set.linbits ? std::min(ax, 15) : ax;
    const int cy = set.linbits ? std::min(ay, 15) : ay;
    // Also stops a pair with a table that has no codes, if its size is 0, before the lookup.
    if (cx >= set.size || cy >= set.size) throw std::logic_error("a value beyond its table");
    const MpaHuffCode& code = set.codes[cx * set.size + cy];
    w.Put(code.bits, code.length);
    if (set.linbits && cx == 15) w.Put(ax - 15, set.linbits);
    if (x) w.PutBit(x < 0);
    if (set.linbits && cy == 15) w.Put(ay - 15, set.linbits);
    if (y) w.PutBit(y < 0);
}

// Codes the granule into a writer of its own, so that Write can measure part23 and discard an
// attempt that is too long. The scale factors must go out in the order and widths that
// ChooseScaleFactors assumed.
void Writer::Encode(Granule& g, int scfsi, int granule, bool intensityRight) {
    BitWriter w;
    const bool isShort = g.windowSwitching && g.blockType == 2;
    if (!lsf_) {
        const int slen1 = kMpaL3Slen[g.scalefacCompress][0];
        const int slen2 = kMpaL3Slen[g.scalefacCompress][1];
        if (isShort) {
            if (g.mixed) {
                // An MPEG-1 mixed block has eight long bands before short band 3, where a low-rate
                // one has six (LsfSlots).
                for (int b = 0; b < 8; ++b) w.Put(g.sf[b], slen1);
            }
            for (int b = g.mixed ? 3 : 0; b < 12; ++b) {
                for (int win = 0; win < 3; ++win) w.Put(g.sf[ShortSlot(b, win)], b < 6 ? slen1 : slen2);
            }
        } else {
            static constexpr int kGroupEnd[4] = {6, 11, 16, 21};
            for (int grp = 0, b = 0; grp < 4; ++grp) {
                for (; b < kGroupEnd[grp]; ++b) {
                    // Shared bands take no bits in the second granule; the decoder reuses those of
                    // the first.
                    if (granule == 1 && (scfsi & (8 >> grp))) continue;
                    w.Put(g.sf[b], b < 11 ? slen1 : slen2);
                }
            }
        }
    } else {
        int slen[4];
        int row;
        LsfSlens(g.scalefacCompress, intensityRight, slen, &row);
        const int kind = !isShort ? 0 : g.mixed ? 2 : 1;
        const std::vector<int> slots = LsfSlots(g);
        size_t at = 0;
        for (int p = 0; p < 4; ++p) {
            for (int i = 0; i < kPartitionCounts[row][kind][p] && at < slots.size(); ++i, ++at) {
                w.Put(g.sf[slots[at]], slen[p]);
            }
        }
    }
    const int bigLines = 2 * g.bigValues;
    const int r1 = std::min<int>(long_[std::min(g.region0 + 1, 22)], bigLines);
    const int r2 = std::min<int>(long_[std::min(g.region0 + g.region1 + 2, 22)], bigLines);
    const int starts[4] = {0, r1, r2, bigLines};
    for (int r = 0; r < 3; ++r) {
        if (starts[r + 1] > starts[r] && cov_) cov_->tables.insert(g.table[r]);
        for (int i = starts[r]; i < starts[r + 1]; i += 2) {
            if (!kMpaHuffCodeSets[g.table[r]].codes) continue;
            EncodePair(w, g.table[r], g.q[i], g.q[i + 1]);
        }
    }
    // Quadruples up to the last non-zero one.
    int end = bigLines;
    for (int i = bigLines; i < 576; ++i) {
        if (g.q[i]) end = bigLines + ((i - bigLines) / 4 + 1) * 4;
    }
    for (int i = bigLines; i < end; i += 4) {
        const int v =
            (g.q[i] != 0) << 3 | (g.q[i + 1] != 0) << 2 | (g.q[i + 2] != 0) << 1 | (g.q[i + 3] != 0);
        if (g.count1Table == 0) {
            w.Put(kMpaCount1CodesA[v].bits, kMpaCount1CodesA[v].length);
        } else {
            // The second table is the inverted pattern in four bits: an all-zero quadruple is
            // written as 1111.
            w.Put(~v & 15, 4);
        }
        for (int k = 0; k < 4; ++k) {
            if (g.q[i + k]) w.PutBit(g.q[i + k] < 0);
        }
    }
    if (end > bigLines && cov_) cov_->count1Tables.insert(g.count1Table);
    // The exact number of bits; the last byte of `bits` may be partly used.
    g.part23 = static_cast<int>(w.Bits());
    g.bits = w.Bytes();
}

// Granules follow each other without byte alignment, so their data is joined bit by bit, highest
// bit first.
void AppendBits(BitWriter& to, const std::vector<uint8_t>& bytes, int bits) {
    for (int i = 0; i < bits; ++i) to.PutBit((bytes[i / 8] >> (7 - i % 8)) & 1);
}

// The first pass draws every frame and lays its main data out in `main`, a run of bytes that
// leaves out headers and side information. The second pass cuts that run into the share each frame
// carries and puts the header and side information in front.
std::vector<uint8_t> Writer::Write(int frames) {
    struct Frame {
        int modeExtension;
        bool padded;
        int room;  // main-data bytes the frame carries
        int mainDataBegin;
        int scfsi[2];
        Granule g[2][2];
    };
    std::vector<Frame> list(static_cast<size_t>(frames));
    std::vector<uint8_t> main;  // the main data of every frame, laid out as it is carried
    int carried = 0;            // physical main-data bytes before this frame
    int dataEnd = 0;            // end of the previous frame's main data
    // The largest value of main_data_begin, which has 8 bits at low rates and 9 otherwise.
    const int maxBegin = lsf_ ? 255 : 511;
    for (int f = 0; f < frames; ++f) {
        Frame& fr = list[static_cast<size_t>(f)];
        fr.modeExtension = o_.cycleModeExtension ? f % 4 : o_.modeExtension;
        ms_ = o_.mode == 1 && (fr.modeExtension & 2);
        intensity_ = o_.mode == 1 && (fr.modeExtension & 1);
        fr.padded = o_.padEvery > 0 && f % o_.padEvery == o_.padEvery - 1;
        fr.room = FrameBytes(fr.padded) - 4 - (o_.crc ? 2 : 0) - SideBytes();
        // Data starts right after the previous frame's, unless that lies further back than
        // main_data_begin can reach. With 1000 bytes carried and the last data ending at 300, an
        // MPEG-1 frame starts at 489 with a distance of 511, and the 189 bytes between stay zero.
        const int start = std::max(dataEnd, carried - maxBegin);
        fr.mainDataBegin = carried - start;
        const int budget = carried + fr.room - start;
        // Swings at random between leaner and fuller frames, 0.5 and 1.1 for a fill of 0.8, so the
        // reservoir both fills and drains. `budget` limits a share above 1 to the bytes really
        // there.
        const double share = std::clamp(o_.fill + (Chance(0.5) ? 0.3 : -0.3), 0.05, 1.5);
        const int target = std::min(budget, static_cast<int>(fr.room * share));
        // An even split in bits. The cap of 4000 stays under the 4095 that the 12-bit length field
        // can hold.
        const int perPart = std::min(4000, target * 8 / (granules_ * channels_));
        if (cov_) {
            cov_->modeExtensions.insert(fr.modeExtension);
            cov_->maxMainDataBegin = std::max(cov_->maxMainDataBegin, fr.mainDataBegin);
        }
        // Channels form the outer loop here: the left channel's block must be settled before the
        // right one copies it, and scfsi needs both granules of a channel.
        for (int ch = 0; ch < channels_; ++ch) {
            for (int gr = 0; gr < granules_; ++gr) {
                ChooseBlock(fr.g[gr][ch]);
                // Joint stereo codes both channels with one block type (decoders that reorder short
                // blocks at different stages agree only then).
                if ((ms_ || intensity_) && ch == 1) fr.g[gr][1] = fr.g[gr][0];
                // libmpg123 takes the positions of a low-rate mixed block at MPEG-1 places, so
                // those stay out of the streams it is compared on.
                if (intensity_ && lsf_ && fr.g[gr][ch].blockType == 2) fr.g[gr][ch].mixed = false;
            }
            // Sharing needs the same 21 long bands in both granules, so a short block in either
            // rules it out.
            const bool longBoth = !lsf_ && fr.g[0][ch].blockType != 2 && fr.g[1][ch].blockType != 2;
            // (No scale-factor sharing for an intensity right channel: see ChooseScaleFactors.)
            fr.scfsi[ch] = longBoth && !(intensity_ && ch == 1) && Chance(0.5) ? Uniform(0, 15) : 0;
            if (cov_ && fr.scfsi[ch]) ++cov_->scfsiUsed;
        }
        BitWriter frameMain;
        // Granules form the outer loop now, as in the stream. Granule 0 is therefore final before
        // granule 1 copies its shared scale factors.
        for (int gr = 0; gr < granules_; ++gr) {
            for (int ch = 0; ch < channels_; ++ch) {
                Granule& g = fr.g[gr][ch];
                const bool intensityRight = intensity_ && ch == 1;
                // Holds the block choice alone, so each attempt starts afresh from the same block
                // type.
                const Granule kept = g;
                // The left channel of an intensity frame has nothing in the last long band, which
                // decoders treat differently.
                int lineLimit = intensity_ && ch == 0 && !lsf_ ? long_[21] : 576;
                int windowBands[3] = {12, 12, 12};
                if (intensityRight) {
                    // Intensity stereo applies above the right channel's last non-zero value, so
                    // its spectrum ends at a random band, or at one for each window in short
                    // blocks.
                    lineLimit = long_[Uniform(0, 20)];
                    for (int& b : windowBands) b = Uniform(0, 12);
                }
                // Draws the granule again with half the spectrum until it fits. After seven
                // halvings the scale is about 0.008; the spectrum is then empty and the granule is
                // taken with its scale factors alone, even if they exceed its share.
                for (double scale = 1.0;; scale *= 0.5) {
                    g = kept;
                    ChooseScaleFactors(g, intensityRight, gr == 1 ? &fr.g[0][ch] : nullptr, fr.scfsi[ch]);
                    FillSpectrum(g, lineLimit, intensityRight ? windowBands : nullptr,
                                 scale < 0.01 ? 0.0 : scale);
                    Encode(g, fr.scfsi[ch], gr, intensityRight);
                    if (g.part23 <= perPart || scale < 0.01) break;
                }
                if (g.part23 > 4095) throw std::logic_error("granule too long");
                AppendBits(frameMain, g.bits, g.part23);
                if (cov_) {
                    cov_->blockTypes.insert(g.blockType == 2 && g.mixed ? 4 : g.blockType);
                    cov_->preflagUsed += g.preflag;
                    if (intensityRight) ++cov_->intensityGranules;
                }
            }
        }
        // main_data_begin counts whole bytes, so the next frame's data has to start on one.
        frameMain.Align();
        const int length = static_cast<int>(frameMain.Bytes().size());
        // A decoder has just the bytes up to the end of this frame when it decodes it, so the data
        // may start in earlier frames but must not run into the next.
        if (start + length > carried + fr.room) throw std::logic_error("main data beyond its frame");
        // Growing by the whole room, not by the data written, leaves zeros where nothing is stored
        // and room that the next frame can reach back into.
        main.resize(static_cast<size_t>(carried) + static_cast<size_t>(fr.room), 0);
        std::copy(frameMain.Bytes().begin(), frameMain.Bytes().end(), main.begin() + start);
        dataEnd = start + length;
        carried += fr.room;
    }

    std::vector<uint8_t> out;
    int physical = 0;
    for (const Frame& fr : list) {
        BitWriter w;
        w.Put(0xFFF, 12);
        w.Put(o_.id, 1);
        w.Put(1, 2);
        w.Put(o_.crc ? 0 : 1, 1);
        w.Put(o_.bitRateIndex, 4);
        w.Put(o_.sampleRateIndex, 2);
        w.Put(fr.padded, 1);
        w.Put(0, 1);
        w.Put(o_.mode, 2);
        w.Put(fr.modeExtension, 2);
        w.Put(0, 4);
        if (o_.crc) w.Put(0, 16);
        // Counted in main-data bytes alone, without the headers and side information in between,
        // just as `carried` is.
        w.Put(fr.mainDataBegin, lsf_ ? 8 : 9);
        // Private bits bring the side information to the size SideBytes gives: MPEG-1 mono has 9 +
        // 5 + 4 + 2 x 59 = 136 bits, 17 bytes.
        w.Put(0, lsf_ ? (channels_ == 1 ? 1 : 2) : (channels_ == 1 ? 5 : 3));
        if (!lsf_) {
            for (int ch = 0; ch < channels_; ++ch) w.Put(fr.scfsi[ch], 4);
        }
        for (int gr = 0; gr < granules_; ++gr) {
            for (int ch = 0; ch < channels_; ++ch) {
                const Granule& g = fr.g[gr][ch];
                w.Put(g.part23, 12);
                w.Put(g.bigValues, 9);
                w.Put(g.globalGain, 8);
                w.Put(g.scalefacCompress, lsf_ ? 9 : 4);
                w.Put(g.windowSwitching, 1);
                // Both branches write 22 bits, so the size of the side information does not depend
                // on the block type.
                if (g.windowSwitching) {
                    w.Put(g.blockType, 2);
                    w.Put(g.mixed, 1);
                    w.Put(g.table[0], 5);
                    w.Put(g.table[1], 5);
                    for (int s : g.subblockGain) w.Put(s, 3);
                } else {
                    for (int t : g.table) w.Put(t, 5);
                    w.Put(g.region0, 4);
                    w.Put(g.region1, 3);
                }
                // Low rates have no such bit; the decoder derives the flag from scalefac_compress.
                if (!lsf_) w.Put(g.preflag, 1);
                w.Put(g.scalefacScale, 1);
                w.Put(g.count1Table, 1);
            }
        }
        std::vector<uint8_t> frame = w.Bytes();
        // The bytes at this frame's place in the run, which may belong in part to the main data of
        // later frames.
        frame.insert(frame.end(), main.begin() + physical, main.begin() + physical + fr.room);
        physical += fr.room;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> WriteL3Stream(const L3Options& options, int frames, uint32_t seed,
                                   L3Coverage* coverage) {
    return Writer(options, seed, coverage).Write(frames);
}

}  // namespace mpatest
