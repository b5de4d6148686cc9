/*
 * Turns the numbers picked in the three sound tests into something playable: a music id, a sample
 * name or a list of a character's samples. The voice test goes through a table of label, sound set
 * and part, and its lookups share one range check. The count is taken from the sample list itself,
 * so the two cannot disagree.
 */
#include "src/screens/SoundTestTables.h"

#include "src/play/CharacterArt.h"

// Holds each id from 0 to 14 once; "03", for example, plays id 6.
const int kBgmTestTunes[kBgmTestTuneCount] = {4, 11, 12, 6, 7, 8, 13, 14, 1, 3, 2, 10, 9, 0, 5};

std::span<const char* const, kSeTestCount> SeTestNames() {
    // Index i is bank id i + 1, so the last index, kSeTestCount - 1, reaches the bank's last
    // entry.
    return std::span<const char* const, kSeTestCount>(g_seGameBank + 1, kSeTestCount);
}

namespace {

// What of a character's sound set a voice-test set plays.
enum class SetPart { kVoices, kPartnerVoices, kEffects };
struct VoiceTestSet {
    const char* label;
    int soundSet;
    SetPart part;
};
constexpr VoiceTestSet kVoiceTestSets[kVoiceTestSetCount] = {
    {"DUV VOICE", 0, SetPart::kVoices},         {"PELLO VOICE", 1, SetPart::kVoices},
    {"OKKU VOICE", 2, SetPart::kVoices},        {"GLOMPER VOICE", 3, SetPart::kVoices},
    {"NIB VOICE", 4, SetPart::kVoices},         {"SNOOK VOICE", 5, SetPart::kVoices},
    {"ZEEP VOICE", 6, SetPart::kVoices},        {"DAME Q VOICE", 7, SetPart::kVoices},
    {"TIBBOLO VOICE", 8, SetPart::kVoices},     {"ROLPH VOICE", 9, SetPart::kVoices},
    {"ZOFF VOICE", 4, SetPart::kPartnerVoices}, {"DUV SE", 0, SetPart::kEffects},
    {"PELLO SE", 1, SetPart::kEffects},         {"OKKU SE", 2, SetPart::kEffects},
    {"GLOMPER SE", 3, SetPart::kEffects},       {"NIB SE", 4, SetPart::kEffects},
    {"SNOOK SE", 5, SetPart::kEffects},         {"ZEEP SE", 6, SetPart::kEffects},
    {"DAME Q SE", 7, SetPart::kEffects},        {"TIBBOLO SE", 8, SetPart::kEffects},
    {"ROLPH SE", 9, SetPart::kEffects},
};

bool IsVoiceTestSet(int set) {
    return set >= 0 && set < kVoiceTestSetCount;
}

}  // namespace

const char* VoiceTestLabel(int set) {
    return IsVoiceTestSet(set) ? kVoiceTestSets[set].label : "";
}

// Set 10 gives the partner voices of sound set 4, and set 11 the effects of sound set 0.
std::span<const char* const> VoiceTestSamples(int set) {
    if (!IsVoiceTestSet(set)) return {};
    const CharacterSoundSet& sounds = SoundSetAt(kVoiceTestSets[set].soundSet);
    switch (kVoiceTestSets[set].part) {
        case SetPart::kVoices:
            return sounds.voices;
        case SetPart::kPartnerVoices:
            return sounds.partnerVoices;
        case SetPart::kEffects:
            break;
    }
    return sounds.effects;
}

int VoiceTestSampleCount(int set) {
    return static_cast<int>(VoiceTestSamples(set).size());
}
