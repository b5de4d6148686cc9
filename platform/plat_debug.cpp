/*
 * Writes debug text to standard error and puts up message boxes. A box goes to the installed hook
 * first; without a hook it is shown through SDL if a display is named, and otherwise printed to
 * standard error.
 */
#include "platform/plat_debug.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace plat {

void DebugOut(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

// The headless drivers are ruled out first, so SDL_VIDEODRIVER=dummy gives false even when DISPLAY
// is set.
bool HaveDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

namespace {
MessageBoxHook g_boxHook = nullptr;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook previous = g_boxHook;
    g_boxHook = hook;
    return previous;
}

BoxAnswer MessageBox(const char* caption, const char* text, BoxKind kind, BoxButtons buttons) {
    if (g_boxHook) return g_boxHook(caption, text, kind, buttons);
    if (!HaveDisplay()) {
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return BoxAnswer::NotShown;
    }
    Uint32 flags = kind == BoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                   : kind == BoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                              : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxButtonData data[2];
    int count = 0;
    auto add = [&](int id, const char* label, Uint32 f) { data[count++] = {f, id, label}; };
    switch (buttons) {
        case BoxButtons::Ok:
            // The only button takes both keys, so Escape also answers Ok here.
            add(0, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
            break;
        case BoxButtons::OkCancel:
            add(0, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
            add(1, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
            break;
        case BoxButtons::YesNo:
            add(2, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
            add(3, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
            break;
    }
    SDL_MessageBoxData box{flags, nullptr, caption, text, count, data, nullptr};
    // Stays negative when the box is closed without a button being chosen; that is then reported
    // as NotShown, like a failure.
    int hit = -1;
    if (SDL_ShowMessageBox(&box, &hit) != 0 || hit < 0) {
        std::fprintf(stderr, "[%s] %s\n", caption, text);
        return BoxAnswer::NotShown;
    }
    // Indexed by the button ids given to add above, so the order must match them: id 2 gives Yes.
    static const BoxAnswer answers[] = {BoxAnswer::Ok, BoxAnswer::Cancel, BoxAnswer::Yes, BoxAnswer::No};
    return answers[hit];
}

}  // namespace plat
