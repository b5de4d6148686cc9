// MPEG audio decoder: MPEG-1 and MPEG-2 low-sampling-rate audio, Layers I, II and III, decoded one
// whole frame at a time into interleaved signed 16-bit PCM at the stream's own rate and channel
// count. Plain buffers in and out: no I/O, no allocation, tables built once per process.
//
// One decoder state per process: one stream is decoded at a time and no two calls may overlap.
// Every frame is taken to have the first header's bit rate and sample rate (constant bit rate);
// subband 31 is never decoded, and low-sampling-rate Layer III keeps only the lines below its
// last scale-factor band.
#pragma once

#include <cstdint>

// A frame header, unpacked. Also stored, in this field order as 14 little-endian int32, inside
// the headers of NP30 music streams.
struct MpaHeader {
    int32_t id;               // 1 MPEG-1, 0 MPEG-2 low sampling rates
    int32_t layerCode;        // 3 Layer I, 2 Layer II, 1 Layer III, 0 reserved
    int32_t protectionBit;    // 0: a 16-bit CRC follows the header (skipped, not checked)
    int32_t bitRateIndex;     // 0-15
    int32_t sampleRateIndex;  // 0-3
    int32_t paddingBit;
    int32_t privateBit;
    int32_t mode;           // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    int32_t modeExtension;  // joint-stereo bound (Layers I, II) or intensity/M-S flags (Layer III)
    int32_t rightsBit;
    int32_t homeBit;
    int32_t emphasis;      // not applied
    int32_t bitRateKbps;   // 0 for free format and the forbidden index 15
    int32_t sampleRateHz;  // 0 for the reserved index 3
};
static_assert(sizeof(MpaHeader) == 56);

// What a stream decodes to; also stored, as 6 little-endian int32, inside NP30 headers.
struct MpaOutputInfo {
    int32_t channels;
    int32_t bitsPerSample;  // 16
    int32_t sampleRate;
    int32_t frameBytes;        // an unpadded frame
    int32_t inputBufferBytes;  // the longest frame
    int32_t pcmBytesPerFrame;
};
static_assert(sizeof(MpaOutputInfo) == 24);

struct MpaFrameResult {
    int32_t consumed;  // input bytes of the frame; 0 when the input holds no frame
    int32_t pcmBytes;  // always pcmBytesPerFrame after a frame
};

// Builds the constant tables; calls after the first change nothing.
void MpaInit();

// Finds the first decodable frame header in the buffer (a 12-bit sync with a valid layer, bit
// rate and sample rate); 1 and its offset, or 0 with offset 0.
int MpaFindHeader(const uint8_t* data, int32_t length, MpaHeader* header, int32_t* syncOffset);

// 1 and the record filled, or 0 (record untouched) for a header that cannot be decoded:
// reserved layer, free format, forbidden bit rate, reserved sample rate, fields out of range or
// rates that disagree with their indices.
int MpaGetOutputInfo(const MpaHeader& header, MpaOutputInfo* info);

// Makes the header's stream current and clears everything carried from frame to frame. 0 when
// the stream cannot be decoded (also a Layer II bit rate that its mode does not allow); the
// previous stream then stays current.
int MpaStartStream(const MpaHeader& header);

// Decodes the frame that starts at `frame` into `pcm` (pcmBytesPerFrame bytes). The input must
// hold inputBufferBytes + 1 readable bytes from `frame`. Returns (0, 0) and changes nothing when
// the input does not start with a sync, or when the frame's channel count cannot be decoded in
// the stream's layout (Layers I and II).
MpaFrameResult MpaDecodeFrame(const uint8_t* frame, int16_t* pcm);
