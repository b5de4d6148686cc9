// A 3D device that records what it is asked to do, for tests of the renderer and of the draw-order
// flush.
//
// Stands in for the OpenGL device where no window or GL is wanted. It keeps every state, each
// texture's texels and every draw with the states it was made under, and writes each call that
// reaches it as one line of text in its log. It can be told to refuse device levels, state values,
// texture formats and texture writes, and to report presents as lost. It has no pixels: ReadTarget
// fails. Like the OpenGL device it refuses draws outside a scene.
// While it lives it is the current device (plat_gfx.h); the one before it comes back when it dies.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/plat_gfx.h"

namespace plat {

const char* RenderStateName(RenderState state);
const char* StageStateName(StageState state);

class RecordingGfxDevice final : public GfxDevice {
public:
    struct Texture {
        int32_t width = 0;
        int32_t height = 0;
        TexFormat format = TexFormat::R5G6B5;
        std::vector<uint32_t> texels;  // empty until written
    };
    struct DrawCall {
        GfxPrimitive primitive;
        std::vector<GfxVertex> vertices;
        GfxTexture texture;
        uint32_t render[kRenderStateCount];
        uint32_t stage[kStageStateCount];
    };

    RecordingGfxDevice();
    ~RecordingGfxDevice() override;
    RecordingGfxDevice(const RecordingGfxDevice&) = delete;
    RecordingGfxDevice& operator=(const RecordingGfxDevice&) = delete;

    bool Create(const GfxDeviceParams& params, GfxLevel level) override;
    void Release() override;
    bool IsCreated() const override { return created_; }
    const char* LastError() const override { return error_.c_str(); }
    bool GetModeInfo(GfxModeInfo* info) const override;
    bool QueryVideoMemory(uint64_t* total, uint64_t* free) const override;
    bool BeginScene() override;
    bool EndScene() override;
    void SetClearValues(uint32_t color, float depth) override;
    bool Clear(uint32_t flags) override;
    PresentResult Present(bool vsync) override;
    bool SetViewport(int32_t left, int32_t top, int32_t width, int32_t height) override;
    bool SetRenderState(RenderState state, uint32_t value) override;
    bool SetStageState(StageState state, uint32_t value) override;
    GfxTexture CreateTexture(int32_t width, int32_t height, TexFormat format) override;
    bool WriteTexture(GfxTexture texture, const uint32_t* texels) override;
    void DestroyTexture(GfxTexture texture) override;
    void BindTexture(GfxTexture texture) override;
    bool Draw(GfxPrimitive primitive, const GfxVertex* vertices, int count) override;
    bool DrawText(int32_t x, int32_t y, uint32_t color, const char* text) override;
    bool ReadTarget(std::vector<uint32_t>* pixels) override;

    // --- what the device is told to do ---
    std::function<bool(GfxLevel)> offersLevel = [](GfxLevel) { return true; };
    std::function<bool(RenderState, uint32_t)> acceptsRender = [](RenderState, uint32_t) { return true; };
    std::function<bool(StageState, uint32_t)> acceptsStage = [](StageState, uint32_t) { return true; };
    std::function<bool(TexFormat)> offersFormat = [](TexFormat f) {
        return f != TexFormat::P8 && f != TexFormat::P4;
    };
    bool failTextureWrites = false;
    int lostPresents = 0;  // this many presents report a lost device
    bool hasVideoMemory = false;
    uint64_t videoTotal = 0, videoFree = 0;

    // --- what it saw ---
    std::vector<std::string> log;
    // Log lines that begin with `prefix`.
    std::vector<std::string> LogLines(const std::string& prefix) const;
    std::vector<DrawCall> draws;
    std::map<GfxTexture, Texture> textures;
    GfxDeviceParams params;
    GfxLevel level = GfxLevel::HardwareTL;
    int creations = 0;
    bool inScene = false;
    GfxTexture bound = 0;
    GfxRect viewport{0, 0, 0, 0};
    uint32_t clearColor = 0;
    float clearDepth = 0;
    uint32_t Render(RenderState s) const { return render_[static_cast<int>(s)]; }
    uint32_t Stage(StageState s) const { return stage_[static_cast<int>(s)]; }
    const Texture* Find(GfxTexture texture) const;

private:
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Fail(const char* what);

    GfxDevice* previous_;
    bool created_ = false;
    std::string error_;
    GfxTexture nextTexture_ = 1;
    uint32_t render_[kRenderStateCount] = {};
    uint32_t stage_[kStageStateCount] = {};
};

}  // namespace plat
