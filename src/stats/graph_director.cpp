#include "stats/graph_director.h"

#include "platform/dates.h"
#include "platform/memtable.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/blink.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/scene_names.h"

namespace nb {

namespace {
const Color kPointRed{1, 0, 0, 1};
const Color kLineGreen{0, 1, 0, 1};

std::string xTitle(int32_t range) {
    const bool ja = locale::isJapanese();
    if (range == GraphDirector::CNS_GRAPH_WEEK)
        return ja ? "トレーニング期間(日前)" : "Training period(day ago)";
    if (range == GraphDirector::CNS_GRAPH_1_MON)
        return ja ? "トレーニング期間(週前)" : "Training period(week ago)";
    return ja ? "トレーニング期間(か月前)" : "Training period(month ago)";
}

std::string todayLabel() { return locale::isJapanese() ? "今日" : "Today"; }
}  // namespace

void GraphDirector::start() {
    int_mode = storedValue(session.format);
    int_n = session.n;
    int_speed = storedValue(session.speed);
    int_quiz_num_all = session.questionCount;

    GO_Level_Text = find("Level_Text");
    GO_Level_Text.setText("N = " + numberText(int_n) + "\u3000Q:" + numberText(int_quiz_num_all) +
                          "\u3000Speed:" + speedLabel(speedFrom(int_speed)) + "\u3000Mode:" +
                          formatLabel(playFormatFrom(int_mode)));

    GO_X_TITLE = find("X_Titile");
    GO_Y_TITLE = find("Y_Titile");

    Next_Btn = find("NextBtn");
    Return_To_Record_Btn = find("RetrunBtn");
    if (session.flow == Flow::TotalsGraph) {
        Next_Btn.setActive(false);
        Return_To_Record_Btn.setActive(true);
        Next_Img = Return_To_Record_Btn;
    } else if (session.flow == Flow::Training) {
        Next_Btn.setActive(true);
        Return_To_Record_Btn.setActive(false);
        Next_Img = Next_Btn;
    }

    display_graph(CNS_GRAPH_AVG, CNS_GRAPH_PER, CNS_GRAPH_WEEK, int_mode, int_n, int_speed,
                  int_quiz_num_all);
}

void GraphDirector::update(float dt) {
    if (Next_Img) Next_Img.setTint(GetAlphaColor(Next_Img.tint(), dt));
}

void GraphDirector::display_graph(int32_t int_avg_max, int32_t int_per_cnt, int32_t int_range,
                                  int32_t mode, int32_t n, int32_t spd, int32_t quiz) {
    graph.initialise();
    graph.removeLastSeries();
    series1Data.clear();
    groupData.clear();

    const Date P = Date::fromYmdInt(session.playDate);
    Date S;
    if (int_range == CNS_GRAPH_WEEK) S = P.addDays(1 - CNS_WEEK_DAY);
    else if (int_range == CNS_GRAPH_1_MON) S = P.addMonths(-1);
    else S = P.addMonths(-3);
    GO_X_TITLE.setText(xTitle(int_range));

    const int C = Date::daysBetween(S, P);

    std::string head;
    if (int_avg_max == CNS_GRAPH_MAX)
        head = int_per_cnt == CNS_GRAPH_PER
                   ? "SELECT pday ,max(ok_per) as point from score where pday >= "
                   : "SELECT pday ,max(ok_cnt) as point from score where pday >= ";
    else
        head = int_per_cnt == CNS_GRAPH_PER
                   ? "SELECT pday ,avg(ok_per) as point from score where pday >= "
                   : "SELECT pday ,avg(ok_cnt) as point from score where pday >= ";
    GO_Y_TITLE.setText(int_per_cnt == CNS_GRAPH_PER ? "%" : "OK");

    const std::string query = head + numberText(S.toYmdInt()) + " and pday <= " +
                              numberText(session.playDate) + " and mode = " +
                              numberText(mode) + " and n = " + numberText(n) +
                              " and speed = " + numberText(spd) + " and quiz_num_all = " +
                              numberText(quiz) + " GROUP by pday ORDER by pday; ";

    SqliteDatabase db("nback.db");
    MemTable days("score", {"pday", "point"});
    if (auto t = db.executeQuery(query)) {
        for (const DataRow& row : t->rows) {
            const auto pday = row.toInt("pday");
            if (!pday) continue;
            days.addRow({numberText(*pday), numberText(row.toFloat("point").value_or(0.0f))});
        }
    }

    int k = 0;
    Date L;
    for (int i = 0; i <= C; ++i) {
        const Date D = S.addDays(i);
        const int32_t d = D.toYmdInt();
        const auto found = days.select("pday = " + numberText(d));
        const float y = found.empty() ? 0.0f : found.front().getFloat("point");
        series1Data.push_back({float(i + 1), y});

        std::string label;
        if (int_range == CNS_GRAPH_1_MON) {
            if (i == 0) {
                label = "4";
                k = 3;
                L = P.addDays(-k * CNS_WEEK_DAY);
            } else if (d == L.toYmdInt()) {
                label = numberText(k);
                k = k - 1;
                L = P.addDays(-k * CNS_WEEK_DAY);
            }
        } else if (int_range != CNS_GRAPH_WEEK) {
            if (i == 0) {
                label = "3";
                k = 2;
                L = P.addMonths(-2);
            } else if (d == L.toYmdInt()) {
                label = numberText(k);
                L = P.addMonths(-(k - 1));
                k = k - 1;
            }
        } else {
            label = numberText(C - i);
        }
        if (i == C) label = todayLabel();
        groupData.push_back(label);
    }

    graph.setGroupLabels(groupData);
    graph.useGroupLabels(true);
    graph.setXAxisFromGroupLabels(float(C + 1), 0.0f);
    if (int_per_cnt == CNS_GRAPH_PER) graph.setYAxis(100.0f, 0.0f, 5);
    else graph.setYAxis(float(quiz), 0.0f, countTicks(quiz));
    graph.addSeries(series1Data, kPointRed, kLineGreen);
}

int32_t GraphDirector::countTicks(int32_t q) {
    if (q <= 30) return q + 1;
    return q % 10 == 0 ? q / 10 + 1 : 2;
}

Color GraphDirector::GetAlphaColor(Color color, float dt) {
    time = advanceBlink(time, dt, speed);
    return blinkColor(color, time);
}

void GraphDirector::ScoreBtnDown() {
    if (int_score_flg == CNS_GRAPH_AVG) {
        int_score_flg = CNS_GRAPH_MAX;
        chage_button_image("Score_Btn", T2D_HISCORE);
    } else {
        int_score_flg = CNS_GRAPH_AVG;
        chage_button_image("Score_Btn", T2D_AVG);
    }
    redraw();
}

void GraphDirector::PerCntBtnDown() {
    if (int_percnt_flg == CNS_GRAPH_PER) {
        int_percnt_flg = CNS_GRAPH_CNT;
        chage_button_image("PerCnt_Btn", T2D_CNT);
    } else {
        int_percnt_flg = CNS_GRAPH_PER;
        chage_button_image("PerCnt_Btn", T2D_PER);
    }
    redraw();
}

void GraphDirector::RangeBtnDown() {
    if (int_range_flg == CNS_GRAPH_WEEK) {
        int_range_flg = CNS_GRAPH_1_MON;
        chage_button_image("Range_Btn", T2D_MONTH);
    } else if (int_range_flg == CNS_GRAPH_1_MON) {
        int_range_flg = CNS_GRAPH_3_MON;
        chage_button_image("Range_Btn", T2D_3MONTH);
    } else {
        int_range_flg = CNS_GRAPH_WEEK;
        chage_button_image("Range_Btn", T2D_WEEK);
    }
    redraw();
}

void GraphDirector::NextBtnDown() {
    if (session.flow == Flow::TotalsGraph) FadeManager::fadeOut(scenes::kTotals);
    else if (session.flow == Flow::Training) FadeManager::fadeOut(scenes::kRanking);
}

void GraphDirector::chage_button_image(const std::string& btn_obj, const std::string& T2D_image) {
    find(btn_obj).setImage(T2D_image);
}

void GraphDirector::redraw() {
    display_graph(int_score_flg, int_percnt_flg, int_range_flg, int_mode, int_n, int_speed,
                  int_quiz_num_all);
}

namespace {
void setupGraph(Scene& s) {
    auto& d = s.root().addComponent<GraphDirector>();
    d.graph = Chart(s.find("graph"));
    s.handle("ScoreBtnDown", [&d] { d.ScoreBtnDown(); });
    s.handle("PerCntBtnDown", [&d] { d.PerCntBtnDown(); });
    s.handle("RangeBtnDown", [&d] { d.RangeBtnDown(); });
    s.handle("NextBtnDown", [&d] { d.NextBtnDown(); });
}
NB_REGISTER_SCENE("GraphScene", setupGraph);
}  // namespace

}  // namespace nb
