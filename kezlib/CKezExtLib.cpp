/*
 * Checks the open state, and for transfers and sizes also the mode, before handing the work to
 * file_, and turns a partial transfer into a failure. Open must succeed first: the name it keeps
 * goes into later reports, and Close drops it with the file. A failed transfer leaves the file
 * open.
 */
#include "kezlib/CKezExtLib.h"

#include <cstring>

#include "kezlib/KezReport.h"

namespace {
const char kSource[] = "kezlib\\CKezExtLib";
}

void CKezExtLib::Report(const char* format) {
    KezErrorReportF(kSource, __LINE__, format, GetName());
}

int CKezExtLib::Open(const char* name, int mode) {
    Close();
    mode_ = mode;
    bool ok = false;
    // The range test guards the index into modes, whose order must follow the Mode values.
    if (name && mode >= kRead && mode <= kOpenOrCreate) {
        static const plat::OpenMode modes[] = {plat::OpenMode::ReadExisting, plat::OpenMode::CreateTruncate,
                                               plat::OpenMode::OpenOrCreate};
        ok = file_.Open(name, modes[mode]);
    }
    if (!ok) {
        KezErrorReportF(kSource, __LINE__, "ファイル [ %s ] が開けませんでした\n", name ? name : "");
        return 0;
    }
    // ok implies a non-null name, so strlen never sees null. Since the copy follows success,
    // GetName gives an empty string after a failed Open.
    size_t n = std::strlen(name) + 1;
    name_.reset(new char[n]);
    std::memcpy(name_.get(), name, n);
    return 1;
}

int CKezExtLib::Read(void* buffer, uint32_t n) {
    if (!file_.IsOpen() || mode_ != kRead) return 0;
    size_t got = 0;
    if (!file_.Read(buffer, n, &got) || got != n) {
        Report("ファイル [ %s ] が正常に読めませんでした\n");
        return 0;
    }
    return 1;
}

int CKezExtLib::Write(const void* buffer, uint32_t n) {
    if (!file_.IsOpen() || (mode_ != kCreate && mode_ != kOpenOrCreate)) return 0;
    size_t written = 0;
    if (!file_.Write(buffer, n, &written) || written != n) {
        Report("ファイル [ %s ] に正常に書きこめませんでした\n");
        return 0;
    }
    return 1;
}

int CKezExtLib::Seek(int32_t distance, int origin) {
    if (!file_.IsOpen()) return 0;
    if (!file_.Seek(distance, origin)) {
        Report("ファイル [ %s ] でファイルポインタが移動できませんでした\n");
        return 0;
    }
    return 1;
}

int32_t CKezExtLib::GetSize() {
    if (!file_.IsOpen() || mode_ != kRead) return -1;
    int64_t size = file_.Size();
    // A size of 2147483648 bytes or more does not fit the result and counts as a failure.
    if (size < 0 || size > INT32_MAX) {
        Report("ファイル [ %s ] のサイズが取得できませんでした\n");
        return -1;
    }
    return static_cast<int32_t>(size);
}

void CKezExtLib::Close() {
    file_.Close();
    name_.reset();
}
