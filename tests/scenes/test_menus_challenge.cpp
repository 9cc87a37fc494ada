// Challenge format choice and level browser.
#include <gtest/gtest.h>

#include "raw_records.h"
#include "harness.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/pref_keys.h"
#include "state/session.h"

using nbtest::Harness;

namespace {

void clearUpTo(int mode, int level) { nbtest::clearLevelsUpTo(mode, level); }

struct Shown {
    std::string level, format, n, quiz, speed, okline;
    bool mark;
};
Shown shown(Harness& h) {
    return {h.text("levelText"), h.text("formatText"), h.text("nText"), h.text("questionCountText"),
            h.text("speedText"), h.text("okLineText"), h.find("clearMark").imageEnabled()};
}

class BrowserTest : public ::testing::Test {
protected:
    void open(int format) {
        nb::session.format = nb::playFormatFrom(format);
        nb::session.flow = nb::Flow::Challenge;
        h.load("ChallengeLevelsScene");
    }
    Harness h;
};

TEST_F(BrowserTest, NothingClearedShowsLevelOneAloneWithoutTheMark) {
    open(0);
    Shown s = shown(h);
    EXPECT_EQ(s.level, "Level1");
    EXPECT_EQ(s.format, "Number");
    EXPECT_EQ(s.n, "1");
    EXPECT_EQ(s.quiz, "20");
    EXPECT_EQ(s.speed, "Normal");
    EXPECT_EQ(s.okline, "OK Line 16 Over");
    EXPECT_FALSE(s.mark);
    for (const char* b : {"previousLevelButton", "nextLevelButton"}) {
        ASSERT_TRUE(h.tap(b));
        EXPECT_EQ(h.text("levelText"), "Level1") << b;
    }
}

TEST_F(BrowserTest, FourClearedListsOneToFiveOpensOnFiveAndWraps) {
    clearUpTo(0, 4);
    open(0);
    EXPECT_EQ(h.text("levelText"), "Level5");
    EXPECT_FALSE(h.find("clearMark").imageEnabled());
    EXPECT_EQ(h.text("nText"), "3");
    ASSERT_TRUE(h.tap("nextLevelButton"));
    EXPECT_EQ(h.text("levelText"), "Level1");
    EXPECT_TRUE(h.find("clearMark").imageEnabled());
    ASSERT_TRUE(h.tap("previousLevelButton"));
    EXPECT_EQ(h.text("levelText"), "Level5");
    ASSERT_TRUE(h.tap("previousLevelButton"));
    Shown s = shown(h);
    EXPECT_EQ(s.level, "Level4");
    EXPECT_EQ(s.speed, "High");
    EXPECT_EQ(s.n, "2");
    EXPECT_TRUE(s.mark);
    // Walking right all the way round comes back to the same level.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(h.tap("nextLevelButton"));
    EXPECT_EQ(h.text("levelText"), "Level4");
}

TEST_F(BrowserTest, AllClearedOpensOnTwentyWithTheMark) {
    clearUpTo(0, 20);
    open(0);
    Shown s = shown(h);
    EXPECT_EQ(s.level, "Level20");
    EXPECT_EQ(s.n, "10");
    EXPECT_EQ(s.speed, "High");
    EXPECT_TRUE(s.mark);
    ASSERT_TRUE(h.tap("nextLevelButton"));
    EXPECT_EQ(h.text("levelText"), "Level1");
}

TEST(BrowserFormatsTest, EachFormatHasItsOwnList) {
    for (int format : {0, 1}) {
        Harness h;
        clearUpTo(1, 2);
        nb::session.format = nb::playFormatFrom(format);
        h.load("ChallengeLevelsScene");
        EXPECT_EQ(h.text("levelText"), format == 0 ? "Level1" : "Level3") << format;
        EXPECT_EQ(h.text("formatText"), format == 0 ? "Number" : "Sound") << format;
        ASSERT_TRUE(h.tap("nextLevelButton"));
        EXPECT_EQ(h.text("levelText"), "Level1") << format;
        EXPECT_EQ(h.find("clearMark").imageEnabled(), format == 1) << format;
    }
}

TEST_F(BrowserTest, StartCopiesTheLevelShownIntoThePlaySettings) {
    clearUpTo(1, 4);
    open(1);
    ASSERT_TRUE(h.tap("previousLevelButton"));  // level 4
    nb::session.format = nb::playFormatFrom(9);
    ASSERT_TRUE(h.tap("startButton"));
    EXPECT_EQ(nb::session.challengeLevel, 4);
    EXPECT_EQ(nb::session.format, nb::PlayFormat::Sound);
    EXPECT_EQ(nb::session.n, 2);
    EXPECT_EQ(nb::session.questionCount, 20);
    EXPECT_EQ(nb::session.speed, nb::Speed::High);
    EXPECT_EQ(nb::session.okLine, 16);
    EXPECT_EQ(nb::session.flow, nb::Flow::Challenge);
    EXPECT_EQ(h.scene(), "PlayScene");
}

TEST_F(BrowserTest, BackLeadsToTheFormatChoice) {
    open(0);
    ASSERT_TRUE(h.tap("backButton"));
    EXPECT_EQ(h.scene(), "ChallengeFormatScene");
}

TEST(FormatChoiceTest, SoundIsRefusedOnlyWhileSeBgmIsStoredOff) {
    struct Case {
        const char* button;
        const char* sebgm;  // nullptr: never stored
        bool opens;
        int format;
    };
    const Case cases[] = {
        {"numberButton", "0", true, 0},
        {"soundButton", "0", false, 5},
        {"soundButton", "1", true, 1},
        {"soundButton", nullptr, true, 1},
    };
    for (const Case& c : cases) {
        Harness h;
        if (c.sebgm) nb::prefs::setString(nb::keys::kSoundSwitch, c.sebgm);
        nb::session.format = nb::playFormatFrom(5);
        h.load("ChallengeFormatScene");
        EXPECT_FALSE(h.shown("messagePanel"));
        const std::string label = std::string(c.button) + "/" + (c.sebgm ? c.sebgm : "-");
        ASSERT_TRUE(h.tap(c.button)) << label;
        EXPECT_EQ(nb::storedValue(nb::session.format), c.format) << label;
        if (c.opens) {
            EXPECT_EQ(h.scene(), "ChallengeLevelsScene") << label;
        } else {
            EXPECT_EQ(h.scene(), "ChallengeFormatScene") << label;
            EXPECT_TRUE(h.shown("messagePanel")) << label;
            EXPECT_EQ(h.text("messageText"), "SE/BGM is turned off.\nPlease turn on Settings-> SE/BGM.");
            ASSERT_TRUE(h.tap("messageOkButton"));
            EXPECT_FALSE(h.shown("messagePanel"));
        }
    }
}

TEST(FormatChoiceTest, BackLeadsToTheTitleScreen) {
    Harness h;
    h.load("ChallengeFormatScene");
    ASSERT_TRUE(h.tap("backButton"));
    EXPECT_EQ(h.scene(), "TitleScene");
}

TEST(FormatChoiceTest, RefusalMessageInJapanese) {
    Harness h(nbtest::HarnessOptions{.lang = "ja"});
    nb::prefs::setString(nb::keys::kSoundSwitch, "0");
    h.load("ChallengeFormatScene");
    ASSERT_TRUE(h.tap("soundButton"));
    EXPECT_EQ(h.text("messageText"), "SE/BGMがOFFになっています。\nSetting->SE/BGMをONにしてください。");
}

}  // namespace
