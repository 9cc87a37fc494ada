#pragma once
// The blink every screen shares: the phase (radians) grows by frame seconds x 5 x the
// screen's rate factor, and the alpha is 0.5 + 0.5 x sin(phase); one pulse is about 1.26 s.

#include <cmath>

#include "platform/color.h"

namespace nb {

inline float advanceBlink(float phase, float dt, float speed) { return phase + dt * 5.0f * speed; }

inline Color blinkColor(Color color, float phase) {
    color.a = 0.5f + 0.5f * std::sin(phase);
    return color;
}

}  // namespace nb
