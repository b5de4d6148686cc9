// One decoded image, from the data archive or a disk file, described by bitmap headers whatever
// its source format.
//
// Formats read: ".keh" (the library's compressed 16-bit format; R5G6B5 pixels, rows packed at
// 2 x width bytes), uncompressed BMP of 8 bits (palette indices) or 24 bits (blue, green, red;
// rows padded to 4 bytes), and uncompressed 32-bit TGA (blue, green, red, alpha; rows packed).
// The pixel buffer always holds the top row first. The headers describe BMP files as stored;
// for keh and TGA they are made up, with a stride padded to 4 bytes that may differ from the
// packed buffer (GetPitch gives the buffer's own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class KezArc;

// The 14-byte bitmap file header and the 40-byte bitmap info header, as fields.
struct KezBitmapFileHeader {
    uint16_t type;  // "BM" read as a little-endian word
    uint32_t size;
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t offBits;
};
struct KezBitmapInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
struct KezPaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};

class CCGDat {
public:
    enum Result {
        kOk = 0,
        kLoadError = 1,    // the file or entry cannot be read
        kSaveError = 2,    // never produced
        kBadFormat = 3,    // not this format, or its sizes disagree with the data
        kBadBitCount = 4,  // a BMP of other than 8 or 24 bits
        kNoMemory = 5,
        kUnknownKind = 6,   // the name's kind is none of bmp, keh, tga
        kUnknownError = 7,  // never produced
    };
    enum Kind { kBmp = 0, kKeh = 1, kTga = 2 };

    static constexpr size_t kKehHeaderSize = 68;
    static constexpr size_t kTgaHeaderSize = 18;

    CCGDat() = default;
    virtual ~CCGDat() { Free(); }
    CCGDat(const CCGDat&) = delete;
    CCGDat& operator=(const CCGDat&) = delete;

    // Reads the whole entry of the archive (or, with no archive, the disk file) and decodes it by
    // the kind after the first "." of the name. Any code but 0 is reported with the name.
    int Load(KezArc* archive, const char* name);
    void Free();

    // The decoders, over a whole file in memory. They report nothing and leave the object empty
    // on failure.
    int LoadKeh(const uint8_t* data, size_t size);
    int LoadBmp(const uint8_t* data, size_t size);
    int LoadTga(const uint8_t* data, size_t size);

    // Copies the code's text (cut at a whole character to fit) and returns its length in bytes;
    // 0 and an empty text for codes outside 0 to 7.
    static int GetErrorString(int code, char* text, size_t capacity);

    const KezBitmapFileHeader& GetFileHeader() const { return fileHeader_; }
    const KezBitmapInfoHeader& GetInfoHeader() const { return infoHeader_; }
    int32_t GetWidth() const { return infoHeader_.width; }
    int32_t GetHeight() const { return infoHeader_.height; }
    int GetBitCount() const { return infoHeader_.bitCount; }
    const uint8_t* GetPixels() const { return pixels_.get(); }
    // Bytes from one row of the pixel buffer to the next.
    size_t GetPitch() const { return pitch_; }
    const KezPaletteEntry* GetPalette() const { return palette_; }
    int32_t GetPaletteCount() const { return paletteCount_; }
    int GetKind() const { return kind_; }
    // The keh (68 bytes) or TGA (18 bytes) header as read; zeros for BMP.
    const uint8_t* GetSourceHeader() const { return sourceHeader_; }

private:
    // Clears the description and frees the pixels.
    void Reset();
    // Allocates n zeroed bytes for the pixels; 0 when memory ran out.
    int AllocatePixels(size_t n);
    // Describes a keh or TGA image as the BMP file it would be, rows padded to `stride` bytes;
    // 0 when the sizes do not fit the header fields.
    int DescribeMadeUp(uint32_t width, uint32_t height, uint32_t bitCount, uint64_t stride);
    int DecodeKeh(const uint8_t* data, size_t size);
    int DecodeBmp(const uint8_t* data, size_t size);
    int DecodeTga(const uint8_t* data, size_t size);
    // Leaves the object empty unless the code is 0; returns the code.
    int Finish(int code);

    KezBitmapFileHeader fileHeader_{};
    KezBitmapInfoHeader infoHeader_{};
    std::unique_ptr<uint8_t[]> pixels_;
    size_t pitch_ = 0;
    KezPaletteEntry palette_[256]{};
    int32_t paletteCount_ = 0;
    int kind_ = kBmp;
    uint8_t sourceHeader_[kKehHeaderSize]{};
};
