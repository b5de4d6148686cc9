// The cost of the rules the CPU opponent and the guide line run many times a frame: one traced
// shot across an empty field, and the resolution of a landing on a full 17-column board.
#include <benchmark/benchmark.h>

#include <cmath>

#include "play/PlayKit.h"
#include "src/base/GameMath.h"
#include "src/play/CellKind.h"

namespace {

void BM_TracedShot(benchmark::State& state) {
    playkit::ResetMatch(kGame1PPuzzle);
    auto map = playkit::MapBuilder(2).Rows({"# # # # # # #", "rgbyrgby"}).Load();
    playkit::SetUpField(0, map.get());
    CPlayerField& f = g_playerField[0];
    f.walls.Clear();
    f.PushStageWalls();
    for (auto _ : state) {
        MovingBubble probe;
        f.InitShot(probe, 4, 2048, 5248, -0x40000 + 0x30000);
        f.trajectory.pointCount = 0;
        const ShotHit* hit = nullptr;
        for (int step = 0; step < 400 && !hit && probe.y < 6912; ++step) {
            probe.prevX = probe.x;
            probe.prevY = probe.y;
            probe.x += TruncToInt(std::cos(AngleToRadians(probe.angle)) * probe.speed);
            probe.y += TruncToInt(std::sin(AngleToRadians(probe.angle)) * probe.speed);
            hit = f.FlyShot(probe, CPlayerField::kFlySimulate | CPlayerField::kFlyTrace);
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_TracedShot);

void BM_ResolveFullBoard(benchmark::State& state) {
    playkit::ResetMatch(kGame1PPuzzle);
    const char* rows[12];
    static const char* kFull = "rgbyrgbyrgbyrgbyr";
    rows[0] = "################";
    for (int r = 1; r < 12; ++r) rows[r] = r % 2 ? kFull : kFull + 1;
    auto map = playkit::MapBuilder(0)
                   .Rows({rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], rows[8],
                          rows[9], rows[10], rows[11]})
                   .Load();
    for (auto _ : state) {
        state.PauseTiming();
        playkit::SetUpField(0, map.get());
        CPlayerField& f = g_playerField[0];
        BubbleCell& cell = f.grid.At(1, 1);
        cell.kind = 4;  // joins the reds at (0, 1): a pop that cuts most of the board loose
        f.landingColumn = 1;
        f.landingRow = 1;
        f.resolveFlag = 1;
        state.ResumeTiming();
        f.ResolveLanding();
        benchmark::DoNotOptimize(f.droppedCount);
    }
}
BENCHMARK(BM_ResolveFullBoard);

}  // namespace
