#pragma once
// The result screen ("ResultScene"). The play screen writes the eight counts of the finished
// play into these fields after the layout exists and before start() runs.

#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "state/play_counts.h"

namespace nb {

class ResultDirector : public Component {
public:
    void start() override;
    void update(float dt) override;

    void NextBtnDown();
    void panel_tap();
    // Stores the play, advances the streak, remembers the settings and, after a challenge,
    // carries out its progression. Runs at most once per handed-over play.
    void play_data_db_ins();
    Color GetAlphaColor(Color color);

    PlayCounts counts;  // hand-over from the play screen

    float f_ok_per = 0;
    float f_ok_per_num_se = -1;
    float f_ok_per_posi = -1;
    bool bl_perdect_flag = false;
    float perfect_span = 1;
    float delta = 0;
    struct Vec3 { float x, y, z; };
    Vec3 vec_ok_zoom{10, 10, 1};
    float zoom_speed = 0.1f;
    bool flg_okstamp_se = false;
    std::string stampsound = "Stamp";
    float speed = 1;
    float time = 0;

    Node audiostamp;
    Node GO_BG_release_panel;
    Node GO_release_panel;
    Node go_txt_mode;
    Node go_txt_n;
    Node GO_BG_all_clear_panel;
    Node GO_all_clear_panel;
    Node go_all_clear_msg;

private:
    void streak();
    void rememberSettings();
    void challengeProgress();

    Node img_clear_;
    Node img_perfect_;
    int32_t ok_per_tenths_ = 0;
    float frame_dt_ = 0;
    bool stored_ = false;  // one store per hand-over, whatever calls it again
};

}  // namespace nb
