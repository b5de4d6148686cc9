// The sound player: sample slots played from memory, and one music stream that a feeder thread
// refills half by half from a stream reader while it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include "platform/plat_audio.h"
#include "platform/plat_window.h"

class KezArc;
class KezArcStream;
class CKezStreamReader;

// Results of the sound device's calls; KezGetDSErrorString gives their texts.
enum : int32_t {
    DS_OK = 0,
    E_NOINTERFACE,
    DSERR_UNSUPPORTED,
    DSERR_GENERIC,
    DSERR_NOAGGREGATION,
    DSERR_OUTOFMEMORY,
    DSERR_INVALIDPARAM,
    DSERR_ALLOCATED,
    DSERR_CONTROLUNAVAIL,
    DSERR_INVALIDCALL,
    DSERR_PRIOLEVELNEEDED,
    DSERR_BADFORMAT,
    DSERR_NODRIVER,
    DSERR_ALREADYINITIALIZED,
    DSERR_BUFFERLOST,
    DSERR_OTHERAPPHASPRIO,
    DSERR_UNINITIALIZED,
};

const char* KezGetDSErrorString(int32_t result);
// The result code of an audio-layer result.
int32_t KezDSResultOf(plat::AudioResult result);

class CKezDS {
public:
    // A .sed entry: "SE", the 18-byte format, the data size (uint32), then the data.
    static constexpr uint32_t kSedHeaderSize = 24;
    // Empty reads a looping stream may make within one refill before the refill gives up.
    static constexpr int kMaxShortReads = 102;

    // slotCount sample slots (at least 1).
    explicit CKezDS(int slotCount);
    virtual ~CKezDS();
    CKezDS(const CKezDS&) = delete;
    CKezDS& operator=(const CKezDS&) = delete;

    int Init(plat::WindowHandle window, const WAVEFORMATEX& primary);
    int CreateDevice(plat::WindowHandle window, const WAVEFORMATEX& format);
    void Uninit();
    void ReleaseDevice();

    // Sample slots 0 to GetSlotCount() - 1; any other slot number fails (0) and changes nothing.
    int LoadSed(KezArc* arc, int slot, const char* name);
    int Play(int slot, int loop, int restart);
    int Stop(int slot);
    // volume 0.0 (silent) to 1.0 (full); outside it is clamped.
    int SetVolume(int slot, float volume);
    void Free(int slot);
    void FreeAll();
    int CreateStaticBuffer(int slot);
    int RestoreBuffer(int slot);

    // bytes is rounded down to a whole number of sample frames in each half, and remembered for
    // the buffers that streams in other formats need.
    int CreateStreamBuffer(const WAVEFORMATEX& format, uint32_t bytes);
    // Stops the music playing, opens the named stream (its kind is the text after the first ".":
    // "wav", "mp3", "np3" or "bgm", any case) from the archive, fills the first half of the buffer
    // and starts it with a feeder thread; 1/0. loop 0 plays the stream once and then silence.
    int PlayStream(KezArcStream* arc, const char* name, int loop);
    // Stops the music and waits for the feeder thread to end; 0 when it did not end within about
    // two seconds (it is then left to finish, and no new music starts until it has).
    int StopStream();
    void ReleaseStream();
    int SetStreamVolume(float volume);
    int RestoreStream();

    // The format and data of a ".sed" entry of size bytes; 1/0 (0 also for a data size that runs
    // past the entry).
    static int ParseSed(const uint8_t* bytes, size_t size, WAVEFORMATEX* format, uint32_t* dataSize);
    // 1 when the result is DS_OK; otherwise reports the call and the result's text, and 0.
    static int CheckResult(int32_t result, const char* callName);
    // The device's volume for 0.0 to 1.0: hundredths of a decibel, trunc(10000 v) - 10000.
    static int32_t VolumeToAttenuation(float volume);

    int GetSlotCount() const { return slotCount_; }
    // The device's mixer; null without a device. Tests move time with it.
    plat::AudioMixer* GetMixer() const { return device_ ? &device_->Mixer() : nullptr; }
    plat::VoiceId GetSlotVoice(int slot) const;
    plat::VoiceId GetStreamVoice() const { return streamVoice_; }
    // 1 while a feeder thread is running (or has not been waited for).
    int IsStreamFeeding() const { return feeder_.joinable(); }

protected:
    // The reader of a stream kind; null for a kind no reader reads.
    virtual std::unique_ptr<CKezStreamReader> MakeStreamReader(const char* kind);

private:
    struct Slot {
        plat::VoiceId voice = plat::kNoVoice;
        std::unique_ptr<uint8_t[]> sample;  // kept for the slot's life: buffers are made from it
        uint32_t size = 0;
        WAVEFORMATEX format{};
    };

    // What the feeder thread works with. The thread holds it too, so a feeder that has to be
    // abandoned at shutdown never touches freed memory.
    struct Feed;

    Slot* SlotAt(int slot) const;
    static int FillStream(Feed& feed, uint32_t offset, uint32_t n);
    static void RunFeeder(std::shared_ptr<Feed> feed);
    plat::AudioMixer& Mixer() const { return device_->Mixer(); }

    int slotCount_;
    std::shared_ptr<plat::AudioDevice> device_;
    std::unique_ptr<Slot[]> slots_;
    plat::VoiceId streamVoice_ = plat::kNoVoice;
    uint32_t streamBytes_ = 0;
    uint32_t streamBytesAsked_ = 0;
    int32_t streamAttenuation_ = 0;  // carried over to a buffer made again for another format
    std::shared_ptr<plat::AutoResetEvents> events_;
    std::thread feeder_;
    std::shared_ptr<Feed> feed_;  // owns the current reader
    WAVEFORMATEX streamFormat_{};
};
