// The game's sound front end over the null device: requests, ids, volumes and the sample data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "kezlib/KezArc.h"
#include "kezlib/KezArcStream.h"
#include "sound/SoundFixture.h"
#include "src/base/SaveData.h"
#include "src/base/SoundFrontEnd.h"
#include "testkit/Samples.h"

namespace {

using soundtest::Bgm;
using soundtest::kDeviceFormat;
using soundtest::Pcm16;
using soundtest::Sed;

// Each frame has its own value, so a mixed sample shows which frame a voice has reached; 1000 is a
// single voice at full volume on its first frame.
const std::vector<int16_t> kBlip = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};  // mono

// Works on the global sound state, g_kezDS and g_saveBlock. The save block goes back to its
// defaults before each test, so volumes set by one test do not carry over to the next.
struct FrontEnd : soundtest::SoundTest {
    void SetUp() override {
        soundtest::SoundTest::SetUp();
        SetSaveDefaults(&g_saveBlock);
    }
    // The front end was handed the addresses of data and bgm, which die with the fixture, so sound
    // is released while both still exist.
    void TearDown() override {
        SoundRelease();
        testkit::ReportFixture::TearDown();
    }
    // A data archive with the named samples (each the blip) and a music archive with "Best.bgm".
    void OpenArchives(const std::vector<std::string>& samples) {
        std::vector<kezpack::ArchiveEntry> entries;
        for (const std::string& name : samples)
            entries.push_back({name + ".sed", Sed(plat::PcmWaveFormat(22050, 1, 16), Pcm16(kBlip))});
        OpenArchive(data, entries, "data.kez");
        std::vector<int16_t> music;
        // Makes 22050 stereo frames whose left sample names its frame: 100 is frame 0, 101 is
        // frame 1, starting over every 1000 frames. The right side is the negative, so swapped
        // channels would show.
        for (int i = 0; i < 22050; ++i) {
            music.push_back(static_cast<int16_t>(100 + i % 1000));
            music.push_back(static_cast<int16_t>(-100 - i % 1000));
        }
        OpenArchive(bgm, {{"Best.bgm", Bgm(kDeviceFormat, Pcm16(music))}}, "bgm.kez");
        SoundSetArchives(&data, &bgm);
    }
    plat::AudioMixer& Mixer() { return *g_kezDS.GetMixer(); }
    // Asks the mixer about the voice behind the slot, so the slot must be loaded; a result of 0
    // means loaded but not playing.
    uint32_t Status(int id) {
        uint32_t status = 0;
        EXPECT_EQ(Mixer().GetStatus(g_kezDS.GetSlotVoice(id), &status), plat::AudioResult::Ok);
        return status;
    }
    uint32_t Position(int id) {
        uint32_t frame = 0;
        EXPECT_EQ(Mixer().GetPosition(g_kezDS.GetSlotVoice(id), &frame), plat::AudioResult::Ok);
        return frame;
    }
    // Mixing is what moves time on here: each call advances every playing voice by a frame, which
    // the position checks have to count.
    int16_t FirstLeft() { return soundtest::Mix(Mixer(), 1)[0]; }

    KezArc data;
    KezArcStream bgm;
};

// SoundSetup is not called in this test. The load functions return 1 even for a name that has no
// entry, so a caller that checks them carries on without sound, while PlayBGM returns 0.
TEST_F(FrontEnd, WithoutSoundEverythingSucceedsAndNothingHappens) {
    OpenArchives({"Carsol"});
    EXPECT_EQ(IsSoundEnabled(), 0);
    EXPECT_EQ(LoadGameSE(), 1);
    EXPECT_EQ(LoadSE(7, "missing"), 1);
    EXPECT_EQ(LoadNameEntrySE(), 1);
    RequestSE(7);
    EXPECT_EQ(IsSERequested(7), 0);
    FlushSERequests();
    EXPECT_EQ(PlayBGM(kBgmBest, 1), 0);
    StopSE(-1);
    StopBGM();
    EXPECT_EQ(g_kezDS.GetMixer(), nullptr);
}

TEST_F(FrontEnd, AFailedSetUpLeavesTheGameSilent) {
    plat::SetAudioBackend(plat::AudioBackend::System);
    // SDL takes its audio driver from this variable, so an unknown name makes opening the device
    // fail whatever hardware the machine has.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SoundSetup(nullptr), 0);
    EXPECT_TRUE(Reported("サウンドのセットアップが失敗しました。\r\nサウンド無しで起動します。\r\n"));
    EXPECT_TRUE(Reported("ERROR[DirectSoundCreate]:使用するサウンド ドライバが利用できない。"));
    EXPECT_EQ(IsSoundEnabled(), 0);
    EXPECT_EQ(LoadGameSE(), 1);
}

TEST_F(FrontEnd, EverySampleAndPieceOfMusicTheGameNamesIsInTheSampleData) {
    ASSERT_TRUE(testkit::CopySamples());
    ASSERT_EQ(data.Open("Plink.kez"), 1);
    ASSERT_EQ(bgm.Open("PlinkBGM.kez"), 1);
    SoundSetArchives(&data, &bgm);
    ASSERT_EQ(SoundSetup(nullptr), 1);
    // Counted after the setup, so that the comparison below covers just the lines reported by the
    // loads and the music.
    int lines = ReportLines();
    EXPECT_EQ(LoadGameSE(), 1);
    EXPECT_EQ(LoadSpecialSE(), 1);
    EXPECT_EQ(LoadNameEntrySE(), 1);
    for (int id = 0; id < kBgmCount; ++id) {
        SCOPED_TRACE(g_bgmNames[id]);
        EXPECT_EQ(PlayBGM(id, 1), 1);
        // PlayBGM returns 1 even when the music is missing, so a feeding stream is the real proof
        // that the entry was found.
        EXPECT_TRUE(g_kezDS.IsStreamFeeding());
    }
    EXPECT_EQ(ReportLines(), lines) << ReportBody();
    for (int id = 0; id < kSeGameBankCount; ++id) EXPECT_NE(g_kezDS.GetSlotVoice(id), plat::kNoVoice) << id;

    // The MPEG copy of the first tune plays through the MPEG reader (after the encoder's delay).
    ASSERT_EQ(g_kezDS.PlayStream(&bgm, "Best.mp3", 1), 1);
    std::vector<int16_t> out = soundtest::Mix(Mixer(), 8000);
    // Lossy coding does not give back exact samples, so the test looks for a loud peak; 8000
    // frames are enough to get past the quiet start.
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 4000);
}

TEST_F(FrontEnd, RequestsPlayOnceEachAtTheEndOfTheUpdate) {
    OpenArchives({"Blip"});
    ASSERT_EQ(SoundSetup(nullptr), 1);
    ASSERT_EQ(LoadSE(7, "Blip"), 1);
    ASSERT_EQ(LoadSE(8, "Blip"), 1);

    // One update: three requests of 7, one of 8; nothing sounds before the update's end.
    RequestSE(7);
    RequestSE(7);
    RequestSE(8);
    RequestSE(7);
    EXPECT_EQ(IsSERequested(7), 1);
    EXPECT_EQ(Status(7), 0u);
    FlushSERequests();
    EXPECT_EQ(IsSERequested(7), 0);
    EXPECT_EQ(Status(7), plat::kVoicePlaying);
    EXPECT_EQ(Status(8), plat::kVoicePlaying);
    // The three requests of 7 count as one: 1000 from slot 7 plus 1000 from slot 8 gives 2000.
    EXPECT_EQ(FirstLeft(), 2 * kBlip[0]) << "both start together, each once";
    soundtest::Mix(Mixer(), 2);
    // One frame was mixed by FirstLeft and two more just above, which makes 3.
    EXPECT_EQ(Position(7), 3u);

    // An update without requests leaves them playing; a new request starts 7 again.
    FlushSERequests();
    EXPECT_EQ(Position(7), 3u);
    // Slot 7 is still playing at frame 3. The flush sends it back to frame 0 and leaves slot 8
    // where it was.
    RequestSE(7);
    FlushSERequests();
    EXPECT_EQ(Position(7), 0u);
    EXPECT_EQ(Position(8), 3u);
}

TEST_F(FrontEnd, IdsOutsideTheRequestRangeAreIgnored) {
    OpenArchives({"Blip"});
    ASSERT_EQ(SoundSetup(nullptr), 1);
    // Loading and requesting have different limits: 150 can be loaded but takes no requests, while
    // 200 and -1 are not slots at all.
    ASSERT_EQ(LoadSE(150, "Blip"), 1);
    EXPECT_EQ(LoadSE(200, "Blip"), 0);
    EXPECT_EQ(LoadSE(-1, "Blip"), 0);
    // Covers both ends of the loadable ids that take no requests (111 and 199), the first ids
    // outside the slots (200 and -1) and values that would index far outside an array.
    for (int id : {111, 150, 199, 200, -1, -1000, 1 << 30}) RequestSE(id);
    for (int id = 0; id < kSeSlotCount; ++id) EXPECT_EQ(IsSERequested(id), 0) << id;
    FlushSERequests();
    EXPECT_EQ(Status(150), 0u);

    // Started through g_kezDS directly, because no request can start this slot.
    g_kezDS.Play(150, 1, 0);
    StopSE(150);  // above the request range: not the game's to stop one by one
    EXPECT_EQ(Status(150), plat::kVoicePlaying | plat::kVoiceLooping);
    // Slots that do not exist: the calls just have to return without doing harm to the loaded
    // ones.
    ReleaseSE(-3);
    ReleaseSE(500);
    ASSERT_EQ(LoadSE(7, "Blip"), 1);
    RequestSE(7);
    StopSE(-1);  // every slot, 111-199 too, and every request
    EXPECT_EQ(Status(150), 0u);
    EXPECT_EQ(IsSERequested(7), 0);
}

// A request left waiting would start the sound at the next flush, after the game had asked for
// silence. StopSE therefore clears it and keeps the voice loaded, while ReleaseSE clears it and
// gives up the voice too.
TEST_F(FrontEnd, StopAndReleaseDropTheRequest) {
    OpenArchives({"Blip"});
    ASSERT_EQ(SoundSetup(nullptr), 1);
    ASSERT_EQ(LoadSE(7, "Blip"), 1);
    ASSERT_EQ(LoadSE(9, "Blip"), 1);
    RequestSE(7);
    RequestSE(9);
    StopSE(7);
    ReleaseSE(9);
    EXPECT_EQ(IsSERequested(7), 0);
    EXPECT_EQ(IsSERequested(9), 0);
    EXPECT_EQ(g_kezDS.GetSlotVoice(9), plat::kNoVoice);
    FlushSERequests();
    EXPECT_EQ(Status(7), 0u);
    RequestSE(7);
    ReleaseAllSE();
    EXPECT_EQ(IsSERequested(7), 0);
    EXPECT_EQ(g_kezDS.GetSlotVoice(7), plat::kNoVoice);
}

TEST_F(FrontEnd, LoadGameSEStopsAtTheFirstMissingEntry) {
    // The set drops repeated names, so each sample goes into the archive once even if several ids
    // use it.
    std::set<std::string> distinct(g_seGameBank, g_seGameBank + kSeGameBankCount);
    distinct.erase("Se000003");
    std::vector<std::string> names(distinct.begin(), distinct.end());
    OpenArchives(names);
    ASSERT_EQ(SoundSetup(nullptr), 1);
    const int lines = ReportLines();
    EXPECT_EQ(LoadGameSE(), 0);
    // A single new line shows that loading gave up at id 3 instead of reporting a failure for
    // every later id; slots 0 to 2 stay loaded.
    EXPECT_EQ(ReportLines(), lines + 1) << ReportBody();
    EXPECT_TRUE(Reported("[src\\base\\SoundFrontEnd(")) << ReportBody();
    EXPECT_TRUE(Reported("[ Se000003.sed ]")) << ReportBody();
    for (int id = 0; id < 3; ++id) EXPECT_NE(g_kezDS.GetSlotVoice(id), plat::kNoVoice) << id;
    for (int id = 3; id < kSeGameBankCount; ++id) EXPECT_EQ(g_kezDS.GetSlotVoice(id), plat::kNoVoice) << id;
}

TEST_F(FrontEnd, VolumesComeFromTheSaveData) {
    EXPECT_EQ(SoundVolumeOf(255), 1.0f);
    EXPECT_EQ(SoundVolumeOf(0), 0.0f);
    // 200 / 255 is about 0.7843; the missing 0.2157 on a scale of 10000 gives -2157, in hundredths
    // of a decibel.
    EXPECT_EQ(CKezDS::VolumeToAttenuation(SoundVolumeOf(200)), -2157);

    OpenArchives({"Blip", "Carsol", "Kettei", "Cancel"});
    ASSERT_EQ(SoundSetup(nullptr), 1);
    // Slots 7 and 69 hold the same sample, so hearing 0 from one and 1000 from the other shows
    // which save field each kind of load follows.
    g_saveBlock.seVolume = 0;
    g_saveBlock.voiceVolume = 255;
    ASSERT_EQ(LoadSE(7, "Blip"), 1);
    ASSERT_EQ(LoadVoice(69, "Blip"), 1);
    ASSERT_EQ(LoadMenuSE(), 1);
    RequestSE(7);
    FlushSERequests();
    EXPECT_EQ(FirstLeft(), 0);
    RequestSE(69);
    FlushSERequests();
    EXPECT_EQ(FirstLeft(), kBlip[0]);
    // Voices left playing would add to the next mixed sample.
    StopSE(-1);

    g_saveBlock.seVolume = 255;
    // The menu sounds were loaded while the effects volume was 0; this brings them to the new
    // volume without loading them again.
    UpdateMenuSEVolume();
    RequestSE(kSeDecide);
    FlushSERequests();
    EXPECT_EQ(FirstLeft(), kBlip[0]);
    StopSE(-1);

    g_saveBlock.musicVolume = 0;
    ASSERT_EQ(PlayBGM(kBgmBest, 1), 1);
    ASSERT_TRUE(g_kezDS.IsStreamFeeding());
    // This silent mix still uses up frame 0 of the music, so the next one gives frame 1, whose
    // left sample is 100 + 1.
    EXPECT_EQ(FirstLeft(), 0);
    g_saveBlock.musicVolume = 255;
    UpdateBGMVolume();
    EXPECT_EQ(FirstLeft(), 101) << "the second frame of the music, at full volume";
}

TEST_F(FrontEnd, MissingMusicIsSilentAndStillSucceeds) {
    OpenArchives({});
    ASSERT_EQ(SoundSetup(nullptr), 1);
    ASSERT_EQ(PlayBGM(kBgmBest, 1), 1);
    EXPECT_TRUE(g_kezDS.IsStreamFeeding());
    EXPECT_EQ(PlayBGM(kBgmClear, 1), 1);
    EXPECT_FALSE(g_kezDS.IsStreamFeeding()) << "the old music was stopped first";
    // An id outside the list of tunes fails, unlike a listed tune whose entry is missing from the
    // archive.
    EXPECT_EQ(PlayBGM(kBgmCount, 1), 0);
    EXPECT_EQ(PlayBGM(-1, 1), 0);
}

}  // namespace
