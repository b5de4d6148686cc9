// Processes: starting programs, opening documents, watching a child.
//
// Stands in for the shell's "open" verb, process creation with a wait for the child's start, and
// the zero-time-out wait on a process. No string ever passes through a shell: a command line is
// split into arguments by SplitCommandLine and the program is executed directly. A started
// program gets our environment and current directory, our standard input, output and error, no
// other open file, an empty signal mask and default signal dispositions.
// "Started" means the program was executed: a missing or non-executable file is a failure to
// start, reported with its error number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Splits a command line into arguments by the rules of the original platform's programs: blanks
// (space, tab) separate arguments; double quotes group text with blanks; 2n backslashes before a
// quote give n backslashes and the quote groups, 2n+1 give n backslashes and a literal quote;
// any other backslash is literal; inside quotes, "" is a literal quote.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The system's text for an error number.
std::string ErrorText(int error);

// A child whose end we wait for. Destroying the object does not stop the child.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    ChildProcess& operator=(ChildProcess&& other) noexcept {
        if (this != &other) {
            pid_ = other.pid_;
            other.pid_ = -1;
        }
        return *this;
    }

    // Starts args[0] with the arguments args; a name without "/" is looked up in PATH. False with
    // *error set when it could not be started.
    bool Start(const std::vector<std::string>& args, int* error);
    bool IsHeld() const { return pid_ > 0; }

    enum class State { Running, Exited, Failed };
    // Looks at the child without waiting. Exited reaps it and gives its exit code (128 + the signal
    // number when a signal ended it); the object then holds no child. Failed when no child is held
    // or the system cannot tell.
    State Poll(int* exitCode);

private:
    int pid_ = -1;
};

// Opens a file: an executable file is started in a session of its own, so that it outlives us;
// anything else goes to the desktop's opener (xdg-open). False when the file does not exist or
// nothing could be started. The child is not watched.
bool OpenDocument(const std::string& path);

struct RunResult {
    bool started = false;
    bool timedOut = false;  // the child was killed at the time limit
    int exitCode = -1;      // as ChildProcess::Poll gives it
    std::string output;     // the first maxOutput bytes of its standard output
};
// Runs a program to its end, or for at most timeoutMs milliseconds, collecting its standard output.
RunResult RunWithTimeLimit(const std::vector<std::string>& args, int timeoutMs, size_t maxOutput);

}  // namespace plat
