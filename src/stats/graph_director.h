#pragma once
// The score graph ("GraphScene"): the daily average or best of one setting over a week, a month or
// three months up to the play date, drawn by the chart adapter.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chart.h"
#include "platform/engine.h"

namespace nb {

class GraphDirector : public Component {
public:
    static constexpr int32_t CNS_WEEK_DAY = 7;
    static constexpr int32_t CNS_GRAPH_AVG = 0;
    static constexpr int32_t CNS_GRAPH_MAX = 1;
    static constexpr int32_t CNS_GRAPH_PER = 0;
    static constexpr int32_t CNS_GRAPH_CNT = 1;
    static constexpr int32_t CNS_GRAPH_WEEK = 0;
    static constexpr int32_t CNS_GRAPH_1_MON = 1;
    static constexpr int32_t CNS_GRAPH_3_MON = 2;

    void start() override;
    void update(float dt) override;

    void display_graph(int32_t int_avg_max, int32_t int_per_cnt, int32_t int_range, int32_t int_mode,
                       int32_t int_n, int32_t int_speed, int32_t int_quiz_num_all);
    Color GetAlphaColor(Color color, float dt);

    void ScoreBtnDown();
    void PerCntBtnDown();
    void RangeBtnDown();
    void NextBtnDown();
    void chage_button_image(const std::string& btn_obj, const std::string& T2D_image);

    // The y axis of the count measure: ticks counted with both ends.
    static int32_t countTicks(int32_t quiz_num);

    Chart graph;
    std::vector<ChartPoint> series1Data;
    std::vector<std::string> groupData;

    int32_t int_mode = 0;
    int32_t int_n = 1;
    int32_t int_speed = 0;
    int32_t int_quiz_num_all = 1;
    int32_t int_score_flg = CNS_GRAPH_AVG;
    int32_t int_percnt_flg = CNS_GRAPH_PER;
    int32_t int_range_flg = CNS_GRAPH_WEEK;

    static constexpr const char* T2D_AVG = "AVG";
    static constexpr const char* T2D_HISCORE = "HISCORE";
    static constexpr const char* T2D_PER = "PER";
    static constexpr const char* T2D_CNT = "CNT";
    static constexpr const char* T2D_WEEK = "WEEK";
    static constexpr const char* T2D_MONTH = "MONTH";
    static constexpr const char* T2D_3MONTH = "3MONTH";

    Node Next_Btn, Return_To_Record_Btn;
    Node GO_X_TITLE, GO_Y_TITLE, GO_Level_Text;
    Node Next_Img;
    float time = 0;
    float speed = 1;

private:
    void redraw();
};

}  // namespace nb
