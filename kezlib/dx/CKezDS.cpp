/*
 * Plays short sounds from numbered slots and one piece of streamed music through the platform
 * mixer. A slot holds a sample and the voice made from it. Music runs through a looping ring
 * buffer of two halves: PlayStream fills the first half and starts a feeder thread, which refills
 * one half whenever the cursor enters the other. Player and thread share a Feed object, held by
 * reference count, and talk through its events and its done flag. CreateDevice must succeed before
 * voices can be made, and CreateStreamBuffer before PlayStream.
 */
#include "kezlib/dx/CKezDS.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>

#include "kezlib/CBgmFile.h"
#include "kezlib/CMp3File.h"
#include "kezlib/CNp3File.h"
#include "kezlib/KezArc.h"
#include "kezlib/KezArcStream.h"
#include "kezlib/KezReport.h"
#include "kezlib/dx/CWaveFile.h"
#include "platform/plat_clock.h"
#include "platform/plat_debug.h"

namespace {

const char kSource[] = "kezlib\\dx\\CKezDS";

// These numbers are the indexes of the events in the AutoResetEvents object, and RunFeeder
// switches on them.
enum : int { kEventHalf0 = 0, kEventHalf1 = 1, kEventStop = 2, kEventCount = 3 };

constexpr int kRestoreTries = 11;
constexpr uint32_t kRestoreSleepMs = 10;
// A stop signals the feeder and waits 21 x 50 ms for it, then signals once more and waits again.
constexpr int kStopRounds = 2;
constexpr int kStopWaitMs = 21 * 50;

bool SameAsciiIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y) return false;
        if (!x) return true;
    }
}

}  // namespace

// The result is used directly as the table index, so the codes must stay consecutive from 0 and in
// the order of the texts; anything outside gets the text for an unknown error.
const char* KezGetDSErrorString(int32_t result) {
    // In the order of the result codes.
    // clang-format off
    static const char* const kTexts[] = {
        "成功",
        "要求されたCOMインターフェイスは得られない。",
        "呼び出した関数はここではサポートされていない。",
        "未確定なエラーが DirectSound サブシステムの中で起こった。",
        "オブジェクトはCOM集成化をサポートしない。",
        "DirectSound サブシステムは呼び出しの要求を完了するために十分なメモリを割り当てることができなかった。",
        "無効なパラメータが関数に渡された。",
        "要求は優先レベルのようなリソースが他の呼び出しによってすでに使用中であるため失敗した。",
        "呼び出しによって要求するコントロール（ボリューム、パンなど）は利用可能ではない。",
        "この関数はこのオブジェクトの現在の状態において有効ではない。",
        "呼び出しは関数が成功するために必要とする優先レベルを持っていない。",
        "指定されたwaveはサポートされない。",
        "使用するサウンド ドライバが利用できない。",
        "オブジェクトはすでに初期化されている。",
        "バッファメモリが失われたため、リストアしなければならない。",
        "この呼び出しを成功させないために、他のアプリケーションがより高い優先レベルをもつ。",
        "他のメソッドが呼び出される前にIDirectSound::Initialize メソッドが呼び出されなかったか、あるいは呼び出しが成功しなかった。",
    };
    // clang-format on
    if (result < 0 || result >= static_cast<int32_t>(std::size(kTexts))) return "不明なエラー。";
    return kTexts[result];
}

int32_t KezDSResultOf(plat::AudioResult result) {
    switch (result) {
        case plat::AudioResult::Ok:
            return DS_OK;
        case plat::AudioResult::InvalidParam:
            return DSERR_INVALIDPARAM;
        case plat::AudioResult::BadFormat:
            return DSERR_BADFORMAT;
        case plat::AudioResult::OutOfMemory:
            return DSERR_OUTOFMEMORY;
        case plat::AudioResult::InvalidCall:
            return DSERR_INVALIDCALL;
        case plat::AudioResult::BufferLost:
            return DSERR_BUFFERLOST;
        case plat::AudioResult::NoDriver:
            return DSERR_NODRIVER;
        case plat::AudioResult::Generic:
            return DSERR_GENERIC;
    }
    // Reached only by a value that is none of the enumerators; the switch has no default.
    return DSERR_GENERIC;
}

namespace {

int Check(plat::AudioResult result, const char* callName) {
    return CKezDS::CheckResult(KezDSResultOf(result), callName);
}

}  // namespace

// What one run of the feeder needs, kept apart from the player so that a thread that has been
// detached still has its device, events and reader. The mutex guards only the done flag; the other
// fields are set before the thread starts.
struct CKezDS::Feed {
    std::shared_ptr<plat::AudioDevice> device;
    std::shared_ptr<plat::AutoResetEvents> events;
    std::unique_ptr<CKezStreamReader> reader;
    plat::VoiceId stream = plat::kNoVoice;
    uint32_t bytes = 0;
    bool loop = false;
    uint8_t silence = 0;

    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;

    void MarkDone() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ended.notify_all();
    }
    bool WaitDone(int ms) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a feeder that finished before the wait began as well as spurious
        // wake-ups; the result is false only if done is still unset when the time is up.
        return ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; });
    }
};

// A count of zero or less still gives one slot.
CKezDS::CKezDS(int slotCount) : slotCount_(std::max(slotCount, 1)), slots_(new Slot[slotCount_]) {}

CKezDS::~CKezDS() {
    // Only a player that was set up has anything to trace about; at process exit the report may
    // already be gone.
    if (device_) Uninit();
}

// Turns a result code into the 1/0 of the public methods and reports each failure with the name of
// the call, so callers need not report it again.
int CKezDS::CheckResult(int32_t result, const char* callName) {
    if (result == DS_OK) return 1;
    KezErrorReportF(kSource, __LINE__, "ERROR[%s]:%s\n", callName ? callName : "?",
                    KezGetDSErrorString(result));
    return 0;
}

int32_t CKezDS::VolumeToAttenuation(float volume) {
    // A volume above 1.0 would be a gain the device refuses; NaN counts as silence.
    float v = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    // Maps the volume linearly onto -10000 to 0: 1.0 gives 0, 0.5 gives -5000 and 0.0 gives
    // -10000.
    return static_cast<int32_t>(10000.0f * v) - 10000;
}

int CKezDS::Init(plat::WindowHandle window, const WAVEFORMATEX& primary) {
    KezTrace("CKezDS 初期化開始\n");
    if (!CreateDevice(window, primary)) return 0;
    KezTrace("CKezDS 初期化正常終了\n");
    return 1;
}

int CKezDS::CreateDevice(plat::WindowHandle, const WAVEFORMATEX& format) {
    KezTrace("DirectSoundの初期化開始\n");
    // A second Init starts from nothing: the voices belong to the old device and are destroyed
    // with it. The samples stay in their slots.
    ReleaseDevice();
    // Nothing competes for the output here, so there is no cooperative level to ask for.
    if (!Check(plat::CreateAudioDevice(&device_), "DirectSoundCreate") ||
        !Check(device_->SetFormat(format), "SetFormat(Primary)")) {
        ReleaseDevice();
        return 0;
    }
    KezTrace("DirectSoundの初期化正常終了\n");
    return 1;
}

void CKezDS::Uninit() {
    KezTrace("CKezDS 終了処理開始\n");
    // The stream goes first, while the device is still there to stop its voice and so wake the
    // feeder.
    ReleaseStream();
    ReleaseDevice();
    FreeAll();
    KezTrace("CKezDS 終了処理正常終了\n");
}

// Destroys every voice before this player's reference to the device is dropped and marks each as
// gone, so that later calls on a slot return 0. A feeder that is still running holds its own
// reference to the device.
void CKezDS::ReleaseDevice() {
    if (device_) {
        for (int i = 0; i < slotCount_; ++i) {
            Mixer().DestroyVoice(slots_[i].voice);
            slots_[i].voice = plat::kNoVoice;
        }
        Mixer().DestroyVoice(streamVoice_);
    }
    streamVoice_ = plat::kNoVoice;
    device_.reset();
}

CKezDS::Slot* CKezDS::SlotAt(int slot) const {
    return slot >= 0 && slot < slotCount_ ? &slots_[slot] : nullptr;
}

plat::VoiceId CKezDS::GetSlotVoice(int slot) const {
    const Slot* s = SlotAt(slot);
    return s ? s->voice : plat::kNoVoice;
}

// Checks the two signature letters, then reads the data size as a little-endian number at offset
// 20 (bytes 00 10 00 00 mean 4096) and the wave format at offset 2. The outputs are written only
// on success.
int CKezDS::ParseSed(const uint8_t* p, size_t size, WAVEFORMATEX* format, uint32_t* dataSize) {
    if (!p || size < kSedHeaderSize || p[0] != 'S' || p[1] != 'E') return 0;
    uint32_t n = static_cast<uint32_t>(p[20]) | static_cast<uint32_t>(p[21]) << 8 |
                 static_cast<uint32_t>(p[22]) << 16 | static_cast<uint32_t>(p[23]) << 24;
    // A header that promises more data than the entry holds is damaged, not short of silence.
    if (n > size - kSedHeaderSize) return 0;
    *format = plat::ReadWaveFormat(p + 2);
    *dataSize = n;
    return 1;
}

int CKezDS::LoadSed(KezArc* arc, int slot, const char* name) {
    Slot* s = SlotAt(slot);
    if (!s || !arc || !name) return 0;
    // The slot is emptied before anything is read, so a failed load leaves it without its former
    // sound.
    Free(slot);
    void* entry = nullptr;
    if (!arc->Load(name, &entry, 0, 0)) return 0;
    // The archive's buffer is released with std::free on every path out of here, so the slot needs
    // its own copy of the sample data.
    std::unique_ptr<uint8_t, decltype(&std::free)> bytes(static_cast<uint8_t*>(entry), &std::free);
    int64_t entrySize = arc->GetSize(name);

    WAVEFORMATEX format{};
    uint32_t size = 0;
    if (entrySize < 0 || !ParseSed(bytes.get(), static_cast<size_t>(entrySize), &format, &size)) {
        KezErrorReportF(kSource, __LINE__, "ファイル[%s]は(*.SED)ファイルじゃない\n", name);
        return 0;
    }
    s->format = format;
    s->size = size;
    // A sound without data still gets one zeroed byte, while the slot's size stays 0.
    s->sample.reset(new (std::nothrow) uint8_t[size ? size : 1]());
    if (!s->sample) {
        KezErrorReportF(kSource, __LINE__, "ファイル[%s]用のメモリが確保できない\n", name);
        s->size = 0;
        return 0;
    }
    std::memcpy(s->sample.get(), bytes.get() + kSedHeaderSize, size);
    return CreateStaticBuffer(slot);
}

// Works from the format and sample kept in the slot, so a voice can be made again without reading
// the archive. The former voice is destroyed first, and if the creation fails the sample stays.
int CKezDS::CreateStaticBuffer(int slot) {
    Slot* s = SlotAt(slot);
    if (!s || !device_ || !s->sample) return 0;
    Mixer().DestroyVoice(s->voice);
    s->voice = plat::kNoVoice;
    return Check(Mixer().CreateStaticVoice(s->format, s->sample.get(), s->size, &s->voice),
                 "CreateSoundBuffer");
}

int CKezDS::RestoreBuffer(int slot) {
    Slot* s = SlotAt(slot);
    if (!s || !device_ || s->voice == plat::kNoVoice) return 0;
    // The mixer keeps a lost voice's content, so restoring it is all there is to do.
    return Check(Mixer().Restore(s->voice), "Restore");
}

// Starts a voice that is not playing. One that is already playing is left alone, loop setting
// included, unless restart is 1, which sends it back to the beginning. Only the value 1 counts as
// true for loop and restart.
int CKezDS::Play(int slot, int loop, int restart) {
    Slot* s = SlotAt(slot);
    if (!s || !device_ || s->voice == plat::kNoVoice) return 0;
    uint32_t status = 0;
    if (!Check(Mixer().GetStatus(s->voice, &status), "GetStatus")) return 0;
    if (status & plat::kVoiceLost) {
        KezTrace("SoundBuffer is Lost...\n");
        if (!RestoreBuffer(slot)) return 0;
        KezTrace("SoundBuffer Restore OK!\n");
        // A restored voice is treated as not playing, so it is started below whatever restart
        // says.
        status = 0;
    }
    if (!(status & plat::kVoicePlaying)) return Check(Mixer().Play(s->voice, loop == 1), "Play");
    if (restart == 1) {
        Mixer().Stop(s->voice);
        Mixer().Rewind(s->voice);
        return Check(Mixer().Play(s->voice, loop == 1), "Play");
    }
    return 1;
}

int CKezDS::Stop(int slot) {
    Slot* s = SlotAt(slot);
    if (!s || !device_ || s->voice == plat::kNoVoice) return 0;
    Mixer().Stop(s->voice);
    // Play does not rewind a stopped voice, so this is what makes the next Play begin at the
    // start.
    Mixer().Rewind(s->voice);
    return 1;
}

// The volume is set on the voice and not noted in the slot, so it has to be set again after the
// voice is remade.
int CKezDS::SetVolume(int slot, float volume) {
    Slot* s = SlotAt(slot);
    if (!s || !device_ || s->voice == plat::kNoVoice) return 0;
    return Check(Mixer().SetVolume(s->voice, VolumeToAttenuation(volume)), "SetVolume");
}

void CKezDS::Free(int slot) {
    Slot* s = SlotAt(slot);
    if (!s) return;
    s->sample.reset();
    s->size = 0;
    if (device_) Mixer().DestroyVoice(s->voice);
    s->voice = plat::kNoVoice;
}

void CKezDS::FreeAll() {
    for (int i = 0; i < slotCount_; ++i) Free(i);
}

// Builds the ring voice, its events and its notifications in that order. A failure after the voice
// exists destroys it again, so a valid streamVoice_ always comes with events and notifications,
// which PlayStream relies on.
int CKezDS::CreateStreamBuffer(const WAVEFORMATEX& format, uint32_t bytes) {
    if (!device_) return 0;
    if (streamVoice_ != plat::kNoVoice) ReleaseStream();
    // The size as asked for is kept beside the rounded one, so that a rebuild for another format
    // rounds from the original request.
    streamBytesAsked_ = bytes;
    // Each half holds whole sample frames, so the refills keep the frames aligned across the ring.
    uint32_t unit = 2u * std::max<uint32_t>(format.blockAlign, 1);
    // With blockAlign 4 the unit is 8, so 1001 bytes become 1000 and each half holds 500 bytes, or
    // 125 frames. The minimum of 1 above keeps a zero blockAlign from causing a division by zero.
    streamBytes_ = bytes / unit * unit;
    if (!Check(Mixer().CreateStreamVoice(format, streamBytes_, &streamVoice_),
               "CreateSoundBuffer (Streaming)"))
        return 0;
    events_.reset(new (std::nothrow) plat::AutoResetEvents(kEventCount));
    if (!events_) {
        KezErrorReport("ストリーミング用 イベント作成に失敗\n", kSource, __LINE__);
        Mixer().DestroyVoice(streamVoice_);
        streamVoice_ = plat::kNoVoice;
        return 0;
    }
    // Offset 0 and the middle mark the moments when the other half is free to be refilled; the
    // third entry wakes the feeder when the voice is stopped.
    const plat::StreamNotify notify[kEventCount] = {
        {0, kEventHalf0}, {streamBytes_ / 2, kEventHalf1}, {plat::kNotifyOnStop, kEventStop}};
    if (!Check(Mixer().SetNotifications(streamVoice_, events_, notify, kEventCount),
               "SetNotificationPositions")) {
        Mixer().DestroyVoice(streamVoice_);
        streamVoice_ = plat::kNoVoice;
        events_.reset();
        return 0;
    }
    // A new voice knows nothing of the volume chosen earlier, so the remembered one is applied
    // again.
    Mixer().SetVolume(streamVoice_, streamAttenuation_);
    streamFormat_ = format;
    return 1;
}

// Returns null for an unknown kind as well as when memory runs out; PlayStream treats both as
// failure.
std::unique_ptr<CKezStreamReader> CKezDS::MakeStreamReader(const char* kind) {
    CKezStreamReader* reader = nullptr;
    if (SameAsciiIgnoringCase(kind, "wav"))
        reader = new (std::nothrow) CWaveFile;
    else if (SameAsciiIgnoringCase(kind, "mp3"))
        reader = new (std::nothrow) CMp3File;
    else if (SameAsciiIgnoringCase(kind, "np3"))
        reader = new (std::nothrow) CNp3File;
    else if (SameAsciiIgnoringCase(kind, "bgm"))
        reader = new (std::nothrow) CBgmFile;
    return std::unique_ptr<CKezStreamReader>(reader);
}

// Stops the old music, opens a reader chosen by the name's ending, rebuilds the ring if the format
// differs, fills the first half and starts voice and feeder. Once the old music has been stopped,
// a failure leaves nothing playing.
int CKezDS::PlayStream(KezArcStream* arc, const char* name, int loop) {
    if (!device_ || streamVoice_ == plat::kNoVoice) return 0;
    if (!StopStream()) return 0;  // the old feeder still reads its stream
    feed_.reset();

    // The kind is everything after the first dot, so the name may contain no other dot: "a.b.wav"
    // would ask for the kind "b.wav" and fail.
    const char* dot = name ? std::strchr(name, '.') : nullptr;
    if (!dot) return 0;
    std::unique_ptr<CKezStreamReader> reader = MakeStreamReader(dot + 1);
    if (!reader) return 0;
    reader->SetArchive(arc);
    if (!reader->Open(name)) return 0;

    WAVEFORMATEX format{};
    reader->GetFormat(&format);
    if (!plat::SameWaveFormat(format, streamFormat_)) {
        // A stream the device cannot play must not cost the buffer that the next music needs.
        if (!plat::AudioMixer::IsPlayableFormat(format)) {
            CheckResult(DSERR_BADFORMAT, "CreateSoundBuffer (Streaming)");
            reader->Close();
            return 0;
        }
        uint32_t bytes = streamBytesAsked_;
        ReleaseStream();
        if (!CreateStreamBuffer(format, bytes)) {
            reader->Close();
            return 0;
        }
    }
    uint32_t status = 0;
    if (!Check(Mixer().GetStatus(streamVoice_, &status), "GetStatus Streaming Buffer") ||
        ((status & plat::kVoiceLost) && !RestoreStream())) {
        reader->Close();
        return 0;
    }

    std::shared_ptr<Feed> feed(new (std::nothrow) Feed);
    if (!feed) return 0;
    feed->device = device_;
    feed->events = events_;
    feed->reader = std::move(reader);
    feed->stream = streamVoice_;
    feed->bytes = streamBytes_;
    feed->loop = loop != 0;
    // 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit PCM is signed and silent at 0.
    feed->silence = format.bitsPerSample == 8 ? 0x80 : 0;
    feed_ = feed;

    // The first half is filled here, before the thread exists, so music that cannot be read is
    // reported as a failure instead of a silent success.
    if (!FillStream(*feed, 0, feed->bytes / 2)) {
        feed->reader->Close();
        return 0;
    }
    // Stopping the voice earlier may have left a stop event behind, which would end the new feeder
    // at once. This has to come before Play, or it could wipe out the first notifications of the
    // new run.
    events_->ResetAll();
    // The voice loops in every case because its buffer is a ring; whether the music repeats is
    // decided by feed->loop in FillStream.
    if (!Check(Mixer().Play(streamVoice_, true), "Play")) {
        feed->reader->Close();
        return 0;
    }
    try {
        // Assigning to a joinable std::thread would end the program. StopStream has returned 1
        // above, so the former thread has been joined or there was none.
        feeder_ = std::thread(&CKezDS::RunFeeder, feed);
    } catch (const std::system_error&) {
        KezErrorReport("ストリーミング用 スレッド作成に失敗\n", kSource, __LINE__);
        Mixer().Stop(streamVoice_);
        Mixer().Rewind(streamVoice_);
        feed->reader->Close();
        return 0;
    }
    return 1;
}

// The thread's own reference keeps the feed alive for as long as the thread runs.
void CKezDS::RunFeeder(std::shared_ptr<Feed> feed) {  // NOLINT(performance-unnecessary-value-param)
    // The feeder always writes the half that the cursor has just left. A refill that fails does
    // not end the loop; only the stop event or an unexpected result of WaitAny does.
    const uint32_t half = feed->bytes / 2;
    for (bool running = true; running;) {
        switch (feed->events->WaitAny()) {
            case kEventHalf0:  // the cursor passed offset 0: the second half has played
                FillStream(*feed, half, half);
                break;
            case kEventHalf1:  // the cursor passed the middle: the first half has played
                FillStream(*feed, 0, half);
                break;
            case kEventStop:
                feed->reader->Close();
                running = false;
                break;
            default:
                running = false;
                break;
        }
    }
    // Comes last, when the thread is through with the reader and the voice, so that StopStream can
    // join without a long wait.
    feed->MarkDone();
}

// Reads n bytes of music into a block of its own and only then locks the ring, so the lock lasts
// no longer than the copying and a failed read leaves the ring untouched. It runs on the caller's
// thread for the first half and on the feeder for the rest, never on both at once.
int CKezDS::FillStream(Feed& feed, uint32_t offset, uint32_t n) {
    if (!feed.device || feed.stream == plat::kNoVoice || n == 0) return 0;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[n]);
    if (!block) return 0;
    uint32_t got = 0;
    if (feed.loop) {
        for (int shortReads = 0;;) {
            // The cap keeps got within n even if a reader reports more than was asked for.
            got += std::min(feed.reader->Read(block.get() + got, n - got), n - got);
            if (got == n) break;
            // Music shorter than the block is repeated: 400 bytes fill a block of 1000 as 400, 400
            // and 200, with two short reads, provided that kMaxShortReads is above 2. The limit
            // ends the loop for a reader that delivers nothing.
            if (++shortReads == kMaxShortReads) return 0;
            feed.reader->Rewind();
        }
    } else {
        // Once through, then silence until the music is stopped.
        while (got < n) {
            uint32_t r = std::min(feed.reader->Read(block.get() + got, n - got), n - got);
            if (r == 0) break;
            got += r;
        }
        std::memset(block.get() + got, feed.silence, n - got);
    }
    plat::AudioMixer& mixer = feed.device->Mixer();
    plat::LockedSpan parts[2];
    if (!Check(mixer.Lock(feed.stream, offset, n, parts), "Lock")) return 0;
    // A locked range may come back in two parts; the second has zero bytes when there is only one.
    std::memcpy(parts[0].data, block.get(), parts[0].bytes);
    if (parts[1].bytes) std::memcpy(parts[1].data, block.get() + parts[0].bytes, parts[1].bytes);
    return Check(mixer.Unlock(feed.stream), "Unlock");
}

// Returns 1 once no feeder is running, also when there was none, and 0 if the thread has not
// finished after two waits of 1050 ms. After a 0 the thread still uses its feed, so PlayStream
// gives up and ReleaseStream detaches it.
int CKezDS::StopStream() {
    if (device_ && streamVoice_ != plat::kNoVoice) {
        Mixer().Stop(streamVoice_);  // a playing buffer tells the feeder through its stop event
        Mixer().Rewind(streamVoice_);
    }
    if (!feeder_.joinable()) return 1;
    // The feeder's own state decides, not the buffer's: it may be between refills of a buffer that
    // was never started or was stopped already.
    for (int round = 0; round < kStopRounds; ++round) {
        feed_->events->Set(kEventStop);
        if (feed_->WaitDone(kStopWaitMs)) {
            feeder_.join();
            // The voice's own stop and the Set above may both have signalled, and the feeder uses
            // up only one; the rest must not reach the next run.
            feed_->events->ResetAll();
            return 1;
        }
    }
    KezErrorReport("ストリーミング用 スレッドが終了しない\n", kSource, __LINE__);
    return 0;
}

void CKezDS::ReleaseStream() {
    // A feeder that will not end is left to end by itself; it keeps what it uses alive.
    if (!StopStream()) feeder_.detach();
    feed_.reset();
    if (device_) Mixer().DestroyVoice(streamVoice_);
    streamVoice_ = plat::kNoVoice;
    // The next buffer gets new events, so a detached feeder cannot take signals meant for its
    // successor.
    events_.reset();
}

int CKezDS::SetStreamVolume(float volume) {
    if (!device_ || streamVoice_ == plat::kNoVoice) return 0;
    // Kept so that CreateStreamBuffer can apply it to a later voice; without a stream buffer the
    // call fails and nothing is remembered.
    streamAttenuation_ = VolumeToAttenuation(volume);
    return Check(Mixer().SetVolume(streamVoice_, streamAttenuation_), "SetVolume(Streaming)");
}

// Tries up to 11 times with a 10 ms pause after each failure, so it can hold up the caller for
// about 110 ms. Every failed try is reported by Check.
int CKezDS::RestoreStream() {
    if (!device_ || streamVoice_ == plat::kNoVoice) return 0;
    for (int i = 0; i < kRestoreTries; ++i) {
        if (Check(Mixer().Restore(streamVoice_), "Restore Streaming Buffer")) {
            plat::DebugOut("ストリーミングバッファ 復元成功！\n");
            return 1;
        }
        plat::SleepMs(kRestoreSleepMs);
    }
    return 0;
}
