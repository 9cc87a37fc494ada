// The play screen around the trial cycle: countdown, counters and switches, the stop panel and
// its pause, abandoning, pausing when nobody looks, keys, and the end with the hand-over.
#include <gtest/gtest.h>

#include <QQuickView>
#include <QTest>
#include <string>

#include "platform/app_state.h"
#include "platform/services.h"
#include "screens/play/trial_cycle.h"
#include "screens/result/result_screen.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "test_play_support.h"

using nb::TrialCycle;

namespace {

class PlayScreen : public playtest::PlayTest {
protected:
    void key(Qt::Key k) {
        QTest::keyClick(h->app().window(), k);
        h->events();
    }
};

TEST_F(PlayScreen, CountdownShowsFromOneSecondAndGoesWhenTheTrialsBegin) {
    play();
    EXPECT_FALSE(h->find("countdownText").active());
    EXPECT_FALSE(h->shown("stopPanel"));
    runTo(0.9);
    EXPECT_FALSE(h->find("countdownText").active());
    EXPECT_EQ(h->find("countdownSound").playCount(), 0);
    runTo(1.2);
    EXPECT_TRUE(h->shown("countdownText"));
    EXPECT_EQ(h->text("countdownText"), "3");
    EXPECT_EQ(h->find("countdownSound").playCount(), 1);
    runTo(3.3);
    EXPECT_EQ(h->text("countdownText"), "1");
    runTo(4.4);
    EXPECT_TRUE(h->shown("countdownText"));
    runTo(4.6);
    EXPECT_FALSE(h->present("countdownText"));
    EXPECT_EQ(h->find("countdownSound").playCount(), 1);
}

TEST_F(PlayScreen, PausingInTheCountdownFreezesItAndResumingContinues) {
    play();
    runTo(2.2);
    ASSERT_TRUE(h->tap("stopButton"));
    EXPECT_TRUE(h->shown("stopPanel"));
    EXPECT_EQ(h->engine().timeScale(), 0.0f);
    h->step(0.5f, 20);  // ten seconds of real time
    EXPECT_TRUE(h->shown("countdownText"));
    EXPECT_EQ(h->text("countdownText"), "2");
    EXPECT_NEAR(cycle().elapsed, 2.2f, 0.01f);
    EXPECT_EQ(cycle().rules().trialsShown(), 0);

    ASSERT_TRUE(h->tap("resumeButton"));
    EXPECT_FALSE(h->shown("stopPanel"));
    EXPECT_EQ(h->engine().timeScale(), 1.0f);
    runTo(4.4);
    EXPECT_TRUE(h->shown("countdownText"));
    runTo(4.6);
    EXPECT_FALSE(h->present("countdownText"));
    // The trial clock went on from where it stood: the first tile one tile wait after the
    // lead-in, the paused seconds not counted.
    ASSERT_TRUE(untilShown(1));
    EXPECT_NEAR(cycle().elapsed, 4.5f + 1.0f, 2 * kDt);
}

TEST_F(PlayScreen, AbandoningLeadsToTheSetupOfTheModeAndStoresNothing) {
    struct Case {
        nb::Flow flow;
        const char* target;
    };
    for (const Case c : {Case{nb::Flow::Training, "TrainingSetupScene"}, Case{nb::Flow::Challenge, "ChallengeLevelsScene"}}) {
        nb::session.flow = c.flow;
        nb::session.questionCount = 1;
        play();
        runTo(7.0);
        ASSERT_TRUE(h->tap("stopButton"));
        ASSERT_TRUE(h->tap("quitButton"));
        EXPECT_EQ(h->engine().timeScale(), 1.0f);
        EXPECT_FALSE(h->shown("stopPanel"));
        EXPECT_EQ(nb::FadeManager::nextScene, c.target);
        runTo(7.3);  // the fade runs at normal speed and asks for the scene
        EXPECT_TRUE(h->scene() == c.target || h->log().contains(std::string("cannot load scene ") + c.target))
            << c.target;
        // Even if the screen were still there, the play never reaches the result screen.
        runTo(30.0, 0.1f);
        EXPECT_NE(h->scene(), "ResultScene");
    }
    EXPECT_FALSE(nb::files::exists(nb::files::join(h->dataDir(), "nback.db")));
}

TEST_F(PlayScreen, SwitchesOffHideCountersAndPopupWhileThePlayRunsTheSame) {
    for (const bool on : {true, false}) {
        nb::session.switches.comboPopup = on;
        nb::session.switches.okCounter = on;
        nb::session.switches.questionCounter = on;
        h->random().script({4, 2, 0, 0});
        play();
        ASSERT_TRUE(untilShown(2));
        ASSERT_TRUE(h->tap("bothButton"));
        ASSERT_TRUE(untilShown(3));
        ASSERT_TRUE(h->tap("bothButton"));
        ASSERT_TRUE(untilJudged(3));
        frame();
        for (const char* name : {"correctCountText", "correctIcon", "questionProgressText",
                                 "questionIcon", "comboText"})
            EXPECT_EQ(h->shown(name), on) << name << " with switches " << on;
        EXPECT_EQ(cycle().rules().correctCount(), 2) << on;
        EXPECT_EQ(h->text("correctCountText"), "2") << on;
        EXPECT_EQ(h->text("questionProgressText"), "2/20") << on;
        EXPECT_EQ(h->text("comboText"), "2Combo!") << on;
    }
}

TEST_F(PlayScreen, FivePlaysAtNormalSpeedEndAfterTrialSixAndHandTheCountsOver) {
    nb::session.questionCount = 5;
    h->random().script({4, 2, 0, 0, 0, 0, 0});  // every judged trial repeats trial 1
    play();
    const float dt = 1.0f / 60.0f;
    const char* presses[] = {"bothButton", "bothButton", "positionButton", "bothButton", ""};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(untilShown(i + 2, dt));
        if (*presses[i]) {
            ASSERT_TRUE(h->tap(presses[i]));
        }
    }
    ASSERT_TRUE(untilJudged(6, dt));
    EXPECT_FALSE(cycle().ended);
    ASSERT_TRUE(untilEnd(dt));  // on the cycle end of trial 6
    EXPECT_EQ(cycle().rules().trialsShown(), 6);
    EXPECT_FALSE(cycle().tileShown);
    EXPECT_EQ(h->text("questionProgressText"), "5/5");
    EXPECT_EQ(h->text("correctCountText"), "3");
    // Nominally 4.5 + 6 x 4.5 = 31.5 s. The first cycle counts the whole frame that ends the
    // lead-in (up to a frame early) and each later one starts on the frame after the last
    // ended (each of the 6 up to a frame late).
    const float gameTime = cycle().playTime;
    EXPECT_GE(gameTime, 31.5f - dt);
    EXPECT_LE(gameTime, 31.5f + 6 * dt + 1e-3f);
    EXPECT_NEAR(gameTime, t, 1e-3);

    const double end = t;
    runTo(end + 2.5 - 2 * dt, dt);
    EXPECT_EQ(h->scene(), "PlayScene");
    EXPECT_FLOAT_EQ(cycle().playTime, gameTime);  // the clock of the play has stopped
    runTo(end + 2.5 + 2 * dt, dt);
    ASSERT_EQ(h->scene(), "ResultScene");
    auto* r = dynamic_cast<nb::ResultScreen*>(h->engine().screen());
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->counts().seconds, gameTime);
    EXPECT_EQ(r->counts().correct, 3);
    EXPECT_EQ(r->counts().questions, 5);
    EXPECT_EQ(r->counts().position.judged, 5);
    EXPECT_EQ(r->counts().position.correct, 4);  // the "position" press is right for position
    EXPECT_EQ(r->counts().stimulus.judged, 5);
    EXPECT_EQ(r->counts().stimulus.correct, 3);
    EXPECT_EQ(r->counts().bestCombo, 2);
    EXPECT_EQ(h->engine().failedOperations(), 0u);
}

TEST_F(PlayScreen, LosingFocusDuringAPlayOpensTheStopPanel) {
    play();
    runTo(6.0);
    nb::notifyAppInactive();
    EXPECT_TRUE(h->shown("stopPanel"));
    EXPECT_EQ(h->engine().timeScale(), 0.0f);
    nb::notifyAppInactive();  // still paused, nothing more happens
    ASSERT_TRUE(h->tap("resumeButton"));
    EXPECT_EQ(h->engine().timeScale(), 1.0f);

    // After the last judged trial nothing is left to protect: the end wait runs on.
    nb::session.questionCount = 1;
    play();
    ASSERT_TRUE(untilEnd());
    nb::notifyAppInactive();
    EXPECT_FALSE(h->shown("stopPanel"));
    runFor(2.7);
    EXPECT_EQ(h->scene(), "ResultScene");
    // The screen that went took its listener with it.
    nb::notifyAppInactive();
    EXPECT_EQ(h->engine().timeScale(), 1.0f);
}

TEST_F(PlayScreen, KeysAnswerAndOpenThePanelButNotWhilePaused) {
    h->random().script({4, 2, playtest::drawOf(TrialCycle::Answer::Stimulus), 0});
    play();
    ASSERT_TRUE(untilShown(2));
    key(Qt::Key_A);
    EXPECT_EQ(cycle().rules().pressed(), nb::nback::Press::Position);
    key(Qt::Key_B);
    EXPECT_EQ(cycle().rules().pressed(), nb::nback::Press::Both);
    key(Qt::Key_N);
    EXPECT_EQ(cycle().rules().pressed(), nb::nback::Press::Neither);
    key(Qt::Key_L);
    EXPECT_EQ(cycle().rules().pressed(), nb::nback::Press::Stimulus);
    EXPECT_EQ(h->find("numberButton").image(), "NUM_BTN_SEL");

    key(Qt::Key_Escape);
    EXPECT_TRUE(h->shown("stopPanel"));
    key(Qt::Key_A);
    EXPECT_NE(cycle().rules().pressed(), nb::nback::Press::Position);
    EXPECT_EQ(cycle().rules().pressed(), nb::nback::Press::Stimulus);
    key(Qt::Key_Escape);
    EXPECT_FALSE(h->shown("stopPanel"));
    EXPECT_EQ(h->engine().timeScale(), 1.0f);
    ASSERT_TRUE(untilJudged(2));
    EXPECT_EQ(cycle().rules().correctCount(), 1);
}

// The start word of the lead-in, in either language, stands on one line with the margin of
// the card it is drawn on on both sides, not from edge to edge.
TEST(PlayCountdownWord, KeepsItsCardsMarginOnOneLine) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        nbtest::Harness h(nbtest::HarnessOptions{.lang = lang});
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 1;
        nb::session.questionCount = 20;
        nb::session.speed = nb::Speed::Normal;
        nb::session.flow = nb::Flow::Training;
        h.load("PlayScene");
        h.step(1.0f / 60, 258);  // 4.3 s: the last beat is over, the trials not begun
        ASSERT_TRUE(h.shown("countdownText"));
        EXPECT_EQ(h.text("countdownText"), std::string(lang) == "en" ? "Start!" : "スタート！");
        QObject* word = h.find("countdownText").object();
        ASSERT_TRUE(word);
        const double width = word->property("width").toDouble();
        const double drawn = word->property("contentWidth").toDouble();
        EXPECT_EQ(word->property("lineCount").toInt(), 1);
        EXPECT_GT(drawn, width / 3) << "the word still fills its card";
        EXPECT_GE((width - drawn) / 2, 60 - 1) << drawn << " of " << width;
    }
}

}  // namespace
