// A training day as a player meets it: the setup, a play, the result, the three statistics
// screens, the retry menu and a retry after midnight, then back to the setup and the title.
#include "flow_support.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "stats/graph_director.h"

using flows::Walker;

namespace {

std::string wrongButton(const std::string& right) { return right == "neitherButton" ? "positionButton" : "neitherButton"; }

float lastGraphPoint(nbtest::Harness& h) {
    auto* g = h.engine().currentScene()->root().component<nb::GraphDirector>();
    return g && !g->series1Data.empty() ? g->series1Data.back().y : -1.0f;
}

// Walks: Title FreeModeBtnDown -> LevelSel; LevelSel StartBtnDown (training) -> Game; the play's
// end -> Result; Result NextBtnDown (training) -> Graph; Graph NextBtnDown -> Ranking; Ranking
// NextBtnDown -> Calendar; Calendar NextBtnDown (training) -> Select; Select RetryBtnDown ->
// Game; Select Level_Select_BtnDown -> LevelSel; LevelSel Back (training) -> Title.
TEST(TrainingFlow, SetupPlayStatisticsRetryAndBack) {
    nbtest::Harness h;
    h.clock().set(2026, 3, 15, 23, 58);
    Walker w(h);
    w.open();

    ASSERT_TRUE(w.press("FreeModeBtn", "FreeModeBtnDown", "TrainingSetupScene"));
    // A fresh install offers N = 1 only and proposes five questions at normal speed.
    ASSERT_EQ(h.find("DPD_N").optionCount(), 1);
    EXPECT_EQ(h.find("Inp_quiz_num").inputText(), "5");
    EXPECT_EQ(h.find("DPD_Speed").selectedIndex(), 1);
    h.find("DPD_Speed").setSelectedIndex(0);
    ASSERT_TRUE(w.press("StartBtn", "StartBtnDown", "PlayScene"));
    EXPECT_EQ(nb::session.n, 1);
    EXPECT_EQ(nb::session.questionCount, 5);
    EXPECT_EQ(nb::session.speed, nb::Speed::High);

    // Switches never stored count as on: counters and the combo popup are there.
    bool comboShown = false, countersShown = true;
    ASSERT_TRUE(w.playToResult(flows::perfect, [&](const nb::TrialGenerator& g) {
        countersShown = countersShown && h.shown("correctCountText") && h.shown("questionProgressText");
        if (g.currentCombo >= 2 && h.shown("comboText") &&
            h.text("comboText") == std::to_string(g.currentCombo) + "Combo!")
            comboShown = true;
    }));
    EXPECT_TRUE(countersShown);
    EXPECT_TRUE(comboShown);

    EXPECT_EQ(h.text("o_result_num"), "5 / 5");
    EXPECT_EQ(h.text("o_ok_per"), "(100.0%)");
    EXPECT_TRUE(h.shown("img_perfect"));
    EXPECT_FALSE(h.shown("o_okline"));
    EXPECT_EQ(flows::scoreRows("pday = 20260315 and fc = 1 and mode = 0 and n = 1 and speed = 0 and "
                               "quiz_num_all = 5 and ok_cnt = 5 and new = 1"),
              1);

    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "GraphScene"));
    EXPECT_FALSE(h.shown("RetrunBtn"));
    EXPECT_FLOAT_EQ(lastGraphPoint(h), 100.0f);
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "RankingScene"));
    EXPECT_FALSE(h.shown("RetrunBtn"));
    EXPECT_EQ(h.text("Score_Text1"), "100%");
    EXPECT_EQ(h.text("Date_Text1"), "2026/03/15");
    EXPECT_TRUE(h.find("ImageNew1").imageEnabled());
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "CalendarScene"));
    EXPECT_EQ(flows::scoreRows("new <> 0"), 0);  // the ranking cleared its new marks on leaving
    EXPECT_FALSE(h.shown("RetrunBtn"));

    // Midnight passes on the calendar; the retry menu dates the next play.
    h.clock().set(2026, 3, 16, 0, 1);
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "RetryMenuScene"));
    EXPECT_EQ(nb::session.playDate, 20260316);
    ASSERT_TRUE(w.press("RetryBtn", "RetryBtnDown", "PlayScene"));
    EXPECT_EQ(nb::session.flow, nb::Flow::Training);

    // Trial 2 answered wrongly, trial 4 left unanswered.
    ASSERT_TRUE(w.playToResult([](int k, const std::string& right) {
        if (k == 2) return wrongButton(right);
        if (k == 4) return std::string();
        return right;
    }));
    EXPECT_EQ(h.text("o_result_num"), "3 / 5");
    EXPECT_FALSE(h.shown("img_perfect"));
    EXPECT_EQ(flows::scoreRows(), 2);
    EXPECT_EQ(flows::scoreRows("pday = 20260316 and fc = 1 and mode = 0 and n = 1 and speed = 0 and "
                               "quiz_num_all = 5 and ok_cnt = 3 and new = 1"),
              1);

    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "GraphScene"));
    EXPECT_FLOAT_EQ(lastGraphPoint(h), 60.0f);
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "RankingScene"));
    EXPECT_EQ(h.text("Score_Text1"), "100%");
    EXPECT_FALSE(h.find("ImageNew1").imageEnabled());
    EXPECT_EQ(h.text("Score_Text2"), "60%");
    EXPECT_EQ(h.text("Date_Text2"), "2026/03/16");
    EXPECT_TRUE(h.find("ImageNew2").imageEnabled());
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "CalendarScene"));
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "RetryMenuScene"));
    ASSERT_TRUE(w.press("LevelSelBtn", "Level_Select_BtnDown", "TrainingSetupScene"));
    // The setup proposes the last play again.
    EXPECT_EQ(h.find("DPD_format").selectedIndex(), 0);
    EXPECT_EQ(h.find("DPD_N").selectedIndex(), 0);
    EXPECT_EQ(h.find("Inp_quiz_num").inputText(), "5");
    EXPECT_EQ(h.find("DPD_Speed").selectedIndex(), 0);
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));

    // Two days in a row played.
    EXPECT_EQ(nb::prefs::getInt(nb::keys::PlayCnt), 2);
    EXPECT_EQ(h.text("keizoku"), "2 days in continue!");
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
