// The audio device: one output that plays what its mixer mixes.
//
// Stands in for the system's sound device and its primary buffer. CreateAudioDevice opens the
// backend chosen with SetAudioBackend; SetFormat starts the output at the given rate, always as
// 16-bit stereo (the mixer's format; the system converts when its hardware differs). The voices
// live in the mixer (plat_audio_mixer.h).
// Backends:
//   System (plat_audio_sdl.cpp): SDL2 audio, callback mixing about every 23 ms at 22050 Hz; with
//     SDL's "disk" driver the output goes to a file, with "dummy" nowhere.
//   Null (plat_audio_null.cpp): nothing drives the mixer; whoever holds the device calls Mix to
//     make time pass. Tests use it to move the play cursors by hand.
// The cooperative level and the primary buffer object of the original device have no
// counterpart here: nothing else competes for this output.
#pragma once

#include <memory>

#include "platform/plat_audio_format.h"
#include "platform/plat_audio_mixer.h"

namespace plat {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts (or restarts) the output at the format's rate; PCM, 8 or 16 bits, 1 or 2 channels.
    // Only before any voice exists.
    virtual AudioResult SetFormat(const WAVEFORMATEX& format) = 0;
    AudioMixer& Mixer() { return mixer_; }

protected:
    AudioDevice() = default;
    AudioMixer mixer_;
};

enum class AudioBackend { System, Null };

// The backend of the devices made from now on; System at program start.
void SetAudioBackend(AudioBackend backend);
AudioBackend CurrentAudioBackend();

// Opens a device of the current backend; NoDriver when the system has no audio output.
AudioResult CreateAudioDevice(std::shared_ptr<AudioDevice>* device);

// The backends, for CreateAudioDevice.
AudioResult CreateSdlAudioDevice(std::shared_ptr<AudioDevice>* device);
AudioResult CreateNullAudioDevice(std::shared_ptr<AudioDevice>* device);

}  // namespace plat
