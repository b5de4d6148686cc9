/*
 * Checks the report writer, its text helpers and the instance lock. KezReportInit creates
 * Report.txt with a header, after which KezErrorReport adds entries with a source prefix and
 * KezTrace adds bare text, both routed by the global g_kezReportFlags. The fixture reads the text
 * after the header through Body; the tests without it set up their own state, among them the lock
 * test, which needs a second process.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "kezlib/KezReport.h"
#include "testkit/Files.h"
#include "testkit/ReportFixture.h"
#include "testkit/TempDir.h"

namespace {

const std::string kHeader = "Program Reporter  Ver0.01\r\n\r\n";

struct ReportFixture : testkit::ReportFixture {
    std::string Body() { return ReportBody(); }
};

TEST_F(ReportFixture, HeaderAndErrorEntryWithCrLf) {
    EXPECT_EQ(testkit::ReadFileText("Report.txt"), kHeader);
    KezErrorReport("abc\n", "x", 5);
    EXPECT_EQ(Body(), "[x(5)]:abc\r\n");
}

TEST_F(ReportFixture, TextWithoutLineEndRunsOnAndTracesHaveNoPrefix) {
    KezErrorReport("one", "src\\Zorbix", 392);
    KezTrace("two\n");
    EXPECT_EQ(Body(), "[src\\Zorbix(392)]:onetwo\r\n");
}

TEST_F(ReportFixture, RecreatedAtEveryInit) {
    KezTrace("old\n");
    ASSERT_EQ(KezReportInit(), 1);
    EXPECT_EQ(testkit::ReadFileText("Report.txt"), kHeader);
}

TEST_F(ReportFixture, LongLineIsCutTo255BytesOnACharacterBoundary) {
    KezErrorReport(std::string(400, 'a').c_str(), "f", 1);
    EXPECT_EQ(Body().size(), 255u);
    // "ファ" is three bytes a character: a cut must never leave half of one.
    std::string japanese;
    for (int i = 0; i < 100; ++i) japanese += "ファ";
    // Starts a new file, so the line above does not count into the length.
    ASSERT_EQ(KezReportInit(), 1);
    // The limit covers the prefix too: [f(1)]: takes 7 bytes and leaves 248, which holds 82 whole
    // characters of 3 bytes, so the longest clean cut is at 253.
    KezErrorReport(japanese.c_str(), "f", 1);
    std::string body = Body();
    EXPECT_LE(body.size(), 255u);
    EXPECT_EQ((body.size() - std::string("[f(1)]:").size()) % 3, 0u);
}

TEST_F(ReportFixture, FlagsRouteReports) {
    g_kezReportFlags = 0;
    KezErrorReport("hidden\n", "f", 1);
    KezTrace("hidden\n");
    EXPECT_EQ(Body(), "");
    g_kezReportFlags = KEZ_REPORT_DEBUGGER;  // standard error only
    testing::internal::CaptureStderr();
    KezErrorReport("to stderr\n", "f", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[f(2)]:to stderr\n");
    EXPECT_EQ(Body(), "");
}

TEST_F(ReportFixture, LinesFromTwoThreadsAreAllKept) {
    auto writer = [](char tag) {
        std::string line(1, tag);
        line += "\n";
        for (int i = 0; i < 200; ++i) KezTrace(line.c_str());
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    std::string body = Body();
    // The header itself contains an 'a', so the count has to use the body.
    EXPECT_EQ(std::count(body.begin(), body.end(), 'a'), 200);
    EXPECT_EQ(std::count(body.begin(), body.end(), 'b'), 200);
}

TEST(Report, NothingIsWrittenBeforeInitOrWhenTheFileCannotBeMade) {
    testkit::TempDir dir;
    // With the file flag on, a result of 0 comes from the missing file and not from the routing.
    g_kezReportFlags = KEZ_REPORT_FILE;
    // A directory where the file should be makes the creation fail.
    std::filesystem::create_directory("Report.txt");
    EXPECT_EQ(KezReportInit(), 0);
    EXPECT_EQ(KezReportWrite("x\n"), 0);
    KezErrorReport("no crash\n", "f", 1);
    g_kezReportFlags = 0;
}

TEST(Report, LfToCrLf) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"a", "a"}, {"\n", "\r\n"}, {"a\nb\n\n", "a\r\nb\r\n\r\n"}};
    for (const Case& c : cases) {
        auto converted = KezLfToCrLf(c.in);
        ASSERT_TRUE(converted);
        EXPECT_STREQ(converted.get(), c.out);
    }
}

TEST(Report, InstanceNameKeepsShiftJisTrailBytes) {
    // 0x95 0x5C is one Shift-JIS character whose trail byte is a backslash.
    const char path[] = "C:\\Games\\\x95\x5C\\game.exe";
    // Of the two backslash bytes after 0x95 the first belongs to the character and stays; the
    // second is a separator and becomes '+'.
    EXPECT_EQ(KezInstanceName(path), "C:+Games+\x95\x5C+game.exe");
    EXPECT_EQ(KezInstanceName("a\\b"), "a+b");
}

TEST(Report, SecondHolderOfAnInstanceLockIsRefused) {
    // Built before the fork, so both processes ask for the same lock; the process id keeps
    // parallel runs apart.
    std::string name = "report-test-" + std::to_string(getpid());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char ok = KezCreateInstanceMutex(name.c_str()) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried for the lock, so the parent cannot get in first.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(KezCreateInstanceMutex(name.c_str()), 1);
    kill(child, SIGKILL);
    // Waits until the child is really gone; the kill alone returns sooner, and the lock might
    // still be held.
    waitpid(child, nullptr, 0);
    // The lock dies with its holder.
    EXPECT_EQ(KezCreateInstanceMutex(name.c_str()), 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
