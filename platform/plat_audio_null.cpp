/*
 * Chooses which audio device gets built from one process-wide atomic setting, and supplies a
 * device that opens no output. That device checks formats and sets the mixer's rate, but nothing
 * here calls Mix, so it never moves a voice forward by itself.
 */
#include <atomic>
#include <new>

#include "platform/plat_audio.h"

namespace plat {

namespace {

std::atomic<AudioBackend> g_backend{AudioBackend::System};

class NullAudioDevice final : public AudioDevice {
public:
    AudioResult SetFormat(const WAVEFORMATEX& format) override {
        if (!AudioMixer::IsPlayableFormat(format)) return AudioResult::BadFormat;
        return mixer_.SetOutputRate(format.samplesPerSec);
    }
};

}  // namespace

void SetAudioBackend(AudioBackend backend) {
    g_backend = backend;
}

AudioBackend CurrentAudioBackend() {
    return g_backend;
}

// Reads the setting on each call, so changing it affects later devices only.
AudioResult CreateAudioDevice(std::shared_ptr<AudioDevice>* device) {
    return g_backend == AudioBackend::Null ? CreateNullAudioDevice(device) : CreateSdlAudioDevice(device);
}

AudioResult CreateNullAudioDevice(std::shared_ptr<AudioDevice>* device) {
    if (!device) return AudioResult::InvalidParam;
    device->reset(new (std::nothrow) NullAudioDevice);
    return *device ? AudioResult::Ok : AudioResult::OutOfMemory;
}

}  // namespace plat
