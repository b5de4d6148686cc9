// Samples, music entries and a player over the null audio device, for the sound tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveFixture.h"
#include "kezlib/KezArc.h"
#include "platform/plat_audio.h"
#include "testkit/ReportFixture.h"

namespace soundtest {

inline const WAVEFORMATEX kDeviceFormat = plat::PcmWaveFormat(22050, 2, 16);

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(samples[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
    }
    return bytes;
}

// A ".sed" entry; declaredSize replaces the data size of the header when it is not -1.
inline std::vector<uint8_t> Sed(const WAVEFORMATEX& format, const std::vector<uint8_t>& data,
                                int64_t declaredSize = -1) {
    std::vector<uint8_t> out(24);
    out[0] = 'S';
    out[1] = 'E';
    plat::WriteWaveFormat(format, out.data() + 2);
    archivetest::PutLe32(out, 20, static_cast<uint32_t>(declaredSize < 0 ? data.size() : declaredSize));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A "BGM0" stream entry.
inline std::vector<uint8_t> Bgm(const WAVEFORMATEX& format, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(28);
    std::copy_n("BGM0", 4, out.begin());
    plat::WriteWaveFormat(format, out.data() + 4);
    archivetest::PutLe32(out, 24, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Output frames of interleaved stereo from the mixer.
inline std::vector<int16_t> Mix(plat::AudioMixer& mixer, uint32_t frames) {
    std::vector<int16_t> out(2 * frames);
    mixer.Mix(out.data(), frames);
    return out;
}

// A fresh directory reporting to Report.txt, with every audio device made on the null backend.
struct SoundTest : testkit::ReportFixture {
    void SetUp() override {
        testkit::ReportFixture::SetUp();
        plat::SetAudioBackend(plat::AudioBackend::Null);
    }
    // Packs the entries into name and opens it as the archive.
    void OpenArchive(KezArc& arc, const std::vector<kezpack::ArchiveEntry>& entries,
                     const std::string& name = "test.kez") {
        archivetest::Write(name, archivetest::Pack(entries));
        ASSERT_EQ(arc.Open(name.c_str()), 1);
    }
};

}  // namespace soundtest
