// One texture slot of the renderer: a device texture made from one image of the data archive,
// remembered by name and load parameters so that it can be made again after the device changed.
//
// The texture is made at the image's own size, so texture coordinates are image pixels over the
// image size. Its texels hold what the negotiated format holds (R5G6B5 first), and the colour key
// is matched on those values: a texel whose value equals the packed key is transparent wherever
// the renderer's colour keying is on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/plat_gfx.h"

class CCGDat;
class KezArc;

struct KezTextureParams {
    KezArc* archive = nullptr;  // null: a disk file
    const char* name = nullptr;
    int32_t filter = 0;  // 1 linear, anything else point
    int32_t colorKey = 0;
    uint8_t keyRed = 0;
    uint8_t keyGreen = 0;
    uint8_t keyBlue = 0;
};

// The pixels of a decoded image as the loader holds them: top row first, `pitch` bytes a row;
// 16 bits R5G6B5, 24 bits blue-green-red, 32 bits blue-green-red-alpha.
struct KezImageView {
    const uint8_t* pixels = nullptr;
    size_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;
};

// The colour key as the format packs it: each channel cut to the format's bits, red highest.
// 0 for the palette formats.
uint32_t KezPackColorKey(plat::TexFormat format, uint8_t red, uint8_t green, uint8_t blue);
// Converts the image to the texels the device takes (see plat::GfxDevice::WriteTexture): each pixel
// cut to the format's bits, then widened again to 8 bits a channel; alpha 0 where the keyed value
// equals `packedKey`. width x height words are written. 0 for an image depth other than 16, 24, 32,
// a palette format, or an image that the view does not describe whole.
int KezConvertTexels(const KezImageView& image, plat::TexFormat format, int keyOn, uint32_t packedKey,
                     uint32_t* out);

class CKezD3DXTexture {
public:
    CKezD3DXTexture() = default;
    virtual ~CKezD3DXTexture();
    CKezD3DXTexture(const CKezD3DXTexture&) = delete;
    CKezD3DXTexture& operator=(const CKezD3DXTexture&) = delete;

    // 1 when the slot holds the image; 0 on failure, with the new name and parameters kept so that
    // Restore tries again. The same name (ignoring case) with the same parameters costs nothing.
    virtual int Load(plat::GfxDevice* device, const KezTextureParams& params);
    // Frees the device texture; the name and parameters stay for Restore.
    virtual void Release();
    // Loads the remembered image again; 1 at once for a slot that never held a name.
    virtual int Restore(plat::GfxDevice* device);
    // A device texture of that size in the first format of the list that the device offers.
    virtual int Create(plat::GfxDevice* device, int32_t width, int32_t height, int alpha);
    // Converts the image into the texture with the key set by SetColorKey (the key lives in the
    // texels, so it is set before the pixels are copied). The texture has the image's size, so
    // there is nothing to scale and the filter changes nothing.
    virtual int CopyPixels(plat::GfxDevice* device, const CCGDat& image, int linear);
    // Packs the key for the texture's format; it takes effect with the next pixel copy.
    virtual int SetColorKey(const KezTextureParams& params);

    bool HasSurface() const { return surface_ != 0; }
    plat::GfxTexture GetSurface() const { return surface_; }
    plat::TexFormat GetFormat() const { return format_; }
    const char* GetName() const { return name_ ? name_.get() : nullptr; }
    const KezTextureParams& GetParams() const { return params_; }
    int32_t GetImageWidth() const { return imageWidth_; }
    int32_t GetImageHeight() const { return imageHeight_; }
    int32_t GetTextureWidth() const { return textureWidth_; }
    int32_t GetTextureHeight() const { return textureHeight_; }
    int GetKeyOn() const { return keyOn_; }
    uint32_t GetPackedKey() const { return packedKey_; }

private:
    // True when the slot holds `params`' image as those parameters would make it.
    bool Holds(const KezTextureParams& params) const;

    plat::GfxTexture surface_ = 0;
    plat::TexFormat format_ = plat::TexFormat::R5G6B5;
    std::unique_ptr<char[]> name_;
    KezTextureParams params_;  // its name points at name_
    int32_t imageWidth_ = 0;
    int32_t imageHeight_ = 0;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    plat::GfxDevice* device_ = nullptr;  // the device that made the surface
    int keyOn_ = 0;
    uint32_t packedKey_ = 0;
};
