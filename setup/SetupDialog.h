// The launcher's dialog: its procedure and commands, over the dialog window as CSetupDialog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/plat_process.h"

// Controls of the dialog. kIdCancel is what Esc and the close box send.
enum : int {
    kIdCancel = 2,
    kIdGameStart = 1000,
    kIdGameInst = 1001,
    kIdDxInst = 1002,
    kIdDxState = 1003,
    kIdGameState = 1004,
    kIdPicture = 1005,
    kIdGameStart2 = 1006,
};

// Dialog messages, numbered as the original system numbers them.
enum : uint32_t {
    kMsgDestroy = 0x0002,
    kMsgInitDialog = 0x0110,
    kMsgCommand = 0x0111,  // wParam: control id in the low word
};

enum class SetupIcon { Error, Question };
enum class SetupButtons { Ok, YesNo };
enum class SetupAnswer { Ok, Yes, No };

// The dialog window as the launcher sees it.
class CSetupDialog {
public:
    virtual ~CSetupDialog() = default;
    virtual void SetCaption(const std::string& text) = 0;
    // Loads the picture by name, first from setup's own pictures, then as a file relative to the
    // current directory, and shows it in kIdPicture; false, and no picture shown, when both fail.
    virtual bool SetPicture(const std::string& name) = 0;
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual void EnableItem(int id, bool enabled) = 0;
    // A modal message box, owned by the dialog or by nobody.
    virtual SetupAnswer MessageBox(bool owned, const std::string& text, const std::string& caption,
                                   SetupIcon icon, SetupButtons buttons) = 0;
};

// Program-wide state of the launcher beside its texts and detection.
struct SetupRun {
    CSetupDialog* dialog = nullptr;  // the dialog, kept for the child's poll and boxes without owner
    plat::ChildProcess child;        // the last child started with waiting
    int32_t waiting = 0;             // 1 while the waited child is being polled
    bool quitPosted = false;
    int exitCode = 0;
};

extern SetupRun g_setupRun;

intptr_t SetupDlgProc(CSetupDialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
int InitSetupDialog(CSetupDialog& dialog);
void DisableActionButtons();
// 1 when the start was asked for (no wait) or the child started (wait); 0 when a waited child
// could not be started.
int LaunchProgram(const std::string& commandLine, bool wait);
int RunGameInstaller();
int RunDXInstaller();
// which 0: GameExe, 1: GameExe2. 1 when a game was started (setup then ends), else 0.
int LaunchGame(CSetupDialog& dialog, int which);
int OnGameInstall(CSetupDialog& dialog);
int OnDXInstall(CSetupDialog& dialog);
// One look at the waited child, from the idle loop.
void PollChildProcess();
