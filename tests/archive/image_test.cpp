/*
 * Checks how CCGDat decodes KEH, BMP and TGA images, mostly from files built in memory whose
 * pixels are known. Keh joins a header to a hand-written stream of literals and copies, LoadKeh
 * and LoadBmp hand the bytes to the decoder, and Pixels16 reads 16-bit results back. Variants runs
 * altered copies of one good file and ties each to the code it must give. The last tests go
 * through Load, which picks the decoder from the file name, reads from an archive or the disk, and
 * reports failures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/ArchiveFixture.h"
#include "testkit/ReportFixture.h"
#include "kezlib/CCGDat.h"
#include "kezlib/KezArc.h"
#include "tools/kezpack/ImageFiles.h"
#include "tools/kezpack/KehEncoder.h"

namespace {

using archivetest::PutLe32;
using kezpack::Rgb;

// The size in the header is not compared with the stream, so a test can declare more or fewer
// pixels than its items produce.
std::vector<uint8_t> Keh(uint32_t w, uint32_t h, const kezpack::KehStreamWriter& stream) {
    std::vector<uint8_t> file = kezpack::MakeKehHeader(w, h);
    file.insert(file.end(), stream.Bytes().begin(), stream.Bytes().end());
    return file;
}

// Takes the rows as one packed run of words, which holds for KEH images because their pitch is
// twice the width without padding. The image must have loaded, since a failed one has no pixels to
// copy.
std::vector<uint16_t> Pixels16(const CCGDat& image) {
    size_t n = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    std::vector<uint16_t> out(n);
    std::memcpy(out.data(), image.GetPixels(), 2 * n);
    return out;
}

// Returns the decoder's code, 0 for success; the buffer is exactly as long as the file, with
// nothing extra behind it.
int LoadKeh(CCGDat& image, const std::vector<uint8_t>& file) {
    return image.LoadKeh(file.data(), file.size());
}
int LoadBmp(CCGDat& image, const std::vector<uint8_t>& file) {
    return image.LoadBmp(file.data(), file.size());
}

TEST(KehTest, LiteralsReproduceTheirWordsAndTheHeaderIsMadeUp) {
    // 3 x 1 decodes three pixels and stops inside the first flag group; nothing behind is needed.
    kezpack::KehStreamWriter stream;
    for (uint16_t p : {0xF800, 0x07E0, 0x001F}) stream.Literal(p);
    std::vector<uint8_t> file = Keh(3, 1, stream);
    // One flag byte serves up to eight items, so three literals take 1 + 3 x 2 bytes behind the
    // 68-byte header.
    ASSERT_EQ(file.size(), 68u + 1 + 6);
    CCGDat image;
    ASSERT_EQ(LoadKeh(image, file), 0);
    EXPECT_EQ(Pixels16(image), (std::vector<uint16_t>{0xF800, 0x07E0, 0x001F}));
    EXPECT_EQ(image.GetPitch(), 6u);
    const KezBitmapInfoHeader& info = image.GetInfoHeader();
    EXPECT_EQ(info.size, 40u);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 1);
    EXPECT_EQ(info.planes, 1);
    EXPECT_EQ(info.bitCount, 16);
    EXPECT_EQ(info.sizeImage, 8u);  // rows described padded to 4 bytes
    EXPECT_EQ(image.GetFileHeader().type, 0x4D42);
    EXPECT_EQ(image.GetFileHeader().offBits, 54u);
    // 54 bytes of headers plus the padded 8. The pixels in memory stay packed at 6 bytes a row, so
    // sizeImage is not pitch times height here.
    EXPECT_EQ(image.GetFileHeader().size, 62u);
    EXPECT_EQ(image.GetKind(), CCGDat::kKeh);
    EXPECT_EQ(image.GetPaletteCount(), 0);
    EXPECT_EQ(std::memcmp(image.GetSourceHeader(), file.data(), 68), 0);
    // The buffer ends in zeroed slack.
    for (int i = 6; i < 6 + 16; ++i) EXPECT_EQ(image.GetPixels()[i], 0) << i;

    // 37 literals fill four flag groups and five items of a fifth, so the decoder has to fetch new
    // flag bytes and stop partway through a group.
    std::vector<uint16_t> words(37);
    for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(i * 0x0F0F + 1);
    CCGDat grid;
    ASSERT_EQ(LoadKeh(grid, kezpack::EncodeKeh(37, 1, words.data(), kezpack::KehPacking::kLiterals)), 0);
    EXPECT_EQ(Pixels16(grid), words);
}

TEST(KehTest, CopiesReadTheRingAsItIsBeingWritten) {
    struct Case {
        const char* what;
        uint32_t width;
        std::vector<uint16_t> expected;
        void (*items)(kezpack::KehStreamWriter&);
    };
    const Case cases[] = {
        {"one behind repeats the last pixel 17 times", 19,
         [] {
             std::vector<uint16_t> v{0x1111, 0x2222};
             v.insert(v.end(), 17, 0x2222);
             return v;
         }(),
         [](kezpack::KehStreamWriter& s) {
             // Copy takes a ring position and a length. Position 1 holds 0x2222 and writing goes
             // on at 2, so each copied pixel reads the one written just before it. Fetching all 17
             // source words first would give zeros after the first.
             s.Literal(0x1111);
             s.Literal(0x2222);
             s.Copy(1, 17);
         }},
        {"two behind alternates",
         8,
         {0xA, 0xB, 0xA, 0xB, 0xA, 0xB, 0xA, 0xB},
         [](kezpack::KehStreamWriter& s) {
             // Reading starts at 0 and writing at 2. The first two pixels come from the literals,
             // the other four from what this same copy has written.
             s.Literal(0xA);
             s.Literal(0xB);
             s.Copy(0, 6);
         }},
        {"unwritten positions are zero",
         4,
         {0, 0, 0, 0x7777},
         [](kezpack::KehStreamWriter& s) {
             // Nothing has been written at 100 to 102, so the ring must start out zeroed for the
             // result to be defined.
             s.Copy(100, 3);
             s.Literal(0x7777);
         }},
        {"a copy cut off at the last pixel",
         5,
         {0x5, 0x5, 0x5, 0x5, 0x5},
         [](kezpack::KehStreamWriter& s) {
             // Only four of the 17 pixels fit behind the literal. The decoder stops at the fifth
             // pixel and still reports success.
             s.Literal(0x5);
             s.Copy(0, 17);
         }},
        {"flag groups past the first",
         11,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9},
         [](kezpack::KehStreamWriter& s) {
             // Eight literals use up the first flag byte; the ninth and the copy need a second
             // one. Positions 7 and 8 hold the values 8 and 9.
             for (uint16_t p = 1; p <= 9; ++p) s.Literal(p);
             s.Copy(7, 2);
         }},
    };
    for (const Case& c : cases) {
        kezpack::KehStreamWriter s;
        c.items(s);
        CCGDat image;
        ASSERT_EQ(LoadKeh(image, Keh(c.width, 1, s)), 0) << c.what;
        EXPECT_EQ(Pixels16(image), c.expected) << c.what;
    }
}

TEST(KehTest, RingPositionsWrapAround) {
    // 4100 literals leave the write position at 4; a copy from 4094 reads 4094, 4095, then 0..3,
    // which by then hold pixels 4096..4099.
    kezpack::KehStreamWriter s;
    std::vector<uint16_t> expected;
    // Pixel i has the value i + 1, so no pixel is zero and a read from an unwritten position would
    // be noticed.
    for (uint32_t i = 0; i < 4100; ++i) {
        s.Literal(static_cast<uint16_t>(i + 1));
        expected.push_back(static_cast<uint16_t>(i + 1));
    }
    s.Copy(4094, 6);
    for (uint32_t i : {4094u, 4095u, 4096u, 4097u, 4098u, 4099u})
        expected.push_back(static_cast<uint16_t>(i + 1));
    // Distance 4096: the pixel just about to be overwritten.
    s.Copy(10, 2);
    uint16_t tenth = expected[10], eleventh = expected[11];
    expected.push_back(tenth);
    expected.push_back(eleventh);
    CCGDat image;
    ASSERT_EQ(LoadKeh(image, Keh(4108, 1, s)), 0);
    EXPECT_EQ(Pixels16(image), expected);
}

TEST(KehTest, EncoderRoundTripsAndCompresses) {
    // Runs longer than the ring, a gradient, repeated rows and noise.
    const uint32_t w = 160, h = 120;
    std::vector<uint16_t> pixels(w * h);
    // The fixed seed gives the same picture on every run. The upper 16 bits are used below because
    // the low bits of such a generator repeat after a short period.
    uint32_t noise = 12345;
    // 40 rows of zeros make 6400 pixels, more than the 4096 of the ring. Rows 80 to 99 repeat
    // those 20 rows earlier, a distance of 3200 pixels, which is still within reach of a copy. The
    // last 20 rows hardly compress.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint16_t& p = pixels[y * w + x];
            if (y < 40)
                p = 0;
            else if (y < 80)
                p = static_cast<uint16_t>((x / 5) << 11 | (y & 63) << 5);
            else if (y < 100)
                p = pixels[(y - 20) * w + x];
            else
                p = static_cast<uint16_t>((noise = noise * 1103515245u + 12345u) >> 16);
        }
    std::vector<uint8_t> ring = kezpack::EncodeKeh(w, h, pixels.data());
    std::vector<uint8_t> literal = kezpack::EncodeKeh(w, h, pixels.data(), kezpack::KehPacking::kLiterals);
    CCGDat image;
    ASSERT_EQ(LoadKeh(image, ring), 0);
    EXPECT_EQ(Pixels16(image), pixels);
    // With a flag byte for every eight words, 19200 literals come to 68 + 2400 + 38400 = 40868
    // bytes, so the packed file has to stay below 20434.
    EXPECT_LT(ring.size(), literal.size() / 2);
}

// Copies of one good file, each changed in one way, and the code the decoder must give for each.
class Variants {
public:
    explicit Variants(std::vector<uint8_t> good) : good_(std::move(good)) {}
    // Each change works on its own copy of the good file, so damage does not add up from case to
    // case.
    template <class Change>
    void Add(const char* what, int code, Change change) {
        std::vector<uint8_t> bytes = good_;
        change(bytes);
        cases_.push_back({what, std::move(bytes), code});
    }
    // For a file built separately. Given a vector, overload resolution prefers this function to
    // the template, which would try to call the vector.
    void Add(const char* what, int code, std::vector<uint8_t> bytes) {
        cases_.push_back({what, std::move(bytes), code});
    }
    // A failed decode leaves the object without pixels; a good one always has some.
    void Expect(int (CCGDat::*decode)(const uint8_t*, size_t)) const {
        for (const Case& c : cases_) {
            CCGDat image;
            EXPECT_EQ((image.*decode)(c.bytes.data(), c.bytes.size()), c.code) << c.what;
            EXPECT_EQ(image.GetPixels() == nullptr, c.code != 0) << c.what;
        }
    }

private:
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    };
    std::vector<uint8_t> good_;
    std::vector<Case> cases_;
};

using Bytes = std::vector<uint8_t>;

TEST(KehTest, DamagedFilesFailWithoutReadingPastTheirEnd) {
    kezpack::KehStreamWriter s;
    for (int i = 0; i < 20; ++i) s.Literal(static_cast<uint16_t>(i));
    // 4 x 5 needs exactly the 20 literals, so any byte missing from the stream is missed by the
    // decoder.
    Variants v(Keh(4, 5, s));
    v.Add("intact", 0, [](Bytes&) {});
    v.Add("magic", 3, [](Bytes& b) { b[3] = '1'; });
    v.Add("version 2", 3, [](Bytes& b) { PutLe32(b, 4, 2); });
    v.Add("header cut short", 3, [](Bytes& b) { b.resize(67); });
    v.Add("no stream at all", 3, [](Bytes& b) { b.resize(68); });
    v.Add("stream ends inside a word", 3, [](Bytes& b) { b.pop_back(); });
    // The 20 literals fall into groups of 8, 8 and 4. Cutting four words and their flag byte
    // leaves 16 pixels and a stream that ends cleanly between groups.
    v.Add("stream ends before a flag byte", 3, [](Bytes& b) { b.resize(b.size() - 2 * 4 - 1); });
    v.Add("width 0", 3, [](Bytes& b) { PutLe32(b, 16, 0); });
    v.Add("height 0", 3, [](Bytes& b) { PutLe32(b, 20, 0); });
    // Far more pixels than the stream could hold, and a product that wraps 32 bits.
    v.Add("65536 x 65536", 3, [](Bytes& b) {
        // The product is 2^32, which is 0 in 32 bits and would pass for an image that needs no
        // data.
        PutLe32(b, 16, 0x10000);
        PutLe32(b, 20, 0x10000);
    });
    // 4 x 100000 pixels against a stream of 3 + 40 = 43 bytes.
    v.Add("larger than the stream can hold", 3, [](Bytes& b) { PutLe32(b, 20, 100000); });
    v.Expect(&CCGDat::LoadKeh);
}

// Row y of a 24-bit test picture: colours that tell rows, columns and channels apart.
Rgb Colour(uint32_t x, uint32_t y) {
    // Blue wraps once x + y exceeds 55; the small picture below stays far from that.
    return {static_cast<uint8_t>(10 + x), static_cast<uint8_t>(100 + y), static_cast<uint8_t>(200 + x + y)};
}

TEST(BmpTest, TwentyFourBitRowsComeTopDownWithTheirPadding) {
    const uint32_t w = 3, h = 2;
    std::vector<Rgb> pixels;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) pixels.push_back(Colour(x, y));
    std::vector<uint8_t> file = kezpack::EncodeBmp24(w, h, pixels.data());
    CCGDat image;
    ASSERT_EQ(LoadBmp(image, file), 0);
    EXPECT_EQ(image.GetBitCount(), 24);
    EXPECT_EQ(image.GetPitch(), 12u);  // 9 bytes of pixels and 3 of padding
    EXPECT_EQ(image.GetKind(), CCGDat::kBmp);
    const uint8_t* p = image.GetPixels();
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Rows are 12 bytes apart, not 9, and each pixel is stored as blue, green, red.
            const uint8_t* px = p + y * 12 + 3 * x;
            EXPECT_EQ((Rgb{px[2], px[1], px[0]}), Colour(x, y)) << x << "," << y;
        }
    // The buffer is a copy of the file's rows in the other order, padding included.
    EXPECT_EQ(std::memcmp(p, file.data() + 54 + 12, 12), 0);
    EXPECT_EQ(image.GetFileHeader().offBits, 54u);
}

TEST(BmpTest, EightBitKeepsIndicesAndThePalette) {
    const uint32_t w = 5, h = 3;  // rows of 5 indices padded to 8
    std::vector<uint8_t> indices(w * h);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 16);
    std::vector<Rgb> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back(
            {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i)});
    // A colour count of 0 in the header stands for the full 256 of an 8-bit image, while 16 is
    // taken as it is.
    for (uint32_t used : {0u, 16u}) {
        CCGDat image;
        ASSERT_EQ(LoadBmp(image, kezpack::EncodeBmp8(w, h, indices.data(), palette, used)), 0) << used;
        EXPECT_EQ(image.GetPaletteCount(), used ? 16 : 256);
        EXPECT_EQ(image.GetPitch(), 8u);
        // Only the five indices of each row are compared; the three padding bytes are skipped.
        for (uint32_t y = 0; y < h; ++y)
            EXPECT_EQ(std::memcmp(image.GetPixels() + y * 8, indices.data() + y * w, w), 0) << y;
        // Entry 7 is red 112, green 248, blue 7, so swapped channels would show.
        const KezPaletteEntry& e = image.GetPalette()[7];
        EXPECT_EQ((Rgb{e.red, e.green, e.blue}), palette[7]);
    }
}

TEST(BmpTest, OtherBitCountsAndDamagedHeadersFail) {
    std::vector<Rgb> pixels(4 * 4, Rgb{1, 2, 3});
    std::vector<uint8_t> rgba(4 * 4 * 4, 9);
    // Rows of 12 bytes make 48 bytes of pixels and a file of 102. Code 4 is for a bit count
    // without support, code 3 for a malformed file.
    Variants v(kezpack::EncodeBmp24(4, 4, pixels.data()));
    v.Add("32 bits", 4, kezpack::EncodeBmp32(4, 4, rgba.data()));
    v.Add("16 bits", 4, [](Bytes& b) { b[28] = 16; });
    v.Add("not BM", 3, [](Bytes& b) { b[1] = 'A'; });
    v.Add("shorter than its headers", 3, [](Bytes& b) { b.resize(53); });
    v.Add("last row cut short", 3, [](Bytes& b) { b.pop_back(); });
    // 0xFFFFFFF0 + 48 wraps to 32 in 32 bits, which would look like an end inside the file.
    v.Add("pixel offset past the end", 3, [](Bytes& b) { PutLe32(b, 10, 0xFFFFFFF0u); });
    // 0x40000000 x 24 bits is 6 x 2^32, so a row size worked out in 32 bits would be 0.
    v.Add("width too large for the data", 3, [](Bytes& b) { PutLe32(b, 18, 0x40000000); });
    v.Add("height too large for the data", 3, [](Bytes& b) { PutLe32(b, 22, 0x7FFFFFFF); });
    // BMP uses a negative height for rows stored top down; this reader refuses it.
    v.Add("negative height", 3, [](Bytes& b) { PutLe32(b, 22, static_cast<uint32_t>(-4)); });
    v.Add("width 0 with rows", 3, [](Bytes& b) {
        // Rows of width 0 take no bytes, so comparing sizes alone would accept any number of them.
        PutLe32(b, 18, 0);
        PutLe32(b, 22, 0x7FFFFFFF);
    });
    v.Add("negative width", 3, [](Bytes& b) { PutLe32(b, 18, static_cast<uint32_t>(-4)); });
    v.Add("run-length compressed", 3, [](Bytes& b) { PutLe32(b, 30, 1); });
    v.Add("more than 256 colours", 3, [](Bytes& b) { PutLe32(b, 46, 257); });
    // 200 entries of 4 bytes need 800, far more than the file has. The palette is checked even
    // though 24-bit pixels do not use one.
    v.Add("palette past the end", 3, [](Bytes& b) { PutLe32(b, 46, 200); });
    v.Add("12-byte header", 3, [](Bytes& b) { PutLe32(b, 14, 12); });
    // 14 + 0xFFFFFFFF wraps to 13, which would put the palette inside the file.
    v.Add("header size past the end", 3, [](Bytes& b) { PutLe32(b, 14, 0xFFFFFFFFu); });
    // Sizes the reader does not need are not held against the file.
    v.Add("file size 0", 0, [](Bytes& b) { PutLe32(b, 2, 0); });
    // Unlike in KEH, no rows is a success here, and Expect then wants a non-null pixel pointer
    // although there is nothing to read from it.
    v.Add("height 0", 0, [](Bytes& b) { PutLe32(b, 22, 0); });
    v.Expect(&CCGDat::LoadBmp);
}

TEST(BmpTest, PaletteFollowsALongerInfoHeader) {
    // A 124-byte header, as current writers make: the palette starts behind it, not at 54.
    std::vector<uint8_t> indices{0, 1, 1, 0};
    std::vector<uint8_t> v3 = kezpack::EncodeBmp8(2, 2, indices.data(), {{10, 20, 30}, {200, 100, 50}}, 2);
    std::vector<uint8_t> v5(v3.begin(), v3.begin() + 54);
    // The 84 added bytes are 0xCC, so a palette read from 54 would give 204 for every channel
    // instead of the colours tested below.
    v5.insert(v5.end(), 124 - 40, 0xCC);
    v5.insert(v5.end(), v3.begin() + 54, v3.end());
    PutLe32(v5, 14, 124);
    // The palette now starts at 14 + 124 = 138 and its two entries take 8 bytes, which puts the
    // pixels at 146.
    PutLe32(v5, 10, 54 + 84 + 8);
    CCGDat image;
    ASSERT_EQ(LoadBmp(image, v5), 0);
    EXPECT_EQ(image.GetPalette()[1].red, 200);
    EXPECT_EQ(image.GetPalette()[1].blue, 50);
    EXPECT_EQ(image.GetPixels()[1], 1);  // top row {0, 1}, padded to 4 bytes
    EXPECT_EQ(image.GetPixels()[4], 1);
}

TEST(TgaTest, ThirtyTwoBitRowsComeTopDown) {
    const uint8_t rgba[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<uint8_t> file = kezpack::EncodeTga32(2, 2, rgba);
    CCGDat image;
    ASSERT_EQ(image.LoadTga(file.data(), file.size()), 0);
    EXPECT_EQ(image.GetBitCount(), 32);
    EXPECT_EQ(image.GetPitch(), 8u);
    EXPECT_EQ(image.GetInfoHeader().sizeImage, 16u);
    EXPECT_EQ(image.GetKind(), CCGDat::kTga);
    // Red and blue trade places in each pixel while alpha stays fourth; the rows keep the order of
    // the input.
    const uint8_t bgra[] = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16};
    EXPECT_EQ(std::memcmp(image.GetPixels(), bgra, 16), 0);
    EXPECT_EQ(std::memcmp(image.GetSourceHeader(), file.data(), 18), 0);

    file.pop_back();
    // The object still holds the picture loaded above. The failed load must release it, not leave
    // old pixels beside an error code.
    EXPECT_EQ(image.LoadTga(file.data(), file.size()), 3);
    EXPECT_EQ(image.GetPixels(), nullptr);
    // One byte less than the 18-byte TGA header.
    EXPECT_EQ(image.LoadTga(file.data(), 17), 3);
}

TEST(ImageErrorTextTest, CodesHaveTheirTexts) {
    // In order: success, load error, save error, wrong data format, unsupported bit count, out of
    // memory, unknown file format, unknown error. The index is the code that the decoders return.
    const char* texts[] = {"正常終了",
                           "ファイルロードエラー",
                           "ファイルセーブエラー",
                           "データ形式が違います",
                           "サポート外のビット数です",
                           "メモリ確保エラー",
                           "未知のファイル形式です",
                           "未知のエラー"};
    char buffer[64];
    for (int code = 0; code < 8; ++code) {
        // The result is the length in bytes without the terminator, not the number of characters.
        EXPECT_EQ(CCGDat::GetErrorString(code, buffer, sizeof buffer),
                  static_cast<int>(std::strlen(texts[code])));
        EXPECT_STREQ(buffer, texts[code]);
    }
    // A code outside 0 to 7 gives an empty string and does not fall back to the last text.
    for (int code : {-1, 8}) {
        EXPECT_EQ(CCGDat::GetErrorString(code, buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
    // A short buffer gets whole characters only: 7 bytes hold two of the three-byte kana.
    EXPECT_EQ(CCGDat::GetErrorString(0, buffer, 7), 6);
    EXPECT_STREQ(buffer, "正常");
}

struct ImageLoadTest : testkit::ReportFixture {};

TEST_F(ImageLoadTest, LoadChoosesTheReaderByKindAndReportsEveryFailure) {
    std::vector<uint16_t> px(4, 0x1234);
    std::vector<uint8_t> keh = kezpack::EncodeKeh(2, 2, px.data());
    std::vector<Rgb> rgb(4, Rgb{9, 8, 7});
    std::vector<uint8_t> bmp = kezpack::EncodeBmp24(2, 2, rgb.data());
    std::vector<uint8_t> rgba(16, 1);
    std::vector<uint8_t> badMagic = keh;
    badMagic[0] = 'X';
    // The last three names hold good KEH data, so their refusal can come only from the name.
    archivetest::Write("Plink.kez", archivetest::Pack({{"logo00.keh", keh},
                                                       {"pic.bmp", bmp},
                                                       {"pic.tga", kezpack::EncodeTga32(2, 2, rgba.data())},
                                                       {"deep.bmp", kezpack::EncodeBmp32(2, 2, rgba.data())},
                                                       {"bad.keh", badMagic},
                                                       {"a.b.keh", keh},
                                                       {"pic.png", keh},
                                                       {"nodot", keh}}));
    archivetest::Write("loose.KEH", keh);
    KezArc arc;
    ASSERT_EQ(arc.Open("Plink.kez"), 1);
    // A null archive makes Load read from the disk. Folders and case do not matter inside the
    // archive, but a.b.keh gets code 6 although it ends in a known extension, because of its
    // second dot.
    struct Case {
        bool fromArchive;
        const char* name;
        int code;
    } cases[] = {
        {true, "LOGO00.KEH", 0},  {true, "grp\\pic.bmp", 0}, {true, "pic.TGA", 0}, {false, "loose.KEH", 0},
        {true, "missing.keh", 1}, {false, "missing.keh", 1}, {true, "bad.keh", 3}, {true, "deep.bmp", 4},
        {true, "a.b.keh", 6},     {true, "pic.png", 6},      {true, "nodot", 6},
    };
    for (const Case& c : cases) {
        CCGDat image;
        int before = ReportLines();
        EXPECT_EQ(image.Load(c.fromArchive ? &arc : nullptr, c.name), c.code) << c.name;
        EXPECT_EQ(image.GetPixels() != nullptr, c.code == 0) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(ReportLines(), before) << c.name;
            continue;
        }
        // The loader's line, plus the file layer's own for a disk file that is missing.
        char text[64];
        CCGDat::GetErrorString(c.code, text, sizeof text);
        std::string expected = std::string("ファイル[ ") + c.name + " ]:" + text;
        EXPECT_NE(ReportBody().find(expected), std::string::npos) << c.name;
        EXPECT_EQ(ReportLines(), before + (c.fromArchive ? 1 : 2)) << c.name;
    }
    // The line names the source file it comes from; the text after the bracket is left open so
    // that moving code does not break the test.
    EXPECT_NE(ReportBody().find("[kezlib\\CCGDat("), std::string::npos);
}

TEST_F(ImageLoadTest, ANewLoadReplacesTheOldImage) {
    std::vector<uint16_t> px(6, 0x4321);
    archivetest::Write("Plink.kez", archivetest::Pack({{"a.keh", kezpack::EncodeKeh(3, 2, px.data())}}));
    KezArc arc;
    ASSERT_EQ(arc.Open("Plink.kez"), 1);
    CCGDat image;
    ASSERT_EQ(image.Load(&arc, "a.keh"), 0);
    EXPECT_EQ(image.GetWidth(), 3);
    // A failed load does not keep the previous picture: the width goes back to 0 together with the
    // pixels.
    EXPECT_NE(image.Load(&arc, "b.keh"), 0);
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0);
    // The object can be used again after a failure, and Free returns it to the state without
    // pixels.
    ASSERT_EQ(image.Load(&arc, "a.keh"), 0);
    image.Free();
    EXPECT_EQ(image.GetPixels(), nullptr);
}

}  // namespace
