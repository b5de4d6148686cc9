// The plain MPEG audio music stream ("mp3", also Layers I and II): frames from the first header
// within the first 1024 bytes on, decoded one at a time by the MPEG audio decoder. The decoder
// holds one stream for the whole process, so only one MPEG reader may be open at a time.
#pragma once

#include <cstdint>

#include "kezlib/CKezBuffer.h"
#include "kezlib/CKezStreamReader.h"
#include "mpegaudio/MpaDecoder.h"

class CMp3File : public CKezStreamReader {
public:
    static constexpr uint32_t kProbeBytes = 1024;

    CMp3File();
    ~CMp3File() override { Close(); }

    int Open(const char* name) override;
    void Close() override;
    // Exactly n bytes while frames last; at the end of the frames what was delivered.
    uint32_t Read(void* buffer, uint32_t n) override;
    int Rewind() override { return Reset(); }
    // Positioning inside compressed data is not supported: 0.
    int Seek(uint32_t position) override;
    WAVEFORMATEX* GetFormat(WAVEFORMATEX* format) override;

protected:
    // Back to the first frame with a fresh decoder stream and empty buffers; 1/0.
    int Reset();
    // Stored frames begin with their first byte inverted (NP30).
    virtual bool FramesStartInverted() const { return false; }
    // Sets up everything from the stream's records, with the frames from byte dataStart of the
    // source; 1/0 (closed on failure).
    int Begin(const MpaHeader& header, const MpaOutputInfo& info, const WAVEFORMATEX& format,
              uint32_t dataStart);

private:
    uint32_t RestoreFrameStarts(uint8_t* input);

    uint32_t dataStart_ = 0;
    int64_t size_ = 0;
    MpaHeader header_{};
    MpaOutputInfo info_{};
    CKezBuffer input_;
    uint32_t inputSize_ = 0;
    CKezBuffer pcm_;
    uint32_t pcmSize_ = 0;
    uint32_t held_ = 0;  // input bytes held from inputCursor_ on
    uint32_t inputCursor_ = 0;
    uint32_t pending_ = 0;  // decoded bytes not yet delivered, from pcmCursor_ on
    uint32_t pcmCursor_ = 0;
    bool inputEnded_ = false;
    bool framePrepared_ = false;  // the held input starts with a frame byte already restored
    WAVEFORMATEX format_{};
};
