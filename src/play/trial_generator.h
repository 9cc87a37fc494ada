#pragma once
// The trial generator and judge of the play screen: owns the trial clock, draws every
// stimulus, keeps the history of the last trials, judges the selected answer at the deadline
// and counts correct answers, combos and the per-stream statistics.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "state/play_counts.h"

namespace nb {

class TrialGenerator : public Component {
public:
    struct st_cnt {
        int32_t posi_ok = 0;
        int32_t posi = 0;
        int32_t num_se_ok = 0;
        int32_t num_se = 0;
    };
    struct st_posi_num {
        int32_t position = 0;
        int32_t num = 0;
    };

    static constexpr int32_t ANS_ALL = 0;
    static constexpr int32_t ANS_NUM_SE = 1;
    static constexpr int32_t ANS_POSI = 2;
    static constexpr int32_t ANS_NO = 3;
    static constexpr int kHistory = 11;  // entry 0 is the current trial, entry k the trial k back
    static constexpr int32_t kMaxN = kHistory - 1;

    void start() override;
    void update(float dt) override;

    // The counts so far, as the result screen receives them at the end.
    PlayCounts counts() const;

    void posiButtonDown();
    void numButtonDown();
    void seButtonDown();
    void allButtonDown();
    void noButtonDown();

    int32_t gene_random(int32_t start, int32_t end, int32_t int_remove);
    static std::pair<float, float> change_posi(int32_t posi);
    void chage_button_image(const std::string& btn_obj, const std::string& T2D_image);
    void chage_button_color(const std::string& btn_obj, Color chg_color);
    void play_sound_ok();
    void play_sound_ng();
    void play_sound_se(Node sound);
    void cnt(int32_t ans);
    void combo_cnt(bool count);
    void read_resources();

    int32_t int_game_num = 0;
    int32_t int_ok_cnt = 0;
    int32_t int_ok_combo_now = 0;
    int32_t int_ok_combo_max = 0;
    bool bool_game_end = false;
    bool bool_display = false;
    std::string tile = "tile";  // templates of the layout
    std::string ok_mark = "okMark";
    std::string ng_mark = "ngMark";
    bool bool_posi_eq = false;
    bool bool_judge = false;
    bool bool_num_eq = false;
    int32_t N = 2;
    int32_t int_ans = 0;
    int32_t int_quiz_num_all = 300;
    int32_t int_quiz_num_now = 0;
    int32_t int_speed = 0;
    float delta = 0;
    float start_delta = 0;
    float f_game_time = 0;
    float f_countdown_span = 1.0f;
    float f_start_span = 4.5f;
    float f_clear_span = 4.5f;
    float f_ans_span = 3.5f;
    float span = 1.0f;
    std::string T2D_all, T2D_no, T2D_num, T2D_posi, T2D_se;
    std::string T2D_all_sel, T2D_no_sel, T2D_num_sel, T2D_posi_sel, T2D_se_sel;
    std::string T2D_all_ok, T2D_no_ok, T2D_num_ok, T2D_posi_ok, T2D_se_ok;
    std::string T2D_all_ng, T2D_no_ng, T2D_num_ng, T2D_posi_ng, T2D_se_ng;
    std::array<std::string, 9> T2D_digits{"NUM_1", "NUM_2", "NUM_3", "NUM_4", "NUM_5",
                                          "NUM_6", "NUM_7", "NUM_8", "NUM_9"};
    std::string T2D_S = "SOUND_TILE";
    Node parentObj;
    st_cnt wst_cnt;
    bool bool_posi_btn = false;
    bool bool_num_se_btn = false;
    bool bool_all_btn = false;
    bool bool_no_btn = false;
    std::array<st_posi_num, kHistory> arr_posi_num{};

private:
    void showTile();
    void judge();
    void endCycle();
    void select(const std::string& button, bool& flag);
    std::string stimulusButton() const;
    bool soundFormat() const { return format_ == 1; }
    void checkResources();

    int32_t format_ = 0;
    double game_time_ = 0;
    bool ready_ = false;  // start() went through; a play without its resources never runs
};

}  // namespace nb
