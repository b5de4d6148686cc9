/*
 * Turns a compressed MPEG audio source into a continuous run of PCM bytes. Open finds the first
 * frame header and passes its description to Begin, which sizes the buffers and calls Reset to
 * start the decoder at the first frame. Read then refills the input buffer, decodes one frame into
 * the PCM buffer and copies from there, keeping the leftovers of both buffers for the next call.
 * Derived readers can do their own header parsing and enter at Begin.
 */
#include "kezlib/CMp3File.h"

#include <cstring>

namespace {

constexpr const char* kSource = "kezlib\\CMp3File";

}  // namespace

CMp3File::CMp3File() {
    MpaInit();
}

int CMp3File::Open(const char* name) {
    Close();
    if (!OpenSource(name)) {
        ReportFile("ファイル[%s]が開けない\n", name, kSource, __LINE__);
        return 0;
    }
    uint8_t probe[kProbeBytes];
    MpaHeader header{};
    MpaOutputInfo info{};
    int32_t offset = 0;
    // The probe must be filled completely, so a source shorter than 1024 bytes is rejected even if
    // it holds a valid frame.
    if (ReadSource(probe, kProbeBytes) != kProbeBytes ||
        !MpaFindHeader(probe, static_cast<int32_t>(kProbeBytes), &header, &offset) ||
        !MpaGetOutputInfo(header, &info)) {
        ReportFile("ファイル[%s]は MPEG オーディオじゃない\n", name, kSource, __LINE__);
        Close();
        return 0;
    }
    const WAVEFORMATEX format =
        plat::PcmWaveFormat(static_cast<uint32_t>(info.sampleRate), static_cast<uint16_t>(info.channels),
                            static_cast<uint16_t>(info.bitsPerSample));
    return Begin(header, info, format, static_cast<uint32_t>(offset));
}

int CMp3File::Begin(const MpaHeader& header, const MpaOutputInfo& info, const WAVEFORMATEX& format,
                    uint32_t dataStart) {
    header_ = header;
    info_ = info;
    format_ = format;
    dataStart_ = dataStart;
    size_ = SourceSize();
    // The extra byte leaves room for the first byte of the following frame when the current one
    // fills the decoder's whole input size; RestoreFrameStarts can only reach that byte if it is
    // held.
    inputSize_ = static_cast<uint32_t>(info.inputBufferBytes) + 1;
    pcmSize_ = static_cast<uint32_t>(info.pcmBytesPerFrame);
    if (!input_.Alloc(inputSize_) || !pcm_.Alloc(pcmSize_) || !Reset()) {
        Close();
        return 0;
    }
    return 1;
}

void CMp3File::Close() {
    CloseSource();
    input_.Free();
    pcm_.Free();
    inputSize_ = pcmSize_ = 0;
    held_ = inputCursor_ = pending_ = pcmCursor_ = 0;
    inputEnded_ = true;
}

int CMp3File::Reset() {
    held_ = inputCursor_ = pending_ = pcmCursor_ = 0;
    // Marked as ended until everything below succeeds, so after a failed rewind Read finds no
    // input and delivers 0 bytes.
    inputEnded_ = true;
    framePrepared_ = false;
    if (!IsSourceOpen() || !input_.Get() || !SeekSource(dataStart_) || !MpaStartStream(header_)) return 0;
    inputEnded_ = false;
    return 1;
}

int CMp3File::Seek(uint32_t /*position*/) {
    return 0;
}

uint32_t CMp3File::Read(void* buffer, uint32_t n) {
    auto* out = static_cast<uint8_t*>(buffer);
    auto* input = static_cast<uint8_t*>(input_.Get());
    if (!input || !out) return 0;
    const auto* pcm = static_cast<const uint8_t*>(pcm_.Get());
    uint32_t delivered = 0;
    // Each pass empties the PCM buffer and decodes one more frame. With 4608-byte frames and n =
    // 10000, two frames are copied whole (9216 bytes), the third supplies the last 784 and 3824
    // stay pending. delivered never exceeds n, so the subtraction cannot wrap.
    while (pending_ < n - delivered) {
        std::memcpy(out + delivered, pcm + pcmCursor_, pending_);
        delivered += pending_;
        pending_ = 0;
        if (inputEnded_ && held_ == 0) return delivered;
        // Moves the undecoded rest to the front; the regions may overlap. A next-frame byte that
        // was already restored moves along with it.
        std::memmove(input, input + inputCursor_, held_);
        inputCursor_ = 0;
        if (!inputEnded_) {
            const uint32_t want = inputSize_ - held_;
            const uint32_t got = ReadSource(input + held_, want);
            // A short read ends only the refilling; frames still held are decoded in later passes.
            if (got < want) inputEnded_ = true;
            held_ += got;
        }
        // A frame cut short by the end of the data reads zeros, never bytes of the frame before.
        std::memset(input + held_, 0, inputSize_ - held_);
        const uint32_t restoredNext = RestoreFrameStarts(input);
        const MpaFrameResult r = MpaDecodeFrame(input, reinterpret_cast<int16_t*>(pcm_.Get()));
        if (r.consumed <= 0) {
            // Whatever follows the last frame (a tag, damage) ends the stream.
            inputEnded_ = true;
            held_ = 0;
            return delivered;
        }
        // The zero padding can let the decoder consume more than was held, so the drop is limited
        // to keep held_ from going below zero.
        const uint32_t drop =
            static_cast<uint32_t>(r.consumed) < held_ ? static_cast<uint32_t>(r.consumed) : held_;
        inputCursor_ = drop;
        held_ -= drop;
        // Inverting twice would undo the repair, so the next pass skips its first byte only if the
        // decoder stopped exactly at the restored one.
        framePrepared_ = restoredNext != 0 && static_cast<uint32_t>(r.consumed) == restoredNext;
        pending_ = static_cast<uint32_t>(r.pcmBytes);
        pcmCursor_ = 0;
    }
    const uint32_t rest = n - delivered;
    std::memcpy(out + delivered, pcm + pcmCursor_, rest);
    pcmCursor_ += rest;
    pending_ -= rest;
    return n;
}

// Inverted frame starts are put right before decoding: the held frame's own, and the next
// frame's, which Layer II looks at to tell whether the frame ends in a padding byte. Returns the
// offset of the next frame's start when it was restored, else 0.
uint32_t CMp3File::RestoreFrameStarts(uint8_t* input) {
    if (!FramesStartInverted() || held_ == 0) return 0;
    if (!framePrepared_) input[0] = static_cast<uint8_t>(~input[0]);
    framePrepared_ = true;
    if (held_ < 4 || input[0] != 0xFF) return 0;
    // The padding bit sits in the third header byte. Layer code 3 is Layer I, whose padding slot
    // is 4 bytes: 416 becomes 420 there, while 417 becomes 418 in the other layers.
    const uint32_t padding = (input[2] >> 1) & 1;
    const uint32_t next =
        static_cast<uint32_t>(info_.frameBytes) + padding * (header_.layerCode == 3 ? 4 : 1);
    if (next >= held_) return 0;
    input[next] = static_cast<uint8_t>(~input[next]);
    return next;
}

WAVEFORMATEX* CMp3File::GetFormat(WAVEFORMATEX* format) {
    if (format) *format = format_;
    return format;
}
