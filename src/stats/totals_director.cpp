#include "stats/totals_director.h"

#include "platform/memtable.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "stats/play_history_export.h"
#include "state/fade_manager.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {
// The one row of an aggregate over the possible plays, read as 64 bits and shown clamped to
// the figure's 32; absent when the aggregate is NULL.
std::optional<int32_t> aggregate(SqliteDatabase& db, const std::string& select,
                                 const std::string& column) {
    auto t = db.executeQuery(select + " from score where " + possiblePlayCondition() + ";");
    if (!t || t->rows.empty()) return std::nullopt;
    const std::optional<int64_t> v = t->rows.front().toInt64(column);
    if (!v) return std::nullopt;
    return toShownInt32(*v);
}
}  // namespace

void TotalsDirector::start() {
    totalPlayTimeText_ = find("totalPlayTimeText");
    totalQuestionsText_ = find("totalQuestionsText");
    playCountText_ = find("playCountText");
    averagePerDayText_ = find("averagePerDayText");
    exportDialog_ = find("exportDialog");

    SqliteDatabase db1("nback.db");
    // The average divides the whole sum, not the clamped figure.
    std::optional<int64_t> wholeSeconds;
    if (auto t = db1.executeQuery("select sum(ptime) as sum_ptime from score where " +
                                  possiblePlayCondition() + ";");
        t && !t->rows.empty())
        wholeSeconds = t->rows.front().toInt64("sum_ptime");
    if (wholeSeconds) {
        totalPlaySeconds = toShownInt32(*wholeSeconds);
        totalPlayTimeText_.setText(clockText(totalPlaySeconds));
    } else {
        totalPlaySeconds = 0;
        totalPlayTimeText_.setText("00:00:00");
    }

    SqliteDatabase db2("nback.db");
    if (auto v = aggregate(db2, "select sum(quiz_num_all) as quiz_num_sum", "quiz_num_sum")) {
        totalQuestions = *v;
        totalQuestionsText_.setText(numberText(totalQuestions) + " Quiz");
    } else {
        totalQuestions = 0;
        totalQuestionsText_.setText("0 Quiz");
    }

    SqliteDatabase db3("nback.db");
    if (auto v = aggregate(db3, "select count(*) as play_num", "play_num")) {
        playCount = *v;
        playCountText_.setText(numberText(playCount) + " Play");
    } else {
        playCount = 0;
        playCountText_.setText("0 Play");
    }

    const auto days = aggregate(db3, "select count(DISTINCT pday) as day_cnt", "day_cnt");
    if (days && *days != 0)
        averagePerDayText_.setText(clockText(toShownInt32(wholeSeconds.value_or(0) / *days)));
    else
        averagePerDayText_.setText("00:00:00");

    tellImpossiblePlays(impossiblePlayCount(db3), db3.path);
}

void TotalsDirector::back() { loadSceneDirect(scenes::kTitle); }

void TotalsDirector::openRanking() {
    session.flow = Flow::TotalsRanking;
    FadeManager::fadeOut(scenes::kTrainingSetup);
}

void TotalsDirector::openGraph() {
    session.flow = Flow::TotalsGraph;
    FadeManager::fadeOut(scenes::kTrainingSetup);
}

void TotalsDirector::openCalendar() {
    session.calendarFrom = CalendarFrom::Totals;
    FadeManager::fadeOut(scenes::kCalendar);
}

void TotalsDirector::askExportFile() { exportDialog_.setActive(true); }

// A failure raises the record-failure notice on this screen.
void TotalsDirector::exportToChosenFile() { exportPlayHistory(exportDialog_.text()); }

namespace {
void setupTotals(Scene& s) {
    auto& d = s.root().addComponent<TotalsDirector>();
    s.handle("onBack", [&d] { d.back(); });
    s.handle("onOpenRanking", [&d] { d.openRanking(); });
    s.handle("onOpenGraph", [&d] { d.openGraph(); });
    s.handle("onOpenCalendar", [&d] { d.openCalendar(); });
    s.handle("onExport", [&d] { d.askExportFile(); });
    s.handle("onExportChosen", [&d] { d.exportToChosenFile(); });
}
NB_REGISTER_SCENE("TotalsScene", setupTotals);
}  // namespace

}  // namespace nb
