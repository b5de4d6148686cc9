// The 16-bit blit engine in megapixels written a second (Mpx/s): plain, keyed, stretched and
// rotated copies and fills into a 640x480 plane; and one composed frame of a match (background,
// sprites, a few turned pictures) shown through the OpenGL device, in frames a second.
#include <benchmark/benchmark.h>

#include "kezlib/dx/CKezDD16.h"
#include "platform/plat_window.h"

namespace {

// The first four values are plane slots, and kPlanes is the slot count handed to the CKezDD16
// constructor.
enum { kScreen = 0, kBackground = 1, kSprite = 2, kTurned = 3, kPlanes = 4 };

struct Planes {
    CKezDD16 dd{kPlanes};
    Planes() {
        dd.CreatePlane(kScreen, 640, 480, 0, 0, 0, 0, 0);
        dd.CreatePlane(kBackground, 640, 480, 0, 0, 0, 0, 0);
        dd.CreatePlane(kSprite, 64, 64, 0, 1, 0, 0, 0);
        dd.CreatePlane(kTurned, 128, 128, 0, 1, 0, 0, 0);
        // The fill starts at kBackground, so the screen plane gets no pattern. The background gets
        // the same diagonal zero pixels as the two smaller planes.
        for (int slot = kBackground; slot < kPlanes; ++slot) {
            // Rows are stepped by pitch, counted in pixels, because it need not equal the width.
            // Of the colours only the low 16 bits are kept: x = 639, y = 479 gives 487,792, stored
            // as 29,040.
            const KezSurface16* s = dd.GetPlane(slot)->GetSurface();
            for (int y = 0; y < s->height; ++y)
                for (int x = 0; x < s->width; ++x)
                    // A quarter of the sprite pixels are the black key.
                    s->pixels[y * s->pitch + x] =
                        (x + y) % 4 == 0 ? 0 : static_cast<uint16_t>(x * 31 + y * 977);
        }
    }
};

DrawEntry16 Entry(int32_t type, KezRect source, KezRect destination, float angle = 0.0f) {
    DrawEntry16 e;
    e.type = type;
    e.source = source;
    e.destination = destination;
    e.angle = angle;
    return e;
}

// Builds the planes outside the timed loop and repeats one blit onto the screen plane. The caller
// passes the pixel count per blit, since it cannot be read off the entry alone once keying or
// turning is involved.
void Run(benchmark::State& state, int sourceSlot, const DrawEntry16& entry, int64_t pixels) {
    Planes planes;
    for (auto _ : state) {
        planes.dd.Blit(kScreen, sourceSlot, &entry);
        benchmark::DoNotOptimize(planes.dd.GetPlane(kScreen)->GetSurface()->pixels[0]);
    }
    // The invariant rate multiplies the value by the iterations and divides by the time: a full
    // screen is 0.3072 Mpx, so 1,000 blits in one second report 307.2.
    state.counters["Mpx"] =
        benchmark::Counter(static_cast<double>(pixels) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PlainFullScreen(benchmark::State& state) {
    Run(state, kBackground, Entry(KEZ_ENTRY_PLAIN, {0, 0, 640, 480}, {0, 0, 640, 480}), 640 * 480);
}
void BM_KeyedSprite(benchmark::State& state) {
    // All 4,096 pixels of the box are counted, although 1,024 of them hold the key.
    Run(state, kSprite, Entry(KEZ_ENTRY_PLAIN, {0, 0, 64, 64}, {100, 100, 164, 164}), 64 * 64);
}
void BM_MirroredKeyedSprite(benchmark::State& state) {
    // The source's left edge, 64, lies beyond its right edge, 0, and this reversed order is what
    // asks for the mirroring.
    Run(state, kSprite, Entry(KEZ_ENTRY_PLAIN, {64, 0, 0, 64}, {100, 100, 164, 164}), 64 * 64);
}
void BM_StretchedDouble(benchmark::State& state) {
    // Each source pixel covers 2 x 2 on the screen, and the rate counts the 307,200 destination
    // pixels, not the 76,800 read.
    Run(state, kBackground, Entry(KEZ_ENTRY_STRETCH, {0, 0, 320, 240}, {0, 0, 640, 480}), 640 * 480);
}
void BM_RotatedKeyed(benchmark::State& state) {
    // The count is the area of the unturned 128 x 128 box.
    Run(state, kTurned, Entry(KEZ_ENTRY_ROTSCALE, {0, 0, 128, 128}, {200, 100, 328, 228}, 0.7f), 128 * 128);
}
void BM_FillFullScreen(benchmark::State& state) {
    // A fill reads no picture, so the source rectangle is empty and the screen's own slot merely
    // fills the argument.
    Run(state, kScreen, Entry(KEZ_ENTRY_FILL, {}, {0, 0, 640, 480}), 640 * 480);
}
BENCHMARK(BM_PlainFullScreen);
BENCHMARK(BM_KeyedSprite);
BENCHMARK(BM_MirroredKeyedSprite);
BENCHMARK(BM_StretchedDouble);
BENCHMARK(BM_RotatedKeyed);
BENCHMARK(BM_FillFullScreen);

// About what a match frame asks for: clear, background, 300 keyed 32 x 32 sprites, four turned
// pictures, then the present through the OpenGL device into a 640 x 480 window.
void BM_MatchFrameOverOpenGl(benchmark::State& state) {
    plat::RegisterWindowClass("Dd16FrameBench", plat::DefWindowProc);
    plat::WindowDesc desc;
    desc.className = "Dd16FrameBench";
    plat::WindowHandle window = plat::CreateWindow(desc);
    CKezDD16 dd{kPlanes};
    DD16InitParams params;
    params.window = window;
    // The window is tested first, so Init never runs without one. The early return must destroy
    // the window itself.
    if (!window || dd.Init(&params) != 0) {
        state.SkipWithError("no window or device");
        if (window) plat::DestroyWindow(window);
        return;
    }
    const KezRect screen{0, 0, 640, 480};
    dd.SetPlaneClipRect(-1, &screen);
    // The pictures live in a second CKezDD16. Blit takes a slot of its own object, so the frame
    // passes these planes by pointer to KezExecuteEntry instead.
    Planes art;
    const DrawEntry16 clear = Entry(KEZ_ENTRY_FILL, {}, screen);
    const DrawEntry16 background = Entry(KEZ_ENTRY_PLAIN, screen, screen);
    for (auto _ : state) {
        // Order matters within the frame: the background covers the clear, and the sprites and
        // turned pictures land on top of it.
        dd.Blit(-1, -1, &clear);
        KezExecuteEntry(&dd, art.dd.GetPlane(kBackground), &background);
        for (int i = 0; i < 300; ++i) {
            // Positions scatter without randomness and repeat each frame: i = 100 gives x = 100, y
            // = 20. x stays below 600 and y below 440, so a 32-pixel sprite always fits on the
            // screen unclipped.
            const int x = i * 37 % 600, y = i * 53 % 440;
            const DrawEntry16 sprite = Entry(KEZ_ENTRY_PLAIN, {0, 0, 32, 32}, {x, y, x + 32, y + 32});
            KezExecuteEntry(&dd, art.dd.GetPlane(kSprite), &sprite);
        }
        for (int i = 0; i < 4; ++i) {
            const DrawEntry16 turned = Entry(KEZ_ENTRY_ROTSCALE, {0, 0, 128, 128},
                                             {i * 150, 300, i * 150 + 128, 428}, 0.3f * (i + 1));
            KezExecuteEntry(&dd, art.dd.GetPlane(kTurned), &turned);
        }
        dd.Present();
    }
    state.counters["frames"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    // The device is released while its window still exists; dd's destructor would run only after
    // DestroyWindow.
    dd.ReleaseAll();
    plat::DestroyWindow(window);
}
BENCHMARK(BM_MatchFrameOverOpenGl)->Unit(benchmark::kMillisecond);

}  // namespace
