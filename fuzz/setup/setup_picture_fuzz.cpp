// The launcher's picture: BMP files of any content, as the dialog would get them.
#include <cstdint>
#include <string>

#include "fuzz/save/FuzzDir.h"
#include "platform/plat_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::Bitmap bitmap;
    std::string why;
    if (plat::DecodeBitmap(data, size, &bitmap, &why)) {
        FUZZ_CHECK(bitmap.width > 0 && bitmap.width <= plat::kBitmapMaxSide);
        FUZZ_CHECK(bitmap.height > 0 && bitmap.height <= plat::kBitmapMaxSide);
        FUZZ_CHECK(bitmap.pixels.size() ==
                   static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
    } else {
        FUZZ_CHECK(!why.empty() && bitmap.pixels.empty() && bitmap.width == 0);
    }
    return 0;
}
