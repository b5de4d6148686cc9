// The option screen's sound setting over the null audio device: volumes held at their ends and put
// back by cancel, the music test's play and stop, and the effect and voice tests.
#include <gtest/gtest.h>

#include "kezlib/KezArc.h"
#include "kezlib/KezArcStream.h"
#include "options/OptionKit.h"
#include "sound/LevelMusic.h"
#include "sound/SoundFixture.h"

namespace {

using namespace optiontest;

// Every piece of music holds its own level, so the mix says which one plays.
struct SoundPage : optiontest::OptionScreenTest {
    // Members, so that the archives handed over by pointer last as long as the test.
    KezArc data;
    KezArcStream music;

    void SetUp() override {
        OptionScreenTest::SetUp();
        const std::vector<int16_t> blip(64, 1000);
        std::vector<kezpack::ArchiveEntry> samples;
        // Just these two sounds exist, so any other choice in the tests exercises a sample that
        // cannot be loaded.
        for (const char* name : {"Se000002", "Toujou_0"})
            samples.push_back({std::string(name) + ".sed",
                               soundtest::Sed(plat::PcmWaveFormat(22050, 1, 16), soundtest::Pcm16(blip))});
        archivetest::Write("data.kez", archivetest::Pack(samples));
        ASSERT_EQ(data.Open("data.kez"), 1);
        soundtest::WriteLevelMusic("music.kez");
        ASSERT_EQ(music.Open("music.kez"), 1);
        SoundSetArchives(&data, &music);
    }
    void TearDown() override {
        // The music is stopped while the archive it streams from is still open.
        StopBGM();
        OptionScreenTest::TearDown();
    }
    // The number of the piece heard in the mix, or -1 for silence.
    static int Music() { return soundtest::MusicHeard(); }
    // Keeps the key down for the given frames and then runs one without it, so the next press is a
    // new one.
    void Hold(uint8_t key, int frames) {
        for (int i = 0; i < frames; ++i) Frame({key});
        Frame();
    }
    // Expects the cursor on row 1, where the page opens: seven steps down reach EXIT, row 8. The
    // main menu still has the sound page selected, so OK opens it again, and a counter of 21 marks
    // it ready.
    void LeaveAndReopen() {
        for (int i = 0; i < 7; ++i) Press(kDown);
        Press(kOk);
        for (int i = 0; i < 12 && optState != kOptMainMenu; ++i) Frame();
        ASSERT_EQ(optState, kOptMainMenu);
        Press(kOk);
        for (int i = 0; i < 25 && optCounter != 21; ++i) Frame();
        ASSERT_EQ(optCounter, 21);
    }
};

TEST_F(SoundPage, VolumesRepeatWhileHeldStopAtTheirEndsAndCancelPutsThemBack) {
    // Set before the page opens, because cancel returns to the values found at opening.
    g_saveBlock.seVolume = 2;
    OpenPage(3);
    EXPECT_EQ(optCursor, 1);
    Hold(kRight, 5);
    EXPECT_EQ(optValues[1], 1) << "the tune number does not repeat";
    EXPECT_EQ(Find("01").x, 344);
    Press(kLeft);
    Press(kOk);
    ASSERT_EQ(Music(), 4);

    Press(kDown);
    Hold(kRight, 3);
    EXPECT_EQ(g_saveBlock.musicVolume, 255);
    EXPECT_EQ(At(512, 184).text, "100%");
    // A held key moves a volume by one each frame: 255 - 10 = 245, and 245 * 100 / 255 is shown as
    // 96%.
    Hold(kLeft, 10);
    EXPECT_EQ(g_saveBlock.musicVolume, 245);
    EXPECT_EQ(At(512, 184).text, " 96%");
    // More frames than the 245 left, so the volume must stop at 0 and not wrap round to 255.
    Hold(kLeft, 300);
    EXPECT_EQ(g_saveBlock.musicVolume, 0);
    EXPECT_EQ(Music(), -1) << "the music follows its volume at once";

    Press(kDown);
    Hold(kRight, 5);
    EXPECT_EQ(optValues[3], 1) << "no repeat on the effect test";
    Press(kDown);
    Hold(kLeft, 5);
    EXPECT_EQ(g_saveBlock.seVolume, 0);
    EXPECT_EQ(At(512, 264).text, "  0%");

    // A single frame and not a press, so the restored volume can be heard on the tested tune
    // before the next frame brings back the menu music.
    Frame({kCancel});
    EXPECT_EQ(sounds, (std::set<int>{kSeCancel}));
    EXPECT_EQ(g_saveBlock.musicVolume, 255);
    EXPECT_EQ(g_saveBlock.seVolume, 2);
    EXPECT_EQ(Music(), 4) << "the volume put back is heard at once";
    Frame();
    EXPECT_EQ(Music(), kBgmSelect1) << "leaving after the music test";
}

TEST_F(SoundPage, ExitKeepsTheNewVolumesAndRestartsTheMenuMusicAfterATest) {
    OpenPage(3);
    // Six steps from row 1 reach the voice volume, row 7.
    for (int i = 0; i < 6; ++i) Press(kDown);
    EXPECT_EQ(optCursor, 7);
    Hold(kLeft, 55);
    EXPECT_EQ(g_saveBlock.voiceVolume, 200);
    Press(kOk);
    EXPECT_TRUE(sounds.empty()) << "OK on a volume does nothing";
    Press(kDown);
    Hold(kLeft, 3);
    EXPECT_EQ(g_saveBlock.voiceVolume, 200) << "no repeat, no volume on EXIT";
    Press(kOk);
    EXPECT_EQ(sounds, (std::set<int>{kSeDecide}));
    Frames(12);
    EXPECT_EQ(optState, kOptMainMenu);
    EXPECT_EQ(g_saveBlock.voiceVolume, 200);
    // The menu music is restarted only if the music test replaced it; here nothing was started, so
    // no stream runs.
    EXPECT_FALSE(g_kezDS.IsStreamFeeding()) << "the music test was not used";

    Press(kOk);
    for (int i = 0; i < 25 && optCounter != 21; ++i) Frame();
    Press(kOk);
    ASSERT_EQ(Music(), 4);
    LeaveAndReopen();
    EXPECT_EQ(Music(), kBgmSelect1);
}

// OK starts the tune when none is playing, but does not record it as the last one. While one
// plays, OK stops it if the number equals the last; otherwise it starts the tune again and records
// it.
TEST_F(SoundPage, TheMusicTestStopsOnlyTheTuneLastSwitchedTo) {
    OpenPage(3);
    Press(kOk);
    EXPECT_EQ(Music(), 4);
    EXPECT_EQ(bgmTestState, 1);
    Press(kOk);
    EXPECT_EQ(Music(), -1) << "tune 00 equals the last tune of a fresh page";
    EXPECT_EQ(bgmTestState, -1);

    LeaveAndReopen();
    EXPECT_EQ(bgmTestState, 0);
    Press(kRight);
    Press(kRight);
    struct Step {
        int music;  // heard after the press
        // Tune 02 therefore needs three presses: the first plays and leaves last at 0, the second
        // plays again and sets it to 2, the third finds them equal and stops.
        int last;
    } steps[] = {{12, 0}, {12, 2}, {-1, 2}};
    for (const Step& s : steps) {
        Press(kOk);
        EXPECT_EQ(Music(), s.music);
        EXPECT_EQ(bgmTestLast, s.last);
    }
    Press(kRight);
    Press(kOk);
    EXPECT_EQ(Music(), 6) << "tune 03 after a stop";
    Press(kOk);
    EXPECT_EQ(Music(), 6) << "it differs from the last, so it starts again";
    EXPECT_EQ(bgmTestLast, 3);
    Press(kOk);
    EXPECT_EQ(Music(), -1);
}

// Each voice set has its own number of samples, so a change of set must bring the chosen sample
// back into range: 13 in GLOMPER's set becomes 8, the last of NIB's nine.
TEST_F(SoundPage, AVoiceSetWithFewerSamplesTakesTheSampleDownToItsLast) {
    OpenPage(3);
    for (int i = 0; i < 4; ++i) Press(kDown);
    for (int i = 0; i < 3; ++i) Press(kRight);
    EXPECT_EQ(Find("GLOMPER VOICE").x, 344);
    Press(kDown);
    for (int i = 0; i < 13; ++i) Press(kRight);
    EXPECT_EQ(Find("13").y, 344);
    Press(kRight);
    EXPECT_EQ(sounds, (std::set<int>{kSeCursor})) << "the last sample still answers";
    EXPECT_EQ(optValues[6], 13);
    Press(kUp);
    Press(kRight);
    EXPECT_EQ(Find("NIB VOICE").x, 344);
    EXPECT_EQ(optValues[6], 8) << "NIB has nine";
    EXPECT_EQ(Find("08").y, 344);
    for (int i = 0; i < 30; ++i) Press(kRight);
    EXPECT_EQ(Find("ROLPH SE").x, 344);
    // Unlike the sample row, the set row is silent at its end.
    Press(kRight);
    EXPECT_TRUE(sounds.empty()) << "the last set";
}

TEST_F(SoundPage, TheEffectAndVoiceTestsPlayWhatLoadsAndSkipWhatDoesNot) {
    OpenPage(3);
    Press(kDown);
    Press(kDown);
    // Effect number 1 is Se000002, one of the two samples written to the archive.
    Press(kRight);
    Press(kOk);
    EXPECT_EQ(sounds, (std::set<int>{0})) << "Se000002 in id 0";
    Press(kRight);
    Press(kOk);
    EXPECT_TRUE(sounds.empty()) << "Se000003 is not in the archive";
    Press(kDown);
    Press(kDown);
    Press(kOk);
    EXPECT_TRUE(sounds.empty()) << "Name_0 is not in the archive";
    Press(kDown);
    Press(kRight);
    Press(kOk);
    // The voice test loads into id 1, apart from the effect test's id 0.
    EXPECT_EQ(sounds, (std::set<int>{1})) << "Toujou_0 in id 1";
}

}  // namespace
