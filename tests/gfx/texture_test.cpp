// Texture slots over the recording device: loading by slot, reloading only when something changed,
// failures that keep the name for a retry, the format list, and the texels with their colour key.
#include <gtest/gtest.h>

#include "gfx/GfxFixture.h"
#include "kezlib/KezArc.h"
#include "platform/plat_gfx_record.h"
#include "tools/kezpack/KezPackArchive.h"

namespace {

using gfxtest::Params;
using kezpack::Rgb;
using plat::TexFormat;

// The renderer gets four slots, so 0 to 3 are the valid ones. The device is declared first because
// members are destroyed in reverse order: it must still be there when the renderer goes away.
struct TextureTest : gfxtest::ReportingTest {
    plat::RecordingGfxDevice device;
    CKezD3DX2D renderer{4};

    void SetUp() override {
        ReportingTest::SetUp();
        ASSERT_EQ(renderer.Init(), 0);
        ASSERT_EQ(renderer.Create(KezDeviceParams{}), 0);
        // Drops whatever Init and Create logged, so that Creates() counts only the loads of the
        // test itself.
        device.log.clear();
    }
    void TearDown() override {
        renderer.Uninit();
        ReportingTest::TearDown();
    }
    // Gives null for a missing slot and for one whose load failed. The record belongs to the
    // device and a reload creates another, so ask again after each load instead of keeping the
    // pointer.
    const plat::RecordingGfxDevice::Texture* TextureOf(int slot) const {
        const CKezD3DXTexture* t = renderer.GetSlot(slot);
        return t && t->HasSurface() ? device.Find(t->GetSurface()) : nullptr;
    }
    // Counts attempts, not successes: a create that the device refuses is logged too, as the test
    // with no offered format shows.
    size_t Creates() const { return device.LogLines("texture create").size(); }
};

TEST_F(TextureTest, SlotsOutsideTheArrayAreRefusedAndAnySlotTakesTheFirstFree) {
    gfxtest::WriteKeh("a.keh", 1, 1, {0x1234});
    // One below the range, the first index past it and two far outside. 0x10000 would turn into
    // the valid slot 0 if the index were cut to 16 bits.
    for (int slot : {-1, 4, 700, 0x10000})
        EXPECT_EQ(renderer.LoadTexture(slot, Params("a.keh")), CKezD3DX::kNoSlot);
    EXPECT_EQ(Creates(), 0u);
    ASSERT_EQ(renderer.LoadTexture(0, Params("a.keh")), 0u);
    ASSERT_EQ(renderer.LoadTexture(2, Params("a.keh")), 2u);
    // Slots 0 and 2 are taken, so the search finds 1, then 3, and then has nothing left.
    EXPECT_EQ(renderer.LoadTextureAnySlot(Params("a.keh")), 1u);
    EXPECT_EQ(renderer.LoadTextureAnySlot(Params("a.keh")), 3u);
    EXPECT_EQ(renderer.LoadTextureAnySlot(Params("a.keh")), CKezD3DX::kNoSlot);
}

TEST_F(TextureTest, TheSameNameReloadsOnlyWhenTheParametersChanged) {
    gfxtest::WriteKeh("title.keh", 2, 1, {0x0000, 0xFFFF});
    ASSERT_EQ(renderer.LoadTexture(0, Params("TITLE.KEH")), 0u);
    plat::GfxTexture surface = renderer.GetSlot(0)->GetSurface();
    // Names compare without regard to case: with equal parameters this second request keeps the
    // texture, so neither the count nor the surface handle may change.
    ASSERT_EQ(renderer.LoadTexture(0, Params("title.keh")), 0u);
    EXPECT_EQ(Creates(), 1u);
    EXPECT_EQ(renderer.GetSlot(0)->GetSurface(), surface);

    // Asking for it keyed takes the key: the black texel becomes transparent.
    ASSERT_EQ(renderer.LoadTexture(0, Params("title.keh", 1)), 0u);
    EXPECT_EQ(Creates(), 2u);
    ASSERT_NE(TextureOf(0), nullptr);
    EXPECT_EQ(TextureOf(0)->texels, (std::vector<uint32_t>{0x00000000, 0xFFFFFFFF}));

    // The filter is part of the comparison as well. Switching it makes a third texture, and asking
    // again with the same value must not make a fourth.
    KezTextureParams linear = Params("title.keh", 1);
    linear.filter = 1;
    ASSERT_EQ(renderer.LoadTexture(0, linear), 0u);
    EXPECT_EQ(Creates(), 3u);
    linear.filter = 1;
    ASSERT_EQ(renderer.LoadTexture(0, linear), 0u);
    EXPECT_EQ(Creates(), 3u);
}

TEST_F(TextureTest, AFailedPixelCopyIsAFailedLoadThatRestoreRetries) {
    gfxtest::WriteKeh("a.keh", 1, 1, {0x1234});
    // The device still creates textures but refuses their pixels, so the load fails halfway and
    // must not leave the half-made texture behind in the device.
    device.failTextureWrites = true;
    // The key 8, 8, 8 is there to be found again after Restore, which is given only the device and
    // so has to take name and key from the slot.
    EXPECT_EQ(renderer.LoadTexture(1, Params("a.keh", 1, 8, 8, 8)), CKezD3DX::kNoSlot);
    const CKezD3DXTexture* slot = renderer.GetSlot(1);
    EXPECT_FALSE(slot->HasSurface());
    EXPECT_TRUE(device.textures.empty());
    EXPECT_STREQ(slot->GetName(), "a.keh");
    EXPECT_TRUE(Reported("テクスチャー[ a.keh ]に画像を写せない\n"));

    device.failTextureWrites = false;
    // Restore changes the texture, while the slot is held here through a pointer to const.
    CKezD3DXTexture* writable = const_cast<CKezD3DXTexture*>(slot);
    ASSERT_EQ(writable->Restore(&device), 1);
    EXPECT_TRUE(slot->HasSurface());
    EXPECT_EQ(slot->GetParams().keyRed, 8);
}

TEST_F(TextureTest, AMissingOrEightBitImageFailsWithAReportAndKeepsItsName) {
    std::vector<uint8_t> indices = {0, 1};
    // A well-formed picture with a palette: it can be opened and read, so the failure comes from
    // its depth. That is why its report is the one about copying pixels, unlike that of the
    // missing file.
    gfxtest::WriteFile("pal.bmp", kezpack::EncodeBmp8(2, 1, indices.data(), {{0, 0, 0}, {255, 0, 0}}));
    EXPECT_EQ(renderer.LoadTexture(0, Params("pal.bmp")), CKezD3DX::kNoSlot);
    EXPECT_EQ(renderer.LoadTexture(1, Params("missing.keh")), CKezD3DX::kNoSlot);
    EXPECT_TRUE(Reported("テクスチャー[ pal.bmp ]に画像を写せない\n"));
    EXPECT_TRUE(Reported("missing.keh"));
    EXPECT_STREQ(renderer.GetSlot(1)->GetName(), "missing.keh");
    EXPECT_TRUE(device.textures.empty());
}

TEST_F(TextureTest, NoOfferedFormatReportsAndFails) {
    gfxtest::WriteKeh("a.keh", 1, 1, {0x1234});
    device.offersFormat = [](TexFormat) { return false; };
    EXPECT_EQ(renderer.LoadTexture(0, Params("a.keh")), CKezD3DX::kNoSlot);
    // One line for each format tried: the loader goes through ten candidates before it reports the
    // failure.
    EXPECT_EQ(device.LogLines("texture create").size(), 10u);
    EXPECT_TRUE(Reported("D3DXCreateTextureに失敗\n"));
}

TEST_F(TextureTest, TheKeyMatchesOnTheValuesTheNegotiatedFormatHolds) {
    // Colours that differ below the kept bits are the same texel, and so match the key alike.
    const std::vector<Rgb> pixels = {
        {0x10, 0x20, 0x30}, {0x17, 0x23, 0x37}, {0x10, 0x24, 0x30}, {0x18, 0x20, 0x30}};
    gfxtest::WriteBmp24("k.bmp", 4, 1, pixels);
    // R5G6B5 keeps 5, 6 and 5 bits, so the key becomes 2, 8, 6. The second pixel packs to the same
    // (0x17 >> 3 = 2, 0x23 >> 2 = 8, 0x37 >> 3 = 6). The third has green 0x24 >> 2 = 9 and the
    // fourth red 0x18 >> 3 = 3, so both stay opaque.
    ASSERT_EQ(renderer.LoadTexture(0, Params("k.bmp", 1, 0x10, 0x20, 0x30)), 0u);
    EXPECT_EQ(renderer.GetSlot(0)->GetFormat(), TexFormat::R5G6B5);
    std::vector<uint32_t> alpha;
    for (uint32_t t : TextureOf(0)->texels) alpha.push_back(t >> 24);
    EXPECT_EQ(alpha, (std::vector<uint32_t>{0x00, 0x00, 0xFF, 0xFF}));

    // Without R5G6B5 the next format is R5G5B5, which drops green's lowest bit as well.
    device.offersFormat = [](TexFormat f) { return f != TexFormat::R5G6B5; };
    // A fresh slot is needed: slot 0 already holds this name with these parameters and would not
    // reload. With five bits of green, 0x24 >> 3 and 0x20 >> 3 are both 4, so the third pixel now
    // matches too.
    ASSERT_EQ(renderer.LoadTexture(1, Params("k.bmp", 1, 0x10, 0x20, 0x30)), 1u);
    EXPECT_EQ(renderer.GetSlot(1)->GetFormat(), TexFormat::R5G5B5);
    alpha.clear();
    for (uint32_t t : TextureOf(1)->texels) alpha.push_back(t >> 24);
    EXPECT_EQ(alpha, (std::vector<uint32_t>{0x00, 0x00, 0x00, 0xFF}));
}

TEST_F(TextureTest, RowsOfEverySourceLayoutLandUnsheared) {
    // Odd widths: keh rows are packed, BMP rows padded to four bytes, TGA rows packed.
    const std::vector<uint16_t> keh = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    gfxtest::WriteKeh("odd.keh", 3, 2, keh);
    const std::vector<Rgb> rgb = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                                  {255, 255, 255}, {0, 0, 0},   {132, 130, 132}};
    gfxtest::WriteBmp24("odd.bmp", 3, 2, rgb);
    std::vector<uint8_t> rgba;
    // The alpha of 0x40 must not come through: without a key every texel is expected opaque.
    for (const Rgb& c : rgb) rgba.insert(rgba.end(), {c.r, c.g, c.b, 0x40});
    gfxtest::WriteFile("odd.tga", kezpack::EncodeTga32(3, 2, rgba.data()));

    const std::vector<uint32_t> expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                            0xFFFFFFFF, 0xFF000000, 0xFF848284};
    int slot = 0;
    // A row of three takes 9 bytes in the BMP and is padded to 12. A reader with the wrong row
    // length would still get the first row right, so it is the second row that gives it away.
    for (const char* name : {"odd.keh", "odd.bmp", "odd.tga"}) {
        ASSERT_EQ(renderer.LoadTexture(slot, Params(name)), static_cast<uint32_t>(slot)) << name;
        EXPECT_EQ(renderer.GetSlot(slot)->GetImageWidth(), 3);
        EXPECT_EQ(TextureOf(slot)->texels, expected) << name;
        ++slot;
    }
}

TEST_F(TextureTest, ImagesComeFromTheArchiveWhenOneIsGiven) {
    std::vector<uint16_t> pixel = {0x07E0};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(kezpack::BuildArchive({{"pic.keh", kezpack::EncodeKeh(1, 1, pixel.data())}}, &bytes, &error))
        << error;
    gfxtest::WriteFile("Data.kez", bytes);
    KezArc archive;
    ASSERT_EQ(archive.Open("Data.kez"), 1);
    // The archive entry is "pic.keh", so this also shows that lookup in the archive ignores case.
    KezTextureParams params = Params("PIC.keh");
    params.archive = &archive;
    ASSERT_EQ(renderer.LoadTexture(0, params), 0u);
    EXPECT_EQ(TextureOf(0)->texels, (std::vector<uint32_t>{0xFF00FF00}));
    // The same name from disk is another picture.
    gfxtest::WriteKeh("pic.keh", 1, 1, {0xF800});
    // Slot, key and name (apart from case) are as before; only the archive differs, and that alone
    // has to cause a reload.
    ASSERT_EQ(renderer.LoadTexture(0, Params("pic.keh")), 0u);
    EXPECT_EQ(TextureOf(0)->texels, (std::vector<uint32_t>{0xFFFF0000}));
}

TEST(ColorKey, PackedPerFormatFromTheTopBitsOfEachChannel) {
    struct Case {
        TexFormat format;
        uint32_t packed;  // of the key (0xFF, 0x80, 0x0F)
    };
    // Each channel keeps its top bits: 0x80 gives 0x20 in six bits, 0x10 in five and 8 in four,
    // while 0x0F gives 1 in five bits and 0 in four. Alpha bits stay clear, so formats with and
    // without alpha agree, and the palette formats pack to 0.
    const Case cases[] = {
        {TexFormat::R5G6B5, 0x1F << 11 | 0x20 << 5 | 0x01},
        {TexFormat::R5G5B5, 0x1F << 10 | 0x10 << 5 | 0x01},
        {TexFormat::A1R5G5B5, 0x1F << 10 | 0x10 << 5 | 0x01},
        {TexFormat::R8G8B8, 0xFF800F},
        {TexFormat::A8R8G8B8, 0xFF800F},
        {TexFormat::X8R8G8B8, 0xFF800F},
        {TexFormat::A4R4G4B4, 0xF80},
        {TexFormat::X4R4G4B4, 0xF80},
        {TexFormat::P8, 0},
        {TexFormat::P4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KezPackColorKey(c.format, 0xFF, 0x80, 0x0F), c.packed) << static_cast<int>(c.format);
        EXPECT_EQ(KezPackColorKey(c.format, 0, 0, 0), 0u) << static_cast<int>(c.format);
    }
}

TEST(ConvertTexels, RefusesDepthsFormatsAndViewsThatDoNotDescribeAnImage) {
    uint8_t pixels[16] = {};
    uint32_t out[4];
    // Two rows of two 16-bit texels, four bytes to a row. It has to convert first, so that each
    // refusal below can be put down to the one field changed.
    const KezImageView good{pixels, 4, 2, 2, 16};
    EXPECT_EQ(KezConvertTexels(good, TexFormat::R5G6B5, 0, 0, out), 1);
    KezImageView eight = good;
    eight.bitCount = 8;
    KezImageView shortRows = good;
    // One byte less than two 16-bit texels need.
    shortRows.pitch = 3;
    KezImageView empty = good;
    empty.width = 0;
    KezImageView none = good;
    none.pixels = nullptr;
    for (const KezImageView& bad : {eight, shortRows, empty, none})
        EXPECT_EQ(KezConvertTexels(bad, TexFormat::R5G6B5, 0, 0, out), 0);
    // Here the view is good and the target is at fault: a palette format cannot be converted to.
    EXPECT_EQ(KezConvertTexels(good, TexFormat::P8, 0, 0, out), 0);
}

}  // namespace
