/*
 * Turns WAVE bytes into float clips, fits them to a channel count and rate, and sums the sounding
 * ones into blocks for an output. On the frame thread, start and stopOwner only queue a command.
 * The voices belong to the output thread, where each render first takes the queued commands, then
 * adds up the voices and clamps the sum. The changing state both threads touch is the queue, its
 * two indices and the atomic master volume.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nb::audio {

namespace {

// The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
// overflow a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

float sampleAt(const uint8_t* p, int bits, bool isFloat) {
    switch (bits) {
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(le16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the arithmetic shift back
            // carries the sign down: 00 00 80 becomes 0x80000000, then -8388608, which scales to
            // -1.0.
            int32_t v = static_cast<int32_t>(p[0] << 8 | p[1] << 16 | uint32_t(p[2]) << 24) >> 8;
            return v / 8388608.0f;
        }
        case 32: {
            const uint32_t u = le32(p);
            if (isFloat) {
                float f;
                std::memcpy(&f, &u, sizeof f);
                // One NaN or infinity would spoil the whole sum it is mixed into, so it becomes
                // silence.
                return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
            }
            return static_cast<int32_t>(u) / 2147483648.0f;
        }
    }
    return 0;
}

}  // namespace

std::optional<Clip> decodeWav(const uint8_t* data, size_t size, std::string& error) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t len = le32(data + at + 4);
        const uint8_t* body = data + at + 8;
        // A chunk may claim more bytes than the file holds; clamping keeps the reads inside the
        // buffer and lets a cut-off data chunk play as far as it goes.
        const size_t avail = std::min<size_t>(len, size - at - 8);
        if (std::memcmp(data + at, "fmt ", 4) == 0 && avail >= 16) {
            format = le16(body);
            channels = le16(body + 2);
            rate = static_cast<int>(le32(body + 4));
            bits = le16(body + 14);
            if (format == 0xFFFE && avail >= 26) format = le16(body + 24);  // extensible
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            pcm = body;
            pcmBytes = avail;
        }
        // Chunks are padded to an even length: a len of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + static_cast<size_t>(len) + (len & 1);
    }
    const bool isFloat = format == 3;
    if (!(format == 1 || (isFloat && bits == 32)) ||
        !(bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        error = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits);
        return std::nullopt;
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || !pcm) {
        error = "no usable format or data chunk";
        return std::nullopt;
    }
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames.
    const size_t frames = pcmBytes / frameBytes;
    Clip c;
    c.channels = channels;
    c.rate = rate;
    c.samples.resize(frames * channels);
    for (size_t i = 0; i < frames * channels; ++i) c.samples[i] = sampleAt(pcm + i * (bits / 8), bits, isFloat);
    return c;
}

Clip convert(const Clip& in, int channels, int rate) {
    Clip out;
    out.channels = channels;
    out.rate = rate;
    const size_t inFrames = in.frames();
    if (inFrames == 0 || channels < 1 || rate < 1) return out;
    // Channels first, at the clip's own rate.
    std::vector<float> mapped(inFrames * channels);
    for (size_t f = 0; f < inFrames; ++f) {
        const float* src = &in.samples[f * in.channels];
        float* dst = &mapped[f * channels];
        if (in.channels == channels) {
            std::copy(src, src + channels, dst);
        } else if (in.channels == 1) {
            std::fill(dst, dst + channels, src[0]);
        } else if (channels == 1) {
            float sum = 0;
            for (int c = 0; c < in.channels; ++c) sum += src[c];
            dst[0] = sum / in.channels;
        } else {
            // Output channels beyond the clip's last one repeat it; with fewer outputs, the clip's
            // surplus channels are left out.
            for (int c = 0; c < channels; ++c) dst[c] = src[std::min(c, in.channels - 1)];
        }
    }
    if (in.rate == rate) {
        out.samples = std::move(mapped);
        return out;
    }
    const double step = static_cast<double>(in.rate) / rate;
    // Counts the output positions that still fall on or before the last input frame: 3 frames from
    // 22050 to 44100 have a step of 0.5, so floor(2 / 0.5) + 1 = 5 frames, at 0, 0.5, 1, 1.5 and
    // 2.
    const size_t outFrames = static_cast<size_t>(std::floor((inFrames - 1) / step)) + 1;
    out.samples.resize(outFrames * channels);
    for (size_t f = 0; f < outFrames; ++f) {
        const double pos = f * step;
        const size_t i = static_cast<size_t>(pos);
        const float t = static_cast<float>(pos - i);
        // The last position can land exactly on the final frame, which has no successor to blend
        // with.
        const size_t j = std::min(i + 1, inFrames - 1);
        for (int c = 0; c < channels; ++c)
            out.samples[f * channels + c] =
                mapped[i * channels + c] * (1 - t) + mapped[j * channels + c] * t;
    }
    return out;
}

Mixer::Mixer(int channels, int rate) : channels_(std::max(1, channels)), rate_(rate) {
    scratch_.resize(8192 * static_cast<size_t>(channels_));  // so the output thread allocates nothing
}

bool Mixer::push(const Command& c) {
    const size_t head = head_.load(std::memory_order_relaxed);
    const size_t next = (head + 1) % kQueueSize;
    // One slot stays empty so that equal indices can only mean an empty queue, which leaves room
    // for 63 waiting commands. The acquire pairs with the release in takeCommands: a slot is
    // reused only after its command was read.
    if (next == tail_.load(std::memory_order_acquire)) return false;
    queue_[head] = c;
    head_.store(next, std::memory_order_release);
    return true;
}

bool Mixer::start(const Clip* clip, float gain, uint32_t owner, bool restart) {
    if (!clip || clip->frames() == 0 || clip->channels != channels_) return false;
    return push(Command{Command::Start, clip, gain, owner, restart});
}

// Sent with restart set, because that flag is what makes takeCommands remove the owner's voices;
// the kind then keeps it from adding one.
void Mixer::stopOwner(uint32_t owner) { push(Command{Command::Stop, nullptr, 0, owner, true}); }

void Mixer::takeCommands() {
    size_t tail = tail_.load(std::memory_order_relaxed);
    const size_t head = head_.load(std::memory_order_acquire);
    for (; tail != head; tail = (tail + 1) % kQueueSize) {
        const Command& c = queue_[tail];
        if (c.restart) {
            // Compacts in place and keeps the order, so the voice at index 0 remains the oldest,
            // which the full case below relies on.
            size_t kept = 0;
            for (size_t i = 0; i < voiceCount_; ++i)
                if (voices_[i].owner != c.owner) voices_[kept++] = voices_[i];
            voiceCount_ = kept;
        }
        if (c.kind != Command::Start) continue;
        if (voiceCount_ == kMaxVoices) {
            // The oldest voice gives way: a new cue matters more than the tail of an old one.
            std::move(voices_.begin() + 1, voices_.begin() + voiceCount_, voices_.begin());
            --voiceCount_;
        }
        voices_[voiceCount_++] = Voice{c.clip, 0, c.gain, c.owner};
    }
    // Published after the loop, as c refers straight into the queue and the producer must not
    // overwrite a slot still being read.
    tail_.store(tail, std::memory_order_release);
}

void Mixer::mixInto(float* acc, size_t frames) {
    takeCommands();
    const size_t n = frames * channels_;
    std::fill(acc, acc + n, 0.0f);
    const float master = masterVolume();
    size_t kept = 0;
    for (size_t v = 0; v < voiceCount_; ++v) {
        Voice voice = voices_[v];
        // At least 1, since start refuses empty clips and finished voices are dropped below. With
        // 300 frames left and blocks of 256, one block mixes 256 and keeps the voice, the next
        // mixes 44 and drops it.
        const size_t left = voice.clip->frames() - voice.position;
        const size_t count = std::min(left, frames);
        const float g = voice.gain * master;
        const float* src = voice.clip->samples.data() + voice.position * channels_;
        for (size_t i = 0; i < count * channels_; ++i) acc[i] += src[i] * g;
        voice.position += count;
        if (voice.position < voice.clip->frames()) voices_[kept++] = voice;
    }
    voiceCount_ = kept;
    rendered_ += frames;
}

void Mixer::render(float* out, size_t frames) {
    mixInto(out, frames);
    for (size_t i = 0; i < frames * channels_; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::render(int16_t* out, size_t frames) {
    if (scratch_.size() < frames * channels_) scratch_.resize(frames * channels_);
    mixInto(scratch_.data(), frames);
    for (size_t i = 0; i < frames * channels_; ++i) {
        // Scaled by 32767 because 1.0 times 32768 would not fit in an int16_t.
        const float s = std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<int16_t>(std::lrint(s));
    }
}

}  // namespace nb::audio
