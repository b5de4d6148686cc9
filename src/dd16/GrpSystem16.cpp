// The device half of the 16-bit front end: the presentation's set-up, the frame, the flush and the
// planes that stand in for texture slots.
#include <cstdio>

#include "src/dd16/GrpSystem16.h"
#include "src/dd16/GrpTransitions.h"

namespace {

constexpr KezRect kScreen{0, 0, 640, 480};

CKezDD16 s_presentation(GRP_TEXTURE_SLOT_COUNT);
KezArc* s_dataArchive = nullptr;
bool s_initialised = false;

bool SlotInRange(int slot) {
    return slot >= 0 && slot < GRP_TEXTURE_SLOT_COUNT;
}

// The parameter of an iris or bar wipe as the part of the screen covered, 0.0 to 1.0.
float CoverOf(uint32_t effect) {
    const uint32_t p = effect >> 8;
    return p <= 128 ? static_cast<float>(p) / 128.0f : 1.0f;
}

void Run(const DrawEntry16& entry) {
    const uint32_t kind = entry.effect & 0xFFu;
    switch (kind) {
        case GRP_EFFECT_BLIT:
            s_presentation.Blit(entry.targetSlot, entry.sourceSlot, &entry);
            break;
        case GRP_EFFECT_TRANSITION:
            GrpRunTransition(static_cast<int>(entry.effect >> 8 & 0xFFu),
                             static_cast<int>(entry.effect >> 16));
            break;
        case GRP_EFFECT_CLIP:
            s_presentation.SetPlaneClipRect(entry.sourceSlot, &entry.destination);
            break;
        case GRP_EFFECT_IRIS:
            GrpEffectIris(GrpColor{entry.red, entry.green, entry.blue}, CoverOf(entry.effect));
            break;
        case GRP_EFFECT_BARS:
            GrpEffectHorizontalBars(GrpColor{entry.red, entry.green, entry.blue}, CoverOf(entry.effect));
            break;
        default:
            break;
    }
}

}  // namespace

CKezDD16& GrpPresentation() {
    return s_presentation;
}

void GrpSetDataArchive(KezArc* archive) {
    s_dataArchive = archive;
}

int GrpInit(plat::WindowHandle window, int fullScreen) {
    if (s_initialised) return 1;
    if (!GrpAllocOrderBuffer(GrpOrderCapacity())) return 0;
    const DD16InitParams params{window, fullScreen, 640, 480, 0};
    if (s_presentation.Init(&params) != 0) {
        // Nothing stays half made: the caller may try again, in the other mode for instance.
        GrpFreeOrderBuffer();
        return 0;
    }
    s_presentation.SetClipRect(&kScreen);
    g_grpRenderState.targetPlane = -1;
    g_grpRenderState.depthValue = 100.0f;
    GrpResetOrder();
    s_initialised = true;
    return 1;
}

void GrpTerm() {
    if (!s_initialised) return;
    s_initialised = false;
    s_presentation.ReleaseAll();
    GrpFreeOrderBuffer();
}

int GrpToggleFullscreen() {
    if (s_presentation.ToggleFullScreen() != 0) return 0;
    plat::ShowCursor(!s_presentation.IsFullScreen());
    return 1;
}

int GrpIsFullscreen() {
    return s_presentation.IsFullScreen();
}
void GrpSetGdiMode(int on) {
    s_presentation.SetGdiMode(on);
}
int GrpGetGdiMode() {
    return s_presentation.GetGdiMode();
}

// There is no pixel offset to move and no debug text on the 16-bit screen.
void GrpToggleHalfPixelOffset() {}
void GrpDebugText(int, int, int, int, int, const char*) {}

void GrpClearScreen() {
    if (const KezSurface16* surface = s_presentation.GetSurface()) KezFillSurface16(*surface, kScreen, 0);
}

void GrpBeginScene() {
    GrpClearScreen();
}

// Planes are memory of this process: nothing to end and nothing to make resident.
void GrpEndScene() {}
void GrpTouchTextures() {}

void GrpPresent() {
    s_presentation.Present();
}

void GrpFlushOrder() {
    if (!s_initialised) return;
    for (int layer = 0; layer < GRP_LAYER_COUNT; ++layer)
        for (const DrawOrder16* order = GrpLayerHead16(layer); order; order = order->next) Run(order->entry);
}

int GrpLoadTextureEx(int slot, const char* folder, const char* name, int colorKey, int systemMemory,
                     int mirror) {
    (void)folder;
    if (!SlotInRange(slot)) return 0;
    char file[260];
    const int length = name ? std::snprintf(file, sizeof file, "%s.keh", name) : -1;
    if (length <= 0 || static_cast<size_t>(length) >= sizeof file) {
        // As a picture that does not load: the plane is left empty.
        s_presentation.ReleasePlane(slot);
        return 0;
    }
    ImageLoadDesc desc;
    desc.archive = s_dataArchive;
    desc.fileName = file;
    desc.colorKey = colorKey != 0;
    desc.systemMemory = systemMemory;
    desc.mirror = mirror != 0;
    return s_presentation.LoadPlane(slot, &desc) == 0;
}

int GrpLoadTexture(int slot, const char* folder, const char* name, int colorKey) {
    return GrpLoadTextureEx(slot, folder, name, colorKey, 0, 0);
}

int GrpCreatePlane(int slot, int width, int height, int colorKey) {
    if (!SlotInRange(slot)) return 0;
    return s_presentation.CreatePlane(slot, width, height, 0, colorKey != 0, 0, 0, 0) == 0;
}

void GrpReleaseTexture(int slot) {
    s_presentation.ReleasePlane(slot);
}

void GrpReleaseAllTextures() {
    for (int slot = 0; slot < GRP_TEXTURE_SLOT_COUNT; ++slot) GrpReleaseTexture(slot);
}
