/*
 * Plays 16-bit sound on the default output device by letting PortAudio ask for samples. open()
 * brings up the library and prepares a stream, start() stores the render function and sets the
 * stream running, and from then on pull() hands each buffer to that function. close() undoes
 * whatever has been set up so far, so it serves reopening, an open that fails halfway and
 * destruction alike.
 */
#pragma once
// A candidate output measured against the shipped one: PortAudio's callback stream, with the
// game's mixer behind it as in the game.
#include <portaudio.h>

#include <memory>

#include "platform/audio_output.h"

namespace benchaudio {

class PortAudioOutput : public nb::audio::Output {
public:
    ~PortAudioOutput() override { close(); }

    bool open(const nb::audio::StreamFormat& wanted, nb::audio::StreamFormat& got,
              std::string& error) override {
        close();
        PaError e = Pa_Initialize();
        if (e != paNoError) {
            error = Pa_GetErrorText(e);
            return false;
        }
        initialised_ = true;
        PaStreamParameters out{};
        out.device = Pa_GetDefaultOutputDevice();
        if (out.device == paNoDevice) {
            error = "no default output device";
            close();
            return false;
        }
        out.channelCount = wanted.channels;
        out.sampleFormat = paInt16;
        out.suggestedLatency = Pa_GetDeviceInfo(out.device)->defaultLowOutputLatency;
        e = Pa_OpenStream(&stream_, nullptr, &out, wanted.rate, wanted.bufferFrames, paNoFlag,
                          &PortAudioOutput::pull, this);
        if (e != paNoError) {
            error = Pa_GetErrorText(e);
            close();
            return false;
        }
        got = wanted;
        channels_ = wanted.channels;
        return true;
    }

    void start(nb::audio::RenderFn render) override {
        // Stored before the stream starts, because PortAudio may call pull() from its own thread
        // as soon as Pa_StartStream runs.
        render_ = std::move(render);
        if (stream_) Pa_StartStream(stream_);
    }

    bool lost() override { return stream_ && Pa_IsStreamActive(stream_) == 0; }

    void close() override {
        // The stream goes first, since it must not be used once the library is terminated.
        if (stream_) {
            Pa_StopStream(stream_);
            Pa_CloseStream(stream_);
        }
        stream_ = nullptr;
        // Each successful Pa_Initialize needs one Pa_Terminate; the flag keeps a repeated close()
        // from ending the library twice.
        if (initialised_) Pa_Terminate();
        initialised_ = false;
    }

private:
    static int pull(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                    PaStreamCallbackFlags, void* self) {
        auto* o = static_cast<PortAudioOutput*>(self);
        if (o->render_) o->render_(static_cast<int16_t*>(output), frames);
        return paContinue;
    }

    PaStream* stream_ = nullptr;
    bool initialised_ = false;
    int channels_ = 1;
    nb::audio::RenderFn render_;
};

inline std::unique_ptr<nb::audio::Output> makePortAudioOutput() {
    return std::make_unique<PortAudioOutput>();
}

}  // namespace benchaudio
