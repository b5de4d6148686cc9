// A whole match without a screen: the round sequence of the gameplay scene (start, ready, the
// start banner's go, play, the round's end and the next round) over the round maps and pictures
// of an archive, with CPU players or a scripted player 1. The game's match view draws over the
// recording 3D device, so pictures load and the drawing runs as in the game; nothing is flushed.
// Every update runs the task list and the rules exactly as the game's frame step does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KezArc;

namespace matchsim {

struct MatchOptions {
    int gameType = 1;  // GameType
    // The mode select's course value; -1 is the 2P BATTLE course with the collect rule.
    int course = 1;
    int round = 0;  // the round to begin at: within the area or level, or the CPU opponent
    int seed = 0;
    int64_t maxUpdates = 1000000;
    // Player 1's input word for each update (bits 0-7: the bindings Left to OK, as in the demo
    // recordings); past the end nothing is held. Without a script a CPU plays player 1.
    bool scripted = false;
    std::vector<uint8_t> input;
    // Characters 0-9, or -1 to take one from the seed; CPU BATTLE sets player 2's per round.
    int characters[2] = {-1, -1};
    // The save block's rule settings.
    int rowPushPace = 1;
    int guideLine = 1;
    int matchPoint = 2;
};

enum class RoundResult { kPlayer1Won, kPlayer2Won, kCleared, kLost, kUpdateLimit };
const char* RoundResultName(RoundResult result);

struct RoundReport {
    int index = 0;  // rounds played before this one in the run
    int depth = 0;  // 1P PUZZLE route row, CHALLENGE level
    int round = 0;  // the stage's round
    RoundResult result = RoundResult::kUpdateLimit;
    int64_t updates = 0;  // from the round's load to its end
    uint64_t hash = 0;    // the match state when the round ended
};

struct MatchReport {
    std::vector<RoundReport> rounds;
    int winner = -1;        // battles: the player who won the match; -1 otherwise
    bool finished = false;  // the match ended by its own rules, not by the update limit
    int64_t updates = 0;
    double seconds = 0;  // wall time of the updates
};

// The options' problem in words, or "" when they describe a match.
std::string CheckOptions(const MatchOptions& options);

// Plays the match; false with the reason when it cannot (bad options, a round that does not load).
bool PlayMatch(KezArc& archive, const MatchOptions& options, MatchReport* report, std::string* error);

}  // namespace matchsim
