/*
 * Decodes BMP, KEH and TGA images into one pixel buffer described by BMP-style headers. Load reads
 * a whole archive entry or disk file, picks the decoder from the name and reports failures, while
 * LoadBmp, LoadKeh and LoadTga take bytes already in memory. Each decoder starts with Reset and
 * may stop with its fields half filled; Finish then resets the object, so a failure leaves no
 * partial image. Dimensions are checked against the input's size before pixels are allocated.
 */
#include "kezlib/CCGDat.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "kezlib/CKezExtLib.h"
#include "kezlib/KezArc.h"
#include "kezlib/KezReport.h"

namespace {

const char kSource[] = "kezlib\\CCGDat";

// GetErrorString indexes this table by result code, so the order must follow the codes' values.
const char* const kResultTexts[] = {
    "正常終了",
    "ファイルロードエラー",
    "ファイルセーブエラー",
    "データ形式が違います",
    "サポート外のビット数です",
    "メモリ確保エラー",
    "未知のファイル形式です",
    "未知のエラー",
};

constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kMadeUpOffBits = kBmpFileHeaderSize + kBmpInfoHeaderSize;
constexpr uint16_t kBmpType = 0x4D42;  // "BM"
constexpr size_t kKehRingSize = 4096;
constexpr size_t kSlack = 16;  // every pixel buffer ends with this many zero bytes

uint16_t ReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Folds only kind to lower case, so want must be given in lower case. Both strings must end
// together: neither "bm" nor "bmpx" matches "bmp".
bool KindIs(const char* kind, const char* want) {
    for (; *kind && *want; ++kind, ++want) {
        char c = *kind >= 'A' && *kind <= 'Z' ? static_cast<char>(*kind - 'A' + 'a') : *kind;
        if (c != *want) return false;
    }
    return *kind == '\0' && *want == '\0';
}

// The bytes come from malloc or from the archive's Load and are released with free, so a plain
// unique_ptr with delete would not do.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using FileBytes = std::unique_ptr<uint8_t, FreeDeleter>;

// The whole entry or disk file; 1 (reported by the archive or file layer) or 5 on failure.
int ReadWholeFile(KezArc* archive, const char* name, FileBytes* bytes, size_t* size) {
    if (archive) {
        int64_t entrySize = archive->GetSize(name);
        void* block = nullptr;
        if (entrySize < 0 || !archive->Load(name, &block, 0, 0)) return CCGDat::kLoadError;
        bytes->reset(static_cast<uint8_t*>(block));
        *size = static_cast<size_t>(entrySize);
        return CCGDat::kOk;
    }
    CKezExtLib file;
    if (!file.Open(name, CKezExtLib::kRead)) return CCGDat::kLoadError;
    int32_t fileSize = file.GetSize();
    if (fileSize < 0) return CCGDat::kLoadError;
    // An empty file still asks for one byte, because malloc(0) may return null and would pass for
    // a lack of memory.
    bytes->reset(static_cast<uint8_t*>(std::malloc(fileSize ? static_cast<size_t>(fileSize) : 1)));
    if (!*bytes) return CCGDat::kNoMemory;
    if (!file.Read(bytes->get(), static_cast<uint32_t>(fileSize))) return CCGDat::kLoadError;
    *size = static_cast<size_t>(fileSize);
    return CCGDat::kOk;
}

}  // namespace

void CCGDat::Reset() {
    Free();
    fileHeader_ = {};
    infoHeader_ = {};
    pitch_ = 0;
    std::memset(palette_, 0, sizeof palette_);
    paletteCount_ = 0;
    kind_ = kBmp;
    std::memset(sourceHeader_, 0, sizeof sourceHeader_);
}

// Drops the pixels alone; headers, pitch and palette keep describing them until Reset.
void CCGDat::Free() {
    pixels_.reset();
}

int CCGDat::AllocatePixels(size_t n) {
    // The trailing parentheses zero the whole array, slack included. Even n == 0 gives a non-null
    // buffer, so null means only that the allocation failed.
    pixels_.reset(new (std::nothrow) uint8_t[n + kSlack]());
    return pixels_ != nullptr;
}

// Fills in BMP headers for the formats that carry none, refusing sizes their 32-bit fields can't
// hold. A 3x2 image at 16 bits with stride 8 gets sizeImage 16 and a file size of 54 + 16 = 70.
int CCGDat::DescribeMadeUp(uint32_t width, uint32_t height, uint32_t bitCount, uint64_t stride) {
    if (width > INT32_MAX || height > INT32_MAX || stride > UINT32_MAX) return 0;
    uint64_t image = uint64_t{height} * stride;
    if (image > UINT32_MAX - kMadeUpOffBits) return 0;
    fileHeader_ = {};
    fileHeader_.type = kBmpType;
    fileHeader_.size = static_cast<uint32_t>(kMadeUpOffBits + image);
    fileHeader_.offBits = kMadeUpOffBits;
    infoHeader_ = {};
    infoHeader_.size = kBmpInfoHeaderSize;
    infoHeader_.width = static_cast<int32_t>(width);
    infoHeader_.height = static_cast<int32_t>(height);
    infoHeader_.planes = 1;
    infoHeader_.bitCount = static_cast<uint16_t>(bitCount);
    infoHeader_.sizeImage = static_cast<uint32_t>(image);
    return 1;
}

int CCGDat::Load(KezArc* archive, const char* name) {
    Reset();
    if (!name) name = "";
    FileBytes bytes;
    size_t size = 0;
    int code = ReadWholeFile(archive, name, &bytes, &size);
    if (code == kOk) {
        // The kind starts behind the first dot, so "a.b.bmp" has the kind "b.bmp" and ends as
        // kUnknownKind.
        const char* dot = std::strchr(name, '.');
        const char* kind = dot ? dot + 1 : "";
        if (KindIs(kind, "bmp"))
            code = LoadBmp(bytes.get(), size);
        else if (KindIs(kind, "keh"))
            code = LoadKeh(bytes.get(), size);
        else if (KindIs(kind, "tga"))
            code = LoadTga(bytes.get(), size);
        else
            code = kUnknownKind;
    }
    if (code != kOk) {
        Reset();
        char text[64];
        GetErrorString(code, text, sizeof text);
        KezErrorReportF(kSource, __LINE__, "ファイル[ %s ]:%s\n", name, text);
    }
    return code;
}

int CCGDat::LoadKeh(const uint8_t* data, size_t size) {
    return Finish(DecodeKeh(data, size));
}
int CCGDat::LoadBmp(const uint8_t* data, size_t size) {
    return Finish(DecodeBmp(data, size));
}
int CCGDat::LoadTga(const uint8_t* data, size_t size) {
    return Finish(DecodeTga(data, size));
}

int CCGDat::Finish(int code) {
    if (code != kOk) Reset();
    return code;
}

// Unpacks KEH data: each flag byte governs up to eight 16-bit words, lowest bit first. A clear bit
// makes the word a pixel; a set bit makes it a copy from the ring of the last 4096 pixels.
int CCGDat::DecodeKeh(const uint8_t* data, size_t size) {
    Reset();
    if (!data || size < kKehHeaderSize) return kBadFormat;
    std::memcpy(sourceHeader_, data, kKehHeaderSize);
    if (std::memcmp(data, "KEH0", 4) != 0 || ReadLe32(data + 4) != 1) return kBadFormat;
    uint32_t width = ReadLe32(data + 16);
    uint32_t height = ReadLe32(data + 20);
    uint64_t n = uint64_t{width} * height;
    // Each input bit yields at most one pixel (a flag bit and a 16-bit word make up to 17), so a
    // count beyond that is a damaged header; checking it first keeps the allocation in proportion
    // to the data.
    if (n == 0 || n > (size - kKehHeaderSize) * 8) return kBadFormat;
    if (!DescribeMadeUp(width, height, 16, (2 * uint64_t{width} + 3) & ~uint64_t{3})) return kBadFormat;
    if (!AllocatePixels(static_cast<size_t>(2 * n))) return kNoMemory;

    // Zeroed, so a copy from positions not yet written yields zero pixels instead of stray memory.
    uint16_t ring[kKehRingSize] = {};
    size_t r = 0;
    uint8_t* out = pixels_.get();
    size_t produced = 0;
    const uint8_t* in = data + kKehHeaderSize;
    const uint8_t* end = data + size;
    // Every pixel goes to both the output and the ring, since later copies may refer to it. The
    // mask wraps r correctly only while kKehRingSize is a power of two.
    auto put = [&](uint16_t pixel) {
        std::memcpy(out + 2 * produced, &pixel, 2);
        ++produced;
        ring[r] = pixel;
        r = (r + 1) & (kKehRingSize - 1);
    };
    while (produced < n) {
        if (in == end) return kBadFormat;
        unsigned flags = *in++;
        // Stops at the last pixel even inside a flag byte; leftover flag bits and input bytes are
        // ignored.
        for (int bit = 0; bit < 8 && produced < n; ++bit) {
            if (end - in < 2) return kBadFormat;
            uint16_t word = ReadLe16(in);
            in += 2;
            if (!(flags >> bit & 1)) {
                put(word);
                continue;
            }
            // The upper 12 bits are an absolute ring position, not a distance back, and the lower
            // 4 hold the length less 2. The word 0x0053 copies 5 pixels from position 5; the
            // longest copy is 17.
            size_t s = word >> 4;
            uint64_t length = (word & 15u) + 2;
            // Cuts a copy that would run past the image, which keeps put inside the allocated
            // pixels.
            if (length > n - produced) length = n - produced;
            // One pixel at a time: the copy may read what it has itself just written.
            for (uint64_t k = 0; k < length; ++k) {
                // With s one behind r, each step reads the pixel just put, so a length of 5
                // repeats the last pixel five times.
                put(ring[s]);
                s = (s + 1) & (kKehRingSize - 1);
            }
        }
    }
    // Rows lie packed in the buffer: width 3 gives a pitch of 6, although sizeImage was computed
    // from the padded stride of 8. Walk the rows by pitch_, not by sizeImage.
    pitch_ = 2 * size_t{width};
    kind_ = kKeh;
    return kOk;
}

// Takes uncompressed 8-bit and 24-bit images, keeping the headers as stored. Rows are turned over
// while copying, so the first row of pixels_ is the top one, and they keep their padding to four
// bytes.
int CCGDat::DecodeBmp(const uint8_t* data, size_t size) {
    Reset();
    if (!data || size < kBmpFileHeaderSize + kBmpInfoHeaderSize) return kBadFormat;
    fileHeader_.type = ReadLe16(data);
    fileHeader_.size = ReadLe32(data + 2);
    fileHeader_.reserved1 = ReadLe16(data + 6);
    fileHeader_.reserved2 = ReadLe16(data + 8);
    fileHeader_.offBits = ReadLe32(data + 10);
    if (fileHeader_.type != kBmpType) return kBadFormat;
    const uint8_t* info = data + kBmpFileHeaderSize;
    infoHeader_.size = ReadLe32(info);
    infoHeader_.width = static_cast<int32_t>(ReadLe32(info + 4));
    infoHeader_.height = static_cast<int32_t>(ReadLe32(info + 8));
    infoHeader_.planes = ReadLe16(info + 12);
    infoHeader_.bitCount = ReadLe16(info + 14);
    infoHeader_.compression = ReadLe32(info + 16);
    infoHeader_.sizeImage = ReadLe32(info + 20);
    infoHeader_.xPelsPerMeter = static_cast<int32_t>(ReadLe32(info + 24));
    infoHeader_.yPelsPerMeter = static_cast<int32_t>(ReadLe32(info + 28));
    infoHeader_.clrUsed = ReadLe32(info + 32);
    infoHeader_.clrImportant = ReadLe32(info + 36);

    // Older 12-byte headers lay their fields out differently; later ones only add fields, and
    // their palette starts behind them.
    if (infoHeader_.size < kBmpInfoHeaderSize || infoHeader_.size > size - kBmpFileHeaderSize)
        return kBadFormat;
    if (infoHeader_.bitCount != 8 && infoHeader_.bitCount != 24) return kBadBitCount;
    // Compressed pixels would be read as raw rows; a negative height (rows stored top down)
    // would leave the image without pixels.
    if (infoHeader_.compression != 0 || infoHeader_.width < 0 || infoHeader_.height < 0) return kBadFormat;
    // Rows without pixels: nothing to copy, but every reader of the image would walk them all.
    if (infoHeader_.width == 0 && infoHeader_.height != 0) return kBadFormat;

    // A clrUsed of 0 stands for the full 256 colours at 8 bits and for no palette at 24.
    uint32_t colours = infoHeader_.clrUsed ? infoHeader_.clrUsed : infoHeader_.bitCount == 8 ? 256 : 0;
    uint64_t paletteStart = kBmpFileHeaderSize + uint64_t{infoHeader_.size};
    // Must come before the loop, which writes palette_ and reads data unchecked. With a 40-byte
    // info header, 256 colours need 54 + 1024 = 1078 bytes.
    if (colours > 256 || paletteStart + uint64_t{colours} * 4 > size) return kBadFormat;
    for (uint32_t i = 0; i < colours; ++i) {
        const uint8_t* p = data + paletteStart + 4 * size_t{i};
        palette_[i] = {p[0], p[1], p[2], p[3]};
    }
    paletteCount_ = static_cast<int32_t>(colours);

    uint64_t width = static_cast<uint64_t>(infoHeader_.width);
    uint64_t height = static_cast<uint64_t>(infoHeader_.height);
    // Rounds up to a multiple of four: 5 pixels at 24 bits take 15 bytes and get a stride of 16.
    uint64_t stride = (infoHeader_.bitCount / 8 * width + 3) & ~uint64_t{3};
    uint64_t rows = height * stride;
    // Height and width are below 2^31 here, so neither the product nor the sum can overflow 64
    // bits.
    if (uint64_t{fileHeader_.offBits} + rows > size) return kBadFormat;
    if (!AllocatePixels(static_cast<size_t>(rows))) return kNoMemory;
    for (uint64_t i = 0; i < height; ++i)
        std::memcpy(pixels_.get() + i * stride, data + fileHeader_.offBits + (height - 1 - i) * stride,
                    static_cast<size_t>(stride));
    pitch_ = static_cast<size_t>(stride);
    kind_ = kBmp;
    return kOk;
}

// Takes only width and height from the header and reads what follows it as 32-bit pixels, bottom
// row first. The other header fields are kept in sourceHeader_ but not checked. Four-byte pixels
// need no row padding.
int CCGDat::DecodeTga(const uint8_t* data, size_t size) {
    Reset();
    if (!data || size < kTgaHeaderSize) return kBadFormat;
    std::memcpy(sourceHeader_, data, kTgaHeaderSize);
    uint32_t width = ReadLe16(data + 12);
    uint32_t height = ReadLe16(data + 14);
    uint64_t stride = 4 * uint64_t{width};
    uint64_t rows = stride * height;
    if (kTgaHeaderSize + rows > size) return kBadFormat;
    // Both sides fit in 16 bits, yet their product can still exceed the 32-bit size fields, which
    // is refused here.
    if (!DescribeMadeUp(width, height, 32, stride)) return kBadFormat;
    if (!AllocatePixels(static_cast<size_t>(rows))) return kNoMemory;
    for (uint64_t i = 0; i < height; ++i)
        std::memcpy(pixels_.get() + i * stride, data + kTgaHeaderSize + (height - 1 - i) * stride,
                    static_cast<size_t>(stride));
    pitch_ = static_cast<size_t>(stride);
    kind_ = kTga;
    return kOk;
}

int CCGDat::GetErrorString(int code, char* text, size_t capacity) {
    if (!text || capacity == 0) return 0;
    // Emptied before the code is checked, so an unknown code still leaves a terminated string.
    text[0] = '\0';
    if (code < 0 || code > kUnknownError) return 0;
    return static_cast<int>(KezCopyText(text, capacity, kResultTexts[code]));
}
