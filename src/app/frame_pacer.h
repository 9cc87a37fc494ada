#pragma once
// When the frame loop runs a frame step, and how long that frame is. The loop is woken by
// Qt's animation timing (vsync where the platform has it, else a steady ~60 Hz timer); a
// wake-up within half a refresh of the last frame is merged into the next one, so a screen
// that wakes the loop twice per refresh still gets one step. Pure: the clock and the
// screen's rate are handed in, so tests drive it without a window.

#include <cstdint>
#include <functional>
#include <optional>

namespace nb {

// The rate a screen that reports none (0 Hz, a negative rate, not a number, beyond any
// display) counts as.
inline constexpr double kFallbackRefreshHz = 60.0;

// Half a refresh at a screen rate of hz, in nanoseconds.
int64_t halfRefreshNs(double hz);

class FramePacer {
public:
    using Clock = std::function<int64_t()>;  // monotonic nanoseconds

    FramePacer();  // the system's monotonic clock
    explicit FramePacer(Clock now);

    // The first frame's dt counts from here.
    void start();
    // A wake-up of the loop on a screen of hz: the frame's dt in seconds (the monotonic time
    // since the last frame), or nothing when it comes within half a refresh of it.
    std::optional<double> tick(double hz);

private:
    Clock now_;
    int64_t last_ = 0;
};

}  // namespace nb
