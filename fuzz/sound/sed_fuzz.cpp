// ".sed" samples are outside input: any bytes are either refused or become a voice whose whole
// conversion and mixing stay inside their buffers, static and streamed.
#include <cstring>

#include "kezlib/dx/CKezDS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WAVEFORMATEX format{};
    uint32_t bytes = 0;
    if (!CKezDS::ParseSed(data, size, &format, &bytes)) return 0;
    const uint8_t* pcm = data + CKezDS::kSedHeaderSize;
    plat::AudioMixer mixer;
    int16_t out[2 * 700];
    plat::VoiceId voice = plat::kNoVoice;
    if (mixer.CreateStaticVoice(format, pcm, bytes, &voice) == plat::AudioResult::Ok) {
        mixer.Play(voice, true);
        mixer.Mix(out, 700);
    }
    plat::VoiceId stream = plat::kNoVoice;
    uint32_t ring = format.blockAlign ? bytes / format.blockAlign * format.blockAlign : 0;
    if (mixer.CreateStreamVoice(format, ring, &stream) == plat::AudioResult::Ok) {
        plat::LockedSpan parts[2];
        if (mixer.Lock(stream, ring / 2, ring, parts) == plat::AudioResult::Ok) {
            std::memcpy(parts[0].data, pcm, parts[0].bytes);
            if (parts[1].bytes) std::memcpy(parts[1].data, pcm + parts[0].bytes, parts[1].bytes);
            mixer.Unlock(stream);
        }
        mixer.Play(stream, false);
        mixer.Mix(out, 700);
    }
    return 0;
}
