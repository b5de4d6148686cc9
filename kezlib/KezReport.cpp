/*
 * Routes diagnostics to the debugger, Report.txt and a message box by the bits of
 * g_kezReportFlags, and holds the text helpers and the single-instance check. The printf-style
 * reporters format into a local buffer and hand it to the plain ones, which reach the file through
 * KezReportWrite. That function opens, appends and closes on every call under g_reportLock, and
 * writes nothing until KezReportInit has succeeded.
 */
#include "kezlib/KezReport.h"

#include "kezlib/CKezExtLib.h"
#include "platform/plat_debug.h"
#include "platform/plat_file.h"
#include "platform/plat_instance.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

uint8_t g_kezReportFlags = 0;

namespace {

const char kReportName[] = "Report.txt";
const char kReportHeader[] = "Program Reporter  Ver0.01\n\n";
constexpr size_t kLineMax = 255;

int g_reportReady = 0;
// The music feeder thread reports too; one writer at a time keeps its lines from being lost to
// the exclusive open.
std::mutex g_reportLock;

// Cuts a formatted text back to a whole UTF-8 character when vsnprintf split one.
void TrimPartialCharacter(char* text) {
    size_t n = std::strlen(text);
    // Below 255 bytes nothing was cut. A text of exactly 255 bytes may be whole, so its last
    // character is examined rather than dropped.
    if (n < kLineMax) return;
    size_t i = n;
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i;
    if (i == 0) return;
    unsigned char lead = static_cast<unsigned char>(text[i - 1]);
    size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // With lead byte 0xE3 at index 253 and one continuation byte at 254, 255 - 253 = 2 bytes are
    // there of the 3 needed, so the text ends before the lead.
    if (n - (i - 1) < need) text[i - 1] = '\0';
}

bool WriteConverted(plat::File& file, const char* text) {
    std::unique_ptr<char[]> converted = KezLfToCrLf(text);
    if (!converted) return false;
    size_t n = std::strlen(converted.get());
    size_t written = 0;
    return file.Write(converted.get(), n, &written) && written == n;
}

}  // namespace

size_t KezCopyText(char* buffer, size_t capacity, const char* text) {
    if (!buffer || capacity == 0) return 0;
    size_t n = text ? std::strlen(text) : 0;
    if (n >= capacity) {
        // text[n] is the first byte left out; while it is a continuation byte the cut lies inside
        // a character. For "a" plus a three-byte character and capacity 4, n goes 3, 2, 1 and only
        // "a" is copied.
        n = capacity - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return n;
}

void KezErrorReport(const char* text, const char* file, int line) {
    char formatted[kLineMax + 1];
    std::snprintf(formatted, sizeof formatted, "[%s(%d)]:%s", file ? file : "", line, text ? text : "");
    TrimPartialCharacter(formatted);
    if (g_kezReportFlags & KEZ_REPORT_DEBUGGER) plat::DebugOut(formatted);
    if (g_kezReportFlags & KEZ_REPORT_FILE) KezReportWrite(formatted);
    // The box gets the caller's text without the prefix and without the 255-byte cut made above.
    if (g_kezReportFlags & KEZ_REPORT_BOX)
        plat::MessageBox("ERROR", text ? text : "", plat::BoxKind::Error, plat::BoxButtons::Ok);
}

void KezErrorReportF(const char* file, int line, const char* format, ...) {
    char text[kLineMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TrimPartialCharacter(text);
    KezErrorReport(text, file, line);
}

void KezTrace(const char* text) {
    if (!text) return;
    if (g_kezReportFlags & KEZ_REPORT_DEBUGGER) plat::DebugOut(text);
    if (g_kezReportFlags & KEZ_REPORT_FILE) KezReportWrite(text);
}

void KezTraceF(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    KezTrace(text);
}

int KezReportInit() {
    std::lock_guard<std::mutex> hold(g_reportLock);
    // Cleared first, so a failed second call stops file output even if an earlier one had
    // succeeded.
    g_reportReady = 0;
    plat::File file;
    if (!file.Open(kReportName, plat::OpenMode::CreateTruncate)) return 0;
    if (!WriteConverted(file, kReportHeader)) return 0;
    g_reportReady = 1;
    return 1;
}

int KezReportWrite(const char* text) {
    if (!text) return 0;
    std::lock_guard<std::mutex> hold(g_reportLock);
    // Without this test the OpenOrCreate below could make a report file that lacks its header.
    if (!g_reportReady) return 0;
    plat::File file;
    if (!file.Open(kReportName, plat::OpenMode::OpenOrCreate)) return 0;
    if (!file.Seek(0, 2)) return 0;
    return WriteConverted(file, text) ? 1 : 0;
}

std::unique_ptr<char[]> KezLfToCrLf(const char* text) {
    size_t length = std::strlen(text);
    size_t lfs = 0;
    for (const char* p = text; *p; ++p)
        if (*p == '\n') ++lfs;
    // Each LF needs one more byte: "a\nb" takes 3 + 1 + 1 for the terminator = 5.
    std::unique_ptr<char[]> out(new (std::nothrow) char[length + lfs + 1]());
    if (!out) return nullptr;
    char* w = out.get();
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') *w++ = '\r';
        *w++ = *p;
    }
    *w = '\0';
    return out;
}

std::string KezInstanceName(const char* path) {
    std::string name;
    for (size_t i = 0; path[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // Reading one ahead stays inside the string, since path[i] is not the terminator. A lead
        // byte at the very end sees 0 here, fails the trail test and is copied alone.
        unsigned char next = static_cast<unsigned char>(path[i + 1]);
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        // The pair 0x83 0x5C is copied unchanged, while a 0x5C standing alone becomes "+".
        if (lead && next >= 0x40 && next <= 0xFC && next != 0x7F) {
            name += static_cast<char>(c);
            name += static_cast<char>(next);
            ++i;
            continue;
        }
        name += c == '\\' ? '+' : static_cast<char>(c);
    }
    return name;
}

int KezCreateInstanceMutex(const char* name) {
    return plat::AcquireInstanceLock(name) == plat::InstanceLock::HeldElsewhere ? 1 : 0;
}

int KezCheckPrevInstance(void* /*instance*/, const char* /*windowClass*/, const char* /*title*/) {
    // The lock name stands for the program file, so this program's window is the one to raise.
    std::string name = KezInstanceName(plat::ProgramPath().c_str());
    if (!KezCreateInstanceMutex(name.c_str())) return 0;
    plat::SignalInstanceRaise(name);
    return 1;
}
