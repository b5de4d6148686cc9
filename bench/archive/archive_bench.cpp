// How fast pictures decode and how long an archive takes to open and answer every lookup.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kezlib/CCGDat.h"
#include "kezlib/KezArc.h"
#include "tools/kezpack/KehEncoder.h"
#include "tools/kezpack/KezPackArchive.h"

namespace {

// A 640 x 480 picture of the kinds the game holds: a keyed black margin, a gradient, flat shapes
// and a band of fine detail.
std::vector<uint16_t> TypicalPicture(uint32_t w, uint32_t h) {
    // Widening w before the multiplication makes the product a size_t, and the pixel index below
    // is widened the same way.
    std::vector<uint16_t> p(size_t{w} * h);
    // The fixed seed makes the noise, and so the whole picture, identical on each call, so both
    // packings are measured on the same pixels.
    uint32_t noise = 1;
    // The first matching case wins, so the margin cuts into the shapes and the shapes into the
    // noise band. At x = 40, y = 40 the tile sum is 2, so the gradient applies: red 40 * 31 / 640
    // = 1, green 40 * 63 / 480 = 5, blue 12, packed as 0x08AC.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint16_t& px = p[size_t{y} * w + x];
            if (x < 32 || y < 24)
                px = 0;
            else if ((x / 40 + y / 40) % 5 == 0)
                px = 0xF81F;
            else if (y > h - 80)
                px = static_cast<uint16_t>((noise = noise * 1103515245u + 12345u) >> 16);
            else
                px = static_cast<uint16_t>((x * 31 / w) << 11 | (y * 63 / h) << 5 | 12);
        }
    return p;
}

void DecodeKeh(benchmark::State& state, kezpack::KehPacking packing) {
    const uint32_t w = 640, h = 480;
    std::vector<uint16_t> pixels = TypicalPicture(w, h);
    // Encoding happens once before the loop, so only LoadKeh is timed. The same image object is
    // loaded again on each pass.
    std::vector<uint8_t> file = kezpack::EncodeKeh(w, h, pixels.data(), packing);
    CCGDat image;
    for (auto _ : state) {
        if (image.LoadKeh(file.data(), file.size()) != 0) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.GetPixels());
    }
    // One pass decodes 640 * 480 = 307,200 pixels, or 0.3072 Mpixel; kIsRate divides the total by
    // the elapsed time.
    state.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(w) * h * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
    state.counters["stream bytes"] = static_cast<double>(file.size());
}

void BM_KehDecodeRingCopies(benchmark::State& state) {
    DecodeKeh(state, kezpack::KehPacking::kRing);
}
void BM_KehDecodeLiterals(benchmark::State& state) {
    DecodeKeh(state, kezpack::KehPacking::kLiterals);
}
BENCHMARK(BM_KehDecodeRingCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KehDecodeLiterals)->Unit(benchmark::kMillisecond);

// An archive of n entries with names like the game's, in a scratch directory.
class ArchiveOnDisk {
public:
    explicit ArchiveOnDisk(int n) {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array, and
        // dir_ is copied from it only afterwards.
        char pattern[] = "/tmp/kezarcbench.XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dir_ = pattern;
        std::vector<kezpack::ArchiveEntry> entries;
        for (int i = 0; i < n; ++i) {
            char name[32];
            // The full i at the end keeps the names distinct although i % 97 repeats: 3 gives
            // bdekaa03_3.keh and 100 gives bdekaa03_100.keh.
            std::snprintf(name, sizeof name, "bdekaa%02d_%d.keh", i % 97, i);
            names_.push_back(name);
            entries.push_back({name, std::vector<uint8_t>(16, static_cast<uint8_t>(i))});
        }
        std::vector<uint8_t> bytes;
        std::string error;
        path_ = dir_ + "/Plink.kez";
        if (!kezpack::BuildArchive(entries, &bytes, &error) ||
            !kezpack::WriteFileReplacing(path_, bytes, &error))
            std::abort();
    }
    ~ArchiveOnDisk() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& Path() const { return path_; }
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::string dir_;
    std::string path_;
    std::vector<std::string> names_;
};

void BM_ArchiveOpenAndFindEveryName(benchmark::State& state) {
    // The archive is built before the loop and stays out of the timing. Each pass makes a new
    // KezArc, so no pass profits from an index loaded by an earlier one.
    ArchiveOnDisk disk(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        KezArc arc;
        if (!arc.Open(disk.Path().c_str())) state.SkipWithError("open failed");
        int sum = 0;
        for (const std::string& name : disk.Names()) sum += arc.Find(name.c_str());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ArchiveOpenAndFindEveryName)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same archive without the lookups; the gap to the benchmark above is roughly the cost of
// 5,000 Find calls.
void BM_ArchiveOpen(benchmark::State& state) {
    ArchiveOnDisk disk(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        KezArc arc;
        benchmark::DoNotOptimize(arc.Open(disk.Path().c_str()));
    }
}
BENCHMARK(BM_ArchiveOpen)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
