// Decoding speed against libmpg123 on the same in-memory files, per layer: multiples of real time
// for both, their time ratio, and this decoder's allocations per frame. The files are made once
// at start-up: by sox and Debian's encoders (10 seconds of pink noise and a tone at 44.1 kHz), and
// for Layer I by the test writer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <unistd.h>
#include <string>
#include <vector>

#include "mpeg/RefDecoder.h"
#include "mpeg/StreamWriters.h"
#include "mpegaudio/MpaDecoder.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting every allocation of the process; the decoder should make none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr double kSeconds = 10.0;

struct Stream {
    std::vector<uint8_t> bytes;
    std::string error;
};

// The file for layer 1, 2 or 3, made on first use.
const Stream& StreamFor(int layer) {
    static Stream streams[4];
    Stream& s = streams[layer];
    if (!s.bytes.empty() || !s.error.empty()) return s;
    // No Layer I encoder is at hand: the test writer's frames stand in (random allocations at
    // 384 kbit/s, about as dense as an encoder's).
    if (layer == 1) {
        mpatest::L12Options o;
        o.layer = 1, o.bitRateIndex = 12, o.mode = 1, o.cycleModeExtension = true, o.padEvery = 3;
        s.bytes = mpatest::WriteL12Stream(o, static_cast<int>(kSeconds * 44100 / 384), 1);
        return s;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mpeg_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "in.wav").string();
    const std::string out = (dir / "out.mpa").string();
    std::string command = "sox -n -r 44100 -c 2 -b 16 " + wav + " synth 10 pinknoise sine 440 vol 0.4 && ";
    command += layer == 3 ? "lame --quiet -t -m j -b 128 " : "twolame --quiet -m j -b 192 ";
    command += wav + " " + out;
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        s.error = "sox, lame or twolame failed";
    } else {
        std::ifstream in(out, std::ios::binary);
        s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(dir);
    return s;
}

// Decodes the whole stream; the frame count, or 0.
int DecodeAll(const std::vector<uint8_t>& input, size_t size, std::vector<int16_t>& pcm) {
    MpaHeader h{};
    int32_t offset = 0;
    if (!MpaFindHeader(input.data(), 1024, &h, &offset) || !MpaStartStream(h)) return 0;
    int frames = 0;
    for (size_t pos = static_cast<size_t>(offset); pos < size;) {
        const MpaFrameResult r = MpaDecodeFrame(input.data() + pos, pcm.data());
        if (!r.consumed) break;
        pos += static_cast<size_t>(r.consumed);
        ++frames;
    }
    return frames;
}

void BM_Decode(benchmark::State& state) {
    const int layer = static_cast<int>(state.range(0));
    const Stream& s = StreamFor(layer);
    if (s.bytes.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    MpaInit();
    std::vector<uint8_t> input(s.bytes);
    input.resize(s.bytes.size() + 4096, 0);
    std::vector<int16_t> pcm(size_t{1152} * 2);
    std::vector<float> scratch(size_t{1152} * 2 * 8);
    double ours = 0.0, theirs = 0.0;
    long allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const long before = g_allocations.load();
        frames = DecodeAll(input, s.bytes.size(), pcm);
        allocations += g_allocations.load() - before;
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(mpatest::DecodeWithMpg123Timed(s.bytes.data(), s.bytes.size(), "",
                                                                scratch.data(), scratch.size()));
        const auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = kSeconds * runs / ours;
    state.counters["mpg123_x_realtime"] = kSeconds * runs / theirs;
    state.counters["time_vs_mpg123"] = ours / theirs;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / (runs * frames) : 0.0;
}

}  // namespace

BENCHMARK(BM_Decode)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);
