/*
 * Builds BMP and TGA files in memory from packed pixels, and decodes those formats and .keh files
 * through CCGDat. Each encoder starts from a zeroed buffer of the final size, fills in the header
 * and writes the rows in reverse, because callers pass the top row first and the files hold the
 * bottom row first. The BMP encoders share one header builder, which also returns the padded row
 * size. The decoders write width, height and pixels only after a successful load; on failure they
 * set just the error text.
 */
#include "tools/kezpack/ImageFiles.h"

#include <cstring>

#include "kezlib/CCGDat.h"

namespace kezpack {

namespace {

// Low byte first whatever the host's byte order. The vector must already reach past the last byte
// written, and bits of x above the sixteenth are dropped.
void PutLe16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void PutLe32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Headers of an uncompressed BMP; the caller fills palette and rows.
std::vector<uint8_t> BmpFrame(uint32_t width, uint32_t height, uint32_t bits, uint32_t paletteEntries,
                              uint32_t colorsUsed, size_t* stride) {
    *stride = (size_t{bits} / 8 * width + 3) & ~size_t{3};
    // 14 bytes of file header, 40 of info header and 4 for each palette entry: 54 without a
    // palette, 54 + 1024 = 1078 with 256 entries.
    uint32_t offBits = 54 + 4 * paletteEntries;
    size_t total = offBits + *stride * height;
    // The zeros serve as row padding, as missing palette entries and as the compression field,
    // where 0 means uncompressed. A 24-bit row of 5 pixels takes 15 bytes and is padded to 16.
    std::vector<uint8_t> f(total, 0);
    f[0] = 'B';
    f[1] = 'M';
    PutLe32(f, 2, static_cast<uint32_t>(total));
    PutLe32(f, 10, offBits);
    PutLe32(f, 14, 40);
    PutLe32(f, 18, width);
    // A positive height tells readers that the bottom row comes first, which is how the encoders
    // place the rows.
    PutLe32(f, 22, height);
    PutLe16(f, 26, 1);
    PutLe16(f, 28, bits);
    PutLe32(f, 34, static_cast<uint32_t>(*stride * height));
    PutLe32(f, 38, 2835);  // 72 dpi
    PutLe32(f, 42, 2835);
    // Kept apart from the number of entries stored: 0 here means the full 256 for an 8-bit
    // picture, though all 256 are written.
    PutLe32(f, 46, colorsUsed);
    return f;
}

// Rows of 4 x width bytes, the last picture row first, each pixel blue, green, red, alpha.
void PutBgraRowsBottomUp(uint8_t* out, uint32_t width, uint32_t height, const uint8_t* rgba) {
    for (uint32_t y = 0; y < height; ++y) {
        // Picture row 0 lands in the last file row. Rows of 4 bytes per pixel are already
        // multiples of 4, so no padding is needed and BMP and TGA can share this loop.
        uint8_t* row = out + size_t{height - 1 - y} * 4 * width;
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = rgba + 4 * (size_t{y} * width + x);
            row[4 * x] = p[2];
            row[4 * x + 1] = p[1];
            row[4 * x + 2] = p[0];
            row[4 * x + 3] = p[3];
        }
    }
}

const char* ReasonOf(int code) {
    switch (code) {
        case CCGDat::kLoadError:
            return "cannot be read";
        case CCGDat::kBadFormat:
            return "not in the expected format, or its sizes disagree with its data";
        case CCGDat::kBadBitCount:
            return "unsupported bit count (BMP files of 8 or 24 bits are read)";
        case CCGDat::kNoMemory:
            return "out of memory";
        case CCGDat::kUnknownKind:
            return "unknown image kind";
        default:
            return "unknown error";
    }
}

// Only s is folded to lower case, and only its ASCII letters, so the tail must be passed in lower
// case.
bool EndsWithIgnoringCase(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

}  // namespace

// Adding 127 before dividing by 255 rounds to the nearest step: red 132 gives (4092 + 127) / 255 =
// 16, where plain truncation also gives 16, but 131 gives 4188 / 255 = 16 instead of 15.
uint16_t ToRgb565(Rgb c) {
    uint32_t r = (c.r * 31u + 127) / 255;
    uint32_t g = (c.g * 63u + 127) / 255;
    uint32_t b = (c.b * 31u + 127) / 255;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

Rgb FromRgb565(uint16_t p) {
    // Five-bit 16 becomes 128 | 4 = 132, and six-bit 32 becomes 128 | 2 = 130; ToRgb565 turns both
    // back into 16 and 32.
    uint32_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
    return {static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
            static_cast<uint8_t>(b << 3 | b >> 2)};
}

std::vector<uint8_t> EncodeBmp24(uint32_t width, uint32_t height, const Rgb* pixels) {
    size_t stride;
    std::vector<uint8_t> f = BmpFrame(width, height, 24, 0, 0, &stride);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = f.data() + 54 + (height - 1 - y) * stride;
        for (size_t x = 0; x < width; ++x) {
            const Rgb& c = pixels[size_t{y} * width + x];
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
        }
    }
    return f;
}

std::vector<uint8_t> EncodeBmp8(uint32_t width, uint32_t height, const uint8_t* indices,
                                const std::vector<Rgb>& palette, uint32_t colorsUsed) {
    // This count fixes where the pixels start, so it goes to BmpFrame and into offBits below; the
    // two must agree.
    uint32_t entries = colorsUsed ? colorsUsed : 256;
    size_t stride;
    std::vector<uint8_t> f = BmpFrame(width, height, 8, entries, colorsUsed, &stride);
    // Stops at the shorter of the two: extra colours are ignored, missing ones stay black. The
    // fourth byte of an entry is reserved and stays zero.
    for (uint32_t i = 0; i < entries && i < palette.size(); ++i) {
        f[54 + 4 * i] = palette[i].b;
        f[54 + 4 * i + 1] = palette[i].g;
        f[54 + 4 * i + 2] = palette[i].r;
    }
    uint32_t offBits = 54 + 4 * entries;
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(f.data() + offBits + (height - 1 - y) * stride, indices + size_t{y} * width, width);
    return f;
}

std::vector<uint8_t> EncodeBmp32(uint32_t width, uint32_t height, const uint8_t* rgba) {
    size_t stride;
    std::vector<uint8_t> f = BmpFrame(width, height, 32, 0, 0, &stride);
    // The stride needs no passing on, because at 32 bits it is exactly 4 x width.
    PutBgraRowsBottomUp(f.data() + 54, width, height, rgba);
    return f;
}

std::vector<uint8_t> EncodeTga32(uint32_t width, uint32_t height, const uint8_t* rgba) {
    std::vector<uint8_t> f(18 + size_t{4} * width * height, 0);
    f[2] = 2;  // uncompressed true colour
    // TGA stores each size in 16 bits, so both must be below 65536.
    PutLe16(f, 12, width);
    PutLe16(f, 14, height);
    f[16] = 32;
    f[17] = 8;  // eight alpha bits, origin bottom left
    PutBgraRowsBottomUp(f.data() + 18, width, height, rgba);
    return f;
}

bool DecodeImageFile(const std::string& name, const std::vector<uint8_t>& bytes, uint32_t* width,
                     uint32_t* height, std::vector<Rgb>* pixels, std::string* error) {
    CCGDat image;
    // A TGA file has no signature at its start, so the name has to decide. The letters BM win over
    // a .tga name, and under other names the bytes go to the BMP reader.
    bool tga =
        EndsWithIgnoringCase(name, ".tga") && !(bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M');
    int code = tga ? image.LoadTga(bytes.data(), bytes.size()) : image.LoadBmp(bytes.data(), bytes.size());
    if (code != CCGDat::kOk) {
        *error = std::string(tga ? "TGA: " : "BMP: ") + ReasonOf(code);
        return false;
    }
    *width = static_cast<uint32_t>(image.GetWidth());
    *height = static_cast<uint32_t>(image.GetHeight());
    pixels->resize(size_t{*width} * *height);
    const KezPaletteEntry* palette = image.GetPalette();
    for (uint32_t y = 0; y < *height; ++y) {
        // Rows are stepped by the image's pitch, which may include padding, while the output is
        // packed.
        const uint8_t* row = image.GetPixels() + y * image.GetPitch();
        for (size_t x = 0; x < *width; ++x) {
            Rgb& out = (*pixels)[size_t{y} * *width + x];
            switch (image.GetBitCount()) {
                case 8: {
                    // An index beyond a short palette reads the zeroed remainder: black.
                    const KezPaletteEntry& e = palette[row[x]];
                    out = {e.red, e.green, e.blue};
                    break;
                }
                case 24:
                    out = {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
                    break;
                // The 32-bit case; the alpha byte is dropped because Rgb has no place for it.
                default:
                    out = {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
                    break;
            }
        }
    }
    return true;
}

bool DecodeKehFile(const std::vector<uint8_t>& bytes, uint32_t* width, uint32_t* height,
                   std::vector<uint16_t>* pixels, std::string* error) {
    CCGDat image;
    int code = image.LoadKeh(bytes.data(), bytes.size());
    if (code != CCGDat::kOk) {
        *error = std::string("keh: ") + ReasonOf(code);
        return false;
    }
    *width = static_cast<uint32_t>(image.GetWidth());
    *height = static_cast<uint32_t>(image.GetHeight());
    size_t n = size_t{*width} * *height;
    pixels->resize(n);
    // One copy for the whole picture relies on the decoded rows being packed at two bytes a pixel,
    // with no padding between them.
    std::memcpy(pixels->data(), image.GetPixels(), n * sizeof(uint16_t));
    return true;
}

}  // namespace kezpack
