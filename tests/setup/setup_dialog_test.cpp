// Detection, the dialog's buttons and lines, and what each command starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/plat_file.h"
#include "setup/SetupFixture.h"

namespace setuptest {
namespace {

TEST(FormatLevelText, NamesEachLevelCode) {
    // The second argument is used only for 0x800, whose text is open-ended. Codes between or
    // beyond the known ones give "?" and are not rounded to a neighbour: 0x701 is not "7".
    struct Case {
        uint32_t level;
        const char* text;
    } cases[] = {{0, "0"},     {0x100, "1"},   {0x200, "2"}, {0x300, "3"},          {0x500, "5"},
                 {0x600, "6"}, {0x601, "6.1"}, {0x700, "7"}, {0x800, "8 or later"}, {0x400, "?"},
                 {0x701, "?"}, {0x900, "?"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatLevelText(c.level, "or later"), c.text) << std::hex << c.level;
}

using DetectInstallStateTest = SetupTest;

TEST_F(DetectInstallStateTest, FindsTheInstallDirectoryByValueNameInAnyCase) {
    // Two names here differ only in case. The first in file order is taken, so the result must be
    // /games/here although "InstallDir" is the exact spelling.
    WriteHive("Software\\Test\\Game",
              {{"Other", "x"}, {"installdir", "/games/here"}, {"InstallDir", "/second"}});
    g_setupTexts.subKeyName = "SOFTWARE\\test\\game";
    g_setupTexts.infoName = "InstallDir";
    // The level that detection will find, set by the test in place of a real probe.
    g_level = kDxLevel61;
    EXPECT_EQ(DetectInstallState(), 1);
    EXPECT_EQ(g_setupState.installed, 1);
    EXPECT_EQ(g_setupState.installDir, "/games/here");
    EXPECT_EQ(g_setupState.dxLevel, kDxLevel61);
    // dxState is -1 below the newest level and 1 at it, as the second half of this test shows with
    // kDxLevel8.
    EXPECT_EQ(g_setupState.dxState, -1);
    EXPECT_EQ(g_setupState.levelText, "6.1");

    // A fresh detection forgets the last one.
    g_setupTexts.subKeyName = "Software\\Test\\Missing";
    g_level = kDxLevel8;
    DetectInstallState();
    // The missing key must clear both the flag and the directory, or a removed game would still
    // look installed.
    EXPECT_EQ(g_setupState.installed, 0);
    EXPECT_EQ(g_setupState.installDir, "");
    EXPECT_EQ(g_setupState.dxState, 1);
}

TEST_F(DetectInstallStateTest, GivesUpAtTheThousandthValueOrAtOneTooLarge) {
    g_setupTexts.subKeyName = "Key";
    g_setupTexts.infoName = "Dir";
    // The install directory is always the last value, so each row asks whether the search gets
    // that far. With 999 fillers it has index 999 and is found; with 1000 it has index 1000 and is
    // not. An oversized value ends the search instead of being skipped: text fits up to 254 bytes
    // plus NUL, a name up to 255 characters.
    struct Case {
        const char* what;
        int fillers;
        std::string name, data;  // a value before the install directory
        int installed;
    } cases[] = {
        {"999 values before", 999, "v", "x", 1},
        {"1000 values before", 1000, "v", "x", 0},
        {"254 bytes of text before", 0, "v", std::string(254, 'd'), 1},
        {"255 bytes of text before", 0, "v", std::string(255, 'd'), 0},
        {"a name of 255 characters before", 0, std::string(255, 'n'), "x", 1},
        {"a name of 256 characters before", 0, std::string(256, 'n'), "x", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> values;
        for (int i = 0; i < c.fillers; ++i) values.push_back({"v" + std::to_string(i), "x"});
        // Rows with fillers do not use their name and data. Only the rows with none place that
        // single value in front.
        if (!c.fillers) values.push_back({c.name, c.data});
        values.push_back({"Dir", "/the/dir"});
        WriteHive("Key", values);
        DetectInstallState();
        EXPECT_EQ(g_setupState.installed, c.installed) << c.what;
    }
}

using InitSetupDialogTest = SetupTest;

TEST_F(InitSetupDialogTest, SetsButtonsAndLinesFromTheDetection) {
    g_setupTexts.titleName = "Setup";
    g_setupTexts.gameStart = "Play";
    g_setupTexts.gameStart2 = "Play 2";
    g_setupTexts.gameInst = "Install";
    g_setupTexts.dxInst = "Runtime";
    g_setupTexts.gameInstalled = "installed";
    g_setupTexts.gameNotInstalled = "not installed";
    g_setupTexts.dxNotInstalled = "no runtime";
    g_setupTexts.dxInstalled = "present";
    g_setupTexts.verOverStr = "or later";
    // The buttons follow three rules. The two game buttons need an installed game and a level of
    // at least 0x700; the game installer is offered only when the game is not installed; the
    // runtime installer is offered unless the level is 0x800. Level 0 has a line of its own, and
    // the unknown code 0x401 shows as "?" while still counting as below 0x700.
    struct Case {
        int installed;
        uint32_t level;
        std::vector<bool> buttons;  // 1000, 1006, 1001, 1002
        const char* dxLine;
    } cases[] = {
        {1, 0x601, {false, false, false, true}, "DirectX 6.1 present"},
        {1, 0x700, {true, true, false, true}, "DirectX 7 present"},
        {1, 0x800, {true, true, false, false}, "DirectX 8 or later present"},
        {1, 0x000, {false, false, false, true}, "no runtime"},
        {1, 0x401, {false, false, false, true}, "DirectX ? present"},
        {0, 0x700, {false, false, true, true}, "DirectX 7 present"},
        {0, 0x800, {false, false, true, false}, "DirectX 8 or later present"},
        {0, 0x300, {false, false, true, true}, "DirectX 3 present"},
    };
    for (const Case& c : cases) {
        if (c.installed) {
            Install(dir / "game", c.level);
        } else {
            // Removes the hive an earlier row left behind, so that the game is no longer found.
            // Detection must then be run again, because the dialog is filled from the stored
            // state.
            std::filesystem::remove_all(dir / "plinkaroo");
            g_level = c.level;
            DetectInstallState();
        }
        // Every button is set every time, whatever it was before.
        const int ids[] = {kIdGameStart, kIdGameStart2, kIdGameInst, kIdDxInst};
        // Each button starts as the opposite of what is expected, so one that the dialog forgets
        // to set fails the comparison.
        for (int i = 0; i < 4; ++i) dialog.enabled[ids[i]] = !c.buttons[i];
        EXPECT_EQ(SetupDlgProc(dialog, kMsgInitDialog, 0, 0), 1);
        SCOPED_TRACE(std::to_string(c.installed) + " " + std::to_string(c.level));
        EXPECT_EQ(dialog.Buttons(), c.buttons);
        EXPECT_EQ(dialog.texts[kIdDxState], c.dxLine);
        EXPECT_EQ(dialog.texts[kIdGameState], c.installed ? "installed" : "not installed");
    }
    EXPECT_EQ(dialog.caption, "Setup");
    EXPECT_EQ(dialog.texts[kIdGameStart], "Play");
    EXPECT_EQ(dialog.texts[kIdGameStart2], "Play 2");
    EXPECT_EQ(dialog.texts[kIdGameInst], "Install");
    EXPECT_EQ(dialog.texts[kIdDxInst], "Runtime");
    EXPECT_TRUE(dialog.boxes.empty());
}

TEST_F(InitSetupDialogTest, APictureThatCannotBeLoadedIsSaidOnceAndTheDialogGoesOn) {
    g_setupTexts.grpName = "missing.bmp";
    dialog.pictureLoads = false;
    InitSetupDialog(dialog);
    // The first field of a Box is false for a message and true for a question.
    EXPECT_EQ(dialog.boxes, (std::vector<Box>{{false, "Can't Load Setup Graphics", "ERROR", SetupIcon::Error,
                                               SetupButtons::Ok}}));
    // The start button's text is set after the picture is tried, so its presence shows that the
    // failure did not stop the dialog being filled. No text was configured here, so only the entry
    // is checked.
    EXPECT_EQ(dialog.texts.count(kIdGameStart), 1u);
}

using SetupCommandTest = SetupTest;

TEST_F(SetupCommandTest, CancelCloseAndUnknownCommands) {
    // Commands are told apart by the low word of wParam alone. 0x00010000 | kIdCancel must
    // therefore quit just like kIdCancel.
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        bool quits;
    } cases[] = {
        {kMsgCommand, kIdCancel, true},
        {kMsgCommand, 0x00010000u | kIdCancel, true},  // a notification code in the high word
        {kMsgDestroy, 0, true},
        {kMsgCommand, 1, false},
        {kMsgCommand, kIdGameState, false},
    };
    for (const Case& c : cases) {
        // Both fields are reset for each row. The quit flag would otherwise carry over, and -1
        // makes an exit code of 0 prove that it was written.
        g_setupRun.quitPosted = false;
        g_setupRun.exitCode = -1;
        EXPECT_EQ(SetupDlgProc(dialog, c.message, c.wParam, 0), 1);
        EXPECT_EQ(g_setupRun.quitPosted, c.quits);
        if (c.quits) {
            EXPECT_EQ(g_setupRun.exitCode, 0);
        }
    }
    // A message the dialog does not handle returns 0. Commands return 1 even when their id does
    // nothing, as the last two rows show.
    EXPECT_EQ(SetupDlgProc(dialog, 0x0200, 0, 0), 0);
    EXPECT_TRUE(dialog.boxes.empty());
}

TEST_F(SetupCommandTest, AStartedGameRunsInTheInstallDirectoryWithoutArgumentsAndSetupEnds) {
    // The space in the directory name would break any start that passed the path through
    // command-line splitting.
    Install(dir / "my game", kDxLevel7);
    g_setupTexts.gameExe = "play.sh";
    g_setupTexts.gameExe2 = "play2.sh";
    for (const char* name : {"play.sh", "play2.sh"})
        WriteExecutable(
            dir / (std::string("my game/") + name),
            std::string("#!/bin/sh\n{ echo $#; pwd; } > ran.tmp && mv ran.tmp ran-") + name + "\n");
    SetupDlgProc(dialog, kMsgCommand, kIdGameStart2, 0);
    EXPECT_TRUE(g_setupRun.quitPosted);
    // Setup itself moves to the install directory before starting the game. The relative names
    // checked below depend on that.
    EXPECT_EQ(plat::CurrentDirectory(), dir / "my game");
    // Setup does not wait for the game, so the file has to be waited for. The script renames it
    // into place, so it is complete once it exists.
    ASSERT_TRUE(WaitFor([] { return std::filesystem::exists("ran-play2.sh"); }));
    // The first line is the argument count, the second the directory the game ran in.
    EXPECT_EQ(testkit::ReadFileText("ran-play2.sh"), "0\n" + (dir / "my game") + "\n");
    EXPECT_FALSE(std::filesystem::exists("ran-play.sh"));
    EXPECT_TRUE(dialog.boxes.empty());
}

TEST_F(SetupCommandTest, AGameThatCannotBeStartedStillEndsSetupWithoutABox) {
    Install(dir / "game", kDxLevel8);
    g_setupTexts.gameExe = "missing";
    // LaunchGame returns 1 once it has tried to start the game, even though the file is missing.
    // It returns 0 only when it turned to an installer instead, as the next test shows, and that
    // decides whether setup ends.
    EXPECT_EQ(LaunchGame(dialog, 0), 1);
    SetupDlgProc(dialog, kMsgCommand, kIdGameStart, 0);
    EXPECT_TRUE(g_setupRun.quitPosted);
    EXPECT_TRUE(dialog.boxes.empty());
}

TEST_F(SetupCommandTest, AGameButtonOffersTheInstallerThatIsMissing) {
    WriteExecutable(dir / "install.sh", "#!/bin/sh\ntouch installer-ran\n");
    WriteExecutable(dir / "runtime.sh", "#!/bin/sh\ntouch runtime-ran\n");
    g_setupTexts.gameInstExe = dir / "install.sh";
    g_setupTexts.dxInstExe = dir / "runtime.sh";
    g_setupTexts.gameInstQ = "Install the game?";
    g_setupTexts.dxInstQ = "Install the runtime?";

    // Not installed: the game installer, whatever the level; setup stays open.
    g_level = kDxLevel3;
    DetectInstallState();
    // Answers are used in order: the first question gets No, the second Yes. Only the second call
    // may start the installer.
    dialog.answers = {SetupAnswer::No, SetupAnswer::Yes};
    EXPECT_EQ(LaunchGame(dialog, 0), 0);
    EXPECT_EQ(LaunchGame(dialog, 1), 0);
    // Both games ask the same question. It uses the error icon, where the install buttons in the
    // next test use the question icon.
    const Box question{true, "Install the game?", "", SetupIcon::Error, SetupButtons::YesNo};
    EXPECT_EQ(dialog.boxes, (std::vector<Box>{question, question}));
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "installer-ran"); }));
    EXPECT_FALSE(g_setupRun.quitPosted);

    // Installed below the games' level: the runtime installer, waited for.
    Install(dir / "game", kDxLevel6);
    dialog.boxes.clear();
    // No answers are left in the list, so the test dialog has to say Yes by itself for the runtime
    // installer to start.
    SetupDlgProc(dialog, kMsgCommand, kIdGameStart, 0);
    EXPECT_EQ(dialog.boxes,
              (std::vector<Box>{{true, "Install the runtime?", "", SetupIcon::Error, SetupButtons::YesNo}}));
    // Set while setup waits for the runtime installer. The game installer above is started without
    // being waited for.
    EXPECT_EQ(g_setupRun.waiting, 1);
    EXPECT_TRUE(PollUntilChildEnds());
    EXPECT_TRUE(std::filesystem::exists(dir / "runtime-ran"));
    EXPECT_FALSE(g_setupRun.quitPosted);
}

TEST_F(SetupCommandTest, TheInstallButtonsAskFirst) {
    WriteExecutable(dir / "install.sh", "#!/bin/sh\ntouch installer-ran\n");
    g_setupTexts.gameInstExe = "install.sh";  // relative to setup's directory
    g_setupTexts.dxInstExe = "true";
    g_setupTexts.gameInstK = "Sure?";
    g_setupTexts.dxInstK = "Really?";
    DetectInstallState();

    dialog.answers = {SetupAnswer::No, SetupAnswer::No};
    SetupDlgProc(dialog, kMsgCommand, kIdGameInst, 0);
    SetupDlgProc(dialog, kMsgCommand, kIdDxInst, 0);
    EXPECT_FALSE(g_setupRun.quitPosted);
    // Two refusals, so no child may be held. The boxes below show that each button asked its own
    // question first.
    EXPECT_FALSE(g_setupRun.child.IsHeld());
    EXPECT_EQ(dialog.boxes,
              (std::vector<Box>{{true, "Sure?", "", SetupIcon::Question, SetupButtons::YesNo},
                                {true, "Really?", "", SetupIcon::Question, SetupButtons::YesNo}}));

    // Yes to the runtime installer keeps setup open; yes to the game installer ends it.
    SetupDlgProc(dialog, kMsgCommand, kIdDxInst, 0);
    EXPECT_FALSE(g_setupRun.quitPosted);
    EXPECT_EQ(g_setupRun.waiting, 1);
    // The runtime installer has not been polled to its end at this point, and the game installer
    // is started all the same. It is not waited for, and setup quits.
    SetupDlgProc(dialog, kMsgCommand, kIdGameInst, 0);
    EXPECT_TRUE(g_setupRun.quitPosted);
    EXPECT_TRUE(WaitFor([] { return std::filesystem::exists("installer-ran"); }));
}

TEST_F(SetupCommandTest, ARuntimeInstallerThatEndsWellRefreshesTheDialog) {
    Install(dir / "game", kDxLevel6);
    // Splits into /bin/sh, -c and "exit 0". The quotes are needed to keep the last part one
    // argument.
    g_setupTexts.dxInstExe = "/bin/sh -c \"exit 0\"";
    InitSetupDialog(dialog);
    EXPECT_EQ(dialog.Buttons(), (std::vector<bool>{false, false, false, true}));
    ASSERT_EQ(OnDXInstall(dialog), 1);
    // All four buttons are off while the installer runs, including the one that started it, so no
    // second start is possible.
    EXPECT_EQ(dialog.Buttons(), (std::vector<bool>{false, false, false, false}));

    // The installer brought the level up.
    g_level = kDxLevel8;
    // Taken before polling, so that the checks below can demand exactly one new probe and one
    // refresh of the dialog.
    int probes = g_probeCalls, inits = dialog.initCount;
    EXPECT_TRUE(PollUntilChildEnds());
    EXPECT_EQ(g_setupRun.waiting, 0);
    EXPECT_EQ(g_probeCalls, probes + 1);
    EXPECT_EQ(dialog.initCount, inits + 1);
    // The refresh runs detection again, not just the drawing: the game buttons come on because the
    // level now reads 0x800, and the runtime button goes off for the same reason.
    EXPECT_EQ(dialog.Buttons(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(g_setupState.installed, 1);
    EXPECT_EQ(dialog.boxes.size(), 1u);  // only the question
}

TEST_F(SetupCommandTest, ARuntimeInstallerThatFailsLeavesTheButtonsDisabled) {
    Install(dir / "game", kDxLevel7);
    InitSetupDialog(dialog);
    // One installer that exits with an error and one that dies by a signal. Both count as failure.
    for (const char* command : {"/bin/sh -c \"exit 3\"", "/bin/sh -c \"kill -9 $$\""}) {
        g_setupTexts.dxInstExe = command;
        ASSERT_EQ(LaunchProgram(command, true), 1);
        int inits = dialog.initCount;
        EXPECT_TRUE(PollUntilChildEnds());
        // The child is gone, yet `waiting` stays 1. Only a good end clears it and refreshes the
        // dialog.
        EXPECT_EQ(g_setupRun.waiting, 1);
        // One more poll, to show that no late refresh follows once the child has been let go.
        PollChildProcess();
        EXPECT_EQ(dialog.initCount, inits);
        // Level 7 with the game installed would give three enabled buttons, so all four being off
        // shows that nothing was redrawn.
        EXPECT_EQ(dialog.Buttons(), (std::vector<bool>{false, false, false, false}));
    }
    EXPECT_TRUE(dialog.boxes.empty());
}

TEST_F(SetupCommandTest, ARuntimeInstallerThatCannotStartSaysWhyAndChangesNothing) {
    Install(dir / "game", kDxLevel7);
    InitSetupDialog(dialog);
    g_setupTexts.dxInstExe = "./no-such-installer -q";
    // Returns 1 although nothing was started, so this result does not tell the caller whether an
    // installer is running. `waiting` does.
    EXPECT_EQ(OnDXInstall(dialog), 1);
    EXPECT_EQ(g_setupRun.waiting, 0);
    EXPECT_EQ(dialog.Buttons(), (std::vector<bool>{true, true, false, true}));
    // The first box is the question and the second the error. This must hold before boxes[1] is
    // read.
    ASSERT_EQ(dialog.boxes.size(), 2u);
    EXPECT_EQ(dialog.boxes[1],
              (Box{false, "No such file or directory", "ERROR", SetupIcon::Error, SetupButtons::Ok}));
}

TEST_F(SetupCommandTest, TheRuntimeInstallerCommandLineNeverReachesAShell) {
    // Split by the quoting rules alone, so everything after /bin/echo is handed to echo as plain
    // arguments. A shell would have created the four files.
    g_setupTexts.dxInstExe = "/bin/echo hi; touch pwned-1 $(touch pwned-2) `touch pwned-3` && touch pwned-4";
    // Called directly, which skips the question that OnDXInstall asks.
    ASSERT_EQ(RunDXInstaller(), 1);
    ASSERT_EQ(g_setupRun.waiting, 1);
    EXPECT_TRUE(PollUntilChildEnds());
    EXPECT_EQ(g_setupRun.waiting, 0);  // echo ended well
    for (const char* f : {"pwned-1", "pwned-2", "pwned-3", "pwned-4"})
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

TEST_F(SetupCommandTest, AFailedWaitIsSaidOnceAndTheChildGivenUp) {
    // With SIGCHLD ignored the system reaps children itself, so the wait cannot succeed.
    signal(SIGCHLD, SIG_IGN);
    g_setupTexts.dxInstExe = "true";
    ASSERT_EQ(RunDXInstaller(), 1);
    // The wait fails only once the child has ended and been reaped, so the poll is repeated until
    // the child is dropped.
    ASSERT_TRUE(WaitFor([] {
        PollChildProcess();
        return !g_setupRun.child.IsHeld();
    }));
    // The setting belongs to the whole process, and later tests in it need to collect their
    // children's exit codes.
    signal(SIGCHLD, SIG_DFL);
    // A poll with no child held must stay quiet. Otherwise the message box would come back with
    // every poll.
    PollChildProcess();
    EXPECT_EQ(dialog.boxes, (std::vector<Box>{{false, "ERROR:WaitForSingleObject", "ERROR", SetupIcon::Error,
                                               SetupButtons::Ok}}));
    // A failed wait leaves `waiting` set, like an installer that failed: how it ended is unknown,
    // so the dialog is not refreshed.
    EXPECT_EQ(g_setupRun.waiting, 1);
}

}  // namespace
}  // namespace setuptest
