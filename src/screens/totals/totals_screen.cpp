#include "screens/totals/totals_screen.h"

#include "platform/memtable.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"
#include "export/play_history_export.h"

namespace nb {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void TotalsScreen::start() {
    // The four figures in one reading of the records; each sum is whole, a figure too large
    // for its 32 bits shows the largest it holds, and the average divides the whole sum.
    SqliteDatabase db("nback.db");
    const PlayTotals totals = readPlayTotals(db);
    const int32_t seconds = toShownInt32(totals.seconds.value_or(0));
    totalPlayTime_ = qs(totals.seconds ? clockText(seconds) : "00:00:00");
    totalQuestions_ = qs(withArgs(translate("TotalsScene", "%1 Quiz"),
                                  {numberText(toShownInt32(totals.questions.value_or(0)))}));
    playCount_ = qs(withArgs(translate("TotalsScene", "%1 Play"), {numberText(toShownInt32(totals.plays))}));
    averagePerDay_ = qs(totals.days != 0
                            ? clockText(toShownInt32(totals.seconds.value_or(0) / totals.days))
                            : "00:00:00");
    emit figuresChanged();
    tellImpossiblePlays(totals.impossible, db.path);
}

void TotalsScreen::back() {
    act("back", [] { flow::leave(scenes::kTotals, "back"); });
}

void TotalsScreen::openRanking() {
    act("openRanking", [] {
        session.flow = Flow::TotalsRanking;
        flow::leave(scenes::kTotals, "openRanking");
    });
}

void TotalsScreen::openGraph() {
    act("openGraph", [] {
        session.flow = Flow::TotalsGraph;
        flow::leave(scenes::kTotals, "openGraph");
    });
}

void TotalsScreen::openCalendar() {
    act("openCalendar", [] {
        session.calendarFrom = CalendarFrom::Totals;
        flow::leave(scenes::kTotals, "openCalendar");
    });
}

void TotalsScreen::exportTo(const QString& file) {
    const std::string path = file.toStdString();
    act("exportTo", [path] { exportPlayHistory(path); });
}

NB_REGISTER_SCREEN(scenes::kTotals, TotalsScreen);

}  // namespace nb
