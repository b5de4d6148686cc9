// Frames of the 16-bit front end on the work surface (the recording presenter keeps a copy of
// each): a busy match frame queued and flushed, and each transition's costliest frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/plat_present16_record.h"
#include "src/dd16/GrpSystem16.h"
#include "src/dd16/GrpTransitions.h"

namespace {

constexpr KezRect kWhole{0, 0, 640, 480};
constexpr KezRect kBubble{0, 0, 32, 32};

// The presentation with a background, a keyed bubble sheet and the blank plane 0 to compose into.
struct Screen {
    plat::RecordingPresenter16 presenter;
    Screen() {
        if (!GrpInit(nullptr, 0) || !GrpCreatePlane(0, 640, 480, 1) || !GrpCreatePlane(4, 32, 32, 1) ||
            !GrpCreatePlane(683, 640, 480, 0))
            std::abort();
        const KezSurface16& bubble = *GrpPresentation().GetPlane(4)->GetSurface();
        KezFillSurface16(bubble, {4, 4, 28, 28}, 0xF800);
        KezFillSurface16(*GrpPresentation().GetPlane(683)->GetSurface(), kWhole, 0x39E7);
    }
    ~Screen() { GrpTerm(); }
};

// A match of two fields: the background, 2 x 120 cells composed into plane 0 and cleared by the
// field's clip, plane 0 onto the screen, then moving bubbles, stretched parts, fills and a few
// turned pictures over the HUD layers: about 600 orders.
void QueueMatchFrame() {
    static constexpr SpritePart kStretched{48 * 16, 40 * 16, 0, 0, 32, 32, 96};
    static constexpr GrpColor kGrey{40, 40, 40};
    static constexpr KezRect kField[2] = {{40, 16, 296, 464}, {344, 16, 600, 464}};
    GrpResetOrder();
    GrpDrawSprite(320, 240, 683, &kWhole, 4);
    g_grpRenderState.targetPlane = 0;
    for (int field = 0; field < 2; ++field) {
        GrpSetClipRectQueued(0, &kField[field], 0);
        for (int cell = 0; cell < 120; ++cell)
            GrpDrawSprite(kField[field].left + 16 + 32 * (cell % 8), 32 + 32 * (cell / 8), 4, &kBubble, 0);
    }
    GrpSetClipRectQueued(0, &kWhole, 1);
    g_grpRenderState.targetPlane = -1;
    GrpDrawSprite(320, 240, 0, &kWhole, 16);
    for (int i = 0; i < 360; ++i) {
        const int x = (i * 37) % 600 + 20, y = (i * 53) % 440 + 20, layer = 30 + i % 90;
        switch (i % 6) {
            case 0:
                GrpFillRect(&kBubble, 64, &kGrey, layer);
                break;
            case 1:
                DrawPart((x - 320) * 16, (y - 240) * 16, 4, &kStretched, layer);
                break;
            case 2:
                GrpDrawSpriteRotScaleSoft(x, y, 0.5f, 1.0f, 4, &kBubble, layer);
                break;
            default:
                GrpDrawSprite(x, y, 4, &kBubble, layer);
                break;
        }
    }
}

void BM_MatchFrame(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        QueueMatchFrame();
        GrpBeginScene();
        GrpFlushOrder();
        benchmark::ClobberMemory();
    }
    state.counters["orders"] = static_cast<double>(GrpDrawLog16().size());
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond);

// Frame 7 of a transition covers about half the screen with its most fills (the dissolve's tiles,
// the circle's rows); the iris at half and the bars at three sweeps alike.
void BM_TransitionFrame(benchmark::State& state) {
    Screen screen;
    const int which = static_cast<int>(state.range(0));
    static constexpr GrpColor kBlack{0, 0, 0};
    for (auto _ : state) {
        if (which <= kTransitionCircle) {
            GrpRunTransition(which, 7);
        } else if (which == 3) {
            GrpEffectIris(kBlack, 0.5f);
        } else {
            GrpEffectHorizontalBars(kBlack, 0.7f);
        }
        benchmark::ClobberMemory();
    }
    static const char* const kNames[] = {"", "dissolve", "circle", "iris", "bars"};
    state.SetLabel(kNames[which]);
}
BENCHMARK(BM_TransitionFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
