/*
 * Decides what the launcher's buttons do and when they can be pressed, working from g_setupTexts
 * and g_setupState. SetupDlgProc routes a command to its handler, and a handler that reports 1 for
 * a game or the game installer leads to PostQuit, which just records the wish to end. The runtime
 * installer takes another path: it is started as a waited child, the buttons are disabled, and
 * PollChildProcess looks at it until it exits. A successful exit runs the detection again and
 * redraws the dialog from the new state.
 */
#include "setup/SetupDialog.h"

#include "platform/plat_file.h"
#include "setup/DxProbe.h"
#include "setup/SetupConfig.h"
#include "setup/SetupDetect.h"

SetupRun g_setupRun;

namespace {

// Nothing is closed here; the window procedure sees the flag after handling the message and ends
// the dialog with the code.
void PostQuit(int code) {
    g_setupRun.quitPosted = true;
    g_setupRun.exitCode = code;
}

void ShowUnownedError(const std::string& text) {
    if (g_setupRun.dialog)
        g_setupRun.dialog->MessageBox(false, text, "ERROR", SetupIcon::Error, SetupButtons::Ok);
}

// Any answer other than Yes counts as a refusal.
bool AskOwned(CSetupDialog& dialog, const std::string& text, SetupIcon icon) {
    return dialog.MessageBox(true, text, "", icon, SetupButtons::YesNo) == SetupAnswer::Yes;
}

}  // namespace

// Runs at the start and again after a successful runtime install, so it sets the enabled state of
// the four buttons both ways rather than just disabling some.
int InitSetupDialog(CSetupDialog& dialog) {
    const SetupTexts& t = g_setupTexts;
    const SetupState& s = g_setupState;
    dialog.SetCaption(t.titleName);
    if (!dialog.SetPicture(t.grpName))
        dialog.MessageBox(false, "Can't Load Setup Graphics", "ERROR", SetupIcon::Error, SetupButtons::Ok);
    dialog.SetItemText(kIdGameStart, t.gameStart);
    dialog.SetItemText(kIdGameStart2, t.gameStart2);
    dialog.SetItemText(kIdGameInst, t.gameInst);
    dialog.SetItemText(kIdDxInst, t.dxInst);
    // A level of 0x600 gives dxState -1 and no play; 0x700 gives 0 and play is possible once the
    // game is installed.
    bool canPlay = s.installed == 1 && s.dxState >= 0;
    dialog.EnableItem(kIdGameStart, canPlay);
    dialog.EnableItem(kIdGameStart2, canPlay);
    dialog.EnableItem(kIdGameInst, s.installed != 1);
    // At dxState 0 the installer stays on offer beside the play buttons; at 1 it is disabled.
    dialog.EnableItem(kIdDxInst, s.dxState <= 0);
    dialog.SetItemText(kIdGameState, s.installed == 1 ? t.gameInstalled : t.gameNotInstalled);
    dialog.SetItemText(kIdDxState, s.dxLevel != kDxLevelNone ? "DirectX " + s.levelText + " " + t.dxInstalled
                                                             : t.dxNotInstalled);
    return 1;
}

void DisableActionButtons() {
    CSetupDialog* dialog = g_setupRun.dialog;
    if (!dialog) return;
    for (int id : {kIdGameStart, kIdGameStart2, kIdGameInst, kIdDxInst}) dialog->EnableItem(id, false);
}

// The two modes differ in what the result means: without waiting it is 1 whatever happens to the
// program, with waiting it depends on the start. The waited command line is split into arguments
// first.
int LaunchProgram(const std::string& commandLine, bool wait) {
    if (!wait) {
        // As with the shell's open, a failure to start goes unreported.
        plat::OpenDocument(commandLine);
        return 1;
    }
    int error = 0;
    if (!g_setupRun.child.Start(plat::SplitCommandLine(commandLine), &error)) {
        ShowUnownedError(plat::ErrorText(error));
        return 0;
    }
    // The flag is set after a successful start, so a failed one leaves the buttons usable and
    // nothing to poll.
    g_setupRun.waiting = 1;
    DisableActionButtons();
    return 1;
}

int RunGameInstaller() {
    LaunchProgram(g_setupTexts.gameInstExe, false);
    return 1;
}

int RunDXInstaller() {
    LaunchProgram(g_setupTexts.dxInstExe, true);
    return 1;
}

// The missing game is dealt with before the missing runtime, so one press asks at most one
// question. Accepting an installer still returns 0, which keeps the dialog open.
int LaunchGame(CSetupDialog& dialog, int which) {
    if (g_setupState.installed == 0) {
        if (AskOwned(dialog, g_setupTexts.gameInstQ, SetupIcon::Error)) RunGameInstaller();
        return 0;
    }
    if (g_setupState.dxState < 0) {
        if (AskOwned(dialog, g_setupTexts.dxInstQ, SetupIcon::Error)) RunDXInstaller();
        return 0;
    }
    const std::string& dir = g_setupState.installDir;
    plat::SetCurrentDirectory(dir);
    // An install directory of "/games/a" gets a slash before the program name, "/games/a/" gets
    // none.
    std::string separator = !dir.empty() && dir.back() == '/' ? "" : "/";
    LaunchProgram(dir + separator + (which == 0 ? g_setupTexts.gameExe : g_setupTexts.gameExe2), false);
    return 1;
}

int OnGameInstall(CSetupDialog& dialog) {
    if (!AskOwned(dialog, g_setupTexts.gameInstK, SetupIcon::Question)) return 0;
    RunGameInstaller();
    return 1;
}

int OnDXInstall(CSetupDialog& dialog) {
    if (!AskOwned(dialog, g_setupTexts.dxInstK, SetupIcon::Question)) return 0;
    RunDXInstaller();
    return 1;
}

void PollChildProcess() {
    // Both conditions are needed: the flag says that a result is still wanted, the handle that
    // there is a child to ask.
    if (g_setupRun.waiting != 1 || !g_setupRun.child.IsHeld()) return;
    int code = 0;
    switch (g_setupRun.child.Poll(&code)) {
        case plat::ChildProcess::State::Running:
            return;
        case plat::ChildProcess::State::Exited:
            // Any other code leaves the flag set: the buttons stay disabled until setup ends.
            if (code == 0) {
                g_setupRun.waiting = 0;
                // The detection must come before the dialog is filled, which reads the level and
                // the enabled buttons from it.
                DetectInstallState();
                if (g_setupRun.dialog) InitSetupDialog(*g_setupRun.dialog);
            }
            return;
        case plat::ChildProcess::State::Failed:
            // The child cannot be waited for again, so it is given up rather than asked after anew.
            ShowUnownedError("ERROR:WaitForSingleObject");
            return;
    }
}

intptr_t SetupDlgProc(CSetupDialog& dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case kMsgInitDialog:
            InitSetupDialog(dialog);
            return 1;
        case kMsgDestroy:
            PostQuit(0);
            return 1;
        case kMsgCommand:
            // The control id is in the low 16 bits; the rest of wParam is masked off.
            switch (static_cast<int>(wParam & 0xFFFF)) {
                case kIdCancel:
                    PostQuit(0);
                    break;
                case kIdGameStart:
                    if (LaunchGame(dialog, 0) == 1) PostQuit(0);
                    break;
                case kIdGameStart2:
                    if (LaunchGame(dialog, 1) == 1) PostQuit(0);
                    break;
                case kIdGameInst:
                    if (OnGameInstall(dialog) == 1) PostQuit(0);
                    break;
                case kIdDxInst:
                    // The result is not used: setup has to stay open to poll the installer it
                    // started.
                    OnDXInstall(dialog);
                    break;
                default:
                    break;
            }
            return 1;
        default:
            return 0;
    }
}
