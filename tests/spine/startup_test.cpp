// The start-up on fakes: where the archives are found, the device's fall-back to the other screen
// mode, the order of the set-up, and what the shutdown saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "spine/SpineKit.h"
#include "src/app/CGame.h"
#include "src/base/CGameTaskList.h"
#include "src/base/GameArchives.h"
#include "src/base/GameRandom.h"
#include "src/base/GrpSystem.h"
#include "src/base/SaveData.h"
#include "src/screens/LogoScene.h"
#include "testkit/Files.h"

namespace {

using spinetest::WriteArchive;

// Stands in for the drives and the disc prompt. It registers itself when built and unregisters
// when destroyed, so it has to be alive during every SetupKezArc call that should use it.
struct FakeDataFileHost : DataFileHost {
    std::vector<std::string> roots;
    std::vector<bool> answers;       // OK or Cancel, in order; Cancel once they run out
    std::function<void(int)> onAsk;  // runs before the answer to ask n
    int asks = 0;

    FakeDataFileHost() { SetDataFileHost(this); }
    ~FakeDataFileHost() override { SetDataFileHost(nullptr); }
    std::vector<std::string> CdromRoots() override { return roots; }
    bool AskForDisc() override {
        // Asks are numbered from 0. Once the answers run out each further ask is a Cancel, so a
        // search that never finds its file still ends.
        int n = asks++;
        if (onAsk) onAsk(n);
        return n < static_cast<int>(answers.size()) && answers[static_cast<size_t>(n)];
    }
};

struct ArchiveSetup : testkit::ReportFixture {
    // As a member it is registered before the test body runs and removed after it.
    FakeDataFileHost host;
};

TEST_F(ArchiveSetup, BothInTheCurrentDirectoryOpenWithoutAPrompt) {
    WriteArchive("Plink.kez");
    WriteArchive("PlinkBGM.kez");
    ASSERT_EQ(SetupKezArc(), 1);
    EXPECT_EQ(host.asks, 0);
    EXPECT_EQ(g_dataArchivePath, "Plink.kez");
    EXPECT_EQ(g_musicArchivePath, "PlinkBGM.kez");
    EXPECT_TRUE(g_dataArchive.IsOpen());
    EXPECT_TRUE(g_musicArchive.IsOpen());
    // Index 0 shows that the entry table was read, not merely that the file was opened.
    EXPECT_EQ(g_dataArchive.Find("probe.dat"), 0);
}

TEST_F(ArchiveSetup, OkAtThePromptLooksAgain) {
    WriteArchive("PlinkBGM.kez");
    // Ask 0 is answered OK with the data archive still missing, so the search fails and asks
    // again. Ask 1 writes the file before its OK, and the next look finds it.
    host.answers = {true, true};
    // The disc goes in while the second prompt is up.
    host.onAsk = [](int n) {
        if (n == 1) WriteArchive("Plink.kez");
    };
    ASSERT_EQ(SetupKezArc(), 1);
    EXPECT_EQ(host.asks, 2);
    EXPECT_TRUE(g_dataArchive.IsOpen());
    EXPECT_TRUE(g_musicArchive.IsOpen());
}

TEST_F(ArchiveSetup, CancelAtTheMusicPromptOpensNoArchive) {
    WriteArchive("Plink.kez");
    host.answers = {true, false};
    // The data archive is found at once, and both asks are for the music: one OK that finds
    // nothing, then Cancel. The data path is set but its archive stays closed, because both files
    // are located before either is opened.
    EXPECT_EQ(SetupKezArc(), 0);
    EXPECT_EQ(host.asks, 2);
    EXPECT_EQ(g_dataArchivePath, "Plink.kez");
    EXPECT_FALSE(g_dataArchive.IsOpen());
    EXPECT_FALSE(g_musicArchive.IsOpen());
}

// Uses no fixture with a fake host, so the system's own prompt is reached.
TEST(ArchivePrompt, WithoutADisplayNobodyCanAnswerSoItCountsAsCancel) {
    testkit::TempDir dir;
    // The prompt's text is checked in the report file, so reporting to a file has to be on before
    // the report is started. It is turned off again at the end for the tests that follow.
    g_kezReportFlags = KEZ_REPORT_FILE;
    ASSERT_EQ(KezReportInit(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(SetupKezArc(), 0);  // the system's prompt: taking OK would look for ever
    EXPECT_NE(testkit::ReadFileText("Report.txt").find("Please Insert 'Plinkaroo' CD-ROM\r\n"),
              std::string::npos);
    g_kezReportFlags = 0;
}

TEST_F(ArchiveSetup, CdromMountPointsAreSearchedInOrderForEachArchiveApart) {
    std::filesystem::create_directories("cd0");
    std::filesystem::create_directories("cd1");
    // A disc's file system may give the names in lower case.
    WriteArchive("cd1/plink.kez");
    // The first root holds an archive, but not the one asked for, so the search must go on to cd1.
    WriteArchive("cd0/Other.kez");
    WriteArchive("PlinkBGM.kez");
    // The roots end in a slash because the file name is put straight after them. The resulting
    // path keeps the spelling asked for, cd1/Plink.kez, though the file on the disc is plink.kez.
    host.roots = {dir / "cd0/", dir / "cd1/"};
    ASSERT_EQ(SetupKezArc(), 1);
    EXPECT_EQ(host.asks, 0);
    EXPECT_EQ(g_dataArchivePath, dir / "cd1/Plink.kez");
    EXPECT_EQ(g_musicArchivePath, "PlinkBGM.kez");
    EXPECT_TRUE(g_dataArchive.IsOpen());
    EXPECT_EQ(g_dataArchive.Find("probe.dat"), 0);
}

TEST_F(ArchiveSetup, FindDataFileWithoutDrivesLooksOnlyHere) {
    // The path is both input and output: the name to look for goes in, and the place where it was
    // found comes out. A failed search leaves it as it was.
    std::string path = "Plink.kez";
    EXPECT_EQ(FindDataFile(&path), 0);
    EXPECT_EQ(path, "Plink.kez");
    WriteArchive("Plink.kez");
    EXPECT_EQ(FindDataFile(&path), 1);
    EXPECT_EQ(path, "Plink.kez");
}

TEST_F(ArchiveSetup, AnArchiveThatDoesNotOpenIsReportedWithoutAPrompt) {
    // The number in the reported line tells which archive failed: 392 for the data, 396 for the
    // music.
    struct Case {
        bool badData;
        const char* line;
    } cases[] = {{true, "[src\\Zorbix(392)]:Error KezArc Setup!\r\n"},
                 {false, "[src\\Zorbix(396)]:Error KezArc Setup!\r\n"}};
    for (const Case& c : cases) {
        ASSERT_EQ(KezReportInit(), 1);
        WriteArchive("Plink.kez");
        WriteArchive("PlinkBGM.kez");
        // Short of its header: the reader reports and fails.
        testkit::WriteFileText(c.badData ? "Plink.kez" : "PlinkBGM.kez", "KEZ");
        EXPECT_EQ(SetupKezArc(), 0) << c.line;
        EXPECT_TRUE(Reported(c.line)) << ReportBody();
        // The prompt is for a file that is missing. One that is there but cannot be read fails at
        // once.
        EXPECT_EQ(host.asks, 0);
        // In the second row the data archive is good and may already be open when the music fails,
        // so both are closed between rows.
        g_dataArchive.Close();
        g_musicArchive.Close();
    }
}

// --- CGame::Init and Exit ----------------------------------------------------------------------

struct GameStart : spinetest::SpineFixture {
    CGame game;
};

TEST_F(GameStart, TheDeviceFallsBackToTheOtherModeOnce) {
    struct Case {
        int saved;
        int failing;  // -1: none
        int mode;     // the device's mode afterwards
        uint32_t slept;
    } cases[] = {
        {1, -1, 1, 4000},  // full screen waits for the display
        {0, -1, 0, 0},
        {1, 1, 0, 0},  // comes up in a window: no cursor hiding, no wait
        {0, 0, 1, 4000},
    };
    for (const Case& c : cases) {
        // A new clock for each row, so the total slept counts that row alone.
        plat::ScriptedClock rowClock(5000);
        plat::SetClock(&rowClock);
        device.failMode = c.failing;
        device.refusals = 0;
        ASSERT_EQ(game.Init(nullptr, c.saved), 1) << c.saved << " " << c.failing;
        EXPECT_EQ(GrpIsFullscreen(), c.mode) << c.saved << " " << c.failing;
        EXPECT_EQ(recorder.params.mode, c.mode);
        EXPECT_EQ(rowClock.TotalSlept(), c.slept) << c.saved << " " << c.failing;
        EXPECT_EQ(device.refusals > 0, c.failing >= 0);
        game.Exit();
        // The fixture's clock goes back before rowClock is destroyed at the end of the row, so the
        // global never points to a dead clock.
        plat::SetClock(&clock);
    }
}

TEST_F(GameStart, ADeviceThatFailsInBothModesFailsTheStartUp) {
    device.failMode = 0;
    // With no graphics level on offer neither mode can succeed, whichever one failMode names.
    // Nothing is created, and the wait for full screen never starts.
    recorder.offersLevel = [](plat::GfxLevel) { return false; };
    EXPECT_EQ(game.Init(nullptr, 1), 0);
    EXPECT_EQ(clock.TotalSlept(), 0u);
    EXPECT_EQ(recorder.creations, 0);
    game.Exit();
}

TEST_F(GameStart, InputThenSoundThenTheDeviceThenTheLogoScene) {
    // Works out the seed the start-up should take from the first rand(), then seeds again so that
    // Init draws the same value. The test therefore needs Init to make no other rand() call before
    // that one. The remainder is at most 65534 and fits 16 bits.
    std::srand(77);
    const int expectedSeed = std::rand() % 65535;
    std::srand(77);
    g_gameTaskList.nextScene = nullptr;
    ASSERT_EQ(game.Init(nullptr, 0), 1);
    EXPECT_EQ(GetRandomState(), static_cast<uint16_t>(expectedSeed));
    EXPECT_EQ(g_gameTaskList.nextScene, &LogoSceneProc);
    EXPECT_EQ(g_gameTaskList.nextSceneParam, 0);
    EXPECT_EQ(g_gameTaskList.currentScene, nullptr) << "the task list has not run yet";

    const std::string report = ReportBody();
    size_t input = report.find("CKezInput 初期化開始");
    size_t sound = report.find("CKezDS 初期化開始");
    size_t device = report.find("CKezD3DX 初期化開始");
    // A text that is not found gives npos, the largest value, which could pass a less-than check,
    // so all three are confirmed before their order is compared.
    ASSERT_NE(input, std::string::npos) << report;
    ASSERT_NE(sound, std::string::npos) << report;
    ASSERT_NE(device, std::string::npos) << report;
    EXPECT_LT(input, sound);
    EXPECT_LT(sound, device);
    // After the device's own first frame, the start-up presents one empty frame of its own.
    auto presents = Since(0, "present");
    EXPECT_EQ(presents.size(), 2u);
    EXPECT_EQ(recorder.log.back(), "present 1");
    game.Exit();
}

TEST_F(GameStart, AStartUpThatNeverMadeItsDeviceKeepsTheSavedDisplayMode) {
    uint8_t bytes[kSaveDataSize];
    SaveBlock block;
    SetSaveDefaults(&block);
    block.matchPoint = 3;
    // Stores display mode 1 beside a match point of 3, so the read at the end can tell whether
    // both came through the shutdown.
    EncodeSaveData(block, 1, bytes);
    testkit::WriteFileBytes("SaveData.dat", bytes, sizeof bytes);

    // The disc prompt answered Cancel: no window, no device; the shutdown still saves.
    FakeDataFileHost host;
    ASSERT_EQ(SetupKezArc(), 0);
    game.Exit();

    SaveBlock read;
    EXPECT_EQ(spinetest::SavedDisplayMode(&read), 1);
    EXPECT_EQ(read.matchPoint, 3);
    EXPECT_TRUE(std::filesystem::exists("KeySetting.dat"));
}

TEST_F(GameStart, TheShutdownSavesTheModeTheDeviceEndedIn) {
    LoadGameData();  // none: the defaults, full screen
    // Full screen is refused, so the game asked for mode 1 comes up in a window. The shutdown must
    // save that 0, not the 1 it was started with.
    device.failMode = 1;
    ASSERT_EQ(game.Init(nullptr, 1), 1);
    game.Exit();
    EXPECT_EQ(spinetest::SavedDisplayMode(), 0);
}

}  // namespace
