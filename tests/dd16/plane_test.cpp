// Image planes: pixel conversion into both formats, mirrored loads, the load cache, failures that
// keep the name for a reload, blank planes made again, and loads from the data archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dd16/Dd16Kit.h"
#include "kezlib/KezArc.h"
#include "testkit/Files.h"
#include "testkit/ReportFixture.h"
#include "tools/kezpack/ImageFiles.h"
#include "tools/kezpack/KehEncoder.h"
#include "tools/kezpack/KezPackArchive.h"

namespace {

using namespace dd16test;
using kezpack::Rgb;

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    testkit::WriteFileBytes(name, bytes.data(), bytes.size());
}
void WriteKeh(const std::string& name, uint32_t width, uint32_t height, const std::vector<uint16_t>& pixels) {
    WriteFile(name, kezpack::EncodeKeh(width, height, pixels.data()));
}

// The archive and the key's channels keep their defaults, so a key asked for here is black unless
// the test sets keyRed and the others.
ImageLoadDesc Desc(const char* name, int32_t mirror = 0, int32_t colorKey = 0) {
    ImageLoadDesc d;
    d.fileName = name;
    d.mirror = mirror;
    d.colorKey = colorKey;
    return d;
}

// Two owners of different pixel formats let one file be loaded both ways. The plane member refers
// into dd, so it must be declared after it.
struct PlaneTest : testkit::ReportFixture {
    CKezDD16 dd{4};
    CKezDD16 dd555{4, KEZ_PIXEL_555};
    CKezDD16Plane& plane = *dd.GetPlane(0);

    // Plane.Load answers 1 for success and 0 for failure. LoadPlane and CreatePlane on the owner
    // go the other way, with 0 for success.
    int Load(const ImageLoadDesc& d) { return plane.Load(&dd, &d); }
};

TEST_F(PlaneTest, PixelsComeInTheOwnersFormat) {
    // 24-bit rows are padded to 4 bytes: a width of 3 pads every row by 3 bytes.
    const std::vector<Rgb> rgb = {{0xF8, 0x80, 0x10}, {0xFF, 0xFF, 0xFF}, {0, 0, 0},
                                  {0x08, 0x04, 0x08}, {0x00, 0xFC, 0x00}, {0x12, 0x34, 0x56}};
    // Channels lose their low bits. The first pixel becomes 31, 32 and 2 in 565, which is 0xF800 |
    // 0x0400 | 0x0002 = 0xFC02; in 555 green is 16, giving 0x7E02. A green of 0x04 survives in 565
    // as 0x0020 but is 0 in 555.
    WriteFile("rgb.bmp", kezpack::EncodeBmp24(3, 2, rgb.data()));
    // KEH pixels are stored as 565, so an owner in 555 has to convert them too: full green 0x07E0
    // becomes 0x03E0.
    WriteKeh("hi.keh", 2, 1, {0xFFFF, 0x07E0});
    struct Case {
        CKezDD16* owner;
        const char* name;
        Grid expected;
    };
    const Case cases[] = {
        {&dd, "rgb.bmp", {{0xFC02, 0xFFFF, 0x0000}, {0x0821, 0x07E0, 0x11AA}}},
        {&dd555, "rgb.bmp", {{0x7E02, 0x7FFF, 0x0000}, {0x0401, 0x03E0, 0x08CA}}},
        {&dd, "hi.keh", {{0xFFFF, 0x07E0}}},
        {&dd555, "hi.keh", {{0x7FFF, 0x03E0}}},
    };
    for (const Case& c : cases) {
        // Slot 1 is used again for the second picture; the different name makes it load anew.
        CKezDD16Plane& p = *c.owner->GetPlane(1);
        const ImageLoadDesc d = Desc(c.name);
        ASSERT_EQ(p.Load(c.owner, &d), 1) << c.name;
        EXPECT_EQ(GridOf(p), c.expected) << c.name << " in mode " << c.owner->GetPixelMode();
    }
}

TEST_F(PlaneTest, TheMirrorFlagReversesEveryRowAndNoOtherValueLoads) {
    WriteKeh("a.keh", 3, 2, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(Load(Desc("a.keh", 1)), 1);
    EXPECT_EQ(GridOf(plane), (Grid{{3, 2, 1}, {6, 5, 4}}));
    // A mirror value of 2 fails both before b.keh exists and after it is written, so the value
    // alone is enough to refuse the load. The picture loaded before is gone as well.
    EXPECT_EQ(Load(Desc("b.keh", 2)), 0);
    WriteKeh("b.keh", 1, 1, {7});
    EXPECT_EQ(Load(Desc("b.keh", 2)), 0);
    EXPECT_EQ(plane.GetSurface(), nullptr);
}

TEST_F(PlaneTest, TheSameNameAndMirrorFlagAreNotLoadedAgain) {
    WriteKeh("title.keh", 2, 1, {1, 2});
    ASSERT_EQ(Load(Desc("title.keh")), 1);
    // Drawn into since; a load of the same picture must not undo that, nor read the file.
    plane.GetSurface()->pixels[0] = 9;
    // With the file removed, any attempt to read it would fail the next load.
    std::filesystem::remove("title.keh");
    // Names are compared without regard to case. The colour key asked for here is not applied
    // either, since the call ends before the new description is taken over.
    EXPECT_EQ(Load(Desc("TITLE.KEH", 0, 1)), 1);
    EXPECT_EQ(GridOf(plane), (Grid{{9, 2}}));
    EXPECT_EQ(plane.HasColorKey(), 0);

    // The mirror flag changed: loaded again, mirrored.
    WriteKeh("title.keh", 2, 1, {1, 2});
    // Loading again replaces the pixel that was drawn as 9 with the file's own.
    ASSERT_EQ(Load(Desc("Title.keh", 1)), 1);
    EXPECT_EQ(GridOf(plane), (Grid{{2, 1}}));
}

TEST_F(PlaneTest, AFailedLoadKeepsTheNameAndReloadTriesAgain) {
    EXPECT_EQ(Load(Desc("late.keh", 0, 1)), 0);
    EXPECT_EQ(plane.GetSurface(), nullptr);
    EXPECT_STREQ(plane.GetFileName(), "late.keh");
    EXPECT_TRUE(Reported("late.keh"));

    WriteKeh("late.keh", 2, 2, {0, 5, 6, 0});
    // Reload takes no description: name, mirror flag and key come from the load that failed.
    ASSERT_EQ(plane.Reload(&dd), 1);
    EXPECT_EQ(GridOf(plane), (Grid{{0, 5}, {6, 0}}));
    // The key of the description: black.
    EXPECT_EQ(plane.HasColorKey(), 1);
    EXPECT_EQ(plane.GetColorKey(), 0);

    // Released, it keeps what a reload needs.
    plane.Release();
    EXPECT_EQ(plane.GetSurface(), nullptr);
    // The size outlives the surface, so a width other than 0 does not mean that there are pixels.
    EXPECT_EQ(plane.GetWidth(), 2);
    ASSERT_EQ(plane.Reload(&dd), 1);
    EXPECT_EQ(GridOf(plane), (Grid{{0, 5}, {6, 0}}));
}

TEST_F(PlaneTest, KeyColoursAreConvertedToTheOwnersFormat) {
    WriteKeh("k.keh", 1, 1, {0});
    ImageLoadDesc d = Desc("k.keh", 0, 1);
    // Green stays 0, making the key magenta: 0xF800 | 0x001F = 0xF81F in 565 and 0x7C00 | 0x001F =
    // 0x7C1F in 555.
    d.keyRed = 0xFF;
    d.keyBlue = 0xFF;
    CKezDD16Plane& p555 = *dd555.GetPlane(0);
    ASSERT_EQ(Load(d), 1);
    ASSERT_EQ(p555.Load(&dd555, &d), 1);
    EXPECT_EQ(plane.GetColorKey(), 0xF81F);
    EXPECT_EQ(p555.GetColorKey(), 0x7C1F);
}

TEST_F(PlaneTest, ImagesOfOtherDepthsAreRefused) {
    const uint8_t rgba[4] = {1, 2, 3, 255};
    // The file itself is well formed; its 32 bits a pixel are what the plane refuses.
    WriteFile("deep.tga", kezpack::EncodeTga32(1, 1, rgba));
    EXPECT_EQ(Load(Desc("deep.tga")), 0);
    EXPECT_TRUE(Reported("[dx\\CKezDD16Plane(332)]:サポート外のビット深度です\r\n"));
    EXPECT_EQ(plane.GetSurface(), nullptr);
}

TEST_F(PlaneTest, BlankPlanesComeBackAtTheirSizeWithTheirKey) {
    ASSERT_EQ(dd.CreatePlane(0, 5, 3, 1, 1, 0xFF, 0, 0xFF), 0);
    EXPECT_EQ(plane.IsBlank(), 1);
    EXPECT_EQ(plane.GetColorKey(), 0xF81F);
    // A new plane's clip covers its whole area, with right and bottom one past the last pixel.
    KezRect clip;
    plane.GetClipRect(&clip);
    EXPECT_EQ(std::tie(clip.left, clip.top, clip.right, clip.bottom), std::make_tuple(0, 0, 5, 3));
    // What is drawn into a blank plane does not survive a release. Reload gives zeros at the old
    // size, with the key and the memory flag as before.
    Fill(plane, 7);
    plane.Release();
    ASSERT_EQ(plane.Reload(&dd), 1);
    EXPECT_EQ(GridOf(plane), (Grid(3, std::vector<uint16_t>(5, 0))));
    EXPECT_EQ(plane.HasColorKey(), 1);
    EXPECT_EQ(plane.GetColorKey(), 0xF81F);
    EXPECT_EQ(plane.GetSystemMemory(), 1);

    // A plane that never held anything reloads as nothing.
    EXPECT_EQ(dd.GetPlane(1)->Reload(&dd), 1);
    EXPECT_EQ(dd.GetPlane(1)->GetSurface(), nullptr);
}

TEST_F(PlaneTest, SizesThatCannotBeMadeAreReported) {
    EXPECT_EQ(dd.CreatePlane(0, 0, 4, 0, 0, 0, 0, 0), 4);
    // One past the largest side is refused with the same code as a side of 0.
    EXPECT_EQ(dd.CreatePlane(0, CKezDDSurface::kMaxSide + 1, 1, 0, 0, 0, 0, 0), 4);
    EXPECT_TRUE(
        Reported("[dx\\GetDDErrorString(476)]:ERROR[CreateSurface(Offscreen)]:"
                 "メソッドに渡された1つ以上のパラメータが正しくない。\r\n"));
    EXPECT_EQ(plane.GetSurface(), nullptr);
}

TEST_F(PlaneTest, PicturesLoadFromTheDataArchive) {
    std::vector<uint8_t> archive;
    std::string error;
    // The temporary pixel vector lives until the end of the whole statement, so its data pointer
    // is good while EncodeKeh reads it.
    ASSERT_TRUE(kezpack::BuildArchive(
        {{"low_bg.keh", kezpack::EncodeKeh(2, 1, std::vector<uint16_t>{3, 4}.data())}}, &archive, &error))
        << error;
    WriteFile("Plink.kez", archive);
    KezArc arc;
    ASSERT_EQ(arc.Open("Plink.kez"), 1);
    ImageLoadDesc d = Desc("low_bg.keh");
    // With an archive set, the name is looked up there; low_bg.keh exists nowhere as a file of its
    // own. The plane keeps the archive's address, not a copy.
    d.archive = &arc;
    ASSERT_EQ(dd.LoadPlane(2, &d), 0);
    EXPECT_EQ(GridOf(*dd.GetPlane(2)), (Grid{{3, 4}}));
    EXPECT_EQ(dd.GetPlane(2)->GetLoadDesc().archive, &arc);
    d.fileName = "missing.keh";
    // A picture that cannot be loaded gives 3, which callers can tell from the 4 for a bad slot or
    // a missing description.
    EXPECT_EQ(dd.LoadPlane(3, &d), 3);
}

}  // namespace
