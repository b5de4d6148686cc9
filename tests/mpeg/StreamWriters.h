// Writers of small valid MPEG audio streams for the tests: random but well-formed frames of
// Layers I and II, and Layer III frames that use what common encoders never emit (mixed blocks,
// every block type and Huffman table, intensity stereo, the main-data reservoir). Each writer
// keeps to the part of the band that this decoder decodes unless told otherwise, so that a
// reference decoder must agree with it.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace mpatest {

struct L12Options {
    int layer = 2;  // 1 or 2
    int id = 1;     // 1 MPEG-1, 0 low sampling rates
    int bitRateIndex = 10;
    int sampleRateIndex = 0;
    int mode = 0;
    int modeExtension = 0;
    bool cycleModeExtension = false;  // joint stereo: modeExtension = frame number mod 4
    bool crc = false;
    int padEvery = 0;               // pad every n-th frame (and set its padding bit); 0 never
    bool unflaggedPadding = false;  // Layer II: every frame one byte longer, padding bit clear
    double density = 0.7;           // share of entries that get an allocation
    // Layer I: subband 31 carries an allocation and data; false writes the same frames with
    // subband 31 unallocated and its bits left out.
    bool topSubband = true;
};

struct L12Coverage {
    std::set<std::pair<int, int>> subbandAlloc;  // (subband, allocation value) written
    std::set<int> scfsi;
    std::set<int> modeExtensions;
};

std::vector<uint8_t> WriteL12Stream(const L12Options& options, int frames, uint32_t seed,
                                    L12Coverage* coverage = nullptr);

struct L3Options {
    int id = 1;
    int bitRateIndex = 9;
    int sampleRateIndex = 0;
    int mode = 1;
    int modeExtension = 0;
    bool cycleModeExtension = false;
    bool crc = false;
    int padEvery = 0;
    bool blockSwitching = true;  // start, short, stop and mixed blocks besides long ones
    bool unusualMixed = true;    // also the mixed flag on start and stop blocks
    // Stored main data per frame as a share of the frame's room: below 1 fills the reservoir,
    // which later frames use through main_data_begin.
    double fill = 0.8;
};

struct L3Coverage {
    std::set<int> tables;      // table_select values with coded pairs
    std::set<int> blockTypes;  // 0-3, and 4 for mixed blocks
    std::set<int> count1Tables;
    std::set<int> modeExtensions;
    int maxMainDataBegin = 0;
    int scfsiUsed = 0;
    int preflagUsed = 0;
    int intensityGranules = 0;  // right-channel granules with intensity positions
    int linbitsValues = 0;      // escapes beyond 15
};

std::vector<uint8_t> WriteL3Stream(const L3Options& options, int frames, uint32_t seed,
                                   L3Coverage* coverage = nullptr);

}  // namespace mpatest
