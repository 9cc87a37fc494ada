#include "play/effect_timers.h"

namespace nb {

void OutTimer::update(float dt) {
    delta += dt;
    if (delta > f_out_span) {
        delta = 0;
        node().destroy();
    }
}

}  // namespace nb
