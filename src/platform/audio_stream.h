#pragma once
// The game's sound for the whole run: the clips decoded once, one output stream opened off the
// frame thread and kept open, every cue mixed into it. Without an output the game plays on
// silently and looks again about once a second, so a sound server that starts later is used
// from the next cue on.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_output.h"

namespace nb::audio {

class Stream {
public:
    // Runs on the stream's thread before the first open: the clips by name, as decoded.
    using Loader = std::function<std::map<std::string, Clip>()>;
    enum class State { Opening, Open, Unavailable };

    Stream(OutputFactory factory, Loader loader, StreamFormat wanted,
           std::chrono::milliseconds retry = std::chrono::milliseconds(1000));
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Frame thread; never waits for the output. False when nothing could sound (no output,
    // an unknown clip, a full queue).
    bool play(const std::string& clip, float gain, uint32_t owner, bool restart);
    void stop(uint32_t owner);
    void setMasterVolume(float v);

    State state() const { return state_.load(); }
    // The reason of the last failed open (for the log).
    std::string lastError() const;
    // Tests: waits (at most timeout) until the stream is in state s.
    bool waitFor(State s, std::chrono::milliseconds timeout) const;
    // Times an output was opened (reopened after a loss or a late server counts again).
    int opens() const { return opens_.load(); }

private:
    struct Live {
        std::unique_ptr<Output> output;
        std::unique_ptr<Mixer> mixer;
        std::map<std::string, Clip> clips;  // in the mixer's format; fixed once published
    };
    void run();
    std::shared_ptr<Live> tryOpen();

    OutputFactory factory_;
    Loader loader_;
    StreamFormat wanted_;
    std::chrono::milliseconds retry_;
    std::map<std::string, Clip> decoded_;

    mutable std::mutex mutex_;  // held only to swap live_ or to read the error
    mutable std::condition_variable changed_;
    std::shared_ptr<Live> live_;
    std::string error_;
    bool stopping_ = false;
    std::atomic<State> state_{State::Opening};
    std::atomic<float> master_{1.0f};
    std::atomic<int> opens_{0};
    std::thread thread_;
};

}  // namespace nb::audio
