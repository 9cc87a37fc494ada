// The settings as a player uses them: four switches off, the sound format refused in both
// modes, a play without counters and popup; then delete all, and every statistics screen
// reads empty.
#include "flow_support.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "stats/calendar_director.h"
#include "stats/graph_director.h"

using flows::Walker;

namespace {

int markedDays(nbtest::Harness& h) {
    nb::Node canvas = h.find("canvas");
    int marked = 0;
    for (int k = 0; k < canvas.childCount(); ++k) {
        nb::Node cell = canvas.child(k);
        if (cell.child(2).active() || cell.child(3).active()) ++marked;
    }
    return marked;
}

// Walks: Title SettingBtnDown -> Setting; Setting Back -> Title; Select TopBtnDown -> Title.
TEST(SettingsFlow, SwitchesOffThenDeleteAll) {
    nbtest::Harness h;
    h.clock().set(2026, 3, 15);
    Walker w(h);
    w.open();

    ASSERT_TRUE(w.press("SettingBtn", "SettingBtnDown", "SettingsScene"));
    for (const char* sw : {"SeBgmBtn", "ComboDisBtn", "OkDispBtn", "QuizDispBtn"}) {
        ASSERT_TRUE(h.tap(sw)) << sw;
        EXPECT_EQ(h.find(sw).image(), "off_btn") << sw;
    }
    for (const char* key : {nb::keys::sebgm_flg, nb::keys::combo_flg, nb::keys::ok_disp_flg,
                            nb::keys::quiz_disp_flg})
        EXPECT_EQ(nb::prefs::getString(key), "0") << key;
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));

    // Sound off: challenge mode refuses the sound format, and so does the training setup.
    ASSERT_TRUE(w.press("ChallengeModeBtn", "ChallengeModeBtnDown", "ChallengeFormatScene"));
    ASSERT_TRUE(h.tap("SeBtn"));
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
    ASSERT_TRUE(h.shown("BackGroundPanel"));
    ASSERT_TRUE(h.tap("MsgOkBtn"));
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));
    ASSERT_TRUE(w.press("FreeModeBtn", "FreeModeBtnDown", "TrainingSetupScene"));
    h.find("DPD_format").setSelectedIndex(1);
    ASSERT_TRUE(h.tap("StartBtn"));
    h.step(Walker::kDt, Walker::kFadeFrames);
    EXPECT_EQ(h.scene(), "TrainingSetupScene");
    ASSERT_TRUE(h.shown("BackGroundPanel"));
    EXPECT_EQ(h.text("TXT_MSG"), "SE/BGM is turned off. Please turn on Settings-> SE/BGM.");
    ASSERT_TRUE(h.tap("MsgOkBtn"));
    h.find("DPD_format").setSelectedIndex(0);
    ASSERT_TRUE(w.press("StartBtn", "StartBtnDown", "PlayScene"));

    // Counters and popup stay hidden all through a play with runs of right answers.
    int bestRun = 0;
    bool anyShown = false;
    ASSERT_TRUE(w.playToResult(flows::perfect, [&](const nb::TrialGenerator& g) {
        bestRun = std::max(bestRun, g.currentCombo);
        for (const char* o : {"correctCountText", "correctIcon", "questionProgressText", "questionIcon", "comboText"})
            anyShown = anyShown || h.shown(o);
    }));
    EXPECT_GE(bestRun, 2);
    EXPECT_FALSE(anyShown);
    EXPECT_EQ(h.text("o_result_num"), "5 / 5");
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "GraphScene"));
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "RankingScene"));
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "CalendarScene"));
    EXPECT_EQ(markedDays(h), 1);
    ASSERT_TRUE(w.press("NextBtn", "NextBtnDown", "RetryMenuScene"));
    ASSERT_TRUE(w.press("TopBtn", "TopBtnDown", "TitleScene"));
    ASSERT_EQ(flows::scoreRows(), 1);

    // Delete all, confirmed.
    ASSERT_TRUE(w.press("SettingBtn", "SettingBtnDown", "SettingsScene"));
    EXPECT_EQ(h.find("SeBgmBtn").image(), "off_btn");  // the switches came back as stored
    ASSERT_TRUE(h.tap("DeleteAllBtn"));
    ASSERT_TRUE(h.tap("DeleteOkBtn"));
    ASSERT_TRUE(h.shown("BackGroundPanel2"));
    ASSERT_TRUE(h.tap("ContinueOkBtn"));
    EXPECT_EQ(flows::scoreRows(), 0);
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));
    EXPECT_EQ(h.text("ruikeiplaytime"), "Total Play Time       00:00:00");
    EXPECT_EQ(h.text("keizoku"), "");

    ASSERT_TRUE(w.press("TsumiageBtn", "TsumiageBtnDown", "TotalsScene"));
    EXPECT_EQ(h.text("txt_ruikeiplaytime"), "00:00:00");
    EXPECT_EQ(h.text("txt_quiznum"), "0 Quiz");
    EXPECT_EQ(h.text("txt_playnum"), "0 Play");
    EXPECT_EQ(h.text("txt_avgoneday"), "00:00:00");

    ASSERT_TRUE(w.press("GraphBtn", "move_graph", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("StartBtn", "StartBtnDown", "GraphScene"));
    auto* graph = h.engine().currentScene()->root().component<nb::GraphDirector>();
    ASSERT_NE(graph, nullptr);
    ASSERT_FALSE(graph->series1Data.empty());
    for (const nb::ChartPoint& p : graph->series1Data) EXPECT_EQ(p.y, 0.0f);
    ASSERT_TRUE(w.press("RetrunBtn", "NextBtnDown", "TotalsScene"));

    ASSERT_TRUE(w.press("RankingBtn", "move_self_ranking", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("StartBtn", "StartBtnDown", "RankingScene"));
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(h.text("Score_Text" + std::to_string(k)), "") << k;
    ASSERT_TRUE(w.press("RetrunBtn", "NextBtnDown", "TotalsScene"));

    ASSERT_TRUE(w.press("CalendarBtn", "move_habits_clalendar", "CalendarScene"));
    EXPECT_EQ(markedDays(h), 0);
    ASSERT_TRUE(w.press("RetrunBtn", "NextBtnDown", "TotalsScene"));
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
