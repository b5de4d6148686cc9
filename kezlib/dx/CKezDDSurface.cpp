/*
 * Holds a block of 16-bit pixels and draws debug text into it. MakePixels and FreePixels replace
 * and drop the block and keep surface_ in step with it, and GetSurface hands out that description
 * only while pixels exist, so callers test its result for null before drawing.
 */
#include "kezlib/dx/CKezDDSurface.h"

#include <new>

#include "kezlib/dx/GetDDErrorString.h"
#include "platform/plat_gfx_font.h"

// Each channel loses its low bits and moves to its place: 255, 128, 0 gives 0xFC00 in 565 and
// 0x7E00 in 555.
uint16_t KezMakeColor16(int32_t pixelMode, uint8_t red, uint8_t green, uint8_t blue) {
    const unsigned r = red, g = green, b = blue;
    switch (pixelMode) {
        case KEZ_PIXEL_565:
            return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
        case KEZ_PIXEL_555:
            return static_cast<uint16_t>((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3);
        default:
            return 0;
    }
}

void CKezDDSurface::GetClipRect(KezRect* rect) const {
    if (rect) *rect = clip_;
}

void CKezDDSurface::SetClipRect(const KezRect* rect) {
    if (rect) clip_ = *rect;
}

const KezSurface16* CKezDDSurface::GetSurface() const {
    return pixels_ ? &surface_ : nullptr;
}

uint16_t CKezDDSurface::MakeColor(uint8_t red, uint8_t green, uint8_t blue) const {
    return KezMakeColor16(pixelMode_, red, green, blue);
}

void CKezDDSurface::DrawText(int32_t x, int32_t y, const char* text, uint8_t red, uint8_t green,
                             uint8_t blue) {
    const KezSurface16* s = GetSurface();
    if (!s || !text) return;
    const uint16_t color = MakeColor(red, green, blue);
    // Positions are 64-bit so that text starting near the end of the int32_t range cannot overflow
    // while the cells advance.
    for (int64_t cellLeft = x; *text; ++text, cellLeft += plat::kGfxFontCellWidth) {
        int glyph = static_cast<unsigned char>(*text) - plat::kGfxFontFirst;
        if (glyph < 0 || glyph >= plat::kGfxFontGlyphCount) glyph = '?' - plat::kGfxFontFirst;
        for (int row = 0; row < plat::kGfxFontCellHeight; ++row) {
            const int64_t py = int64_t{y} + row;
            if (py < 0 || py >= s->height) continue;
            const uint8_t bits = plat::kGfxFontGlyphs[glyph][row];
            for (int column = 0; column < plat::kGfxFontCellWidth; ++column) {
                const int64_t px = cellLeft + column;
                // The highest bit of a glyph row is its leftmost pixel.
                if ((bits & (0x80 >> column)) && px >= 0 && px < s->width)
                    s->pixels[py * s->pitch + px] = color;
            }
        }
    }
}

int32_t CKezDDSurface::MakePixels(int32_t width, int32_t height) {
    FreePixels();
    // The old pixels are already freed here, but width_, height_ and pitch_ change only on
    // success, so after a failure they still tell the previous size.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return KEZ_DDERR_INVALIDPARAMS;
    pixels_.reset(new (std::nothrow) uint16_t[static_cast<size_t>(width) * static_cast<size_t>(height)]());
    if (!pixels_) return KEZ_DDERR_OUTOFMEMORY;
    width_ = width;
    height_ = height;
    pitch_ = width;
    surface_ = KezSurface16{pixels_.get(), width, height, width};
    return KEZ_DD_OK;
}

void CKezDDSurface::FreePixels() {
    pixels_.reset();
    surface_ = KezSurface16{};
}
