// The mixer driven directly: what a device would play, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/plat_audio_mixer.h"

namespace {

using plat::AudioMixer;
using plat::AudioResult;
using plat::VoiceId;

const WAVEFORMATEX kStereo16 = plat::PcmWaveFormat(22050, 2, 16);

// Writes each sample low byte first, as PCM data needs. The cast to unsigned keeps the sign out of
// the shift: -2 is 0xFFFE and becomes FE FF.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(samples[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
    }
    return bytes;
}

std::vector<int16_t> Mix(AudioMixer& mixer, uint32_t frames) {
    // Filled with a value other than silence, so that frames the mixer leaves unwritten fail the
    // comparison. The result holds left and right in turn, two values a frame.
    std::vector<int16_t> out(2 * frames, 0x5A5A);
    mixer.Mix(out.data(), frames);
    return out;
}

// Callers pass temporary vectors that are gone before the voice plays, so the mixer must not
// depend on these bytes after the call.
VoiceId StaticVoice(AudioMixer& mixer, const WAVEFORMATEX& f, const std::vector<uint8_t>& pcm) {
    VoiceId id = plat::kNoVoice;
    EXPECT_EQ(mixer.CreateStaticVoice(f, pcm.data(), static_cast<uint32_t>(pcm.size()), &id),
              AudioResult::Ok);
    return id;
}

uint32_t Position(const AudioMixer& mixer, VoiceId id) {
    // A value no test expects, so a call that returned Ok without storing a position would be
    // noticed.
    uint32_t frame = 0xFFFFFFFF;
    EXPECT_EQ(mixer.GetPosition(id, &frame), AudioResult::Ok);
    return frame;
}

uint32_t Status(const AudioMixer& mixer, VoiceId id) {
    uint32_t status = 0xFFFFFFFF;
    EXPECT_EQ(mixer.GetStatus(id, &status), AudioResult::Ok);
    return status;
}

TEST(Mixer, SilenceWithoutVoices) {
    AudioMixer mixer;
    EXPECT_EQ(Mix(mixer, 1500), std::vector<int16_t>(3000, 0));
}

TEST(Mixer, FullVolumePassesSamplesExactly) {
    AudioMixer mixer;
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 12345, -54, 7};
    VoiceId id = StaticVoice(mixer, kStereo16, Pcm16(samples));
    ASSERT_EQ(mixer.Play(id, false), AudioResult::Ok);
    std::vector<int16_t> out = Mix(mixer, 6);
    std::vector<int16_t> expected = samples;
    // Eight samples are four stereo frames, so the last two of the six mixed frames have to be
    // silent.
    expected.resize(12, 0);
    EXPECT_EQ(out, expected);
}

TEST(Mixer, EightBitMonoBecomesCentredStereo) {
    AudioMixer mixer;
    VoiceId id = StaticVoice(mixer, plat::PcmWaveFormat(22050, 1, 8), {0x00, 0x80, 0xFF, 0x81});
    mixer.Play(id, false);
    // Eight-bit samples are unsigned with silence at 0x80, so the value is (byte - 128) * 256:
    // 0x00 gives -32768, 0x81 gives 256, and 0xFF reaches only 127 * 256 = 32512.
    EXPECT_EQ(Mix(mixer, 4), (std::vector<int16_t>{-32768, -32768, 0, 0, 32512, 32512, 256, 256}));
}

TEST(Mixer, LowerRateIsInterpolated) {
    AudioMixer mixer;
    // (100 + 201) / 2 is 150.5 and becomes 150; (201 - 300) / 2 is -49.5 and becomes -49. Three
    // source frames fill six output frames, so the seventh is silent.
    VoiceId id = StaticVoice(mixer, plat::PcmWaveFormat(11025, 1, 16), Pcm16({100, 201, -300}));
    mixer.Play(id, false);
    // Every source frame lands on an even output frame; the odd ones lie halfway (truncated toward
    // zero); past the last frame there is nothing to move toward.
    EXPECT_EQ(Mix(mixer, 7),
              (std::vector<int16_t>{100, 100, 150, 150, 201, 201, -49, -49, -300, -300, -300, -300, 0, 0}));
}

// Gains of the attenuations the game sets (its volume formula maps 1.0, 200/255, 0.5, 0.0 onto
// them) and the sample a full-scale input becomes.
TEST(Mixer, AttenuationTable) {
    // Attenuation is in hundredths of a decibel and gain is a fraction of 65536: 65536 *
    // 10^(attenuation / 2000), rounded. For -2000 that is 6553.6, so 6554. At -10000 the formula
    // would still round to 1, but this lowest value means full silence and gives 0.
    struct Case {
        int32_t attenuation;
        int32_t gain;
    } cases[] = {{0, 65536},   {-602, 32770}, {-2000, 6554}, {-2157, 5470},
                 {-5000, 207}, {-9999, 1},    {-10000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attenuation);
        EXPECT_EQ(AudioMixer::GainOf(c.attenuation), c.gain);
        AudioMixer mixer;
        VoiceId id = StaticVoice(mixer, kStereo16, Pcm16({32767, -32768}));
        ASSERT_EQ(mixer.SetVolume(id, c.attenuation), AudioResult::Ok);
        mixer.Play(id, false);
        std::vector<int16_t> out = Mix(mixer, 1);
        // The shift rounds down and not toward zero: with a gain of 1, 32767 becomes 0 but -32768
        // becomes -1.
        EXPECT_EQ(out[0], static_cast<int16_t>((int64_t{32767} * c.gain) >> 16));
        EXPECT_EQ(out[1], static_cast<int16_t>((int64_t{-32768} * c.gain) >> 16));
    }
    AudioMixer mixer;
    VoiceId id = StaticVoice(mixer, kStereo16, Pcm16({1, 1}));
    // Volumes run from -10000 to 0, so a voice can be made quieter but not louder; these are one
    // step past each end.
    EXPECT_EQ(mixer.SetVolume(id, 1), AudioResult::InvalidParam);
    EXPECT_EQ(mixer.SetVolume(id, -10001), AudioResult::InvalidParam);
}

TEST(Mixer, SumIsClippedToSixteenBits) {
    AudioMixer mixer;
    VoiceId a = StaticVoice(mixer, kStereo16, Pcm16({30000, -30000, 20000, 100}));
    VoiceId b = StaticVoice(mixer, kStereo16, Pcm16({30000, -30000, -20000, -300}));
    mixer.Play(a, false);
    mixer.Play(b, false);
    // 60000 and -60000 are held at the 16-bit limits instead of wrapping round to the other sign;
    // 20000 - 20000 and 100 - 300 fit and pass unchanged.
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{32767, -32768, 0, -200}));
}

TEST(Mixer, LoopWrapsAndOneShotEndsAtPositionZero) {
    AudioMixer mixer;
    VoiceId loop = StaticVoice(mixer, plat::PcmWaveFormat(22050, 1, 16), Pcm16({1, 2, 3}));
    VoiceId once = StaticVoice(mixer, plat::PcmWaveFormat(22050, 1, 16), Pcm16({10, 20, 30}));
    mixer.Play(loop, true);
    mixer.Play(once, false);
    EXPECT_EQ(Status(mixer, loop), plat::kVoicePlaying | plat::kVoiceLooping);
    EXPECT_EQ(Status(mixer, once), plat::kVoicePlaying);
    std::vector<int16_t> out = Mix(mixer, 7);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    // Both voices sound for three frames (1 + 10, 2 + 20, 3 + 30), then the loop goes on alone.
    // Seven frames over a loop of three leave it at position 1.
    EXPECT_EQ(left, (std::vector<int16_t>{11, 22, 33, 1, 2, 3, 1}));
    EXPECT_EQ(Position(mixer, loop), 1u);
    EXPECT_EQ(Status(mixer, once), 0u);
    EXPECT_EQ(Position(mixer, once), 0u);

    // Play on a stopped one-shot starts it from the beginning again.
    mixer.Stop(loop);
    mixer.Play(once, false);
    EXPECT_EQ(Mix(mixer, 1)[0], 10);
}

// Stop works as a pause. After two frames the voice holds at position 2, mixing while stopped does
// not move it, and Play goes on with the third sample; a fresh start needs Rewind.
TEST(Mixer, StopKeepsThePositionAndRewindClearsIt) {
    AudioMixer mixer;
    VoiceId id = StaticVoice(mixer, plat::PcmWaveFormat(22050, 1, 16), Pcm16({1, 2, 3, 4}));
    mixer.Play(id, false);
    Mix(mixer, 2);
    mixer.Stop(id);
    EXPECT_EQ(Mix(mixer, 1)[0], 0);
    EXPECT_EQ(Position(mixer, id), 2u);
    mixer.Play(id, false);
    EXPECT_EQ(Mix(mixer, 1)[0], 3);
    mixer.Stop(id);
    mixer.Rewind(id);
    mixer.Play(id, false);
    EXPECT_EQ(Mix(mixer, 1)[0], 1);
}

TEST(Mixer, RefusesFormatsItCannotPlay) {
    // Starts from a format the mixer accepts and changes it, so that each entry is refused for a
    // single reason.
    auto with = [](auto change) {
        WAVEFORMATEX f = plat::PcmWaveFormat(22050, 2, 16);
        change(f);
        return f;
    };
    // Where the channel count or sample size is the fault under test, blockAlign is changed to
    // match (3 * 2 or 2 * 3 bytes), otherwise the mismatch alone could cause the refusal. The rate
    // 999 lies just under 1000, which is accepted further down.
    const WAVEFORMATEX bad[] = {
        with([](WAVEFORMATEX& f) { f.formatTag = 2; }),
        with([](WAVEFORMATEX& f) { f.channels = 0; }),
        with([](WAVEFORMATEX& f) { f.channels = 3, f.blockAlign = 6; }),
        with([](WAVEFORMATEX& f) { f.bitsPerSample = 0; }),
        with([](WAVEFORMATEX& f) { f.bitsPerSample = 24, f.blockAlign = 6; }),
        with([](WAVEFORMATEX& f) { f.samplesPerSec = 0; }),
        with([](WAVEFORMATEX& f) { f.samplesPerSec = 999; }),
        with([](WAVEFORMATEX& f) { f.samplesPerSec = 192001; }),
        with([](WAVEFORMATEX& f) { f.blockAlign = 0; }),
        with([](WAVEFORMATEX& f) { f.blockAlign = 2; }),
    };
    AudioMixer mixer;
    std::vector<uint8_t> pcm(64, 0);
    for (const WAVEFORMATEX& f : bad) {
        SCOPED_TRACE(testing::Message() << f.formatTag << " " << f.channels << " " << f.samplesPerSec << " "
                                        << f.blockAlign << " " << f.bitsPerSample);
        // Preset to a value that is neither valid here nor kNoVoice, to prove that a failed create
        // overwrites the caller's id.
        VoiceId id = 99;
        EXPECT_EQ(mixer.CreateStaticVoice(f, pcm.data(), 64, &id), AudioResult::BadFormat);
        EXPECT_EQ(id, plat::kNoVoice);
        EXPECT_EQ(mixer.CreateStreamVoice(f, 64, &id), AudioResult::BadFormat);
    }
    VoiceId id;
    // Sizes must be whole frames of 4 bytes, which 3 and 66 are not.
    EXPECT_EQ(mixer.CreateStaticVoice(kStereo16, pcm.data(), 3, &id), AudioResult::InvalidParam);
    EXPECT_EQ(mixer.CreateStaticVoice(kStereo16, nullptr, 64, &id), AudioResult::InvalidParam);
    EXPECT_EQ(mixer.CreateStreamVoice(kStereo16, 66, &id), AudioResult::InvalidParam);
    // A huge sample at a low rate would convert to gigabytes: refused, not allocated.
    EXPECT_EQ(mixer.CreateStaticVoice(plat::PcmWaveFormat(1000, 1, 8), pcm.data(), 0xF0000000u, &id),
              AudioResult::OutOfMemory);
}

TEST(Mixer, OutputRateChangesOnlyWithoutVoices) {
    AudioMixer mixer;
    EXPECT_EQ(mixer.SetOutputRate(44100), AudioResult::Ok);
    EXPECT_EQ(mixer.SetOutputRate(10), AudioResult::BadFormat);
    VoiceId id = StaticVoice(mixer, plat::PcmWaveFormat(22050, 1, 16), Pcm16({7, 9}));
    // A static voice is converted to the output rate when it is created, so a later change of rate
    // would play it at the wrong speed.
    EXPECT_EQ(mixer.SetOutputRate(22050), AudioResult::InvalidCall);
    mixer.Play(id, false);
    // Converted for 44100 Hz: twice the frames.
    std::vector<int16_t> out = Mix(mixer, 5);
    // The frame between 7 and 9 is their mean, 8, and the last frame is held because nothing
    // follows it.
    EXPECT_EQ(out, (std::vector<int16_t>{7, 7, 8, 8, 9, 9, 9, 9, 0, 0}));
    mixer.DestroyVoice(id);
    // An id is refused once its voice is destroyed. With no voice left, the rate may change again.
    EXPECT_EQ(mixer.Play(id, false), AudioResult::InvalidCall);
    EXPECT_EQ(mixer.SetOutputRate(22050), AudioResult::Ok);
}

TEST(Mixer, LostVoicesStopUntilRestored) {
    AudioMixer mixer;
    VoiceId id = StaticVoice(mixer, kStereo16, Pcm16({5, 5}));
    VoiceId stream;
    ASSERT_EQ(mixer.CreateStreamVoice(kStereo16, 16, &stream), AudioResult::Ok);
    mixer.Play(id, true);
    mixer.MarkAllLost();
    // Losing a voice also ends its playing and looping, so the lost flag stands alone.
    EXPECT_EQ(Status(mixer, id), plat::kVoiceLost);
    EXPECT_EQ(mixer.Play(id, false), AudioResult::BufferLost);
    plat::LockedSpan parts[2];
    EXPECT_EQ(mixer.Lock(stream, 0, 4, parts), AudioResult::BufferLost);
    // Restore brings back the one voice it names, and the sample is heard again without being
    // supplied a second time.
    EXPECT_EQ(mixer.Restore(id), AudioResult::Ok);
    EXPECT_EQ(mixer.Play(id, false), AudioResult::Ok);
    EXPECT_EQ(Mix(mixer, 1)[0], 5);
}

// A ring of 8 stereo frames with notifications at 0, at the middle and on stop.
struct StreamFixture : testing::Test {
    StreamFixture() {
        EXPECT_EQ(mixer.CreateStreamVoice(kStereo16, 32, &id), AudioResult::Ok);
        // Each entry pairs a byte offset with an event index. At 4 bytes a frame, offset 16 is
        // frame 4, the middle of the ring. In the bits returned by Taken, start is 1, middle is 2
        // and stop is 4.
        const plat::StreamNotify list[] = {{0, 0}, {16, 1}, {plat::kNotifyOnStop, 2}};
        EXPECT_EQ(mixer.SetNotifications(id, events, list, 3), AudioResult::Ok);
    }
    void Write(uint32_t offset, const std::vector<int16_t>& samples) {
        std::vector<uint8_t> bytes = Pcm16(samples);
        plat::LockedSpan parts[2];
        ASSERT_EQ(mixer.Lock(id, offset, static_cast<uint32_t>(bytes.size()), parts), AudioResult::Ok);
        std::memcpy(parts[0].data, bytes.data(), parts[0].bytes);
        // The second span is used only when the range runs past the end of the ring; otherwise it
        // has no bytes and its pointer is left alone.
        if (parts[1].bytes) std::memcpy(parts[1].data, bytes.data() + parts[0].bytes, parts[1].bytes);
        ASSERT_EQ(mixer.Unlock(id), AudioResult::Ok);
    }
    // Which events are signalled, as bits; taking them resets them.
    int Taken() {
        int bits = 0;
        for (int i = 0; i < 3; ++i)
            if (events->IsSet(i)) bits |= 1 << i;
        events->ResetAll();
        return bits;
    }

    AudioMixer mixer;
    std::shared_ptr<plat::AutoResetEvents> events = std::make_shared<plat::AutoResetEvents>(3);
    VoiceId id = plat::kNoVoice;
};

TEST_F(StreamFixture, NotifiesAtStartAtHalfAtWrapAndOnStop) {
    EXPECT_EQ(Taken(), 0);
    mixer.Play(id, true);
    EXPECT_EQ(Taken(), 1) << "starting on offset 0 reaches it";
    // Cursor at frame 3, byte 12: one frame short of the middle, so nothing is signalled yet.
    Mix(mixer, 3);
    EXPECT_EQ(Taken(), 0);
    Mix(mixer, 1);
    EXPECT_EQ(Taken(), 2) << "the cursor reached the middle";
    Mix(mixer, 3);
    EXPECT_EQ(Taken(), 0);
    Mix(mixer, 1);
    EXPECT_EQ(Taken(), 1) << "the cursor wrapped to 0";
    Mix(mixer, 20);  // two and a half laps: both positions reached, each event set once
    EXPECT_EQ(Taken(), 3);
    mixer.Stop(id);
    EXPECT_EQ(Taken(), 4);
    mixer.Stop(id);
    EXPECT_EQ(Taken(), 0) << "stopping a stopped voice is no stop";
    // An empty list removes the notifications, and is accepted here because the voice is stopped.
    EXPECT_EQ(mixer.SetNotifications(id, events, nullptr, 0), AudioResult::Ok);
    mixer.Play(id, true);
    EXPECT_EQ(mixer.SetNotifications(id, events, nullptr, 0), AudioResult::InvalidCall)
        << "only while stopped";
}

TEST_F(StreamFixture, LockedBytesReachTheRingAtUnlockAndWrap) {
    mixer.Play(id, true);
    Write(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Six bytes before the end and ten after it: two spans.
    plat::LockedSpan parts[2];
    // The ring has 32 bytes: from 26 there are 6 left, and the other 10 of the 16 come from its
    // start.
    ASSERT_EQ(mixer.Lock(id, 26, 16, parts), AudioResult::Ok);
    EXPECT_EQ(parts[0].bytes, 6u);
    EXPECT_EQ(parts[1].bytes, 10u);
    std::memset(parts[0].data, 0, 6);
    std::memset(parts[1].data, 0, 10);
    EXPECT_EQ(mixer.Lock(id, 0, 4, parts), AudioResult::InvalidCall) << "one lock at a time";
    // The zeros are already in the locked spans, yet the old samples still play: a writer's
    // half-finished data is not heard before Unlock. Eight frames are a full lap, so the next mix
    // starts at frame 0 again.
    std::vector<int16_t> before = Mix(mixer, 8);
    EXPECT_EQ(before, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    uint32_t writes = 0;
    ASSERT_EQ(mixer.GetWriteCount(id, &writes), AudioResult::Ok);
    // The count goes up at Unlock, not at Lock, so the open lock is not in it yet.
    EXPECT_EQ(writes, 1u);
    ASSERT_EQ(mixer.Unlock(id), AudioResult::Ok);
    ASSERT_EQ(mixer.GetWriteCount(id, &writes), AudioResult::Ok);
    EXPECT_EQ(writes, 2u);
    // Ten bytes from the start clear samples 1 to 5, and six bytes from offset 26 clear samples 14
    // to 16.
    EXPECT_EQ(Mix(mixer, 8), (std::vector<int16_t>{0, 0, 0, 0, 0, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0}));
    EXPECT_EQ(mixer.Unlock(id), AudioResult::InvalidCall);
    // The offset has to lie inside the ring and the length has to be from 1 to 32 bytes.
    EXPECT_EQ(mixer.Lock(id, 32, 4, parts), AudioResult::InvalidParam);
    EXPECT_EQ(mixer.Lock(id, 0, 33, parts), AudioResult::InvalidParam);
    EXPECT_EQ(mixer.Lock(id, 0, 0, parts), AudioResult::InvalidParam);
}

TEST_F(StreamFixture, PlayedOnceStopsAtTheEndOfTheRing) {
    Write(0, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8});
    mixer.Play(id, false);
    // Throws away the start event that Play raised on offset 0, so the last check sees just what
    // the mixing signalled.
    Taken();
    std::vector<int16_t> out = Mix(mixer, 10);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 0, 0, 0, 0}));
    EXPECT_EQ(Status(mixer, id), 0u);
    EXPECT_EQ(Position(mixer, id), 0u);
    EXPECT_EQ(Taken(), 2 | 4) << "the middle, then the stop; the end is no new start";
}

TEST(MixerStream, OtherRatesAreConvertedWhileMixing) {
    AudioMixer mixer;
    VoiceId id;
    ASSERT_EQ(mixer.CreateStreamVoice(plat::PcmWaveFormat(11025, 1, 8), 4, &id), AudioResult::Ok);
    plat::LockedSpan parts[2];
    ASSERT_EQ(mixer.Lock(id, 0, 4, parts), AudioResult::Ok);
    // Relative to 0x80 and times 256 these are 0, 4096, -4096 and 0, which puts 2048 and -2048
    // among the half-way frames.
    const uint8_t bytes[] = {0x80, 0x90, 0x70, 0x80};
    std::memcpy(parts[0].data, bytes, 4);
    mixer.Unlock(id);
    mixer.Play(id, true);
    std::vector<int16_t> out = Mix(mixer, 9);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    // Half-way frames interpolate toward the next frame of the ring, across its end too.
    EXPECT_EQ(left, (std::vector<int16_t>{0, 2048, 4096, 0, -4096, -2048, 0, 0, 0}));
    // Nine output frames are four and a half source frames. Over a ring of four that leaves the
    // cursor half-way through frame 0, and the position counts whole source frames.
    EXPECT_EQ(Position(mixer, id), 0u);
}

}  // namespace
