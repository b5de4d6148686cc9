// The built `game` on the sample archives: it starts in a window, runs its first frames, pauses,
// switches the screen mode, and ends cleanly by the pause dialog's "Exit Game" or by a close
// request, leaving a report of its set-up and shutdown and its two data files.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/plat_clock.h"
#include "src/base/KeySetting.h"
#include "spine/SpineKit.h"
#include "src/base/SaveData.h"
#include "testkit/Files.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"

namespace {

// Leaks inside the system's graphics, audio and X libraries are not the game's.
const char kLeakSuppressions[] =
    "leak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\n"
    "leak:libX11\nleak:libxcb\nleak:libdbus\nleak:libSDL2\nleak:libpulse\nleak:libasound\nleak:"
    "libfontconfig\n";

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

struct GameRun : ::testing::Test {
    testkit::TempDir dir;
    pid_t pid = -1;

    void SetUp() override {
        ASSERT_TRUE(testkit::CopySamples(dir.path()));
        // Window mode, and the bindings of the presets, so that the report holds no complaint.
        SaveBlock block;
        SetSaveDefaults(&block);
        uint8_t save[kSaveDataSize];
        EncodeSaveData(block, 0, save);
        testkit::WriteFileBytes("SaveData.dat", save, sizeof save);
        for (uint8_t player = 0; player < 2; ++player) ApplyKeyboardPreset(0, player);
        ApplyPadPreset(0);
        uint8_t keys[kKeySettingSize];
        EncodeKeyBindings(g_keyBindings, keys);
        testkit::WriteFileBytes("KeySetting.dat", keys, sizeof keys);
        testkit::WriteFileText("lsan.supp", kLeakSuppressions);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    void Start() {
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("LSAN_OPTIONS", "suppressions=lsan.supp", 1);
            execl(GAME_PROGRAM, "game", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // The exit code, or -1 when the game still runs after the time given.
    int WaitForExit(uint32_t ms) {
        const uint32_t start = plat::NowMs();
        while (plat::NowMs() - start < ms) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            plat::SleepMs(20);
        }
        return -1;
    }
    // Until the device's set-up is in the report and the window is there, and a little longer
    // for the first frames.
    bool WaitUntilRunning() {
        const uint32_t start = plat::NowMs();
        while (plat::NowMs() - start < 20000) {
            if (Count("CKezD3DX 初期化正常終了") > 0 &&
                !Output("xdotool search --name '^Plinkaroo$' 2>/dev/null").empty()) {
                plat::SleepMs(1000);
                return true;
            }
            plat::SleepMs(100);
        }
        return false;
    }
    static int Count(const std::string& text) {
        std::string report = testkit::ReadFileText("Report.txt");
        int n = 0;
        for (size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + 1)) ++n;
        return n;
    }
    static void Keys(const std::string& keys) { ASSERT_EQ(std::system(("xdotool key " + keys).c_str()), 0); }

    // The report of a run that set up and shut down cleanly, each library object once per set-up.
    static void ExpectCleanReport(int deviceSetups) {
        std::string report = testkit::ReadFileText("Report.txt");
        ASSERT_EQ(report.rfind("Program Reporter  Ver0.01\r\n\r\n", 0), 0u) << report;
        EXPECT_EQ(report.find("\r\n["), std::string::npos) << "no error lines:\n" << report;
        const char* const order[] = {"CKezInput 初期化正常終了", "CKezDS 初期化正常終了",
                                     "CKezD3DX 初期化正常終了",  "CKezD3DX 終了処理正常終了",
                                     "CKezDS 終了処理正常終了",  "CKezInput 終了処理正常終了"};
        size_t at = 0;
        for (const char* line : order) {
            size_t found = report.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << " in order in\n" << report;
            if (found != std::string::npos) at = found;
        }
        EXPECT_EQ(Count("CKezD3DX 初期化正常終了"), deviceSetups) << report;
    }
};

TEST_F(GameRun, ExitGameInThePauseDialogEndsTheProgram) {
    Start();
    ASSERT_TRUE(WaitUntilRunning()) << testkit::ReadFileText("Report.txt");
    Keys("Escape");
    plat::SleepMs(1000);
    // The first button has the focus; the second is "Exit Game".
    Keys("Tab");
    plat::SleepMs(300);
    Keys("Return");
    EXPECT_EQ(WaitForExit(15000), 0);
    ExpectCleanReport(1);
    EXPECT_EQ(spinetest::SavedDisplayMode(), 0);
    EXPECT_EQ(testkit::ReadFileBytes("KeySetting.dat").size(), static_cast<size_t>(kKeySettingSize));
}

TEST_F(GameRun, F5SwitchesTheScreenAndACloseRequestEndsTheProgram) {
    Start();
    ASSERT_TRUE(WaitUntilRunning()) << testkit::ReadFileText("Report.txt");
    Keys("F5");
    plat::SleepMs(1500);
    EXPECT_EQ(spinetest::SavedDisplayMode(), 0) << "nothing saved while running";
    // Cancel in the pause dialog goes on with the game.
    Keys("Escape");
    plat::SleepMs(1000);
    Keys("Escape");
    plat::SleepMs(500);
    ASSERT_EQ(WaitForExit(0), -1) << "still running";
    // The system's close request, as the window manager or a signal sends it.
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(15000), 0);
    ExpectCleanReport(2);
    EXPECT_EQ(spinetest::SavedDisplayMode(), 1) << "the mode the device ended in";
}

}  // namespace
