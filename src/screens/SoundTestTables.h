// What the option screen's sound setting offers to hear: the music test's tunes, the effect
// test's samples and the voice test's sets of character samples.
#pragma once

#include <span>

#include "src/base/SoundFrontEnd.h"

enum {
    kBgmTestTuneCount = 15,
    kSeTestCount = kSeGameBankCount - 1,
    kVoiceTestSetCount = 21,
};

// Tune shown as "00".."14" -> music id.
extern const int kBgmTestTunes[kBgmTestTuneCount];
// Effect shown as "00".."45" -> sample name: the game bank from its id 1 on (id 0 is a second
// "Hassha").
std::span<const char* const, kSeTestCount> SeTestNames();

// The voice test's sets: 0-9 the characters' voices (the pair's first figure in 4), 10 the pair's
// second figure, 11-20 the characters' effects, each in the order the match loads them. A set
// outside the table has the label "" and no samples.
const char* VoiceTestLabel(int set);
std::span<const char* const> VoiceTestSamples(int set);
int VoiceTestSampleCount(int set);
