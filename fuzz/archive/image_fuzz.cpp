// Images are outside input: any bytes either decode to an image that lies within its buffer and
// agrees with its headers, or are refused with a code. Built once per format (FUZZ_IMAGE_KIND).
#include <cstring>
#include <vector>

#include "kezlib/CCGDat.h"
#include "tools/kezpack/KehEncoder.h"

#define FUZZ_CHECK(cond)               \
    do {                               \
        if (!(cond)) __builtin_trap(); \
    } while (0)

namespace {

// Reads every byte of the rows, so a buffer shorter than its description is caught.
uint32_t TouchRows(const CCGDat& image, size_t rowBytes) {
    uint32_t sum = 0;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (size_t i = 0; i < rowBytes; ++i) sum += image.GetPixels()[y * image.GetPitch() + i];
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CCGDat image;
#if FUZZ_IMAGE_KIND == 1
    int code = image.LoadKeh(data, size);
#elif FUZZ_IMAGE_KIND == 0
    int code = image.LoadBmp(data, size);
#else
    int code = image.LoadTga(data, size);
#endif
    if (code != CCGDat::kOk) {
        FUZZ_CHECK(code == CCGDat::kBadFormat || code == CCGDat::kBadBitCount || code == CCGDat::kNoMemory);
        FUZZ_CHECK(image.GetPixels() == nullptr);
        return 0;
    }
    const KezBitmapInfoHeader& info = image.GetInfoHeader();
    FUZZ_CHECK(image.GetPixels() != nullptr && info.width >= 0 && info.height >= 0);
    size_t rowBytes = static_cast<size_t>(info.width) * (info.bitCount / 8);
    FUZZ_CHECK(image.GetPitch() >= rowBytes);
    volatile uint32_t sink = TouchRows(image, rowBytes);
    (void)sink;

#if FUZZ_IMAGE_KIND == 1
    // What decodes, encoded again by the packer, decodes to the same pixels.
    FUZZ_CHECK(image.GetKind() == CCGDat::kKeh && image.GetPitch() == rowBytes);
    size_t n = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
    std::vector<uint16_t> pixels(n);
    std::memcpy(pixels.data(), image.GetPixels(), 2 * n);
    std::vector<uint8_t> again = kezpack::EncodeKeh(static_cast<uint32_t>(info.width),
                                                    static_cast<uint32_t>(info.height), pixels.data());
    CCGDat second;
    FUZZ_CHECK(second.LoadKeh(again.data(), again.size()) == CCGDat::kOk);
    FUZZ_CHECK(std::memcmp(second.GetPixels(), pixels.data(), 2 * n) == 0);
#endif
    return 0;
}
