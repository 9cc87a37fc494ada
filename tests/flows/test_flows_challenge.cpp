// Challenge mode as a player meets it: the free entry of the day, a level cleared, the gate
// closed for the next one, the entry granted without an advertisement, the level that unlocks
// N = 2, and the training setup offering it.
#include "flow_support.h"
#include "platform/services.h"
#include "state/pref_keys.h"

using flows::Walker;

namespace {

int cleared(int mode) {
    return flows::count("nBackMaster.db", "select count(*) as c from challenge_master where MODE = " +
                                              std::to_string(mode) + " AND CLEAR = 1");
}

// Walks: Title ChallengeModeBtnDown -> Challenge; Challenge numBtn -> CLev; CLev StartBtnDown ->
// Game; Result NextBtnDown (challenge) -> Title; Title ok_btn (no advertisement) -> Challenge.
TEST(ChallengeFlow, ClearsALevelUnlocksNAndClosesTheGate) {
    nbtest::Harness h;  // the shipped advertising SDK: nothing ever loads
    h.clock().set(2026, 3, 15, 9, 0);
    Walker w(h);
    w.open();
    // A look at the training setup first: it stores its defaults on the first visit only.
    ASSERT_TRUE(w.press("FreeModeBtn", "FreeModeBtnDown", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));

    ASSERT_TRUE(w.press("ChallengeModeBtn", "ChallengeModeBtnDown", "ChallengeFormatScene"));
    ASSERT_TRUE(w.press("NumBtn", "numBtn", "ChallengeLevelsScene"));
    EXPECT_EQ(h.text("dis_level"), "Level1");
    ASSERT_TRUE(w.press("StartBtn", "StartBtnDown", "PlayScene"));
    EXPECT_EQ(nb::session.challengeLevel, 1);
    EXPECT_EQ(nb::session.okLine, 16);
    ASSERT_TRUE(w.playToResult());
    EXPECT_EQ(h.text("correctCountText"), "20 / 20");
    EXPECT_TRUE(h.shown("okLineText"));
    EXPECT_TRUE(h.find("clearStamp").active());
    EXPECT_FALSE(h.shown("unlockPanel"));  // level 1 unlocks nothing
    EXPECT_EQ(cleared(0), 1);
    EXPECT_EQ(flows::scoreRows("fc = 2 and n = 1 and speed = 1 and quiz_num_all = 20 and new = 0"), 1);
    EXPECT_EQ(nb::prefs::getString(nb::keys::dairy_reward_flg), "0");
    ASSERT_TRUE(w.press("nextButton", "onNext", "TitleScene"));

    // The day's entry is used: the gate asks for an advertisement, none loads, ok lets in.
    ASSERT_TRUE(h.tap("ChallengeModeBtn"));
    EXPECT_TRUE(h.shown("BG_challenge_panel"));
    h.step(Walker::kDt);
    EXPECT_EQ(h.scene(), "TitleScene");
    ASSERT_TRUE(w.press("OkBtn", "ok_btn", "ChallengeFormatScene"));
    EXPECT_EQ(nb::prefs::getString(nb::keys::dairy_reward_flg), "1");

    ASSERT_TRUE(w.press("NumBtn", "numBtn", "ChallengeLevelsScene"));
    EXPECT_EQ(h.text("dis_level"), "Level2");
    ASSERT_TRUE(w.press("StartBtn", "StartBtnDown", "PlayScene"));
    EXPECT_EQ(nb::session.challengeLevel, 2);
    EXPECT_EQ(nb::session.speed, nb::Speed::High);
    ASSERT_TRUE(w.playToResult());
    EXPECT_EQ(cleared(0), 2);
    ASSERT_TRUE(h.shown("unlockPanel"));
    EXPECT_EQ(h.find("unlockPanel").child(0).child(1).text(), "N = 2");
    // A tap on the notice closes it; the next button would lead on even while it shows.
    ASSERT_TRUE(h.tap("unlockOkButton"));
    EXPECT_EQ(h.scene(), "ResultScene");
    EXPECT_FALSE(h.shown("unlockPanel"));
    ASSERT_TRUE(w.press("nextButton", "onNext", "TitleScene"));

    // Training now offers N = 2 for numbers, and the setup proposes the challenge's settings.
    ASSERT_TRUE(w.press("FreeModeBtn", "FreeModeBtnDown", "TrainingSetupScene"));
    nb::Node n = h.find("DPD_N");
    ASSERT_EQ(n.optionCount(), 2);
    EXPECT_EQ(n.optionText(1), "2");
    EXPECT_EQ(h.find("Inp_quiz_num").inputText(), "20");
    EXPECT_EQ(h.find("DPD_Speed").selectedIndex(), 0);
    h.find("DPD_format").setSelectedIndex(1);
    EXPECT_EQ(n.optionCount(), 1);  // sound has its own ladder, still at N = 1
    h.find("DPD_format").setSelectedIndex(0);

    // A third challenge the same day meets the gate again; the next day it is open.
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));
    ASSERT_TRUE(h.tap("ChallengeModeBtn"));
    EXPECT_TRUE(h.shown("BG_challenge_panel"));
    ASSERT_TRUE(h.tap("CancelBtn"));
    h.clock().addDays(1);
    ASSERT_TRUE(w.press("FreeModeBtn", "FreeModeBtnDown", "TrainingSetupScene"));
    ASSERT_TRUE(w.press("BackBtn", "Back", "TitleScene"));
    ASSERT_TRUE(w.press("ChallengeModeBtn", "ChallengeModeBtnDown", "ChallengeFormatScene"));
    EXPECT_EQ(h.engine().failedOperations(), 0u);
    w.expectMyRowsWalked();
}

}  // namespace
