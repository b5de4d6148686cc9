// Bitmap files.
//
// Stands in for loading a bitmap file as a device-independent bitmap. Reads Windows BMP files
// (1, 4, 8, 16, 24 and 32 bits a pixel, uncompressed or run-length coded) of at most
// kBitmapMaxSide pixels a side and kBitmapMaxBytes bytes; anything else is refused with a reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

constexpr int kBitmapMaxSide = 4096;
constexpr size_t kBitmapMaxBytes = 64u << 20;

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
};

bool LoadBitmapFile(const std::string& path, Bitmap* out, std::string* why);
// The same from a file already in memory.
bool DecodeBitmap(const void* data, size_t size, Bitmap* out, std::string* why);

}  // namespace plat
