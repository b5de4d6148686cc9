/*
 * Joins the launcher's dialog logic to the platform's dialog host. SetupMain loads the texts,
 * detects the installation and runs the dialog, in that order, since each step reads what the one
 * before stored. SetupWindowProc translates host messages into those of SetupDlgProc, and a timer
 * drives the poll of the waited child. CSetupWindow carries the logic's calls back to the host's
 * dialog.
 */
#include "setup/SetupWindow.h"

#include <algorithm>
#include <memory>

#include "platform/plat_bitmap.h"
#include "platform/plat_debug.h"
#include "setup/SetupConfig.h"
#include "setup/SetupDetect.h"
#include "setup/SetupDialog.h"

namespace {

constexpr uint8_t kCentred = plat::kControlCentred;

// In template order, which is also the order of Tab: 1000, 1001, 1002, 1006.
const plat::DialogControl kSetupControls[] = {
    {kIdPicture, plat::ControlKind::Picture, "", 7, 7, 185, 160, kCentred},
    {kIdGameStart, plat::ControlKind::Button, "GameStart", 7, 172, 185, 14, kCentred},
    {kIdGameInst, plat::ControlKind::Button, "GameInstall", 7, 212, 185, 14, kCentred},
    {kIdDxInst, plat::ControlKind::Button, "DirectX Install", 7, 231, 185, 14, kCentred},
    {kIdGameState, plat::ControlKind::Label, "Game Inst State", 7, 253, 185, 8, kCentred},
    {kIdDxState, plat::ControlKind::Label, "DirectX State", 7, 270, 185, 8, kCentred},
    {kIdGameStart2, plat::ControlKind::Button, "GameStart2", 7, 192, 185, 14, kCentred},
};

constexpr int kPollTimer = 1;

// Holds a reference to the host's dialog without owning it, so it must not be used after that
// dialog is gone.
class CSetupWindow final : public CSetupDialog {
public:
    explicit CSetupWindow(plat::Dialog& dialog) : dialog_(dialog) {}

    void SetCaption(const std::string& text) override { dialog_.SetCaption(text); }

    // setup carries no pictures of its own, so the name is always a file's.
    bool SetPicture(const std::string& name) override {
        plat::Bitmap bitmap;
        std::string why;
        bool loaded = plat::LoadBitmapFile(name, &bitmap, &why);
        if (!loaded) plat::DebugOut((name + ": " + why + "\n").c_str());
        // The image is set on failure too, with the bitmap as the failed load left it. Just the
        // pixels are moved, so width and height can be read in the same call.
        dialog_.SetItemImage(kIdPicture, bitmap.width, bitmap.height, std::move(bitmap.pixels));
        return loaded;
    }

    void SetItemText(int id, const std::string& text) override { dialog_.SetItemText(id, text); }
    void EnableItem(int id, bool enabled) override { dialog_.EnableItem(id, enabled); }

    // The boxes of this platform have no owner; each blocks until it is answered all the same.
    SetupAnswer MessageBox(bool, const std::string& text, const std::string& caption, SetupIcon icon,
                           SetupButtons buttons) override {
        // The texts break lines with CR LF; these boxes break them at the LF.
        std::string shown = text;
        // Each CR is dropped, not just those before an LF: "a", CR, LF, "b" goes from four
        // characters to three. The work is done on a copy, so the caller's text keeps its line
        // ends.
        shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
        plat::BoxAnswer answer =
            plat::MessageBox(caption.c_str(), shown.c_str(),
                             icon == SetupIcon::Error ? plat::BoxKind::Error : plat::BoxKind::Info,
                             buttons == SetupButtons::YesNo ? plat::BoxButtons::YesNo : plat::BoxButtons::Ok);
        // An answer that is neither Yes nor No becomes Ok, which the yes-or-no questions take as a
        // refusal.
        return answer == plat::BoxAnswer::Yes  ? SetupAnswer::Yes
               : answer == plat::BoxAnswer::No ? SetupAnswer::No
                                               : SetupAnswer::Ok;
    }

private:
    plat::Dialog& dialog_;
};

intptr_t SetupWindowProc(plat::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The context is the address of the unique_ptr in RunSetupDialog. It is empty until
    // WM_INITDIALOG fills it, so the command and destroy cases rely on that message having come
    // first.
    auto& window = *static_cast<std::unique_ptr<CSetupWindow>*>(dialog.Context());
    intptr_t result = 0;
    switch (message) {
        case plat::WM_INITDIALOG:
            window = std::make_unique<CSetupWindow>(dialog);
            // This pointer does not own the window. It is set before the dialog is initialised, so
            // that code using g_setupRun.dialog finds it.
            g_setupRun.dialog = window.get();
            result = SetupDlgProc(*window, kMsgInitDialog, wParam, lParam);
            plat::DebugOut("CreateDialog OK\n");
            dialog.SetTimer(kPollTimer, kSetupPollMs);
            break;
        case plat::WM_TIMER:
            if (wParam == kPollTimer) PollChildProcess();
            break;
        case plat::WM_COMMAND:
            result = SetupDlgProc(*window, kMsgCommand, wParam, lParam);
            break;
        case plat::WM_DESTROY:
            result = SetupDlgProc(*window, kMsgDestroy, wParam, lParam);
            g_setupRun.dialog = nullptr;
            // The return skips the check below, because handling the destroy message has just set
            // quitPosted and the dialog is already being torn down.
            return result;
        default:
            break;
    }
    // One check after the switch serves commands and timer ticks alike. Ended keeps a message that
    // arrives after the end from ending the dialog a second time.
    if (g_setupRun.quitPosted && !dialog.Ended()) dialog.End(g_setupRun.exitCode);
    return result;
}

}  // namespace

const plat::DialogTemplate kSetupDialogTemplate = {
    "104", "Setup", 199, 285, "Times New Roman", 9, kSetupControls, 0, -1,
};

int RunSetupDialog() {
    // Declared outside the dialog run so that the wrapper outlives the messages that use it; it is
    // destroyed when this function returns.
    std::unique_ptr<CSetupWindow> window;
    return plat::RunDialog(kSetupDialogTemplate, nullptr, SetupWindowProc, &window);
}

int SetupMain() {
    // Whatever was read is used; texts not read stay empty.
    LoadSetupIni();
    DetectInstallState();
    return RunSetupDialog();
}
