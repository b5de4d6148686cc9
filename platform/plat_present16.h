// Showing a 16-bit frame in the window: the display half of `game2`'s presentation.
//
// Stands in for the original's 16-bit display surfaces: the flip chain of full screen, the
// clipped blit into a window's client area and the conversion surface of deeper desktops. A frame
// is width x height pixels of RGB565 or RGB555 in memory. The default backend draws it through the
// current 3D device of plat_gfx.h: the frame goes up as one texture drawn over the whole target,
// and the device shows the target as it shows `game`'s frames (scaled into the window's drawable,
// aspect kept, black bars, sharp at whole multiples); the dialogs of plat_dialog.h find it there as
// the device's last frame. The window's style belongs to the window layer.
//
// Implemented: create for a window, release, present with or without waiting for the vertical
// blank, the lost signal and restoring after it. Backends: the 3D device (plat_present16.cpp) and
// the recording presenter of plat_present16_record.h that tests install.
#pragma once

#include <cstdint>

#include "platform/plat_gfx.h"
#include "platform/plat_window.h"

namespace plat {

enum class PixelFormat16 : uint8_t { RGB565, RGB555 };

// The pixel as 0xFFRRGGBB, each channel widened to 8 bits by repeating its top bits (so a 16-bit
// target takes back exactly the pixel it was given). The top bit of an RGB555 pixel is not read.
uint32_t ExpandPixel16(PixelFormat16 format, uint16_t pixel);

struct Present16Params {
    WindowHandle window = nullptr;
    int32_t fullScreen = 0;  // recorded only
    int32_t width = 640;
    int32_t height = 480;
    PixelFormat16 format = PixelFormat16::RGB565;
};

class Presenter16 {
public:
    virtual ~Presenter16() = default;
    // Makes what presenting frames of that size and format needs, in place of what this presenter
    // held; false, with LastError, when it cannot.
    virtual bool Create(const Present16Params& params) = 0;
    virtual void Release() = 0;
    virtual bool IsCreated() const = 0;
    // What the last failure could say about itself; never null.
    virtual const char* LastError() const = 0;
    // Shows a frame of the created size, `pitch` pixels from one row to the next. Lost: what
    // presenting needs is gone (nothing was shown) and every present says so until Restore has
    // made it again. Failed: this frame could not be shown.
    virtual PresentResult Present(const uint16_t* pixels, int32_t pitch, bool vsync) = 0;
    // Makes again what a lost present lost; false when it cannot (yet).
    virtual bool Restore() = 0;
};

// The presenter over the 3D device; it lives until the process ends.
Presenter16& DevicePresenter16();
// The presenter in use: the device one unless a test installed another.
Presenter16& CurrentPresenter16();
// Installs a presenter (null restores the device one); returns the one it replaces, null for the
// device one.
Presenter16* SetPresenter16(Presenter16* presenter);

}  // namespace plat
