// Abandoning a play from the stop panel, in training and in challenge mode: the player lands
// on the setup of the mode, nothing is stored and the day's challenge entry is kept.
#include "raw_records.h"
#include "records/store.h"
#include "fake_ads.h"
#include "flow_support.h"
#include "screens/title/challenge_reward_handler.h"
#include "platform/services.h"
#include "state/pref_keys.h"

using flows::Walker;

namespace {

void expectNothingStored() {
    EXPECT_EQ(flows::scoreRows(), 0);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), "");
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 0);
    EXPECT_EQ(nbtest::countRows("nBackMaster.db", "challenge_master", "CLEAR = 1"), 0);
}

// Opens the stop panel mid-play: the play stands still behind it.
void stopMidPlay(nbtest::Harness& h, Walker& w) {
    ASSERT_TRUE(w.playTrials(2));
    ASSERT_TRUE(h.tap("stopButton"));
    ASSERT_TRUE(h.shown("stopPanel"));
    const int shown = w.cycle()->rules().trialsShown();
    h.step(Walker::kDt, 300);
    EXPECT_EQ(w.cycle()->rules().trialsShown(), shown);
}

// Walks: PlayScene quit (training) -> TrainingSetupScene; a screen holding the reward
// handler, onUserEarnedReward -> ChallengeFormatScene.
TEST(AbandonFlow, TrainingStoresNothing) {
    nbtest::Harness h;
    Walker w(h);
    w.open();
    ASSERT_TRUE(w.press("trainingButton", "openTraining", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("startButton", "startWithSettings", "PlayScene"));
    ASSERT_NO_FATAL_FAILURE(stopMidPlay(h, w));
    ASSERT_TRUE(w.press("quitButton", "quit", "TrainingSetupScene"));
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    expectNothingStored();

    // No screen carries the reward handler in the shipped game; here one is made while the
    // setup is shown, as any screen may, and its reward opens challenge mode.
    nb::ChallengeRewardHandler handler;
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    ASSERT_TRUE(w.cause("onUserEarnedReward", "ChallengeFormatScene",
                        [&] { handler.onUserEarnedReward(nb::ads::Reward{"coins", 1}); }));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

// Walks: ChallengeFormatScene chooseSound -> ChallengeLevelsScene; PlayScene quit (challenge)
// -> ChallengeLevelsScene; ChallengeLevelsScene back -> ChallengeFormatScene;
// ChallengeFormatScene back -> TitleScene. Also the title's grantEntry after a reward.
TEST(AbandonFlow, ChallengeAfterARewardStoresNothing) {
    nbtest::Harness h;
    nbtest::FakeAdsScope scope;
    h.clock().set(2026, 3, 15, 20, 0);
    // Today's free challenge is used.
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, "20260315");
    Walker w(h);
    w.open();

    ASSERT_TRUE(h.tap("challengeButton"));
    ASSERT_TRUE(h.shown("challengeGatePanel"));
    nbtest::FakeRewardedAd& ad = scope.ads().latest();
    ad.answerLoaded();
    ASSERT_TRUE(h.tap("watchAdButton"));
    ASSERT_EQ(ad.showCount, 1);
    EXPECT_EQ(h.scene(), "TitleScene");
    ad.open();
    ASSERT_TRUE(w.cause("grantEntry", "ChallengeFormatScene", [&] { ad.earnReward(); }));
    ad.close();  // the video closes over the next screen; nothing may follow from it
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");

    ASSERT_TRUE(w.press("soundButton", "chooseSound", "ChallengeLevelsScene"));
    EXPECT_EQ(h.text("formatText"), "Sound");
    ASSERT_TRUE(w.press("startButton", "startLevel", "PlayScene"));
    EXPECT_TRUE(h.shown("soundButton"));
    EXPECT_FALSE(h.shown("numberButton"));
    ASSERT_NO_FATAL_FAILURE(stopMidPlay(h, w));
    ASSERT_TRUE(w.press("quitButton", "quit", "ChallengeLevelsScene"));
    EXPECT_EQ(h.engine().timeScale(), 1.0f);
    expectNothingStored();
    // The granted entry is not used up by a play that was not finished.
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");

    ASSERT_TRUE(w.press("backButton", "back", "ChallengeFormatScene"));
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));
    ASSERT_TRUE(w.press("challengeButton", "openChallenge", "ChallengeFormatScene"));
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
