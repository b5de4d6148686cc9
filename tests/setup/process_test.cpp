// Starting programs without a shell, watching them, and running one with a time limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/plat_process.h"
#include "testkit/Files.h"
#include "testkit/TempDir.h"

namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheQuotingRules) {
    // A backslash is special only in front of a quote: 2n of them give n and the quote acts as a
    // quote, 2n+1 give n and a literal quote. So a\\"b c" becomes a\b c, while a\\\"b becomes
    // a\"b. Inside quotes a doubled quote stands for one quote character, and "" on its own is an
    // empty argument, not nothing.
    struct Case {
        const char* line;
        Args args;
    } cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"prog", {"prog"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"\"/opt/my games/inst\" -q", {"/opt/my games/inst", "-q"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"x \"\" y", {"x", "", "y"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a\\b c\\\\d", {"a\\b", "c\\\\d"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"unterminated arg", {"unterminated arg"}},
        // Shell syntax is only text here.
        {"inst; touch $T/pwned", {"inst;", "touch", "$T/pwned"}},
        {"inst $(rm -rf x) `id` | cat > out", {"inst", "$(rm", "-rf", "x)", "`id`", "|", "cat", ">", "out"}},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::SplitCommandLine(c.line), c.args) << c.line;
}

// Starts a program, polls it to its end and returns its exit code. It uses EXPECT throughout
// because gtest's ASSERT macros need a function that returns void.
int RunToEnd(const Args& args) {
    plat::ChildProcess child;
    int error = 0;
    EXPECT_TRUE(child.Start(args, &error)) << args[0];
    // A value no exit status can have, so a Poll that reports Exited without storing a code shows
    // up in the caller's comparison.
    int code = -1;
    plat::ChildProcess::State s;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A busy loop with no sleep, which works only if Poll returns at once while the child runs.
    // The ten-second bound turns a stuck child into a failed expectation instead of a hung test.
    while ((s = child.Poll(&code)) == plat::ChildProcess::State::Running &&
           std::chrono::steady_clock::now() < until) {
    }
    EXPECT_EQ(s, plat::ChildProcess::State::Exited);
    EXPECT_FALSE(child.IsHeld());
    // Once the end has been reported the child is no longer held, and asking again is a failure.
    // The same `code` is passed in, so the value returned below is right only if this failing Poll
    // leaves it alone.
    EXPECT_EQ(child.Poll(&code), plat::ChildProcess::State::Failed);
    return code;
}

TEST(ChildProcess, GivesExitCodesAndTheSignalThatEndedIt) {
    // A bare name is looked up on the PATH. The other rows give a full path.
    EXPECT_EQ(RunToEnd({"true"}), 0);
    EXPECT_EQ(RunToEnd({"/bin/false"}), 1);
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "exit 3"}), 3);
    // The shell kills itself with signal 9, and that is reported as 128 + 9 = 137, the convention
    // shells use.
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "kill -9 $$"}), 128 + 9);
}

TEST(ChildProcess, AProgramThatCannotBeExecutedIsNotStarted) {
    testkit::TempDir dir;
    // The file exists but has no execute permission, so it gives EACCES where the missing names
    // give ENOENT.
    testkit::WriteFileText("plain.txt", "not a program");
    struct Case {
        Args args;
        int error;
    } cases[] = {
        {{"./no-such-program"}, ENOENT},
        {{"no-such-program-on-the-path"}, ENOENT},
        {{"./plain.txt"}, EACCES},
        {{""}, ENOENT},
        {{}, ENOENT},
    };
    for (const Case& c : cases) {
        plat::ChildProcess child;
        int error = 0;
        // Start itself has to report the exec failure. Had it succeeded after the fork alone, the
        // error would surface only later, as an exit code. An empty name and an empty argument
        // list are refused as ENOENT too.
        EXPECT_FALSE(child.Start(c.args, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(child.IsHeld());
    }
    EXPECT_EQ(plat::ErrorText(ENOENT), "No such file or directory");
}

TEST(ChildProcess, TheChildGetsOnlyTheStandardStreams) {
    testkit::TempDir dir;
    // An open descriptor of ours that is not close-on-exec.
    FILE* held = std::fopen("held.txt", "w");
    ASSERT_NE(held, nullptr);
    int fd = fileno(held);
    // `ls` inherits what the shell was given, so /proc/self/fd lists the descriptors that came
    // through Start. `held` must stay open until this returns, or there would be nothing to leak.
    RunToEnd({"/bin/sh", "-c", "ls /proc/self/fd > fds.txt"});
    std::fclose(held);
    std::string fds = testkit::ReadFileText("fds.txt");
    EXPECT_EQ(fds.find(std::to_string(fd) + "\n"), std::string::npos) << fds;
}

TEST(RunWithTimeLimit, CollectsOutputAndKillsAChildThatOutlastsTheLimit) {
    // The arguments after the command are the time limit in milliseconds and the most output bytes
    // to keep.
    plat::RunResult r = plat::RunWithTimeLimit({"/bin/echo", "one", "two"}, 5000, 100);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "one two\n");

    // Eleven bytes are written and four are kept. The exit code is still 4, so a full buffer does
    // not end the child or lose its status.
    r = plat::RunWithTimeLimit({"/bin/sh", "-c", "echo 0123456789; exit 4"}, 5000, 4);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.output, "0123");

    auto start = std::chrono::steady_clock::now();
    // `exec` makes the sleep the child itself, so the kill after 300 ms ends it directly. What was
    // printed before the kill is still returned, and the exit code is that of SIGKILL, 137.
    r = plat::RunWithTimeLimit({"/bin/sh", "-c", "echo early; exec sleep 30"}, 300, 100);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, 128 + 9);
    EXPECT_EQ(r.output, "early\n");
    EXPECT_LT(took, std::chrono::seconds(5));

    // A grandchild that keeps the output open does not hold us past the child's end.
    start = std::chrono::steady_clock::now();
    // The background sleep inherits the output pipe, so waiting for end of file would take 30 s.
    // The shell exits at once after printing the sleep's process id. Returning within 5 s, under a
    // 10 s limit, shows that the child's end is what counts.
    r = plat::RunWithTimeLimit({"/bin/sh", "-c", "sleep 30 2>/dev/null & echo $!"}, 10000, 100);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    int grandchild = std::atoi(r.output.c_str());
    // This guards the kill below: a process id of 0 would signal the test's own process group.
    // atoi gives 0 when no number was printed.
    ASSERT_GT(grandchild, 0);
    kill(grandchild, SIGKILL);

    r = plat::RunWithTimeLimit({"./no-such-program"}, 1000, 100);
    EXPECT_FALSE(r.started);
}

TEST(OpenDocument, StartsAnExecutableInASessionOfItsOwnWithNoArguments) {
    testkit::TempDir dir;
    // The script records its argument count, its process id and its line from /proc. It writes to
    // a temporary name and renames it, so started.txt appears only once it is complete and the
    // wait below cannot read half of it.
    testkit::WriteFileText(
        "opened.sh",
        "#!/bin/sh\n"
        "{ echo $# $$; cat /proc/$$/stat; } > started.tmp && mv started.tmp started.txt\n");
    std::filesystem::permissions("opened.sh", std::filesystem::perms::owner_all);
    EXPECT_TRUE(plat::OpenDocument("opened.sh"));
    // OpenDocument does not wait for what it starts, so the result is polled for: 500 times 10 ms,
    // up to five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists("started.txt"); ++i) usleep(10000);

    std::istringstream started(testkit::ReadFileText("started.txt"));
    int argc = -1, pid = -1;
    started >> argc >> pid;
    std::string stat;
    // std::ws skips the newline left after the process id. Without it getline would return an
    // empty line.
    std::getline(started >> std::ws, stat);
    // After the command's name: state, parent, process group, session.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    // The command's name sits in parentheses and may itself contain spaces or parentheses, which
    // is why the fields are counted from the last ')'.
    std::string state;
    int parent = 0, group = 0, session = 0;
    fields >> state >> parent >> group >> session;
    EXPECT_EQ(argc, 0);
    // This keeps the next check honest: `session` stays 0 if the line could not be read, and must
    // not match an empty process id.
    EXPECT_GT(pid, 0);
    // A session id equal to the process id means the program leads its own session.
    EXPECT_EQ(session, pid);

    EXPECT_FALSE(plat::OpenDocument("missing.sh"));
    EXPECT_FALSE(plat::OpenDocument(""));
}

}  // namespace
