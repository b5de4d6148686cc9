/*
 * Checks the CKezExtLib file wrapper, the platform file layer beneath it and CKezBuffer, against
 * real files in a temporary directory. The wrapper returns 1 or 0, and failed opens and short
 * reads also leave a line in the report, while calls the open mode does not permit fail silently.
 * An open file is held exclusively until Close, so the tests close before they open the same name
 * again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kezlib/CKezBuffer.h"
#include "kezlib/CKezExtLib.h"
#include "kezlib/KezReport.h"
#include "platform/plat_file.h"
#include "testkit/Files.h"
#include "testkit/ReportFixture.h"
#include "testkit/TempDir.h"

namespace {

using FileFixture = testkit::ReportFixture;

TEST_F(FileFixture, ShortReadFailsOnceAndKeepsWhatArrived) {
    std::vector<unsigned char> data(536);
    // Multiplying by 7 runs through all 256 byte values before repeating, so neighbouring bytes
    // differ and a small shift would show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    testkit::WriteFileBytes("SaveData.dat", data.data(), data.size());
    CKezExtLib f;
    ASSERT_EQ(f.Open("SaveData.dat", CKezExtLib::kRead), 1);
    EXPECT_EQ(f.GetSize(), 536);
    std::vector<unsigned char> buf(537, 0xEE);
    // Asking for 537 of 536 bytes counts as failure, yet the 536 that exist must be in the buffer.
    EXPECT_EQ(f.Read(buf.data(), 537), 0);
    EXPECT_EQ(ReportLines(), 1);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buf.begin()));
    EXPECT_NE(testkit::ReadFileText("Report.txt").find("ファイル [ SaveData.dat ] が正常に読めませんでした"),
              std::string::npos);
}

TEST_F(FileFixture, WrongModeCallsFailWithoutReport) {
    CKezExtLib f;
    ASSERT_EQ(f.Open("out.bin", CKezExtLib::kCreate), 1);
    char c = 0;
    EXPECT_EQ(f.Read(&c, 1), 0);
    EXPECT_EQ(f.GetSize(), -1);
    f.Close();
    ASSERT_EQ(f.Open("out.bin", CKezExtLib::kRead), 1);
    EXPECT_EQ(f.Write(&c, 1), 0);
    EXPECT_EQ(ReportLines(), 0);
}

TEST_F(FileFixture, OpenFailuresAreReportedAndLeaveTheWrapperClosed) {
    CKezExtLib f;
    EXPECT_EQ(f.Open("missing.dat", CKezExtLib::kRead), 0);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Open("any.dat", 3), 0);
    EXPECT_EQ(ReportLines(), 2);
    EXPECT_NE(testkit::ReadFileText("Report.txt").find("ファイル [ missing.dat ] が開けませんでした"), std::string::npos);
}

TEST_F(FileFixture, OpenOrCreateKeepsContentAndAppendsAfterSeekToEnd) {
    testkit::WriteFileText("log.txt", "abc");
    CKezExtLib f;
    ASSERT_EQ(f.Open("log.txt", CKezExtLib::kOpenOrCreate), 1);
    // Origin 2 counts from the end, so "de" goes after "abc".
    ASSERT_EQ(f.Seek(0, 2), 1);
    ASSERT_EQ(f.Write("de", 2), 1);
    f.Close();
    EXPECT_EQ(testkit::ReadFileText("log.txt"), "abcde");
    ASSERT_EQ(f.Open("log.txt", CKezExtLib::kCreate), 1);
    f.Close();
    EXPECT_EQ(testkit::ReadFileText("log.txt"), "");
}

TEST_F(FileFixture, OpensAreExclusive) {
    testkit::WriteFileText("shared.dat", "x");
    CKezExtLib a, b;
    ASSERT_EQ(a.Open("shared.dat", CKezExtLib::kRead), 1);
    EXPECT_EQ(b.Open("shared.dat", CKezExtLib::kRead), 0);
    // Creating empties a file, so the exclusive hold has to be checked before anything is
    // truncated.
    EXPECT_EQ(b.Open("shared.dat", CKezExtLib::kCreate), 0);
    EXPECT_EQ(testkit::ReadFileText("shared.dat"), "x");  // the refused create emptied nothing
    a.Close();
    EXPECT_EQ(b.Open("shared.dat", CKezExtLib::kRead), 1);
}

TEST_F(FileFixture, GameNamesMapOntoThisFileSystemIgnoringCase) {
    std::filesystem::create_directories("grp/X");
    testkit::WriteFileText("grp/X/y.PAT", "pattern");
    // Backslashes become slashes, and each part takes the spelling found on disk.
    EXPECT_EQ(plat::NativePath("grp\\x\\y.pat"), "grp/X/y.PAT");
    CKezExtLib f;
    ASSERT_EQ(f.Open("grp\\x\\y.pat", CKezExtLib::kRead), 1);
    char buf[7];
    ASSERT_EQ(f.Read(buf, 7), 1);
    EXPECT_EQ(std::string(buf, 7), "pattern");
    // A name that does not exist keeps the case it was given below the part that matched.
    EXPECT_EQ(plat::NativePath("GRP\\x\\New.dat"), "grp/X/New.dat");
    EXPECT_EQ(plat::NativePath("none\\a.b"), "none/a.b");
}

TEST(FileLayer, OnlyRegularFilesOpen) {
    testkit::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang this test.
    ASSERT_EQ(mkfifo("pipe.dat", 0600), 0);
    std::filesystem::create_directory("folder.dat");
    plat::File f;
    // A FIFO must neither hang the open nor be taken for a file.
    EXPECT_FALSE(f.Open("pipe.dat", plat::OpenMode::ReadExisting));
    EXPECT_FALSE(f.Open("pipe.dat", plat::OpenMode::OpenOrCreate));
    EXPECT_FALSE(f.Open("folder.dat", plat::OpenMode::ReadExisting));
}

TEST(FileLayer, ReplaceFileSwapsInOneStep) {
    testkit::TempDir dir;
    testkit::WriteFileText("a.tmp", "new");
    testkit::WriteFileText("a.dat", "old");
    // The source takes the target's name, so a.tmp is gone afterwards and no second copy remains.
    ASSERT_TRUE(plat::ReplaceFile("a.tmp", "a.dat"));
    EXPECT_EQ(testkit::ReadFileText("a.dat"), "new");
    EXPECT_FALSE(plat::FileExists("a.tmp"));
}

TEST(Buffer, AllocReplacesTheOldBlock) {
    CKezBuffer b;
    EXPECT_EQ(b.Get(), nullptr);
    void* first = b.Alloc(16);
    ASSERT_NE(first, nullptr);
    // The second block replaces the first, so the pointer in first must not be used from here on.
    ASSERT_NE(b.Alloc(32), nullptr);
    b.Free();
    EXPECT_EQ(b.Get(), nullptr);
    // Freeing an empty buffer is allowed.
    b.Free();
}

}  // namespace
