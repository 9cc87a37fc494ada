#include "stats/totals_director.h"

#include "platform/memtable.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/scene_names.h"

namespace nb {

namespace {
// The one row of an aggregate over the whole table; absent when the aggregate is NULL.
std::optional<int32_t> aggregate(SqliteDatabase& db, const std::string& query,
                                 const std::string& column) {
    auto t = db.executeQuery(query);
    if (!t || t->rows.empty()) return std::nullopt;
    return t->rows.front().toInt(column);
}
}  // namespace

void TotalsDirector::start() {
    go_txt_ruikeiplaytime = find("txt_ruikeiplaytime");
    go_txt_quiznum = find("txt_quiznum");
    go_txt_playnum = find("txt_playnum");
    go_txt_avgoneday = find("txt_avgoneday");

    SqliteDatabase db1("nback.db");
    if (auto v = aggregate(db1, "select sum(ptime) as sum_ptime from score;", "sum_ptime")) {
        int_sum_ptime = *v;
        go_txt_ruikeiplaytime.setText(clockText(int_sum_ptime));
    } else {
        int_sum_ptime = 0;
        go_txt_ruikeiplaytime.setText("00:00:00");
    }

    SqliteDatabase db2("nback.db");
    if (auto v = aggregate(db2, "select sum(quiz_num_all) as quiz_num_sum from score;",
                           "quiz_num_sum")) {
        int_quiz_num = *v;
        go_txt_quiznum.setText(numberText(int_quiz_num) + " Quiz");
    } else {
        int_quiz_num = 0;
        go_txt_quiznum.setText("0 Quiz");
    }

    SqliteDatabase db3("nback.db");
    if (auto v = aggregate(db3, "select count(*) as play_num from score;", "play_num")) {
        int_play_num = *v;
        go_txt_playnum.setText(numberText(int_play_num) + " Play");
    } else {
        int_play_num = 0;
        go_txt_playnum.setText("0 Play");
    }

    const auto days = aggregate(db3, "select count(DISTINCT pday) as day_cnt from score;", "day_cnt");
    if (days && *days != 0)
        go_txt_avgoneday.setText(clockText(int_sum_ptime / *days));
    else
        go_txt_avgoneday.setText("00:00:00");
}

void TotalsDirector::Back() { loadSceneDirect(scenes::kTitle); }

void TotalsDirector::move_self_ranking() {
    session.flow = Flow::TotalsRanking;
    FadeManager::fadeOut(scenes::kTrainingSetup);
}

void TotalsDirector::move_graph() {
    session.flow = Flow::TotalsGraph;
    FadeManager::fadeOut(scenes::kTrainingSetup);
}

void TotalsDirector::move_habits_clalendar() {
    session.calendarFrom = CalendarFrom::Totals;
    FadeManager::fadeOut(scenes::kCalendar);
}

namespace {
void setupTsumiage(Scene& s) {
    auto& d = s.root().addComponent<TotalsDirector>();
    s.handle("Back", [&d] { d.Back(); });
    s.handle("move_self_ranking", [&d] { d.move_self_ranking(); });
    s.handle("move_graph", [&d] { d.move_graph(); });
    s.handle("move_habits_clalendar", [&d] { d.move_habits_clalendar(); });
}
NB_REGISTER_SCENE("TotalsScene", setupTsumiage);
}  // namespace

}  // namespace nb
