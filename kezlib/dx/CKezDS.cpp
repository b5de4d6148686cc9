#include "kezlib/dx/CKezDS.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kezlib/KezArc.h"
#include "kezlib/KezReport.h"
#include "platform/plat_clock.h"
#include "platform/plat_debug.h"

namespace {

const char kSource[] = "kezlib\\dx\\CKezDS";

enum : int { kEventHalf0 = 0, kEventHalf1 = 1, kEventStop = 2, kEventCount = 3 };

constexpr int kRestoreTries = 11;
constexpr uint32_t kRestoreSleepMs = 10;

}  // namespace

const char* KezGetDSErrorString(int32_t result) {
    static const char* const kTexts[] = {
        "成功",
        "要求されたCOMインターフェイスは得られない。",
        "呼び出した関数はここではサポートされていない。",
        "未確定なエラーが DirectSound サブシステムの中で起こった。",
        "オブジェクトはCOM集成化をサポートしない。",
        "DirectSound "
        "サブシステムは呼び出しの要求を完了するために十分なメモリを割り当てることができなかった。",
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
        "他のメソッドが呼び出される前にIDirectSound::Initialize "
        "メソッドが呼び出されなかったか、あるいは呼び出しが成功しなかった。",
    };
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
    return DSERR_GENERIC;
}

namespace {

int Check(plat::AudioResult result, const char* callName) {
    return CKezDS::CheckResult(KezDSResultOf(result), callName);
}

}  // namespace

CKezDS::CKezDS(int slotCount) : slotCount_(std::max(slotCount, 1)), slots_(new Slot[slotCount_]) {}

CKezDS::~CKezDS() {
    // Only a player that was set up has anything to trace about; at process exit the report may
    // already be gone.
    if (device_) Uninit();
}

int CKezDS::CheckResult(int32_t result, const char* callName) {
    if (result == DS_OK) return 1;
    KezErrorReportF(kSource, __LINE__, "ERROR[%s]:%s\n", callName ? callName : "?",
                    KezGetDSErrorString(result));
    return 0;
}

int32_t CKezDS::VolumeToAttenuation(float volume) {
    // A volume above 1.0 would be a gain the device refuses; NaN counts as silence.
    float v = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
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
    ReleaseStream();
    ReleaseDevice();
    FreeAll();
    KezTrace("CKezDS 終了処理正常終了\n");
}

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
    Free(slot);
    void* entry = nullptr;
    if (!arc->Load(name, &entry, 0, 0)) return 0;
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
    s->sample.reset(new (std::nothrow) uint8_t[size ? size : 1]());
    if (!s->sample) {
        KezErrorReportF(kSource, __LINE__, "ファイル[%s]用のメモリが確保できない\n", name);
        s->size = 0;
        return 0;
    }
    std::memcpy(s->sample.get(), bytes.get() + kSedHeaderSize, size);
    return CreateStaticBuffer(slot);
}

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

int CKezDS::Play(int slot, int loop, int restart) {
    Slot* s = SlotAt(slot);
    if (!s || !device_ || s->voice == plat::kNoVoice) return 0;
    uint32_t status = 0;
    if (!Check(Mixer().GetStatus(s->voice, &status), "GetStatus")) return 0;
    if (status & plat::kVoiceLost) {
        KezTrace("SoundBuffer is Lost...\n");
        if (!RestoreBuffer(slot)) return 0;
        KezTrace("SoundBuffer Restore OK!\n");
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
    Mixer().Rewind(s->voice);
    return 1;
}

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

int CKezDS::CreateStreamBuffer(const WAVEFORMATEX& format, uint32_t bytes) {
    if (!device_) return 0;
    // Each half holds whole sample frames, so the refills keep the frames aligned across the ring.
    uint32_t unit = 2u * std::max<uint32_t>(format.blockAlign, 1);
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
    const plat::StreamNotify notify[kEventCount] = {
        {0, kEventHalf0}, {streamBytes_ / 2, kEventHalf1}, {plat::kNotifyOnStop, kEventStop}};
    if (!Check(Mixer().SetNotifications(streamVoice_, events_, notify, kEventCount),
               "SetNotificationPositions")) {
        Mixer().DestroyVoice(streamVoice_);
        streamVoice_ = plat::kNoVoice;
        events_.reset();
        return 0;
    }
    streamFormat_ = format;
    return 1;
}

int CKezDS::StopStream() {
    if (device_ && streamVoice_ != plat::kNoVoice) {
        Mixer().Stop(streamVoice_);
        Mixer().Rewind(streamVoice_);
    }
    return 1;
}

void CKezDS::ReleaseStream() {
    StopStream();
    if (device_) Mixer().DestroyVoice(streamVoice_);
    streamVoice_ = plat::kNoVoice;
    events_.reset();
}

int CKezDS::SetStreamVolume(float volume) {
    if (!device_ || streamVoice_ == plat::kNoVoice) return 0;
    return Check(Mixer().SetVolume(streamVoice_, VolumeToAttenuation(volume)), "SetVolume(Streaming)");
}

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
