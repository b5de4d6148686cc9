/*
 * Makes a device texture from one image and can make it again from the remembered name and
 * parameters. Load runs the steps in a fixed order: Create settles the format, SetColorKey packs
 * the key for that format, and CopyPixels converts the image and writes it. The order matters
 * because the key depends on the format and ends up in the alpha of the texels. Release drops the
 * surface, the device pointer and the key but keeps the name and parameters, which Restore passes
 * back to Load.
 */
#include "kezlib/dx/CKezD3DXTexture.h"

#include <cstring>
#include <new>

#include "kezlib/CCGDat.h"
#include "kezlib/KezReport.h"

namespace {

constexpr char kSource[] = "kezlib\\dx\\CKezD3DXTexture";

using plat::TexFormat;

// The formats asked for, best first.
constexpr TexFormat kFormatsWithoutAlpha[] = {
    TexFormat::R5G6B5,   TexFormat::R5G5B5,   TexFormat::R8G8B8,   TexFormat::A8R8G8B8, TexFormat::X8R8G8B8,
    TexFormat::A1R5G5B5, TexFormat::A4R4G4B4, TexFormat::X4R4G4B4, TexFormat::P8,       TexFormat::P4,
};
// Must have as many entries as the list above: Create picks between the two arrays with a
// conditional expression, which yields an array to loop over only when both have the same type,
// length included.
constexpr TexFormat kFormatsWithAlpha[] = {
    TexFormat::A8R8G8B8, TexFormat::A4R4G4B4, TexFormat::R5G6B5,   TexFormat::R5G5B5, TexFormat::R8G8B8,
    TexFormat::X8R8G8B8, TexFormat::A1R5G5B5, TexFormat::X4R4G4B4, TexFormat::P8,     TexFormat::P4,
};

// Alpha bits are left out on purpose of the packing: red sits above green and blue, so R5G6B5
// shifts red by 11 and green by 5, and keys are compared on colour alone.
struct ChannelBits {
    int red, green, blue;
};

// The colour bits of a format; false for the palette formats.
bool ColorBitsOf(TexFormat format, ChannelBits* bits) {
    switch (format) {
        case TexFormat::R5G6B5:
            *bits = {5, 6, 5};
            return true;
        case TexFormat::R5G5B5:
        case TexFormat::A1R5G5B5:
            *bits = {5, 5, 5};
            return true;
        case TexFormat::R8G8B8:
        case TexFormat::A8R8G8B8:
        case TexFormat::X8R8G8B8:
            *bits = {8, 8, 8};
            return true;
        case TexFormat::A4R4G4B4:
        case TexFormat::X4R4G4B4:
            *bits = {4, 4, 4};
            return true;
        // P8 and P4 end here; KezPackColorKey then gives 0, while KezConvertTexels and SetColorKey
        // report failure.
        default:
            return false;
    }
}

// A channel of `bits` bits (4 to 8) widened to 8 by repeating its top bits below it.
uint32_t Widen(uint32_t value, int bits) {
    // Full range maps to full range: 5 bits of 31 give 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    // With 8 bits the value comes back unchanged. Below 4 bits one repeat would not fill the gap.
    uint32_t v = value << (8 - bits);
    return v | v >> bits;
}

// Folds only A to Z, byte by byte; any other byte has to match exactly. Names of different length
// differ at the shorter one's terminator.
bool SameNameIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
        if (!x) return true;
    }
}

}  // namespace

uint32_t KezPackColorKey(TexFormat format, uint8_t red, uint8_t green, uint8_t blue) {
    ChannelBits bits;
    if (!ColorBitsOf(format, &bits)) return 0;
    // For R5G6B5, red 255, green 0, blue 255 becomes 31 << 11 | 0 | 31 = 0xF81F.
    return static_cast<uint32_t>(red >> (8 - bits.red)) << (bits.green + bits.blue) |
           static_cast<uint32_t>(green >> (8 - bits.green)) << bits.blue |
           static_cast<uint32_t>(blue >> (8 - bits.blue));
}

int KezConvertTexels(const KezImageView& image, TexFormat format, int keyOn, uint32_t packedKey,
                     uint32_t* out) {
    ChannelBits bits;
    if (!ColorBitsOf(format, &bits) || !out || !image.pixels) return 0;
    if (image.bitCount != 16 && image.bitCount != 24 && image.bitCount != 32) return 0;
    if (image.width <= 0 || image.height <= 0) return 0;
    const size_t bytesPerPixel = static_cast<size_t>(image.bitCount / 8);
    // A row shorter than its pixels would make the loop read into the next row, and past the
    // buffer on the last one.
    if (image.pitch < bytesPerPixel * static_cast<size_t>(image.width)) return 0;

    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* p = image.pixels + static_cast<size_t>(y) * image.pitch;
        for (int32_t x = 0; x < image.width; ++x, p += bytesPerPixel) {
            uint32_t red, green, blue;
            if (image.bitCount == 16) {
                uint32_t v = static_cast<uint32_t>(p[0] | p[1] << 8);
                // Widened to 8 bits first so that all three depths share the steps below. Nothing
                // is lost when the format is R5G6B5 too: red 31 becomes 255 here and 31 again
                // after the cut.
                red = Widen(v >> 11, 5);
                green = Widen(v >> 5 & 0x3F, 6);
                blue = Widen(v & 0x1F, 5);
            } else {
                blue = p[0];
                green = p[1];
                // The fourth byte of a 32-bit pixel is never read, so the image's own alpha has no
                // effect.
                red = p[2];
            }
            red >>= 8 - bits.red;
            green >>= 8 - bits.green;
            blue >>= 8 - bits.blue;
            uint32_t value = red << (bits.green + bits.blue) | green << bits.blue | blue;
            // The comparison is made after the cut, so neighbouring colours can share the key: in
            // R5G6B5 a red of 250 matches a key red of 255, both being 31.
            uint32_t alpha = keyOn && value == packedKey ? 0 : 0xFF;
            *out++ = alpha << 24 | Widen(red, bits.red) << 16 | Widen(green, bits.green) << 8 |
                     Widen(blue, bits.blue);
        }
    }
    return 1;
}

CKezD3DXTexture::~CKezD3DXTexture() {
    CKezD3DXTexture::Release();
}

// Compares what affects the result, not the raw fields: filters 0 and 2 count as equal, and the
// key colour matters only when keying is on. The caller must have checked that p.name is not null.
bool CKezD3DXTexture::Holds(const KezTextureParams& p) const {
    if (!name_ || !SameNameIgnoringCase(name_.get(), p.name)) return false;
    if (p.archive != params_.archive || (p.filter == 1) != (params_.filter == 1)) return false;
    if ((p.colorKey != 0) != (params_.colorKey != 0)) return false;
    return !p.colorKey ||
           (p.keyRed == params_.keyRed && p.keyGreen == params_.keyGreen && p.keyBlue == params_.keyBlue);
}

int CKezD3DXTexture::Load(plat::GfxDevice* device, const KezTextureParams& params) {
    if (!device || !params.name) return 0;
    // The same picture made the same way is here already.
    if (surface_ && Holds(params)) return 1;

    KezTextureParams wanted = params;  // params may be this slot's own record (Restore)
    Release();
    size_t length = std::strlen(wanted.name) + 1;
    // The new copy is complete before name_ is replaced, because wanted.name may point into name_
    // and would dangle otherwise. If the allocation fails, the old name and parameters stay but
    // the texture is already gone.
    std::unique_ptr<char[]> name(new (std::nothrow) char[length]);
    if (!name) return 0;
    std::memcpy(name.get(), wanted.name, length);
    name_ = std::move(name);
    params_ = wanted;
    params_.name = name_.get();

    CCGDat image;
    if (image.Load(params_.archive, name_.get()) != CCGDat::kOk) return 0;
    if (!Create(device, image.GetWidth(), image.GetHeight(), 0)) return 0;
    // Has to come after Create, which chooses format_ and, through Release, clears any earlier
    // key. The result is not checked: with a surface present it fails only for a palette format,
    // which CopyPixels refuses as well.
    SetColorKey(params_);
    if (!CopyPixels(device, image, params_.filter == 1)) {
        KezErrorReportF(kSource, __LINE__, "テクスチャー[ %s ]に画像を写せない\n", name_.get());
        Release();
        return 0;
    }
    imageWidth_ = image.GetWidth();
    imageHeight_ = image.GetHeight();
    return 1;
}

void CKezD3DXTexture::Release() {
    // The texture goes back to the device that made it, so that device must still exist at this
    // point.
    if (surface_ && device_) device_->DestroyTexture(surface_);
    surface_ = 0;
    device_ = nullptr;
    keyOn_ = 0;
    packedKey_ = 0;
}

int CKezD3DXTexture::Restore(plat::GfxDevice* device) {
    if (!name_) return 1;
    // Clears surface_ so that Load cannot take its early return, which would keep the texture of
    // the old device.
    Release();
    return Load(device, params_);
}

int CKezD3DXTexture::Create(plat::GfxDevice* device, int32_t width, int32_t height, int alpha) {
    Release();
    if (!device) return 0;
    for (TexFormat format : alpha ? kFormatsWithAlpha : kFormatsWithoutAlpha) {
        // A zero handle means the device refused this format, and the next one in the list is
        // tried.
        if (plat::GfxTexture texture = device->CreateTexture(width, height, format)) {
            surface_ = texture;
            device_ = device;
            format_ = format;
            textureWidth_ = width;
            textureHeight_ = height;
            return 1;
        }
    }
    KezErrorReport("D3DXCreateTextureに失敗\n", kSource, __LINE__);
    return 0;
}

int CKezD3DXTexture::CopyPixels(plat::GfxDevice* device, const CCGDat& image, int /*linear*/) {
    if (!surface_ || device != device_) return 0;
    // Texels are written one for one without scaling, and the buffer below is sized from the
    // texture, so the image must match it exactly.
    if (image.GetWidth() != textureWidth_ || image.GetHeight() != textureHeight_) return 0;
    KezImageView view{image.GetPixels(), image.GetPitch(), image.GetWidth(), image.GetHeight(),
                      image.GetBitCount()};
    std::unique_ptr<uint32_t[]> texels(new (std::nothrow)
                                           uint32_t[static_cast<size_t>(textureWidth_) * textureHeight_]);
    if (!texels || !KezConvertTexels(view, format_, keyOn_, packedKey_, texels.get())) return 0;
    return device->WriteTexture(surface_, texels.get()) ? 1 : 0;
}

int CKezD3DXTexture::SetColorKey(const KezTextureParams& params) {
    if (!params.colorKey) return 1;
    if (!surface_) return 0;
    ChannelBits bits;
    if (!ColorBitsOf(format_, &bits)) {
        KezErrorReport("カラーキーが設定できない\n", kSource, __LINE__);
        return 0;
    }
    keyOn_ = 1;
    packedKey_ = KezPackColorKey(format_, params.keyRed, params.keyGreen, params.keyBlue);
    return 1;
}
