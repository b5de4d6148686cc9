// The decoder's entry points: header search, output description, stream start and frame dispatch.
#include "mpegaudio/MpaDecoder.h"

#include <cstring>
#include <mutex>

#include "mpegaudio/MpaInternal.h"
#include "mpegaudio/MpaProbe.h"

// The one decoder state of the process: MpaStartStream sets it up and each frame updates it, so
// starting another stream replaces the current one.
MpaDecoderState g_mpa;
int g_mpaLsfSlot;
MpaConstTables g_mpaTables;

namespace {

// Splits the four header bytes into fields without judging them; IsDecodable does that. For FF FB
// 90 00 it gives id 1, layer code 1 (Layer III), protection bit 1, bit rate index 9 and sample
// rate index 0.
void UnpackHeader(const uint8_t* p, MpaHeader* h) {
    h->id = (p[1] >> 3) & 1;
    h->layerCode = (p[1] >> 1) & 3;
    h->protectionBit = p[1] & 1;
    h->bitRateIndex = p[2] >> 4;
    h->sampleRateIndex = (p[2] >> 2) & 3;
    h->paddingBit = (p[2] >> 1) & 1;
    h->privateBit = p[2] & 1;
    h->mode = p[3] >> 6;
    h->modeExtension = (p[3] >> 4) & 3;
    h->rightsBit = (p[3] >> 3) & 1;
    h->homeBit = (p[3] >> 2) & 1;
    h->emphasis = p[3] & 3;
    // Layer codes 3, 2 and 1 pick rows 0, 1 and 2; code 0 names no layer and gets a rate of 0.
    h->bitRateKbps = h->layerCode == 0 ? 0 : kMpaBitRateKbps[1 - h->id][3 - h->layerCode][h->bitRateIndex];
    h->sampleRateHz = kMpaSampleRateHz[1 - h->id][h->sampleRateIndex];
}

bool InRange(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// Headers also arrive as stored records (NP30), so every field that indexes a table or sizes a
// frame is checked, and the rates must be the ones their indices name.
bool IsDecodable(const MpaHeader& h) {
    if (!InRange(h.id, 0, 1) || !InRange(h.layerCode, 1, 3) || !InRange(h.protectionBit, 0, 1) ||
        !InRange(h.bitRateIndex, 1, 14) || !InRange(h.sampleRateIndex, 0, 2) ||
        !InRange(h.paddingBit, 0, 1) || !InRange(h.mode, 0, 3) || !InRange(h.modeExtension, 0, 3)) {
        return false;
    }
    // Must follow the range checks, because the fields are used as table indices here.
    return h.bitRateKbps == kMpaBitRateKbps[1 - h.id][3 - h.layerCode][h.bitRateIndex] &&
           h.sampleRateHz == kMpaSampleRateHz[1 - h.id][h.sampleRateIndex];
}

// Twelve set bits make a sync: FF FB passes, FF E3 does not.
bool IsSync(const uint8_t* p) {
    return p[0] == 0xFF && (p[1] & 0xF0) == 0xF0;
}

}  // namespace

void MpaInit() {
    static std::once_flag built;
    // Threads that arrive during the first call wait until the tables are complete; later calls do
    // nothing.
    std::call_once(built, [] {
        L1InitTables();
        L2InitTables();
        L3InitTables();
        SynthInitDctTables();
        SynthInitWindow();
    });
}

// Takes the first decodable header. A miss also sets the offset to 0, so only the return value
// tells it from a hit at offset 0.
int MpaFindHeader(const uint8_t* data, int32_t length, MpaHeader* header, int32_t* syncOffset) {
    *syncOffset = 0;
    for (int32_t i = 0; i + 4 <= length; ++i) {
        if (!IsSync(data + i)) continue;
        MpaHeader h;
        UnpackHeader(data + i, &h);
        // A free-format or reserved header, or a sync-like pattern inside other data: keep looking.
        if (!IsDecodable(h)) continue;
        *header = h;
        *syncOffset = i;
        return 1;
    }
    return 0;
}

int MpaGetOutputInfo(const MpaHeader& header, MpaOutputInfo* info) {
    if (!IsDecodable(header)) return 0;
    const int32_t kbps = header.bitRateKbps;
    const int32_t hz = header.sampleRateHz;
    MpaOutputInfo out;
    out.channels = header.mode == 3 ? 1 : 2;
    out.bitsPerSample = 16;
    out.sampleRate = hz;
    int32_t samples;
    if (header.layerCode == 3) {
        out.frameBytes = (12000 * kbps / hz) * 4;
        out.inputBufferBytes = out.frameBytes + 4;
        samples = 384;
    } else {
        // 128 kbps at 44100 Hz gives 417 bytes; a padded frame has one more.
        out.frameBytes = 144000 * kbps / hz;
        samples = 1152;
        // Layer III with id 0 carries half the samples in half the bytes: 64 kbps at 22050 Hz
        // gives 417 / 2 = 208.
        if (header.layerCode == 1 && header.id == 0) {
            out.frameBytes /= 2;
            samples = 576;
        }
        out.inputBufferBytes = out.frameBytes + 1;
    }
    out.pcmBytesPerFrame = samples * out.channels * 2;
    *info = out;
    return 1;
}

int MpaStartStream(const MpaHeader& header) {
    MpaOutputInfo info;
    if (!MpaGetOutputInfo(header, &info)) return 0;
    // The layers' start routines take no arguments, so the new header goes into g_mpa before the
    // call, and the old one is kept in case the layer refuses.
    const MpaHeader oldHeader = g_mpa.header;
    const MpaOutputInfo oldInfo = g_mpa.info;
    g_mpa.header = header;
    g_mpa.info = info;
    MpaFrameRoutine routine = nullptr;
    switch (header.layerCode) {
        case 1:
            if (L3StartStream()) routine = header.id == 1 ? L3DecodeFrameMpeg1 : L3DecodeFrameLsf;
            break;
        case 2:
            if (L2StartStream()) routine = L2DecodeFrame;
            break;
        case 3:
            if (L1StartStream()) routine = L1DecodeFrame;
            break;
    }
    if (!routine) {
        // The layers refuse before they change anything, so the previous stream stays whole.
        g_mpa.header = oldHeader;
        g_mpa.info = oldInfo;
        return 0;
    }
    // Reset only once the layer has accepted, so a refused start does not disturb the synthesis of
    // the stream before it.
    SynthReset();
    g_mpa.frameRoutine = routine;
    return 1;
}

MpaFrameResult MpaDecodeFrame(const uint8_t* frame, int16_t* pcm) {
    // Until a stream has been started successfully there is no routine to run.
    if (!g_mpa.frameRoutine) return {0, 0};
    g_mpa.pcmBase = pcm;
    return g_mpa.frameRoutine(frame, pcm);
}

// Refreshes only the fields taken from the frame below; layer, id and rates stay as the stream's
// start set them. Returns the frame's length in bytes, or 0 when the frame is refused.
uint32_t MpaBeginFrame(const uint8_t* frame, bool fixedChannels) {
    if (!IsSync(frame)) return 0;
    MpaHeader& h = g_mpa.header;
    const int mode = frame[3] >> 6;
    // Checked before anything is stored, so a refused frame leaves the state unchanged.
    if (fixedChannels && (mode == 3 ? 1 : 2) != g_mpa.info.channels) return 0;
    h.protectionBit = frame[1] & 1;
    h.paddingBit = (frame[2] >> 1) & 1;
    h.mode = mode;
    h.modeExtension = (frame[3] >> 4) & 3;
    // With frameBytes 417, a padded Layer III frame is 418 bytes long.
    const uint32_t length = g_mpa.info.frameBytes + h.paddingBit * (h.layerCode == 3 ? 4 : 1);
    BitsSetBuffer(g_mpa.bits, frame, length);
    // A protection bit of 0 means a 16-bit CRC follows the 4-byte header, so the frame's data
    // starts at byte 6.
    BitsSetPtr(g_mpa.bits, h.protectionBit ? 4 : 6);
    return length;
}

void MpaSetSynthProbe(double* buffer) {
    // Only the pointer is kept, so the buffer must stay alive while it is set.
    g_mpa.probe = buffer;
}
