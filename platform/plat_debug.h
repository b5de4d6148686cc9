// Debugger output and message boxes.
//
// Stands in for the debugger-output call and the system's message boxes. Debugger output goes to
// standard error. Message boxes use SDL when a display is available; without one they print the
// caption and text to standard error and answer with the default button.
#pragma once

namespace plat {

// Writes the text to standard error as it stands (no line end added).
void DebugOut(const char* text);

enum class BoxKind { Error, Warning, Info };
enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok, Cancel, Yes, No };

// A modal message box; blocks the calling thread until it is answered. The default answer
// (Ok, Ok, Yes) is taken when no box can be shown.
BoxAnswer MessageBox(const char* caption, const char* text, BoxKind kind, BoxButtons buttons);

}  // namespace plat
