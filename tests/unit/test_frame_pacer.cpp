// The frame loop's pacing on a clock and a screen rate of the test's own: a wake-up within
// half a refresh of the last frame runs no step, a later one does with the time since that
// frame as its dt, and a screen that reports no usable rate counts as 60 Hz.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "app/frame_pacer.h"

namespace {

constexpr int64_t kMs = 1'000'000;

struct FakeClock {
    int64_t ns = 7'000 * kMs;  // an arbitrary origin: only differences count
    nb::FramePacer pacer() {
        return nb::FramePacer([this] { return ns; });
    }
};

TEST(FramePacer, AWakeUpWithinHalfARefreshRunsNoStepAndOneAfterItDoes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double reported;  // what the screen says
        double counted;   // the rate the rule uses
    };
    const Case cases[] = {
        {"60 Hz", 60, 60},
        {"144 Hz", 144, 144},
        {"30 Hz", 30, 30},
        {"0 Hz", 0, 60},
        {"a negative rate", -60, 60},
        {"not a number", nan, 60},
        {"infinite", inf, 60},
        {"beyond any display", 1e6, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t half = static_cast<int64_t>(0.5e9 / c.counted);
        FakeClock clock;
        nb::FramePacer pacer = clock.pacer();
        pacer.start();
        const int64_t started = clock.ns;

        clock.ns = started + half - kMs / 10;
        EXPECT_FALSE(pacer.tick(c.reported).has_value()) << "a step within half a refresh";
        clock.ns = started + half + kMs / 10;
        const auto dt = pacer.tick(c.reported);
        ASSERT_TRUE(dt.has_value()) << "no step after half a refresh";
        EXPECT_NEAR(*dt, (half + kMs / 10) / 1e9, 1e-9);

        // The same holds from every frame on, not only from the start.
        const int64_t frame = clock.ns;
        clock.ns = frame + half - kMs / 10;
        EXPECT_FALSE(pacer.tick(c.reported).has_value()) << "a second step within half a refresh";
        clock.ns = frame + half;
        EXPECT_TRUE(pacer.tick(c.reported).has_value()) << "no step at half a refresh";
    }
}

TEST(FramePacer, EachDtIsTheMonotonicTimeSinceTheLastFrame) {
    FakeClock clock;
    nb::FramePacer pacer = clock.pacer();
    clock.ns += 500 * kMs;  // the app is set up before its first screen starts
    pacer.start();
    const int64_t t0 = clock.ns;
    struct Tick {
        int64_t at;               // since start()
        std::optional<double> dt;  // nothing: no step
    };
    const Tick ticks[] = {
        {3 * kMs, std::nullopt},
        {10 * kMs, 0.010},        // the first frame counts from the start
        {12 * kMs, std::nullopt},
        {30 * kMs, 0.020},        // from the last frame, not from the wake-up merged into it
        {2'030 * kMs, 2.0},       // a stalled loop's whole gap
        {2'047 * kMs, 0.017},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.at / kMs);
        clock.ns = t0 + t.at;
        const auto dt = pacer.tick(60);
        ASSERT_EQ(dt.has_value(), t.dt.has_value());
        if (dt) {
            EXPECT_NEAR(*dt, *t.dt, 1e-9);
        }
    }
}

// The app's own pacer reads the system's monotonic clock in nanoseconds.
TEST(FramePacer, TheDefaultClockIsTheMonotonicClock) {
    using Steady = std::chrono::steady_clock;
    const auto before = Steady::now();
    nb::FramePacer pacer;
    pacer.start();
    const auto started = Steady::now();
    while (Steady::now() - started < std::chrono::milliseconds(1)) {
    }
    const auto dt = pacer.tick(1000);
    const auto after = Steady::now();
    ASSERT_TRUE(dt.has_value()) << "a millisecond is over half a refresh at 1000 Hz";
    EXPECT_GE(*dt, 0.001);
    EXPECT_LE(*dt, std::chrono::duration<double>(after - before).count());
}

}  // namespace
