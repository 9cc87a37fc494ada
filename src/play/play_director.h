#pragma once
// The play screen ("PlayScene"): the countdown before the first trial, the OK and question
// counters, the combo popup, the stop panel that pauses or abandons the play, and the switch
// to the result screen with the hand-over of the play's counts.

#include <cstdint>

#include "platform/engine.h"
#include "state/play_counts.h"

namespace nb {

class TrialGenerator;

class PlayDirector : public Component {
public:
    ~PlayDirector() override;
    void start() override;
    void update(float dt) override;

    void pause();
    void quit();
    void resume();

private:
    static constexpr float kComboFadePerFrame = 0.01f;
    static constexpr float kEndWait = 2.5f;  // from the last judge to the result screen

    void showCountdownStep();
    void comboPopup();
    void pauseOnLeave();

    Node correctCountText_;
    Node correctIcon_;
    Node questionIcon_;
    Node questionProgressText_;
    Node countdownText_;
    Node comboText_;
    Node stopPanel_;
    Node countdownSound_;
    TrialGenerator* generator_ = nullptr;
    float elapsed_ = 0;
    Color comboColor_;
    float comboAlpha_ = 1;
    int32_t shownCombo_ = 0;  // the run the popup announced last
    float endWait_ = 0;
    bool countdownStarted_ = false;
    bool trialsStarted_ = false;

    bool leaving_ = false;
    bool paused_ = false;
    int inactiveHook_ = 0;
};

}  // namespace nb
