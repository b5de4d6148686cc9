// The built `game` on the sample archives: it starts in a window, runs its first frames, pauses,
// switches the screen mode, and ends cleanly by the pause dialog's "Exit Game" or by a close
// request, leaving a report of its set-up and shutdown and its two data files.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/plat_clock.h"
#include "src/base/KeySetting.h"
#include "testkit/Files.h"
#include "testkit/ProgramRun.h"

namespace {

struct GameRun : testkit::ProgramRun {
    // Until the device's set-up is in the report and the window is there, and a little longer
    // for the first frames.
    static bool WaitUntilRunning() {
        if (!Within(20000, [] { return Reported("CKezD3DX 初期化正常終了") && WindowShown(); })) return false;
        plat::SleepMs(1000);
        return true;
    }
    static int Count(const std::string& text) {
        std::string report = Report();
        int n = 0;
        for (size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + 1)) ++n;
        return n;
    }

    // The report of a run that set up and shut down cleanly, each library object once per set-up.
    static void ExpectCleanReport(int deviceSetups) {
        std::string report = Report();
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
    Start(GAME_PROGRAM);
    ASSERT_TRUE(WaitUntilRunning()) << Report();
    ChooseExitGame();
    EXPECT_EQ(ExitCode(15000), 0);
    ExpectCleanReport(1);
    EXPECT_EQ(testkit::SavedDisplayMode(), 0);
    EXPECT_EQ(testkit::ReadFileBytes("KeySetting.dat").size(), static_cast<size_t>(kKeySettingSize));
}

TEST_F(GameRun, F5SwitchesTheScreenAndACloseRequestEndsTheProgram) {
    Start(GAME_PROGRAM);
    ASSERT_TRUE(WaitUntilRunning()) << Report();
    Keys("F5");
    plat::SleepMs(1500);
    EXPECT_EQ(testkit::SavedDisplayMode(), 0) << "nothing saved while running";
    // Cancel in the pause dialog goes on with the game.
    Keys("Escape");
    plat::SleepMs(1000);
    Keys("Escape");
    plat::SleepMs(500);
    ASSERT_EQ(ExitCode(0), -1) << "still running";
    // The system's close request, as the window manager or a signal sends it.
    kill(pid, SIGTERM);
    EXPECT_EQ(ExitCode(15000), 0);
    ExpectCleanReport(2);
    EXPECT_EQ(testkit::SavedDisplayMode(), 1) << "the mode the device ended in";
}

}  // namespace
