// The audio format record.
//
// Stands in for the system's format record of PCM samples, streams and the sound device's
// output. Files store it as 18 little-endian bytes in the field order below (".sed", "BGM0" and
// "NP30" headers, the RIFF "fmt " chunk); read and write it with the byte helpers, never by
// casting. The name is the one the library uses for the record everywhere.
#pragma once

#include <cstdint>

struct WAVEFORMATEX {
    uint16_t formatTag;  // 1: integer PCM
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;  // bytes of one sample frame (all channels)
    uint16_t bitsPerSample;
    uint16_t extraSize;  // bytes of format-specific data that would follow
};

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

namespace plat {

inline constexpr int kWaveFormatBytes = 18;

inline WAVEFORMATEX ReadWaveFormat(const uint8_t* p) {
    auto u16 = [p](int at) { return static_cast<uint16_t>(p[at] | p[at + 1] << 8); };
    auto u32 = [p](int at) {
        return static_cast<uint32_t>(p[at]) | static_cast<uint32_t>(p[at + 1]) << 8 |
               static_cast<uint32_t>(p[at + 2]) << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
    };
    return WAVEFORMATEX{u16(0), u16(2), u32(4), u32(8), u16(12), u16(14), u16(16)};
}

inline void WriteWaveFormat(const WAVEFORMATEX& f, uint8_t* p) {
    auto u16 = [p](int at, uint16_t v) {
        p[at] = static_cast<uint8_t>(v);
        p[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto u32 = [p](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    u16(0, f.formatTag);
    u16(2, f.channels);
    u32(4, f.samplesPerSec);
    u32(8, f.avgBytesPerSec);
    u16(12, f.blockAlign);
    u16(14, f.bitsPerSample);
    u16(16, f.extraSize);
}

// Every field equal (the nine 16-bit words of the stored record).
inline bool SameWaveFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    return a.formatTag == b.formatTag && a.channels == b.channels && a.samplesPerSec == b.samplesPerSec &&
           a.avgBytesPerSec == b.avgBytesPerSec && a.blockAlign == b.blockAlign &&
           a.bitsPerSample == b.bitsPerSample && a.extraSize == b.extraSize;
}

// Integer PCM as the device plays it: rate, channels and bits set by the caller; block alignment,
// byte rate and the extra size (18, as the game's own stream records carry) derived.
inline WAVEFORMATEX PcmWaveFormat(uint32_t rate, uint16_t channels, uint16_t bits) {
    uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 18};
}

}  // namespace plat
