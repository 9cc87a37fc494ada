// The system output through SDL's audio: a callback stream, so the mixer fills each block
// just before the server takes it. SDL is loaded by the stream's thread when it first looks
// for an output, not with the program: its libraries (and the sound server's) cost the start
// nothing.
#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

#include "platform/audio_output.h"

namespace nb::audio {

namespace {

// ALSA, where SDL falls back to it, prints its own lines for every failed look; the game says
// once what failed.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void silenceAlsa(void* sdlLibrary) {  // libasound is among SDL's own libraries
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(sdlLibrary, "snd_lib_error_set_handler")))
        set(&quietAlsa);
}

// The few functions of SDL the output uses, from the library found at run time.
struct Sdl {
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) getAudioDeviceStatus = nullptr;
    bool loaded = false;

    static const Sdl& get() {
        static const Sdl sdl = [] {
            Sdl s;
            void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!lib) return s;
            auto find = [lib](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
                return fn != nullptr;
            };
            s.loaded = find(s.setHint, "SDL_SetHint") && find(s.initSubSystem, "SDL_InitSubSystem") &&
                       find(s.quitSubSystem, "SDL_QuitSubSystem") && find(s.getError, "SDL_GetError") &&
                       find(s.openAudioDevice, "SDL_OpenAudioDevice") &&
                       find(s.closeAudioDevice, "SDL_CloseAudioDevice") &&
                       find(s.pauseAudioDevice, "SDL_PauseAudioDevice") &&
                       find(s.lockAudioDevice, "SDL_LockAudioDevice") &&
                       find(s.unlockAudioDevice, "SDL_UnlockAudioDevice") &&
                       find(s.getAudioDeviceStatus, "SDL_GetAudioDeviceStatus");
            silenceAlsa(lib);
            return s;
        }();
        return sdl;
    }
};

class SdlOutput : public Output {
public:
    ~SdlOutput() override { close(); }

    bool open(const StreamFormat& wanted, StreamFormat& got, std::string& error) override {
        close();
        const Sdl& sdl = Sdl::get();
        if (!sdl.loaded) {
            error = "SDL 2 (libSDL2-2.0.so.0) could not be loaded";
            return false;
        }
        sdl.setHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "N-Back");
        sdl.setHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Game sounds");
        // Initialised for each attempt: a sound server that started since the last one is
        // found only by a fresh look.
        if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0) {
            error = sdl.getError();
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
        device_ = sdl.openAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0) {
            error = sdl.getError();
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
        const Sdl& sdl = Sdl::get();
        sdl.lockAudioDevice(device_);
        render_ = std::move(render);
        sdl.unlockAudioDevice(device_);
        sdl.pauseAudioDevice(device_, 0);
    }

    bool lost() override {
        return device_ && Sdl::get().getAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
    }

    void close() override {
        if (device_) Sdl::get().closeAudioDevice(device_);
        device_ = 0;
        if (initialised_) Sdl::get().quitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
        render_ = nullptr;
    }

private:
    static void SDLCALL pull(void* self, Uint8* stream, int len) {
        auto* o = static_cast<SdlOutput*>(self);
        const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * o->channels_);
        if (o->render_) o->render_(reinterpret_cast<int16_t*>(stream), frames);
        else std::memset(stream, 0, static_cast<size_t>(len));
    }

    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
    int channels_ = 1;
    RenderFn render_;
};

}  // namespace

std::unique_ptr<Output> makeSystemOutput() { return std::make_unique<SdlOutput>(); }

}  // namespace nb::audio
