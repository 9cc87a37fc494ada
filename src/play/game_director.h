#pragma once
// The play screen ("GameScene"): the countdown before the first trial, the OK and question
// counters, the combo popup, the stop panel that pauses or abandons the play, and the switch
// to the result screen with the hand-over of the play's counts.

#include <cstdint>

#include "platform/engine.h"

namespace nb {

class TbGenerator;

class GameDirector : public Component {
public:
    ~GameDirector() override;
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
    TbGenerator* TbGenerator_script = nullptr;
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
    struct HandOver;
    static void GameSceneLoaded(Scene& result, const HandOver& counts);
    void showCountdownStep();
    void comboPopup();
    void pauseOnLeave();

    // What the result screen receives; copied at the end, since the generator goes with
    // this scene before the result screen's objects exist.
    struct HandOver {
        float f_game_time = 0;
        int32_t int_ok_cnt = 0, int_quiz_num_all = 0;
        int32_t num_se = 0, num_se_ok = 0, posi = 0, posi_ok = 0;
        int32_t int_ok_combo_max = 0;
    };
    HandOver handOver_;
    bool leaving_ = false;
    bool paused_ = false;
    int inactiveHook_ = 0;
};

}  // namespace nb
