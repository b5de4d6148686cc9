#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "save/SaveFixture.h"
#include "src/base/DataFile.h"
#include "src/base/KeySetting.h"
#include "src/base/SaveData.h"

namespace {

struct Writer {
    const char* file;
    int (*save)();
};
const Writer kWriters[] = {
    {"SaveData.dat", [] { return SaveGameData(1); }},
    {"KeySetting.dat", SaveKeySetting},
};

using FailedSave = SaveFixture;

// What was there before must survive a save that cannot finish.
TEST_F(FailedSave, TheTemporaryFileCannotBeMade) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.file);
        testkit::WriteFileText(w.file, "previous");
        std::filesystem::create_directory(std::string(w.file) + ".tmp");
        EXPECT_EQ(w.save(), 0);
        EXPECT_EQ(testkit::ReadFileText(w.file), "previous");
        EXPECT_TRUE(Reported(std::string("[ ") + w.file + ".tmp ] が開けませんでした"));
    }
}

TEST_F(FailedSave, TheDiskFillsHalfwayThroughTheWrite) {
    // Each test runs in a process of its own, so the limit ends with it. It stops both files
    // partway (and Report.txt too, so the report is not looked at here).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{200, 200};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::string previous(50, 'p');
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.file);
        testkit::WriteFileText(w.file, previous);
        EXPECT_EQ(w.save(), 0);
        EXPECT_EQ(testkit::ReadFileText(w.file), previous);
        EXPECT_FALSE(plat::FileExists(std::string(w.file) + ".tmp"));
    }
}

TEST_F(FailedSave, TheOldFileCannotBeReplaced) {
    std::filesystem::create_directories("SaveData.dat/inside");
    EXPECT_EQ(WriteDataFile("SaveData.dat", "x", 1), 0);
    EXPECT_TRUE(std::filesystem::is_directory("SaveData.dat/inside"));
    EXPECT_FALSE(plat::FileExists("SaveData.dat.tmp"));
    EXPECT_TRUE(Reported("[ SaveData.dat ] を置き換えられませんでした"));
}

}  // namespace
