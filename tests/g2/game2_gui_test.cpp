// The built `game2` on the sample archives: it starts in a window and shows its first frames
// through the 16-bit presentation, switches to full screen and back, and ends cleanly by a close
// request or by the pause dialog's "Exit Game", saving the mode it ended in.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/plat_clock.h"
#include "testkit/ProgramRun.h"

namespace {

struct Game2Run : testkit::ProgramRun {
    void SetUp() override {
        ProgramRun::SetUp();
        if (!HasFatalFailure()) Start(GAME2_PROGRAM);
    }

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
    EXPECT_EQ(testkit::SavedDisplayMode(), 1) << "the mode the presentation ended in";
}

TEST_F(Game2Run, ExitGameInThePauseDialogEndsTheProgram) {
    ExpectRunningFrames();
    ChooseExitGame();
    EXPECT_EQ(ExitCode(15000), 0);
    ExpectCleanReport();
    EXPECT_EQ(testkit::SavedDisplayMode(), 0);
}

}  // namespace
