// Everything that receives window messages through a window's handler list.
#pragma once

#include <cstdint>

#include "platform/plat_window.h"

class CKezMessageHandler {
public:
    virtual ~CKezMessageHandler() = default;
    // Non-zero: handled; later handlers and the default processing do not see the message.
    virtual intptr_t OnMessage(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};
