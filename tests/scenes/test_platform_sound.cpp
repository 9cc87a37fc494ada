// The game's sound in real scenes on a fake output: no output is told once on the screens
// where sound matters, the game plays on silently, and an output that appears later carries
// the next cue.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "fake_audio_output.h"
#include "harness.h"
#include "platform/audio_stream.h"
#include "platform/sound_item.h"
#include "state/record_notice.h"
#include "state/scene_names.h"
#include "state/session.h"

using nbtest::Harness;
using State = nb::audio::Stream::State;

namespace {

// Upper limit on each wait for the stream to reach a state, so a stream that never gets there
// fails the test instead of hanging it.
constexpr auto kPatience = std::chrono::seconds(20);

// The test and the output factory work with the same fake device, so a test can change what the
// game finds by setting a field on it, even while the stream is running.
class PlatformSound : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>();
        device = std::make_shared<nbtest::FakeAudioDevice>();
        device->format = {2, 48000, 256};
        device->available = false;
        nb::SoundItem::setOutputFactory(nbtest::fakeOutputs(device));
        nb::SoundItem::setMuted(false);
        nb::session.switches = {.sound = true, .comboPopup = true, .okCounter = true, .questionCounter = true};
        nb::session.n = 1;
        nb::session.questionCount = 5;
        nb::session.speed = nb::Speed::High;
        nb::session.flow = nb::Flow::Training;
    }
    void TearDown() override {
        // The harness goes first, while the fake factory is still installed. Muting and the empty
        // factory then keep this fixture's sound setup from reaching later tests.
        h.reset();
        nb::SoundItem::setMuted(true);
        nb::SoundItem::setOutputFactory({});
    }
    // The stream's first look at the outputs, as the app starts it after the first frame.
    void prepared(State expected) {
        nb::SoundItem::prepare();
        // A failed ASSERT returns only from this helper; the calling test goes on, with the
        // failure recorded. The null check keeps the next line from dereferencing a stream that
        // was not made, as happens when muted.
        ASSERT_NE(nb::SoundItem::stream(), nullptr);
        ASSERT_TRUE(nb::SoundItem::stream()->waitFor(expected, kPatience));
    }
    bool noticeShown() {
        return h->present("recordNotice") && h->shown("recordNotice");
    }
    std::unique_ptr<Harness> h;
    std::shared_ptr<nbtest::FakeAudioDevice> device;
};

}  // namespace

TEST_F(PlatformSound, NoOutputIsToldOnceWhereSoundMatters) {
    prepared(State::Unavailable);
    struct Case {
        const char* scene;
        nb::PlayFormat format;
        bool told;
    };
    // The settings screen tells even in the number format, the play screen only in the sound
    // format, and the title not even then.
    const Case cases[] = {{nb::scenes::kSettings, nb::PlayFormat::Number, true},
                          {nb::scenes::kPlay, nb::PlayFormat::Sound, true},
                          {nb::scenes::kPlay, nb::PlayFormat::Number, false},
                          {nb::scenes::kTitle, nb::PlayFormat::Sound, false}};
    for (const Case& c : cases) {
        nb::session.format = c.format;
        h->load(c.scene);
        EXPECT_EQ(noticeShown(), c.told) << c.scene << " format " << int(c.format);
        if (!c.told) continue;
        EXPECT_EQ(h->text("recordNoticeTitleText"), nb::RecordNotice::heading(nb::RecordFailure::NoSoundOutput, false));
        EXPECT_EQ(h->text("recordNoticeText"), nb::RecordNotice::message(nb::RecordFailure::NoSoundOutput, "", false));
    }
    // The count spans all four scene loads above, two of which showed the notice, so the log line
    // does not repeat with the notice.
    EXPECT_EQ(h->log().count("no sound output could be opened"), 1u) << "one line in the log";

    // A sound play goes on silently: its cues are asked, nothing waits for them.
    nb::session.format = nb::PlayFormat::Sound;
    h->load(nb::scenes::kPlay);
    h->run(12.0f);
    EXPECT_GT(h->find("countdownSound").playCount(), 0);
    EXPECT_TRUE(device->pull(256).empty());
}

TEST_F(PlatformSound, ASoundServerThatStartsLaterCarriesTheNextCue) {
    prepared(State::Unavailable);
    nb::session.format = nb::PlayFormat::Sound;
    h->load(nb::scenes::kSettings);
    EXPECT_TRUE(noticeShown());

    // The flag changes while the stream is already running, and prepare() is not called again.
    device->available = true;  // no restart: the stream looks again on its own
    ASSERT_TRUE(nb::SoundItem::stream()->waitFor(State::Open, kPatience));
    h->load(nb::scenes::kSettings);
    EXPECT_FALSE(noticeShown()) << "nothing to tell any more";
    h->load(nb::scenes::kPlay);
    EXPECT_FALSE(noticeShown());
    // Draining first keeps earlier sound out of the loud count below.
    device->pull(4096);  // whatever came before
    // The countdown is the play's first cue.
    for (int i = 0; i < 600 && h->find("countdownSound").playCount() == 0; ++i) h->step(1.0f / 60);
    // The loop stops at the first cue or after 600 frames, ten seconds of game time, so a cue that
    // never came fails here.
    ASSERT_EQ(h->find("countdownSound").playCount(), 1);
    const auto out = device->pull(48000 / 10);
    int loud = 0;
    // The comparison adds 1 for each sample beyond 300 in either direction, so silence and faint
    // noise add nothing.
    for (int16_t v : out) loud += v > 300 || v < -300;
    EXPECT_GT(loud, 1000) << "the countdown sounds at once on the new output";
}

TEST_F(PlatformSound, MutedGameOpensNoOutputAndTellsNothing) {
    // With an output available, the zero opens below can only come from muting.
    device->available = true;
    nb::SoundItem::setMuted(true);
    nb::SoundItem::prepare();
    EXPECT_EQ(nb::SoundItem::stream(), nullptr);
    h->load(nb::scenes::kSettings);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(device->opens.load(), 0);
}

TEST(SoundNoticeText, HasItsOwnHeadingAndWordsInBothLanguages) {
    using nb::RecordFailure;
    for (bool japanese : {false, true}) {
        const std::string m = nb::RecordNotice::message(RecordFailure::NoSoundOutput, "", japanese);
        EXPECT_FALSE(m.empty());
        EXPECT_NE(m, nb::RecordNotice::message(RecordFailure::NoSoundOutput, "", !japanese));
        EXPECT_NE(nb::RecordNotice::heading(RecordFailure::NoSoundOutput, japanese),
                  nb::RecordNotice::heading(japanese))
            << "not about the records";
        // Busy stands for a failure without a heading of its own: it gets the general one.
        EXPECT_EQ(nb::RecordNotice::heading(RecordFailure::Busy, japanese), nb::RecordNotice::heading(japanese));
    }
}
