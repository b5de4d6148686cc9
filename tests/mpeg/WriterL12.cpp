// Layer I and Layer II frames with random allocations, selections, scale factors and samples.
#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "mpeg/BitWriter.h"
#include "mpeg/StreamWriters.h"
#include "mpegaudio/MpaTables.h"

namespace mpatest {

namespace {

// Levels of the Layer II classes 1..17 (class 0: no allocation).
constexpr int kLevels[18] = {0,   3,   5,    7,    9,    15,   31,    63,    127,
                             255, 511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};

// Width of the one code that carries three samples together, or 0 where samples are coded singly.
// Three samples of 3 levels make 27 combinations, which fit in 5 bits; 5 levels make 125 in 7
// bits, 9 levels 729 in 10.
int GroupedBits(int levels) {
    return levels == 3 ? 5 : levels == 5 ? 7 : levels == 9 ? 10 : 0;
}
// Bits of a single sample: the smallest width that holds levels + 1 codes, which leaves the
// all-ones code unused. 7 levels take 3 bits, 65535 take 16.
int ValueBits(int levels) {
    int bits = 0;
    while ((1 << bits) < levels + 1) ++bits;
    return bits;
}

int FrameBytes(const L12Options& o, bool padded) {
    const int kbps = kMpaBitRateKbps[1 - o.id][o.layer == 1 ? 0 : 1][o.bitRateIndex];
    const int hz = kMpaSampleRateHz[1 - o.id][o.sampleRateIndex];
    if (o.layer == 1) return (12000 * kbps / hz + (padded ? 1 : 0)) * 4;
    return 144000 * kbps / hz + (padded ? 1 : 0);
}

// The standard's choice of Layer II allocation table (a, b, c, d as 0..3, 4 low rates).
int ChooseTable(const L12Options& o) {
    if (o.id == 0) return 4;
    const int channels = o.mode == 3 ? 1 : 2;
    // The choice goes by the rate per channel: 192 kbit/s in stereo counts as 96.
    const int perChannel = kMpaBitRateKbps[0][1][o.bitRateIndex] / channels;
    const int hz = kMpaSampleRateHz[0][o.sampleRateIndex];
    if (perChannel == 32 || perChannel == 48) return hz == 32000 ? 3 : 2;
    if (perChannel >= 56 && perChannel <= 80) return 0;
    if (perChannel >= 96) return hz == 48000 ? 0 : 1;
    // Reached, for example, by 80 kbit/s in stereo, which leaves 40 per channel.
    throw std::invalid_argument("a bit rate that Layer II does not allow in this mode");
}

// What one subband of one channel carries in a frame. In Layer II `alloc` is the value written and
// `cls` decides whether data follows; in Layer I `cls` stays 0 and `alloc` decides.
struct Entry {
    int alloc = 0;  // Layer I allocation or Layer II allocation value
    int cls = 0;    // Layer II class
    int scfsi = 0;
    int sf[3] = {0, 0, 0};
};

// The layer field runs backwards (3 for Layer I, 2 for Layer II), and the protection bit is
// inverted: 0 announces the 16-bit field after the header.
void WriteHeader(BitWriter& w, const L12Options& o, int modeExtension, bool padded) {
    w.Put(0xFFF, 12);
    w.Put(o.id, 1);
    w.Put(o.layer == 1 ? 3 : 2, 2);
    w.Put(o.crc ? 0 : 1, 1);
    w.Put(o.bitRateIndex, 4);
    w.Put(o.sampleRateIndex, 2);
    w.Put(padded ? 1 : 0, 1);
    w.Put(0, 1);
    w.Put(o.mode, 2);
    w.Put(modeExtension, 2);
    w.Put(0, 4);
    if (o.crc) w.Put(0, 16);
}

}  // namespace

// Each frame draws its allocations, trims them to its room, draws selections and scale factors,
// and then writes the fields in stream order, drawing the samples as it goes. All draws share one
// generator, so an added or skipped draw changes everything after it.
std::vector<uint8_t> WriteL12Stream(const L12Options& o, int frames, uint32_t seed, L12Coverage* coverage) {
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; };
    const int channels = o.mode == 3 ? 1 : 2;
    const MpaL2AllocTable* table = o.layer == 2 ? &kMpaL2AllocTables[ChooseTable(o)] : nullptr;
    int subbands = 32;
    int groupOf[32] = {};
    if (table) {
        subbands = 0;
        for (int g = 0; g < 4; ++g) {
            for (int i = 0; i < table->groupSubbands[g]; ++i) groupOf[subbands++] = g;
        }
    }
    static constexpr int kAllocBits[4] = {4, 4, 3, 2};
    std::vector<uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        const int modeExtension = o.cycleModeExtension ? f % 4 : o.modeExtension;
        // From this subband up the two channels share allocation and samples: mode extension 0
        // gives 4, 3 gives 16. At 32 no subband is shared.
        const int bound = o.mode == 1 ? 4 * (modeExtension + 1) : 32;
        // With padEvery = 3, frames 2, 5 and 8 are padded.
        const bool padded = o.padEvery > 0 && f % o.padEvery == o.padEvery - 1;
        const int bytes = FrameBytes(o, padded) + (o.unflaggedPadding ? 1 : 0);
        const int room = bytes * 8 - 32 - (o.crc ? 16 : 0);

        // Allocations, then as many taken away again (from the top) as the frame cannot hold.
        Entry e[32][2];
        for (int sb = 0; sb < subbands; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                if (ch == 1 && sb >= bound) {
                    // The copy lets later tests on either channel agree whether a shared subband
                    // carries data.
                    e[sb][1] = e[sb][0];
                    continue;
                }
                if (!chance(o.density)) continue;
                if (table) {
                    const int bits = kAllocBits[groupOf[sb]];
                    e[sb][ch].alloc = uniform(1, (1 << bits) - 1);
                    e[sb][ch].cls = table->groupClasses[groupOf[sb]][e[sb][ch].alloc];
                } else {
                    e[sb][ch].alloc = uniform(1, 14);
                }
            }
        }
        auto sampleBits = [&](const Entry& x) {
            if (!table) return x.alloc ? 12 * (x.alloc + 1) : 0;
            if (!x.cls) return 0;
            const int levels = kLevels[x.cls];
            return 12 * (GroupedBits(levels) ? GroupedBits(levels) : 3 * ValueBits(levels));
        };
        // An upper bound for Layer II: the selections are not drawn yet, so three scale factors
        // are counted for each entry with data. Whatever is drawn later still fits.
        auto totalBits = [&]() {
            int bits = 0;
            for (int sb = 0; sb < subbands; ++sb) {
                for (int ch = 0; ch < channels; ++ch) {
                    const Entry& x = e[sb][ch];
                    bits += ch == 1 && sb >= bound ? 0 : table ? kAllocBits[groupOf[sb]] : 4;
                    if (!(table ? x.cls : x.alloc)) continue;
                    bits += table ? 2 + 18 : 6;  // a selection and up to three scale factors
                    if (!(ch == 1 && sb >= bound)) bits += sampleBits(x);
                }
            }
            return bits;
        };
        // Both channels are cleared together, so shared subbands stay equal. Their allocation
        // fields remain in the count, as they are written even when zero.
        for (int sb = subbands - 1; sb >= 0 && totalBits() > room; --sb) {
            for (int ch = 0; ch < channels; ++ch) e[sb][ch] = Entry{};
        }
        for (int sb = 0; sb < subbands; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                Entry& x = e[sb][ch];
                if (!(table ? x.cls : x.alloc)) continue;
                x.scfsi = table ? uniform(0, 3) : 0;
                // Index 63 is reserved, so 62 is the largest.
                for (int& s : x.sf) s = uniform(0, 62);
                if (coverage) {
                    coverage->subbandAlloc.insert({sb, x.alloc});
                    if (table) coverage->scfsi.insert(x.scfsi);
                }
            }
        }
        if (coverage) coverage->modeExtensions.insert(modeExtension);
        // Subband 31 of Layer I: its data is drawn either way, so both versions of a stream share
        // every other bit.
        const bool dropTop = !table && !o.topSubband;

        BitWriter w;
        WriteHeader(w, o, modeExtension, padded);
        for (int sb = 0; sb < subbands; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                if (ch == 1 && sb >= bound) continue;
                const int value = dropTop && sb == 31 ? 0 : e[sb][ch].alloc;
                w.Put(value, table ? kAllocBits[groupOf[sb]] : 4);
            }
        }
        // Whether the stream holds data for the entry, which for a dropped subband 31 differs from
        // whether samples are drawn for it.
        auto allocated = [&](int sb, int ch) {
            if (dropTop && sb == 31) return false;
            return table ? e[sb][ch].cls != 0 : e[sb][ch].alloc != 0;
        };
        // All selections come before the first scale factor, hence the separate loop.
        if (table) {
            for (int sb = 0; sb < subbands; ++sb) {
                for (int ch = 0; ch < channels; ++ch) {
                    if (allocated(sb, ch)) w.Put(e[sb][ch].scfsi, 2);
                }
            }
        }
        for (int sb = 0; sb < subbands; ++sb) {
            for (int ch = 0; ch < channels; ++ch) {
                if (!allocated(sb, ch)) continue;
                const Entry& x = e[sb][ch];
                if (!table) {
                    w.Put(x.sf[0], 6);
                    continue;
                }
                // Scale factors sent per selection value: all three for 0, two for 1 and 3, one
                // for 2.
                static constexpr int kCount[4] = {3, 2, 1, 2};
                for (int i = 0; i < kCount[x.scfsi]; ++i) w.Put(x.sf[i], 6);
            }
        }
        // Twelve rows of Layer I samples, or twelve granules of three Layer II samples.
        for (int g = 0; g < 12; ++g) {
            for (int sb = 0; sb < subbands; ++sb) {
                for (int ch = 0; ch < channels; ++ch) {
                    if (ch == 1 && sb >= bound) continue;
                    const Entry& x = e[sb][ch];
                    if (!table) {
                        if (!x.alloc) continue;
                        // The all-ones code is never written (it could imitate a sync).
                        const int code = uniform(0, (1 << (x.alloc + 1)) - 2);
                        if (!(dropTop && sb == 31)) w.Put(code, x.alloc + 1);
                        continue;
                    }
                    if (!x.cls) continue;
                    const int levels = kLevels[x.cls];
                    // A grouped code stays below levels cubed, so with 3 levels the codes 27 to 31
                    // do not occur.
                    if (const int bits = GroupedBits(levels)) {
                        const int code = uniform(0, levels * levels * levels - 1);
                        w.Put(code, bits);
                    } else {
                        for (int i = 0; i < 3; ++i) w.Put(uniform(0, levels - 1), ValueBits(levels));
                    }
                }
            }
        }
        if (static_cast<int>(w.Bits()) > bytes * 8) throw std::logic_error("frame overfilled");
        std::vector<uint8_t> frame = w.Bytes();
        // Zeros fill the rest, including the extra byte of unflagged padding.
        frame.resize(bytes, 0);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

}  // namespace mpatest
