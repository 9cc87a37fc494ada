#pragma once
// Self-removing timers of the play screen's short-lived objects: the stimulus tile and the
// OK and NG marks each carry one, which destroys its object `lifetime` seconds after it
// appeared (scaled time, so the stop panel holds them too).

#include "platform/engine.h"

namespace nb {

class LifetimeTimer : public Component {
public:
    explicit LifetimeTimer(float seconds) : lifetime(seconds) {}
    void update(float dt) override;

    float elapsed = 0;
    float lifetime;
};

class TileTimer : public LifetimeTimer {
public:
    TileTimer() : LifetimeTimer(1.0f) {}
};

class OkMarkTimer : public LifetimeTimer {
public:
    OkMarkTimer() : LifetimeTimer(0.5f) {}
};

class NgMarkTimer : public LifetimeTimer {
public:
    NgMarkTimer() : LifetimeTimer(0.3f) {}
};

}  // namespace nb
