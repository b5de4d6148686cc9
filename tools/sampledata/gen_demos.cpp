// The demo recordings "demokey0.dat" to "demokey3.dat", made by playing: the replay scene's own
// round from a seed, over the sample art the other generators made, with a computer player at
// player 1's keys. The computer thinks with the match's random numbers put back afterwards, so
// the recording draws them exactly as its replay will. Each recording is replayed once more here
// and must play the same match frame by frame.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/plat_gfx_record.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameArchives.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/ScreenFade.h"
#include "src/play/CCpuPlayer.h"
#include "src/play/CFieldEvents.h"
#include "src/play/CGameFieldEvents.h"
#include "src/play/CGameMatchView.h"
#include "src/play/CMatchView.h"
#include "src/play/CPlayerField.h"
#include "src/play/CShooter.h"
#include "src/play/CStage.h"
#include "src/play/MatchStateHash.h"
#include "src/screens/DemoScenes.h"
#include "tools/kezpack/KezPackArchive.h"
#include "tools/sampledata/SampleData.h"

namespace {

// The seed of each recording's match.
constexpr uint8_t kSeeds[kDemoFileCount] = {23, 90, 151, 212};
// The character whose computer level plays the recordings: the quickest and surest.
constexpr int16_t kRecordingSkill = 9;
// A recording is kept when its computer player fires this often and has not lost; otherwise its
// round is played again from a seed this much further on, a few times at most.
constexpr int kMinimumShots = 12;
constexpr int kSeedStep = 37;
constexpr int kSeedAttempts = 8;

std::string DemoName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "demokey%d.dat", n);
    return name;
}

// The archive the replay reads while recording: every entry made so far and a first version of
// each recording, its seed and no keys, in a directory of its own that goes away with it.
class RecordingArchive {
public:
    RecordingArchive(const std::vector<kezpack::ArchiveEntry>& made, const uint8_t seeds[kDemoFileCount],
                     std::string* error) {
        std::vector<kezpack::ArchiveEntry> entries = made;
        for (int n = 0; n < kDemoFileCount; ++n) {
            std::vector<uint8_t> keys(kDemoFileSize, 0);
            keys[0] = seeds[n];
            entries.push_back({DemoName(n), std::move(keys)});
        }
        std::vector<uint8_t> bytes;
        if (!kezpack::BuildArchive(entries, &bytes, error)) return;
        std::random_device random;
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 16 && dir_.empty(); ++attempt) {
            std::filesystem::path dir = temp / ("sampledata-demos-" + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(dir, ec)) dir_ = dir;
        }
        if (dir_.empty()) {
            *error = "no temporary directory for the recording archive";
            return;
        }
        path_ = (dir_ / "Plink.kez").string();
        if (!kezpack::WriteFileReplacing(path_, bytes, error)) path_.clear();
    }
    ~RecordingArchive() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    RecordingArchive(const RecordingArchive&) = delete;
    RecordingArchive& operator=(const RecordingArchive&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// The game as the replay needs it, for the time of the recording: the renderer over the
// recording 3D device, the game's match view and field events, the data archive on the
// recording archive, default settings. Whatever stood before comes back afterwards.
class PlayBench {
public:
    explicit PlayBench(const std::string& archive) {
        if (g_dataArchive.IsOpen()) previousArchive_ = g_dataArchive.GetPath();
        savedBlock_ = g_saveBlock;
        SetSaveDefaults(&g_saveBlock);
        ready_ = GrpInit(nullptr, 0) == 1 && g_dataArchive.Open(archive.c_str()) == 1;
        GrpSetDataArchive(&g_dataArchive);
        SetMatchView(&g_gameMatchView);
        SetFieldEvents(&g_gameFieldEvents);
        g_gameTaskList.DeleteAll();
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.nextScene = nullptr;
        ClearGameWork();
    }
    ~PlayBench() {
        g_gameTaskList.DeleteAll();
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.nextScene = nullptr;
        FreeGameWork();
        SetFieldEvents(nullptr);
        SetMatchView(nullptr);
        GrpReleaseAllTextures();
        GrpSetDataArchive(nullptr);
        GrpTerm();
        g_dataArchive.Close();
        if (!previousArchive_.empty()) g_dataArchive.Open(previousArchive_.c_str());
        g_saveBlock = savedBlock_;
    }
    PlayBench(const PlayBench&) = delete;
    PlayBench& operator=(const PlayBench&) = delete;
    bool Ready() const { return ready_; }

private:
    plat::RecordingGfxDevice device_;
    std::string previousArchive_;
    SaveBlock savedBlock_;
    bool ready_ = false;
};

// The platform generator's state from which the replay picks recording n.
void PickRecording(int n) {
    for (unsigned s = 1;; ++s) {
        std::srand(s);
        if (std::rand() % kDemoFileCount == n) {
            std::srand(s);
            return;
        }
    }
}

// One update of the game's frame step without its devices: the queue emptied, then the tasks and
// the scene.
bool RunUpdate() {
    GrpResetOrder();
    g_grpDrawSkip = 0;
    g_playerInputWord[0] = g_playerInputWord[1] = 0;
    return g_gameTaskList.Execute(1) == 0;
}

struct Run {
    std::vector<uint8_t> keys;           // the recording
    std::vector<uint16_t> randomStates;  // the match's random numbers after each frame
    uint64_t hash = 0;                   // the whole match after the last
    int shots = 0;
    bool lost = false;
};

// Plays recording n's round: with `keys` empty the computer chooses player 1's keys frame by
// frame and they are recorded; otherwise those keys are replayed. false with the reason when the
// round does not start or play through.
bool PlayDemo(int n, const std::vector<uint8_t>& keys, Run* run, std::string* error) {
    // From the records as the start-up leaves them: counters that only presentation and sound
    // read (the actors', the aim sound's) run on from one game to the next.
    ClearGameWork();
    PickRecording(n);
    if (DemoReplaySceneProc(KEZ_SCENE_ENTER, 0, 0) != 0 || !DemoInput()) {
        *error = "the replay of " + DemoName(n) + " does not start (see Report.txt)";
        return false;
    }
    g_gameTaskList.currentScene = DemoReplaySceneProc;
    uint8_t* input = DemoInput();
    const bool recording = keys.empty();
    if (!recording) std::copy(keys.begin(), keys.end(), input);
    CCpuPlayer cpu;
    cpu.shooter = &g_shooter[0];
    cpu.state = kCpuBegin;
    bool ok = true;
    while (ok && g_stage.frameCounter < kDemoFrames) {
        if (recording) {
            // The computer plays at its sharpest whoever the replay shows at the launcher.
            const uint16_t random = GetRandomState();
            const int lastKind = g_lastShotKind;
            const int16_t character = g_shooter[0].character;
            g_shooter[0].character = kRecordingSkill;
            const uint32_t word = CpuOutputToInput(cpu.Update());
            g_shooter[0].character = character;
            SeedRandom(random);
            g_lastShotKind = lastKind;
            input[static_cast<size_t>(g_stage.frameCounter) + 1] = static_cast<uint8_t>(word & 0xFF);
        }
        ok = RunUpdate();
        run->randomStates.push_back(GetRandomState());
    }
    run->hash = HashMatchState();
    run->keys.assign(input, input + kDemoFileSize);
    run->shots = g_playerField[0].totalShots;
    run->lost = g_stage.lost != 0;
    DemoReplaySceneProc(KEZ_SCENE_LEAVE, 0, 0);
    g_gameTaskList.currentScene = nullptr;
    g_gameTaskList.DeleteAll();
    if (!ok) *error = "the replay of " + DemoName(n) + " ended the program (see Report.txt)";
    return ok;
}

void GenerateDemos(sampledata::SampleSet& set) {
    uint8_t seeds[kDemoFileCount];
    std::copy(std::begin(kSeeds), std::end(kSeeds), seeds);
    std::vector<uint8_t> kept[kDemoFileCount];
    // A round that the computer plays poorly is played again from the next seed of its own.
    for (int attempt = 0; attempt < kSeedAttempts; ++attempt) {
        std::string error;
        RecordingArchive archive(set.Data(), seeds, &error);
        if (archive.Path().empty()) {
            set.Fail("recording archive: " + error);
            return;
        }
        PlayBench bench(archive.Path());
        if (!bench.Ready()) {
            set.Fail("the game does not start on the sample data (see Report.txt)");
            return;
        }
        bool allKept = true;
        for (int n = 0; n < kDemoFileCount; ++n) {
            if (!kept[n].empty()) continue;
            Run recorded, replayed;
            if (!PlayDemo(n, {}, &recorded, &error) || !PlayDemo(n, recorded.keys, &replayed, &error)) {
                set.Fail(error);
                return;
            }
            if (replayed.randomStates != recorded.randomStates || replayed.hash != recorded.hash) {
                set.Fail(DemoName(n) + " does not replay the match it was recorded from");
                return;
            }
            if (recorded.shots >= kMinimumShots && !recorded.lost) {
                kept[n] = std::move(recorded.keys);
            } else {
                seeds[n] = static_cast<uint8_t>(seeds[n] + kSeedStep);
                allKept = false;
            }
        }
        if (allKept) break;
    }
    for (int n = 0; n < kDemoFileCount; ++n) {
        if (kept[n].empty()) {
            set.Fail(DemoName(n) + ": the computer played no round worth showing");
            continue;
        }
        set.AddData(DemoName(n), std::move(kept[n]));
    }
}

const sampledata::Registrar kDemos("demos", GenerateDemos, sampledata::Registrar::kAfterOthers);

}  // namespace
