// The sound entries of the sample data: ".sed" samples in the layout the sound player reads, the
// byte writers they share with the music, and the samples the sound front end loads by itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

inline constexpr uint32_t kSoundRate = 22050;

// Asked for by the sound front end's own loaders besides its game bank: the two special effects
// and the voices of the name entry.
inline constexpr const char* kFrontEndSamples[] = {"Se_07",  "Pel_01", "Name_0", "Name_1",
                                                   "Name_2", "Name_3", "Name_4", "Name_5",
                                                   "Name_6", "Name_7", "Name_8", "Name_9"};

// A fixed hash of a name, so that each name gets a sound of its own on every run.
uint32_t NameHash(const std::string& name);

void AppendLittleEndian32(std::vector<uint8_t>& out, uint32_t value);
// 16-bit samples, little-endian.
void AppendSamples(std::vector<uint8_t>& out, const std::vector<int16_t>& samples);

// "SE", the format, the data size, the 16-bit mono data at kSoundRate.
std::vector<uint8_t> SedEntry(const std::vector<int16_t>& mono);

}  // namespace sampledata
