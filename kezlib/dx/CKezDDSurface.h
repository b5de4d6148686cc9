// The common base of the 16-bit screen (CKezDD16) and its image planes (CKezDD16Plane): 16-bit
// pixels in memory with a clip rectangle, a colour key and a pixel format. The blit engine
// (KezBlt16.h) reaches targets and sources only through these operations.
#pragma once

#include <cstdint>
#include <memory>

#include "kezlib/CKezWindow.h"

// Pixel formats of 16-bit surfaces.
enum : int32_t {
    KEZ_PIXEL_565 = 0,
    KEZ_PIXEL_555 = 1,
    KEZ_PIXEL_UNSUPPORTED = 2,
};

// The colour in the pixel format, each channel cut to the format's bits; 0 for any other format.
uint16_t KezMakeColor16(int32_t pixelMode, uint8_t red, uint8_t green, uint8_t blue);

// The pixels of a surface: top row first, `pitch` pixels from one row to the next.
struct KezSurface16 {
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};

class CKezDDSurface {
public:
    // The longest side a surface may have; it keeps every 16.16 position of a blit in 32 bits.
    static constexpr int32_t kMaxSide = 16384;

    CKezDDSurface() = default;
    virtual ~CKezDDSurface() = default;
    CKezDDSurface(const CKezDDSurface&) = delete;
    CKezDDSurface& operator=(const CKezDDSurface&) = delete;

    // The rectangle that blits onto this surface are held to. Null pointers do nothing.
    virtual void GetClipRect(KezRect* rect) const;
    virtual void SetClipRect(const KezRect* rect);
    // The pixels, or null while there are none.
    virtual const KezSurface16* GetSurface() const;
    virtual int HasColorKey() const { return hasColorKey_; }
    virtual uint16_t GetColorKey() const { return colorKey_; }
    virtual uint16_t MakeColor(uint8_t red, uint8_t green, uint8_t blue) const;
    virtual int32_t GetWidth() const { return width_; }
    virtual int32_t GetHeight() const { return height_; }
    // Bytes from one row to the next.
    virtual int32_t GetPitch() const { return pitch_ * 2; }
    // Printable ASCII in the 8 x 10 debug font, its top-left corner at (x, y); only the glyphs' own
    // pixels are written, so what lies behind shows through. Other characters draw as '?'. Held
    // to the surface; nothing without pixels or text.
    virtual void DrawText(int32_t x, int32_t y, const char* text, uint8_t red, uint8_t green, uint8_t blue);

    int32_t GetPixelMode() const { return pixelMode_; }

protected:
    // Zeroed pixels of that size in place of any old ones; KEZ_DD_OK or the failure's code (the old
    // pixels are gone either way). The clip rectangle is left to the caller.
    int32_t MakePixels(int32_t width, int32_t height);
    // Frees the pixels; size, pitch and clip rectangle stay.
    void FreePixels();

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pitch_ = 0;  // pixels
    int32_t pixelMode_ = KEZ_PIXEL_565;
    KezRect clip_{0, 0, 0, 0};
    uint16_t colorKey_ = 0;
    int32_t hasColorKey_ = 0;

private:
    std::unique_ptr<uint16_t[]> pixels_;
    KezSurface16 surface_;
};
