// The totals screen over a few days of records: its figures, the training setup used as the
// filter of the ranking and the graph, the calendar, and back each time to the totals.
#include "flow_support.h"
#include "platform/dates.h"
#include "records/progression.h"
#include "stats/graph_director.h"

using flows::Walker;

namespace {

void seed(int pday, int quiz, int ptime, int ok, bool isNew = false) {
    nb::ScoreRow r;
    r.pday = pday;
    r.fc = 1;
    r.mode = 0;
    r.n = 1;
    r.speed = 1;
    r.ptime = ptime;
    r.is_new = isNew ? 1 : 0;
    r.quiz_num_all = quiz;
    r.ok_cnt = ok;
    r.ok_per = nb::percentOf(ok, quiz);
    r.num_ok = r.posi_ok = ok;
    r.num = r.posi = quiz;
    r.combo = ok;
    nb::SqliteDatabase("nback.db").executeNonQuery(nb::scoreInsert(r));
}

nb::Node dayCell(nbtest::Harness& h, int y, int m, int d) {
    const int first = nb::Date{y, m, 1}.weekday();
    return h.find("canvas").child(first + d - 1);
}
bool marked(nb::Node cell) { return cell.child(2).active() || cell.child(3).active(); }

// Walks: Title onTotals -> Tsumiage; Tsumiage move_self_ranking / move_graph -> TrainingSetup;
// TrainingSetup onStart (ranking) -> Ranking and (graph) -> Graph; TrainingSetup onBack (ranking or
// graph) -> Tsumiage; Ranking and Graph NextBtnDown (from the totals) -> Tsumiage; Tsumiage
// move_habits_clalendar -> Calendar; Calendar NextBtnDown (from the totals) -> Tsumiage;
// Tsumiage Back -> Title.
TEST(TotalsFlow, FiltersRankingGraphAndCalendar) {
    nbtest::Harness h;
    h.clock().set(2026, 3, 15, 18, 0);
    seed(20260313, 5, 60, 4);
    seed(20260314, 5, 30, 5, true);
    seed(20260315, 5, 45, 3);
    seed(20260315, 10, 90, 7);
    Walker w(h);
    w.open();

    ASSERT_TRUE(w.press("totalsButton", "onTotals", "TotalsScene"));
    EXPECT_EQ(h.text("txt_ruikeiplaytime"), "00:03:45");
    EXPECT_EQ(h.text("txt_quiznum"), "25 Quiz");
    EXPECT_EQ(h.text("txt_playnum"), "4 Play");
    EXPECT_EQ(h.text("txt_avgoneday"), "00:01:15");

    // The ranking of 5 questions at normal speed: the 10-question play is not in it.
    ASSERT_TRUE(w.press("RankingBtn", "move_self_ranking", "TrainingSetupScene"));
    EXPECT_EQ(h.find("startButton").image(), "DISPLAY_BTN");
    ASSERT_TRUE(w.press("startButton", "onStart", "RankingScene"));
    EXPECT_FALSE(h.shown("NextBtn"));
    EXPECT_EQ(h.text("Score_Text1"), "100%");
    EXPECT_EQ(h.text("Date_Text1"), "2026/03/14");
    EXPECT_EQ(h.text("Score_Text2"), "80%");
    EXPECT_EQ(h.text("Score_Text3"), "60%");
    EXPECT_EQ(h.text("Score_Text4"), "");
    ASSERT_TRUE(w.press("RetrunBtn", "NextBtnDown", "TotalsScene"));
    EXPECT_EQ(flows::scoreRows("new = 1"), 1);  // only the training route clears the marks

    // The graph of the 10-question play: today's point only.
    ASSERT_TRUE(w.press("GraphBtn", "move_graph", "TrainingSetupScene"));
    h.find("questionCountInput").setInputText("10");
    ASSERT_TRUE(w.press("startButton", "onStart", "GraphScene"));
    EXPECT_FALSE(h.shown("NextBtn"));
    auto* graph = h.engine().currentScene()->root().component<nb::GraphDirector>();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->series1Data.size(), 7u);
    EXPECT_FLOAT_EQ(graph->series1Data.back().y, 70.0f);
    EXPECT_FLOAT_EQ(graph->series1Data[4].y, 0.0f);
    ASSERT_TRUE(w.press("RetrunBtn", "NextBtnDown", "TotalsScene"));

    // The filter left without a choice.
    ASSERT_TRUE(w.press("GraphBtn", "move_graph", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("backButton", "onBack", "TotalsScene"));

    ASSERT_TRUE(w.press("CalendarBtn", "move_habits_clalendar", "CalendarScene"));
    EXPECT_FALSE(h.shown("NextBtn"));
    EXPECT_EQ(h.text("TXT_YM"), "2026 / 3");
    EXPECT_FALSE(marked(dayCell(h, 2026, 3, 12)));
    for (int d : {13, 14, 15}) EXPECT_TRUE(marked(dayCell(h, 2026, 3, d))) << d;
    ASSERT_TRUE(w.press("RetrunBtn", "NextBtnDown", "TotalsScene"));
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
