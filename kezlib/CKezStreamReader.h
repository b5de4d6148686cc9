// A music stream: opened by name, it tells its PCM format and hands out PCM bytes in order, with
// rewind for looping. The readers read an entry of the music archive, or a disk file when no
// archive is given (the WAVE reader always reads disk files).
#pragma once

#include <cstdint>

#include "platform/plat_audio_format.h"
#include "platform/plat_file.h"

class KezArcStream;

class CKezStreamReader {
public:
    CKezStreamReader() = default;
    virtual ~CKezStreamReader() = default;
    CKezStreamReader(const CKezStreamReader&) = delete;
    CKezStreamReader& operator=(const CKezStreamReader&) = delete;

    // Closes first, then opens the named piece; 1/0.
    virtual int Open(const char* name) = 0;
    virtual void Close() = 0;
    // Up to n PCM bytes; the count delivered, 0 at the end of the stream or on failure.
    virtual uint32_t Read(void* buffer, uint32_t n) = 0;
    // Back to the first PCM byte; 1/0.
    virtual int Rewind() = 0;
    // To PCM byte `position` (a position past the end is the end); 1/0.
    virtual int Seek(uint32_t position) = 0;
    // Copies the stream's format into *format and returns format (null for null).
    virtual WAVEFORMATEX* GetFormat(WAVEFORMATEX* format) = 0;
    // The archive the next Open reads from; null for disk files. Only stored here.
    virtual void SetArchive(KezArcStream* archive) { archive_ = archive; }

protected:
    // The named archive entry, or the disk file for reading with read sharing; 1/0.
    int OpenSource(const char* name);
    void CloseSource();
    bool IsSourceOpen() const;
    // The bytes that arrived (0 at the end or on failure).
    uint32_t ReadSource(void* buffer, uint32_t n);
    // To byte `offset` of the entry or file (past the end: the end); 1/0.
    int SeekSource(uint64_t offset);
    // The entry's or file's size in bytes; -1 when unknown.
    int64_t SourceSize();

    // Reports one of the library's "file [name] ..." lines for the named piece.
    static void ReportFile(const char* format, const char* name, const char* source, int line);
    // A format the device can be set to: channels, bits and rate all given.
    static bool IsUsableFormat(const WAVEFORMATEX& format);

    KezArcStream* archive_ = nullptr;
    plat::File file_;
};
