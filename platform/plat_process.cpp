/*
 * Splits command lines into arguments and runs other programs through posix_spawn. SpawnSetup
 * prepares each start and ExitCodeOf turns a wait status into one number. A ChildProcess is
 * started and then polled without blocking, OpenDocument launches and does not wait, and
 * RunWithTimeLimit blocks while it collects standard output until the child ends or the time is
 * up.
 */
#include "platform/plat_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/plat_file.h"

extern char** environ;

namespace plat {

// Blanks separate arguments outside quotes, and quotes may open or close in the middle of one: a"b
// c"d is the single argument ab cd. An unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::string arg;
    bool inArg = false, quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg) args.push_back(std::move(arg));
            // A moved-from string has no specified content, so it is emptied before the next
            // argument.
            arg.clear();
            inArg = false;
            ++i;
            continue;
        }
        // Set before quotes are looked at, so that "" yields an empty argument instead of none.
        inArg = true;
        if (c == '\\') {
            // Backslashes are special only in front of a quote, where each pair gives one. Three
            // and a quote give one backslash and a literal quote; two and a quote give one
            // backslash, and the quote is left for the next pass to open or close quoting.
            size_t run = 0;
            while (i < line.size() && line[i] == '\\') ++run, ++i;
            if (i < line.size() && line[i] == '"') {
                arg.append(run / 2, '\\');
                if (run % 2) {
                    arg += '"';
                    ++i;
                }
            } else {
                arg.append(run, '\\');
            }
            continue;
        }
        if (c == '"') {
            // A doubled quote inside quotes stands for one literal quote, and quoting goes on.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                arg += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        arg += c;
        ++i;
    }
    if (inArg) args.push_back(std::move(arg));
    return args;
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

namespace {

// Everything a spawn needs that must not be built between fork and exec.
class SpawnSetup {
public:
    // The signal mask and ignored signals survive exec, so the child is given an empty mask and
    // default handling instead of inheriting ours. SIGKILL and SIGSTOP are left out because their
    // handling cannot be changed.
    explicit SpawnSetup(bool newSession) {
        posix_spawnattr_init(&attr_);
        posix_spawn_file_actions_init(&actions_);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (newSession) flags |= POSIX_SPAWN_SETSID;
        posix_spawnattr_setflags(&attr_, flags);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Must come before Spawn: file actions run in the order added, and Spawn adds the one that
    // closes every descriptor above standard error, the source of this copy among them.
    void StdoutTo(int fd) { posix_spawn_file_actions_adddup2(&actions_, fd, STDOUT_FILENO); }

    // Returns 0 or the error number.
    int Spawn(const std::vector<std::string>& args, pid_t* pid) {
        if (args.empty() || args[0].empty()) return ENOENT;
        // Nothing of ours beyond the three standard streams reaches the child.
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        // The pointers borrow the strings of `args`, which stay alive for the call; the null at
        // the end is required by exec.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // A bare name is searched for in PATH; one with a slash is taken as a path.
        return args[0].find('/') == std::string::npos
                   ? posix_spawnp(pid, argv[0], &actions_, &attr_, argv.data(), environ)
                   : posix_spawn(pid, argv[0], &actions_, &attr_, argv.data(), environ);
    }

private:
    posix_spawnattr_t attr_;
    posix_spawn_file_actions_t actions_;
};

// Needs the status of a child that has ended. An exit with 3 gives 3; an end by SIGKILL, signal 9,
// gives 128 + 9 = 137.
int ExitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool ChildProcess::Start(const std::vector<std::string>& args, int* error) {
    SpawnSetup setup(false);
    pid_t pid = -1;
    int e = setup.Spawn(args, &pid);
    if (error) *error = e;
    if (e != 0) return false;
    pid_ = pid;
    return true;
}

ChildProcess::State ChildProcess::Poll(int* exitCode) {
    if (pid_ <= 0) return State::Failed;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return State::Running;
    // The child has been reaped or cannot be waited for, and the system may reuse its number, so
    // it is forgotten. Exited is therefore reported once; a further Poll answers Failed.
    pid_ = -1;
    if (r < 0) return State::Failed;
    if (exitCode) *exitCode = ExitCodeOf(status);
    return State::Exited;
}

// True means that a program was started, not that it managed to open the document.
bool OpenDocument(const std::string& path) {
    if (path.empty()) return false;
    // Absolute, so that a name beginning with "-" cannot be taken for an option by the opener.
    std::string full = FullPath(path);
    struct stat st;
    if (stat(full.c_str(), &st) != 0) return false;
    std::vector<std::string> args;
    // Directories usually carry the execute bit as well, so only a regular file is run directly;
    // everything else goes to the desktop's opener.
    if (S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
        args = {full};
    else
        args = {"xdg-open", full};
    SpawnSetup setup(true);
    pid_t pid;
    return setup.Spawn(args, &pid) == 0;
}

RunResult RunWithTimeLimit(const std::vector<std::string>& args, int timeoutMs, size_t maxOutput) {
    RunResult result;
    int fds[2];
    // Close-on-exec keeps both ends out of programs started elsewhere; the copy that StdoutTo
    // makes in the child does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    pid_t pid = -1;
    {
        SpawnSetup setup(false);
        setup.StdoutTo(fds[1]);
        if (setup.Spawn(args, &pid) != 0) pid = -1;
    }
    ::close(fds[1]);
    // Our write end is closed by now; were it open, the read end would never report the end of the
    // output.
    if (pid <= 0) {
        ::close(fds[0]);
        return result;
    }
    result.started = true;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto msLeft = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    };
    int readFd = fds[0];
    // Reads what is there within waitMs; false once the pipe is closed.
    auto readSome = [&](int waitMs) {
        struct pollfd p = {readFd, POLLIN, 0};
        // A timeout or an interrupted poll counts as nothing to read yet, not as a closed pipe.
        if (poll(&p, 1, waitMs) <= 0) return true;
        char chunk[4096];
        ssize_t n = ::read(readFd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) return true;
        if (n <= 0) return false;
        // Output past the limit is still read but dropped, so the child does not block on a full
        // pipe. With a limit of 5000 and 4096 bytes held, a full chunk adds 904.
        size_t room = maxOutput - result.output.size();
        result.output.append(chunk, static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room);
        return true;
    };

    int status = 0;
    bool reaped = false;
    while (!reaped && msLeft() > 0) {
        // Short slices: a grandchild that keeps the pipe open must not hide the child's end.
        int slice = static_cast<int>(msLeft() < 50 ? msLeft() : 50);
        if (readFd >= 0) {
            if (!readSome(slice)) {
                ::close(readFd);
                readFd = -1;
            }
        } else {
            // The child may close its output and go on running; the short sleep keeps the loop
            // from spinning until it ends.
            std::this_thread::sleep_for(std::chrono::milliseconds(slice < 10 ? slice : 10));
        }
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) reaped = true;
        if (r < 0 && errno != EINTR) break;
    }
    // The blocking wait after the kill leaves no zombie. If the child ended by itself just before
    // the signal, its own exit status is the one collected.
    if (!reaped && msLeft() <= 0) {
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.timedOut = true;
        reaped = true;
    }
    // What the child wrote just before it ended may still be in the pipe.
    if (readFd >= 0) {
        // Reads without waiting until a pass adds nothing: the pipe is empty or closed, or the
        // limit is reached. After a timeout the remainder is left unread.
        size_t before;
        do {
            before = result.output.size();
        } while (!result.timedOut && msLeft() > 0 && readSome(0) && result.output.size() != before);
        ::close(readFd);
    }
    if (reaped) result.exitCode = ExitCodeOf(status);
    return result;
}

}  // namespace plat
