// The daily challenge gate on the title screen, driven through a scripted ad SDK.
#include <gtest/gtest.h>

#include "fake_ads.h"
#include "harness.h"
#include "screens/title/challenge_reward_handler.h"
#include "platform/services.h"
#include "state/fade_manager.h"
#include "state/pref_keys.h"
#include "state/session.h"

using nbtest::Harness;

namespace {

const char* const kGateMessageEn =
    "Challenge mode is limited to once a day.\nYou can re - challenge by watching video ads.Do "
    "you want to watch it?\n\n!! Sound is produced even if SE / BGM is turned off";

class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.clock().set(2026, 3, 15);
        nb::Services::current().adUnitId = "unit-from-settings";
    }
    void openTitle() {
        h.load("TitleScene");
        h.run(0.3f);  // past the fade-in
    }
    // The state after one finished challenge play today, as the result screen leaves it.
    void entryUsedToday() {
        nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
        nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, "20260315");
    }
    void openPanel() {
        entryUsedToday();
        openTitle();
        ASSERT_TRUE(h.tap("challengeButton"));
        ASSERT_TRUE(h.shown("challengeGatePanel"));
    }
    bool grantedEntry() const {
        return nb::FadeManager::fadingOut && nb::FadeManager::nextScene == "ChallengeFormatScene" &&
               nb::prefs::getString(nb::keys::kFreeChallengeEntry) == "1" &&
               nb::session.flow == nb::Flow::Challenge;
    }
    nbtest::FakeAds& ads() { return scope.ads(); }

    Harness h;
    nbtest::FakeAdsScope scope;
};

TEST_F(GateTest, FirstLaunchOpensChallengeModeDirectly) {
    openTitle();
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_FALSE(h.shown("challengeGatePanel"));
    EXPECT_TRUE(ads().created.empty());
    EXPECT_EQ(nb::session.flow, nb::Flow::Challenge);
    h.run(0.3f);
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
}

TEST_F(GateTest, LeavingChallengeModeWithoutFinishingAPlayKeepsTheEntry) {
    openTitle();
    ASSERT_TRUE(h.tap("challengeButton"));
    h.run(0.3f);
    ASSERT_EQ(h.scene(), "ChallengeFormatScene");
    ASSERT_TRUE(h.tap("backButton"));
    ASSERT_EQ(h.scene(), "TitleScene");
    h.run(0.3f);
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_FALSE(h.shown("challengeGatePanel"));
    h.run(0.3f);
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
}

TEST_F(GateTest, AfterAFinishedChallengePlayThePanelOpensAndTwoAdsAreRequested) {
    openPanel();
    EXPECT_EQ(h.text("gateMessageText"), kGateMessageEn);
    EXPECT_EQ(h.scene(), "TitleScene");
    EXPECT_FALSE(nb::FadeManager::fadingOut);
    ASSERT_EQ(ads().created.size(), 2u);
    EXPECT_EQ(ads().initializeCount, 2);
    for (auto& ad : ads().created) {
        EXPECT_EQ(ad->adUnitId(), "unit-from-settings");
        EXPECT_EQ(ad->loadCount, 1);
        EXPECT_EQ(ad->onUserEarnedReward.subscriberCount(), 1u);
        EXPECT_EQ(ad->onAdClosed.subscriberCount(), 1u);
    }
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
}

TEST_F(GateTest, AnAdAlreadyLoadedWhenThePanelOpensIsNotReplaced) {
    entryUsedToday();
    openTitle();
    ads().nextIsLoadedScript = {true};
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_EQ(ads().created.size(), 1u);
}

TEST_F(GateTest, OkWithNothingLoadedGrantsTheEntryWithoutAnAd) {
    openPanel();
    nb::session.playDate = 0;
    ASSERT_TRUE(h.tap("watchAdButton"));
    EXPECT_TRUE(grantedEntry());
    EXPECT_EQ(nb::session.playDate, 20260315);
    EXPECT_EQ(ads().latest().isLoadedCount, 3);  // three questions, no waiting
    EXPECT_EQ(ads().latest().showCount, 0);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntryDate), "20260315");
    h.run(0.3f);
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
}

TEST_F(GateTest, OkShowsAnAdThatAnswersLoadedOnTheThirdQuestion) {
    openPanel();
    ads().latest().isLoadedScript = {false, false, true};
    ASSERT_TRUE(h.tap("watchAdButton"));
    EXPECT_EQ(ads().latest().showCount, 1);
    EXPECT_FALSE(nb::FadeManager::fadingOut);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
}

TEST_F(GateTest, RewardGrantsTheEntryAndALaterCloseCreatesANewAd) {
    openPanel();
    auto& ad = ads().latest();
    ad.answerLoaded();
    EXPECT_TRUE(h.log().contains("handleRewardedAdLoaded event received"));
    ASSERT_TRUE(h.tap("watchAdButton"));
    ASSERT_EQ(ad.showCount, 1);
    ad.open();
    EXPECT_TRUE(h.log().contains("handleRewardedAdOpening event received"));
    h.clock().set(2026, 3, 16, 0, 0, 5);  // the reward comes just after midnight
    ad.earnReward();
    EXPECT_TRUE(grantedEntry());
    EXPECT_EQ(nb::session.playDate, 20260316);
    ad.close();
    EXPECT_EQ(ads().created.size(), 3u);
    EXPECT_EQ(ads().latest().loadCount, 1);
    h.run(0.3f);
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
}

TEST_F(GateTest, CloseWithoutTheRewardKeepsThePanelAndOkThenShowsOrGrants) {
    openPanel();
    ads().latest().answerLoaded();
    ASSERT_TRUE(h.tap("watchAdButton"));
    ads().latest().open();
    ads().latest().close();
    ASSERT_EQ(ads().created.size(), 3u);
    EXPECT_TRUE(h.shown("challengeGatePanel"));
    EXPECT_FALSE(nb::FadeManager::fadingOut);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");

    // The fresh ad has loaded: the watch button shows it.
    ads().latest().answerLoaded();
    ASSERT_TRUE(h.tap("watchAdButton"));
    EXPECT_EQ(ads().latest().showCount, 1);
    ads().latest().close();
    ASSERT_EQ(ads().created.size(), 4u);

    // This one has not: the watch button grants the entry.
    ASSERT_TRUE(h.tap("watchAdButton"));
    EXPECT_EQ(ads().latest().showCount, 0);
    EXPECT_TRUE(grantedEntry());
}

TEST_F(GateTest, FailuresAreLoggedAndNeverKeepThePlayerOut) {
    openPanel();
    ads().latest().failToLoad("No fill");
    EXPECT_TRUE(h.log().contains("handleRewardedAdFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(h.shown("challengeGatePanel"));

    ads().latest().answerLoaded();
    ASSERT_TRUE(h.tap("watchAdButton"));
    ads().latest().failToShow("Ad already shown");
    EXPECT_TRUE(
        h.log().contains("handleRewardedAdFailedToShow event received with message: Ad already shown"));
    EXPECT_TRUE(h.shown("challengeGatePanel"));
    EXPECT_FALSE(nb::FadeManager::fadingOut);

    ads().latest().failToLoad("expired");
    ASSERT_TRUE(h.tap("watchAdButton"));
    EXPECT_TRUE(grantedEntry());
}

TEST_F(GateTest, CancelThenTheButtonAgainAsksForNewAds) {
    openPanel();
    ASSERT_TRUE(h.tap("cancelButton"));
    EXPECT_FALSE(h.shown("challengeGatePanel"));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_TRUE(h.shown("challengeGatePanel"));
    EXPECT_EQ(ads().created.size(), 4u);
    EXPECT_EQ(ads().latest().loadCount, 1);
}

TEST_F(GateTest, AdEventsAfterTheTitleScreenIsGoneDoNothing) {
    openPanel();
    auto ad = ads().created.back();
    ASSERT_TRUE(h.tap("watchAdButton"));
    h.run(0.3f);
    ASSERT_EQ(h.scene(), "ChallengeFormatScene");
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    ad->earnReward();
    ad->close();
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
    EXPECT_EQ(ads().created.size(), 2u);
    EXPECT_EQ(h.engine().failedOperations(), 0u);
}

TEST(GateJapaneseTest, PanelMessageInJapanese) {
    Harness h(nbtest::HarnessOptions{.lang = "ja"});
    nbtest::FakeAdsScope scope;
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, "20260315");
    h.load("TitleScene");
    h.run(0.3f);
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_EQ(h.text("gateMessageText"),
              "チャレンジモードは１日１回までです。\n動画広告視聴で再チャレンジできます。視聴しますか？\n\n"
              "※SE・BGMをOFFにしても音がでます");
}

// The shipped SDK has no ad network: the load fails on the next pass of the event loop, and
// ok grants the entry.
TEST(GateOfflineTest, ShippedSdkFailsToLoadAndOkStillGrants) {
    Harness h;
    h.clock().set(2026, 3, 15);
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, "20260315");
    h.load("TitleScene");
    h.run(0.3f);
    ASSERT_TRUE(h.tap("challengeButton"));
    h.step(1.0f / 60);
    // The first advertisement was replaced before its answer came.
    EXPECT_EQ(h.log().count("handleRewardedAdFailedToLoad event received with message: " +
                            std::string(nb::ads::kOfflineLoadError)),
              1u);
    ASSERT_TRUE(h.tap("watchAdButton"));
    EXPECT_EQ(nb::FadeManager::nextScene, "ChallengeFormatScene");
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
}

TEST(ChallengeRewardHandlerTest, GrantsWithTheDayItWasMadeAndLogsLoadFailures) {
    Harness h;
    h.clock().set(2026, 3, 15, 23, 59, 0);
    h.load("TitleScene");
    h.run(0.3f);
    nb::ChallengeRewardHandler handler;
    h.clock().set(2026, 3, 16);
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    handler.onUserEarnedReward(nb::ads::Reward{"coins", 1});
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
    EXPECT_EQ(nb::session.playDate, 20260315);
    EXPECT_EQ(nb::session.flow, nb::Flow::Challenge);
    EXPECT_EQ(nb::FadeManager::nextScene, "ChallengeFormatScene");
    handler.onAdFailedToLoad("timeout");
    EXPECT_TRUE(h.log().contains("ad failed to load: timeout"));
}

}  // namespace
