/*
 * Draws shapes, copies and text into an array of RGB pixels held row by row, clipping whatever
 * falls outside the picture. Text goes through one FreeType face shared by all pictures, and the
 * same routine measures and draws it, so a measured width matches the drawn one. Text calls do not
 * report errors themselves: the reason is kept beside the face, and the caller has to ask
 * TextFailure once the drawing is done. The shared face also remembers its current pixel size and
 * has no lock, so text belongs on one thread.
 */
#include "tools/sampledata/Picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace sampledata {

namespace {

// Tried in this order; the first file that opens is used, so the regular weight serves only where
// the bold one is missing.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// One face for the whole run, opened on first use.
class Font {
public:
    static Font& Get() {
        static Font font;
        return font;
    }
    // Returns the face set to this size, or null when there is no font or FreeType refuses the
    // size. The last size is remembered so that runs of text in one size skip the call; a refused
    // size is not remembered and is tried again next time.
    FT_Face Face(int pixelSize) {
        if (!face_) return nullptr;
        if (pixelSize != size_) {
            if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
                failure_ = "cannot set the font size " + std::to_string(pixelSize);
                return nullptr;
            }
            size_ = pixelSize;
        }
        return face_;
    }
    const std::string& Failure() const { return failure_; }
    // Keeps an earlier reason, so a failed character does not hide what went wrong first.
    void SetFailure(const std::string& why) {
        if (failure_.empty()) failure_ = why;
    }

private:
    Font() {
        if (FT_Init_FreeType(&library_) != 0) {
            failure_ = "FreeType does not start";
            return;
        }
        for (const char* file : kFontFiles)
            if (FT_New_Face(library_, file, 0, &face_) == 0) return;
        // Face and the destructor take a null handle to mean that no font is open.
        face_ = nullptr;
        failure_ = std::string("no font found (looked for ") + kFontFiles[0] + "; install fonts-dejavu-core)";
    }
    ~Font() {
        // The face goes first, because closing the library frees the faces still open in it.
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int size_ = 0;
    std::string failure_;
};

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow. ASCII and stray continuation bytes have none.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t cp = extra ? c & (0x3F >> extra) : c;
        if (i + extra >= text.size()) {  // cut short at the end
            extra = 0;
            cp = c;
        }
        for (int k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Weight 0 gives a, weight equal to scale gives b, and half the scale is added to round to
// nearest: 10 and 21 at 1 of 2 give 32 / 2 = 16. The scale must not be 0 nor the weight exceed it,
// as the arithmetic is unsigned.
uint8_t Mix(uint8_t a, uint8_t b, uint32_t weight, uint32_t scale) {
    return static_cast<uint8_t>((a * (scale - weight) + b * weight + scale / 2) / scale);
}

// Draws or measures the text; returns its advance width.
int RenderText(Picture* target, int x, int y, int pixelSize, const std::string& text, Rgb c, bool smooth) {
    // A null target only measures. Otherwise y is the top of the line, and the baseline lies the
    // face's ascender below it.
    Font& font = Font::Get();
    FT_Face face = font.Face(pixelSize);
    if (!face) return 0;
    // FreeType gives these metrics in 64ths of a pixel, hence the shift by 6 here and for the
    // advance: 832 is 13 pixels.
    int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    int pen = x;
    for (uint32_t cp : CodePoints(text)) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) {
            font.SetFailure("cannot render the character U+" + std::to_string(cp));
            // A character that fails takes no width, and the rest of the text is still drawn.
            continue;
        }
        FT_GlyphSlot g = face->glyph;
        if (target) {
            const FT_Bitmap& b = g->bitmap;
            for (unsigned row = 0; row < b.rows; ++row) {
                for (unsigned col = 0; col < b.width; ++col) {
                    // One coverage byte per pixel, 0 to 255. Rows are pitch bytes apart, which may
                    // be more than the width.
                    uint32_t a = b.buffer[row * b.pitch + col];
                    if (a == 0 || (!smooth && a < 128)) continue;
                    int px = pen + g->bitmap_left + static_cast<int>(col);
                    int py = y + ascender - g->bitmap_top + static_cast<int>(row);
                    // Needed before Get, which does not check its coordinates.
                    if (px < 0 || py < 0 || px >= static_cast<int>(target->Width()) ||
                        py >= static_cast<int>(target->Height()))
                        continue;
                    Rgb under = target->Get(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
                    Rgb out = smooth ? Rgb{Mix(under.r, c.r, a, 255), Mix(under.g, c.g, a, 255),
                                           Mix(under.b, c.b, a, 255)}
                                     : c;
                    target->Set(px, py, out);
                }
            }
        }
        // Advances for clipped glyphs too, so the returned width does not depend on where the text
        // lies.
        pen += static_cast<int>(g->advance.x >> 6);
    }
    return pen - x;
}

}  // namespace

// Opens the font if no text has been drawn yet, so a missing font is reported even then.
std::string TextFailure() {
    return Font::Get().Failure();
}

Picture::Picture(uint32_t width, uint32_t height, Rgb fill)
    : width_(width), height_(height), pixels_(size_t{width} * height, fill) {}

void Picture::Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= static_cast<int>(width_) || y >= static_cast<int>(height_)) return;
    pixels_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)] = c;
}

// Cuts the rectangle to the picture first: x -5 and width 20 on a picture 10 wide fill columns 0
// to 9.
void Picture::FillRect(int x, int y, int w, int h, Rgb c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, static_cast<int>(width_)), y1 = std::min(y + h, static_cast<int>(height_));
    for (int yy = y0; yy < y1; ++yy)
        std::fill_n(pixels_.begin() + static_cast<ptrdiff_t>(yy) * width_ + x0, std::max(x1 - x0, 0), c);
}

// The strips overlap in the corners, which does no harm with one solid colour. The outline stays
// inside only while the thickness is at most w and h.
void Picture::FrameRect(int x, int y, int w, int h, int thickness, Rgb c) {
    FillRect(x, y, w, thickness, c);
    FillRect(x, y + h - thickness, w, thickness, c);
    FillRect(x, y, thickness, h, c);
    FillRect(x + w - thickness, y, thickness, h, c);
}

void Picture::VerticalGradient(Rgb top, Rgb bottom) {
    // Height less one makes the last row exactly the bottom colour: over three rows, 0 to 100
    // gives 0, 50, 100. A single row uses 1, as Mix divides by the span.
    uint32_t span = height_ > 1 ? height_ - 1 : 1;
    for (uint32_t y = 0; y < height_; ++y) {
        Rgb c{Mix(top.r, bottom.r, y, span), Mix(top.g, bottom.g, y, span), Mix(top.b, bottom.b, y, span)};
        FillRect(0, static_cast<int>(y), static_cast<int>(width_), 1, c);
    }
}

void Picture::Blit(const Picture& source, int x, int y) {
    // Only the part that lands inside: a crop of a large picture touches the crop alone.
    const int64_t x0 = std::max<int64_t>(0, -int64_t{x}), y0 = std::max<int64_t>(0, -int64_t{y});
    // Bounds are source columns, in 64 bits so that offsets cannot overflow. A source 640 wide
    // placed at -256 on a target 256 wide copies columns 256 to 511. Black is copied like any
    // other colour.
    const int64_t x1 = std::min<int64_t>(source.width_, int64_t{width_} - x);
    const int64_t y1 = std::min<int64_t>(source.height_, int64_t{height_} - y);
    for (int64_t sy = y0; sy < y1; ++sy)
        for (int64_t sx = x0; sx < x1; ++sx)
            pixels_[static_cast<size_t>(y + sy) * width_ + static_cast<size_t>(x + sx)] =
                source.pixels_[static_cast<size_t>(sy) * source.width_ + static_cast<size_t>(sx)];
}

// The negative offset brings (x, y) to the new picture's corner. Parts beyond this picture stay
// black, which AddSixPieceImage relies on.
Picture Picture::Crop(int x, int y, uint32_t w, uint32_t h) const {
    Picture out(w, h);
    out.Blit(*this, -x, -y);
    return out;
}

int Picture::DrawText(int x, int y, int pixelSize, const std::string& text, Rgb c, bool smooth) {
    return RenderText(this, x, y, pixelSize, text, c, smooth);
}

int Picture::DrawTextCentred(int cx, int cy, int pixelSize, const std::string& text, Rgb c, bool smooth) {
    int w = TextWidth(pixelSize, text);
    return DrawText(cx - w / 2, cy - pixelSize / 2, pixelSize, text, c, smooth);
}

int Picture::TextWidth(int pixelSize, const std::string& text) {
    return RenderText(nullptr, 0, 0, pixelSize, text, {}, true);
}

void Picture::Placeholder(const std::string& label, Rgb panel, Rgb ink) {
    FillRect(0, 0, static_cast<int>(width_), static_cast<int>(height_), panel);
    // A 32nd of the shorter side, at least one pixel: 4 for 256 x 128.
    int border = std::max(1, static_cast<int>(std::min(width_, height_)) / 32);
    FrameRect(0, 0, static_cast<int>(width_), static_cast<int>(height_), border, ink);
    // The largest size up to 24 pixels that fits the panel.
    int size = std::min(24, static_cast<int>(height_) - 2 * border);
    while (size > 6 && TextWidth(size, label) > static_cast<int>(width_) - 4 * border) --size;
    // A panel 7 pixels high leaves 5 inside its border and gets no label. The search stops at 6,
    // so a label still too wide is clipped.
    if (size >= 6)
        DrawTextCentred(static_cast<int>(width_) / 2, static_cast<int>(height_) / 2, size, label, ink);
}

}  // namespace sampledata
