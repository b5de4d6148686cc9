// Debugger output and message boxes.
//
// Stands in for the debugger-output call and the system's message boxes. Debugger output goes to
// standard error. Message boxes use SDL when a display is available; without one they print the
// caption and text to standard error and say that nobody answered.
#pragma once

namespace plat {

// Writes the text to standard error as it stands (no line end added).
void DebugOut(const char* text);

// Whether windows and boxes can be shown: a display is named and SDL's video driver is not one
// of its headless ones.
bool HaveDisplay();

enum class BoxKind { Error, Warning, Info };
enum class BoxButtons { Ok, OkCancel, YesNo };
// NotShown: no box could be shown (no display, or the system refused); the caption and text went
// to standard error and nobody answered.
enum class BoxAnswer { Ok, Cancel, Yes, No, NotShown };

// A modal message box; blocks the calling thread until it is answered.
BoxAnswer MessageBox(const char* caption, const char* text, BoxKind kind, BoxButtons buttons);

// Tests answer boxes themselves: while a hook is installed it takes every box (null restores the
// system's boxes); the hook it replaces is returned.
using MessageBoxHook = BoxAnswer (*)(const char* caption, const char* text, BoxKind kind, BoxButtons buttons);
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace plat
