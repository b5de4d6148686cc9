// Writing BMP and TGA files, and the colour conversions between 8-bit RGB and R5G6B5.
// Pixels are handed over top row first, rows packed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kezpack {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Nearest R5G6B5 value; colours expanded from R5G6B5 come back unchanged.
uint16_t ToRgb565(Rgb c);
// Each channel widened by repeating its top bits, so full scale stays full scale.
Rgb FromRgb565(uint16_t p);

// Uncompressed, bottom-up rows padded to 4 bytes, 40-byte info header.
std::vector<uint8_t> EncodeBmp24(uint32_t width, uint32_t height, const Rgb* pixels);
// Palette indices; `colorsUsed` 0 writes the full 256-entry palette (missing entries black) and
// leaves the header's count 0, otherwise that many entries and the count.
std::vector<uint8_t> EncodeBmp8(uint32_t width, uint32_t height, const uint8_t* indices,
                                const std::vector<Rgb>& palette, uint32_t colorsUsed = 0);
// 32 bits per pixel (blue, green, red, alpha in the file).
std::vector<uint8_t> EncodeBmp32(uint32_t width, uint32_t height, const uint8_t* rgba);
// Uncompressed true-colour TGA, 32 bits, bottom-up rows, no identification field.
std::vector<uint8_t> EncodeTga32(uint32_t width, uint32_t height, const uint8_t* rgba);

// An image file (8/24-bit BMP or 32-bit TGA, told apart by content and name) as RGB pixels.
// False with the reason.
bool DecodeImageFile(const std::string& name, const std::vector<uint8_t>& bytes, uint32_t* width,
                     uint32_t* height, std::vector<Rgb>* pixels, std::string* error);
// A .keh file as R5G6B5 pixels. False with the reason.
bool DecodeKehFile(const std::vector<uint8_t>& bytes, uint32_t* width, uint32_t* height,
                   std::vector<uint16_t>* pixels, std::string* error);

}  // namespace kezpack
