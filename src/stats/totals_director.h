#pragma once
// The totals screen ("TotalsScene"): play time, questions and plays over every stored play,
// the average time per day played, and the way into the ranking, graph and calendar.

#include <cstdint>

#include "platform/engine.h"

namespace nb {

class TotalsDirector : public Component {
public:
    void start() override;

    void Back();
    void move_self_ranking();
    void move_graph();
    void move_habits_clalendar();

    Node go_txt_ruikeiplaytime;
    Node go_txt_quiznum;
    Node go_txt_playnum;
    Node go_txt_avgoneday;
    int32_t int_sum_ptime = 0;
    int32_t int_quiz_num = 0;
    int32_t int_play_num = 0;
};

}  // namespace nb
