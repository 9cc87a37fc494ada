#pragma once
// Shared by the play screen's tests: the settings of a plain play and stepping the play by
// the trial cycle's own clock. A cycle starts on the frame after the last one ended, so the
// events drift a little behind the nominal schedule; the tests wait for the event itself
// (with a bound) instead of guessing its second.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "harness.h"
#include "screens/play/play_screen.h"
#include "screens/play/trial_cycle.h"
#include "state/session.h"

namespace playtest {

// The random draw that makes a judged trial repeat `kind` of the trial N back.
inline int32_t drawOf(nb::TrialCycle::Answer kind) { return static_cast<int32_t>(kind); }

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<nbtest::Harness>();
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 1;
        nb::session.questionCount = 20;
        nb::session.speed = nb::Speed::Normal;
        nb::session.flow = nb::Flow::Training;
        nb::session.switches.comboPopup = true;
        nb::session.switches.okCounter = true;
        nb::session.switches.questionCounter = true;
    }
    void play() {
        h->load("PlayScene");
        t = 0;
    }
    void frame(float dt = kDt) {
        h->step(dt);
        t += dt;
    }
    // Frames until `until` seconds after the screen started: for the screen's own clocks
    // (countdown, end wait), which are plain sums of the frames.
    void runTo(double until, float dt = kDt) {
        while (t + dt * 0.5 < until) frame(dt);
    }
    void runFor(double seconds, float dt = kDt) { runTo(t + seconds, dt); }

    // The screen's model while the play screen is shown.
    nb::PlayScreen* screenOrNull() { return dynamic_cast<nb::PlayScreen*>(h->engine().screen()); }
    const nb::TrialCycle* cycleOrNull() {
        const nb::PlayScreen* s = screenOrNull();
        return s ? &s->cycle() : nullptr;
    }
    const nb::TrialCycle& cycle() { return *cycleOrNull(); }

    // Frames of dt until `done` holds for the trial cycle, at most `limit` seconds of them.
    ::testing::AssertionResult stepUntil(const std::function<bool(const nb::TrialCycle&)>& done,
                                         const std::string& what, float dt = kDt,
                                         double limit = 20.0) {
        const double from = t;
        for (;;) {
            const nb::TrialCycle* g = cycleOrNull();
            if (!g) return ::testing::AssertionFailure() << "the play screen went before " << what;
            if (done(*g)) return ::testing::AssertionSuccess();
            if (t - from >= limit)
                return ::testing::AssertionFailure() << what << " did not happen within " << limit
                                                     << " s (at " << t << " s)";
            frame(dt);
        }
    }
    // The tile of trial n has been shown.
    ::testing::AssertionResult untilShown(int n, float dt = kDt) {
        return stepUntil([n](const nb::TrialCycle& g) { return g.rules().trialsShown() >= n; },
                         "tile " + std::to_string(n), dt);
    }
    // Trial n has been judged (its cycle has not ended yet, unless one frame did both).
    ::testing::AssertionResult untilJudged(int n, float dt = kDt) {
        return stepUntil(
            [n](const nb::TrialCycle& g) {
                return (g.rules().trialsShown() == n && g.judged) || g.rules().trialsShown() > n;
            },
            "judge of trial " + std::to_string(n), dt);
    }
    // The cycle of trial n has ended.
    ::testing::AssertionResult untilCycleEnded(int n, float dt = kDt) {
        return stepUntil(
            [n](const nb::TrialCycle& g) {
                const int32_t shown = g.rules().trialsShown();
                return (shown == n && !g.tileShown) || shown > n;
            },
            "cycle end of trial " + std::to_string(n), dt);
    }
    ::testing::AssertionResult untilEnd(float dt = kDt, double limit = 60.0) {
        return stepUntil([](const nb::TrialCycle& g) { return g.ended; }, "the end", dt,
                         limit);
    }

    static constexpr float kDt = 0.05f;
    std::unique_ptr<nbtest::Harness> h;
    double t = 0;  // seconds since the screen started, as the test stepped them
};

}  // namespace playtest
