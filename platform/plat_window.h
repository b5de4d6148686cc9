// Top-level windows and the window-message queue.
//
// Stands in for the system's window classes, windows and message loop. Messages keep the
// original numbers (WM_KEYDOWN and the rest), so handler code reads as it would on the original
// platform. SDL events are translated when the queue is pumped:
//   window close and SDL_QUIT   -> WM_CLOSE (the default procedure destroys the window: WM_DESTROY)
//   focus gained / lost         -> WM_ACTIVATE (low word active, high word minimised), WM_ACTIVATEAPP
//   minimised / restored        -> WM_ACTIVATE with the minimised flag set / cleared, WM_ACTIVATEAPP
//   exposed                     -> WM_PAINT
//   key down / up               -> WM_KEYDOWN / WM_KEYUP (WM_SYSKEY* while Alt is held), wParam the
//                                  Windows virtual-key code, lParam repeat count 1, scan code in bits
//                                  16-23, bit 30 previous state, bit 31 transition
// Key events also keep the key-state table of plat_keys.h. Text input (IME) is not generated.
// A window is a single SDL window with an OpenGL surface; full screen is desktop full screen, and
// whoever draws scales the 640x480 frame into it. Menus and icons from resources are not supported.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace plat {

enum : uint32_t {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_IME_STARTCOMPOSITION = 0x010D,
    WM_IME_ENDCOMPOSITION = 0x010E,
    WM_IME_COMPOSITION = 0x010F,
    WM_TIMER = 0x0113,
    WM_IME_SETCONTEXT = 0x0281,
    WM_IME_NOTIFY = 0x0282,
    WM_USER = 0x0400,
};
enum : uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1 };

struct WindowRecord;
using WindowHandle = WindowRecord*;
using WindowProc = intptr_t (*)(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// --- window classes and windows -------------------------------------------------------------

// Registers a class name with its procedure for the rest of the process; false when the name is
// registered already.
bool RegisterWindowClass(const char* className, WindowProc procedure);

struct WindowDesc {
    const char* className = nullptr;
    const char* title = "";
    int left = 0, top = 0;               // client position on the screen (window mode)
    int clientWidth = 640, clientHeight = 480;
    bool fullScreen = false;
};
// Creates a hidden window of a registered class; null on failure.
WindowHandle CreateWindow(const WindowDesc& desc);
// Sends WM_DESTROY to the procedure, then destroys the window.
void DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
// The title; empty for no window.
const char* GetWindowTitle(WindowHandle window);
// Shows the window, gives it the keyboard focus and brings it to the front.
void ShowWindow(WindowHandle window);
// Restores a minimised window and brings it to the front.
void RaiseWindow(WindowHandle window);
bool SetFullScreen(WindowHandle window, bool fullScreen, int left, int top);
bool IsFullScreen(WindowHandle window);
void SetUserData(WindowHandle window, void* data);
void* GetUserData(WindowHandle window);
// The size of the window's drawable area in pixels (full screen: the whole display).
void GetDrawableSize(WindowHandle window, int* width, int* height);
// The size of the desktop display; false (and zeros) when it cannot be read.
bool GetScreenSize(int* width, int* height);
void ShowCursor(bool show);
// For the platform's own drawing code.
SDL_Window* NativeWindow(WindowHandle window);

// Text drawn on the window at a client position, for diagnostics. It needs a drawer, which the
// 3D device installs; without one nothing is drawn and the call returns false.
using WindowTextDrawer = bool (*)(WindowHandle, int x, int y, const char* text);
void SetWindowTextDrawer(WindowTextDrawer drawer);
bool DrawWindowText(WindowHandle window, int x, int y, const char* text);

// --- the message queue ----------------------------------------------------------------------

// Pumps the system's events into the queue; true when a message waits (it is not removed).
bool PeekMessage();
// Takes the next message, pumping and waiting for one when the queue is empty. False when the
// message is WM_QUIT (its exit code in wParam).
bool GetMessage(Message* message);
// Hands the message to its window's procedure; messages without a window go nowhere.
intptr_t DispatchMessage(const Message& message);
// Calls the window's procedure at once.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
// The default processing: WM_CLOSE destroys the window; everything else is ignored (0).
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace plat
