// The settings as a player uses them: four switches off, the sound format refused in both
// modes, a play without counters and popup; then delete all, and every statistics screen
// reads empty.
#include "flow_support.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "screens/graph/graph_screen.h"

using flows::Walker;

namespace {

// Probes dayCell0, dayCell1 and so on until a name is missing, so the cells must be numbered
// without a gap. A cell with both marks counts once. On a screen without day cells the result is
// 0, so the calendar has to be open before the call.
int markedDays(nbtest::Harness& h) {
    int marked = 0;
    for (int k = 0; h.present("dayCell" + std::to_string(k)); ++k) {
        nb::Node cell = h.find("dayCell" + std::to_string(k));
        if (cell.find("shortMark").active() || cell.find("longMark").active()) ++marked;
    }
    return marked;
}

// Walks: TitleScene openSettings -> SettingsScene; SettingsScene back -> TitleScene;
// RetryMenuScene backToTitle -> TitleScene.
TEST(SettingsFlow, SwitchesOffThenDeleteAll) {
    nbtest::Harness h;
    // The date is fixed before the first screen opens, so the play and the calendar opened after
    // it fall in the same month.
    h.clock().set(2026, 3, 15);
    Walker w(h);
    w.open();

    ASSERT_TRUE(w.press("settingsButton", "openSettings", "SettingsScene"));
    for (const char* sw : {"soundButton", "comboPopupButton", "okCounterButton", "questionCounterButton"}) {
        // One tap is enough because a switch that was never stored starts as on; a stored "0"
        // would make this tap turn it on.
        ASSERT_TRUE(h.tap(sw)) << sw;
        EXPECT_EQ(h.find(sw).image(), "off_btn") << sw;
    }
    // The image shows only the screen's state; the stored "0" is what later screens can read.
    for (const char* key : {nb::keys::kSoundSwitch, nb::keys::kComboPopupSwitch,
                            nb::keys::kOkCounterSwitch, nb::keys::kQuestionCounterSwitch})
        EXPECT_EQ(nb::prefs::getString(key), "0") << key;
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));

    // Sound off: challenge mode refuses the sound format, and so does the training setup.
    ASSERT_TRUE(w.press("challengeButton", "openChallenge", "ChallengeFormatScene"));
    // A plain tap, since no scene change is expected here.
    ASSERT_TRUE(h.tap("soundButton"));
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
    ASSERT_TRUE(h.shown("messagePanel"));
    ASSERT_TRUE(h.tap("messageOkButton"));
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));
    ASSERT_TRUE(w.press("trainingButton", "openTraining", "TrainingSetupScene"));
    // Entry 1 of the list is the sound format, refused below; entry 0 is accepted by the same
    // start button.
    h.find("formatList").setSelectedIndex(1);
    ASSERT_TRUE(h.tap("startButton"));
    // Gives a scene change the frames of a fade to happen in, so the check after it would catch a
    // start that was wrongly let through.
    h.step(Walker::kDt, Walker::kFadeFrames);
    EXPECT_EQ(h.scene(), "TrainingSetupScene");
    ASSERT_TRUE(h.shown("messagePanel"));
    EXPECT_EQ(h.text("messageText"), "SE/BGM is turned off. Please turn on Settings-> SE/BGM.");
    ASSERT_TRUE(h.tap("messageOkButton"));
    h.find("formatList").setSelectedIndex(0);
    ASSERT_TRUE(w.press("startButton", "startWithSettings", "PlayScene"));

    // Counters and popup stay hidden all through a play with runs of right answers.
    int bestRun = 0;
    // Latches: one sighting of any of the five objects during the play keeps it true to the end.
    bool anyShown = false;
    ASSERT_TRUE(w.playToResult(flows::perfect, [&](const nb::TrialCycle& g) {
        bestRun = std::max(bestRun, g.rules().currentCombo());
        for (const char* o : {"correctCountText", "correctIcon", "questionProgressText", "questionIcon", "comboText"})
            anyShown = anyShown || h.shown(o);
    }));
    // Guards the check below: without a run of two or more, a hidden comboText would prove
    // nothing.
    EXPECT_GE(bestRun, 2);
    EXPECT_FALSE(anyShown);
    // The result still gives the count, although the counter of the same name was off during the
    // play.
    EXPECT_EQ(h.text("correctCountText"), "5 / 5");
    ASSERT_TRUE(w.press("nextButton", "next", "GraphScene"));
    ASSERT_TRUE(w.press("nextButton", "leave", "RankingScene"));
    ASSERT_TRUE(w.press("nextButton", "leave", "CalendarScene"));
    EXPECT_EQ(markedDays(h), 1);
    ASSERT_TRUE(w.press("nextButton", "leave", "RetryMenuScene"));
    ASSERT_TRUE(w.press("titleButton", "backToTitle", "TitleScene"));
    // The row exists before the deletion, so the zero after it means something was removed.
    ASSERT_EQ(flows::scoreRows(), 1);

    // Delete all, confirmed.
    ASSERT_TRUE(w.press("settingsButton", "openSettings", "SettingsScene"));
    EXPECT_EQ(h.find("soundButton").image(), "off_btn");  // the switches came back as stored
    ASSERT_TRUE(h.tap("deleteAllButton"));
    ASSERT_TRUE(h.tap("deleteOkButton"));
    ASSERT_TRUE(h.shown("deletedPanel"));
    ASSERT_TRUE(h.tap("deletedOkButton"));
    EXPECT_EQ(flows::scoreRows(), 0);
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));
    EXPECT_EQ(h.text("totalPlayTimeText"), "Total Play Time       00:00:00");
    EXPECT_EQ(h.text("streakText"), "");

    ASSERT_TRUE(w.press("totalsButton", "openTotals", "TotalsScene"));
    EXPECT_EQ(h.text("totalPlayTimeText"), "00:00:00");
    EXPECT_EQ(h.text("totalQuestionsText"), "0 Quiz");
    EXPECT_EQ(h.text("playCountText"), "0 Play");
    EXPECT_EQ(h.text("averagePerDayText"), "00:00:00");

    ASSERT_TRUE(w.press("graphButton", "openGraph", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("startButton", "startWithSettings", "GraphScene"));
    auto* graph = dynamic_cast<nb::GraphScreen*>(h.engine().screen());
    ASSERT_NE(graph, nullptr);
    // An empty list would let the loop below pass without checking a point; with no records the
    // graph still has points, all at 0.
    ASSERT_FALSE(graph->points().empty());
    for (const nb::ChartPoint& p : graph->points()) EXPECT_EQ(p.y, 0.0f);
    ASSERT_TRUE(w.press("backButton", "leave", "TotalsScene"));

    ASSERT_TRUE(w.press("rankingButton", "openRanking", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("startButton", "startWithSettings", "RankingScene"));
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(h.text("scoreText" + std::to_string(k)), "") << k;
    ASSERT_TRUE(w.press("backButton", "leave", "TotalsScene"));

    ASSERT_TRUE(w.press("calendarButton", "openCalendar", "CalendarScene"));
    // The same count gave 1 before the deletion, so 0 means the mark is gone.
    EXPECT_EQ(markedDays(h), 0);
    ASSERT_TRUE(w.press("backButton", "leave", "TotalsScene"));
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
