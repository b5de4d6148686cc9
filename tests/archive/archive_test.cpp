/*
 * Exercises the archive reader on small archives that are packed in memory, in several tests
 * altered at chosen bytes, and written to disk. Open reads the header and directory, Find turns a
 * name into a record index, and Load copies an entry out; KezArcStream adds reading an opened
 * entry piece by piece. Open, Load and the stream calls return 1 or 0, while Find and GetSize give
 * -1 for a miss. The fixture's ReportLines and ReportBody show which failures must be logged and
 * which must stay silent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveFixture.h"
#include "testkit/ReportFixture.h"
#include "kezlib/KezArc.h"
#include "kezlib/KezArcStream.h"

namespace {

using archivetest::Bytes;
using archivetest::Pack;
using archivetest::PutLe32;
using archivetest::RecordAt;
using archivetest::SetName;
using archivetest::Write;

struct ArchiveTest : testkit::ReportFixture {
    // logo00.keh (10 bytes "0123456789"), se01.sed (4 bytes), empty.dat (0 bytes).
    std::vector<uint8_t> Sample() {
        // Three records put the end of the directory at 32 + 3 x 48 = 176. Tests below rely on
        // this order and on the sizes 10, 4 and 0.
        return Pack({{"logo00.keh", Bytes("0123456789")}, {"se01.sed", Bytes("SE!!")}, {"empty.dat", {}}});
    }
};

TEST_F(ArchiveTest, FindMatchesTheBaseNameIgnoringCase) {
    Write("a.kez", Sample());
    KezArc arc;
    ASSERT_EQ(arc.Open("a.kez"), 1);
    // A backslash separates folders and they are cut off; a forward slash counts as part of the
    // name. The names one character short and one too long show that a prefix is not enough.
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"logo00.keh", 0},      {"logo00.KEH", 0}, {"LOGO00.keh", 0}, {"grp\\logo00.keh", 0},
        {"a\\b\\se01.SED", 1},  {"empty.dat", 2},  {"logo00.ke", -1}, {"logo00.keh2", -1},
        {"grp/logo00.keh", -1}, {"grp\\", -1},     {"", -1},          {nullptr, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(arc.Find(c.name), c.index) << (c.name ? c.name : "(null)");
    EXPECT_EQ(arc.GetSize("grp\\LOGO00.KEH"), 10);
    EXPECT_EQ(arc.GetSize("empty.dat"), 0);
    EXPECT_EQ(arc.GetSize("missing.keh"), -1);
    EXPECT_EQ(ReportLines(), 0);  // a missing name is the caller's to report
}

TEST_F(ArchiveTest, FirstOfTwoEqualNamesWins) {
    std::vector<uint8_t> a = Pack({{"bg.keh", Bytes("first")}, {"other.keh", Bytes("second")}});
    // Renamed after packing, the second record differs from the first only in case, which the
    // lookup treats as equal.
    SetName(a, 1, "BG.KEH");
    Write("a.kez", a);
    KezArc arc;
    ASSERT_EQ(arc.Open("a.kez"), 1);
    EXPECT_EQ(arc.Find("bg.keh"), 0);
    void* data = nullptr;
    ASSERT_EQ(arc.Load("Bg.Keh", &data, 0, 0), 1);
    EXPECT_EQ(std::memcmp(data, "first", 5), 0);
    std::free(data);
}

TEST_F(ArchiveTest, LoadAllocatesOrFillsAndChecksTheRange) {
    Write("a.kez", Sample());
    KezArc arc;
    ASSERT_EQ(arc.Open("a.kez"), 1);

    // A null slot with size 0 makes Load allocate the whole entry; the caller owns the block and
    // releases it with free.
    void* whole = nullptr;
    ASSERT_EQ(arc.Load("logo00.keh", &whole, 0, 0), 1);
    EXPECT_EQ(std::memcmp(whole, "0123456789", 10), 0);
    std::free(whole);

    // A slot that already points at memory is filled in place. 4 bytes from offset 6 end at 10,
    // touching the entry's end without crossing it.
    char part[4] = {'x', 'x', 'x', 'x'};
    void* slot = part;
    ASSERT_EQ(arc.Load("logo00.keh", &slot, 4, 6), 1);
    EXPECT_EQ(slot, part);
    EXPECT_EQ(std::memcmp(part, "6789", 4), 0);

    // Past the entry's end, including an offset that wraps 32 bits: nothing is read.
    char buffer[16];
    std::memset(buffer, 'z', sizeof buffer);
    slot = buffer;
    EXPECT_EQ(arc.Load("logo00.keh", &slot, 16, 0), 0);
    EXPECT_EQ(arc.Load("logo00.keh", &slot, 4, 7), 0);
    // In 32 bits 0xFFFFFFF8 + 16 wraps to 8, which a plain comparison with the size 10 would let
    // through.
    EXPECT_EQ(arc.Load("logo00.keh", &slot, 16, 0xFFFFFFF8u), 0);
    EXPECT_EQ(slot, buffer);
    EXPECT_EQ(std::string(buffer, 16), std::string(16, 'z'));
    void* none = nullptr;
    EXPECT_EQ(arc.Load("logo00.keh", &none, 11, 0), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(arc.Load("missing.keh", &none, 0, 0), 0);
    EXPECT_EQ(arc.Load("logo00.keh", nullptr, 0, 0), 0);
    EXPECT_EQ(ReportLines(), 0);

    // The whole entry into a buffer of unknown size is refused, with a line saying so.
    slot = buffer;
    EXPECT_EQ(arc.Load("logo00.keh", &slot, 0, 0), 0);
    EXPECT_EQ(std::string(buffer, 16), std::string(16, 'z'));
    EXPECT_EQ(ReportLines(), 1);

    // An entry of no bytes still succeeds with a real block to free, so null stays the mark of a
    // failed load.
    void* empty = nullptr;
    ASSERT_EQ(arc.Load("empty.dat", &empty, 0, 0), 1);
    EXPECT_NE(empty, nullptr);
    std::free(empty);
}

TEST_F(ArchiveTest, OpenChecksMagicAndVersionOnly) {
    std::vector<uint8_t> a = Sample();
    // Bytes 3, 7 and 12 to 31 change while the count at 8 is left alone, so all three records are
    // still found.
    a[3] = 0xA5;
    a[7] = 0x5A;
    std::fill(a.begin() + 12, a.begin() + 32, 0xEE);
    Write("odd.kez", a);
    KezArc arc;
    EXPECT_EQ(arc.Open("odd.kez"), 1);
    EXPECT_EQ(arc.GetCount(), 3u);

    std::vector<uint8_t> magic = Sample();
    magic[1] = 'Z';
    Write("magic.kez", magic);
    std::vector<uint8_t> version = Sample();
    version[6] = '2';
    Write("version.kez", version);
    // The object still has odd.kez open here. A failed Open drops it, so later lookups miss
    // instead of answering from the old directory.
    EXPECT_EQ(arc.Open("magic.kez"), 0);
    EXPECT_EQ(arc.Open("version.kez"), 0);
    EXPECT_FALSE(arc.IsOpen());
    EXPECT_EQ(arc.Find("logo00.keh"), -1);
    EXPECT_EQ(ReportLines(), 0);  // a file of another kind fails silently
}

TEST_F(ArchiveTest, DamagedHeadersFailTheOpenWithAReport) {
    std::vector<uint8_t> good = Sample();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"header cut short", {good.begin(), good.begin() + 20}});
    // 175 bytes, one short of what three records need.
    cases.push_back({"directory cut short", {good.begin(), good.begin() + RecordAt(2) + 47}});
    std::vector<uint8_t> count = good;
    // Four records would end at 32 + 4 x 48 = 224, beyond the end of this file.
    PutLe32(count, 8, 4);
    cases.push_back({"count one too many", count});
    // 0x05555556 x 48 wraps to 32 in 32-bit arithmetic.
    std::vector<uint8_t> wrap = good;
    // Wrapped, the directory would seem to end at 32 + 32 = 64, well inside the file.
    PutLe32(wrap, 8, 0x05555556u);
    cases.push_back({"count that wraps", wrap});
    std::vector<uint8_t> huge = good;
    PutLe32(huge, 8, 0xFFFFFFFFu);
    cases.push_back({"largest count", huge});

    for (const Case& c : cases) {
        Write("bad.kez", c.bytes);
        // Report lines pile up over the loop, so each case is measured against the count before
        // it.
        int before = ReportLines();
        KezArc arc;
        EXPECT_EQ(arc.Open("bad.kez"), 0) << c.what;
        EXPECT_FALSE(arc.IsOpen()) << c.what;
        EXPECT_EQ(ReportLines(), before + 1) << c.what;
    }
    EXPECT_NE(ReportBody().find("bad.kez"), std::string::npos);
}

TEST_F(ArchiveTest, AnEmptyDirectoryOpensButLoadsNothing) {
    Write("empty.kez", Pack({}));
    KezArc arc;
    ASSERT_EQ(arc.Open("empty.kez"), 1);
    EXPECT_EQ(arc.GetCount(), 0u);
    void* data = nullptr;
    EXPECT_EQ(arc.Load("x", &data, 0, 0), 0);
}

TEST_F(ArchiveTest, NameFieldWithoutTerminatorIsReadAsThirtyTwoBytes) {
    std::vector<uint8_t> a = Pack({{"placeholder.keh", Bytes("abc")}, {"next.keh", Bytes("xyz")}});
    std::string full(32, 'n');
    // The name fills its field and leaves no zero byte; a read up to a terminator would run on
    // into the record's offset.
    SetName(a, 0, full);
    Write("a.kez", a);
    KezArc arc;
    ASSERT_EQ(arc.Open("a.kez"), 1);
    EXPECT_EQ(arc.GetEntry(0)->nameLength, 32u);
    EXPECT_EQ(arc.Find(full.c_str()), 0);
    EXPECT_EQ(arc.Find((full + "n").c_str()), -1);
    EXPECT_EQ(arc.Find("next.keh"), 1);
    void* data = nullptr;
    ASSERT_EQ(arc.Load(full.c_str(), &data, 0, 0), 1);
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
    std::free(data);
}

TEST_F(ArchiveTest, AnEntryOutsideTheFileFailsAloneWithAReport) {
    std::vector<uint8_t> a = Sample();
    PutLe32(a, RecordAt(0) + 36, 0xFFFFFFF0u);  // logo00.keh: size far past the end
    // With the size 4 the end wraps to 2, which looks like a place inside the file.
    PutLe32(a, RecordAt(1) + 32, 0xFFFFFFFEu);  // se01.sed: offset + size wraps 32 bits
    Write("a.kez", a);
    KezArcStream arc;
    ASSERT_EQ(arc.Open("a.kez"), 1);
    void* data = nullptr;
    // Open accepted these ranges because a record's range matters only when the entry is used.
    // Each of the three refused calls adds one line.
    EXPECT_EQ(arc.Load("logo00.keh", &data, 0, 0), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(arc.Load("se01.sed", &data, 0, 0), 0);
    EXPECT_EQ(arc.OpenEntry("se01.sed"), 0);
    EXPECT_EQ(ReportLines(), 3);
    EXPECT_NE(ReportBody().find("se01.sed"), std::string::npos);
    EXPECT_EQ(arc.Load("empty.dat", &data, 0, 0), 1);
    std::free(data);
}

TEST_F(ArchiveTest, PathIsResolvedAtOpen) {
    std::filesystem::create_directory("data");
    Write("data/Plink.kez", Sample());
    KezArc arc;
    // Both the separator and the case differ from the file on disk, and Open has to match them.
    ASSERT_EQ(arc.Open("data\\PLINK.KEZ"), 1);
    EXPECT_EQ(arc.GetPath()[0], '/');
    // From inside data a relative path would no longer lead to the archive, so the load depends on
    // the absolute path kept by Open.
    std::filesystem::current_path("data");
    char part[2];
    void* slot = part;
    EXPECT_EQ(arc.Load("logo00.keh", &slot, 2, 8), 1);
    EXPECT_EQ(std::memcmp(part, "89", 2), 0);
    std::filesystem::current_path("..");
}

TEST_F(ArchiveTest, StreamReadsClampsAndRewinds) {
    std::vector<uint8_t> music(1000);
    // 13 is odd, so the bytes repeat only every 256 positions and a read from a slightly wrong
    // offset shows.
    for (size_t i = 0; i < music.size(); ++i) music[i] = static_cast<uint8_t>(i * 13);
    // The entry in front keeps bgm00.bgm from being first, so positions must count from the
    // entry's own start.
    Write("bgm.kez", Pack({{"pad.bin", Bytes("pad")}, {"bgm00.bgm", music}}));
    KezArcStream arc;
    ASSERT_EQ(arc.Open("bgm.kez"), 1);
    ASSERT_EQ(arc.OpenEntry("BGM00.BGM"), 1);

    std::vector<uint8_t> buffer(4096);
    uint32_t count = 99;
    ASSERT_EQ(arc.Read(buffer.data(), 900, &count), 1);
    EXPECT_EQ(count, 900u);
    ASSERT_EQ(arc.Read(buffer.data(), 4096, &count), 1);
    EXPECT_EQ(count, 100u);
    EXPECT_EQ(std::memcmp(buffer.data(), music.data() + 900, 100), 0);
    // Reading at the end succeeds with a count of 0, which sets it apart from a failure.
    ASSERT_EQ(arc.Read(buffer.data(), 4096, &count), 1);
    EXPECT_EQ(count, 0u);

    ASSERT_EQ(arc.Seek(990), 1);
    ASSERT_EQ(arc.Read(buffer.data(), 4096, &count), 1);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(buffer[0], music[990]);
    // A position past the end is the end: nothing of the bytes behind the entry is read.
    ASSERT_EQ(arc.Seek(5000), 1);
    EXPECT_EQ(arc.GetPosition(), 1000u);
    ASSERT_EQ(arc.Read(buffer.data(), 4096, &count), 1);
    EXPECT_EQ(count, 0u);

    ASSERT_EQ(arc.Rewind(), 1);
    ASSERT_EQ(arc.Read(buffer.data(), 3, &count), 1);
    EXPECT_EQ(std::memcmp(buffer.data(), music.data(), 3), 0);

    arc.CloseEntry();
    // Without an open entry the read fails and still sets the count to 0, so a stale count is not
    // left behind.
    EXPECT_EQ(arc.Read(buffer.data(), 3, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(arc.Rewind(), 0);
    EXPECT_EQ(arc.OpenEntry("missing.bgm"), 0);
}

TEST_F(ArchiveTest, AnOpenStreamEntryHoldsTheFileExclusively) {
    Write("bgm.kez", Pack({{"bgm00.bgm", Bytes("music")}}));
    KezArcStream stream;
    KezArc other;
    ASSERT_EQ(stream.Open("bgm.kez"), 1);
    // Both archives open the same file, so an open archive alone does not hold it; the hold begins
    // with OpenEntry.
    ASSERT_EQ(other.Open("bgm.kez"), 1);
    ASSERT_EQ(stream.OpenEntry("bgm00.bgm"), 1);
    void* data = nullptr;
    EXPECT_EQ(other.Load("bgm00.bgm", &data, 0, 0), 0);
    EXPECT_EQ(data, nullptr);
    stream.Close();  // closing the archive closes its entry
    EXPECT_FALSE(stream.IsEntryOpen());
    // The second archive needs no new Open: its Load works again as soon as the entry is closed.
    ASSERT_EQ(other.Load("bgm00.bgm", &data, 0, 0), 1);
    std::free(data);
}

}  // namespace
