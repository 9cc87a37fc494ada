#pragma once
// The game's own mixer: clips decoded once into float samples, voices started from the frame
// thread without waiting, mixed by the output's callback into one stream. Pure C++ with no
// device, so tests drive it with a fake output.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nb::audio {

// Interleaved float samples in [-1, 1].
struct Clip {
    int channels = 1;
    int rate = 44100;
    std::vector<float> samples;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// RIFF WAVE with PCM of 8, 16, 24 or 32 bits or 32-bit float, any channel count. Nothing,
// with error set, for anything else.
std::optional<Clip> decodeWav(const uint8_t* data, size_t size, std::string& error);

// The clip at another rate (linear interpolation) and channel count (mono is copied to every
// channel; more channels are averaged down to mono, or the first ones kept).
Clip convert(const Clip& clip, int channels, int rate);

class Mixer {
public:
    Mixer(int channels, int rate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int channels() const { return channels_; }
    int rate() const { return rate_; }

    // Frame thread. The clip must be in the mixer's format and outlive the mixer. A voice of
    // an owner that restarts stops the owner's voice first (a sound object played again from
    // its beginning); other voices play over whatever plays. Never waits: the request goes into
    // a queue the next buffer takes; false when the queue is full (the cue is dropped).
    bool start(const Clip* clip, float gain, uint32_t owner, bool restart);
    void stopOwner(uint32_t owner);
    void setMasterVolume(float v) { master_.store(v, std::memory_order_relaxed); }
    float masterVolume() const { return master_.load(std::memory_order_relaxed); }

    // Output thread: the next frames of the stream, interleaved 16-bit, clipped.
    void render(int16_t* out, size_t frames);
    void render(float* out, size_t frames);  // the same, as float in [-1, 1]
    // Voices sounding after the last render (output thread, or a test between renders).
    size_t activeVoices() const { return voiceCount_; }
    // Frames rendered so far (output thread).
    uint64_t renderedFrames() const { return rendered_; }

    static constexpr size_t kMaxVoices = 32;
    static constexpr size_t kQueueSize = 64;

private:
    struct Command {
        enum Kind : uint8_t { Start, Stop } kind = Start;
        const Clip* clip = nullptr;
        float gain = 1;
        uint32_t owner = 0;
        bool restart = false;
    };
    struct Voice {
        const Clip* clip = nullptr;
        size_t position = 0;  // in frames
        float gain = 1;
        uint32_t owner = 0;
    };
    bool push(const Command& c);
    void takeCommands();
    void mixInto(float* acc, size_t frames);

    int channels_;
    int rate_;
    std::atomic<float> master_{1.0f};
    // One producer (the frame thread), one consumer (the output thread).
    std::array<Command, kQueueSize> queue_{};
    std::atomic<size_t> head_{0};  // written by the producer
    std::atomic<size_t> tail_{0};  // written by the consumer
    std::array<Voice, kMaxVoices> voices_{};
    size_t voiceCount_ = 0;
    uint64_t rendered_ = 0;
    std::vector<float> scratch_;
};

}  // namespace nb::audio
