// The sound tests' tables against the generated archives: every sample the effect and voice
// tests can load is there, and every tune of the music test is a piece of music that exists; and
// the voice test against the characters' sound sets.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "kezlib/KezArc.h"
#include "src/base/SoundFrontEnd.h"
#include "src/play/CharacterArt.h"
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
    for (const char* name : SeTestNames()) EXPECT_TRUE(data.count(std::string(name) + ".sed")) << name;
    int samples = 0;
    for (int s = 0; s < kVoiceTestSetCount; ++s) {
        EXPECT_GE(VoiceTestSampleCount(s), 3) << VoiceTestLabel(s);
        for (const char* name : VoiceTestSamples(s)) {
            EXPECT_TRUE(data.count(std::string(name) + ".sed")) << name;
            ++samples;
        }
    }
    EXPECT_EQ(samples, 161);
    std::set<int> tunes(std::begin(kBgmTestTunes), std::end(kBgmTestTunes));
    EXPECT_EQ(tunes.size(), static_cast<size_t>(kBgmCount)) << "each piece once";
    for (int id : kBgmTestTunes) {
        ASSERT_TRUE(id >= 0 && id < kBgmCount);
        EXPECT_TRUE(music.count(std::string(g_bgmNames[id]) + ".bgm")) << id;
    }
}

// The voice test numbers the characters' sets in an order of its own; each character's
// set there is the one the match loads for it.
TEST(SoundTestSamples, EachCharacterIsHeardInTheVoiceTestAsTheMatchLoadsIt) {
    const struct {
        const char* voices;
        const char* effects;
    } kLabels[kCharacterCount] = {
        {"ROLPH VOICE", "ROLPH SE"},     {"OKKU VOICE", "OKKU SE"},       {"SNOOK VOICE", "SNOOK SE"},
        {"DUV VOICE", "DUV SE"},         {"GLOMPER VOICE", "GLOMPER SE"}, {"DAME Q VOICE", "DAME Q SE"},
        {"PELLO VOICE", "PELLO SE"},     {"ZEEP VOICE", "ZEEP SE"},       {"NIB VOICE", "NIB SE"},
        {"TIBBOLO VOICE", "TIBBOLO SE"},
    };
    auto names = [](std::span<const char* const> list) {
        return std::vector<std::string>(list.begin(), list.end());
    };
    auto labelled = [&](const std::string& label) {
        for (int s = 0; s < kVoiceTestSetCount; ++s)
            if (label == VoiceTestLabel(s)) return names(VoiceTestSamples(s));
        ADD_FAILURE() << label;
        return std::vector<std::string>();
    };
    for (int c = 0; c < kCharacterCount; ++c) {
        const CharacterSoundSet& sounds = CharacterSoundsOf(c);
        EXPECT_EQ(labelled(kLabels[c].voices), names(sounds.voices)) << c;
        EXPECT_EQ(labelled(kLabels[c].effects), names(sounds.effects)) << c;
        EXPECT_EQ(sounds.partnerVoices.empty(), c != 8) << c;
    }
    // The pair's second figure has a set of its own there; the match loads it after the first's.
    EXPECT_EQ(labelled("ZOFF VOICE"), names(CharacterSoundsOf(8).partnerVoices));
    EXPECT_EQ(VoiceTestSampleCount(kVoiceTestSetCount), 0);
    EXPECT_STREQ(VoiceTestLabel(-1), "");
}

}  // namespace
