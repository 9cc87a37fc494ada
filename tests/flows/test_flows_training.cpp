// A training day as a player meets it: the setup, a play, the result, the three statistics
// screens, the retry menu and a retry after midnight, then back to the setup and the title.
#include "flow_support.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "screens/graph/graph_screen.h"

using flows::Walker;

namespace {

std::string wrongButton(const std::string& right) { return right == "neitherButton" ? "positionButton" : "neitherButton"; }

float lastGraphPoint(nbtest::Harness& h) {
    auto* g = dynamic_cast<nb::GraphScreen*>(h.engine().screen());
    return g && !g->points().empty() ? g->points().back().y : -1.0f;
}

// Walks: TitleScene openTraining -> TrainingSetupScene; TrainingSetupScene startWithSettings
// (training) -> PlayScene; the play's end (finish) -> ResultScene; ResultScene next (training)
// -> GraphScene; GraphScene leave -> RankingScene; RankingScene leave -> CalendarScene;
// CalendarScene leave (training) -> RetryMenuScene; RetryMenuScene retry -> PlayScene;
// RetryMenuScene changeSettings -> TrainingSetupScene; TrainingSetupScene back (training) ->
// TitleScene.
TEST(TrainingFlow, SetupPlayStatisticsRetryAndBack) {
    nbtest::Harness h;
    h.clock().set(2026, 3, 15, 23, 58);
    Walker w(h);
    w.open();

    ASSERT_TRUE(w.press("trainingButton", "openTraining", "TrainingSetupScene"));
    // A fresh install offers N = 1 only and proposes five questions at normal speed.
    ASSERT_EQ(h.find("nList").optionCount(), 1);
    EXPECT_EQ(h.find("questionCountInput").inputText(), "5");
    EXPECT_EQ(h.find("speedList").selectedIndex(), 1);
    h.find("speedList").setSelectedIndex(0);
    ASSERT_TRUE(w.press("startButton", "startWithSettings", "PlayScene"));
    EXPECT_EQ(nb::session.n, 1);
    EXPECT_EQ(nb::session.questionCount, 5);
    EXPECT_EQ(nb::session.speed, nb::Speed::High);

    // Switches never stored count as on: counters and the combo popup are there.
    bool comboShown = false, countersShown = true;
    ASSERT_TRUE(w.playToResult(flows::perfect, [&](const nb::TrialCycle& g) {
        countersShown = countersShown && h.shown("correctCountText") && h.shown("questionProgressText");
        if (g.rules().currentCombo() >= 2 && h.shown("comboText") &&
            h.text("comboText") == std::to_string(g.rules().currentCombo()) + "Combo!")
            comboShown = true;
    }));
    EXPECT_TRUE(countersShown);
    EXPECT_TRUE(comboShown);

    EXPECT_EQ(h.text("correctCountText"), "5 / 5");
    EXPECT_EQ(h.text("correctRateText"), "(100.0%)");
    EXPECT_TRUE(h.shown("perfectStamp"));
    EXPECT_FALSE(h.shown("okLineText"));
    EXPECT_EQ(flows::scoreRows("pday = 20260315 and fc = 1 and mode = 0 and n = 1 and speed = 0 and "
                               "quiz_num_all = 5 and ok_cnt = 5 and new = 1"),
              1);

    ASSERT_TRUE(w.press("nextButton", "next", "GraphScene"));
    EXPECT_FALSE(h.shown("backButton"));
    EXPECT_FLOAT_EQ(lastGraphPoint(h), 100.0f);
    ASSERT_TRUE(w.press("nextButton", "leave", "RankingScene"));
    EXPECT_FALSE(h.shown("backButton"));
    EXPECT_EQ(h.text("scoreText1"), "100%");
    EXPECT_EQ(h.text("dateText1"), "2026/03/15");
    EXPECT_TRUE(h.find("newMarkImage1").imageEnabled());
    ASSERT_TRUE(w.press("nextButton", "leave", "CalendarScene"));
    EXPECT_EQ(flows::scoreRows("new <> 0"), 0);  // the ranking cleared its new marks on leaving
    EXPECT_FALSE(h.shown("backButton"));

    // Midnight passes on the calendar; the retry menu dates the next play.
    h.clock().set(2026, 3, 16, 0, 1);
    ASSERT_TRUE(w.press("nextButton", "leave", "RetryMenuScene"));
    EXPECT_EQ(nb::session.playDate, 20260316);
    ASSERT_TRUE(w.press("retryButton", "retry", "PlayScene"));
    EXPECT_EQ(nb::session.flow, nb::Flow::Training);

    // Trial 2 answered wrongly, trial 4 left unanswered.
    ASSERT_TRUE(w.playToResult([](int k, const std::string& right) {
        if (k == 2) return wrongButton(right);
        if (k == 4) return std::string();
        return right;
    }));
    EXPECT_EQ(h.text("correctCountText"), "3 / 5");
    EXPECT_FALSE(h.shown("perfectStamp"));
    EXPECT_EQ(flows::scoreRows(), 2);
    EXPECT_EQ(flows::scoreRows("pday = 20260316 and fc = 1 and mode = 0 and n = 1 and speed = 0 and "
                               "quiz_num_all = 5 and ok_cnt = 3 and new = 1"),
              1);

    ASSERT_TRUE(w.press("nextButton", "next", "GraphScene"));
    EXPECT_FLOAT_EQ(lastGraphPoint(h), 60.0f);
    ASSERT_TRUE(w.press("nextButton", "leave", "RankingScene"));
    EXPECT_EQ(h.text("scoreText1"), "100%");
    EXPECT_FALSE(h.find("newMarkImage1").imageEnabled());
    EXPECT_EQ(h.text("scoreText2"), "60%");
    EXPECT_EQ(h.text("dateText2"), "2026/03/16");
    EXPECT_TRUE(h.find("newMarkImage2").imageEnabled());
    ASSERT_TRUE(w.press("nextButton", "leave", "CalendarScene"));
    ASSERT_TRUE(w.press("nextButton", "leave", "RetryMenuScene"));
    ASSERT_TRUE(w.press("changeSettingsButton", "changeSettings", "TrainingSetupScene"));
    // The setup proposes the last play again.
    EXPECT_EQ(h.find("formatList").selectedIndex(), 0);
    EXPECT_EQ(h.find("nList").selectedIndex(), 0);
    EXPECT_EQ(h.find("questionCountInput").inputText(), "5");
    EXPECT_EQ(h.find("speedList").selectedIndex(), 0);
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));

    // Two days in a row played.
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 2);
    EXPECT_EQ(h.text("streakText"), "2 days in continue!");
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
