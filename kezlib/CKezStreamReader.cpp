/*
 * Gives the stream readers one set of open, read, seek and size calls over two sources. archive_
 * selects the source on each call, so it must stay the same from OpenSource to CloseSource.
 */
#include "kezlib/CKezStreamReader.h"

#include <cstdio>

#include "kezlib/KezArcStream.h"
#include "kezlib/KezReport.h"

int CKezStreamReader::OpenSource(const char* name) {
    CloseSource();
    if (archive_) return archive_->OpenEntry(name);
    return file_.Open(name, plat::OpenMode::ReadExisting, plat::Share::Read) ? 1 : 0;
}

void CKezStreamReader::CloseSource() {
    if (archive_) archive_->CloseEntry();
    // Closed even when an archive is set, since SetArchive may have been called while a disk file
    // was open.
    file_.Close();
}

bool CKezStreamReader::IsSourceOpen() const {
    return archive_ ? archive_->IsEntryOpen() : file_.IsOpen();
}

uint32_t CKezStreamReader::ReadSource(void* buffer, uint32_t n) {
    if (archive_) {
        uint32_t count = 0;
        return archive_->Read(buffer, n, &count) ? count : 0;
    }
    size_t got = 0;
    return file_.Read(buffer, n, &got) ? static_cast<uint32_t>(got) : 0;
}

int CKezStreamReader::SeekSource(uint64_t offset) {
    // Clamped, not cut to 32 bits: offset 4294967306 would otherwise wrap to 10.
    if (archive_) return archive_->Seek(offset > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(offset));
    const int64_t size = file_.Size();
    if (size < 0) return 0;
    // The negative size was ruled out above, so the unsigned comparison holds; offset 1500 in a
    // 1000-byte file becomes 1000.
    const int64_t to = offset > static_cast<uint64_t>(size) ? size : static_cast<int64_t>(offset);
    return file_.Seek(to, 0) ? 1 : 0;
}

int64_t CKezStreamReader::SourceSize() {
    if (archive_) return archive_->IsEntryOpen() ? archive_->GetEntrySize() : -1;
    return file_.Size();
}

void CKezStreamReader::ReportFile(const char* format, const char* name, const char* source, int line) {
    KezErrorReportF(source, line, format, name ? name : "");
}

bool CKezStreamReader::IsUsableFormat(const WAVEFORMATEX& format) {
    return format.channels != 0 && format.bitsPerSample != 0 && format.samplesPerSec != 0;
}
