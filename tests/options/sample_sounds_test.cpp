// The sound tests' tables against the generated archives: every sample the effect and voice
// tests can load is there, and every tune of the music test is a piece of music that exists.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kezlib/KezArc.h"
#include "src/base/SoundFrontEnd.h"
#include "src/screens/SoundTestTables.h"
#include "testkit/Samples.h"
#include "testkit/TempDir.h"

namespace {

std::set<std::string> Names(const char* archive) {
    std::set<std::string> names;
    KezArc arc;
    EXPECT_EQ(arc.Open(archive), 1) << archive;
    for (uint32_t i = 0; i < arc.GetCount(); ++i) names.insert(arc.GetEntry(i)->name);
    return names;
}

TEST(SoundTestSamples, EverySampleAndTuneTheTestsOfferIsInTheSampleData) {
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::CopySamples());
    const std::set<std::string> data = Names("Plink.kez");
    const std::set<std::string> music = Names("PlinkBGM.kez");
    for (const char* name : kSeTestNames) EXPECT_TRUE(data.count(std::string(name) + ".sed")) << name;
    int samples = 0;
    for (int s = 0; s < kVoiceTestSetCount; ++s) {
        const int count = VoiceTestSampleCount(s);
        EXPECT_GE(count, 3) << kVoiceTestSets[s].label;
        for (int i = 0; i < count; ++i, ++samples)
            EXPECT_TRUE(data.count(std::string(kVoiceTestSets[s].samples[i]) + ".sed"))
                << kVoiceTestSets[s].samples[i];
        for (int i = count; i < kVoiceTestMaxSamples; ++i) EXPECT_EQ(kVoiceTestSets[s].samples[i], nullptr);
    }
    EXPECT_EQ(samples, 161);
    std::set<int> tunes(std::begin(kBgmTestTunes), std::end(kBgmTestTunes));
    EXPECT_EQ(tunes.size(), static_cast<size_t>(kBgmCount)) << "each piece once";
    for (int id : kBgmTestTunes) {
        ASSERT_TRUE(id >= 0 && id < kBgmCount);
        EXPECT_TRUE(music.count(std::string(g_bgmNames[id]) + ".bgm")) << id;
    }
}

}  // namespace
