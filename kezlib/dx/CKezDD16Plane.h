// One image plane of the 16-bit presentation: a surface in the presentation's pixel format,
// loaded from an image (".keh" or 24-bit) of the data archive or a disk file, or made blank to be
// drawn into. A loaded plane remembers its picture, so that it can be loaded again; a blank
// plane's pixels are its owner's to redraw.
#pragma once

#include <cstdint>
#include <memory>

#include "kezlib/dx/CKezDDSurface.h"

class CCGDat;
class CKezDD16;
class KezArc;

// How a plane is loaded.
struct ImageLoadDesc {
    KezArc* archive = nullptr;       // null: a disk file
    const char* fileName = nullptr;  // with its ".keh" (or other kind) ending
    int32_t colorKey = 0;            // 1: pixels of the key colour are not drawn
    uint8_t keyRed = 0, keyGreen = 0, keyBlue = 0;
    int32_t systemMemory = 0;  // kept for the callers; every plane lives in memory
    int32_t mirror = 0;        // 0 as stored, 1 mirrored left-right
};

class CKezDD16Plane : public CKezDDSurface {
public:
    CKezDD16Plane() = default;
    ~CKezDD16Plane() override = default;

    // Loads the picture; 1/0. The name already loaded (ignoring case) with the same mirror flag
    // costs nothing, whatever the rest of the description says. On failure the plane has no
    // pixels but keeps the name, so Reload tries again.
    virtual int Load(CKezDD16* owner, const ImageLoadDesc* desc);
    // The remembered picture loaded again, or a blank plane made again at its size with its key
    // (its pixels black); 1 at once for a plane that never had either.
    virtual int Reload(CKezDD16* owner);
    // Black pixels of that size to draw into, without a picture or a key; 1/0.
    virtual int CreateBlank(CKezDD16* owner, int32_t width, int32_t height, int32_t systemMemory);
    // Pixels equal to the key are left out when the plane is drawn; 1.
    virtual int SetColorKey(uint16_t key);
    // Frees the pixels; name, description, key and size stay.
    virtual void Release();
    // Converts the decoded image into the plane's pixels (sizes equal): 16-bit 565 pixels as they
    // are or to 555, 24-bit pixels (rows at the image's own stride) to the owner's format; each row
    // reversed when the mirror flag is 1. 0 for any other depth or mirror flag, or another size.
    virtual int CopyPixels(CKezDD16* owner, const CCGDat& image, const ImageLoadDesc& desc);
    // Zeroed pixels of that size in the owner's pixel format, replacing the old ones; 1/0.
    virtual int Create(CKezDD16* owner, int32_t width, int32_t height, int32_t systemMemory);

    const char* GetFileName() const { return name_.get(); }
    const ImageLoadDesc& GetLoadDesc() const { return desc_; }
    int IsBlank() const { return blank_; }
    int32_t GetSystemMemory() const { return systemMemory_; }

private:
    int32_t systemMemory_ = 0;
    int32_t blank_ = 0;
    std::unique_ptr<char[]> name_;
    ImageLoadDesc desc_;  // its fileName is name_
};
