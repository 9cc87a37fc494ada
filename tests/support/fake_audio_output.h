#pragma once
// A sound output without a device: it opens (or refuses to, while `available` is false) and
// keeps the mixer's render function, which the test calls to pull blocks as a device would.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_output.h"

namespace nbtest {

struct FakeAudioDevice {
    std::atomic<bool> available{true};
    std::atomic<bool> lost{false};
    std::atomic<int> opens{0};
    std::atomic<int> refusals{0};
    nb::audio::StreamFormat format;  // what it opens, whatever is asked
    std::mutex mutex;
    nb::audio::RenderFn render;

    // Pulls blocks of `block` frames; empty when no stream is open.
    std::vector<int16_t> pull(size_t frames, size_t block = 256) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<int16_t> out;
        if (!render) return out;
        out.resize(frames * format.channels);
        for (size_t at = 0; at < frames; at += block)
            render(out.data() + at * format.channels, std::min(block, frames - at));
        return out;
    }
    bool open() {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<bool>(render);
    }
};

class FakeAudioOutput : public nb::audio::Output {
public:
    explicit FakeAudioOutput(std::shared_ptr<FakeAudioDevice> d) : d_(std::move(d)) {}
    ~FakeAudioOutput() override { close(); }
    bool open(const nb::audio::StreamFormat&, nb::audio::StreamFormat& got, std::string& error) override {
        if (!d_->available) {
            ++d_->refusals;
            error = "no device (fake)";
            return false;
        }
        ++d_->opens;
        got = d_->format;
        return true;
    }
    void start(nb::audio::RenderFn render) override {
        std::lock_guard<std::mutex> lock(d_->mutex);
        d_->render = std::move(render);
        started_ = true;
    }
    bool lost() override { return d_->lost; }
    void close() override {
        if (!started_) return;
        std::lock_guard<std::mutex> lock(d_->mutex);
        d_->render = nullptr;
        started_ = false;
    }

private:
    std::shared_ptr<FakeAudioDevice> d_;
    bool started_ = false;
};

inline nb::audio::OutputFactory fakeOutputs(std::shared_ptr<FakeAudioDevice> d) {
    return [d] { return std::make_unique<FakeAudioOutput>(d); };
}

}  // namespace nbtest
