/*
 * Turns BMP bytes into an array of 32-bit pixels. LoadBitmapFile reads the file and passes its
 * bytes to DecodeBitmap, which checks the header itself, lets SDL decode and convert the image,
 * and copies the rows out. Whenever either returns false, the output bitmap is empty.
 */
#include "platform/plat_bitmap.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/plat_readfile.h"

namespace plat {

namespace {

int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

bool Refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool DecodeBitmap(const void* data, size_t size, Bitmap* out, std::string* why) {
    *out = Bitmap{};
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The sides are checked before the decoder sees them, so that no header makes it allocate much.
    if (size < 26 || p[0] != 'B' || p[1] != 'M') return Refuse(why, "not a BMP file");
    // A header size of 12 marks the old layout with 16-bit sides; otherwise they are signed 32-bit
    // values. The 26 bytes demanded above reach the end of the longer layout's height (22 + 4).
    int32_t headerSize = Le32(p + 14);
    int64_t width, height;
    if (headerSize == 12) {
        width = p[18] | p[19] << 8;
        height = p[20] | p[21] << 8;
    } else {
        width = Le32(p + 18);
        height = Le32(p + 22);
    }
    // A negative height means rows stored top first, so -480 passes and only its magnitude is
    // limited.
    if (width <= 0 || height == 0 || width > kBitmapMaxSide || std::llabs(height) > kBitmapMaxSide)
        return Refuse(why, "unsupported size " + std::to_string(width) + " x " + std::to_string(height));

    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL close rw, even when loading fails.
    SDL_Surface* loaded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!loaded) return Refuse(why, SDL_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return Refuse(why, SDL_GetError());
    out->width = argb->w;
    out->height = argb->h;
    out->pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    // Copied row by row because pitch may exceed width * 4.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(out->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                    static_cast<const uint8_t*>(argb->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                    static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return true;
}

bool LoadBitmapFile(const std::string& path, Bitmap* out, std::string* why) {
    std::string bytes;
    if (ReadSmallFile(path, kBitmapMaxBytes, &bytes, why) != FileRead::Ok) {
        *out = Bitmap{};
        return false;
    }
    return DecodeBitmap(bytes.data(), bytes.size(), out, why);
}

}  // namespace plat
