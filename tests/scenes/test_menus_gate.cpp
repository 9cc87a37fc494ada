// The daily challenge gate on the title screen, driven through a scripted ad SDK.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_ads.h"
#include "harness.h"
#include "screens/title/challenge_reward_handler.h"
#include "platform/services.h"
#include "state/fade_manager.h"
#include "state/pref_keys.h"
#include "state/session.h"

using nbtest::Harness;

namespace {

// Follows a tap on the title's challenge button to one of two ends: a fade to the format choice,
// or a panel offering an ad in exchange for another entry. Which one happens depends on the stored
// entry flag and its date, and on whether an ad network exists. With FakeAdsScope in place the
// tests answer for the network by hand; without it the offline SDK applies and no panel opens.
// Results are read from the preferences, nb::session and FadeManager, often before the fade has
// finished. The last tests cover the help texts and the reward handler by itself.
const char* const kGateMessageEn =
    "Challenge mode is limited to once a day.\nYou can re - challenge by watching video ads.Do "
    "you want to watch it?\n\n!! Sound is produced even if SE / BGM is turned off";

class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the day that the stored date 20260315 has to match for the entry to count as used
        // today.
        h.clock().set(2026, 3, 15);
        // Set before the title scene loads, so the ads requested later can be checked for this id.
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
    // The assertions return only from this helper, so after a failure here the calling test still
    // runs on without a panel.
    void openPanel() {
        entryUsedToday();
        openTitle();
        ASSERT_TRUE(h.tap("challengeButton"));
        ASSERT_TRUE(h.shown("challengeGatePanel"));
    }
    // Call this right after the granting step: it asks for a fade still under way, not for the
    // scene that follows it. All four conditions together make up a grant.
    bool grantedEntry() const {
        return nb::FadeManager::fadingOut && nb::FadeManager::nextScene == "ChallengeFormatScene" &&
               nb::prefs::getString(nb::keys::kFreeChallengeEntry) == "1" &&
               nb::session.flow == nb::Flow::Challenge;
    }
    nbtest::FakeAds& ads() { return scope.ads(); }

    // Declared before scope, so the fake SDK is set up after the harness exists and torn down
    // while the harness is still alive.
    Harness h;
    nbtest::FakeAdsScope scope;
};

TEST_F(GateTest, FirstLaunchOpensChallengeModeDirectly) {
    openTitle();
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_FALSE(h.shown("challengeGatePanel"));
    EXPECT_TRUE(ads().created.empty());
    EXPECT_EQ(nb::session.flow, nb::Flow::Challenge);
    // The tap only starts the fade; the scene changes once time has run.
    h.run(0.3f);
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
    // Going in does not spend the entry, so a player who backs out can enter again the same day.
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
    // Opening the panel asks the first ad whether it is loaded; it is not, so a second one is
    // made. An ad that answers yes at that point keeps the count at one.
    ASSERT_EQ(ads().created.size(), 2u);
    EXPECT_EQ(ads().initializeCount, 2);
    for (auto& ad : ads().created) {
        EXPECT_EQ(ad->adUnitId(), "unit-from-settings");
        EXPECT_EQ(ad->loadCount, 1);
        // With a single handler on each event, one reward or one close is acted on once.
        EXPECT_EQ(ad->onUserEarnedReward.subscriberCount(), 1u);
        EXPECT_EQ(ad->onAdClosed.subscriberCount(), 1u);
    }
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
}

TEST_F(GateTest, AnAdAlreadyLoadedWhenThePanelOpensIsNotReplaced) {
    entryUsedToday();
    openTitle();
    // The ad is created inside the tap, so its first answer has to be scripted beforehand.
    ads().nextIsLoadedScript = {true};
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_EQ(ads().created.size(), 1u);
}

TEST_F(GateTest, OkWithNothingLoadedGrantsTheEntryWithoutAnAd) {
    openPanel();
    // Cleared so that the date expected below can only come from the grant.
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
    // One answer is used up per question. The button asks at most three times, so this yes comes
    // at the last chance.
    ads().latest().isLoadedScript = {false, false, true};
    ASSERT_TRUE(h.tap("watchAdButton"));
    EXPECT_EQ(ads().latest().showCount, 1);
    // Showing the ad grants nothing yet; the entry waits for the reward event.
    EXPECT_FALSE(nb::FadeManager::fadingOut);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
}

TEST_F(GateTest, RewardGrantsTheEntryAndALaterCloseCreatesANewAd) {
    openPanel();
    // Keeps hold of this ad, because latest() will refer to another one once the close below has
    // made a third.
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
    // The day is taken when the reward arrives, not when the panel opened on the 15th.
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
    // Two ads came with the panel and the close added a third, ready for another try.
    ASSERT_EQ(ads().created.size(), 3u);
    EXPECT_TRUE(h.shown("challengeGatePanel"));
    EXPECT_FALSE(nb::FadeManager::fadingOut);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");

    // The fresh ad has loaded: the watch button shows it.
    ads().latest().answerLoaded();
    ASSERT_TRUE(h.tap("watchAdButton"));
    EXPECT_EQ(ads().latest().showCount, 1);
    // This ad was shown but earned no reward, so closing it again only brings a replacement, the
    // fourth.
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
    // A loaded ad that cannot be shown grants nothing by itself; the panel stays so that the
    // player can press again.
    ads().latest().failToShow("Ad already shown");
    EXPECT_TRUE(
        h.log().contains("handleRewardedAdFailedToShow event received with message: Ad already shown"));
    EXPECT_TRUE(h.shown("challengeGatePanel"));
    EXPECT_FALSE(nb::FadeManager::fadingOut);

    // Puts the same ad back to not loaded, which sends the next press down the path that grants
    // without showing.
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
    // Reopening the panel starts afresh with two more requests on top of the first two.
    EXPECT_EQ(ads().created.size(), 4u);
    EXPECT_EQ(ads().latest().loadCount, 1);
}

TEST_F(GateTest, AdEventsAfterTheTitleScreenIsGoneDoNothing) {
    openPanel();
    // Holds a copy of the pointer so the test can still fire events on this ad after the title
    // scene has gone.
    auto ad = ads().created.back();
    ASSERT_TRUE(h.tap("watchAdButton"));
    h.run(0.3f);
    ASSERT_EQ(h.scene(), "ChallengeFormatScene");
    // Undoes the grant made by the tap above. A late reward that still reached a handler would
    // turn this back to 1.
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    ad->earnReward();
    ad->close();
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
    // A close that was still handled would have created a third ad.
    EXPECT_EQ(ads().created.size(), 2u);
    EXPECT_EQ(h.engine().failedOperations(), 0u);
}

TEST(GateJapaneseTest, PanelMessageInJapanese) {
    Harness h(nbtest::HarnessOptions{.lang = "ja"});
    // Needed for the panel to appear at all: with no ad network the button starts the challenge
    // directly.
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

// The shipped SDK has no ad network, and says so; an advertisement made from it still fails to
// load on the next pass of the event loop, so a gate would grant the entry.
TEST(GateOfflineTest, ShippedSdkHasNoNetworkAndFailsToLoad) {
    Harness h;
    auto sdk = nb::ads::makeOfflineSdk();
    EXPECT_FALSE(sdk->hasAdNetwork());
    EXPECT_FALSE(nb::ads::hasAdNetwork());
    auto ad = sdk->createRewardedAd("unit");
    std::vector<std::string> failures;
    // Subscribed before loadAd so the answer cannot be missed. Collecting messages in a list also
    // shows that exactly one failure arrives.
    ad->onAdFailedToLoad += [&](nb::ads::RewardedAd&, const nb::ads::AdError& e) { failures.push_back(e.message); };
    ad->loadAd(nb::ads::AdRequest{});
    EXPECT_TRUE(failures.empty()) << "the answer comes later, as a network's would";
    EXPECT_FALSE(ad->isLoaded());
    // Lets the event loop make its pass, which delivers the postponed failure.
    h.events();
    EXPECT_EQ(failures, std::vector<std::string>{nb::ads::kOfflineLoadError});
    EXPECT_FALSE(ad->isLoaded());
}

// The desktop: a second challenge the same day starts at once, granted as an ok with no
// advertisement loaded grants it, and nothing asks to watch one.
TEST(GateOfflineTest, SecondChallengeTheSameDayStartsWithoutAGate) {
    Harness h;
    h.clock().set(2026, 3, 15, 21, 0);
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, "20260315");
    h.load("TitleScene");
    h.run(0.3f);
    // Zeroed so the date checked below has to be written by this tap.
    nb::session.playDate = 0;
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_FALSE(h.shown("challengeGatePanel"));
    EXPECT_TRUE(nb::FadeManager::fadingOut);
    EXPECT_EQ(nb::FadeManager::nextScene, "ChallengeFormatScene");
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntryDate), "20260315");
    EXPECT_EQ(nb::session.playDate, 20260315);
    EXPECT_EQ(nb::session.flow, nb::Flow::Challenge);
    h.run(0.3f);
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
    // No advertisement was even asked for.
    EXPECT_FALSE(h.log().contains("handleRewardedAd"));
    EXPECT_EQ(h.engine().failedOperations(), 0u);
}

// The help's titles and bodies, and the title's line on the free challenge: with an ad network
// exactly as they were, without one no word on advertisements or videos.
struct HelpCase {
    const char* lang;
    bool adNetwork;
    const char* trainingTitle;
    const char* challengeTitle;
    const char* challengeBodyEnd;  // how the body ends
    bool freeLineShown;
};

class HelpTexts : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTexts, SpeakOfAdvertisementsOnlyWhereThereAreAny) {
    const HelpCase& c = GetParam();
    Harness h(nbtest::HarnessOptions{.lang = c.lang});
    // Left empty, no fake SDK is installed and the offline one applies. It has to be filled before
    // the title loads, as the free challenge line is checked straight after.
    std::optional<nbtest::FakeAdsScope> phone;
    if (c.adNetwork) phone.emplace();
    h.load("TitleScene");
    h.run(0.3f);
    EXPECT_EQ(h.shown("freeChallengeText"), c.freeLineShown);
    ASSERT_TRUE(h.tap("trainingHelpButton"));
    EXPECT_EQ(h.text("trainingHelpTitleText"), c.trainingTitle);
    ASSERT_TRUE(h.tap("trainingHelpCloseButton"));
    ASSERT_TRUE(h.tap("challengeHelpButton"));
    EXPECT_EQ(h.text("challengeHelpTitleText"), c.challengeTitle);
    const std::string body = h.text("challengeHelpText");
    const std::string end = c.challengeBodyEnd;
    // Sizes are unsigned: with a body shorter than the expected end, the subtraction below would
    // wrap round and substr would throw instead of reporting a failed check.
    ASSERT_GE(body.size(), end.size()) << body;
    EXPECT_EQ(body.substr(body.size() - end.size()), end) << body;
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, HelpTexts,
    ::testing::Values(
        HelpCase{"en", true, "Training mode\n(no ads)", "Challenge mode\n(Some ads are included)",
                 "(up to N = 10)\n\nIf you play more than once a day, you need to watch the ads video", true},
        HelpCase{"ja", true, "トレーニングモード\n(広告なし)", "チャレンジモード\n(一部広告あり)",
                 "(N=10まで)\n\n1日2回以上プレイする場合は動画視聴が必要です", true},
        HelpCase{"en", false, "Training mode", "Challenge mode",
                 "the number of N available in training mode will be released\n(up to N = 10)", false},
        HelpCase{"ja", false, "トレーニングモード", "チャレンジモード",
                 "トレーニングモードで利用できるNの数が解放されます\n(N=10まで)", false}),
    [](const auto& info) {
        // Yields names such as enWithAdNetwork and jaDesktop, which have to differ from case to
        // case.
        return std::string(info.param.lang) + (info.param.adNetwork ? "WithAdNetwork" : "Desktop");
    });

TEST(ChallengeRewardHandlerTest, GrantsWithTheDayItWasMadeAndLogsLoadFailures) {
    Harness h;
    h.clock().set(2026, 3, 15, 23, 59, 0);
    h.load("TitleScene");
    h.run(0.3f);
    // Made on the 15th at 23:59, before the clock moves on. The reward then comes on the 16th, yet
    // playDate must read 20260315, unlike the panel's own grant, which uses the day of the reward.
    nb::ChallengeRewardHandler handler;
    h.clock().set(2026, 3, 16);
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
    // Called directly, with no ad or panel involved, so the grant checked below is the handler's
    // own work.
    handler.onUserEarnedReward(nb::ads::Reward{"coins", 1});
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
    EXPECT_EQ(nb::session.playDate, 20260315);
    EXPECT_EQ(nb::session.flow, nb::Flow::Challenge);
    EXPECT_EQ(nb::FadeManager::nextScene, "ChallengeFormatScene");
    handler.onAdFailedToLoad("timeout");
    EXPECT_TRUE(h.log().contains("ad failed to load: timeout"));
}

}  // namespace
