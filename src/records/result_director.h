#pragma once
// The result screen ("ResultScene"). The play screen writes the eight counts of the finished
// play into these fields after the layout exists and before start() runs.

#include <cstdint>

#include "platform/engine.h"

namespace nb {

class ResultDirector : public Component {
public:
    struct st_cnt {
        int32_t posi_ok = 0;
        int32_t posi = 0;
        int32_t num_se_ok = 0;
        int32_t num_se = 0;
    };

    void start() override;
    void update(float dt) override;

    // hand-over from the play screen
    float f_game_time = 0;
    int32_t int_ok_cnt = 0;
    int32_t int_quiz_num_all = 0;
    st_cnt wst_cnt;
    int32_t int_ok_combo_max = 0;
};

}  // namespace nb
