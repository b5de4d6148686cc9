// Frames per second of the renderer on the OpenGL device, vsync off: one frame is a clear, about the
// largest queue the game makes (1,500 sprites over a few textures, some turned, some faded) and a
// present.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "kezlib/dx/CKezD3DX2D.h"
#include "platform/plat_window.h"
#include "testkit/TempDir.h"
#include "testkit/Files.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

constexpr int kTextures = 8;
constexpr int kSprites = 1500;

struct Scene {
    testkit::TempDir dir;
    plat::WindowHandle window = nullptr;
    CKezD3DX2D renderer{kTextures};
    std::vector<KezSpriteCmd> commands;

    // Returns false at the first failure and leaves the cleanup to the destructor, which therefore
    // has to cope with a half-opened scene.
    bool Open() {
        plat::RegisterWindowClass("GfxFrameBench", plat::DefWindowProc);
        plat::WindowDesc desc;
        desc.className = "GfxFrameBench";
        window = plat::CreateWindow(desc);
        KezDeviceParams params;
        params.window = window;
        if (!window || renderer.Init() != 0 || renderer.Create(params) != 0) return false;
        renderer.SetRenderState(plat::RenderState::ColorKey, 1);
        renderer.SetRenderState(plat::RenderState::Lighting, 0);
        std::vector<uint16_t> pixels(size_t{64} * 64);
        for (int t = 0; t < kTextures; ++t) {
            // The t * 4099 offset gives each texture different pixels; values past 16 bits wrap in
            // the cast.
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<uint16_t>(i * 37 + static_cast<size_t>(t) * 4099);
            char name[16];
            std::snprintf(name, sizeof name, "t%d.keh", t);
            std::vector<uint8_t> file = kezpack::EncodeKeh(64, 64, pixels.data());
            testkit::WriteFileBytes(name, file.data(), file.size());
            KezTextureParams p;
            p.name = name;
            p.colorKey = 1;
            // A successful load returns the slot it was asked to fill, so any other value counts
            // as failure.
            if (renderer.LoadTexture(t, p) != static_cast<uint32_t>(t)) return false;
        }
        for (int i = 0; i < kSprites; ++i) {
            KezSpriteCmd cmd;
            // Sprites 0 to 9 use texture 0, 10 to 19 texture 1, and 80 to 89 texture 0 again,
            // which makes 150 runs a frame.
            cmd.texture = static_cast<int16_t>(i / 10 % kTextures);  // a run of one picture, as layers make
            cmd.x = static_cast<float>(i * 37 % 640);
            cmd.y = static_cast<float>(i * 53 % 480);
            cmd.z = 100.0f;
            // These two values range over 32 to 63 and 32 to 55, so they stay within the 64 x 64
            // textures.
            cmd.source[2] = 32 + i % 32;
            cmd.source[3] = 32 + i % 24;
            // Every third sprite takes an angle and every fifth is half transparent, so 100 of the
            // 1,500 have both cases at once. Sprite 0 falls in the turned group, but its angle is
            // 0.
            cmd.angle = i % 3 == 0 ? static_cast<float>(i) * 0.01f : 0.0f;
            cmd.alpha = i % 5 == 0 ? 0.5f : 1.0f;
            commands.push_back(cmd);
        }
        return true;
    }
    ~Scene() {
        // The renderer lets go of its device before the window it draws into is destroyed.
        renderer.Uninit();
        if (window) plat::DestroyWindow(window);
    }
};

void BM_FrameOf1500Sprites(benchmark::State& state) {
    Scene scene;
    // Opening the scene, with its encoding and texture loads, is done before the loop and not
    // timed.
    if (!scene.Open()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    for (auto _ : state) {
        scene.renderer.BeginScene();
        scene.renderer.Clear(KEZ_CLEAR_TARGET | KEZ_CLEAR_DEPTH);
        for (const KezSpriteCmd& cmd : scene.commands) scene.renderer.DrawPrim(&cmd);
        scene.renderer.EndScene();
        scene.renderer.Present(0);
    }
    // 1,000 frames in two seconds report 500. UseRealTime below makes that wall time, so waiting
    // on the driver counts as well as CPU work.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOf1500Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
