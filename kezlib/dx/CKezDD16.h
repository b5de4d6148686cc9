// The presentation of `game2`: each frame is composed by blits in one 16-bit work surface in
// memory (this object, as a surface) from image planes, then shown through the 16-bit presenter of
// plat_present16.h. It owns the planes, the pixel format (RGB565, or RGB555 chosen at
// construction), the screen's clip rectangle, the switch between window and full screen and the
// recovery after a lost display.
//
// Planes and the work surface are this process's memory, never lost: a lost display costs only
// what the presenter holds, and a mode switch leaves every plane (loaded, blank with its pixels, or
// released) as it was. The clip rectangle is the caller's to set: Init leaves it as it stands
// (empty on a new object).
#pragma once

#include <cstdint>
#include <memory>

#include "kezlib/dx/CKezDD16Plane.h"
#include "kezlib/dx/CKezDDSurface.h"
#include "kezlib/dx/KezBlt16.h"
#include "platform/plat_window.h"

namespace plat {
class Presenter16;
}

struct DD16InitParams {
    plat::WindowHandle window = nullptr;
    int32_t fullScreen = 0;  // 1 full screen, any other value a window
    int32_t width = 640;
    int32_t height = 480;
    int32_t systemMemory = 0;  // kept for the callers; the work surface is always in memory
};

class CKezDD16 : public CKezDDSurface {
public:
    // A present that fails for another reason than a lost display is tried again at once this
    // many times before the frame is dropped.
    static constexpr int kPresentRetries = 3;
    // A present gives up after this many failed restores; the next frame tries again.
    static constexpr int kRestoreTries = 5;

    // The planes are made here; a pixel mode other than 565 or 555 makes every Init fail.
    explicit CKezDD16(int16_t planeCount, int32_t pixelMode = KEZ_PIXEL_565);
    ~CKezDD16() override;

    // Makes the work surface and the presenter for the window, after releasing any made before;
    // 0 ok, 1 failed (with nothing made), 4 no parameters.
    virtual int Init(const DD16InitParams* params);
    // Every plane's pixels (their pictures remembered), then the work surface and the presenter.
    virtual void ReleaseAll();

    // Plane operations take a slot 0..count-1 and do nothing (or give 4) for any other.
    // 0 ok, 3 the picture did not load, 4 bad slot or no description.
    virtual int LoadPlane(int slot, const ImageLoadDesc* desc);
    // A blank plane, keyed by that colour when `colorKey` is 1; 0 ok, 4 failed.
    virtual int CreatePlane(int slot, int32_t width, int32_t height, int32_t systemMemory, int32_t colorKey,
                            uint8_t red, uint8_t green, uint8_t blue);
    // 0 ok, 4 bad slot.
    virtual int SetPlaneColorKey(int slot, uint8_t red, uint8_t green, uint8_t blue);
    virtual void ReleasePlane(int slot);
    // Executes the entry from plane [slot] onto the screen.
    virtual void DrawToScreen(int slot, const DrawEntry16* entry);
    // Executes the entry from one surface onto another; slot -1 is the screen on either side.
    virtual void Blit(int targetSlot, int sourceSlot, const DrawEntry16* entry);
    // The clip rectangle of plane [slot], or of the screen for -1.
    virtual void SetPlaneClipRect(int slot, const KezRect* rect);
    virtual void GetPlaneClipRect(int slot, KezRect* rect) const;

    // Shows the work surface. A lost display is restored and that frame is not shown.
    virtual void Present();
    // Init again in the other mode; 0 ok, else Init's code (everything is released then and the
    // stored parameters still name the old mode).
    virtual int ToggleFullScreen();
    // GDI mode (full screen only) lets system dialogs show above the game: frames are shown
    // without waiting for the vertical blank. 1 ok.
    virtual int SetGdiMode(int on);
    // The presenter and the work surface; the planes stay.
    virtual void ReleaseDirectDraw();
    // Makes the presenter again after a lost display; 1/0.
    virtual int RestoreSurfaces();

    int IsFullScreen() const { return fullScreen_ == 1; }
    int GetGdiMode() const { return gdiMode_; }
    int HasPresenter() const { return presenter_ != nullptr; }
    int16_t GetPlaneCount() const { return planeCount_; }
    // The parameters of the last Init that succeeded.
    const DD16InitParams& GetInitParams() const { return params_; }
    // Plane [slot]; null outside 0..count-1.
    CKezDD16Plane* GetPlane(int slot);
    const CKezDD16Plane* GetPlane(int slot) const;

private:
    // Plane [slot], or this object for -1; null for anything else.
    CKezDDSurface* SurfaceOf(int slot);

    DD16InitParams params_;
    plat::Presenter16* presenter_ = nullptr;  // while made
    std::unique_ptr<CKezDD16Plane[]> planes_;
    int16_t planeCount_ = 0;
    int32_t fullScreen_ = 0;
    int32_t gdiMode_ = 0;
};
