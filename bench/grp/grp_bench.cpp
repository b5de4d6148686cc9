// A frame's worth of draw calls (1,500 entries, about the most the game queues) through the
// draw-order buffer, queued alone and queued then flushed to the recording device.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/plat_gfx_record.h"
#include "src/base/GrpSystem.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

constexpr int kEntries = 1500;

// A device with one 32 x 32 picture in slot 4.
struct Scene {
    testkit::TempDir dir;
    plat::RecordingGfxDevice device;
    Scene() {
        std::vector<uint16_t> pixels(32 * 32, 0xF800);
        std::vector<uint8_t> keh = kezpack::EncodeKeh(32, 32, pixels.data());
        testkit::WriteFileBytes("ball.keh", keh.data(), keh.size());
        if (!GrpInit(nullptr, 0) || !GrpLoadTexture(4, nullptr, "ball", 1)) std::abort();
    }
    ~Scene() { GrpTerm(); }
};

// The mix of a busy match frame: bubbles as parts at their own size, turned parts, stretched
// boxes and a few fills, over many layers, with the blend switched around effects.
void QueueFrame() {
    static const SpritePart kBubble{32 * 16, 32 * 16, 0, 0, 32, 32, 128};
    static const SpritePart kStretched{48 * 16, 40 * 16, 0, 0, 32, 32, 96};
    static const KezRect kDest{10, 10, 90, 50};
    static const GrpColor kGrey{40, 40, 40};
    GrpResetOrder();
    for (int i = 0; i < kEntries; ++i) {
        int x = (i * 37) % 8000 - 4000, y = (i * 53) % 6000 - 3000;
        int layer = 30 + i % 90;
        if (i % 100 == 50) g_grpRenderState.blend = GRP_BLEND_ADD;
        if (i % 100 == 60) g_grpRenderState.blend = GRP_BLEND_NORMAL;
        switch (i % 10) {
            case 0:
                GrpFillRect(&kDest, 64, &kGrey, layer);
                break;
            case 1:
            case 2:
                DrawPartRot(x, y, i * 4099, 4, &kBubble, layer);
                break;
            case 3:
                DrawPart(x, y, 4, &kStretched, layer);
                break;
            default:
                DrawPart(x, y, 4, &kBubble, layer);
                break;
        }
    }
    g_grpRenderState = GrpRenderState{};
}

void BM_QueueFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        QueueFrame();
        benchmark::DoNotOptimize(GrpDrawLog().data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_QueueFrame);

void BM_QueueAndFlushFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        QueueFrame();
        GrpBeginScene();
        GrpFlushOrder();
        GrpEndScene();
        state.PauseTiming();
        if (scene.device.draws.size() != kEntries) state.SkipWithError("not every entry was drawn");
        scene.device.draws.clear();
        scene.device.log.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_QueueAndFlushFrame);

}  // namespace
