// The player's sample slots over the null device: loading ".sed" entries, play, stop, volume.
#include <gtest/gtest.h>

#include <cmath>

#include "kezlib/KezArc.h"
#include "kezlib/dx/CKezDS.h"
#include "sound/SoundFixture.h"

namespace {

using soundtest::kDeviceFormat;
using soundtest::Mix;
using soundtest::Pcm16;
using soundtest::Sed;

// The left values 100, 200, 300 and 400 are all different, so a single mixed frame tells where the
// play position is.
const std::vector<int16_t> kTone = {100, -100, 200, -200, 300, -300, 400, -400};  // 4 stereo frames

struct SampleSlots : soundtest::SoundTest {
    void SetUp() override {
        soundtest::SoundTest::SetUp();
        ASSERT_EQ(ds.Init(nullptr, kDeviceFormat), 1);
        const WAVEFORMATEX mono8 = plat::PcmWaveFormat(11025, 1, 8);
        // "tiny" is shorter than the 24-byte header, "long" declares 17 bytes where 16 follow,
        // "zero" has a format without channels and "empty" has a good header without data. The
        // first two fail as files, the last two when the buffer is made.
        OpenArchive(arc, {
                             {"tone.sed", Sed(kDeviceFormat, Pcm16(kTone))},
                             {"byte.sed", Sed(mono8, {0x90, 0x70})},
                             {"magic.sed", {'S', 'F', 0, 0}},
                             {"tiny.sed", {'S', 'E', 1, 0, 2, 0}},
                             {"long.sed", Sed(kDeviceFormat, Pcm16(kTone), 17)},
                             {"zero.sed", Sed(plat::PcmWaveFormat(22050, 0, 16), Pcm16(kTone))},
                             {"empty.sed", Sed(kDeviceFormat, {})},
                         });
    }
    plat::AudioMixer& Mixer() { return *ds.GetMixer(); }
    // Mixing moves the play position, so each call continues where the one before it ended. The
    // order of these calls is part of what a test checks.
    std::vector<int16_t> Left(uint32_t frames) {
        std::vector<int16_t> out = Mix(Mixer(), frames), left;
        for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
        return left;
    }
    uint32_t Status(int slot) {
        uint32_t status = 0;
        EXPECT_EQ(Mixer().GetStatus(ds.GetSlotVoice(slot), &status), plat::AudioResult::Ok);
        return status;
    }

    // The valid slots are 0 to 7.
    CKezDS ds{8};
    KezArc arc;
};

TEST_F(SampleSlots, SetUpAndShutdownTraceTheirSteps) {
    ds.Uninit();
    EXPECT_EQ(ds.GetMixer(), nullptr);
    // The first four lines come from the fixture's Init and the last two from the Uninit above.
    EXPECT_TRUE(
        Reported("CKezDS 初期化開始\r\nDirectSoundの初期化開始\r\nDirectSoundの初期化正常終了\r\n"
                 "CKezDS 初期化正常終了\r\nCKezDS 終了処理開始\r\nCKezDS 終了処理正常終了\r\n"));
}

TEST_F(SampleSlots, AnOutputFormatTheDeviceCannotTakeFailsTheSetUp) {
    CKezDS other(1);
    // The fixture's player was set up with 16 bits; 24 bits is what the device refuses here. The
    // failed player must be left without a mixer.
    EXPECT_EQ(other.Init(nullptr, plat::PcmWaveFormat(22050, 2, 24)), 0);
    EXPECT_EQ(other.GetMixer(), nullptr);
    EXPECT_TRUE(Reported("[kezlib\\dx\\CKezDS("));
    EXPECT_TRUE(Reported(")]:ERROR[SetFormat(Primary)]:指定されたwaveはサポートされない。\r\n"));
    std::string report = ReportBody();
    size_t first = report.find("CKezDS 初期化正常終了");
    EXPECT_EQ(report.find("CKezDS 初期化正常終了", first + 1), std::string::npos)
        << "only the fixture's player";
}

TEST_F(SampleSlots, PlayOnceLoopRestartAndStop) {
    ASSERT_EQ(ds.LoadSed(&arc, 3, "tone.sed"), 1);
    EXPECT_EQ(ds.Play(3, 0, 0), 1);
    // Five frames are asked of a sample of four, so the last pair shows the silence after the end.
    EXPECT_EQ(Mix(Mixer(), 5), (std::vector<int16_t>{100, -100, 200, -200, 300, -300, 400, -400, 0, 0}));
    EXPECT_EQ(Status(3), 0u) << "a one-shot stops at its end";

    // A sample that has ended begins again from its first frame even without the restart flag. The
    // flag matters only while the sample is still playing.
    ds.Play(3, 0, 0);
    EXPECT_EQ(Left(2), (std::vector<int16_t>{100, 200}));
    ds.Play(3, 0, 0);  // playing, no restart: goes on
    EXPECT_EQ(Left(1), (std::vector<int16_t>{300}));
    ds.Play(3, 0, 1);  // playing, restart: from the beginning
    EXPECT_EQ(Left(1), (std::vector<int16_t>{100}));
    ds.Stop(3);
    EXPECT_EQ(Left(1), (std::vector<int16_t>{0}));
    ds.Play(3, 1, 0);  // stopped and rewound; now looping
    EXPECT_EQ(Left(6), (std::vector<int16_t>{100, 200, 300, 400, 100, 200}));
    EXPECT_EQ(Status(3), plat::kVoicePlaying | plat::kVoiceLooping);
    // The slot is freed while it loops: the sound must stop at once, and the slot must then refuse
    // to play.
    ds.Free(3);
    EXPECT_EQ(ds.Play(3, 0, 0), 0);
    EXPECT_EQ(Left(1), (std::vector<int16_t>{0}));
}

TEST_F(SampleSlots, SamplesInOtherFormatsAreConvertedOnLoad) {
    ASSERT_EQ(ds.LoadSed(&arc, 0, "byte.sed"), 1);
    ds.Play(0, 0, 0);
    // Eight-bit samples are centred on 0x80, so 0x90 becomes 16 * 256 = 4096 and 0x70 becomes
    // -4096. Each is doubled for the two channels and doubled again for going from 11025 to 22050
    // Hz, so two bytes give four stereo frames.
    EXPECT_EQ(Mix(Mixer(), 5), (std::vector<int16_t>{4096, 4096, 0, 0, -4096, -4096, -4096, -4096, 0, 0}));
}

TEST_F(SampleSlots, MalformedEntriesLeaveTheSlotEmpty) {
    struct Case {
        const char* name;
        const char* report;  // null: no report
    } cases[] = {
        {"missing.sed", nullptr},
        {"magic.sed", "ファイル[magic.sed]は(*.SED)ファイルじゃない"},
        {"tiny.sed", "ファイル[tiny.sed]は(*.SED)ファイルじゃない"},
        {"long.sed", "ファイル[long.sed]は(*.SED)ファイルじゃない"},
        {"zero.sed", "ERROR[CreateSoundBuffer]:指定されたwaveはサポートされない。"},
        {"empty.sed", "ERROR[CreateSoundBuffer]:無効なパラメータが関数に渡された。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good sample is loaded before every case, so that an empty slot afterwards is the work
        // of the failed load and not left from the case before.
        ASSERT_EQ(ds.LoadSed(&arc, 1, "tone.sed"), 1);
        int before = ReportLines();
        EXPECT_EQ(ds.LoadSed(&arc, 1, c.name), 0);
        EXPECT_EQ(ds.GetSlotVoice(1), plat::kNoVoice) << "the slot's old sample is freed first";
        EXPECT_EQ(ds.Play(1, 0, 0), 0);
        // Comparing with the count taken before shows that a bad entry is reported exactly once,
        // and a missing one not at all by this call.
        EXPECT_EQ(ReportLines(), before + (c.report ? 1 : 0));
        if (c.report) {
            EXPECT_TRUE(Reported(c.report));
        }
    }
}

TEST_F(SampleSlots, SlotNumbersOutsideTheTableAreRefused) {
    // One below the first slot, one past the last, and a number so large that scaling it to a byte
    // offset could overflow.
    for (int slot : {-1, 8, 1 << 30}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(ds.LoadSed(&arc, slot, "tone.sed"), 0);
        EXPECT_EQ(ds.Play(slot, 0, 1), 0);
        EXPECT_EQ(ds.Stop(slot), 0);
        EXPECT_EQ(ds.SetVolume(slot, 1.0f), 0);
        ds.Free(slot);
        EXPECT_EQ(ds.GetSlotVoice(slot), plat::kNoVoice);
    }
    // The four lines are those of the fixture's Init, so refused slot numbers add nothing to the
    // report.
    EXPECT_EQ(ReportLines(), 4) << "only the set-up traces";
}

// The attenuation is in hundredths of a decibel and follows -10000 * (1 - volume): 200 / 255 gives
// -2156.9, expected as -2157. Both ways of writing that fraction must agree though they may differ
// in the last bit. Values outside 0 to 1 are clamped, and NaN counts as silence.
TEST_F(SampleSlots, VolumeIsAnAttenuationLinearInTheVolume) {
    struct Case {
        float volume;
        int32_t attenuation;
    } cases[] = {{1.0f, 0},
                 {0.5f, -5000},
                 {0.0f, -10000},
                 {200 / 255.0f, -2157},
                 {200 * (1 / 255.0f), -2157},
                 {1.5f, 0},
                 {-0.25f, -10000},
                 {std::nanf(""), -10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(CKezDS::VolumeToAttenuation(c.volume), c.attenuation);
    }
    ASSERT_EQ(ds.LoadSed(&arc, 2, "tone.sed"), 1);
    EXPECT_EQ(ds.SetVolume(2, 2.0f), 1) << "clamped to full, not refused by the device";
    ds.Play(2, 0, 0);
    EXPECT_EQ(Left(1), (std::vector<int16_t>{100}));
    ds.SetVolume(2, 0.0f);
    EXPECT_EQ(Left(1), (std::vector<int16_t>{0}));
    // The two calls before played the frames 100 and 200, the second of them silently, because a
    // muted sample still moves on. The next frame is therefore 300.
    ds.SetVolume(2, 0.5f);  // -50 dB
    // The gain is a fixed-point number with 16 fraction bits, so the product is shifted right by
    // 16.
    EXPECT_EQ(Left(1)[0], (300 * plat::AudioMixer::GainOf(-5000)) >> 16);
}

TEST_F(SampleSlots, ALostBufferIsRestoredOnPlay) {
    ASSERT_EQ(ds.LoadSed(&arc, 4, "tone.sed"), 1);
    ds.Play(4, 1, 0);
    Mixer().MarkAllLost();
    EXPECT_EQ(Status(4), plat::kVoiceLost);
    // The sample was looping when its buffer was lost. After the restore it plays with the
    // arguments of this call, so the status below has no looping flag.
    EXPECT_EQ(ds.Play(4, 0, 1), 1);
    EXPECT_TRUE(Reported("SoundBuffer is Lost...\r\nSoundBuffer Restore OK!\r\n"));
    EXPECT_EQ(Status(4), plat::kVoicePlaying);
}

using DSErrors = testkit::ReportFixture;

TEST_F(DSErrors, EveryResultHasItsTextAndFailuresAreReported) {
    EXPECT_STREQ(KezGetDSErrorString(DS_OK), "成功");
    EXPECT_STREQ(KezGetDSErrorString(DSERR_BUFFERLOST),
                 "バッファメモリが失われたため、リストアしなければならない。");
    EXPECT_STREQ(KezGetDSErrorString(DSERR_UNINITIALIZED),
                 "他のメソッドが呼び出される前にIDirectSound::Initialize "
                 "メソッドが呼び出されなかったか、あるいは呼び出しが成功しなかった。");
    // Codes without an entry, whether far from the known ones or right beside one, share a single
    // text.
    EXPECT_STREQ(KezGetDSErrorString(-7), "不明なエラー。");
    EXPECT_STREQ(KezGetDSErrorString(DSERR_UNINITIALIZED + 1), "不明なエラー。");
    EXPECT_EQ(CKezDS::CheckResult(DS_OK, "Lock"), 1);
    EXPECT_EQ(CKezDS::CheckResult(DSERR_INVALIDCALL, "Lock"), 0);
    // A null operation name is allowed and is reported as "?", which the last check below looks
    // for.
    EXPECT_EQ(CKezDS::CheckResult(DSERR_GENERIC, nullptr), 0);
    EXPECT_TRUE(Reported(")]:ERROR[Lock]:この関数はこのオブジェクトの現在の状態において有効ではない。\r\n"));
    EXPECT_TRUE(Reported(")]:ERROR[?]:未確定なエラーが DirectSound サブシステムの中で起こった。\r\n"));
}

}  // namespace
