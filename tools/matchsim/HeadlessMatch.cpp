/*
 * Plays a whole match without a window and reports each round's length, result and state hash.
 * PlayMatch checks the options, then Runner::Play sets up the presentation, the settings, the
 * random seeds and the stage, and repeats PlayRound, the closing frames and NextRound until the
 * match is over or the update limit is reached. All frames pass through Runner::Update, the one
 * place that counts them and tests the limit. The match itself lives in the game's globals, such
 * as g_stage and g_shooter, so two matches cannot run side by side in one process.
 */
#include "tools/matchsim/HeadlessMatch.h"

#include <chrono>
#include <cstdlib>

#include "platform/plat_gfx_record.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/TextureSets.h"
#include "src/play/CCpuPlayer.h"
#include "src/play/CGameFieldEvents.h"
#include "src/play/CGameMatchView.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/MatchStateHash.h"
#include "src/play/StartBanner.h"

namespace matchsim {

namespace {

// The gameplay scene's timing around a round: the start, the wait before the ready phase, the
// wait before the banner, and the frames the round-end phases keep playing before their screens.
constexpr int kStartWait = 5;
constexpr int kReadyWait = 32;
constexpr int kBattleEndFrames = 60;
constexpr int kPuzzleLostFrames = 60;
constexpr int kClearedFrames = 240;
// Rounds count from 0, so round 4 is the fifth and last of an area.
constexpr int kLastRound = 4;
constexpr int kLastLevel = 4;

// Picks a character from 1 to 8 that depends only on the seed and the player, so a run can be
// repeated. The arithmetic is unsigned and may wrap. For seed 0, player 0 has x = 0 and gets 1;
// player 1 has x = 40503, which the shift and xor turn into 40502, and 40502 % 8 = 6 gives 7.
int SeedCharacter(int seed, int player) {
    uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + static_cast<uint32_t>(player) * 40503u;
    x ^= x >> 15;
    return 1 + static_cast<int>(x % 8);
}

class Runner {
public:
    Runner(KezArc& archive, const MatchOptions& options, MatchReport& report)
        : archive_(archive), options_(options), report_(report) {}

    bool Play(std::string* error);

private:
    // One update of the frame step: the input words, an empty draw order, the tasks, then the
    // scene's work; the frame counter ends it. false once the update limit is reached.
    template <class SceneWork>
    bool Update(SceneWork&& work) {
        // Tested before anything is changed, so a refused update leaves the match state as the
        // last one left it.
        if (updates_ >= options_.maxUpdates) return false;
        const size_t at = static_cast<size_t>(updates_);
        // Once the script has run out, the word is 0. Both words are set afresh on each update,
        // and GameStep then overwrites those of the players whose CPU this runner drives.
        g_playerInputWord[0] = options_.scripted && at < options_.input.size() ? options_.input[at] : 0;
        g_playerInputWord[1] = 0;
        GrpResetOrder();
        g_gameTaskList.Execute(0);
        work();
        g_stage.frameCounter += 1;
        updates_ += 1;
        return true;
    }
    // The CPU output has to be in the input words before the stage steps, because Update has just
    // reset them.
    void GameStep() {
        for (int p = 0; p < 2; ++p) {
            // The flag keeps a CPU that was attached elsewhere from being updated here as well.
            if (runnerCpu_[p] && g_shooter[p].cpu)
                g_playerInputWord[p] = CpuOutputToInput(g_shooter[p].cpu->Update());
        }
        g_stage.GameStep();
    }
    // Stops early with false when the limit is reached, and callers pass that straight up.
    bool Steps(int n) {
        for (int i = 0; i < n; ++i) {
            if (!Update([this] { GameStep(); })) return false;
        }
        return true;
    }
    void AttachCpus();
    // The round from its start phase to its end; false when the update limit came first.
    bool PlayRound();
    void EndRound();
    RoundResult Result() const;
    // The next round's load; false when the match is over (or a load failed, *error set).
    bool NextRound(RoundResult result, std::string* error);

    // The archive, the options and the report are held by reference and must outlive the runner.
    KezArc& archive_;
    const MatchOptions& options_;
    MatchReport& report_;
    // Counts over the whole match, not per round, so maxUpdates limits all the rounds together.
    int64_t updates_ = 0;
    bool runnerCpu_[2] = {false, false};
};

void Runner::AttachCpus() {
    const int type = g_stage.gameType;
    // Player 1 is either scripted or driven from here. Player 2 is driven from here only in a 2P
    // battle, so in a CPU battle runnerCpu_[1] stays false.
    runnerCpu_[0] = !options_.scripted;
    runnerCpu_[1] = type == kGame2PBattle;
    for (int p = 0; p < 2; ++p) {
        if (runnerCpu_[p]) CCpuPlayer::Attach(&g_shooter[p]);
    }
}

bool Runner::PlayRound() {
    const int type = g_stage.gameType;
    AttachCpus();
    // Input is allowed inside the update, after the tasks have run and before the first game step.
    if (!Update([this] {
            g_stage.inputAllowed = 1;
            GameStep();
        }))
        return false;
    if (!Steps(kStartWait)) return false;
    // Only a CPU battle waits here. The wait has no length of its own, so the update limit is what
    // ends it if introCount stays 0.
    while (type == kGameCpuBattle && g_stage.introCount == 0) {
        if (!Steps(1)) return false;
    }
    // One update more than the wait itself: 1 + 32 = 33.
    if (!Steps(1 + kReadyWait)) return false;

    // The banner is a task: it starts counting on the update after the scene starts it.
    bool bannerStarted = false;
    bool playing = false;
    while (!playing) {
        if (!Update([&] {
                if (!bannerStarted) {
                    StartPlayBanner();
                    bannerStarted = true;
                }
                // Tasks run before this lambda, so a go flag raised by one of them releases the
                // fields ahead of the step in the same update.
                if (g_stage.goFlag) {
                    g_shooter[0].ReleaseField();
                    if (IsBattleType(type)) g_shooter[1].ReleaseField();
                }
                GameStep();
                // Aiming is enabled after the step, so the next update is the first that steps
                // with it on.
                if (g_stage.goFlag) {
                    g_stage.aimEnabled = 1;
                    playing = true;
                }
            }))
            return false;
    }
    bool over = false;
    while (!over) {
        if (!Update([&] {
                GameStep();
                // The round is closed within the update that decided it, so no further game step
                // comes in between.
                if (g_stage.lost || g_stage.cleared) {
                    EndRound();
                    over = true;
                }
            }))
            return false;
    }
    return true;
}

void Runner::EndRound() {
    g_stage.aimEnabled = 0;
    // Only battles use the second field, so the other types leave it alone.
    const int players = IsBattleType(g_stage.gameType) ? 2 : 1;
    for (int p = 0; p < players; ++p) {
        g_playerField[p].pool.RemoveShots();
        g_shooter[p].FreezeField();
    }
    if (IsBattleType(g_stage.gameType)) {
        SettleBattleRound();
    } else if (g_stage.lost) {
        g_shooter[0].PlayLoseAnimation();
        g_stage.continueAnswer = 0;
    } else {
        g_shooter[0].PlayWinAnimation();
    }
}

// For battles only the lowest bit of `loser` counts: 0 means player 1 lost, so player 2 won, and 1
// means the reverse. Call it before NextRound, which moves the stage on.
RoundResult Runner::Result() const {
    if (IsBattleType(g_stage.gameType))
        return (g_stage.loser & 1) == 0 ? RoundResult::kPlayer2Won : RoundResult::kPlayer1Won;
    return g_stage.lost ? RoundResult::kLost : RoundResult::kCleared;
}

// A false return has two meanings that only *error tells apart, so *error must be empty on entry.
// PlayMatch clears it.
bool Runner::NextRound(RoundResult result, std::string* error) {
    const int type = g_stage.gameType;
    bool nextArea = false;
    switch (type) {
        case kGame1PPuzzle: {
            if (result == RoundResult::kLost) return false;
            if (IsPuzzleAllClear()) return false;
            // The route map would choose the next area; the run stays in the one it began in.
            nextArea = g_stage.round == kLastRound;
            break;
        }
        // The result is not looked at here, so a lost round is also followed by the next one. The
        // run ends after the last round of the last level.
        case kGameChallenge:
            if (g_stage.round == kLastRound) {
                if (g_stage.depth >= kLastLevel) return false;
                nextArea = true;
            }
            break;
        // Player 1 must beat each opponent in turn: one loss ends the run with winner 1, and a win
        // in round kCpuOpponents - 1 ends it with winner 0.
        case kGameCpuBattle:
            if (result == RoundResult::kPlayer2Won) {
                report_.winner = 1;
                return false;
            }
            if (g_stage.round >= kCpuOpponents - 1) {
                report_.winner = 0;
                return false;
            }
            break;
        default: {
            // With a match point of 2, sets of 2 to 1 end the match with winner 0, while 1 to 1
            // plays on.
            const int point = options_.matchPoint;
            if (g_stage.setsWon[0] == point || g_stage.setsWon[1] == point) {
                report_.winner = g_stage.setsWon[0] == point ? 0 : 1;
                return false;
            }
            break;
        }
    }
    // Both loaders report failure as 0, and the stage has already been advanced by then.
    int ok;
    if (nextArea) {
        g_stage.NextArea();
        ok = StartGame(archive_, 1);
    } else {
        g_stage.NextRound();
        g_stage.continued = 0;
        ok = RestartRound(archive_);
    }
    if (!ok) *error = "the next round did not load (see Report.txt)";
    return ok != 0;
}

// The game's view over the recording 3D device for the length of a run: textures load as they
// would in the game and the drawing runs, queued and never flushed.
class HeadlessPresentation {
public:
    explicit HeadlessPresentation(KezArc& archive) {
        // device_ is a member, so it is constructed before this body runs and is there when the
        // graphics start.
        ready_ = GrpInit(nullptr, 0) == 1;
        GrpSetDataArchive(&archive);
        SetMatchView(&g_gameMatchView);
        SetFieldEvents(&g_gameFieldEvents);
        // Drops tasks left from before, so that they do not run in this match.
        g_gameTaskList.DeleteAll();
        if (ready_) ready_ = LoadGameTextures() == 1;
    }
    ~HeadlessPresentation() {
        // Tasks go first, while the views and textures they may use are still in place. device_ is
        // destroyed after this body, so it outlasts GrpTerm.
        g_gameTaskList.DeleteAll();
        SetFieldEvents(nullptr);
        SetMatchView(nullptr);
        GrpReleaseAllTextures();
        GrpSetDataArchive(nullptr);
        GrpTerm();
    }
    // The destructor undoes global set-up, so a copy would undo it twice.
    HeadlessPresentation(const HeadlessPresentation&) = delete;
    HeadlessPresentation& operator=(const HeadlessPresentation&) = delete;
    bool Ready() const { return ready_; }

private:
    plat::RecordingGfxDevice device_;
    bool ready_ = false;
};

bool Runner::Play(std::string* error) {
    // Declared first so that it stays up until Play returns, on the failure paths too.
    HeadlessPresentation presentation(archive_);
    if (!presentation.Ready()) {
        *error = "the in-game pictures did not load (see Report.txt)";
        return false;
    }
    // Starting from the defaults and then setting three fields keeps whatever g_saveBlock held
    // before out of the match.
    SetSaveDefaults(&g_saveBlock);
    g_saveBlock.rowPushPace = static_cast<uint8_t>(options_.rowPushPace);
    g_saveBlock.guideLine = static_cast<uint8_t>(options_.guideLine);
    g_saveBlock.matchPoint = static_cast<uint8_t>(options_.matchPoint);
    ClearGameWork();
    // Both the game's generator and the C library's are seeded, before BeginGame and the loads, so
    // the same seed starts both at the same point.
    SeedRandom(options_.seed);
    std::srand(static_cast<unsigned>(options_.seed));
    for (int p = 0; p < 2; ++p) {
        const int c = options_.characters[p];
        // A negative choice leaves the character to the seed.
        g_shooter[p].character = static_cast<int16_t>(c >= 0 ? c : SeedCharacter(options_.seed, p));
        g_shooter[p].alternateColours = p;
        g_shooter[p].handicap = 0;
    }
    g_stage.gameType = options_.gameType;
    // Course -1 selects the collect rule, which is then played with course 1.
    g_stage.collectRule = options_.course < 0 ? 1 : 0;
    g_stage.course = options_.course < 0 ? 1 : options_.course;
    g_stage.anotherSet = 0;
    g_stage.BeginGame();
    g_stage.area = 0;
    // As StartGame, with the round put in place between the area and the round's load.
    if (!g_stage.BeginArea(0)) {
        *error = "the area did not load (see Report.txt)";
        return false;
    }
    g_stage.round = options_.round;
    if (!RestartRound(archive_)) {
        *error = "the first round did not load (see Report.txt)";
        return false;
    }

    // The clock starts after the first load, but the loads between later rounds are included.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        RoundReport round;
        // Taken before the push below, so the first round gets index 0.
        round.index = static_cast<int>(report_.rounds.size());
        round.depth = g_stage.depth;
        round.round = g_stage.round;
        const int64_t first = updates_;
        const bool ended = PlayRound();
        round.updates = updates_ - first;
        // Hashed before the closing frames, which go on changing the state.
        round.hash = HashMatchState();
        round.result = ended ? Result() : RoundResult::kUpdateLimit;
        report_.rounds.push_back(round);
        // A round cut off by the limit is still reported, with kUpdateLimit. `finished` stays
        // false, yet Play returns true because the run itself did not fail.
        if (!ended) break;
        const int type = g_stage.gameType;
        const int tail = IsBattleType(type)                                            ? kBattleEndFrames
                         : round.result == RoundResult::kLost && type == kGame1PPuzzle ? kPuzzleLostFrames
                                                                                       : kClearedFrames;
        // These frames count in the match's total but not in the round's own number of updates.
        if (!Steps(tail)) break;
        if (!NextRound(round.result, error)) {
            if (!error->empty()) return false;
            report_.finished = true;
            break;
        }
    }
    report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report_.updates = updates_;
    return true;
}

}  // namespace

const char* RoundResultName(RoundResult result) {
    switch (result) {
        case RoundResult::kPlayer1Won:
            return "p1";
        case RoundResult::kPlayer2Won:
            return "p2";
        case RoundResult::kCleared:
            return "cleared";
        case RoundResult::kLost:
            return "lost";
        default:
            return "limit";
    }
}

// Returns an empty string when the options can be played, otherwise the first reason found. The
// course and round limits depend on the game type, so they are tested before the common ones.
std::string CheckOptions(const MatchOptions& o) {
    switch (o.gameType) {
        case kGame1PPuzzle:
            if (o.course < 0 || o.course > 2) return "a 1P PUZZLE course is 0, 1 or 2";
            if (o.round < 0 || o.round > kLastRound) return "a 1P PUZZLE round is 0 to 4";
            break;
        case kGameCpuBattle:
            if (o.course != 1 && o.course != 3) return "a CPU BATTLE course is 1 or 3";
            if (o.round < 0 || o.round >= kCpuOpponents) return "a CPU BATTLE round is 0 to 9";
            break;
        case kGame2PBattle:
            // Only this type accepts -1, which Play turns into the collect rule.
            if (o.course != 1 && o.course != 3 && o.course != -1)
                return "a 2P BATTLE course is 1, 3 or -1 (the collect rule)";
            if (o.round < 0) return "a 2P BATTLE round is 0 or more";
            break;
        case kGameChallenge:
            if (o.course != 1) return "the CHALLENGE course is 1";
            if (o.round < 0 || o.round > kLastRound) return "a CHALLENGE round is 0 to 4";
            break;
        default:
            return "unknown game type";
    }
    if (o.seed < 0 || o.seed > 0xFFFF) return "the seed is 0 to 65535";
    if (o.maxUpdates < 1) return "the update limit is 1 or more";
    for (int c : o.characters) {
        // -1 is let through because it asks for a character chosen from the seed.
        if (c < -1 || c > 9) return "a character is 0 to 9";
    }
    // This range and the one for the match point also keep Play's casts to uint8_t from losing
    // anything.
    if (o.rowPushPace < 0 || o.rowPushPace > 2) return "the row-push pace is 0 to 2";
    if (o.matchPoint < 1 || o.matchPoint > 4) return "the match point is 1 to 4";
    return "";
}

bool PlayMatch(KezArc& archive, const MatchOptions& options, MatchReport* report, std::string* error) {
    *report = MatchReport{};
    error->clear();
    if (std::string why = CheckOptions(options); !why.empty()) {
        *error = why;
        return false;
    }
    Runner runner(archive, options, *report);
    return runner.Play(error);
}

}  // namespace matchsim
