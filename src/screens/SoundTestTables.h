// What the option screen's sound setting offers to hear: the music test's tunes, the effect
// test's samples and the voice test's sets of character samples.
#pragma once

enum {
    kBgmTestTuneCount = 15,
    kSeTestCount = 46,
    kVoiceTestSetCount = 21,
    kVoiceTestMaxSamples = 21,
};

// Tune shown as "00".."14" -> music id.
extern const int kBgmTestTunes[kBgmTestTuneCount];
// Effect shown as "00".."45" -> sample name.
extern const char* const kSeTestNames[kSeTestCount];

struct VoiceTestSet {
    const char* label;                          // shown under CHARACTER
    const char* samples[kVoiceTestMaxSamples];  // null after the last
};
extern const VoiceTestSet kVoiceTestSets[kVoiceTestSetCount];
// How many samples the set has; 0 for a set outside the table.
int VoiceTestSampleCount(int set);
