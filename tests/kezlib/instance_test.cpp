/*
 * Starts the probe program as separate processes to check that a second start is refused while the
 * first one runs.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

int ExitCodeOf(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, SecondStartExitsWithOneWhileTheFirstRuns) {
    std::string probe = INSTANCE_PROBE;
    FILE* first = popen((probe + " 4000").c_str(), "r");
    ASSERT_NE(first, nullptr);
    char line[32] = {};
    // Waits for the first probe to hold the lock; otherwise the second start could win it.
    ASSERT_NE(fgets(line, sizeof line, first), nullptr);
    ASSERT_STREQ(line, "ready\n");
    EXPECT_EQ(ExitCodeOf(probe + " 0"), 1);
    EXPECT_EQ(ExitCodeOf(probe + " 0"), 1);
    int status = pclose(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The lock went with the first process.
    EXPECT_EQ(ExitCodeOf(probe + " 0"), 0);
}

}  // namespace
