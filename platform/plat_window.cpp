/*
 * Keeps SDL windows behind handles and turns SDL events into window messages on one first-in,
 * first-out queue. A message loop calls GetMessage, which pumps SDL through Pump and Translate,
 * and passes each message to DispatchMessage, which calls the window's procedure; SendMessage
 * calls it directly and skips the queue. Classes, windows and queue are process-wide and have no
 * locks, so calls must come from one thread. A class has to be registered before CreateWindow can
 * use it.
 */
#include "platform/plat_window.h"

#include <SDL.h>

#include <deque>
#include <map>
#include <string>

#include "platform/plat_instance.h"
#include "platform/plat_keys.h"

namespace plat {

// What a handle points to. CreateWindow allocates it and DestroyWindow frees it; id is SDL's
// window number, by which events find their record. The procedure is copied from the class at
// creation.
struct WindowRecord {
    SDL_Window* sdl = nullptr;
    Uint32 id = 0;
    WindowProc procedure = nullptr;
    void* userData = nullptr;
    bool fullScreen = false;
    bool minimised = false;
};

namespace {

std::map<std::string, WindowProc>& Classes() {
    static std::map<std::string, WindowProc> classes;
    return classes;
}
std::map<Uint32, WindowRecord*>& Windows() {
    static std::map<Uint32, WindowRecord*> windows;
    return windows;
}
std::deque<Message>& Queue() {
    static std::deque<Message> queue;
    return queue;
}
WindowTextDrawer g_textDrawer = nullptr;
bool g_videoReady = false;

// Can be called again after a failure, as the flag is set only on success.
bool InitVideo() {
    if (g_videoReady) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Text input would deliver IME composition, which the game swallows anyway.
    SDL_StopTextInput();
    g_videoReady = true;
    return true;
}

WindowRecord* FindWindow(Uint32 id) {
    auto it = Windows().find(id);
    return it == Windows().end() ? nullptr : it->second;
}

// The window with the lowest SDL id, as the map is ordered by it; null when there is none.
WindowRecord* AnyWindow() { return Windows().empty() ? nullptr : Windows().begin()->second; }

void Post(WindowRecord* w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Queue().push_back(Message{w, message, wParam, lParam});
}

void PostActivation(WindowRecord* w, bool active, bool minimised) {
    // An inactive, minimised window gives 0x10000: low word 0, high word 1.
    uintptr_t state = (active ? WA_ACTIVE : WA_INACTIVE) | (minimised ? 0x10000u : 0u);
    Post(w, WM_ACTIVATE, state, 0);
    Post(w, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    uint8_t vk = VkFromScancode(key.keysym.scancode);
    bool down = key.type == SDL_KEYDOWN;
    // Read before SetKeyDown overwrites the table, or bit 30 would be set on every key press.
    bool wasDown = vk && IsKeyDown(vk);
    SetKeyDown(vk, down);
    if (!vk) return;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_F1 + 9;  // F10 is a system key too
    uint32_t message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // Scan code 4 going down gives 0x00040001, or 0x40040001 when the key was down already; its
    // release gives 0xC0040001. The number is SDL's scan code cut to 8 bits.
    uint32_t lParam = 1u | (static_cast<uint32_t>(key.keysym.scancode & 0xFF) << 16);
    if (down ? (key.repeat || wasDown) : true) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    // Going through int32_t extends the sign, so a key release gives a negative lParam where
    // intptr_t has 64 bits too.
    Post(FindWindow(key.windowID), message, vk, static_cast<intptr_t>(static_cast<int32_t>(lParam)));
}

void Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // With a window open, its procedure decides what closing means; without one nobody
            // could answer WM_CLOSE, so the loop is told to end directly.
            if (WindowRecord* w = AnyWindow())
                Post(w, WM_CLOSE, 0, 0);
            else
                PostQuitMessage(0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(e.key);
            break;
        case SDL_WINDOWEVENT: {
            WindowRecord* w = FindWindow(e.window.windowID);
            if (!w) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: Post(w, WM_CLOSE, 0, 0); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: PostActivation(w, true, w->minimised); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys released while another window has the focus would stay down.
                    ClearKeyboardState();
                    PostActivation(w, false, w->minimised);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    w->minimised = true;
                    PostActivation(w, false, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // SDL also reports a restore when a maximised window goes back to its normal
                    // size, which is no activation; only a window marked minimised counts.
                    if (w->minimised) {
                        w->minimised = false;
                        PostActivation(w, true, false);
                    }
                    break;
                case SDL_WINDOWEVENT_EXPOSED: Post(w, WM_PAINT, 0, 0); break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

void Pump() {
    if (g_videoReady) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e);
    }
    if (PollRaiseRequest())
        if (WindowRecord* w = AnyWindow()) RaiseWindow(w);
}

}  // namespace

bool RegisterWindowClass(const char* className, WindowProc procedure) {
    if (!className || !procedure) return false;
    // emplace keeps the first procedure when the name exists, so a repeated registration changes
    // nothing.
    return Classes().emplace(className, procedure).second;
}

WindowHandle CreateWindow(const WindowDesc& desc) {
    auto cls = Classes().find(desc.className ? desc.className : "");
    if (cls == Classes().end() || !InitVideo()) return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdl = SDL_CreateWindow(desc.title ? desc.title : "", desc.left, desc.top, desc.clientWidth,
                                       desc.clientHeight, flags);
    if (!sdl) return nullptr;
    auto* w = new WindowRecord;
    w->sdl = sdl;
    w->id = SDL_GetWindowID(sdl);
    w->procedure = cls->second;
    w->fullScreen = desc.fullScreen;
    Windows()[w->id] = w;
    return w;
}

void DestroyWindow(WindowHandle w) {
    if (!IsWindow(w)) return;
    SendMessage(w, WM_DESTROY, 0, 0);
    Windows().erase(w->id);
    // Waiting messages stay in the queue but lose their window, so DispatchMessage drops them
    // instead of following a freed record. The procedure has had WM_DESTROY by now, while the
    // window was still valid.
    for (Message& m : Queue())
        if (m.window == w) m.window = nullptr;
    SDL_DestroyWindow(w->sdl);
    delete w;
}

bool IsWindow(WindowHandle w) {
    if (!w) return false;
    // Compares addresses only and does not read through w, so the handle of a destroyed window can
    // be passed in.
    for (auto& [id, rec] : Windows())
        if (rec == w) return true;
    return false;
}

const char* GetWindowTitle(WindowHandle w) { return IsWindow(w) ? SDL_GetWindowTitle(w->sdl) : ""; }

void ShowWindow(WindowHandle w) {
    if (!IsWindow(w)) return;
    SDL_ShowWindow(w->sdl);
    SDL_RaiseWindow(w->sdl);
    SDL_SetWindowInputFocus(w->sdl);
}

void RaiseWindow(WindowHandle w) {
    if (!IsWindow(w)) return;
    SDL_RestoreWindow(w->sdl);
    SDL_RaiseWindow(w->sdl);
}

bool SetFullScreen(WindowHandle w, bool fullScreen, int left, int top) {
    if (!IsWindow(w)) return false;
    // On failure the record keeps its old state, in step with the window. The position matters
    // only when leaving full screen.
    if (SDL_SetWindowFullscreen(w->sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    if (!fullScreen) SDL_SetWindowPosition(w->sdl, left, top);
    w->fullScreen = fullScreen;
    return true;
}

bool IsFullScreen(WindowHandle w) { return IsWindow(w) && w->fullScreen; }

void SetUserData(WindowHandle w, void* data) {
    if (IsWindow(w)) w->userData = data;
}

void* GetUserData(WindowHandle w) { return IsWindow(w) ? w->userData : nullptr; }

void GetDrawableSize(WindowHandle w, int* width, int* height) {
    *width = *height = 0;
    if (IsWindow(w)) SDL_GL_GetDrawableSize(w->sdl, width, height);
}

bool GetScreenSize(int* width, int* height) {
    *width = *height = 0;
    SDL_DisplayMode mode;
    if (!InitVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    *width = mode.w;
    *height = mode.h;
    return mode.w > 0 && mode.h > 0;
}

void ShowCursor(bool show) {
    if (g_videoReady) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

SDL_Window* NativeWindow(WindowHandle w) { return IsWindow(w) ? w->sdl : nullptr; }

void SetWindowTextDrawer(WindowTextDrawer drawer) { g_textDrawer = drawer; }

bool DrawWindowText(WindowHandle w, int x, int y, const char* text) {
    return IsWindow(w) && g_textDrawer && g_textDrawer(w, x, y, text);
}

bool PeekMessage() {
    Pump();
    return !Queue().empty();
}

bool GetMessage(Message* message) {
    while (!PeekMessage()) {
        // The null event leaves what arrives in SDL's queue for the next Pump. The 10 ms limit
        // brings the loop back to Pump, which also polls for raise requests, even when no SDL
        // event comes.
        if (g_videoReady)
            SDL_WaitEventTimeout(nullptr, 10);
        else
            SDL_Delay(1);
    }
    *message = Queue().front();
    Queue().pop_front();
    return message->message != WM_QUIT;
}

intptr_t DispatchMessage(const Message& m) {
    if (!IsWindow(m.window)) return 0;
    return m.window->procedure(m.window, m.message, m.wParam, m.lParam);
}

intptr_t SendMessage(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!IsWindow(w)) return 0;
    return w->procedure(w, message, wParam, lParam);
}

void PostMessage(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Post(w, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    // The cast through unsigned keeps the code to 32 bits: -1 becomes 0xFFFFFFFF, without sign
    // extension in a 64-bit wParam.
    Post(nullptr, WM_QUIT, static_cast<uintptr_t>(static_cast<unsigned>(exitCode)), 0);
}

intptr_t DefWindowProc(WindowHandle w, uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_CLOSE) DestroyWindow(w);
    return 0;
}

}  // namespace plat
