// What the option screen's sound setting offers to hear: the music test's tunes, the effect
// test's samples and the voice test's sets of character samples.
#pragma once

#include <span>

enum {
    kBgmTestTuneCount = 15,
    kSeTestCount = 46,
    kVoiceTestSetCount = 21,
};

// Tune shown as "00".."14" -> music id.
extern const int kBgmTestTunes[kBgmTestTuneCount];
// Effect shown as "00".."45" -> sample name.
extern const char* const kSeTestNames[kSeTestCount];

// The voice test's sets: 0-9 the characters' voices (the pair's first figure in 4), 10 the pair's
// second figure, 11-20 the characters' effects, each in the order the match loads them. A set
// outside the table has the label "" and no samples.
const char* VoiceTestLabel(int set);
std::span<const char* const> VoiceTestSamples(int set);
int VoiceTestSampleCount(int set);
