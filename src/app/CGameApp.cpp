#include "src/app/CGameApp.h"

#include "platform/plat_keys.h"
#include "src/base/GameArchives.h"
#include "src/base/GrpSystem.h"
#include "src/base/KeyConfigDialog.h"
#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"

namespace {

constexpr uintptr_t kImeOpenStatusWindow = 2;
constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;

}  // namespace

bool CGameApp::PreInit() {
    initialised_ = 0;
    return SetupKezArc() != 0;
}

void CGameApp::Configure(KezWindowParams& params) {
    params.className = "Plinkaroo";
    params.title = "Plinkaroo";
    params.mode = GetSavedDisplayMode();
    params.iconName = "ICON";
}

bool CGameApp::Init() {
    if (!game_.Init(window_.GetHandle(), GetSavedDisplayMode())) return false;
    initialised_ = 1;
    // A device that came up in the other mode takes the window with it, so F5 then switches both.
    if (window_.GetMode() != GrpIsFullscreen()) window_.ToggleFullScreen();
    return true;
}

void CGameApp::Uninit() {
    initialised_ = 0;
    game_.Exit();
}

uint8_t CGameApp::Update(bool last) {
    return game_.Update(last);
}

void CGameApp::Draw() {
    game_.Draw();
}

intptr_t CGameApp::OnMessage(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case plat::WM_ACTIVATE:
        case plat::WM_ACTIVATEAPP:
        case plat::WM_DESTROY:
            return CGameBaseApp::OnMessage(window, message, wParam, lParam);
        case plat::WM_CLOSE:
            // The run ends through the normal shutdown, which releases the device while its
            // window still exists and destroys the window afterwards.
            plat::PostQuitMessage(0);
            return 1;
        case plat::WM_PAINT:
            if (initialised_) GrpPresent();
            return 0;
        case plat::WM_IME_COMPOSITION:
            return 1;
        case plat::WM_IME_NOTIFY:
            return wParam == kImeOpenStatusWindow ? 1 : 0;
        case plat::WM_KEYDOWN:
            // A key held down repeats; only its first press counts, or a held F5 would switch
            // the screen back and forth.
            if (active_ && !(lParam & kKeyWasDown)) OnKeyDown(window, wParam);
            return 0;
        default:
            return 0;
    }
}

void CGameApp::OnKeyDown(plat::WindowHandle window, uintptr_t key) {
    switch (key) {
        case plat::VK_ESCAPE:
            if (!game_.Pause(window)) plat::PostQuitMessage(0);
            // An Enter held while the dialog closes is not an OK for the game.
            ClearEnterLatch();
            break;
        case plat::VK_F1:
            KeyConfigDialog(window);
            break;
        case plat::VK_F5:
            if (!game_.ToggleScreenMode() || !window_.ToggleFullScreen()) plat::PostQuitMessage(0);
            break;
        case plat::VK_F9:
            GrpToggleHalfPixelOffset();
            break;
        default:
            break;
    }
}
