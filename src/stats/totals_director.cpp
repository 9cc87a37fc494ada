/*
 * Shows the sums over the stored plays and leads on to the other statistics screens. start() reads
 * the records once and fills the labels from that reading. The ranking and the graph are both
 * reached through the training setup scene, and the session's flow value tells them apart. An
 * export takes two steps: one handler shows the dialog, and a later one passes the dialog's text
 * to the export.
 */
#include "stats/totals_director.h"

#include "platform/memtable.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "stats/play_history_export.h"
#include "state/fade_manager.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

void TotalsDirector::start() {
    totalPlayTimeText_ = find("totalPlayTimeText");
    totalQuestionsText_ = find("totalQuestionsText");
    playCountText_ = find("playCountText");
    averagePerDayText_ = find("averagePerDayText");
    exportDialog_ = find("exportDialog");

    // The four figures in one reading of the records; each sum is whole, a figure too large
    // for its 32 bits shows the largest it holds, and the average divides the whole sum.
    SqliteDatabase db("nback.db");
    const PlayTotals totals = readPlayTotals(db);
    // Without a sum the figure is 0 and the label reads 00:00:00.
    totalPlaySeconds = toShownInt32(totals.seconds.value_or(0));
    totalPlayTimeText_.setText(totals.seconds ? clockText(totalPlaySeconds) : "00:00:00");
    totalQuestions = toShownInt32(totals.questions.value_or(0));
    totalQuestionsText_.setText(withArgs(translate("TotalsScene", "%1 Quiz"), {numberText(totalQuestions)}));
    playCount = toShownInt32(totals.plays);
    playCountText_.setText(withArgs(translate("TotalsScene", "%1 Play"), {numberText(playCount)}));
    // Zero days takes the other branch, so nothing is divided by zero. 5,000,000,000 seconds over
    // 100,000 days average 50,000; the capped 2,147,483,647 would give only 21,474.
    averagePerDayText_.setText(
        totals.days != 0 ? clockText(toShownInt32(totals.seconds.value_or(0) / totals.days))
                         : "00:00:00");
    tellImpossiblePlays(totals.impossible, db.path);
}

void TotalsDirector::back() { loadSceneDirect(scenes::kTitle); }

void TotalsDirector::openRanking() {
    // Set before the fade, as openGraph() heads for the same scene. RankingDirector::start() reads
    // this value to show Back instead of Next.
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

// Writes nothing yet; the export waits for onExportChosen.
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
