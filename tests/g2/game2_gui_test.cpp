// The built `game2` on the sample archives: it starts in a window and shows its first frames
// through the 16-bit presentation, switches to full screen and back, and ends cleanly by a close
// request or by the pause dialog's "Exit Game", saving the mode it ended in.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/plat_clock.h"
#include "src/base/KeySetting.h"
#include "src/base/SaveData.h"
#include "testkit/Files.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"

namespace {

struct Game2Run : ::testing::Test {
    testkit::TempDir dir;
    pid_t pid = -1;

    void SetUp() override {
        ASSERT_TRUE(testkit::CopySamples(dir.path()));
        // A window, and the preset bindings, so that nothing in the report is a complaint.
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
        // What the system's graphics, sound and X libraries keep is not the game's.
        testkit::WriteFileText("lsan.supp",
                               "leak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\nleak:swrast_dri\n"
                               "leak:libLLVM\nleak:libX11\nleak:libxcb\nleak:libdbus\nleak:libSDL2\n"
                               "leak:libpulse\nleak:libasound\nleak:libfontconfig\n");
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("LSAN_OPTIONS", "suppressions=lsan.supp", 1);
            execl(GAME2_PROGRAM, "game2", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    static std::string Report() { return testkit::ReadFileText("Report.txt"); }
    static bool Reported(const std::string& text) { return Report().find(text) != std::string::npos; }
    static bool WindowShown() {
        FILE* p = popen("xdotool search --name '^Plinkaroo$' 2>/dev/null", "r");
        if (!p) return false;
        char line[64];
        const bool found = fgets(line, sizeof line, p) != nullptr;
        pclose(p);
        return found;
    }
    // True once the condition holds, checked every 100 ms for up to `ms`.
    template <class Condition>
    static bool Within(uint32_t ms, Condition condition) {
        for (const uint32_t start = plat::NowMs(); plat::NowMs() - start < ms; plat::SleepMs(100))
            if (condition()) return true;
        return condition();
    }
    // The exit code, or -1 while the program still runs.
    int ExitCode(uint32_t ms) {
        int status = 0, code = -1;
        Within(ms, [&] {
            if (waitpid(pid, &status, WNOHANG) != pid) return false;
            pid = -1;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        });
        return code;
    }
    static void Keys(const std::string& keys) { ASSERT_EQ(std::system(("xdotool key " + keys).c_str()), 0); }

    void ExpectRunningFrames() {
        ASSERT_TRUE(Within(20000, [] { return Reported("DirectDrawの初期化正常終了") && WindowShown(); }))
            << Report();
        plat::SleepMs(1000);
        ASSERT_EQ(ExitCode(0), -1) << "still running after its first frames\n" << Report();
    }
    static void ExpectCleanReport() {
        const std::string report = Report();
        EXPECT_EQ(report.rfind("Program Reporter  Ver0.01\r\n\r\n", 0), 0u) << report;
        EXPECT_EQ(report.find("\r\n["), std::string::npos) << "no error lines:\n" << report;
        size_t at = 0;
        for (const char* line :
             {"CKezInput 初期化正常終了", "CKezDS 初期化正常終了", "DirectDrawの初期化正常終了",
              "CKezDS 終了処理正常終了", "CKezInput 終了処理正常終了"}) {
            at = report.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << " in order in\n" << report;
        }
        EXPECT_EQ(report.find("CKezD3DX"), std::string::npos) << "no 3D renderer in this build";
    }
    static int32_t SavedDisplayMode() {
        const std::vector<unsigned char> bytes = testkit::ReadFileBytes("SaveData.dat");
        SaveBlock block;
        int32_t mode = -1;
        SaveDataRepairs repairs;
        if (bytes.size() != static_cast<size_t>(kSaveDataSize) ||
            DecodeSaveData(bytes.data(), &block, &mode, &repairs) != kSaveDataAccepted)
            return -1;
        return mode;
    }
};

TEST_F(Game2Run, F5SwitchesToFullScreenAndBackAndACloseRequestEndsTheProgram) {
    ExpectRunningFrames();
    Keys("F5");
    ASSERT_TRUE(Within(5000, [] { return Reported("画面モード変更正常終了"); })) << Report();
    Keys("F5");
    ASSERT_TRUE(Within(5000, [] { return Reported("フルスクリーン→ウインドウ処理開始"); })) << Report();
    Keys("F5");
    plat::SleepMs(1500);
    ASSERT_EQ(ExitCode(0), -1) << "still running\n" << Report();
    kill(pid, SIGTERM);
    EXPECT_EQ(ExitCode(15000), 0);
    ExpectCleanReport();
    EXPECT_EQ(SavedDisplayMode(), 1) << "the mode the presentation ended in";
}

TEST_F(Game2Run, ExitGameInThePauseDialogEndsTheProgram) {
    ExpectRunningFrames();
    Keys("Escape");
    plat::SleepMs(1000);
    // The first button has the focus; the second is "Exit Game".
    Keys("Tab");
    plat::SleepMs(300);
    Keys("Return");
    EXPECT_EQ(ExitCode(15000), 0);
    ExpectCleanReport();
    EXPECT_EQ(SavedDisplayMode(), 0);
}

}  // namespace
