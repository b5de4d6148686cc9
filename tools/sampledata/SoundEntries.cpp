/*
 * Builds a sound entry in memory as one run of bytes: tag, wave format, byte count, then the
 * samples, each part behind the last.
 */
#include "tools/sampledata/SoundEntries.h"

#include "platform/plat_audio_format.h"

namespace sampledata {

uint32_t NameHash(const std::string& name) {
    uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from sign-extending where char is signed, so the hash does
    // not depend on the platform.
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

void AppendLittleEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendSamples(std::vector<uint8_t>& out, const std::vector<int16_t>& samples) {
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
}

std::vector<uint8_t> SedEntry(const std::vector<int16_t>& mono) {
    std::vector<uint8_t> out = {'S', 'E'};
    out.resize(2 + plat::kWaveFormatBytes);
    plat::WriteWaveFormat(plat::PcmWaveFormat(kSoundRate, 1, 16), out.data() + 2);
    // Counts bytes, two per sample.
    AppendLittleEndian32(out, static_cast<uint32_t>(mono.size() * 2));
    AppendSamples(out, mono);
    return out;
}

}  // namespace sampledata
