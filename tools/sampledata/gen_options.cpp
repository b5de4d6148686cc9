// The option screen's voice test: every character sample it can play ("<name>.sed" in
// Plink.kez), each a short voiced babble of its own pitch and vowels, so a listener hears that a
// different sample plays. The samples the sound front end loads by itself (the game bank, the
// special effects and the name voices) are the sound generator's.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "src/base/SoundFrontEnd.h"
#include "src/screens/SoundTestTables.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SoundEntries.h"

namespace {

using sampledata::kSoundRate;
constexpr double kPi = 3.14159265358979323846;

// Syllables of a buzzing voice: harmonics of a gliding pitch weighted by two vowel formants.
std::vector<int16_t> Babble(const std::string& name) {
    static const double kFormants[5][2] = {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {300, 870}};
    const uint32_t h = sampledata::NameHash(name);
    const double pitch = 140 + h % 160;
    const int syllables = 1 + static_cast<int>((h >> 8) % 4);
    const uint32_t syllableFrames = kSoundRate * (110 + (h >> 12) % 90) / 1000;
    std::vector<int16_t> out(static_cast<size_t>(syllableFrames) * static_cast<size_t>(syllables));
    double phase = 0;
    for (int s = 0; s < syllables; ++s) {
        // The vowel's weights of the harmonics, taken at the syllable's middle pitch.
        const double* f = kFormants[(h >> (16 + 3 * s)) % 5];
        std::vector<double> weights;
        for (int k = 1; k * pitch < 3500; ++k) {
            const double hz = k * pitch;
            weights.push_back((std::exp(-std::pow((hz - f[0]) / 250, 2)) +
                               0.5 * std::exp(-std::pow((hz - f[1]) / 350, 2))) /
                              k);
        }
        for (uint32_t i = 0; i < syllableFrames; ++i) {
            const double t = static_cast<double>(i) / syllableFrames;
            phase += 2 * kPi * pitch * (1.1 - 0.2 * t) / kSoundRate;
            double v = 0;
            for (size_t k = 0; k < weights.size(); ++k)
                v += weights[k] * std::sin(static_cast<double>(k + 1) * phase);
            out[static_cast<size_t>(s) * syllableFrames + i] =
                static_cast<int16_t>(std::lround(9000 * std::sin(kPi * t) * v));
        }
    }
    return out;
}

void GenerateOptions(sampledata::SampleSet& set) {
    std::set<std::string> theirs(g_seGameBank, g_seGameBank + kSeGameBankCount);
    theirs.insert(std::begin(sampledata::kFrontEndSamples), std::end(sampledata::kFrontEndSamples));
    std::set<std::string> voices;  // some sets name a sample twice
    for (int s = 0; s < kVoiceTestSetCount; ++s)
        for (const char* name : VoiceTestSamples(s)) voices.insert(name);
    for (const std::string& name : voices)
        if (!theirs.count(name)) set.AddData(name + ".sed", sampledata::SedEntry(Babble(name)));
}

const sampledata::Registrar kOptions("options", GenerateOptions);

}  // namespace
