// The system output through SDL's audio: a callback stream, so the mixer fills each block
// just before the server takes it.
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>

#include "platform/audio_output.h"

namespace nb::audio {

namespace {

// ALSA, where SDL falls back to it, prints its own lines for every failed look; the game says
// once what failed. Found in the process, so no ALSA headers or link of our own.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void silenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
        set(&quietAlsa);
}

class SdlOutput : public Output {
public:
    ~SdlOutput() override { close(); }

    bool open(const StreamFormat& wanted, StreamFormat& got, std::string& error) override {
        close();
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "N-Back");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Game sounds");
        // Initialised for each attempt: a sound server that started since the last one is
        // found only by a fresh look.
        silenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = wanted.rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(wanted.channels);
        want.samples = static_cast<Uint16>(wanted.bufferFrames);
        want.callback = &SdlOutput::pull;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The rate and channels may change to what the device has (the mixer follows); the
        // sample type stays, SDL converts it if it must.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0) {
            error = SDL_GetError();
            close();
            return false;
        }
        got.rate = have.freq;
        got.channels = have.channels;
        got.bufferFrames = have.samples;
        channels_ = have.channels;
        return true;
    }

    void start(RenderFn render) override {
        if (!device_) return;
        SDL_LockAudioDevice(device_);
        render_ = std::move(render);
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
    }

    bool lost() override { return device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

    void close() override {
        if (device_) SDL_CloseAudioDevice(device_);
        device_ = 0;
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
        render_ = nullptr;
    }

private:
    static void SDLCALL pull(void* self, Uint8* stream, int len) {
        auto* o = static_cast<SdlOutput*>(self);
        const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * o->channels_);
        if (o->render_) o->render_(reinterpret_cast<int16_t*>(stream), frames);
        else SDL_memset(stream, 0, static_cast<size_t>(len));
    }

    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
    int channels_ = 1;
    RenderFn render_;
};

}  // namespace

std::unique_ptr<Output> makeSystemOutput() { return std::make_unique<SdlOutput>(); }

}  // namespace nb::audio
