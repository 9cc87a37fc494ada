// The play screen around the generator: countdown, counters and switches, the stop panel and
// its pause, abandoning, pausing when nobody looks, keys, and the end with the hand-over.
#include <gtest/gtest.h>

#include <QQuickView>
#include <QTest>
#include <string>

#include "play/trial_generator.h"
#include "platform/app_state.h"
#include "platform/services.h"
#include "records/result_director.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "test_play_support.h"

using nb::TrialGenerator;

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
    EXPECT_FALSE(h->find("START").active());
    EXPECT_FALSE(h->shown("BG_stop_panel"));
    runTo(0.9);
    EXPECT_FALSE(h->find("START").active());
    EXPECT_EQ(h->find("CountDown").playCount(), 0);
    runTo(1.2);
    EXPECT_TRUE(h->shown("START"));
    EXPECT_EQ(h->text("START"), "3");
    EXPECT_EQ(h->find("CountDown").playCount(), 1);
    runTo(3.3);
    EXPECT_EQ(h->text("START"), "1");
    runTo(4.4);
    EXPECT_TRUE(h->shown("START"));
    runTo(4.6);
    EXPECT_FALSE(h->present("START"));
    EXPECT_EQ(h->find("CountDown").playCount(), 1);
}

TEST_F(PlayScreen, PausingInTheCountdownFreezesItAndResumingContinues) {
    play();
    runTo(2.2);
    ASSERT_TRUE(h->tap("stopButton"));
    EXPECT_TRUE(h->shown("BG_stop_panel"));
    EXPECT_EQ(h->engine().timeScale(), 0.0f);
    h->step(0.5f, 20);  // ten seconds of real time
    EXPECT_TRUE(h->shown("START"));
    EXPECT_EQ(h->text("START"), "2");
    EXPECT_NEAR(gen().start_delta, 2.2f, 0.01f);
    EXPECT_EQ(gen().int_game_num, 0);

    ASSERT_TRUE(h->tap("stop_cancel_btn"));
    EXPECT_FALSE(h->shown("BG_stop_panel"));
    EXPECT_EQ(h->engine().timeScale(), 1.0f);
    runTo(4.4);
    EXPECT_TRUE(h->shown("START"));
    runTo(4.6);
    EXPECT_FALSE(h->present("START"));
    // The trial clock went on from where it stood: the first tile one tile wait after the
    // lead-in, the paused seconds not counted.
    ASSERT_TRUE(untilShown(1));
    EXPECT_NEAR(gen().start_delta, 4.5f + 1.0f, 2 * kDt);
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
        ASSERT_TRUE(h->tap("stop_ok_btn"));
        EXPECT_EQ(h->engine().timeScale(), 1.0f);
        EXPECT_FALSE(h->shown("BG_stop_panel"));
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
        ASSERT_TRUE(h->tap("allButton"));
        ASSERT_TRUE(untilShown(3));
        ASSERT_TRUE(h->tap("allButton"));
        ASSERT_TRUE(untilJudged(3));
        frame();
        for (const char* name : {"text_ok", "img_ok", "quiz_num", "img_Q", "Combo"})
            EXPECT_EQ(h->shown(name), on) << name << " with switches " << on;
        EXPECT_EQ(gen().int_ok_cnt, 2) << on;
        EXPECT_EQ(h->text("text_ok"), "2") << on;
        EXPECT_EQ(h->text("quiz_num"), "2/20") << on;
        EXPECT_EQ(h->text("Combo"), "2Combo!") << on;
    }
}

TEST_F(PlayScreen, FivePlaysAtNormalSpeedEndAfterTrialSixAndHandTheCountsOver) {
    nb::session.questionCount = 5;
    h->random().script({4, 2, 0, 0, 0, 0, 0});  // every judged trial repeats trial 1
    play();
    const float dt = 1.0f / 60.0f;
    const char* presses[] = {"allButton", "allButton", "posiButton", "allButton", ""};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(untilShown(i + 2, dt));
        if (*presses[i]) {
            ASSERT_TRUE(h->tap(presses[i]));
        }
    }
    ASSERT_TRUE(untilJudged(6, dt));
    EXPECT_FALSE(gen().bool_game_end);
    ASSERT_TRUE(untilEnd(dt));  // on the cycle end of trial 6
    EXPECT_EQ(gen().int_game_num, 6);
    EXPECT_FALSE(gen().bool_display);
    EXPECT_EQ(h->text("quiz_num"), "5/5");
    EXPECT_EQ(h->text("text_ok"), "3");
    // Nominally 4.5 + 6 x 4.5 = 31.5 s. The first cycle counts the whole frame that ends the
    // lead-in (up to a frame early) and each later one starts on the frame after the last
    // ended (each of the 6 up to a frame late).
    const float gameTime = gen().f_game_time;
    EXPECT_GE(gameTime, 31.5f - dt);
    EXPECT_LE(gameTime, 31.5f + 6 * dt + 1e-3f);
    EXPECT_NEAR(gameTime, t, 1e-3);

    const double end = t;
    runTo(end + 2.5 - 2 * dt, dt);
    EXPECT_EQ(h->scene(), "PlayScene");
    EXPECT_FLOAT_EQ(gen().f_game_time, gameTime);  // the clock of the play has stopped
    runTo(end + 2.5 + 2 * dt, dt);
    ASSERT_EQ(h->scene(), "ResultScene");
    auto* r = h->find("resultDirector").component<nb::ResultDirector>();
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->counts.seconds, gameTime);
    EXPECT_EQ(r->counts.correct, 3);
    EXPECT_EQ(r->counts.questions, 5);
    EXPECT_EQ(r->counts.position.judged, 5);
    EXPECT_EQ(r->counts.position.correct, 4);  // the "position" press is right for position
    EXPECT_EQ(r->counts.stimulus.judged, 5);
    EXPECT_EQ(r->counts.stimulus.correct, 3);
    EXPECT_EQ(r->counts.bestCombo, 2);
    EXPECT_EQ(h->engine().failedOperations(), 0u);
}

TEST_F(PlayScreen, LosingFocusDuringAPlayOpensTheStopPanel) {
    play();
    runTo(6.0);
    nb::notifyAppInactive();
    EXPECT_TRUE(h->shown("BG_stop_panel"));
    EXPECT_EQ(h->engine().timeScale(), 0.0f);
    nb::notifyAppInactive();  // still paused, nothing more happens
    ASSERT_TRUE(h->tap("stop_cancel_btn"));
    EXPECT_EQ(h->engine().timeScale(), 1.0f);

    // After the last judged trial nothing is left to protect: the end wait runs on.
    nb::session.questionCount = 1;
    play();
    ASSERT_TRUE(untilEnd());
    nb::notifyAppInactive();
    EXPECT_FALSE(h->shown("BG_stop_panel"));
    runFor(2.7);
    EXPECT_EQ(h->scene(), "ResultScene");
    // The screen that went took its listener with it.
    nb::notifyAppInactive();
    EXPECT_EQ(h->engine().timeScale(), 1.0f);
}

TEST_F(PlayScreen, KeysAnswerAndOpenThePanelButNotWhilePaused) {
    h->random().script({4, 2, TrialGenerator::ANS_NUM_SE, 0});
    play();
    ASSERT_TRUE(untilShown(2));
    key(Qt::Key_A);
    EXPECT_TRUE(gen().bool_posi_btn);
    key(Qt::Key_B);
    EXPECT_TRUE(gen().bool_all_btn);
    key(Qt::Key_N);
    EXPECT_TRUE(gen().bool_no_btn);
    key(Qt::Key_L);
    EXPECT_TRUE(gen().bool_num_se_btn);
    EXPECT_EQ(h->find("numButton").image(), "NUM_BTN_SEL");

    key(Qt::Key_Escape);
    EXPECT_TRUE(h->shown("BG_stop_panel"));
    key(Qt::Key_A);
    EXPECT_FALSE(gen().bool_posi_btn);
    EXPECT_TRUE(gen().bool_num_se_btn);
    key(Qt::Key_Escape);
    EXPECT_FALSE(h->shown("BG_stop_panel"));
    EXPECT_EQ(h->engine().timeScale(), 1.0f);
    ASSERT_TRUE(untilJudged(2));
    EXPECT_EQ(gen().int_ok_cnt, 1);
}

}  // namespace
