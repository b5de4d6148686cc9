// The option screen's sound setting: the music test, the three volumes and the effect and voice
// tests.
#include <cstdio>

#include "src/base/PlayerInput.h"
#include "src/base/SaveData.h"
#include "src/base/SoundFrontEnd.h"
#include "src/screens/DescriptionTicker.h"
#include "src/screens/OptionPages.h"
#include "src/screens/OptionScreen.h"
#include "src/screens/SoundTestTables.h"

namespace {

// The page's items; optValues holds each item's value (the volumes as they were on entry).
enum : int {
    // The numbers serve as cursor positions, as indexes into optValues and optLimits and as
    // offsets from kTickerSound, so a new item in between shifts all three.
    kItemBgmTest = 1,
    kItemBgmVolume = 2,
    kItemSeTest = 3,
    kItemSeVolume = 4,
    kItemVoiceSet = 5,
    kItemVoiceTest = 6,
    kItemVoiceVolume = 7,
    kItemExit = 8,
};

// The slide in ends at 20, 21 is held for input, and 30 to 40 is the way out: ten frames of the 64
// pixels PageSlideX gives make 640.
constexpr int kSoundSlideEnd = 20;
constexpr int kSoundWait = 21;
constexpr int kSoundOut = 30;
constexpr int kSoundBack = 40;
constexpr int kVolumeMax = 255;
constexpr int kTickerSound = 25;  // + item 1-7
constexpr SeId kSeTestId = 0;
constexpr SeId kVoiceTestId = 1;
// Left and right, keyboard and pad: they repeat while held on a volume.
constexpr uint32_t kRepeatLeftRight = 0x00030003;

// Points into the save block, so a write through it changes the setting itself. Null marks an item
// that is not a volume, and callers use it as that test.
uint8_t* VolumeOf(int item) {
    switch (item) {
        case kItemBgmVolume:
            return &g_saveBlock.musicVolume;
        case kItemSeVolume:
            return &g_saveBlock.seVolume;
        case kItemVoiceVolume:
            return &g_saveBlock.voiceVolume;
        default:
            return nullptr;
    }
}

// Passes no values on; callers write the save block first.
void ApplyVolumes() {
    UpdateBGMVolume();
    UpdateMenuSEVolume();
}

void DecideMusicTest() {
    const int tune = optValues[kItemBgmTest];
    if (bgmTestState == 1 && tune == bgmTestLast) {
        StopBGM();
        // Not 0: StepSoundSetting takes any other value as a sign that the menu music has to be
        // started again on leaving.
        bgmTestState = -1;
    } else if (bgmTestState == 1) {
        PlayBGM(kBgmTestTunes[tune], 1);
        bgmTestLast = tune;
    } else {
        PlayBGM(kBgmTestTunes[tune], 1);
        bgmTestState = 1;
    }
}

void DecideSoundItem() {
    switch (optCursor) {
        case kItemBgmTest:
            DecideMusicTest();
            break;
        case kItemSeTest:
            // The sound is loaded under the test's id before each play. If loading fails nothing
            // is requested, as the id would not stand for the chosen sound.
            if (LoadSE(kSeTestId, SeTestNames()[static_cast<size_t>(optValues[kItemSeTest])]))
                RequestSE(kSeTestId);
            break;
        case kItemVoiceSet:
        case kItemVoiceTest: {
            const auto samples = VoiceTestSamples(optValues[kItemVoiceSet]);
            // The cast turns a negative number into a huge one, so the single comparison below
            // rejects both ends.
            const size_t sample = static_cast<size_t>(optValues[kItemVoiceTest]);
            if (sample < samples.size() && LoadVoice(kVoiceTestId, samples[sample])) RequestSE(kVoiceTestId);
            break;
        }
        case kItemExit:
            // The running test sound is stopped before the decide sound is requested, so the stop
            // cannot fall on the new one. The volumes need no saving here, as StepVolume has
            // already written them.
            StopSE(-1);
            RequestSE(kSeDecide);
            optCounter = kSoundOut;
            break;
        default:
            break;
    }
}

void StepTestValue(const MenuInput& in) {
    int& v = optValues[optCursor];
    // The limits are exclusive, so the last value is one below.
    bool moved = StepWithin(v, in.left, in.right, 0, optLimits[optCursor] - 1);
    // The last voice sample still answers right, and stays.
    moved |= optCursor == kItemVoiceTest && in.right && v == optLimits[optCursor] - 1;
    if (!moved) return;
    StopSE(-1);
    RequestSE(kSeCursor);
    if (optCursor == kItemVoiceSet) {
        // Sets differ in their number of samples, so the sample number is brought back into the
        // new range: 7 in a set of 5 becomes 4.
        optLimits[kItemVoiceTest] = VoiceTestSampleCount(v);
        if (optValues[kItemVoiceTest] >= optLimits[kItemVoiceTest])
            optValues[kItemVoiceTest] = optLimits[kItemVoiceTest] - 1;
    }
}

void StepVolume(const MenuInput& in, uint8_t* volume) {
    // Works on an int copy, as StepWithin takes an int. optValues is not updated, since it holds
    // the volume from entry that cancel restores.
    int v = *volume;
    if (!StepWithin(v, in.left, in.right, 0, kVolumeMax)) return;
    *volume = static_cast<uint8_t>(v);
    ApplyVolumes();
}

void WaitSoundSetting() {
    const MenuInput in = ReadMenuInput();
    if (in.decide) {
        DecideSoundItem();
        return;
    }
    if (in.cancel) {
        g_saveBlock.musicVolume = static_cast<uint8_t>(optValues[kItemBgmVolume]);
        g_saveBlock.seVolume = static_cast<uint8_t>(optValues[kItemSeVolume]);
        g_saveBlock.voiceVolume = static_cast<uint8_t>(optValues[kItemVoiceVolume]);
        // The restored volumes are heard at once, as the changed ones were.
        ApplyVolumes();
        StopSE(-1);
        RequestSE(kSeCancel);
        optCounter = kSoundOut;
        return;
    }
    // Values change before the cursor moves, so left or right together with up or down still acts
    // on the item being left.
    if (uint8_t* volume = VolumeOf(optCursor))
        StepVolume(in, volume);
    else if (optCursor != kItemExit)
        StepTestValue(in);

    if (!StepWithin(optCursor, in.up, in.down, kItemBgmTest, kItemExit)) return;
    StopSE(-1);
    RequestSE(kSeCursor);
    // Repeat follows the cursor: held keys run through the long range of a volume, while a test
    // value moves once per press.
    if (VolumeOf(optCursor))
        InputSetRepeat(kRepeatLeftRight);
    else
        InputSetRepeatNone();
}

}  // namespace

void StepSoundSetting() {
    if (optCounter == 0) {
        optCursor = kItemBgmTest;
        // Indexed by item, with entry 0 unused. The volumes noted here are what cancel puts back.
        const int values[kItemExit] = {0, 0, g_saveBlock.musicVolume, 0, g_saveBlock.seVolume,
                                       0, 0, g_saveBlock.voiceVolume};
        const int limits[kItemExit] = {0,
                                       kBgmTestTuneCount,
                                       kVolumeMax,
                                       kSeTestCount,
                                       kVolumeMax,
                                       kVoiceTestSetCount,
                                       VoiceTestSampleCount(0),
                                       kVolumeMax};
        for (int i = 0; i < kItemExit; ++i) {
            optValues[i] = values[i];
            optLimits[i] = limits[i];
        }
        ResetDescriptionTicker();
    }
    // Done one frame before the wait, which holds the counter at 21, so the music test starts
    // unused and is not reset while the page is open.
    if (optCounter == kSoundSlideEnd) bgmTestState = bgmTestLast = 0;
    if (optCounter == kSoundWait) {
        WaitSoundSetting();
        return;
    }
    // Passed once on the way out, by EXIT and cancel alike. The cursor may have been on a volume,
    // so the repeat is switched off before the main menu reads input.
    if (optCounter == kSoundOut) {
        InputSetRepeatNone();
        // A test that was played or stopped has replaced the menu music; an unused one leaves it
        // running without a restart.
        if (bgmTestState != 0) PlayBGM(kBgmSelect1, 1);
    }
    if (optCounter == kSoundBack) {
        ReturnToMainMenu();
        return;
    }
    ++optCounter;
}

void DrawSoundSetting() {
    const int dx = PageSlideX(optCounter, kSoundSlideEnd, kSoundOut);
    struct Row {
        int item;
        int y;
        const char* label;
    };
    static const Row kRows[] = {
        {kItemBgmTest, 152, "BGM TEST"},         {kItemBgmVolume, 184, "BGM VOLUME"},
        {kItemSeTest, 232, "SE TEST"},           {kItemSeVolume, 264, "SE VOLUME"},
        {kItemVoiceSet, 312, "CHARACTER"},       {kItemVoiceTest, 344, "VOICE TEST"},
        {kItemVoiceVolume, 376, "VOICE VOLUME"},
    };
    char text[16];
    for (const Row& row : kRows) {
        const bool selected = optCursor == row.item;
        DrawOptionText(104 + dx, row.y, row.label, selected);
        // Volumes are read from the save block, not from optValues, so a change shows on the same
        // frame.
        if (const uint8_t* volume = VolumeOf(row.item)) {
            // Rounded down: 128 gives 50%, 254 still 99%, and only 255 gives 100%.
            std::snprintf(text, sizeof text, "%3d%%", *volume * 100 / kVolumeMax);
            DrawOptionText(512 + dx, row.y, text, selected);
        } else if (row.item == kItemVoiceSet) {
            DrawOptionText(344 + dx, row.y, VoiceTestLabel(optValues[kItemVoiceSet]), selected);
        } else {
            std::snprintf(text, sizeof text, "%02d", optValues[row.item]);
            DrawOptionText(344 + dx, row.y, text, selected);
        }
    }
    DrawOptionText(292 + dx, 424, "EXIT", optCursor == kItemExit);
    if (optCounter == kSoundWait)
        DrawDescriptionTicker(optCursor < kItemExit ? kTickerSound + optCursor : kTickerNone, kOptionTickerX,
                              kOptionTickerY, kOptionTickerLayer, 128);
}
