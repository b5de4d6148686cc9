/*
 * Plays the mixer's output through SDL. CreateSdlAudioDevice starts SDL's audio subsystem,
 * SetFormat then opens the output, and from there SDL calls Callback on its own thread to fetch
 * mixed samples. No output is open until SetFormat has succeeded.
 */
#include <SDL.h>

#include <new>

#include "platform/plat_audio.h"

namespace plat {

namespace {

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override {
        // Closing waits for a running callback, so the mixer is idle before it goes.
        if (device_) SDL_CloseAudioDevice(device_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() { return initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

    AudioResult SetFormat(const WAVEFORMATEX& format) override {
        if (!AudioMixer::IsPlayableFormat(format)) return AudioResult::BadFormat;
        // The old output goes first, so no callback runs while the rate changes. If a later step
        // fails, the device is left without an output.
        if (device_) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
        AudioResult r = mixer_.SetOutputRate(format.samplesPerSec);
        if (r != AudioResult::Ok) return r;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(format.samplesPerSec);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 512;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = &mixer_;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device_) return AudioResult::NoDriver;
        // SDL opens a device paused; without this call the callback would not run.
        SDL_PauseAudioDevice(device_, 0);
        return AudioResult::Ok;
    }

private:
    // len counts bytes, and a stereo frame of 16-bit samples takes 4, so 2048 bytes ask for 512
    // frames.
    static void SDLCALL Callback(void* mixer, Uint8* stream, int len) {
        static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                             static_cast<uint32_t>(len) / 4);
    }

    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

AudioResult CreateSdlAudioDevice(std::shared_ptr<AudioDevice>* device) {
    if (!device) return AudioResult::InvalidParam;
    device->reset();
    auto* sdl = new (std::nothrow) SdlAudioDevice;
    if (!sdl) return AudioResult::OutOfMemory;
    // Owned before Open, so the early return below also destroys the object.
    std::shared_ptr<AudioDevice> owner(sdl);
    if (!sdl->Open()) return AudioResult::NoDriver;
    *device = std::move(owner);
    return AudioResult::Ok;
}

}  // namespace plat
