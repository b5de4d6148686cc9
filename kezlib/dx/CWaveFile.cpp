/*
 * Serves the sound data of a RIFF WAVE file on disk as a stream of bytes. Opening walks the chunk
 * list for the format and the data, and leaves the file pointer on the first data byte. Reads and
 * seeks then count from that byte, with a position kept in step with the file pointer so that
 * reading stops where the data ends. A failed open leaves the file closed, and later reads then
 * give 0 bytes.
 */
#include "kezlib/dx/CWaveFile.h"

#include <cstring>

namespace {

constexpr const char* kSource = "kezlib\\dx\\CWaveFile";

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A short read counts as a failure, so callers never work on a partly filled header.
bool ReadAt(plat::File& file, uint64_t offset, void* buffer, size_t n) {
    size_t got = 0;
    return file.Seek(static_cast<int64_t>(offset), 0) && file.Read(buffer, n, &got) && got == n;
}

// The chunk `id` among the chunks from `from` to `end`, each an id, a size and its data padded to
// an even length; its data offset and size.
bool FindChunk(plat::File& file, const char* id, uint64_t from, uint64_t end, uint64_t* data,
               uint32_t* size) {
    // Offsets are 64-bit, so a huge chunk size cannot wrap, and each step moves on by at least 8
    // bytes, so the walk ends.
    for (uint64_t at = from; at + 8 <= end;) {
        uint8_t head[8];
        if (!ReadAt(file, at, head, 8)) return false;
        const uint32_t length = ReadU32(head + 4);
        if (std::memcmp(head, id, 4) == 0) {
            *data = at + 8;
            *size = length;
            return true;
        }
        // A 5-byte chunk at offset 12 takes 8 + 5 + 1 bytes, so the next one starts at 26.
        at += 8 + uint64_t{length} + (length & 1);
    }
    return false;
}

}  // namespace

int CWaveFile::Open(const char* name) {
    Close();
    if (!file_.Open(name, plat::OpenMode::ReadExisting, plat::Share::Read)) {
        ReportFile("ファイル[%s]が開けない\n", name, kSource, __LINE__);
        return 0;
    }
    // The line comes from the caller, since __LINE__ in here would be the same for each failure.
    auto fail = [&](const char* text, int line) {
        ReportFile(text, name, kSource, line);
        Close();
        return 0;
    };
    const int64_t fileSize = file_.Size();
    uint8_t riff[12];
    if (fileSize < 12 || !ReadAt(file_, 0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return fail("ファイル[%s]は WAVE ファイルじゃない\n", __LINE__);
    }
    // The RIFF size counts from byte 8: a size of 36 ends the chunks at 44, or at the file's end
    // if that comes first.
    const uint64_t riffEnd =
        std::min<uint64_t>(8 + uint64_t{ReadU32(riff + 4)}, static_cast<uint64_t>(fileSize));
    uint64_t fmtStart = 0;
    uint32_t fmtSize = 0;
    if (!FindChunk(file_, "fmt ", 12, riffEnd, &fmtStart, &fmtSize)) {
        return fail("ファイル[%s]は WAVE ファイルじゃない\n", __LINE__);
    }
    // The 16-byte chunk of plain PCM has no extra-size field: it counts as 0.
    uint8_t fmt[plat::kWaveFormatBytes] = {};
    const size_t fmtBytes = fmtSize < sizeof(fmt) ? fmtSize : sizeof(fmt);
    if (fmtSize < 16 || !ReadAt(file_, fmtStart, fmt, fmtBytes)) {
        return fail("ファイル[%s]が読めない\n", __LINE__);
    }
    format_ = plat::ReadWaveFormat(fmt);
    if (!IsUsableFormat(format_)) return fail("ファイル[%s]の形式が使えない\n", __LINE__);
    // Steps over the whole chunk, including any part too long for fmt.
    const uint64_t afterFmt = fmtStart + fmtSize + (fmtSize & 1);
    uint64_t dataStart = 0;
    uint32_t dataSize = 0;
    if (!FindChunk(file_, "data", afterFmt, riffEnd, &dataStart, &dataSize)) {
        return fail("ファイル[%s]は WAVE ファイルじゃない\n", __LINE__);
    }
    // Read does not seek, so the file pointer must stand on the first data byte from here on.
    int64_t at = 0;
    if (!file_.Seek(static_cast<int64_t>(dataStart), 0, &at) || at != static_cast<int64_t>(dataStart)) {
        return fail("ファイル[%s]のデータ開始オフセットの取得に失敗\n", __LINE__);
    }
    // The chunk's head ended by riffEnd, which is at most the file size, so the subtraction below
    // cannot go under 0.
    dataStart_ = dataStart;
    // A file cut short holds less than its chunk says.
    const uint64_t held = static_cast<uint64_t>(fileSize) - dataStart;
    dataSize_ = held < dataSize ? static_cast<uint32_t>(held) : dataSize;
    position_ = 0;
    return 1;
}

void CWaveFile::Close() {
    file_.Close();
    dataStart_ = 0;
    dataSize_ = 0;
    position_ = 0;
}

// The data chunk ends the stream: chunks after it are not sound.
uint32_t CWaveFile::Read(void* buffer, uint32_t n) {
    if (!file_.IsOpen() || position_ >= dataSize_) return 0;
    const uint32_t left = dataSize_ - position_;
    size_t got = 0;
    if (!file_.Read(buffer, n < left ? n : left, &got)) return 0;
    position_ += static_cast<uint32_t>(got);
    return static_cast<uint32_t>(got);
}

int CWaveFile::Rewind() {
    return Seek(0);
}

int CWaveFile::Seek(uint32_t position) {
    if (!file_.IsOpen()) return 0;
    // A position past the end becomes the end: the seek succeeds and the next Read gives 0.
    if (position > dataSize_) position = dataSize_;
    if (!file_.Seek(static_cast<int64_t>(dataStart_ + position), 0)) return 0;
    position_ = position;
    return 1;
}

WAVEFORMATEX* CWaveFile::GetFormat(WAVEFORMATEX* format) {
    if (format) *format = format_;
    return format;
}
