/*
 * Device calls typically check that the device exists and the arguments are usable, consult a
 * replaceable hook where there is one, add a log line and then store the new value. Create has to
 * succeed before states, textures or draws are accepted, and draws also need an open scene. Draw
 * joins the pieces: it copies the vertices, the bound texture id and both state arrays, so a test
 * can inspect a draw after the states have moved on. Release drops the textures and the scene but
 * keeps the log and the recorded draws.
 */
#include "platform/plat_gfx_record.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <iterator>

namespace plat {

namespace {

// Indexed by the numeric value of RenderState, so the order must follow the enum. The assert below
// compares only the counts: it catches a missing name, not two swapped ones.
constexpr const char* kRenderNames[] = {
    "DepthEnable",
    "DepthWrite",
    "DepthFunc",
    "AlphaBlendEnable",
    "SrcBlend",
    "DestBlend",
    "AlphaTestEnable",
    "AlphaFunc",
    "AlphaRef",
    "CullMode",
    "FillMode",
    "ShadeMode",
    "TexturePerspective",
    "LastPixel",
    "Lighting",
    "Clipping",
    "ColorVertex",
    "LocalViewer",
    "DiffuseMaterialSource",
    "SpecularMaterialSource",
    "AmbientMaterialSource",
    "EmissiveMaterialSource",
    "Antialias",
    "EdgeAntialias",
    "Dither",
    "Fog",
    "RangeFog",
    "Specular",
    "StippledAlpha",
    "ColorKey",
    "ColorKeyBlend",
    "Stencil",
    "Extents",
    "NormalizeNormals",
    "VertexBlend",
    "ClipPlanes",
    "Wrap0",
    "Wrap1",
    "Wrap2",
    "Wrap3",
    "Wrap4",
    "Wrap5",
    "Wrap6",
    "Wrap7",
    "StencilFail",
    "StencilDepthFail",
    "StencilPass",
    "StencilFunc",
    "StencilRef",
    "StencilMask",
    "StencilWriteMask",
    "LinePattern",
    "FogColor",
    "FogTableMode",
    "FogVertexMode",
    "FogStart",
    "FogEnd",
    "FogDensity",
    "TextureFactor",
    "Ambient",
    "Anisotropy",
};
static_assert(std::size(kRenderNames) == kRenderStateCount);

constexpr const char* kStageNames[] = {
    "ColorOp",      "ColorArg1",     "ColorArg2",     "AlphaOp",       "AlphaArg1",        "AlphaArg2",
    "MagFilter",    "MinFilter",     "MipFilter",     "MaxMipLevel",   "MipLodBias",       "AddressU",
    "AddressV",     "BorderColor",   "BumpMat00",     "BumpMat01",     "BumpMat10",        "BumpMat11",
    "BumpLumScale", "BumpLumOffset", "MaxAnisotropy", "TexCoordIndex", "TextureTransform",
};
static_assert(std::size(kStageNames) == kStageStateCount);

// Indexed by the numeric value of TexFormat, so the order must follow that enum.
constexpr const char* kFormatNames[] = {"R5G6B5",   "R5G5B5",   "R8G8B8",   "A8R8G8B8", "X8R8G8B8",
                                        "A1R5G5B5", "A4R4G4B4", "X4R4G4B4", "P8",       "P4"};

}  // namespace

const char* RenderStateName(RenderState state) {
    return state < RenderState::Count ? kRenderNames[static_cast<int>(state)] : "?";
}

const char* StageStateName(StageState state) {
    return state < StageState::Count ? kStageNames[static_cast<int>(state)] : "?";
}

// SetGfxDevice hands back the device it replaces, which the destructor reinstates. Nested
// recorders must therefore be destroyed in reverse order of construction.
RecordingGfxDevice::RecordingGfxDevice() : previous_(SetGfxDevice(this)) {}

RecordingGfxDevice::~RecordingGfxDevice() {
    SetGfxDevice(previous_);
}

void RecordingGfxDevice::Log(const char* format, ...) {
    // A longer line is cut to 255 characters, which a long DrawText string can reach.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    log.emplace_back(line);
}

// Returns false so that a caller can record the reason and refuse in one statement. Success never
// clears the text, so LastError gives the latest refusal even after later calls worked.
bool RecordingGfxDevice::Fail(const char* what) {
    error_ = what;
    return false;
}

// Plain text match: "bind 1" also finds "bind 12", and an empty prefix returns the whole log.
std::vector<std::string> RecordingGfxDevice::LogLines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    return lines;
}

// The pointer refers into the map, so it is good only until that texture is destroyed or the
// device is released or created again.
const RecordingGfxDevice::Texture* RecordingGfxDevice::Find(GfxTexture texture) const {
    auto it = textures.find(texture);
    return it == textures.end() ? nullptr : &it->second;
}

bool RecordingGfxDevice::Create(const GfxDeviceParams& p, GfxLevel l) {
    // The old device goes first, so a refused level leaves no device at all rather than the
    // previous one.
    Release();
    if (!offersLevel(l)) {
        Log("create level %d refused", static_cast<int>(l));
        return Fail("level refused");
    }
    Log("create level %d mode %d %dx%d", static_cast<int>(l), p.mode, p.width, p.height);
    created_ = true;
    params = p;
    level = l;
    ++creations;
    viewport = GfxRect{0, 0, p.width, p.height};
    // States set on an earlier device must not leak into this one, so both arrays restart from the
    // defaults.
    for (int i = 0; i < kRenderStateCount; ++i) render_[i] = DefaultRenderState(static_cast<RenderState>(i));
    for (int i = 0; i < kStageStateCount; ++i) stage_[i] = DefaultStageState(static_cast<StageState>(i));
    return true;
}

void RecordingGfxDevice::Release() {
    // Releasing twice, or before any Create, adds nothing to the log.
    if (!created_) return;
    Log("release");
    created_ = false;
    // Textures vanish without a "texture destroy" line each. The id counter is not reset, so an id
    // kept from before the release cannot name a texture made after it.
    textures.clear();
    bound = 0;
    inScene = false;
}

bool RecordingGfxDevice::GetModeInfo(GfxModeInfo* info) const {
    if (!created_ || !info) return false;
    *info = GfxModeInfo{params.mode, 16, 24, 0, 0, 1, params.width, params.height, 60};
    return true;
}

bool RecordingGfxDevice::QueryVideoMemory(uint64_t* total, uint64_t* free) const {
    // On false the outputs are left untouched.
    if (!created_ || !hasVideoMemory) return false;
    *total = videoTotal;
    *free = videoFree;
    return true;
}

bool RecordingGfxDevice::BeginScene() {
    if (!created_ || inScene) return Fail("begin refused");
    Log("begin");
    inScene = true;
    return true;
}

bool RecordingGfxDevice::EndScene() {
    if (!created_ || !inScene) return Fail("end refused");
    Log("end");
    inScene = false;
    return true;
}

void RecordingGfxDevice::SetClearValues(uint32_t color, float depth) {
    Log("clear values %08X %g", color, static_cast<double>(depth));
    clearColor = color;
    clearDepth = depth;
}

bool RecordingGfxDevice::Clear(uint32_t flags) {
    if (!created_) return Fail("no device");
    Log("clear %u", flags);
    return true;
}

PresentResult RecordingGfxDevice::Present(bool vsync) {
    if (!created_) return PresentResult::Failed;
    // Counts down once per call: with lostPresents at 2, two presents return Lost and the third
    // returns Ok. A lost present leaves the device created and its textures in place.
    if (lostPresents > 0) {
        --lostPresents;
        Log("present %d lost", vsync ? 1 : 0);
        return PresentResult::Lost;
    }
    Log("present %d", vsync ? 1 : 0);
    return PresentResult::Ok;
}

bool RecordingGfxDevice::SetViewport(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (!created_) return Fail("no device");
    Log("viewport %d %d %d %d", left, top, width, height);
    viewport = GfxRect{left, top, width, height};
    return true;
}

bool RecordingGfxDevice::SetRenderState(RenderState state, uint32_t value) {
    // The range check comes before the hook, the name lookup and the array write, which all rely
    // on a valid state.
    if (!created_ || state >= RenderState::Count) return Fail("no such state");
    // A value the hook turns down is logged with "refused" and the stored state keeps its old
    // value.
    if (!acceptsRender(state, value)) {
        Log("render %s %u refused", RenderStateName(state), value);
        return Fail("value refused");
    }
    Log("render %s %u", RenderStateName(state), value);
    render_[static_cast<int>(state)] = value;
    return true;
}

bool RecordingGfxDevice::SetStageState(StageState state, uint32_t value) {
    if (!created_ || state >= StageState::Count) return Fail("no such state");
    if (!acceptsStage(state, value)) {
        Log("stage %s %u refused", StageStateName(state), value);
        return Fail("value refused");
    }
    Log("stage %s %u", StageStateName(state), value);
    stage_[static_cast<int>(state)] = value;
    return true;
}

GfxTexture RecordingGfxDevice::CreateTexture(int32_t width, int32_t height, TexFormat format) {
    const char* name = kFormatNames[static_cast<int>(format)];
    if (!created_ || width <= 0 || height <= 0 || !offersFormat(format)) {
        // Returns 0, the id that stands for no texture; real ids start at 1.
        Log("texture create %dx%d %s refused", width, height, name);
        Fail("format refused");
        return 0;
    }
    GfxTexture id = nextTexture_++;
    textures[id] = Texture{width, height, format, {}};
    Log("texture create %u %dx%d %s", id, width, height, name);
    return id;
}

// The caller must supply width * height values, one uint32_t per texel whatever the format. No
// check for a created device is needed, since Release empties the map.
bool RecordingGfxDevice::WriteTexture(GfxTexture texture, const uint32_t* texels) {
    auto it = textures.find(texture);
    if (it == textures.end() || !texels) return Fail("no such texture");
    if (failTextureWrites) {
        Log("texture write %u refused", texture);
        return Fail("write refused");
    }
    Log("texture write %u", texture);
    // Widening before the multiplication keeps the product out of 32-bit arithmetic, where 65536 x
    // 65536 would overflow.
    it->second.texels.assign(texels, texels + static_cast<size_t>(it->second.width) * it->second.height);
    return true;
}

void RecordingGfxDevice::DestroyTexture(GfxTexture texture) {
    // Unknown ids, 0 among them, are ignored and not logged.
    if (!textures.erase(texture)) return;
    Log("texture destroy %u", texture);
    // Later draws must not record the id of a texture that is gone.
    if (bound == texture) bound = 0;
}

void RecordingGfxDevice::BindTexture(GfxTexture texture) {
    // An unknown id turns into 0, so the log shows "bind 0" rather than the id that was asked for.
    if (texture && !textures.count(texture)) texture = 0;
    Log("bind %u", texture);
    bound = texture;
}

bool RecordingGfxDevice::Draw(GfxPrimitive primitive, const GfxVertex* vertices, int count) {
    if (!created_ || !inScene || !vertices || count < 3) return Fail("draw refused");
    Log("draw %s %d texture %u", primitive == GfxPrimitive::TriangleStrip ? "strip" : "list", count, bound);
    // Only the texture id is kept, not its texels: looking it up later shows the current contents,
    // or nothing once it is destroyed.
    DrawCall call{primitive, std::vector<GfxVertex>(vertices, vertices + count), bound, {}, {}};
    std::copy(std::begin(render_), std::end(render_), call.render);
    std::copy(std::begin(stage_), std::end(stage_), call.stage);
    draws.push_back(std::move(call));
    return true;
}

// Text appears only in the log, not in draws; null text is logged as an empty string.
bool RecordingGfxDevice::DrawText(int32_t x, int32_t y, uint32_t color, const char* text) {
    if (!created_ || !inScene) return Fail("draw refused");
    Log("text %d %d %06X \"%s\"", x, y, color, text ? text : "");
    return true;
}

bool RecordingGfxDevice::ReadTarget(std::vector<uint32_t>*) {
    return Fail("no pixels");
}

}  // namespace plat
