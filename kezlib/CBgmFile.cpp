/*
 * Streams raw PCM from a file with a BGM0 header. Open checks the header and settles dataSize_;
 * Read and Seek then keep position_ between 0 and dataSize_, counted from the end of the header. A
 * failed Open leaves dataSize_ at 0, so Read delivers nothing.
 */
#include "kezlib/CBgmFile.h"

#include <cstring>

namespace {

constexpr const char* kSource = "kezlib\\CBgmFile";

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

int CBgmFile::Open(const char* name) {
    Close();
    if (!OpenSource(name)) {
        ReportFile("ファイル[%s]が開けない\n", name, kSource, __LINE__);
        return 0;
    }
    if (ReadSource(header_, kHeaderSize) != kHeaderSize || std::memcmp(header_, "BGM0", 4) != 0) {
        ReportFile("ファイル[%s]は BGM ファイルじゃない\n", name, kSource, __LINE__);
        Close();
        return 0;
    }
    format_ = plat::ReadWaveFormat(header_ + 4);
    if (!IsUsableFormat(format_)) {
        ReportFile("ファイル[%s]の形式が使えない\n", name, kSource, __LINE__);
        Close();
        return 0;
    }
    dataSize_ = ReadU32(header_ + 24);
    // A cut-off stream still plays what it holds, but the player should learn why it ends early.
    const int64_t held = SourceSize() - kHeaderSize;
    // A 1028-byte file whose header claims 4000 bytes holds 1000, and dataSize_ becomes 1000. A
    // negative held skips the check and keeps the header's size.
    if (held >= 0 && dataSize_ > held) {
        ReportFile("ファイル[%s]のデータがヘッダーの大きさより短い\n", name, kSource, __LINE__);
        dataSize_ = static_cast<uint32_t>(held);
    }
    position_ = 0;
    return 1;
}

void CBgmFile::Close() {
    CloseSource();
    position_ = 0;
    dataSize_ = 0;
}

// A short entry delivers what it holds; the position follows the bytes that arrived.
uint32_t CBgmFile::Read(void* buffer, uint32_t n) {
    // The position test also keeps the unsigned subtraction below from wrapping.
    if (!IsSourceOpen() || position_ >= dataSize_) return 0;
    const uint32_t left = dataSize_ - position_;
    const uint32_t got = ReadSource(buffer, n < left ? n : left);
    position_ += got;
    return got;
}

int CBgmFile::Rewind() {
    return Seek(0);
}

int CBgmFile::Seek(uint32_t position) {
    if (!IsSourceOpen()) return 0;
    if (position > dataSize_) position = dataSize_;
    // Added in 64 bits, as a position near the uint32 limit plus the header would wrap. position_
    // changes only once the source has moved.
    if (!SeekSource(uint64_t{kHeaderSize} + position)) return 0;
    position_ = position;
    return 1;
}

WAVEFORMATEX* CBgmFile::GetFormat(WAVEFORMATEX* format) {
    if (format) *format = format_;
    return format;
}
