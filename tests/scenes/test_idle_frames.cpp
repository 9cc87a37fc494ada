// A screen on which nothing moves asks its window for no new frame: each frame drawn there is
// a buffer handed to the compositor (under Wayland even when no pixel changed), so a property
// that changes every frame without changing the picture costs power for nothing. A screen
// that does blink asks for a frame as it changes, which is what shows the count is alive.
#include <gtest/gtest.h>

#include <QEvent>
#include <QQuickView>

#include "harness.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace {

// Counts the frames the window asks for: every update() of the scene graph reaches the
// window as an update request.
class UpdateRequests : public QObject {
public:
    explicit UpdateRequests(QWindow* w) : window_(w) { w->installEventFilter(this); }
    ~UpdateRequests() override { window_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) ++count;
        return false;
    }
    int count = 0;

private:
    QWindow* window_;
};

TEST(IdleFrames, AStillScreenAsksForNoFrameAndABlinkingOneDoes) {
    // The window's update requests are delivered at the next event pass instead of a few
    // milliseconds later, so each stepped frame's request is seen in that frame. Read by Qt
    // once per process: a test that ran before keeps the delay, which can only lower the
    // counts; the blinking row waits for its requests with a bound.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    struct Case {
        const char* scene;
        int streakDays;  // a streak of two days or more blinks on the title
        bool blinks;
    };
    const Case cases[] = {
        {nb::scenes::kTitle, 0, false},
        {nb::scenes::kTitle, 1, false},
        {nb::scenes::kTitle, 3, true},
        {nb::scenes::kTrainingSetup, 0, false},
        {nb::scenes::kChallengeFormat, 0, false},
        {nb::scenes::kChallengeLevels, 0, false},
        {nb::scenes::kSettings, 0, false},
        {nb::scenes::kTotals, 0, false},
        {nb::scenes::kRetryMenu, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", streak " + std::to_string(c.streakDays));
        nbtest::Harness h;
        h.clock().set(2026, 3, 15);
        nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/15");
        nb::prefs::setInt(nb::keys::kStreakDays, c.streakDays);
        h.load(c.scene);
        ASSERT_EQ(h.scene(), c.scene);
        h.run(2.0f);  // the fade in and the first pictures are done
        h.events();
        UpdateRequests requests(h.app().window());
        h.run(1.0f);
        if (c.blinks) {
            EXPECT_TRUE(nbtest::waitFor([&] { return requests.count > 0; }))
                << "a blinking screen asked for no frame: the count sees nothing";
        } else {
            h.events();
            EXPECT_EQ(requests.count, 0) << "frames asked for while nothing on the screen changes";
        }
    }
}

// The stop panel holds the play: nothing on the screen moves until the player chooses. The
// same stretch of the running play does ask for frames (tiles come and go).
TEST(IdleFrames, APausedPlayAsksForNoFrame) {
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    nbtest::Harness h;
    nb::session.format = nb::PlayFormat::Number;
    nb::session.n = 1;
    nb::session.questionCount = 20;
    nb::session.speed = nb::Speed::Normal;
    nb::session.flow = nb::Flow::Training;
    h.load(nb::scenes::kPlay);
    h.run(6.0f);  // past the lead-in, into the trials
    {
        UpdateRequests running(h.app().window());
        h.run(5.0f);
        EXPECT_TRUE(nbtest::waitFor([&] { return running.count > 0; })) << "the count sees nothing";
    }
    ASSERT_TRUE(h.tap("stopButton"));
    h.run(2.0f);
    ASSERT_TRUE(h.shown("stopPanel"));
    h.events();
    UpdateRequests held(h.app().window());
    h.run(5.0f);
    h.events();
    EXPECT_EQ(held.count, 0) << "frames asked for while the play is held";
}

}  // namespace
