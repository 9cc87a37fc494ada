/*
 * Keeps one output open on a thread of its own and hands cues to the mixer behind it. That thread
 * decodes the clips, then loops: it opens an output if there is none, publishes it as live_, and
 * wakes after each retry interval to see whether it was lost. Callers copy the shared pointer
 * under the mutex and work on the copy, so opening or closing a device does not hold them up.
 */
#include "platform/audio_stream.h"

namespace nb::audio {

Stream::Stream(OutputFactory factory, Loader loader, StreamFormat wanted,
               std::chrono::milliseconds retry)
    : factory_(std::move(factory)), loader_(std::move(loader)), wanted_(wanted), retry_(retry) {
    thread_ = std::thread([this] { run(); });
}

Stream::~Stream() {
    {
        // Set under the mutex so that the change cannot slip in between run's test of stopping_
        // and its sleep, which would lose the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Called without the mutex, as opening may take long; it locks just to store the error.
std::shared_ptr<Stream::Live> Stream::tryOpen() {
    std::unique_ptr<Output> output = factory_ ? factory_() : nullptr;
    if (!output) return nullptr;
    StreamFormat got = wanted_;
    std::string error;
    if (!output->open(wanted_, got, error)) {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = error.empty() ? "no sound output" : error;
        return nullptr;
    }
    auto live = std::make_shared<Live>();
    live->mixer = std::make_unique<Mixer>(got.channels, got.rate);
    live->mixer->setMasterVolume(master_.load());
    for (const auto& [name, clip] : decoded_)
        live->clips.emplace(name, (clip.channels == got.channels && clip.rate == got.rate)
                                      ? clip
                                      : convert(clip, got.channels, got.rate));
    Mixer* mixer = live->mixer.get();
    // Comes after the volume and clips are set, because the output may call back from here on. The
    // raw mixer pointer holds until close, which run calls before letting go of its Live.
    output->start([mixer](int16_t* out, size_t frames) { mixer->render(out, frames); });
    live->output = std::move(output);
    return live;
}

void Stream::run() {
    if (loader_) decoded_ = loader_();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        std::shared_ptr<Live> live = live_;
        if (live && live->output->lost()) {
            // The server went away: drop the stream and look for an output at once.
            live_.reset();
            lock.unlock();
            // Closed before the reference is dropped: the callback uses the mixer and clips that
            // Live owns.
            live->output->close();
            live.reset();
            lock.lock();
            state_ = State::Unavailable;
            changed_.notify_all();
            continue;
        }
        if (!live) {
            lock.unlock();
            std::shared_ptr<Live> opened = tryOpen();
            lock.lock();
            if (opened) {
                live_ = opened;
                ++opens_;
                state_ = State::Open;
            } else {
                state_ = State::Unavailable;
            }
            changed_.notify_all();
        }
        // Ends early only for stopping_, also when that was set during tryOpen; a fresh stream is
        // then closed below.
        changed_.wait_for(lock, retry_, [this] { return stopping_; });
    }
    std::shared_ptr<Live> live = std::move(live_);
    lock.unlock();
    if (live) live->output->close();
}

bool Stream::play(const std::string& clip, float gain, uint32_t owner, bool restart) {
    std::shared_ptr<Live> live;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        live = live_;
    }
    if (!live) return false;
    // Needs no lock, since the map no longer changes once published, and the copied pointer keeps
    // it alive even if run drops the stream meanwhile.
    auto it = live->clips.find(clip);
    if (it == live->clips.end()) return false;
    return live->mixer->start(&it->second, gain, owner, restart);
}

void Stream::stop(uint32_t owner) {
    std::shared_ptr<Live> live;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        live = live_;
    }
    if (live) live->mixer->stopOwner(owner);
}

void Stream::setMasterVolume(float v) {
    // Kept apart from the mixer so that a later open starts with this volume.
    master_ = v;
    std::lock_guard<std::mutex> lock(mutex_);
    if (live_) live_->mixer->setMasterVolume(v);
}

std::string Stream::lastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

bool Stream::waitFor(State s, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return state_.load() == s; });
}

}  // namespace nb::audio
