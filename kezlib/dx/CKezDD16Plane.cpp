/*
 * Fills a surface with a picture from an archive or disk file, or with black, in the pixel format
 * of the presentation that owns it. Load remembers name and description, decodes the image, has
 * Create allocate the pixels and CopyPixels convert them, and sets the colour key last, because
 * Create clears it. Reload passes through Release and Load when a name is held, and through
 * CreateBlank when only the blank flag is set.
 */
#include "kezlib/dx/CKezDD16Plane.h"

#include <cstring>
#include <new>

#include "kezlib/CCGDat.h"
#include "kezlib/KezReport.h"
#include "kezlib/dx/CKezDD16.h"
#include "kezlib/dx/GetDDErrorString.h"

namespace {

constexpr char kSource[] = "dx\\CKezDD16Plane";
constexpr int kBitDepthReportLine = 332;

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const char* a, const char* b) {
    // The loop also stops where b ends first, since its terminator differs from the character in
    // a; the last comparison then tells equal names from a mere prefix.
    for (; *a && AsciiLower(*a) == AsciiLower(*b); ++a, ++b) {
    }
    return AsciiLower(*a) == AsciiLower(*b);
}

// The 565 pixel in 555: the lowest green bit goes.
uint16_t To555(uint16_t p) {
    // After the shift the mask keeps red and the upper five green bits, and blue is taken
    // unshifted: 0xFFFF becomes 0x7FFF and pure green 0x07E0 becomes 0x03E0.
    return static_cast<uint16_t>((p >> 1 & 0x7FE0) | (p & 0x1F));
}

}  // namespace

int CKezDD16Plane::Load(CKezDD16* owner, const ImageLoadDesc* desc) {
    if (!owner || !desc || !desc->fileName) return 0;
    if (GetSurface() && name_ && desc->mirror == desc_.mirror && SameName(name_.get(), desc->fileName))
        return 1;

    // The name is copied before the old one goes: the description may be this plane's own.
    const size_t length = std::strlen(desc->fileName) + 1;
    std::unique_ptr<char[]> name(new (std::nothrow) char[length]);
    const ImageLoadDesc wanted = *desc;
    if (name) std::memcpy(name.get(), desc->fileName, length);
    Release();
    name_ = std::move(name);
    if (!name_) return 0;
    desc_ = wanted;
    // The copied description still points at the caller's string, so it is turned to the plane's
    // own copy.
    desc_.fileName = name_.get();

    CCGDat image;
    if (image.Load(desc_.archive, name_.get()) != CCGDat::kOk) return 0;
    if (!Create(owner, image.GetWidth(), image.GetHeight(), desc_.systemMemory) ||
        !CopyPixels(owner, image, desc_)) {
        Release();
        return 0;
    }
    if (desc_.colorKey == 1)
        SetColorKey(KezMakeColor16(owner->GetPixelMode(), desc_.keyRed, desc_.keyGreen, desc_.keyBlue));
    return 1;
}

int CKezDD16Plane::Reload(CKezDD16* owner) {
    if (name_) {
        const ImageLoadDesc desc = desc_;
        // With the pixels still there, Load would find the same name and mirror flag and return
        // without loading.
        Release();
        return Load(owner, &desc);
    }
    if (blank_) {
        // Create clears the key flag, so the key is read before and put back after. If the
        // creation fails, blank_ and the size are unchanged and a later Reload can try again.
        const int32_t keyed = hasColorKey_;
        const uint16_t key = colorKey_;
        if (!CreateBlank(owner, width_, height_, systemMemory_)) return 0;
        if (keyed) SetColorKey(key);
    }
    return 1;
}

int CKezDD16Plane::CreateBlank(CKezDD16* owner, int32_t width, int32_t height, int32_t systemMemory) {
    name_.reset();
    desc_.fileName = nullptr;
    if (!Create(owner, width, height, systemMemory)) return 0;
    blank_ = 1;
    return 1;
}

int CKezDD16Plane::SetColorKey(uint16_t key) {
    colorKey_ = key;
    hasColorKey_ = 1;
    return 1;
}

void CKezDD16Plane::Release() {
    FreePixels();
}

int CKezDD16Plane::CopyPixels(CKezDD16* owner, const CCGDat& image, const ImageLoadDesc& desc) {
    const KezSurface16* s = GetSurface();
    if (!owner || !s) return 0;
    const int32_t mode = owner->GetPixelMode();
    if (mode != KEZ_PIXEL_565 && mode != KEZ_PIXEL_555) return 0;
    const int bits = image.GetBitCount();
    if (bits != 16 && bits != 24) {
        KezErrorReport("サポート外のビット深度です\n", kSource, kBitDepthReportLine);
        return 0;
    }
    if (desc.mirror != 0 && desc.mirror != 1) return 0;
    const auto bytesPerPixel = static_cast<size_t>(bits / 8);
    const auto width = static_cast<size_t>(s->width);
    // The loops below trust these sizes: a shorter pitch or a smaller image would make them read
    // past the rows.
    if (image.GetWidth() != s->width || image.GetHeight() != s->height || !image.GetPixels() ||
        image.GetPitch() < bytesPerPixel * width)
        return 0;

    for (int32_t y = 0; y < s->height; ++y) {
        // Rows lie at the image's own stride: 24-bit BMP rows are padded to 4 bytes.
        const uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.GetPitch();
        uint16_t* out = s->pixels + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        for (size_t x = 0; x < width; ++x) {
            // With width 4 and mirror 1, x = 0 reads source pixel 3 and x = 3 reads source pixel
            // 0.
            const uint8_t* p = row + (desc.mirror ? width - 1 - x : x) * bytesPerPixel;
            if (bits == 16) {
                const auto v = static_cast<uint16_t>(p[0] | p[1] << 8);
                out[x] = mode == KEZ_PIXEL_565 ? v : To555(v);
            } else {
                // The 24-bit bytes lie in the order blue, green, red.
                out[x] = KezMakeColor16(mode, p[2], p[1], p[0]);
            }
        }
    }
    return 1;
}

int CKezDD16Plane::Create(CKezDD16* owner, int32_t width, int32_t height, int32_t systemMemory) {
    FreePixels();
    if (!owner) return 0;
    pixelMode_ = owner->GetPixelMode();
    if (const int32_t result = MakePixels(width, height); result != KEZ_DD_OK) {
        KezReportDDError("CreateSurface(Offscreen)", result);
        return 0;
    }
    clip_ = KezRect{0, 0, width, height};
    systemMemory_ = systemMemory;
    hasColorKey_ = 0;
    blank_ = 0;
    return 1;
}
