/*
 * Opens the packed variant of the MPEG stream by reading its description from a fixed header
 * instead of searching for a frame. Open decodes the stored records, checks them against what the
 * decoder computes, and hands over to the base class's Begin with the frames starting right after
 * the header. From then on the inherited Read does the work, repairing the inverted frame starts
 * as it goes.
 */
#include "kezlib/CNp3File.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr const char* kSource = "kezlib\\CNp3File";

// Assembling the value byte by byte makes the result independent of the host's byte order and of
// the pointer's alignment.
int32_t ReadI32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The records' fields in their stored order.
constexpr int32_t MpaHeader::*kHeaderFields[14] = {&MpaHeader::id,
                                                   &MpaHeader::layerCode,
                                                   &MpaHeader::protectionBit,
                                                   &MpaHeader::bitRateIndex,
                                                   &MpaHeader::sampleRateIndex,
                                                   &MpaHeader::paddingBit,
                                                   &MpaHeader::privateBit,
                                                   &MpaHeader::mode,
                                                   &MpaHeader::modeExtension,
                                                   &MpaHeader::rightsBit,
                                                   &MpaHeader::homeBit,
                                                   &MpaHeader::emphasis,
                                                   &MpaHeader::bitRateKbps,
                                                   &MpaHeader::sampleRateHz};
// Used both to parse the record and to compare it in SameInfo, so a field left out here would be
// neither read nor checked.
constexpr int32_t MpaOutputInfo::*kInfoFields[6] = {
    &MpaOutputInfo::channels,   &MpaOutputInfo::bitsPerSample,    &MpaOutputInfo::sampleRate,
    &MpaOutputInfo::frameBytes, &MpaOutputInfo::inputBufferBytes, &MpaOutputInfo::pcmBytesPerFrame};

bool SameInfo(const MpaOutputInfo& a, const MpaOutputInfo& b) {
    for (auto field : kInfoFields) {
        if (a.*field != b.*field) return false;
    }
    return true;
}

}  // namespace

int CNp3File::Open(const char* name) {
    Close();
    if (!OpenSource(name)) {
        ReportFile("ファイル[%s]が開けない\n", name, kSource, __LINE__);
        return 0;
    }
    uint8_t h[kHeaderSize];
    if (ReadSource(h, kHeaderSize) != kHeaderSize || std::memcmp(h, "NP30", 4) != 0) {
        ReportFile("ファイル[%s]は NP3 ファイルじゃない\n", name, kSource, __LINE__);
        Close();
        return 0;
    }
    const WAVEFORMATEX format = plat::ReadWaveFormat(h + 4);
    MpaHeader header;
    // The offsets follow from the layout: 4 + 18 + 2 = 24, then 14 * 4 bytes lead to 80, and 6 * 4
    // more end at 104, the header size. Reordering a field table changes which stored value lands
    // in which field.
    for (ptrdiff_t i = 0; i < 14; ++i) header.*kHeaderFields[i] = ReadI32(h + 24 + 4 * i);
    MpaOutputInfo stored;
    for (ptrdiff_t i = 0; i < 6; ++i) stored.*kInfoFields[i] = ReadI32(h + 80 + 4 * i);
    // The buffers are sized from the stored description, so it must be the decoder's own.
    MpaOutputInfo info{};
    if (!IsUsableFormat(format) || !MpaGetOutputInfo(header, &info) || !SameInfo(info, stored)) {
        ReportFile("ファイル[%s]の形式が使えない\n", name, kSource, __LINE__);
        Close();
        return 0;
    }
    // The PCM format is the stored one, and GetFormat later returns it.
    return Begin(header, info, format, kHeaderSize);
}
