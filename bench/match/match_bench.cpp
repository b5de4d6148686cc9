// The CPU opponent's decision on the largest board, and a whole CPU-against-CPU battle without a
// screen, which must run far faster than the 60 updates a second of the game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "kezlib/KezArc.h"
#include "play/PlayKit.h"
#include "src/base/SaveData.h"
#include "src/play/CCpuPlayer.h"
#include "src/play/CShooter.h"
#include "src/play/CellKind.h"
#include "tools/matchsim/HeadlessMatch.h"
#include "tools/sampledata/SampleData.h"

namespace {

// 61 simulated shots across a 17-column board filled down to row 9.
void BM_CpuDecisionOnAFull17ColumnBoard(benchmark::State& state) {
    // The match lives in globals, so they are reset before the stage fields are set; the field and
    // shooter are then set up from the parsed map.
    ClearGameWork();
    SetSaveDefaults(&g_saveBlock);
    g_stage.gameType = kGame1PPuzzle;
    g_stage.course = 1;
    // Seventeen letters for the odd rows. Even rows start one letter later and so hold 16, the
    // length of the top row of #.
    static const char* kFull = "rgbyrgbyrgbyrgbyr";
    const char* rows[10];
    rows[0] = "################";
    for (int r = 1; r < 10; ++r) rows[r] = r % 2 ? kFull : kFull + 1;
    auto map =
        playkit::MapBuilder(0)
            .Rows({rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], rows[8], rows[9]})
            .Load();
    g_stage.ParseMapHeader(*map);
    CPlayerField& field = g_playerField[0];
    CShooter& shooter = g_shooter[0];
    field.Init(0, kGame1PPuzzle, 0, 0, map.get());
    shooter.SetupForRound(&field, 0, map.get(), 0);
    field.Update();  // the walls the search flies against
    CCpuPlayer* cpu = CCpuPlayer::Attach(&shooter);
    for (auto _ : state) {
        // Setting the state back to kCpuBegin forces a new decision on each pass. One pass runs as
        // many Updates as that takes, and since the field is not updated in between, each search
        // starts from the same board.
        cpu->state = kCpuBegin;
        while (cpu->state != kCpuTurn) cpu->Update();
        benchmark::DoNotOptimize(cpu->angle);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CpuDecisionOnAFull17ColumnBoard);

// The static path is filled by the first call only, so the sample data is written once per
// process. A failure is remembered too, as an empty path, and is not retried.
const std::string& SampleArchive() {
    static const std::string path = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "plinkaroo-bench-match";
        std::filesystem::create_directories(dir);
        std::string error;
        if (!sampledata::WriteSampleData(dir.string(), &error)) return std::string();
        return (dir / "Plink.kez").string();
    }();
    return path;
}

void BM_HeadlessCpuBattle(benchmark::State& state) {
    KezArc archive;
    // This call also triggers the writing of the data, which keeps it out of the timed loop.
    if (SampleArchive().empty() || !archive.Open(SampleArchive().c_str())) {
        state.SkipWithError("no sample data");
        return;
    }
    matchsim::MatchOptions options;
    options.gameType = kGame2PBattle;
    options.course = 1;
    // Caps one battle: 20,000 updates are about 333 seconds of play at 60 a second.
    options.maxUpdates = 20000;
    int64_t updates = 0;
    for (auto _ : state) {
        // Each pass plays with another seed, wrapping from 0xFFFF to 0. Battles may therefore
        // differ in length, which is why the updates are summed instead of taken from one report.
        options.seed = (options.seed + 1) & 0xFFFF;
        matchsim::MatchReport report;
        std::string error;
        if (!matchsim::PlayMatch(archive, options, &report, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        updates += report.updates;
    }
    // Compare this with 60: 3,000 updates in 0.05 seconds would report 60,000.
    state.counters["updates_per_second"] =
        benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessCpuBattle)->Unit(benchmark::kMillisecond);

}  // namespace
