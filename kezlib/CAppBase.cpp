/*
 * Ties a 640x480 window to a message loop. Create registers this object as a handler of the
 * window, and a WM_DESTROY that reaches OnMessage posts the quit message on which Run returns 0.
 */
#include "kezlib/CAppBase.h"

intptr_t CAppBase::OnMessage(plat::WindowHandle, uint32_t message, uintptr_t, intptr_t) {
    if (message == plat::WM_DESTROY) plat::PostQuitMessage(0);
    return 0;
}

bool CAppBase::Create() {
    KezWindowParams params;
    params.mode = 0;
    params.width = 640;
    params.height = 480;
    params.className = "CAppBase_DefClassName";
    params.title = "App";
    if (!window_.Create(params)) return false;
    window_.AddHandler(this);
    return true;
}

int32_t CAppBase::Run() {
    for (;;) {
        if (plat::PeekMessage()) {
            plat::Message message;
            if (!plat::GetMessage(&message)) return 0;
            plat::DispatchMessage(message);
        } else {
            int32_t result = Idle();
            if (result & 0xFF) return result;
        }
    }
}

void CAppBase::Destroy() {
    // Handlers are cleared last, so a message sent while the window closes can still reach them.
    window_.Destroy();
    window_.ClearHandlers();
}
