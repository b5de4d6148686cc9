// The device half of the graphics front end: the renderer, its set-up, scenes, the flush and the
// texture slots.
#include "src/base/GrpSystem.h"

#include <cstdio>

#include "kezlib/dx/CKezD3DX2D.h"
#include "platform/plat_window.h"

namespace {

using plat::RenderState;
using plat::StageState;

CKezD3DX2D s_renderer(GRP_TEXTURE_SLOT_COUNT);
// Borrowed: the pointer is only stored and handed to the loads, so the archive must stay open
// while textures are loaded from it.
KezArc* s_dataArchive = nullptr;
// Set only once GrpInit has done everything; until then GrpFlushOrder and GrpTerm return at once.
bool s_initialised = false;
// Kept in step with the renderer's own offset, which starts switched on, so the first toggle sends
// 0.
int s_halfPixelOffset = 1;

// The states the flush last sent, so that equal consecutive entries send nothing.
struct DeviceStateCache {
    int32_t filter;  // 1 linear, 0 point
    uint8_t blend;
    uint8_t depth;
    uint8_t colorSource;
};
// Holds true only while each change of these states also updates it. A state changed directly on
// the renderer would make the flush skip a send that it needs.
DeviceStateCache s_sent;

// Any value but linear is sent and remembered as point: a filter of 7 is stored as 0.
void SendFilter(int32_t filter) {
    uint32_t mode = filter == GRP_FILTER_LINEAR ? plat::kFilterLinear : plat::kFilterPoint;
    s_renderer.SetTextureStageState(StageState::MagFilter, mode);
    s_renderer.SetTextureStageState(StageState::MinFilter, mode);
    s_sent.filter = filter == GRP_FILTER_LINEAR ? GRP_FILTER_LINEAR : GRP_FILTER_POINT;
}

// Blend, depth and colour-source values the tables do not name change nothing: 0 for those.
int SendBlend(uint8_t blend) {
    // Source and destination factor, indexed by the blend value, so the rows must stay in the
    // order of the GRP_BLEND values. The darken row ignores alpha: a white source pixel turns the
    // target black, a black one leaves it unchanged.
    static constexpr uint32_t kFactors[3][2] = {
        {plat::kBlendSrcAlpha, plat::kBlendInvSrcAlpha},
        {plat::kBlendSrcAlpha, plat::kBlendOne},
        {plat::kBlendZero, plat::kBlendInvSrcColor},
    };
    // Refused before the table is indexed and before the cache changes, so s_sent still tells what
    // the device really has.
    if (blend > GRP_BLEND_DARKEN) return 0;
    s_renderer.SetRenderState(RenderState::SrcBlend, kFactors[blend][0]);
    s_renderer.SetRenderState(RenderState::DestBlend, kFactors[blend][1]);
    s_sent.blend = blend;
    return 1;
}

int SendDepth(uint8_t depth) {
    // Indexed by the GRP_DEPTH values. All three states go out together, so nothing of the mode
    // before is left over; the equal row passes only where an earlier entry wrote the very same
    // depth.
    static constexpr uint32_t kModes[4][3] = {
        // test, writes, compare
        {0, 0, plat::kCompareLessEqual},
        {1, 1, plat::kCompareLessEqual},
        {1, 0, plat::kCompareLessEqual},
        {1, 0, plat::kCompareEqual},
    };
    if (depth > GRP_DEPTH_EQUAL) return 0;
    s_renderer.SetRenderState(RenderState::DepthEnable, kModes[depth][0]);
    s_renderer.SetRenderState(RenderState::DepthWrite, kModes[depth][1]);
    s_renderer.SetRenderState(RenderState::DepthFunc, kModes[depth][2]);
    s_sent.depth = depth;
    return 1;
}

// ColorArg2 is not touched here: SetDeviceDefaults sets it to the vertex colour, which modulate
// needs and select-arg-1 ignores. A source of 1 is refused like any other unnamed value.
int SendColorSource(uint8_t source) {
    if (source == GRP_COLOR_TEXTURE) {
        s_renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpModulate);
        s_renderer.SetTextureStageState(StageState::ColorArg1, plat::kTexArgTexture);
    } else if (source == GRP_COLOR_VERTEX) {
        s_renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpSelectArg1);
        s_renderer.SetTextureStageState(StageState::ColorArg1, plat::kTexArgDiffuse);
    } else {
        return 0;
    }
    s_sent.colorSource = source;
    return 1;
}

// What every frame of the front end assumes of the device, on top of the renderer's defaults.
void SetDeviceDefaults() {
    s_renderer.SetRenderState(RenderState::ColorKey, 1);
    s_renderer.SetRenderState(RenderState::Lighting, 0);
    SendFilter(GRP_FILTER_POINT);
    s_renderer.SetRenderState(RenderState::DepthEnable, 0);
    s_renderer.SetRenderState(RenderState::DepthWrite, 0);
    // These states are sent directly, so the cache is filled in by hand. The compare function is
    // left out, because SendDepth sends it with every change of mode.
    s_sent.depth = GRP_DEPTH_OFF;
    s_renderer.SetRenderState(RenderState::SrcBlend, plat::kBlendSrcAlpha);
    s_renderer.SetRenderState(RenderState::DestBlend, plat::kBlendInvSrcAlpha);
    s_sent.blend = GRP_BLEND_NORMAL;
    s_renderer.SetTextureStageState(StageState::ColorOp, plat::kTexOpModulate);
    s_renderer.SetTextureStageState(StageState::ColorArg2, plat::kTexArgDiffuse);
    s_sent.colorSource = GRP_COLOR_TEXTURE;
}

bool SlotInRange(int slot) {
    return slot >= 0 && slot < GRP_TEXTURE_SLOT_COUNT;
}

}  // namespace

void GrpSetDataArchive(KezArc* archive) {
    s_dataArchive = archive;
}

int GrpInit(plat::WindowHandle window, int fullScreen) {
    if (s_initialised) return 1;
    // Indices left from before a GrpTerm belong to textures of a device that is gone.
    g_grpTextureSlots.fill(-1);
    // The capacity survives GrpTerm: 1500 at first, but 2500 if the queue had grown once before.
    if (!GrpAllocOrderBuffer(GrpOrderCapacity())) return 0;
    KezDeviceParams params;
    params.window = window;
    params.mode = fullScreen;
    params.width = 640;
    params.height = 480;
    params.colorBits = 16;
    // Both calls give 0 on success, and Create runs only after Init has succeeded.
    if (s_renderer.Init() != 0 || s_renderer.Create(params) != 0) {
        // Nothing stays half made: the caller may try again, in the other mode for instance.
        s_renderer.Uninit();
        GrpFreeOrderBuffer();
        return 0;
    }
    SetDeviceDefaults();
    g_grpRenderState = GrpRenderState{};
    // Empties the queue but leaves g_grpDrawSkip at the 1 that the allocation set.
    GrpResetOrder();
    s_initialised = true;
    return 1;
}

void GrpTerm() {
    if (!s_initialised) return;
    s_initialised = false;
    s_renderer.Uninit();
    GrpFreeOrderBuffer();
}

int GrpToggleFullscreen() {
    if (!s_renderer.ResetDevice()) return 0;
    GrpTouchTextures();
    // Asked after the reset, so it is the new mode that decides: the cursor is hidden in full
    // screen.
    plat::ShowCursor(s_renderer.GetWindowMode() != 1);
    return 1;
}

int GrpIsFullscreen() {
    return s_renderer.GetWindowMode();
}
void GrpSetGdiMode(int on) {
    s_renderer.SetGdiFlip(on);
}
int GrpGetGdiMode() {
    return s_renderer.GetGdiFlip();
}

void GrpToggleHalfPixelOffset() {
    s_halfPixelOffset = !s_halfPixelOffset;
    s_renderer.SetPixelOffset(s_halfPixelOffset);
}

void GrpBeginScene() {
    s_renderer.BeginScene();
    s_renderer.Clear(KEZ_CLEAR_TARGET | KEZ_CLEAR_DEPTH);
}

void GrpEndScene() {
    s_renderer.EndScene();
}
void GrpPresent() {
    s_renderer.Present(1);
}

void GrpDebugText(int x, int y, int red, int green, int blue, const char* text) {
    s_renderer.DrawDebugText(x, y, red, green, blue, text);
}

// Needs an open scene. It does not look at g_grpDrawSkip, so the caller has to decide whether the
// frame is drawn.
void GrpFlushOrder() {
    if (!s_initialised) return;
    for (int layer = 0; layer < GRP_LAYER_COUNT; ++layer) {
        for (const DrawOrder* entry = GrpLayerHead(layer); entry; entry = entry->next) {
            // Folded to 0 or 1 first, as the cache holds only these; compared raw, a filter of 7
            // would send the point states again for each entry.
            int32_t filter = entry->filter == GRP_FILTER_LINEAR ? GRP_FILTER_LINEAR : GRP_FILTER_POINT;
            if (filter != s_sent.filter) SendFilter(filter);
            if (entry->blend != s_sent.blend) SendBlend(entry->blend);
            if (entry->depth != s_sent.depth) SendDepth(entry->depth);
            if (entry->colorSource != s_sent.colorSource) SendColorSource(entry->colorSource);
            s_renderer.DrawPrim(&entry->command);
        }
    }
}

int GrpLoadTextureEx(int slot, const char* folder, const char* name, int colorKey, int spare1, int spare2) {
    (void)folder, (void)spare1, (void)spare2;
    if (!SlotInRange(slot)) return 0;
    char file[260];
    // A null name gives -1 and fails below. snprintf returns the length the full text needs, so a
    // name of 255 characters (259 with the ending) fits, while 256 is refused rather than loaded
    // under a shortened name.
    int length = name ? std::snprintf(file, sizeof file, "%s.keh", name) : -1;
    uint32_t loaded = CKezD3DX::kNoSlot;
    if (length > 0 && static_cast<size_t>(length) < sizeof file) {
        KezTextureParams params;
        params.archive = s_dataArchive;
        params.name = file;
        params.filter = 0;
        params.colorKey = colorKey != 0;
        loaded = s_renderer.LoadTexture(slot, params) & 0xFFFF;
    }
    // Reached for a refused name too, so the slot then reads as empty instead of keeping its old
    // index.
    g_grpTextureSlots[static_cast<size_t>(slot)] =
        loaded == CKezD3DX::kNoSlot ? int16_t{-1} : static_cast<int16_t>(loaded);
    return g_grpTextureSlots[static_cast<size_t>(slot)] >= 0;
}

int GrpLoadTexture(int slot, const char* folder, const char* name, int colorKey) {
    return GrpLoadTextureEx(slot, folder, name, colorKey, 0, 0);
}

void GrpReleaseTexture(int slot) {
    if (!SlotInRange(slot)) return;
    // A reference, so that the -1 below lands in the table and a second release of the slot does
    // nothing.
    int16_t& texture = g_grpTextureSlots[static_cast<size_t>(slot)];
    if (texture < 0) return;
    s_renderer.ReleaseTexture(texture);
    texture = -1;
}

void GrpReleaseAllTextures() {
    // Empty slots are skipped by GrpReleaseTexture, so this may be called at any time after a
    // partial load.
    for (int slot = 0; slot < GRP_TEXTURE_SLOT_COUNT; ++slot) GrpReleaseTexture(slot);
}

void GrpTouchTextures() {
    for (int slot = GRP_TEXTURE_SLOT_COUNT - 1; slot >= 0; --slot) {
        int16_t texture = g_grpTextureSlots[static_cast<size_t>(slot)];
        if (texture < 0) continue;
        KezSpriteCmd cmd;
        cmd.texture = texture;
        // The same z as the default depthValue of GrpRenderState.
        cmd.z = 100.0f;
        cmd.source[2] = 8;
        cmd.source[3] = 8;
        // Goes past the queue and the state cache, so it draws with whatever states the device was
        // last given.
        s_renderer.DrawPrim(&cmd);
    }
}
