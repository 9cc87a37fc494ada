// Challenge mode as a player meets it: the free entry of the day, a level cleared, the gate
// closed for the next one, the entry granted without an advertisement, the level that unlocks
// N = 2, and the training setup offering it.
#include "fake_ads.h"
#include "raw_records.h"
#include "records/store.h"
#include "flow_support.h"
#include "platform/services.h"
#include "state/pref_keys.h"

using flows::Walker;

namespace {

int cleared(int mode) {
    return nbtest::countRows("nBackMaster.db", "challenge_master",
                             "MODE = " + std::to_string(mode) + " AND CLEAR = 1");
}

// Walks: TitleScene openChallenge (entry open) -> ChallengeFormatScene, and (gate closed) stays;
// ChallengeFormatScene chooseNumber -> ChallengeLevelsScene; ChallengeLevelsScene startLevel ->
// PlayScene; ResultScene next (challenge) -> TitleScene; TitleScene grantEntry (the ad button,
// no advertisement) -> ChallengeFormatScene.
TEST(ChallengeFlow, ClearsALevelUnlocksNAndClosesTheGate) {
    nbtest::Harness h;
    // A phone's ad network, where the gate is, whose advertisements never load (the desktop
    // has no gate: its tests are the gate's).
    nbtest::FakeAdsScope phone;
    h.clock().set(2026, 3, 15, 9, 0);
    Walker w(h);
    w.open();
    // A look at the training setup first: it stores its defaults on the first visit only.
    ASSERT_TRUE(w.press("trainingButton", "openTraining", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));

    ASSERT_TRUE(w.press("challengeButton", "openChallenge", "ChallengeFormatScene"));
    ASSERT_TRUE(w.press("numberButton", "chooseNumber", "ChallengeLevelsScene"));
    EXPECT_EQ(h.text("levelText"), "Level1");
    ASSERT_TRUE(w.press("startButton", "startLevel", "PlayScene"));
    EXPECT_EQ(nb::session.challengeLevel, 1);
    EXPECT_EQ(nb::session.okLine, 16);
    ASSERT_TRUE(w.playToResult());
    EXPECT_EQ(h.text("correctCountText"), "20 / 20");
    EXPECT_TRUE(h.shown("okLineText"));
    EXPECT_TRUE(h.find("clearStamp").active());
    EXPECT_FALSE(h.shown("unlockPanel"));  // level 1 unlocks nothing
    EXPECT_EQ(cleared(0), 1);
    EXPECT_EQ(flows::scoreRows("fc = 2 and n = 1 and speed = 1 and quiz_num_all = 20 and new = 0"), 1);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
    ASSERT_TRUE(w.press("nextButton", "next", "TitleScene"));

    // The day's entry is used: the gate asks for an advertisement, none loads, ok lets in.
    ASSERT_TRUE(w.stays("challengeButton", "openChallenge"));
    EXPECT_TRUE(h.shown("challengeGatePanel"));
    h.step(Walker::kDt);
    EXPECT_EQ(h.scene(), "TitleScene");
    ASSERT_TRUE(w.press("watchAdButton", "grantEntry", "ChallengeFormatScene"));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");

    ASSERT_TRUE(w.press("numberButton", "chooseNumber", "ChallengeLevelsScene"));
    EXPECT_EQ(h.text("levelText"), "Level2");
    ASSERT_TRUE(w.press("startButton", "startLevel", "PlayScene"));
    EXPECT_EQ(nb::session.challengeLevel, 2);
    EXPECT_EQ(nb::session.speed, nb::Speed::High);
    ASSERT_TRUE(w.playToResult());
    EXPECT_EQ(cleared(0), 2);
    ASSERT_TRUE(h.shown("unlockPanel"));
    EXPECT_EQ(h.text("unlockNText"), "N = 2");
    // A tap on the notice closes it; the next button would lead on even while it shows.
    ASSERT_TRUE(h.tap("unlockOkButton"));
    EXPECT_EQ(h.scene(), "ResultScene");
    EXPECT_FALSE(h.shown("unlockPanel"));
    ASSERT_TRUE(w.press("nextButton", "next", "TitleScene"));

    // Training now offers N = 2 for numbers, and the setup proposes the challenge's settings.
    ASSERT_TRUE(w.press("trainingButton", "openTraining", "TrainingSetupScene"));
    nb::Node n = h.find("nList");
    ASSERT_EQ(n.optionCount(), 2);
    EXPECT_EQ(n.optionText(1), "2");
    EXPECT_EQ(h.find("questionCountInput").inputText(), "20");
    EXPECT_EQ(h.find("speedList").selectedIndex(), 0);
    h.find("formatList").setSelectedIndex(1);
    EXPECT_EQ(n.optionCount(), 1);  // sound has its own ladder, still at N = 1
    h.find("formatList").setSelectedIndex(0);

    // A third challenge the same day meets the gate again; the next day it is open.
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));
    ASSERT_TRUE(h.tap("challengeButton"));
    EXPECT_TRUE(h.shown("challengeGatePanel"));
    ASSERT_TRUE(h.tap("cancelButton"));
    h.clock().addDays(1);
    ASSERT_TRUE(w.press("trainingButton", "openTraining", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("backButton", "back", "TitleScene"));
    ASSERT_TRUE(w.press("challengeButton", "openChallenge", "ChallengeFormatScene"));
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
