// The totals screen over a few days of records: its figures, the training setup used as the
// filter of the ranking and the graph, the calendar, and back each time to the totals.
#include "flow_support.h"
#include "platform/dates.h"
#include "records/store.h"
#include "records/progression.h"
#include "screens/graph/graph_screen.h"

using flows::Walker;

namespace {

void seed(int pday, int quiz, int ptime, int ok, bool isNew = false) {
    nb::ScoreRow r;
    r.playDay = pday;
    r.flow = 1;
    r.format = 0;
    r.n = 1;
    r.speed = 1;
    r.playSeconds = ptime;
    r.isNew = isNew ? 1 : 0;
    r.questions = quiz;
    r.correct = ok;
    r.correctRate = nb::percentOf(ok, quiz);
    r.numberCorrect = r.positionCorrect = ok;
    r.numberJudged = r.positionJudged = quiz;
    r.bestCombo = ok;
    nb::SqliteDatabase db("nback.db");
    nb::insertPlay(db, r);
}

nb::Node dayCell(nbtest::Harness& h, int y, int m, int d) {
    const int first = nb::Date{y, m, 1}.weekday();
    return h.find("dayCell" + std::to_string(first + d - 1));
}
bool marked(nb::Node cell) { return cell.find("shortMark").active() || cell.find("longMark").active(); }

// Walks: TitleScene openTotals -> TotalsScene; TotalsScene openRanking / openGraph ->
// TrainingSetupScene; TrainingSetupScene startWithSettings (ranking) -> RankingScene and
// (graph) -> GraphScene; TrainingSetupScene back (ranking or graph) -> TotalsScene;
// RankingScene and GraphScene leave (from the totals) -> TotalsScene; TotalsScene openCalendar
// -> CalendarScene; CalendarScene leave (from the totals) -> TotalsScene; TotalsScene back ->
// TitleScene.
TEST(TotalsFlow, FiltersRankingGraphAndCalendar) {
    nbtest::Harness h;
    h.clock().set(2026, 3, 15, 18, 0);
    seed(20260313, 5, 60, 4);
    seed(20260314, 5, 30, 5, true);
    seed(20260315, 5, 45, 3);
    seed(20260315, 10, 90, 7);
    Walker w(h);
    w.open();

    ASSERT_TRUE(w.press("totalsButton", "openTotals", "TotalsScene"));
    EXPECT_EQ(h.text("totalPlayTimeText"), "00:03:45");
    EXPECT_EQ(h.text("totalQuestionsText"), "25 Quiz");
    EXPECT_EQ(h.text("playCountText"), "4 Play");
    EXPECT_EQ(h.text("averagePerDayText"), "00:01:15");

    // The ranking of 5 questions at normal speed: the 10-question play is not in it.
    ASSERT_TRUE(w.press("rankingButton", "openRanking", "TrainingSetupScene"));
    EXPECT_EQ(h.find("startButton").image(), "DISPLAY_BTN");
    ASSERT_TRUE(w.press("startButton", "startWithSettings", "RankingScene"));
    EXPECT_FALSE(h.shown("nextButton"));
    EXPECT_EQ(h.text("scoreText1"), "100%");
    EXPECT_EQ(h.text("dateText1"), "2026/03/14");
    EXPECT_EQ(h.text("scoreText2"), "80%");
    EXPECT_EQ(h.text("scoreText3"), "60%");
    EXPECT_EQ(h.text("scoreText4"), "");
    ASSERT_TRUE(w.press("backButton", "leave", "TotalsScene"));
    EXPECT_EQ(flows::scoreRows("new = 1"), 1);  // only the training route clears the marks

    // The graph of the 10-question play: today's point only.
    ASSERT_TRUE(w.press("graphButton", "openGraph", "TrainingSetupScene"));
    h.find("questionCountInput").setInputText("10");
    ASSERT_TRUE(w.press("startButton", "startWithSettings", "GraphScene"));
    EXPECT_FALSE(h.shown("nextButton"));
    auto* graph = dynamic_cast<nb::GraphScreen*>(h.engine().screen());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->points().size(), 7u);
    EXPECT_FLOAT_EQ(graph->points().back().y, 70.0f);
    EXPECT_FLOAT_EQ(graph->points()[4].y, 0.0f);
    ASSERT_TRUE(w.press("backButton", "leave", "TotalsScene"));

    // The filter left without a choice.
    ASSERT_TRUE(w.press("graphButton", "openGraph", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("backButton", "back", "TotalsScene"));

    ASSERT_TRUE(w.press("calendarButton", "openCalendar", "CalendarScene"));
    EXPECT_FALSE(h.shown("nextButton"));
    EXPECT_EQ(h.text("monthText"), "2026 / 3");
    EXPECT_FALSE(marked(dayCell(h, 2026, 3, 12)));
    for (int d : {13, 14, 15}) EXPECT_TRUE(marked(dayCell(h, 2026, 3, d))) << d;
    ASSERT_TRUE(w.press("backButton", "leave", "TotalsScene"));
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
