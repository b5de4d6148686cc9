// The application's one top-level window and its handler list.
#pragma once

#include <cstdint>
#include <vector>

#include "kezlib/CKezMessageHandler.h"
#include "platform/plat_window.h"

struct KezWindowParams {
    plat::WindowHandle parent = nullptr;  // full screen only
    int32_t mode = 0;                     // 0 window, 1 full screen
    int32_t width = 640;                  // client size
    int32_t height = 480;
    const char* menuName = nullptr;   // none = no menu
    const char* className = nullptr;  // none = "Kez_DefWindowClass"
    const char* title = nullptr;
    const char* iconName = nullptr;
};

struct KezRect {
    int32_t left, top, right, bottom;
};

// The client rectangle of a window centred on the screen; left or top 0 when the screen is
// narrower or lower than the client.
KezRect KezCentredClientRect(int32_t screenWidth, int32_t screenHeight, int32_t width, int32_t height);

intptr_t KezWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

class CKezWindow {
public:
    CKezWindow() = default;
    virtual ~CKezWindow() { Destroy(); }
    CKezWindow(const CKezWindow&) = delete;
    CKezWindow& operator=(const CKezWindow&) = delete;

    int Create(const KezWindowParams& params);
    int ToggleFullScreen();
    void Destroy();
    void AddHandler(CKezMessageHandler* handler) { handlers_.push_back(handler); }
    void ClearHandlers() { handlers_.clear(); }
    // Each handler in list order; the first non-zero result is the answer, else the default processing's.
    intptr_t CallHandlers(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    plat::WindowHandle GetHandle() const { return window_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }

private:
    plat::WindowHandle window_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t mode_ = 0;
    std::vector<CKezMessageHandler*> handlers_;
};
