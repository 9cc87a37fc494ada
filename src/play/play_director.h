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

    void Back();
    void stop_ok_btn();
    void stop_cancel_btn();

    Node text_ok;
    Node img_ok;
    Node img_Q;
    Node quiz_num;
    Node go_start;  // the countdown display "START"
    Node GO_combo;
    Node GO_TBgenerator;
    Node GO_BG_stop_panel;
    TrialGenerator* TbGenerator_script = nullptr;
    float delta = 0;
    float combo_fd_speed = 0.01f;
    float combo_red = 1, combo_green = 1, combo_blue = 1;
    float f_combo_alfa = 1;
    int32_t cnt_dummy = 0;
    float f_game_delta = 0;
    float f_game_end_span = 2.5f;
    Node se_CountDown;
    bool BL_FLG_CNTDWN = false;
    bool BL_FLG_START = false;

private:
    static void handOverTo(Scene& result, const PlayCounts& counts);
    void showCountdownStep();
    void comboPopup();
    void pauseOnLeave();

    // What the result screen receives; copied at the end, since the generator goes with
    // this scene before the result screen's objects exist.
    PlayCounts handOver_;
    bool leaving_ = false;
    bool paused_ = false;
    int inactiveHook_ = 0;
};

}  // namespace nb
