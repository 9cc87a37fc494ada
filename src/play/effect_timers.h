#pragma once
// Self-removing timers of the play screen's short-lived objects: the stimulus tile and the
// OK and NG marks each carry one, which destroys its object f_out_span seconds after it
// appeared (scaled time, so the stop panel holds them too).

#include "platform/engine.h"

namespace nb {

class OutTimer : public Component {
public:
    explicit OutTimer(float out) : f_out_span(out) {}
    void update(float dt) override;

    float delta = 0;
    float f_out_span;
};

class TbController : public OutTimer {
public:
    TbController() : OutTimer(1.0f) {}
};

class sp_ok_contoroller : public OutTimer {
public:
    sp_ok_contoroller() : OutTimer(0.5f) {}
};

class sp_ng_contoroller : public OutTimer {
public:
    sp_ng_contoroller() : OutTimer(0.3f) {}
};

}  // namespace nb
