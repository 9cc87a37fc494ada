/*
 * Hands out frame times from a monotonic clock; a wake-up that comes too early leaves last_ alone,
 * so its time counts in the next dt.
 */
#include "app/frame_pacer.h"

#include <chrono>
#include <cmath>

namespace nb {

int64_t halfRefreshNs(double hz) {
    // NaN would slip past both comparisons, hence isfinite.
    if (!std::isfinite(hz) || hz < 1 || hz > 1000) hz = kFallbackRefreshHz;
    return static_cast<int64_t>(0.5e9 / hz);
}

FramePacer::FramePacer()
    : FramePacer([] {
          return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
      }) {}

// now_ is declared before last_, so the clock is already in place when last_ reads it.
FramePacer::FramePacer(Clock now) : now_(std::move(now)), last_(now_()) {}

void FramePacer::start() { last_ = now_(); }

std::optional<double> FramePacer::tick(double hz) {
    const int64_t now = now_();
    const int64_t ns = now - last_;
    // At 60 Hz the limit is 8,333,333 ns: 8 ms gives nothing, 16 ms gives 0.016.
    if (ns < halfRefreshNs(hz)) return std::nullopt;
    last_ = now;
    return static_cast<double>(ns) / 1e9;
}

}  // namespace nb
