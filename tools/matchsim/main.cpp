// matchsim: plays a match without a screen and prints one line per round and the update rate.
//
//   matchsim --type puzzle|cpu|2p|challenge [--course N] [--round N] --seed S [--updates N]
//            [--input FILE] [--data FILE]
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "kezlib/KezArc.h"
#include "src/play/CStage.h"
#include "tools/matchsim/HeadlessMatch.h"

namespace {

// The defaults named in this text are copies: course 1, round 0 and 1000000 updates stand in
// MatchOptions, Plink.kez in main. Change them together.
constexpr char kUsage[] =
    "usage: matchsim --type puzzle|cpu|2p|challenge [--course N] [--round N] --seed S [--updates N]\n"
    "                [--input FILE] [--data FILE]\n"
    "  --type     the game type; in the battle types a CPU plays each side that has no script\n"
    "  --course   the course: puzzle 0-2 (default 1), cpu and 2p 1 or 3 (2p -1: the collect rule),\n"
    "             challenge 1\n"
    "  --round    the round to begin at (default 0)\n"
    "  --seed     the seed of the game's random numbers, 0-65535\n"
    "  --updates  the most updates to run (default 1000000)\n"
    "  --input    player 1's input, one byte per update as in the demo recordings; without it a\n"
    "             CPU plays player 1\n"
    "  --data     the data archive with the round maps (default Plink.kez)\n";

// Null prints the usage alone. The 2 becomes main's exit code for a bad command line, apart from
// the 1 of a run that fails.
int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "matchsim: %s\n", problem);
    std::fputs(kUsage, stderr);
    return 2;
}

// Takes a decimal number only when it fills the whole text and lies in low to high, both included.
// "12x" stops at the x and fails, as does empty text. On failure *out keeps its value.
bool ParseInt(const char* text, int64_t low, int64_t high, int64_t* out) {
    if (!text || !*text) return false;
    // strtoll sets errno on overflow but does not reset it on success, so an older error left
    // there would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

// Gives -1 for an unknown name. The caller tests for a negative value, so no game type may be
// negative.
int TypeOf(const std::string& name) {
    if (name == "puzzle") return kGame1PPuzzle;
    if (name == "cpu") return kGameCpuBattle;
    if (name == "2p") return kGame2PBattle;
    if (name == "challenge") return kGameChallenge;
    return -1;
}

}  // namespace

// Checks the whole command line before it opens any file. Results go to standard output and
// problems to standard error, so the round lines can be piped or compared alone.
int main(int argc, char** argv) {
    matchsim::MatchOptions options;
    bool haveType = false, haveSeed = false, haveCourse = false;
    std::string inputPath;
    std::string dataPath = "Plink.kez";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value is looked up before the option is known, so every argument except the help
        // ones needs one. An unknown option in last place is therefore reported as missing its
        // value.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        int64_t n = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!value) return Usage(("missing value after " + arg).c_str());
        // Steps over the value; the loop's own increment then reaches the next option.
        ++i;
        if (arg == "--type") {
            options.gameType = TypeOf(value);
            if (options.gameType < 0) return Usage("--type is puzzle, cpu, 2p or challenge");
            haveType = true;
        } else if (arg == "--course") {
            // This range spans all the game types. Whether a course suits the type waits for
            // CheckOptions, since --course may come before --type.
            if (!ParseInt(value, -1, 3, &n)) return Usage("--course takes a number from -1 to 3");
            options.course = static_cast<int>(n);
            haveCourse = true;
        } else if (arg == "--round") {
            if (!ParseInt(value, 0, 1000, &n)) return Usage("--round takes a number of 0 or more");
            options.round = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!ParseInt(value, 0, 0xFFFF, &n)) return Usage("--seed takes a number from 0 to 65535");
            options.seed = static_cast<int>(n);
            haveSeed = true;
        } else if (arg == "--updates") {
            if (!ParseInt(value, 1, INT64_C(1000000000), &n))
                return Usage("--updates takes a positive number");
            options.maxUpdates = n;
        } else if (arg == "--input") {
            inputPath = value;
        } else if (arg == "--data") {
            dataPath = value;
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
    }
    if (!haveType) return Usage("--type is required");
    if (!haveSeed) return Usage("--seed is required");
    if (!haveCourse) options.course = 1;
    if (const std::string why = matchsim::CheckOptions(options); !why.empty()) return Usage(why.c_str());

    if (!inputPath.empty()) {
        std::ifstream in(inputPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "matchsim: cannot read %s\n", inputPath.c_str());
            return 1;
        }
        // The stream buffer iterators take every byte as it is. Formatted reading would drop bytes
        // that look like white space and shift all later updates.
        options.input.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Set even when the file is empty: player 1 then holds nothing for the whole match instead
        // of being played by a CPU.
        options.scripted = true;
    }
    KezArc archive;
    if (!archive.Open(dataPath.c_str())) {
        std::fprintf(stderr, "matchsim: cannot open the data archive %s\n", dataPath.c_str());
        return 1;
    }

    matchsim::MatchReport report;
    std::string error;
    if (!matchsim::PlayMatch(archive, options, &report, &error)) {
        std::fprintf(stderr, "matchsim: %s\n", error.c_str());
        return 1;
    }
    for (const matchsim::RoundReport& r : report.rounds) {
        // The hash is padded to 16 hex digits, so the lines of two runs compare as plain text.
        std::printf("round=%d depth=%d stage_round=%d result=%s updates=%" PRId64 " hash=%016" PRIx64 "\n",
                    r.index, r.depth, r.round, matchsim::RoundResultName(r.result), r.updates, r.hash);
    }
    // 120000 updates in 2 seconds give 60000; a run too short to time gives 0 instead of a
    // division by zero.
    const double rate = report.seconds > 0 ? static_cast<double>(report.updates) / report.seconds : 0;
    std::printf("updates_per_second=%.0f\n", rate);
    // The exit code does not look at report.finished: 0 means the match could be played, and a
    // round's result tells whether the update limit cut it off.
    return 0;
}
