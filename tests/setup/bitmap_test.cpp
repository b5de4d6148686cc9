// Bitmap files for the launcher's picture.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/plat_bitmap.h"
#include "setup/SetupFixture.h"

namespace setuptest {
namespace {

// Checks the bitmap reader on files built in memory and on disk. BitmapBytes supplies sound
// pictures, and Put32 overwrites a header field in place, low byte first, to spoil one. A refusal
// must give a reason and leave the bitmap empty, even if it held something before.
void Put32(std::string& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST(Bitmap, DecodesBottomUpAndTopDownRowsTheSame) {
    for (bool topDown : {false, true}) {
        std::string bytes = BitmapBytes(3, 2, topDown);
        plat::Bitmap bitmap;
        std::string why;
        ASSERT_TRUE(plat::DecodeBitmap(bytes.data(), bytes.size(), &bitmap, &why)) << why;
        EXPECT_EQ(bitmap.width, 3);
        EXPECT_EQ(bitmap.height, 2);
        // Pixels come out as alpha, red, green, blue with the top row first, whatever the file's
        // order: 0xFF020107 is x 2, y 1.
        EXPECT_EQ(bitmap.pixels, (std::vector<uint32_t>{0xFF000007, 0xFF010007, 0xFF020007, 0xFF000107,
                                                        0xFF010107, 0xFF020107}));
    }
}

TEST(Bitmap, RefusesWhatItCannotShowWithAReason) {
    const std::string good = BitmapBytes(3, 2);
    // The last three cases start as good copies and are spoiled by index below, so the order of
    // this list matters.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a bitmap", "GIF89a" + std::string(40, '\0')},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the pixels", good.substr(0, 60)},
        {"no width", good},
        {"too wide", good},
        {"too tall upside down", good},
    };
    // The width is at byte 18 of the file and the height at byte 22.
    Put32(cases[4].bytes, 18, 0);
    Put32(cases[5].bytes, 18, plat::kBitmapMaxSide + 1);
    // A top-down height is negative, and the limit has to hold for its size as well.
    Put32(cases[6].bytes, 22, -(plat::kBitmapMaxSide + 1));
    for (Case& c : cases) {
        plat::Bitmap bitmap;
        // Set beforehand so that the 0 below proves the decoder cleared it.
        bitmap.width = 9;
        std::string why;
        EXPECT_FALSE(plat::DecodeBitmap(c.bytes.data(), c.bytes.size(), &bitmap, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(bitmap.width, 0) << c.what;
        EXPECT_TRUE(bitmap.pixels.empty()) << c.what;
    }
}

TEST(Bitmap, LoadsFilesButNoFifoInTheirPlace) {
    testkit::TempDir dir;
    testkit::WriteFileText("p.bmp", BitmapBytes(2, 2));
    plat::Bitmap bitmap;
    std::string why;
    EXPECT_TRUE(plat::LoadBitmapFile("p.bmp", &bitmap, &why));
    EXPECT_EQ(bitmap.pixels.size(), 4u);
    EXPECT_FALSE(plat::LoadBitmapFile("missing.bmp", &bitmap, &why));
    EXPECT_EQ(why, "No such file or directory");
    // Opening a FIFO for reading normally blocks until somebody writes, and nobody does here, so a
    // plain open would hang the test.
    ASSERT_EQ(mkfifo("fifo.bmp", 0600), 0);
    EXPECT_FALSE(plat::LoadBitmapFile("fifo.bmp", &bitmap, &why));
    // The bitmap still served the good file at first, so its four pixels must be gone by now.
    EXPECT_TRUE(bitmap.pixels.empty());
}

}  // namespace
}  // namespace setuptest
