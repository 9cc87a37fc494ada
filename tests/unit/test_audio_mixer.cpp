// The game's mixer and its stream, on a fake output: what the device would receive.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numeric>
#include <thread>

#include "fake_audio_output.h"
#include "platform/audio_mixer.h"
#include "platform/audio_stream.h"

using nb::audio::Clip;
using nb::audio::Mixer;

namespace {

Clip constant(float value, size_t frames, int channels = 1, int rate = 44100) {
    Clip c;
    c.channels = channels;
    c.rate = rate;
    c.samples.assign(frames * channels, value);
    return c;
}

// Climbs by 0.0005 a frame, about 16 PCM steps, and starts over every 1000 frames. Neighbouring
// frames therefore differ, and one that is skipped, repeated or out of place fails an exact
// comparison.
Clip ramp(size_t frames) {
    Clip c;
    for (size_t i = 0; i < frames; ++i) c.samples.push_back(float(i % 1000) / 1000.0f * 0.5f);
    return c;
}

// Draws the output in blocks as a device would, the last one shorter when needed: 3000 frames in
// blocks of 256 are eleven full blocks and one of 184. Sizes are in frames and the vector holds
// samples, hence the factor of channels().
std::vector<int16_t> render(Mixer& m, size_t frames, size_t block = 256) {
    std::vector<int16_t> out(frames * m.channels());
    for (size_t at = 0; at < frames; at += block)
        m.render(out.data() + at * m.channels(), std::min(block, frames - at));
    return out;
}

// The bounds are sample indexes, not frames; `to` is cut to the vector's size, so the default runs
// to the end.
long long sum(const std::vector<int16_t>& v, size_t from = 0, size_t to = SIZE_MAX) {
    long long s = 0;
    for (size_t i = from; i < std::min(to, v.size()); ++i) s += v[i];
    return s;
}

// Rounds to the nearest step, so 0.1 becomes 3277 and not 3276. Nothing is clamped here: the
// argument has to stay within -1 to 1.
int16_t pcm(float v) { return static_cast<int16_t>(std::lrint(v * 32767.0f)); }

}  // namespace

TEST(AudioMixer, TwoCuesAtOnceAreBothHeardInFull) {
    Mixer m(1, 44100);
    const Clip a = constant(0.1f, 300), b = constant(0.2f, 700);
    ASSERT_TRUE(m.start(&a, 1, 1, false));
    ASSERT_TRUE(m.start(&b, 1, 2, false));
    const auto out = render(m, 1024);
    // Frames 0 to 299 carry both clips, 300 to 699 only the longer one. Both ends fall inside a
    // 256-frame block, so a voice has to stop partway through a block without cutting the other
    // short.
    EXPECT_EQ(out[0], pcm(0.3f));
    EXPECT_EQ(out[299], pcm(0.3f));
    EXPECT_EQ(out[300], pcm(0.2f));
    EXPECT_EQ(out[699], pcm(0.2f));
    EXPECT_EQ(out[700], 0);
    // Every sample of both, nothing more.
    EXPECT_NEAR(sum(out), 300LL * pcm(0.1f) + 700LL * pcm(0.2f), 300);
    EXPECT_EQ(m.activeVoices(), 0u);
}

TEST(AudioMixer, ACueAskedDuringAnotherStartsAtTheNextBuffer) {
    Mixer m(1, 44100);
    // The long clip outlasts both buffers, so its 0.1 lies under everything the cue adds: 0.1 +
    // 0.25 = 0.35.
    const Clip longOne = constant(0.1f, 5000), cue = constant(0.25f, 100);
    m.start(&longOne, 1, 1, false);
    std::vector<int16_t> first(256), second(256);
    m.render(first.data(), 256);
    m.start(&cue, 1, 2, false);  // between two buffers, as from a frame
    m.render(second.data(), 256);
    EXPECT_EQ(first[255], pcm(0.1f));
    EXPECT_EQ(second[0], pcm(0.35f)) << "the cue's first sample opens the next buffer";
    EXPECT_EQ(second[99], pcm(0.35f));
    EXPECT_EQ(second[100], pcm(0.1f)) << "the first cue went on under it";
}

TEST(AudioMixer, AClipLongerThanABufferComesOutWholeAndInOrder) {
    Mixer m(1, 44100);
    const Clip r = ramp(2500);
    m.start(&r, 1, 1, false);
    // The clip ends 196 frames into the tenth block, so its position has to carry over nine block
    // borders, and the rest of that block has to be silence.
    const auto out = render(m, 3000, 256);
    for (size_t i = 0; i < 2500; ++i) ASSERT_EQ(out[i], pcm(r.samples[i])) << "frame " << i;
    EXPECT_EQ(sum(out, 2500), 0);
}

TEST(AudioMixer, MasterVolumeAndMuteScaleEverythingFromTheNextBuffer) {
    struct Case { float volume; float expected; };
    for (const Case c : {Case{1.0f, 0.4f}, Case{0.5f, 0.2f}, Case{0.0f, 0.0f}}) {
        // A fresh mixer for each case keeps the volume of the one before from leaking in.
        Mixer m(1, 44100);
        const Clip a = constant(0.4f, 2000);
        m.start(&a, 1, 1, false);
        std::vector<int16_t> before(256), after(256);
        m.render(before.data(), 256);
        m.setMasterVolume(c.volume);  // also what already plays
        m.render(after.data(), 256);
        EXPECT_EQ(before[0], pcm(0.4f)) << c.volume;
        // The first sample already has the full new level, 0.4 * 0.5 = 0.2 in the second case: the
        // change is a step at the buffer's start, not a fade.
        EXPECT_EQ(after[0], pcm(c.expected)) << c.volume;
        EXPECT_EQ(after[255], pcm(c.expected)) << c.volume;
    }
}

TEST(AudioMixer, LoudSumsClipInsteadOfWrapping) {
    Mixer m(1, 44100);
    const Clip up = constant(0.8f, 100), down = constant(-0.8f, 100);
    m.start(&up, 1, 1, false);
    m.start(&up, 1, 2, false);
    auto out = render(m, 100);
    // 0.8 + 0.8 scales to about 52427, which would wrap to about -13109 in 16 bits. The limits are
    // symmetric, so the negative sum below stops at -32767, not -32768.
    for (int16_t s : out) ASSERT_EQ(s, 32767);
    // The first pair was used up by exactly 100 frames; were it still playing, it would cancel
    // this one to silence.
    m.start(&down, 1, 1, false);
    m.start(&down, 1, 2, false);
    out = render(m, 100);
    for (int16_t s : out) ASSERT_EQ(s, -32767);
}

TEST(AudioMixer, PlayingAnOwnerAgainRestartsItWhileOthersPlayOver) {
    Mixer m(1, 44100);
    const Clip r = ramp(1000), other = constant(0.1f, 1000);
    m.start(&r, 1, 7, true);
    // Moves owner 7 on to frame 256, where the ramp stands at 0.128, so a voice that merely went
    // on could not pass for one that began again at 0.
    render(m, 256);
    m.start(&other, 1, 8, false);
    m.start(&r, 1, 7, true);  // from its beginning: the old voice of owner 7 stops
    const auto out = render(m, 256);
    EXPECT_EQ(out[0], pcm(r.samples[0] + 0.1f));
    EXPECT_EQ(out[100], pcm(r.samples[100] + 0.1f));
    // One voice for each owner; a third would mean the old voice of owner 7 was still there.
    EXPECT_EQ(m.activeVoices(), 2u);
}

TEST(AudioMixer, StereoOutputCarriesAMonoClipOnBothChannels) {
    const Clip mono = ramp(300);
    // The clip is brought to the output's channel count before it is started. frames() stays 300
    // although the samples double to 600, left and right in turn.
    const Clip stereo = nb::audio::convert(mono, 2, 44100);
    ASSERT_EQ(stereo.frames(), 300u);
    Mixer m(2, 44100);
    m.start(&stereo, 1, 1, false);
    const auto out = render(m, 300);
    for (size_t i = 0; i < 300; ++i) {
        ASSERT_EQ(out[2 * i], pcm(mono.samples[i]));
        ASSERT_EQ(out[2 * i + 1], pcm(mono.samples[i]));
    }
}

TEST(AudioMixer, ResamplingKeepsTheLengthAndTheShape) {
    Clip c = constant(0.0f, 22050, 1, 22050);
    // Each sample holds its own time in seconds, so an expected value follows from the position
    // alone: output frame 20000 at 44100 is source frame 10000, and frame 100 at 11025 is source
    // frame 200.
    for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = float(i) / 22050.0f;
    const Clip up = nb::audio::convert(c, 1, 44100);
    EXPECT_NEAR(double(up.frames()), 44100.0, 2.0);
    EXPECT_EQ(up.rate, 44100);
    EXPECT_NEAR(up.samples[1], 0.5f / 22050.0f, 1e-6) << "between two source samples";
    EXPECT_NEAR(up.samples[20000], 10000.0f / 22050.0f, 1e-5);
    const Clip down = nb::audio::convert(c, 1, 11025);
    EXPECT_NEAR(double(down.frames()), 11025.0, 2.0);
    EXPECT_NEAR(down.samples[100], 200.0f / 22050.0f, 1e-6);
}

namespace {
// Builds a small wave file in memory, numbers in little-endian order. The RIFF size stays 0, so
// decoding must not depend on it.
std::vector<uint8_t> wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                         bool extraChunk = false) {
    std::vector<uint8_t> f;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) f.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { f.push_back(uint8_t(v)); f.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) f.push_back(uint8_t(t[i])); };
    tag("RIFF");
    put32(0);
    tag("WAVE");
    if (extraChunk) {
        tag("LIST");
        // The length says 3 but four bytes follow, since RIFF chunks start at even offsets. A
        // reader that ignores the padding looks for the next tag one byte too early.
        put32(3);
        for (uint8_t b : {1, 2, 3, 0}) f.push_back(b);  // odd length, padded
    }
    tag("fmt ");
    put32(16);
    put16(uint16_t(format));
    put16(uint16_t(channels));
    put32(uint32_t(rate));
    // Bytes per second, then bytes per frame: 48000 Hz, 2 channels and 16 bits give 192000 and 4.
    put32(uint32_t(rate * channels * bits / 8));
    put16(uint16_t(channels * bits / 8));
    put16(uint16_t(bits));
    tag("data");
    put32(uint32_t(data.size()));
    for (uint8_t b : data) f.push_back(b);
    return f;
}
}  // namespace

TEST(AudioMixer, DecodesTheWaveFormatsTheSoundsMayComeIn) {
    float half = 0.5f;
    uint8_t halfBytes[4];
    std::memcpy(halfBytes, &half, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int channels, rate;
        std::vector<float> samples;
    };
    // Each half is a quarter of the format's whole range away from its zero: 0x4000 of 0x8000 in
    // 16 bits, 0x400000 of 0x800000 in 24. 8-bit samples are unsigned around 128, so 192 is
    // +64/128 and 64 is -64/128.
    const Case cases[] = {
        {"16-bit mono", wav(1, 1, 44100, 16, {0x00, 0x40, 0x00, 0xC0}), 1, 44100, {0.5f, -0.5f}},
        {"16-bit stereo, another chunk first", wav(1, 2, 48000, 16, {0x00, 0x40, 0x00, 0xC0}, true), 2,
         48000, {0.5f, -0.5f}},
        {"8-bit", wav(1, 1, 22050, 8, {192, 64}), 1, 22050, {0.5f, -0.5f}},
        {"24-bit", wav(1, 1, 96000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), 1, 96000, {0.5f, -0.5f}},
        {"32-bit float", wav(3, 1, 44100, 32, {halfBytes[0], halfBytes[1], halfBytes[2], halfBytes[3]}), 1,
         44100, {0.5f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = nb::audio::decodeWav(c.file.data(), c.file.size(), error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->channels, c.channels) << c.what;
        EXPECT_EQ(clip->rate, c.rate) << c.what;
        ASSERT_EQ(clip->samples.size(), c.samples.size()) << c.what;
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(clip->samples[i], c.samples[i], 1e-4) << c.what << " sample " << i;
    }
    std::string error;
    const std::vector<uint8_t> notWave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    EXPECT_FALSE(nb::audio::decodeWav(notWave.data(), notWave.size(), error));
    const auto adpcm = wav(2, 1, 44100, 4, {0, 0});
    EXPECT_FALSE(nb::audio::decodeWav(adpcm.data(), adpcm.size(), error));
    // The length passed, 30, ends ten bytes into the format chunk's body; the data tag would start
    // at 36. Decoding has to respect that length although the vector holds more.
    const auto cut = wav(1, 1, 44100, 16, {0x00, 0x40});
    EXPECT_FALSE(nb::audio::decodeWav(cut.data(), 30, error)) << "no data chunk";
}

namespace {
using State = nb::audio::Stream::State;
// A ceiling for slow machines, far above the 20 ms handed to the streams below.
constexpr auto kPatience = std::chrono::seconds(20);

nb::audio::Stream::Loader clips() {
    return [] {
        std::map<std::string, Clip> m;
        m["beep"] = constant(0.25f, 400, 1, 22050);  // another rate than the device's
        return m;
    };
}
}  // namespace

TEST(AudioStream, CuesReachTheOpenOutputAtItsOwnFormat) {
    auto device = std::make_shared<nbtest::FakeAudioDevice>();
    device->format = {2, 44100, 256};
    // The format passed here differs from the device's in rate and channels, so the cue comes out
    // right only if it is converted to what the device really has.
    nb::audio::Stream s(nbtest::fakeOutputs(device), clips(), {1, 22050, 256});
    ASSERT_TRUE(s.waitFor(State::Open, kPatience));
    EXPECT_TRUE(s.play("beep", 1, 1, true));
    EXPECT_FALSE(s.play("nothing", 1, 1, true));
    const auto out = device->pull(1024);
    // 400 frames at 22050 are about 800 at 44100, on both channels.
    long long loud = 0;
    // Counts samples, not frames. Interpolating between equal values gives the same value, so the
    // cue's body matches exactly and only its edges need the tolerance.
    for (int16_t v : out) loud += v == pcm(0.25f);
    EXPECT_NEAR(double(loud), 2.0 * 799, 4.0);
}

TEST(AudioStream, WithoutAnOutputItPlaysOnSilentlyAndTakesOneThatAppearsLater) {
    auto device = std::make_shared<nbtest::FakeAudioDevice>();
    // Set before the stream exists, so that its first attempt to open is refused.
    device->available = false;
    nb::audio::Stream s(nbtest::fakeOutputs(device), clips(), {1, 22050, 256},
                        std::chrono::milliseconds(20));
    ASSERT_TRUE(s.waitFor(State::Unavailable, kPatience));
    EXPECT_FALSE(s.play("beep", 1, 1, true)) << "nothing to play on, and nothing waits";
    EXPECT_FALSE(s.lastError().empty());
    // The format has to be in place before the device turns available, as the stream may open it
    // at once.
    device->format = {1, 22050, 256};
    device->available = true;  // a sound server starts
    ASSERT_TRUE(s.waitFor(State::Open, kPatience));
    // How many attempts were refused depends on timing, so only a minimum can be checked.
    EXPECT_GE(device->refusals.load(), 1);
    EXPECT_TRUE(s.play("beep", 1, 1, true));
    const auto out = device->pull(512);
    EXPECT_EQ(out[0], pcm(0.25f));
    // Clip and device share one format here, so the cue is exactly 400 frames long and frame 400
    // is silent.
    EXPECT_EQ(out[399], pcm(0.25f));
    EXPECT_EQ(out[400], 0);
}

TEST(AudioStream, AnOutputLostIsOpenedAgain) {
    auto device = std::make_shared<nbtest::FakeAudioDevice>();
    device->format = {1, 22050, 256};
    nb::audio::Stream s(nbtest::fakeOutputs(device), clips(), {1, 22050, 256},
                        std::chrono::milliseconds(20));
    ASSERT_TRUE(s.waitFor(State::Open, kPatience));
    // Availability goes first: if the loss came first, the stream could reopen at once and never
    // be seen as Unavailable. On the way back the loss is cleared first, or the new output could
    // be lost again and raise the count of opens.
    device->available = false;
    device->lost = true;  // the server went away
    ASSERT_TRUE(s.waitFor(State::Unavailable, kPatience));
    device->lost = false;
    device->available = true;
    ASSERT_TRUE(s.waitFor(State::Open, kPatience));
    EXPECT_EQ(s.opens(), 2);
    EXPECT_TRUE(s.play("beep", 1, 1, true));
    EXPECT_EQ(device->pull(256)[0], pcm(0.25f));
}
