// The software mixer behind the audio device: voices mixed into 16-bit stereo at the device rate.
//
// Stands in for the sound device's mixing of its sound buffers. Plain C++ without system calls,
// so tests call Mix themselves and see exactly what a device would play.
// - Static voices hold a sample converted once to the output format (integer PCM, 8-bit unsigned
//   or 16-bit signed, mono or stereo, 1000 to 192000 Hz, resampled linearly). They play once or
//   looped; a one-shot that reaches its end stops with its position back at 0.
// - Streaming voices hold a ring buffer in their own format, written through Lock and Unlock
//   while they play and converted while mixing. Notification positions set an event when the play
//   cursor reaches them (the position a voice starts on counts as reached when it starts) and
//   when the voice stops.
// - Volumes are attenuations in hundredths of a decibel, 0 (full) to -10000 (silent): the gain is
//   10^(att / 2000), exactly 1 at 0, so samples pass unchanged, and exactly 0 at -10000.
// - A lost voice (MarkAllLost: the output was taken away) stops and refuses to play or lock until
//   it is restored; its content survives.
// - The sum of the voices is clipped to 16 bits. Frequency and pan changes are not implemented.
// Every operation is safe from any thread; Mix runs on the device's own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/plat_audio_format.h"
#include "platform/plat_event.h"

namespace plat {

enum class AudioResult {
    Ok,
    InvalidParam,
    BadFormat,
    OutOfMemory,
    InvalidCall,
    BufferLost,
    NoDriver,
    Generic
};

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// Status bits.
inline constexpr uint32_t kVoicePlaying = 1;
inline constexpr uint32_t kVoiceLooping = 2;
inline constexpr uint32_t kVoiceLost = 4;

// A notification position of a streaming voice: a byte offset in its ring, or kNotifyOnStop.
struct StreamNotify {
    uint32_t offset;
    int event;  // index into the voice's event set
};
inline constexpr uint32_t kNotifyOnStop = 0xFFFFFFFFu;

// One of the (at most two) pieces of a locked ring range; the second is empty unless the range
// wraps past the end of the ring.
struct LockedSpan {
    uint8_t* data = nullptr;
    uint32_t bytes = 0;
};

class AudioMixer {
public:
    static constexpr int32_t kSilent = -10000;
    static constexpr int kMaxNotifications = 16;

    explicit AudioMixer(uint32_t outputRate = 22050);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    uint32_t OutputRate() const;
    // Only while no voice exists: the voices' converted data depend on it.
    AudioResult SetOutputRate(uint32_t rate);
    static bool IsPlayableFormat(const WAVEFORMATEX& format);
    // The Q16 gain of an attenuation (clamped to kSilent..0).
    static int32_t GainOf(int32_t attenuation);

    // bytes of pcm in the format; a partial frame at the end is dropped.
    AudioResult CreateStaticVoice(const WAVEFORMATEX& format, const void* pcm, uint32_t bytes, VoiceId* id);
    // A silent ring of bytes (a whole number of frames) in the format.
    AudioResult CreateStreamVoice(const WAVEFORMATEX& format, uint32_t bytes, VoiceId* id);
    void DestroyVoice(VoiceId id);

    AudioResult Play(VoiceId id, bool loop);
    // Stops where it is; a playing streaming voice signals its stop notifications.
    AudioResult Stop(VoiceId id);
    AudioResult Rewind(VoiceId id);
    AudioResult GetStatus(VoiceId id, uint32_t* status) const;
    // The play cursor in sample frames of the voice's data (static voices: converted frames).
    AudioResult GetPosition(VoiceId id, uint32_t* frame) const;
    AudioResult SetVolume(VoiceId id, int32_t attenuation);
    AudioResult Restore(VoiceId id);
    void MarkAllLost();

    // Streaming voices only, while stopped; replaces any earlier positions.
    AudioResult SetNotifications(VoiceId id, std::shared_ptr<AutoResetEvents> events,
                                 const StreamNotify* list, int count);
    // bytes (1 to the ring size) from offset, wrapping; the content written into the spans reaches
    // the ring at Unlock. One lock at a time per voice.
    AudioResult Lock(VoiceId id, uint32_t offset, uint32_t bytes, LockedSpan parts[2]);
    AudioResult Unlock(VoiceId id);
    // How many locked ranges have reached the voice's ring so far: lets a watcher see that a
    // writer on another thread has finished.
    AudioResult GetWriteCount(VoiceId id, uint32_t* count) const;

    // Writes frames of interleaved stereo and advances every playing voice by them.
    void Mix(int16_t* out, uint32_t frames);

private:
    struct Voice;
    Voice* Find(VoiceId id) const;
    VoiceId NextId();
    void StopLocked(Voice& v);
    void MixStatic(Voice& v, int32_t* acc, uint32_t frames);
    void MixStream(Voice& v, int32_t* acc, uint32_t frames);
    void NotifyAt(Voice& v, uint32_t frame);

    static constexpr uint32_t kChunkFrames = 512;

    mutable std::mutex mutex_;
    uint32_t rate_;
    VoiceId lastId_ = 0;
    std::vector<std::unique_ptr<Voice>> voices_;
    int32_t acc_[2 * kChunkFrames];
};

}  // namespace plat
