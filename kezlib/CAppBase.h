// The plain windowed application: a message loop that calls an idle step whenever no message waits.
#pragma once

#include <cstdint>

#include "kezlib/CKezMessageHandler.h"
#include "kezlib/CKezWindow.h"

class CAppBase : public CKezMessageHandler {
public:
    CAppBase() = default;
    ~CAppBase() override = default;

    // Posts the quit message when the window is destroyed; never handles a message.
    intptr_t OnMessage(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    virtual bool Create();
    // Waiting messages first, the idle step otherwise; ends on the quit message (0) or with the
    // idle step's result when its low byte is non-zero.
    virtual int32_t Run();
    virtual void Destroy();
    virtual bool PreInit() { return true; }
    virtual int32_t Idle() { return 0; }

    CKezWindow& Window() { return window_; }

protected:
    CKezWindow window_;
};
