// Diagnostics: the error and trace reporters, Report.txt and the single-instance check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Where reports go; 0 at program start, so reports made before the game sets it go nowhere.
enum : uint8_t {
    KEZ_REPORT_DEBUGGER = 1,  // standard error
    KEZ_REPORT_BOX = 2,       // a message box with the bare text
    KEZ_REPORT_FILE = 4,      // Report.txt
};
extern uint8_t g_kezReportFlags;

// Formats "[file(line)]:text", cut to 255 bytes, and routes it by the flags.
void KezErrorReport(const char* text, const char* file, int line);
// printf-style text (cut to 255 bytes) handed to KezErrorReport.
void KezErrorReportF(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The bare text to the debugger and the file; no prefix, no box.
void KezTrace(const char* text);
void KezTraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies the text into a buffer of `capacity` bytes, cut to whole UTF-8 characters when it does
// not fit, and terminated; the length copied.
size_t KezCopyText(char* buffer, size_t capacity, const char* text);

// Recreates Report.txt in the current directory with its header; 1 on success. While it has not
// succeeded, nothing is written to the file.
int KezReportInit();
// Appends the text with every LF written as CR LF; 1 on success. Safe to call from any thread.
int KezReportWrite(const char* text);
// A copy of the text with CR before every LF; null when memory ran out.
std::unique_ptr<char[]> KezLfToCrLf(const char* text);

// The lock name made of a program path: every "\" becomes "+", passing over Shift-JIS double-byte
// characters whole (a trail byte 0x5C is not a separator).
std::string KezInstanceName(const char* path);
// 1 when a lock of that name is already held by another process; the lock is then not ours.
// 0 when this process now holds it (or it could not be made at all).
int KezCreateInstanceMutex(const char* name);
// 1 when another instance of this program runs (it is asked to raise its window), else 0.
int KezCheckPrevInstance(void* instance, const char* windowClass, const char* title);
