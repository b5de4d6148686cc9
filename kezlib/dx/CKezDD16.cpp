/*
 * Composes 16-bit frames in memory from image planes and hands them to the platform's presenter.
 * The object is itself the work surface, so blits treat it and the planes alike, with slot -1
 * standing for the screen. Init builds the pixels first and the presenter second, and stores its
 * parameters only once both exist; ToggleFullScreen relies on that to run Init with an altered
 * copy. Present needs a successful Init and does nothing without one.
 */
#include "kezlib/dx/CKezDD16.h"

#include <new>

#include "kezlib/KezReport.h"
#include "kezlib/dx/GetDDErrorString.h"
#include "platform/plat_present16.h"

namespace {

constexpr char kSource[] = "dx\\CKezDD16";
// Reported in place of __LINE__, so this number stays the same when lines are added or removed.
constexpr int kUnsupportedFormatReportLine = 304;

}  // namespace

CKezDD16::CKezDD16(int16_t planeCount, int32_t pixelMode) {
    pixelMode_ = pixelMode;
    if (planeCount > 0) {
        planes_.reset(new (std::nothrow) CKezDD16Plane[static_cast<size_t>(planeCount)]);
        // The count is set only when the array exists; after a failed allocation it stays 0 and
        // GetPlane returns null for every slot.
        if (planes_) planeCount_ = planeCount;
    }
}

CKezDD16::~CKezDD16() {
    CKezDD16::ReleaseAll();
}

int CKezDD16::Init(const DD16InitParams* p) {
    if (!p) return 4;
    const DD16InitParams params = *p;  // may be our own copy
    KezTrace("DirectDraw初期化開始\n");
    // Runs before the checks, so every failure below also leaves the previous presenter and work
    // surface released.
    ReleaseDirectDraw();
    if (pixelMode_ != KEZ_PIXEL_565 && pixelMode_ != KEZ_PIXEL_555) {
        KezErrorReport("サポート外のハイカラーフォーマットです\n", kSource, kUnsupportedFormatReportLine);
        return 1;
    }
    if (const int32_t result = MakePixels(params.width, params.height); result != KEZ_DD_OK) {
        KezReportDDError("CreateSurface(Back)", result);
        return 1;
    }
    plat::Presenter16& presenter = plat::CurrentPresenter16();
    plat::Present16Params presentParams;
    presentParams.window = params.window;
    presentParams.fullScreen = params.fullScreen == 1;
    presentParams.width = params.width;
    presentParams.height = params.height;
    presentParams.format =
        pixelMode_ == KEZ_PIXEL_565 ? plat::PixelFormat16::RGB565 : plat::PixelFormat16::RGB555;
    if (!presenter.Create(presentParams)) {
        KezReportDDError("DirectDrawCreate", KEZ_DDERR_GENERIC, presenter.LastError());
        // Freed directly because presenter_ is still null here, and ReleaseDirectDraw would return
        // before reaching its own FreePixels.
        FreePixels();
        return 1;
    }
    presenter_ = &presenter;
    KezTrace(pixelMode_ == KEZ_PIXEL_565 ? "ハイカラーのピクセルフォーマットは ５６５ です\n"
                                         : "ハイカラーのピクセルフォーマットは ５５５ です\n");
    fullScreen_ = params.fullScreen;
    params_ = params;
    KezTrace("DirectDrawの初期化正常終了\n");
    return 0;
}

void CKezDD16::ReleaseDirectDraw() {
    if (!presenter_) return;
    presenter_->Release();
    presenter_ = nullptr;
    FreePixels();
}

void CKezDD16::ReleaseAll() {
    // Only the planes' contents go; the array and its count remain, so the slots can be filled
    // again.
    for (int i = 0; i < planeCount_; ++i) planes_[i].Release();
    ReleaseDirectDraw();
}

CKezDD16Plane* CKezDD16::GetPlane(int slot) {
    return slot >= 0 && slot < planeCount_ ? &planes_[slot] : nullptr;
}

const CKezDD16Plane* CKezDD16::GetPlane(int slot) const {
    return slot >= 0 && slot < planeCount_ ? &planes_[slot] : nullptr;
}

CKezDDSurface* CKezDD16::SurfaceOf(int slot) {
    if (slot == -1) return this;
    return GetPlane(slot);
}

int CKezDD16::LoadPlane(int slot, const ImageLoadDesc* desc) {
    CKezDD16Plane* plane = GetPlane(slot);
    if (!plane || !desc) return 4;
    return plane->Load(this, desc) ? 0 : 3;
}

int CKezDD16::CreatePlane(int slot, int32_t width, int32_t height, int32_t systemMemory, int32_t colorKey,
                          uint8_t red, uint8_t green, uint8_t blue) {
    CKezDD16Plane* plane = GetPlane(slot);
    if (!plane || !plane->CreateBlank(this, width, height, systemMemory)) return 4;
    // A key that cannot be set gives 4 as well, although the blank plane just made stays in its
    // slot.
    if (colorKey == 1 && !plane->SetColorKey(MakeColor(red, green, blue))) return 4;
    return 0;
}

int CKezDD16::SetPlaneColorKey(int slot, uint8_t red, uint8_t green, uint8_t blue) {
    CKezDD16Plane* plane = GetPlane(slot);
    if (!plane || !plane->SetColorKey(MakeColor(red, green, blue))) return 4;
    return 0;
}

void CKezDD16::ReleasePlane(int slot) {
    if (CKezDD16Plane* plane = GetPlane(slot)) plane->Release();
}

void CKezDD16::DrawToScreen(int slot, const DrawEntry16* entry) {
    if (CKezDD16Plane* plane = GetPlane(slot)) KezExecuteEntry(this, plane, entry);
}

void CKezDD16::Blit(int targetSlot, int sourceSlot, const DrawEntry16* entry) {
    CKezDDSurface* target = SurfaceOf(targetSlot);
    CKezDDSurface* source = SurfaceOf(sourceSlot);
    if (target && source) KezExecuteEntry(target, source, entry);
}

void CKezDD16::SetPlaneClipRect(int slot, const KezRect* rect) {
    if (CKezDDSurface* surface = SurfaceOf(slot)) surface->SetClipRect(rect);
}

void CKezDD16::GetPlaneClipRect(int slot, KezRect* rect) const {
    // SurfaceOf is not const, so the choice is repeated here. The cast gives both branches a
    // common base type, which the conditional needs.
    const CKezDDSurface* surface = slot == -1 ? static_cast<const CKezDDSurface*>(this) : GetPlane(slot);
    if (surface) surface->GetClipRect(rect);
}

void CKezDD16::Present() {
    const KezSurface16* frame = GetSurface();
    if (!presenter_ || !frame) return;
    // A full-screen flip waits for the vertical blank; a window's copy, and GDI mode's, does not.
    const bool vsync = fullScreen_ == 1 && !gdiMode_;
    // The counters are separate and never reset within a call. Failed allows the first attempt and
    // three more; Lost ends the call at the first successful restore or the fifth failed one. Even
    // when the two results alternate, the eighth present is the last.
    int retries = 0, failedRestores = 0;
    for (;;) {
        switch (presenter_->Present(frame->pixels, frame->pitch, vsync)) {
            case plat::PresentResult::Ok:
                return;
            case plat::PresentResult::Lost:
                // Restored, this frame is dropped all the same: the next one is drawn in full.
                if (RestoreSurfaces() || ++failedRestores >= kRestoreTries) return;
                // Leaves only the switch; the loop then presents the same frame again.
                break;
            case plat::PresentResult::Failed:
                if (++retries > kPresentRetries) return;
                break;
        }
    }
}

int CKezDD16::RestoreSurfaces() {
    KezTrace("Restore Surface Start\n");
    // With no presenter there is nothing to restore, and that counts as success.
    if (presenter_ && !presenter_->Restore()) {
        KezReportDDError("Restore(Primary)", KEZ_DDERR_GENERIC, presenter_->LastError());
        return 0;
    }
    KezTrace("Restore Surface OK\n");
    return 1;
}

int CKezDD16::ToggleFullScreen() {
    // Works on a copy, so when Init fails params_ still names the old mode and another call
    // attempts the same switch. Any stored value other than 1 counts as a window and becomes 1.
    DD16InitParams params = params_;
    const bool toWindow = params_.fullScreen == 1;
    KezTrace(toWindow ? "フルスクリーン→ウインドウ処理開始\n" : "ウインドウ→フルスクリーン処理開始\n");
    params.fullScreen = toWindow ? 0 : 1;
    if (const int result = Init(&params); result != 0) return result;
    KezTrace("画面モード変更正常終了\n");
    return 0;
}

int CKezDD16::SetGdiMode(int on) {
    // The dialogs of this platform draw over the last frame themselves, so the mode needs no
    // clipper; it only changes how frames are shown.
    if (fullScreen_ == 1) gdiMode_ = on == 1 ? 1 : 0;
    // Also returned in a window, where the request is ignored and gdiMode_ keeps its value.
    return 1;
}
