/*
 * Exercises the kezpack commands by calling kezpack::RunCommand in process and checking the exit
 * status, the text written to each stream and the files left behind. Inputs are built in code from
 * fixed seeds and small literals, then read back through the game's own KezArc and CCGDat as well
 * as through the tool, so a mistake shared by the tool's writing and reading halves can still
 * show. Across these cases status 0 means done, 1 means an input was refused or a problem was met,
 * and 2 means the command line itself was wrong.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveFixture.h"
#include "kezlib/CCGDat.h"
#include "kezlib/KezArc.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"
#include "tools/kezpack/ImageFiles.h"
#include "tools/kezpack/KezPackCommand.h"

namespace {

namespace fs = std::filesystem;
using kezpack::Rgb;

struct KezpackTest : ::testing::Test {
    testkit::TempDir dir;
    std::string out, err;

    // Replaces out and err on each call, so check them before the next Run. A failure message that
    // streams err shows the text of the run just made, because gtest evaluates it after the
    // comparison.
    int Run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        int status = kezpack::RunCommand(args, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
    static std::vector<uint8_t> Read(const std::string& path) { return testkit::ReadFileBytes(path); }
};

std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    // A linear congruential step that wraps modulo 2^32, keeping the top byte because the low bits
    // repeat with short periods. Seed 1 becomes 1015568748, whose top byte is 60. The same seed
    // gives the same bytes on every platform.
    for (uint8_t& b : v) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    return v;
}

TEST_F(KezpackTest, CreateListAndExtractRoundTripFilesByteForByte) {
    fs::create_directories("in/sub");
    const std::string longName(31, 'L');
    // Covers an empty file, a nested folder, a file given directly, and a 31-character name, the
    // longest accepted here: the refusal test below uses 32.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"in/a.keh", Noise(5000, 1)},    {"in/sub/b.sed", Noise(77, 2)}, {"in/empty.dat", {}},
        {"in/" + longName, Noise(3, 3)}, {"loose.BIN", Noise(1, 4)},
    };
    for (const auto& [path, bytes] : files) archivetest::Write(path, bytes);

    ASSERT_EQ(Run({"create", "out.kez", "in", "loose.BIN"}), 0) << err;
    ASSERT_EQ(Run({"list", "out.kez"}), 0) << err;
    for (const auto& [path, bytes] : files) {
        // The space added in the search below makes the listed name end there, so a longer name
        // that merely starts the same does not match.
        std::string name = fs::path(path).filename().string();
        EXPECT_NE(out.find(name + " "), std::string::npos) << name;
    }
    EXPECT_NE(out.find(std::to_string(5000)), std::string::npos);

    // What the game's reader sees is what went in.
    KezArc arc;
    ASSERT_EQ(arc.Open("out.kez"), 1);
    EXPECT_EQ(arc.GetCount(), files.size());
    // Stored under the base name, which is all a lookup compares.
    for (uint32_t i = 0; i < arc.GetCount(); ++i) EXPECT_EQ(std::strchr(arc.GetEntry(i)->name, '/'), nullptr);
    EXPECT_EQ(arc.GetSize("sub\\b.sed"), 77);

    ASSERT_EQ(Run({"extract", "out.kez", "-C", "x"}), 0) << err;
    for (const auto& [path, bytes] : files)
        EXPECT_EQ(Read("x/" + fs::path(path).filename().string()), bytes) << path;

    // An archive written into the folder being packed does not pack its earlier self.
    ASSERT_EQ(Run({"create", "in/self.kez", "in"}), 0) << err;
    // The second run is the one that finds an existing in/self.kez among its inputs. The count
    // expected below is 5 - 1 = 4, since loose.BIN lies outside the folder.
    ASSERT_EQ(Run({"create", "in/self.kez", "in"}), 0) << err;
    KezArc self;
    ASSERT_EQ(self.Open("in/self.kez"), 1);
    EXPECT_EQ(self.GetCount(), files.size() - 1);
    EXPECT_EQ(self.Find("self.kez"), -1);

    // The requested folder and letter case both differ from the stored entry, yet it is found, and
    // the output takes the stored name a.keh.
    ASSERT_EQ(Run({"extract", "out.kez", "grp\\A.KEH", "-C", "y"}), 0) << err;
    EXPECT_EQ(Read("y/a.keh"), files[0].second);
    EXPECT_FALSE(fs::exists("y/b.sed"));
}

TEST_F(KezpackTest, CreateRefusesNamesTheGameCouldNotFind) {
    fs::create_directories("one");
    fs::create_directories("two");
    archivetest::Write("one/Bg.keh", {1});
    archivetest::Write("two/bg.KEH", {2});
    // The file really exists, so its refusal comes from the name's length and not from a failed
    // read.
    archivetest::Write(std::string(32, 'n'), {3});
    struct Case {
        std::vector<std::string> args;
        const char* file;
    } cases[] = {
        {{"create", "o.kez", "one", "two"}, "two/bg.KEH"},
        {{"create", "o.kez", std::string(32, 'n')}, "nnnn"},
        {{"create", "o.kez", "missing.keh"}, "missing.keh"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 1) << c.file;
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        // The cases share one output name, so an archive left by a refused run would also fail the
        // cases after it.
        EXPECT_FALSE(fs::exists("o.kez"));
    }
    EXPECT_EQ(Run({"create", "o.kez"}), 2);
    EXPECT_EQ(Run({"frobnicate"}), 2);
}

TEST_F(KezpackTest, ExtractStaysInsideTheTargetDirectory) {
    std::vector<uint8_t> a =
        archivetest::Pack({{"aaaaaaa", {1}}, {"bbbbbbb", {2}}, {"ccccccc", {3}}, {"good", {4}}});
    // Names are overwritten in the packed bytes, giving the extractor entries that climb out with
    // either kind of slash.
    archivetest::SetName(a, 0, "../evil");
    archivetest::SetName(a, 1, "..");
    archivetest::SetName(a, 2, "..\\evil2");
    archivetest::Write("a.kez", a);
    fs::create_directories("t");
    // The link's target does not exist, so writing through the link would create outside.txt,
    // which the last check would notice.
    fs::create_symlink(fs::absolute("outside.txt"), "t/link");
    archivetest::Write("b.kez", archivetest::Pack({{"link", {9}}}));

    EXPECT_EQ(Run({"extract", "a.kez", "-C", "t"}), 1);
    EXPECT_NE(err.find("../evil"), std::string::npos) << err;
    // The run returns 1 yet still writes the good entry: refused names do not stop the rest.
    EXPECT_EQ(Read("t/good"), std::vector<uint8_t>{4});
    EXPECT_FALSE(fs::exists("evil"));
    EXPECT_FALSE(fs::exists("evil2"));
    // Where a backslash is an ordinary filename character, the name would produce this oddly named
    // file inside t, so that is ruled out too.
    EXPECT_FALSE(fs::exists("t/..\\evil2"));

    EXPECT_EQ(Run({"extract", "b.kez", "-C", "t"}), 1);
    EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists("outside.txt"));
}

TEST_F(KezpackTest, ListAndExtractNameTheirProblems) {
    std::vector<uint8_t> a = archivetest::Pack({{"one.keh", {1}}, {"two.keh", {2}}});
    // Names compare without regard to case, so the first entry wins and the second is unreachable.
    // That is a notice, not a failure: both commands return 0, and one.keh must keep the first
    // entry's byte.
    archivetest::SetName(a, 1, "ONE.keh");
    archivetest::Write("dup.kez", a);
    archivetest::Write("junk.kez", Noise(100, 5));

    ASSERT_EQ(Run({"list", "dup.kez"}), 0);
    EXPECT_NE(out.find("hidden"), std::string::npos);
    EXPECT_EQ(Run({"extract", "dup.kez", "-C", "d"}), 0);
    EXPECT_NE(err.find("hidden"), std::string::npos);
    EXPECT_EQ(Read("d/one.keh"), std::vector<uint8_t>{1});

    EXPECT_EQ(Run({"list", "junk.kez"}), 1);
    EXPECT_NE(err.find("junk.kez: not a .kez archive"), std::string::npos) << err;
    EXPECT_EQ(Run({"list", "nothing.kez"}), 1);
    EXPECT_NE(err.find("nothing.kez"), std::string::npos);
    EXPECT_EQ(Run({"extract", "dup.kez", "three.keh", "-C", "d"}), 1);
    EXPECT_NE(err.find("three.keh"), std::string::npos);
}

TEST_F(KezpackTest, PicturesConvertBothWays) {
    // Colours that R5G6B5 holds exactly come back unchanged, so BMP -> keh -> BMP is lossless.
    const uint32_t w = 7, h = 5;
    std::vector<Rgb> exact(w * h);
    // For multiples of 3, adding 0xFFFF subtracts one modulo 65536: i = 0 gives 0xFFFF and i = 3
    // gives 5630. The width of 7 makes 21-byte rows, which BMP pads to 24.
    for (uint32_t i = 0; i < exact.size(); ++i)
        exact[i] = kezpack::FromRgb565(static_cast<uint16_t>(i * 1877 + (i % 3 ? 0 : 0xFFFF)));
    std::vector<uint8_t> bmp = kezpack::EncodeBmp24(w, h, exact.data());
    archivetest::Write("in.bmp", bmp);
    ASSERT_EQ(Run({"bmp2keh", "in.bmp", "pic.keh"}), 0) << err;
    ASSERT_EQ(Run({"keh2bmp", "pic.keh", "back.bmp"}), 0) << err;
    EXPECT_EQ(Read("back.bmp"), bmp);

    // Other colours go to the nearest value; 8-bit BMP and TGA are read too.
    std::vector<uint8_t> indices{0, 1, 2, 1};
    archivetest::Write("in8.bmp",
                       kezpack::EncodeBmp8(2, 2, indices.data(), {{255, 0, 0}, {0, 128, 255}, {9, 9, 9}}));
    // Alpha is ignored: the first pixel has alpha 0 and still becomes white. In the third, blue
    // 200 scales to 200 * 31 / 255 = 24.3, so 24, where dropping the low three bits would give 25;
    // with red 12 and green 37 that makes 0x64B8.
    const uint8_t rgba[] = {255, 255, 255, 0, 0, 0, 0, 255, 100, 150, 200, 7, 1, 2, 3, 4};
    archivetest::Write("in.TGA", kezpack::EncodeTga32(2, 2, rgba));
    struct Case {
        const char* input;
        std::vector<uint16_t> expected;
    } cases[] = {
        {"in8.bmp", {0xF800, 0x041F, 0x0841, 0x041F}},
        {"in.TGA", {0xFFFF, 0x0000, 0x64B8, 0x0000}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run({"bmp2keh", c.input, "o.keh"}), 0) << err;
        std::vector<uint8_t> keh = Read("o.keh");
        CCGDat image;
        ASSERT_EQ(image.LoadKeh(keh.data(), keh.size()), 0) << c.input;
        std::vector<uint16_t> px(4);
        std::memcpy(px.data(), image.GetPixels(), 8);
        EXPECT_EQ(px, c.expected) << c.input;
    }

    std::vector<uint8_t> rgba32(16, 1);
    archivetest::Write("deep.bmp", kezpack::EncodeBmp32(2, 2, rgba32.data()));
    EXPECT_EQ(Run({"bmp2keh", "deep.bmp", "o.keh"}), 1);
    EXPECT_NE(err.find("deep.bmp: BMP: unsupported bit count"), std::string::npos) << err;
    archivetest::Write("bad.keh", Noise(90, 6));
    EXPECT_EQ(Run({"keh2bmp", "bad.keh", "o.bmp"}), 1);
    EXPECT_NE(err.find("bad.keh: keh:"), std::string::npos) << err;
    // No earlier step writes o.bmp, so its absence shows that the failed conversion left no
    // output.
    EXPECT_FALSE(fs::exists("o.bmp"));
}

}  // namespace
