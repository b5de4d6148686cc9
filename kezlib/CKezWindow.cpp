/*
 * Creates and destroys one platform window, switches it between windowed and full screen, and
 * routes its messages. Create stores the object as the window's user data; KezWindowProc reads it
 * back and hands messages to CallHandlers, which tries the registered handlers before the default
 * processing. A null window_ means there is no window, and creation, destruction and WM_DESTROY
 * handling keep it up to date.
 */
#include "kezlib/CKezWindow.h"

// Each half is truncated on its own: a 1366-wide screen and a 641-wide client give 683 - 320 =
// 363. right and bottom are derived from left and top, so the rectangle keeps the full client size
// even when that exceeds the screen.
KezRect KezCentredClientRect(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height) {
    int32_t left = screenWidth < width ? 0 : screenWidth / 2 - width / 2;
    int32_t top = screenHeight < height ? 0 : screenHeight / 2 - height / 2;
    return KezRect{left, top, left + width, top + height};
}

intptr_t KezWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* owner = static_cast<CKezWindow*>(plat::GetUserData(window));
    // Until Create has stored the object there is no owner, and messages take the default path
    // below.
    if (owner) return owner->CallHandlers(window, message, wParam, lParam);
    return plat::DefWindowProc(window, message, wParam, lParam);
}

int CKezWindow::Create(const KezWindowParams& params) {
    Destroy();
    int screenWidth = 0, screenHeight = 0;
    if (!plat::GetScreenSize(&screenWidth, &screenHeight)) return 0;
    // Menus are not supported here; the game names none.
    if (params.menuName) return 0;
    const char* className = params.className ? params.className : "Kez_DefWindowClass";
    if (!plat::RegisterWindowClass(className, KezWindowProc)) return 0;

    plat::WindowDesc desc;
    desc.className = className;
    desc.title = params.title ? params.title : "";
    desc.clientWidth = params.width;
    desc.clientHeight = params.height;
    desc.fullScreen = params.mode == 1;
    KezRect r = KezCentredClientRect(screenWidth, screenHeight, params.width, params.height);
    desc.left = desc.fullScreen ? 0 : r.left;
    desc.top = desc.fullScreen ? 0 : r.top;
    plat::WindowHandle window = plat::CreateWindow(desc);
    if (!window) return 0;
    plat::ShowWindow(window);
    plat::SetUserData(window, this);
    window_ = window;
    width_ = params.width;
    height_ = params.height;
    mode_ = params.mode;
    return 1;
}

int CKezWindow::ToggleFullScreen() {
    if (!window_) return 0;
    if (mode_ == 0) {
        if (!plat::SetFullScreen(window_, true, 0, 0)) return 0;
        plat::RaiseWindow(window_);
        mode_ = 1;
        return 1;
    }
    int screenWidth = 0, screenHeight = 0;
    if (!plat::GetScreenSize(&screenWidth, &screenHeight)) return 0;
    KezRect r = KezCentredClientRect(screenWidth, screenHeight, width_, height_);
    if (!plat::SetFullScreen(window_, false, r.left, r.top)) return 0;
    // The mode is recorded only after the platform call succeeded, so a failed switch leaves mode_
    // unchanged.
    mode_ = 0;
    return 1;
}

void CKezWindow::Destroy() {
    if (window_) plat::DestroyWindow(window_);
    window_ = nullptr;
}

intptr_t CKezWindow::CallHandlers(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The default processing of WM_CLOSE destroys the window behind this object's back.
    if (message == plat::WM_DESTROY && window == window_) window_ = nullptr;
    // The handlers are borrowed, not owned. OnMessage must not add or clear handlers, since that
    // would invalidate this iteration.
    for (CKezMessageHandler* handler : handlers_) {
        intptr_t result = handler->OnMessage(window, message, wParam, lParam);
        if (result != 0) return result;
    }
    return plat::DefWindowProc(window, message, wParam, lParam);
}
