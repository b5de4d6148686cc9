// Tile maps are outside input: any bytes either load as a map or are refused, and a map that loads
// draws flat, stretched and warped over any rows without reading past its cells.
#include <cstddef>
#include <cstdint>

#include "fuzz/save/FuzzDir.h"
#include "src/base/CTilePattern.h"
#include "src/base/GrpSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzDir();
    static const int buffer = GrpAllocOrderBuffer(GRP_ORDER_START_CAPACITY);
    FUZZ_CHECK(buffer == 1);
    PutFuzzFile("map.pat", data, size);
    CTilePattern map;
    if (!map.Load(nullptr, "map.pat")) {
        FUZZ_CHECK(!map.IsLoaded() && map.GetCellCount() == 0);
        return 0;
    }
    FUZZ_CHECK(size >= 16 + 2 * static_cast<size_t>(map.GetCellCount()));
    // The row arguments come from the input's own header bytes, so odd and huge values are tried.
    const int firstRow = size > 1 ? (data[0] | data[1] << 8) - 0x8000 : 0;
    const int rows = size > 3 ? (data[2] | data[3] << 8) - 0x8000 : 0;
    const int skip = map.GetCellCount() > 0 ? map.GetCells()[0] : kTileNoSkip;
    for (int pass = 0; pass < 2; ++pass) {
        GrpResetOrder();
        map.Draw(0, 0, 1, 128, 0, pass ? firstRow : 0, pass ? rows : 0, skip);
        const KezRect dest{0, 0, 640, 480};
        map.DrawStretched(&dest, 1, 128, 0, pass ? firstRow : 0, pass ? rows : 0, kTileNoSkip);
        const float x[4] = {0, 640, 640, 0}, y[4] = {0, 0, 480, 480};
        map.DrawWarped(x, y, 1, 128, 0, kTileNoSkip);
        FUZZ_CHECK(GrpDrawLog().size() <= 3 * static_cast<size_t>(map.GetCellCount()));
    }
    return 0;
}
