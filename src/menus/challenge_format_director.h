#pragma once
// The format choice of challenge mode; the sound format is refused while SE/BGM is off.

#include "platform/engine.h"

namespace nb {

class ChallengeFormatDirector : public Component {
public:
    void start() override;

    void numBtn();
    void seBtn();
    void ok_panel_btn();
    void Back();

private:
    Node GO_BackGroundPanel, GO_release_panel;
};

}  // namespace nb
