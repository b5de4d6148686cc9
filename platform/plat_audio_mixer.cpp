/*
 * Keeps a list of voices and, on each Mix, sums the playing ones into a 32-bit accumulator and
 * clips the result to 16-bit stereo. Static voices are resampled to the output rate once, at
 * creation; stream voices keep a ring in their own format and are interpolated while they play. A
 * writer refills a stream through Lock and Unlock, which copies the staged bytes into the ring.
 * One mutex guards the rate, the list and the voices' state, so mixing and control calls can come
 * from different threads, and stream events are raised while it is held.
 */
#include "platform/plat_audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace plat {

namespace {

constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 192000;
// Gains are 16.16 fixed point: 65536 leaves a sample unchanged, 32768 halves it.
constexpr int32_t kUnityGain = 1 << 16;
// A static sample converted to more frames than this (about 50 minutes at 22050 Hz) is refused
// rather than allocated: the size comes from a file.
constexpr uint64_t kMaxStaticFrames = uint64_t{1} << 26;
// Limits the ring alone; the staging copy of the same size comes on top.
constexpr uint32_t kMaxStreamBytes = 1u << 26;

struct Frame {
    int32_t left;
    int32_t right;
};

// Widens one source frame to 16-bit stereo. Unsigned 8-bit samples are centred on 128, so 0
// becomes -32768, 128 becomes 0 and 255 becomes 32512; a mono sample goes to both sides.
Frame ReadFrame(const uint8_t* p, const WAVEFORMATEX& f) {
    if (f.bitsPerSample == 8) {
        int32_t l = (p[0] - 128) * 256;
        return {l, f.channels == 2 ? (p[1] - 128) * 256 : l};
    }
    int32_t l = static_cast<int16_t>(p[0] | p[1] << 8);
    return {l, f.channels == 2 ? static_cast<int16_t>(p[2] | p[3] << 8) : l};
}

// Linear interpolation a fraction rem / den of the way from a to b, truncated toward zero.
int32_t Lerp(int32_t a, int32_t b, uint32_t rem, uint32_t den) {
    // The product needs 64 bits: a difference of up to 65535 times a remainder near 192000 is over
    // 12 billion. With rem below den the result stays between a and b, so it still fits 16 bits.
    return a + static_cast<int32_t>(static_cast<int64_t>(b - a) * rem / den);
}

int32_t Scale(int32_t sample, int32_t gain) {
    // The shift rounds down, not toward zero: -1 at half gain stays -1.
    return static_cast<int32_t>((static_cast<int64_t>(sample) * gain) >> 16);
}

}  // namespace

// State of one voice, static or stream, changed only with the mixer's mutex held once the voice is
// in the list.
struct AudioMixer::Voice {
    VoiceId id = kNoVoice;
    bool stream = false;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    int32_t gain = kUnityGain;
    uint32_t position = 0;  // in frames
    // Length in frames, counted at the output rate for static voices and at the stream's own rate
    // for streams. It is at least 1, and position stays below it.
    uint32_t frames = 0;

    // Static voices: the converted sample, stereo.
    std::unique_ptr<int16_t[]> data;

    // Streaming voices: the ring in its own format and the copy that locks hand out, so the
    // writer never touches bytes the mixer is reading.
    WAVEFORMATEX format{};
    std::unique_ptr<uint8_t[]> ring;
    std::unique_ptr<uint8_t[]> staging;
    uint32_t bytes = 0;
    uint32_t remainder = 0;  // progress toward the next source frame, in 1/rate steps
    bool locked = false;
    uint32_t writes = 0;
    // The locked range is kept so that Unlock can work out the same two-part split that Lock
    // handed out.
    uint32_t lockOffset = 0;
    uint32_t lockBytes = 0;
    std::shared_ptr<AutoResetEvents> events;
    StreamNotify notify[kMaxNotifications] = {};
    int notifyCount = 0;
};

// An out-of-range rate is clamped here, since a constructor has no result to return; SetOutputRate
// refuses it instead.
AudioMixer::AudioMixer(uint32_t outputRate) : rate_(std::clamp(outputRate, kMinRate, kMaxRate)) {}

// Defined here because destroying the list needs the complete Voice type.
AudioMixer::~AudioMixer() = default;

// Takes the mutex, which is not recursive, so code already holding it reads rate_ directly.
uint32_t AudioMixer::OutputRate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rate_;
}

AudioResult AudioMixer::SetOutputRate(uint32_t rate) {
    if (rate < kMinRate || rate > kMaxRate) return AudioResult::BadFormat;
    std::lock_guard<std::mutex> lock(mutex_);
    // Static samples are already converted to the old rate and stream remainders are counted in
    // it, so the rate is fixed while any voice exists.
    if (!voices_.empty()) return AudioResult::InvalidCall;
    rate_ = rate;
    return AudioResult::Ok;
}

bool AudioMixer::IsPlayableFormat(const WAVEFORMATEX& f) {
    // The block alignment must match exactly: ReadFrame picks its bytes from channels and bits,
    // while callers step and divide by blockAlign. The byte rate and extra size are not checked.
    return f.formatTag == WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= kMinRate &&
           f.samplesPerSec <= kMaxRate && f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// Attenuation is in hundredths of a decibel, so -2000 (-20 dB) gives 65536 * 0.1, rounded to 6554,
// and -600 gives 32846. At kSilent or below the gain is exactly 0.
int32_t AudioMixer::GainOf(int32_t attenuation) {
    if (attenuation >= 0) return kUnityGain;
    if (attenuation <= kSilent) return 0;
    return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, attenuation / 2000.0)));
}

// Linear search, null when the id is unknown. The caller holds the mutex, and the pointer is good
// only until the voice is destroyed.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const auto& v : voices_)
        if (v->id == id) return v.get();
    return nullptr;
}

VoiceId AudioMixer::NextId() {
    // Skips the reserved id and any still in use, should the counter come round again. Needs the
    // mutex.
    do {
        ++lastId_;
    } while (lastId_ == kNoVoice || Find(lastId_));
    return lastId_;
}

// Converts the whole sample before taking the lock, so a long conversion does not hold up Mix. The
// source memory is not needed after the call.
AudioResult AudioMixer::CreateStaticVoice(const WAVEFORMATEX& format, const void* pcm, uint32_t bytes,
                                          VoiceId* id) {
    if (!id) return AudioResult::InvalidParam;
    *id = kNoVoice;
    if (!IsPlayableFormat(format)) return AudioResult::BadFormat;
    // A trailing partial frame is dropped.
    uint32_t inFrames = bytes / format.blockAlign;
    if (!pcm || inFrames == 0) return AudioResult::InvalidParam;
    uint32_t outRate = OutputRate();
    // Rounded up: 5 frames at 44100 Hz become 3 at 22050 Hz, read from source frames 0, 2 and 4.
    // The last output frame still falls inside the source, so index i below never passes its end.
    uint64_t outFrames = (uint64_t{inFrames} * outRate + format.samplesPerSec - 1) / format.samplesPerSec;
    if (outFrames > kMaxStaticFrames) return AudioResult::OutOfMemory;

    auto voice = std::unique_ptr<Voice>(new (std::nothrow) Voice);
    if (!voice) return AudioResult::OutOfMemory;
    voice->data.reset(new (std::nothrow) int16_t[outFrames * 2]);
    if (!voice->data) return AudioResult::OutOfMemory;
    voice->frames = static_cast<uint32_t>(outFrames);

    const uint8_t* in = static_cast<const uint8_t*>(pcm);
    int16_t* out = voice->data.get();
    for (uint64_t j = 0; j < outFrames; ++j) {
        // Position in the source as a whole frame and a remainder over outRate. From 11025 to
        // 22050 Hz, output 1 gives frame 0 and remainder 11025, halfway to frame 1. Computing it
        // from j each time lets no rounding error build up.
        uint64_t at = j * format.samplesPerSec;
        uint32_t i = static_cast<uint32_t>(at / outRate);
        uint32_t rem = static_cast<uint32_t>(at % outRate);
        Frame a = ReadFrame(in + uint64_t{i} * format.blockAlign, format);
        // The last source frame has no successor and is held.
        Frame b = i + 1 < inFrames ? ReadFrame(in + uint64_t{i + 1} * format.blockAlign, format) : a;
        out[2 * j] = static_cast<int16_t>(Lerp(a.left, b.left, rem, outRate));
        out[2 * j + 1] = static_cast<int16_t>(Lerp(a.right, b.right, rem, outRate));
    }

    std::lock_guard<std::mutex> lock(mutex_);
    // The voice was not in the list during the conversion, so SetOutputRate could have succeeded
    // meanwhile, leaving this data at the wrong rate.
    if (rate_ != outRate) return AudioResult::InvalidCall;
    voice->id = NextId();
    *id = voice->id;
    voices_.push_back(std::move(voice));
    return AudioResult::Ok;
}

AudioResult AudioMixer::CreateStreamVoice(const WAVEFORMATEX& format, uint32_t bytes, VoiceId* id) {
    if (!id) return AudioResult::InvalidParam;
    *id = kNoVoice;
    if (!IsPlayableFormat(format)) return AudioResult::BadFormat;
    // The ring must hold a whole number of frames, at least one, so that no frame straddles its
    // end.
    if (bytes < format.blockAlign || bytes > kMaxStreamBytes || bytes % format.blockAlign != 0)
        return AudioResult::InvalidParam;
    auto voice = std::unique_ptr<Voice>(new (std::nothrow) Voice);
    if (!voice) return AudioResult::OutOfMemory;
    voice->ring.reset(new (std::nothrow) uint8_t[bytes]);
    voice->staging.reset(new (std::nothrow) uint8_t[bytes]);
    if (!voice->ring || !voice->staging) return AudioResult::OutOfMemory;
    // Silence is the midpoint 0x80 for unsigned 8-bit samples, so a stream played before its first
    // write is silent.
    std::memset(voice->ring.get(), format.bitsPerSample == 8 ? 0x80 : 0, bytes);
    voice->stream = true;
    voice->format = format;
    voice->bytes = bytes;
    voice->frames = bytes / format.blockAlign;

    std::lock_guard<std::mutex> lock(mutex_);
    voice->id = NextId();
    *id = voice->id;
    voices_.push_back(std::move(voice));
    return AudioResult::Ok;
}

// An unknown id is ignored. A playing stream goes without its stop event.
void AudioMixer::DestroyVoice(VoiceId id) {
    // Locals are destroyed in reverse order, so this must stay declared before the lock guard.
    std::unique_ptr<Voice> doomed;  // freed after the lock is released
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const auto& v) { return v->id == id; });
    if (it == voices_.end()) return;
    doomed = std::move(*it);
    voices_.erase(it);
}

AudioResult AudioMixer::Play(VoiceId id, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v) return AudioResult::InvalidCall;
    if (v->lost) return AudioResult::BufferLost;
    // Set before the playing check, so calling Play on a running voice changes its loop mode
    // without restarting it.
    v->looping = loop;
    if (v->playing) return AudioResult::Ok;
    v->playing = true;
    // MixStream reports only frames it advances to, so a mark on the starting frame has to be
    // raised here.
    if (v->stream) NotifyAt(*v, v->position);
    return AudioResult::Ok;
}

// Needs the mutex held; shared by Stop and the end of a stream in MixStream. The stop event is
// raised only when a playing voice stops, and the position is kept, so Play resumes there.
void AudioMixer::StopLocked(Voice& v) {
    if (!v.playing) return;
    v.playing = false;
    if (v.stream) NotifyAt(v, kNotifyOnStop);
}

AudioResult AudioMixer::Stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v) return AudioResult::InvalidCall;
    StopLocked(*v);
    return AudioResult::Ok;
}

// Works on playing and stopped voices alike, and raises no event for a mark at frame 0.
AudioResult AudioMixer::Rewind(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v) return AudioResult::InvalidCall;
    v->position = 0;
    v->remainder = 0;
    return AudioResult::Ok;
}

// Looping is reported only while the voice plays, though the flag itself outlives a stop.
AudioResult AudioMixer::GetStatus(VoiceId id, uint32_t* status) const {
    if (!status) return AudioResult::InvalidParam;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v) return AudioResult::InvalidCall;
    *status = (v->playing ? kVoicePlaying : 0) | (v->playing && v->looping ? kVoiceLooping : 0) |
              (v->lost ? kVoiceLost : 0);
    return AudioResult::Ok;
}

// The frame is counted at the output rate for static voices, at the stream's own rate for streams.
AudioResult AudioMixer::GetPosition(VoiceId id, uint32_t* frame) const {
    if (!frame) return AudioResult::InvalidParam;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v) return AudioResult::InvalidCall;
    *frame = v->position;
    return AudioResult::Ok;
}

AudioResult AudioMixer::SetVolume(VoiceId id, int32_t attenuation) {
    if (attenuation > 0 || attenuation < kSilent) return AudioResult::InvalidParam;
    int32_t gain = GainOf(attenuation);
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v) return AudioResult::InvalidCall;
    v->gain = gain;
    return AudioResult::Ok;
}

// Only lifts the lost mark: the voice keeps its data and position but stays stopped until Play.
AudioResult AudioMixer::Restore(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v) return AudioResult::InvalidCall;
    v->lost = false;
    return AudioResult::Ok;
}

// Stops voices without going through StopLocked, so streams raise no stop event. Play and Lock
// then return BufferLost until Restore.
void AudioMixer::MarkAllLost() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        v->playing = false;
        v->lost = true;
    }
}

AudioResult AudioMixer::SetNotifications(VoiceId id, std::shared_ptr<AutoResetEvents> events,
                                         const StreamNotify* list, int count) {
    if (count < 0 || count > kMaxNotifications || (count > 0 && (!list || !events)))
        return AudioResult::InvalidParam;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v || !v->stream || v->playing) return AudioResult::InvalidCall;
    // The whole list is checked before anything is stored, so a refused call leaves the earlier
    // marks in place. A count of 0 clears them, and events may then be null.
    for (int i = 0; i < count; ++i) {
        bool offsetOk = list[i].offset == kNotifyOnStop || list[i].offset < v->bytes;
        if (!offsetOk || list[i].event < 0 || list[i].event >= events->Count())
            return AudioResult::InvalidParam;
    }
    std::copy(list, list + count, v->notify);
    v->notifyCount = count;
    v->events = std::move(events);
    return AudioResult::Ok;
}

// Hands out the staging bytes, in two parts when the range wraps: in a 1000-byte ring, 400 bytes
// at offset 800 give 200 at the end and 200 at the start. One lock per voice at a time. The writer
// should fill the whole range, because Unlock copies all of it.
AudioResult AudioMixer::Lock(VoiceId id, uint32_t offset, uint32_t bytes, LockedSpan parts[2]) {
    if (!parts) return AudioResult::InvalidParam;
    parts[0] = parts[1] = LockedSpan{};
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v || !v->stream || v->locked) return AudioResult::InvalidCall;
    if (v->lost) return AudioResult::BufferLost;
    if (offset >= v->bytes || bytes == 0 || bytes > v->bytes) return AudioResult::InvalidParam;
    uint32_t first = std::min(bytes, v->bytes - offset);
    parts[0] = LockedSpan{v->staging.get() + offset, first};
    if (bytes > first) parts[1] = LockedSpan{v->staging.get(), bytes - first};
    v->locked = true;
    v->lockOffset = offset;
    v->lockBytes = bytes;
    return AudioResult::Ok;
}

AudioResult AudioMixer::Unlock(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v || !v->stream || !v->locked) return AudioResult::InvalidCall;
    uint32_t first = std::min(v->lockBytes, v->bytes - v->lockOffset);
    // Copied under the mutex, so Mix sees either none or all of the new data.
    std::memcpy(v->ring.get() + v->lockOffset, v->staging.get() + v->lockOffset, first);
    std::memcpy(v->ring.get(), v->staging.get(), v->lockBytes - first);
    v->locked = false;
    ++v->writes;
    return AudioResult::Ok;
}

AudioResult AudioMixer::GetWriteCount(VoiceId id, uint32_t* count) const {
    if (!count) return AudioResult::InvalidParam;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = Find(id);
    if (!v || !v->stream) return AudioResult::InvalidCall;
    *count = v->writes;
    return AudioResult::Ok;
}

// Marks are byte offsets, rounded down to their frame: with 4-byte frames, offset 4098 fires at
// frame 1024. The stop marker is kept apart so that it is never taken for an offset. Needs the
// mutex held.
void AudioMixer::NotifyAt(Voice& v, uint32_t frame) {
    if (!v.events) return;
    for (int i = 0; i < v.notifyCount; ++i) {
        const StreamNotify& n = v.notify[i];
        bool hit = frame == kNotifyOnStop
                       ? n.offset == kNotifyOnStop
                       : n.offset != kNotifyOnStop && n.offset / v.format.blockAlign == frame;
        if (hit) v.events->Set(n.event);
    }
}

// The data is already at the output rate, so each output frame takes one stored frame.
void AudioMixer::MixStatic(Voice& v, int32_t* acc, uint32_t frames) {
    for (size_t k = 0; k < frames; ++k) {
        const int16_t* frame = v.data.get() + size_t{2} * v.position;
        acc[2 * k] += Scale(frame[0], v.gain);
        acc[2 * k + 1] += Scale(frame[1], v.gain);
        if (++v.position == v.frames) {
            // Reset even when the voice ends, so the next Play starts from the beginning.
            v.position = 0;
            if (!v.looping) {
                v.playing = false;
                return;
            }
        }
    }
}

void AudioMixer::MixStream(Voice& v, int32_t* acc, uint32_t frames) {
    const uint8_t* ring = v.ring.get();
    const size_t block = v.format.blockAlign;
    for (size_t k = 0; k < frames; ++k) {
        // The frame after the ring's last is its first, which joins the loop without a step.
        uint32_t next = v.position + 1 == v.frames ? 0 : v.position + 1;
        Frame a = ReadFrame(ring + v.position * block, v.format);
        if (v.remainder == 0) {
            acc[2 * k] += Scale(a.left, v.gain);
            acc[2 * k + 1] += Scale(a.right, v.gain);
        } else {
            Frame b = ReadFrame(ring + next * block, v.format);
            acc[2 * k] += Scale(Lerp(a.left, b.left, v.remainder, rate_), v.gain);
            acc[2 * k + 1] += Scale(Lerp(a.right, b.right, v.remainder, rate_), v.gain);
        }
        // Advances by samplesPerSec / rate_ of a source frame. At 11025 Hz into 22050 the
        // remainder goes 0, 11025, then 22050, which moves on one frame; at 44100 Hz each output
        // frame moves on two.
        v.remainder += v.format.samplesPerSec;
        while (v.remainder >= rate_) {
            v.remainder -= rate_;
            v.position = v.position + 1 == v.frames ? 0 : v.position + 1;
            // Without looping the stream ends at the wrap, ready to replay from frame 0; it raises
            // the stop event and not a mark at frame 0.
            if (v.position == 0 && !v.looping) {
                v.remainder = 0;
                StopLocked(v);
                return;
            }
            // Called for every frame passed, even those skipped when the stream's rate is above
            // the output's, so no mark is missed.
            NotifyAt(v, v.position);
        }
    }
}

void AudioMixer::Mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (frames > 0) {
        // Works in pieces because acc_ holds a fixed number of frames; voices carry their position
        // from one piece to the next.
        uint32_t n = std::min(frames, kChunkFrames);
        const size_t samples = size_t{2} * n;
        std::fill(acc_, acc_ + samples, 0);
        for (auto& v : voices_) {
            if (!v->playing) continue;
            if (v->stream)
                MixStream(*v, acc_, n);
            else
                MixStatic(*v, acc_, n);
        }
        // Clipped only after all voices are summed, so opposite peaks can cancel: 30000 + 20000 -
        // 25000 gives 25000, not the 7767 that clipping after each voice would.
        for (size_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>(std::clamp(acc_[i], -32768, 32767));
        out += samples;
        frames -= n;
    }
}

}  // namespace plat
