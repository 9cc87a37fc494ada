/*
 * Adds up dt and destroys its node once past lifetime.
 */
#include "play/effect_timers.h"

namespace nb {

void LifetimeTimer::update(float dt) {
    elapsed += dt;
    if (elapsed > lifetime) {
        elapsed = 0;
        node().destroy();
    }
}

}  // namespace nb
