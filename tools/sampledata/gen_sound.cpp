// Sound effects ("<name>.sed" in Plink.kez) and music ("<name>.bgm" in PlinkBGM.kez), made of
// tones, sweeps and noise: every effect sounds different from the others, and every piece of
// music has a tune of its own, so a listener can tell which one plays.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/plat_audio_format.h"
#include "src/base/SoundFrontEnd.h"
#include "tools/kezpack/KezPackArchive.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SoundEntries.h"

namespace {

using sampledata::AppendLittleEndian32;
using sampledata::AppendSamples;
using sampledata::kSoundRate;
constexpr double kPi = 3.14159265358979323846;

// One effect: a tone gliding from one pitch to another under a decaying envelope, with noise
// mixed in and optionally repeated.
struct Effect {
    double startHz;
    double endHz;
    int milliseconds;
    double noise;  // 0 pure tone, 1 pure noise
    int repeats;   // the tone sounds this many times within the duration
    bool square;
};

// Small, fixed noise so the archives come out the same on every run.
struct Noise {
    uint32_t state = 0x1234567u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<int32_t>(state) / 2147483648.0;
    }
};

std::vector<int16_t> Render(const Effect& e) {
    uint32_t frames = kSoundRate * static_cast<uint32_t>(e.milliseconds) / 1000;
    uint32_t part = frames / static_cast<uint32_t>(e.repeats);
    std::vector<int16_t> out(frames);
    Noise noise;
    double phase = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i % part) / part;
        double hz = e.startHz + (e.endHz - e.startHz) * t;
        phase += 2 * kPi * hz / kSoundRate;
        double tone = e.square ? (std::sin(phase) >= 0 ? 0.6 : -0.6) : std::sin(phase);
        double envelope = std::min(1.0, t * 40) * (1 - t) * (1 - t);
        double v = ((1 - e.noise) * tone + e.noise * noise.Next()) * envelope;
        out[i] = static_cast<int16_t>(std::lround(v * 12000));
    }
    return out;
}

// "BGM0", the format, two unused bytes, the data size, the 16-bit stereo data.
std::vector<uint8_t> BgmEntry(const std::vector<int16_t>& stereo) {
    std::vector<uint8_t> out = {'B', 'G', 'M', '0'};
    out.resize(4 + plat::kWaveFormatBytes + 2);
    plat::WriteWaveFormat(plat::PcmWaveFormat(kSoundRate, 2, 16), out.data() + 4);
    AppendLittleEndian32(out, static_cast<uint32_t>(stereo.size() * 2));
    AppendSamples(out, stereo);
    return out;
}

// Effects whose names say what they are heard as; every other gets a sound derived from its name.
struct NamedEffect {
    const char* name;
    Effect effect;
};
const NamedEffect kNamedEffects[] = {
    {"Hassha", {300, 1400, 140, 0.1, 1, false}},     // a shot leaves the launcher
    {"SHOUMETU1", {1800, 2400, 90, 0.2, 1, false}},  // bubbles pop
    {"SHOUMETU2", {2200, 3000, 110, 0.3, 2, false}},
    {"Rakka1", {900, 200, 350, 0.1, 1, false}},  // bubbles drop
    {"Rakka2", {700, 150, 450, 0.2, 1, false}},
    {"Carsol", {1500, 1500, 40, 0.0, 1, true}},  // menu cursor
    {"Kettei", {800, 1600, 160, 0.0, 2, true}},  // menu decide
    {"Cancel", {1200, 500, 160, 0.0, 1, true}},  // menu cancel
    {"Ready", {440, 440, 500, 0.0, 2, false}},
    {"Go", {660, 990, 400, 0.0, 1, true}},
    {"Out", {400, 120, 700, 0.3, 1, false}},
    {"Clear", {520, 1560, 900, 0.0, 3, false}},
    {"M_idou", {600, 650, 60, 0.0, 1, true}},  // the launcher moves
    {"Rainbow", {400, 2400, 800, 0.0, 4, false}},
    {"Cpu_door", {200, 80, 600, 0.7, 1, false}},
};

Effect DerivedEffect(const std::string& name) {
    const uint32_t h = sampledata::NameHash(name);
    double start = 250 + h % 1500;
    double end = start * (0.5 + (h >> 11) % 16 / 8.0);
    return Effect{start,
                  end,
                  120 + static_cast<int>((h >> 15) % 400),
                  (h >> 20) % 4 / 6.0,
                  1 + static_cast<int>((h >> 24) % 3),
                  ((h >> 28) & 1) != 0};
}

// A piece of music: eight notes of a pentatonic tune with a bass an octave and a fifth below,
// the tune a little to the left and the bass a little to the right. It loops without a seam.
std::vector<int16_t> Tune(int piece) {
    static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    constexpr uint32_t kNoteFrames = kSoundRate * 3 / 8;
    constexpr int kNotes = 8;
    std::vector<int16_t> out(size_t{2} * kNoteFrames * kNotes);
    uint32_t seed = 7u + static_cast<uint32_t>(piece) * 2654435761u;
    double root = 196.0 * std::pow(2.0, (piece % 7) / 12.0);
    for (int n = 0; n < kNotes; ++n) {
        seed = seed * 1103515245u + 12345u;
        double hz = root * std::pow(2.0, kScale[(seed >> 16) % 8] / 12.0);
        double bassHz = root / 3;
        for (uint32_t i = 0; i < kNoteFrames; ++i) {
            double t = static_cast<double>(i) / kSoundRate;
            double env = std::min(1.0, i / 200.0) * std::exp(-3.0 * t);
            double tune = std::sin(2 * kPi * hz * t) * env;
            double bass = std::sin(2 * kPi * bassHz * t) * std::min(1.0, (kNoteFrames - i) / 200.0);
            size_t at = 2 * (static_cast<size_t>(n) * kNoteFrames + i);
            out[at] = static_cast<int16_t>(std::lround(7000 * tune + 2500 * bass));
            out[at + 1] = static_cast<int16_t>(std::lround(5000 * tune + 4000 * bass));
        }
    }
    return out;
}

// "Best" once more as MPEG audio (Layer III at 22050 Hz, the low-rate kind), so that the MPEG
// reader can be played from the sample data too. Debian's encoder makes it; without it the
// data set cannot be made, which names the package to install.
bool EncodeMp3(const std::vector<int16_t>& stereo, std::vector<uint8_t>* mp3, std::string* error) {
    std::random_device random;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plinkaroo-sound-" + std::to_string(random()));
    std::error_code ec;
    if (!std::filesystem::create_directory(dir, ec)) {
        *error = dir.string() + ": " + ec.message();
        return false;
    }
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F'};
    uint32_t dataBytes = static_cast<uint32_t>(stereo.size() * 2);
    AppendLittleEndian32(wav, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
    AppendLittleEndian32(wav, 16);
    size_t at = wav.size();
    wav.resize(at + 16);
    plat::WriteWaveFormat(plat::PcmWaveFormat(kSoundRate, 2, 16), wav.data() + at);  // the first 16 bytes
    for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
    AppendLittleEndian32(wav, dataBytes);
    AppendSamples(wav, stereo);

    std::string in = (dir / "in.wav").string(), out = (dir / "out.mp3").string();
    bool ok = kezpack::WriteFileReplacing(in, wav, error);
    if (ok && (in.find('\'') != std::string::npos || out.find('\'') != std::string::npos)) {
        *error = "the temporary directory " + dir.string() + " has a quote in its name";
        ok = false;
    }
    if (ok) {
        // -t: no encoder information frame, which would play as a frame of silence.
        std::string command = "lame --quiet -t -b 64 '" + in + "' '" + out + "'";
        int status = std::system(command.c_str());
        if (status != 0) {
            *error = "\"" + command + "\" failed (status " + std::to_string(status) +
                     "); install Debian's lame package";
            ok = false;
        }
    }
    if (ok) ok = kezpack::ReadWholeFile(out, mp3, error);
    std::filesystem::remove_all(dir, ec);
    return ok;
}

Effect EffectOf(const std::string& name) {
    for (const NamedEffect& e : kNamedEffects)
        if (name == e.name) return e.effect;
    return DerivedEffect(name);
}

void GenerateSound(sampledata::SampleSet& set) {
    // The bank names some entries twice; each is stored once.
    std::set<std::string> effects(g_seGameBank, g_seGameBank + kSeGameBankCount);
    effects.insert(std::begin(sampledata::kFrontEndSamples), std::end(sampledata::kFrontEndSamples));
    for (const std::string& name : effects)
        set.AddData(name + ".sed", sampledata::SedEntry(Render(EffectOf(name))));
    for (int i = 0; i < kBgmCount; ++i) set.AddMusic(std::string(g_bgmNames[i]) + ".bgm", BgmEntry(Tune(i)));
    std::vector<uint8_t> mp3;
    std::string error;
    if (EncodeMp3(Tune(kBgmBest), &mp3, &error))
        set.AddMusic("Best.mp3", std::move(mp3));
    else
        set.Fail("Best.mp3: " + error);
}

const sampledata::Registrar kSound("sound", GenerateSound);

}  // namespace
