/*
 * Passes each engine frame step on to layouts as a signal, through one object created on first use
 * and never deleted.
 */
#include "state/frame_clock.h"

#include <QJSEngine>

#include "platform/engine.h"

namespace nb {

FrameClock& FrameClock::instance() {
    static FrameClock* clock = [] {
        auto* c = new FrameClock();
        QJSEngine::setObjectOwnership(c, QJSEngine::CppOwnership);
        return c;
    }();
    return *clock;
}

NB_REGISTER_FRAME_STEP([](float dt) { emit FrameClock::instance().advanced(double(dt)); });

}  // namespace nb
