#pragma once
// The one sound output of the game: a stream that pulls its samples from the game's mixer.
// The device library sits behind this, so tests and benchmarks can put in an output of
// their own.

#include <functional>
#include <memory>
#include <string>

namespace nb::audio {

struct StreamFormat {
    int channels = 1;
    int rate = 44100;
    int bufferFrames = 256;  // the block the output asks for at a time
};

// Fills frames * channels interleaved samples; called on the output's own thread.
using RenderFn = std::function<void(int16_t* out, size_t frames)>;

class Output {
public:
    virtual ~Output() = default;
    // Opens a stream as close to wanted as it can, not yet playing; got says what it opened.
    virtual bool open(const StreamFormat& wanted, StreamFormat& got, std::string& error) = 0;
    // Starts pulling; render must stay valid until close() returns.
    virtual void start(RenderFn render) = 0;
    // The stream stopped on its own (the sound server went away).
    virtual bool lost() { return false; }
    virtual void close() = 0;
};

using OutputFactory = std::function<std::unique_ptr<Output>()>;

// The shipped output (SDL's audio).
std::unique_ptr<Output> makeSystemOutput();

}  // namespace nb::audio
