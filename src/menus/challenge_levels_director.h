#pragma once
// The level browser of challenge mode: the cleared levels of a format and the next one to
// clear, one at a time, stepping left and right, and the start of a play of the level shown.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/memtable.h"

namespace nb {

class ChallengeLevelsDirector : public Component {
public:
    ChallengeLevelsDirector();
    void start() override;

    void display_ChallengeLevel();
    void LeftBtn();
    void RightBtn();
    void StartBtnDown();
    void Back();

    int32_t int_level_index = 0;
    int32_t int_clev_cnt = 0;
    MemTable datatable_c;
    std::vector<MemRow> rows_c;

private:
    void showIndex();

    Node go_dis_clear, go_dis_level, go_dis_quizformat, go_dis_N, go_dis_quiznum, go_dis_speed,
        go_dis_okline;
};

}  // namespace nb
