/*
 * Reads and writes whole records through CKezExtLib; a write goes to the name plus ".tmp" and
 * takes the real name only when complete.
 */
#include "src/base/DataFile.h"

#include <string>

#include "kezlib/CKezExtLib.h"
#include "kezlib/KezReport.h"
#include "platform/plat_file.h"

namespace {
const char kSource[] = "src\\base\\DataFile";
}

int ReadDataFile(const char* name, void* buffer, uint32_t size) {
    CKezExtLib file;
    return file.Open(name, CKezExtLib::kRead) && file.Read(buffer, size);
}

int WriteDataFile(const char* name, const void* data, uint32_t size) {
    std::string temp = std::string(name) + ".tmp";
    CKezExtLib file;
    if (!file.Open(temp.c_str(), CKezExtLib::kCreate)) return 0;
    int written = file.Write(data, size);
    // Closed before the replace, which needs the finished file.
    file.Close();
    if (written && plat::ReplaceFile(temp, name)) return 1;
    if (written) KezErrorReportF(kSource, __LINE__, "ファイル [ %s ] を置き換えられませんでした\n", name);
    // Reached after a failed write or replace, so no partial file stays behind.
    plat::RemoveFile(temp);
    return 0;
}
