// The attract demos on the sample archives: the shipped recordings replay to known matches, the
// same under any rule settings, any character at the launcher and after other play; and the two
// scenes' frames, fade, limits, way back to the title and failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "archive/ArchiveFixture.h"
#include "kezlib/KezArc.h"
#include "scene/MatchKit.h"
#include "src/base/GameRandom.h"
#include "src/play/CPlayerField.h"
#include "src/play/MatchStateHash.h"
#include "src/screens/DemoScenes.h"

namespace {

using namespace scenetest;

// The match after the 1800 frames of each shipped recording, from a fresh start. The recordings
// are made anew whenever the sample data is generated, so a change to the rules or to the
// drawing's draws of Random changes these; a replay that no longer matches its recording fails
// the generator first.
constexpr uint64_t kReplayHash[kDemoFileCount] = {
    0x0522f07e2365556eull,
    0x3414683f1ef71cc3ull,
    0xb017342a22a61543ull,
    0xbea1a91f7c2299ccull,
};

// Player 1's character as the replay draws it from the platform's generator.
int ReplayCharacter(int r) {
    const int c = 1 + ((8 * (r % 32768)) >> 15);
    return c == 5 ? 6 : c;
}

// Seeds the platform's generator so that the replay takes recording n and, when one is given,
// that character.
void PickReplay(int n, int character = -1) {
    for (unsigned s = 1;; ++s) {
        std::srand(s);
        const bool file = std::rand() % kDemoFileCount == n;
        if (file && (character < 0 || ReplayCharacter(std::rand()) == character)) {
            std::srand(s);
            return;
        }
    }
}

struct DemoTest : MatchSceneTest {
    // What the rules and the drawing made of the replay: the random numbers after every frame.
    struct Replay {
        std::vector<uint16_t> random;
        uint64_t hash = 0;
        int character = 0;
    };

    void Enter(SceneProc scene) {
        g_gameTaskList.SetNextScene(scene, 0);
        ASSERT_EQ(Update(), 0);
        ASSERT_EQ(g_gameTaskList.currentScene, scene);
    }
    // Recording n from the state the start-up leaves, through all its frames.
    Replay PlayRecording(int n, int character = -1, bool fresh = true) {
        if (fresh) ClearGameWork();
        PickReplay(n, character);
        Replay replay;
        Enter(DemoReplaySceneProc);
        EXPECT_EQ(DemoFileNumber(), n);
        replay.character = g_shooter[0].character;
        while (g_stage.frameCounter < kDemoFrames) {
            Update();
            replay.random.push_back(GetRandomState());
        }
        replay.hash = HashMatchState();
        g_titleEntries.clear();
        EXPECT_EQ(Update(), 0);
        EXPECT_EQ(g_titleEntries, std::vector<int>{3});
        return replay;
    }
    // The update that enters the scene, and then its first frame with these keys going down.
    void EnterWithKeysOnTheFirstFrame(SceneProc scene, std::initializer_list<uint8_t> keys) {
        g_gameTaskList.SetNextScene(scene, 0);
        InputPoll();
        GrpResetOrder();
        ASSERT_EQ(g_gameTaskList.Execute(1), 1);
        ASSERT_EQ(Update(keys), 0);
    }
    // Puts these bytes over the start of the archive copy's entry.
    static void Patch(const char* name, const std::vector<uint8_t>& bytes) {
        KezArc arc;
        ASSERT_EQ(arc.Open("Plink.kez"), 1);
        const KezArcEntry* entry = arc.GetEntry(static_cast<uint32_t>(arc.Find(name)));
        ASSERT_NE(entry, nullptr);
        ASSERT_LE(bytes.size(), entry->size);
        std::fstream file("Plink.kez", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(entry->offset);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(DemoTest, EachRecordingReplaysToItsKnownMatchTwiceAndUnderAnyRuleSettings) {
    const struct { uint8_t pace, guide; } rules[] = {{1, 1}, {0, 0}, {2, 1}};
    for (int n = 0; n < kDemoFileCount; ++n) {
        SCOPED_TRACE(n);
        uint64_t first = 0;
        for (const auto& r : rules) {
            g_saveBlock.rowPushPace = r.pace;
            g_saveBlock.guideLine = r.guide;
            const Replay replay = PlayRecording(n);
            if (first == 0) first = replay.hash;
            EXPECT_EQ(replay.hash, first) << "pace " << int{r.pace} << ", guide " << int{r.guide};
            EXPECT_EQ(RowPushPace(), r.pace) << "the settings are the player's again after the demo";
            EXPECT_EQ(GuideLineOption(), r.guide);
        }
        EXPECT_EQ(first, kReplayHash[n]) << std::hex << "0x" << first;
    }
}

TEST_F(DemoTest, TheReplayDrawsTheSameRandomNumbersWhoeverPlaysAndAfterOtherPlay) {
    const Replay reference = PlayRecording(1, 1);
    for (int character : {2, 3, 4, 6, 7, 8}) {
        SCOPED_TRACE(character);
        const Replay replay = PlayRecording(1, character);
        EXPECT_EQ(replay.character, character);
        EXPECT_EQ(replay.random, reference.random);
    }
    // The battle demo first, then the title, then the replay without a fresh start.
    Enter(DemoBattleSceneProc);
    Updates(600);
    Update({kOk1});
    ASSERT_EQ(g_titleEntries.back(), 4);
    const Replay after = PlayRecording(1, 1, false);
    EXPECT_EQ(after.random, reference.random);
}

TEST_F(DemoTest, OkOnTheFirstFrameStillPlaysItAndReturnsToTheTitle) {
    const struct {
        SceneProc scene;
        int param;
    } demos[] = {{DemoReplaySceneProc, 3}, {DemoBattleSceneProc, 4}};
    for (const auto& demo : demos) {
        SCOPED_TRACE(demo.param);
        g_titleEntries.clear();
        g_stage.anotherSet = 1;
        PickReplay(0);
        EnterWithKeysOnTheFirstFrame(demo.scene, {kOk1});
        EXPECT_EQ(g_titleEntries, std::vector<int>{demo.param});
        EXPECT_EQ(g_stage.frameCounter, 1) << "the frame of the press was played";
        EXPECT_EQ(g_stage.anotherSet, 1) << "the flag the demo cleared is back";
        Update();
        g_gameTaskList.currentScene = nullptr;
    }
}

TEST_F(DemoTest, TheLastFrameTakesTheLastByteAndTheNextReportsTheLimit) {
    std::vector<uint8_t> keys(kDemoFileSize, 0);
    keys[0] = 7;
    keys[1 + 3] = 0x40;        // Shoot on frame 3
    keys[kDemoFrames] = 0x02;  // Right on frame 1799, the file's last byte
    Patch("demokey2.dat", keys);
    ASSERT_EQ(g_dataArchive.Open("Plink.kez"), 1);
    PickReplay(2);
    Enter(DemoReplaySceneProc);
    EXPECT_EQ(DemoSeed(), 7);
    Updates(2);
    EXPECT_EQ(g_playerField[0].fieldState, kFieldPlay);
    Update();
    EXPECT_EQ(g_shooter[0].input, 0x40u) << "a recorded Shoot is bit 6 alone";
    EXPECT_EQ(g_playerField[0].fieldState, kFieldShotFlying);

    ASSERT_GT(RunUntil([] { return g_stage.frameCounter == kDemoFrames - kDemoFadeLead; }), 0);
    EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), 0);
    Update();
    EXPECT_EQ(g_gameTaskList.GroupCount(kFadeTaskGroup), 1) << "the fade starts 20 frames before the end";
    ASSERT_GT(RunUntil([] { return g_stage.frameCounter == kDemoFrames; }), 0);
    EXPECT_EQ(g_shooter[0].input, 0x02u);
    EXPECT_TRUE(g_titleEntries.empty());
    Update();
    EXPECT_EQ(g_titleEntries, std::vector<int>{3});
    EXPECT_EQ(g_stage.frameCounter, kDemoFrames) << "the limit frame plays nothing";
    EXPECT_EQ(DemoInput(), nullptr) << "the recording is freed on leaving";
}

TEST_F(DemoTest, AMissingOrShortRecordingEndsTheProgramWithAReport) {
    for (size_t size : {size_t{0}, size_t{kDemoFileSize - 1}}) {
        SCOPED_TRACE(size);
        std::vector<kezpack::ArchiveEntry> entries{{"other.dat", {1, 2, 3}}};
        if (size) {
            for (int n = 0; n < kDemoFileCount; ++n)
                entries.push_back({"demokey" + std::to_string(n) + ".dat", std::vector<uint8_t>(size, 0)});
        }
        archivetest::Write("short.kez", archivetest::Pack(entries));
        ASSERT_EQ(g_dataArchive.Open("short.kez"), 1);
        g_gameTaskList.SetNextScene(DemoReplaySceneProc, 0);
        EXPECT_EQ(Update(), 255);
        EXPECT_TRUE(Reported("デモデータ"));
        EXPECT_EQ(DemoInput(), nullptr);
        g_gameTaskList.currentScene = nullptr;
        g_gameTaskList.nextScene = nullptr;
    }
}

}  // namespace
