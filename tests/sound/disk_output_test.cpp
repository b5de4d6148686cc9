// The whole road to a real output: SDL's "disk" audio driver writes what the device plays to a
// file, and the file must hold the music and the effect sample for sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "kezlib/KezArc.h"
#include "kezlib/KezArcStream.h"
#include "sound/SoundFixture.h"
#include "src/base/SaveData.h"
#include "src/base/SoundFrontEnd.h"
#include "testkit/Files.h"

namespace {

using soundtest::Pcm16;

// Two seconds at 22050 frames a second, longer than the waits in the test add up to. The effect's
// 2205 frames last a tenth of a second.
constexpr int kMusicFrames = 2 * 22050;
constexpr int kEffectFrames = 2205;

// The values run from 1000 to 20999. They are never 0, so the first sample that is not 0 marks the
// start of the music, and adding the effect's largest value, 990, gives 21989, which still fits 16
// bits without clipping.
int16_t MusicLeft(int k) {
    return static_cast<int16_t>(1000 + k * 7 % 20000);
}
// The values run from 500 to 990 and are never 0, so the effect changes the music from its very
// first frame.
int16_t EffectLeft(int k) {
    return static_cast<int16_t>(500 + k % 50 * 10);
}

struct DiskOutput : soundtest::SoundTest {
    void SetUp() override {
        soundtest::SoundTest::SetUp();
        // The base set-up chose the null backend, so this has to come after it. The SDL variables
        // must be set before SoundSetup opens the device.
        plat::SetAudioBackend(plat::AudioBackend::System);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "out.raw", 1);
        SetSaveDefaults(&g_saveBlock);
    }
};

TEST_F(DiskOutput, MusicAndAnEffectArriveExactlyAsMixed) {
    std::vector<int16_t> music, effect;
    for (int k = 0; k < kMusicFrames; ++k) {
        music.push_back(MusicLeft(k));
        // The right channel mirrors the left, so swapped or merged channels would show up as wrong
        // samples.
        music.push_back(static_cast<int16_t>(-MusicLeft(k)));
    }
    for (int k = 0; k < kEffectFrames; ++k) effect.push_back(EffectLeft(k));  // mono
    KezArc data;
    KezArcStream bgm;
    OpenArchive(data, {{"Blip.sed", soundtest::Sed(plat::PcmWaveFormat(22050, 1, 16), Pcm16(effect))}},
                "data.kez");
    OpenArchive(bgm, {{"Best.bgm", soundtest::Bgm(soundtest::kDeviceFormat, Pcm16(music))}}, "bgm.kez");
    SoundSetArchives(&data, &bgm);

    ASSERT_EQ(SoundSetup(nullptr), 1);
    ASSERT_EQ(LoadSE(7, "Blip"), 1);
    ASSERT_EQ(PlayBGM(kBgmBest, 1), 1);
    // The music gets a head start, so that the file holds a stretch of music alone before the
    // effect joins it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RequestSE(7);
    FlushSERequests();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SoundRelease();

    // The file is read after the release, when the device no longer writes to it.
    std::vector<unsigned char> bytes = testkit::ReadFileBytes("out.raw");
    size_t frames = bytes.size() / 4;
    auto sample = [&](size_t frame, int channel) {
        size_t at = 4 * frame + 2 * channel;
        // Samples are put together low byte first; the cast restores the sign.
        return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
    };
    size_t start = 0;
    while (start < frames && sample(start, 0) == 0) ++start;
    ASSERT_LT(start, frames) << "no music in " << frames << " frames";
    size_t effectAt = start;
    // The first frame that departs from the expected music is taken as the beginning of the
    // effect. Its position depends on timing, so it is measured and not assumed.
    while (effectAt < frames &&
           sample(effectAt, 0) == MusicLeft(static_cast<int>(effectAt - start) % kMusicFrames))
        ++effectAt;
    ASSERT_LT(effectAt, frames) << "no effect";
    // The bound is 2205 frames, 100 ms, well under the 300 ms waited, to leave room for the
    // device's buffering.
    EXPECT_GT(effectAt - start, 22050u / 10) << "the effect was asked for 300 ms after the music";
    ASSERT_GT(frames - start, 22050u * 8 / 10) << "about a second of output";

    size_t wrong = 0;
    for (size_t k = start; k < frames; ++k) {
        int m = static_cast<int>(k - start) % kMusicFrames;
        int e = static_cast<int>(k) - static_cast<int>(effectAt);
        // The mono effect is added with the same sign to both channels, while the music has
        // opposite signs. With music at 1000 and effect at 500, the frame must be 1500 and -500.
        int add = e >= 0 && e < kEffectFrames ? EffectLeft(e) : 0;
        if (sample(k, 0) != MusicLeft(m) + add || sample(k, 1) != -MusicLeft(m) + add) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << "of " << frames - start << " frames";
}

}  // namespace
