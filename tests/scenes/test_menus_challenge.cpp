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

// Drives the level browser and the format choice in front of it, from stored records and session
// globals to what appears on screen. Cleared levels and the sound preference are written before
// the scene loads; the tests then tap buttons by name and read back either the displayed texts or
// what the tap left in nb::session. The browser lists the cleared levels plus the next one, up to
// twenty, and its arrows wrap around that list.
void clearUpTo(int mode, int level) { nbtest::clearLevelsUpTo(mode, level); }

struct Shown {
    std::string level, format, n, quiz, speed, okline;
    bool mark;
};
Shown shown(Harness& h) {
    // The braces fill Shown by position, and six of its members are strings, so the order here has
    // to follow the declaration; a swapped pair would still compile and compare the wrong texts.
    return {h.text("levelText"), h.text("formatText"), h.text("nText"), h.text("questionCountText"),
            h.text("speedText"), h.text("okLineText"), h.find("clearMark").imageEnabled()};
}

class BrowserTest : public ::testing::Test {
protected:
    void open(int format) {
        // Format and flow go into the session before the load, since the browser picks its list by
        // format. Cleared levels have to be stored before calling this too.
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
    // With one open level neither arrow can leave it, yet both taps have to reach their button:
    // the arrows only look disabled.
    for (const char* b : {"previousLevelButton", "nextLevelButton"}) {
        ASSERT_TRUE(h.tap(b));
        EXPECT_EQ(h.text("levelText"), "Level1") << b;
    }
}

TEST_F(BrowserTest, FourClearedListsOneToFiveOpensOnFiveAndWraps) {
    clearUpTo(0, 4);
    open(0);
    // Levels 1 to 4 are cleared, so the list runs from 1 to 5 and opens on the one still to clear.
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
    // Five steps in a list of five: 4, 5, 1, 2, 3, 4.
    EXPECT_EQ(h.text("levelText"), "Level4");
}

TEST_F(BrowserTest, AllClearedOpensOnTwentyWithTheMark) {
    clearUpTo(0, 20);
    open(0);
    Shown s = shown(h);
    // No level follows the last, so the browser opens on level 20 itself, which is cleared and
    // therefore shows the mark.
    EXPECT_EQ(s.level, "Level20");
    EXPECT_EQ(s.n, "10");
    EXPECT_EQ(s.speed, "High");
    EXPECT_TRUE(s.mark);
    ASSERT_TRUE(h.tap("nextLevelButton"));
    EXPECT_EQ(h.text("levelText"), "Level1");
}

// While the one open level is not cleared, both arrows lead only to locked levels: they look
// disabled, carry a lock, stay on the level and say why. Once a step can show another level
// they are plain arrows again.
struct LockCase {
    const char* name;
    int format;
    int clearedUpTo;
    const char* lang;
    bool locked;
    const char* reason;  // after a press of either arrow
    // Level at the end of the walk: one step back, then one forward if locked or two if not. With
    // one level cleared that is 2, 1, 2, 1.
    const char* levelAfterNext;
};

class BrowserLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(BrowserLocks, ArrowsToLockedLevelsLookDisabledAndSayWhy) {
    const LockCase& c = GetParam();
    Harness h(nbtest::HarnessOptions{.lang = c.lang});
    if (c.clearedUpTo > 0) clearUpTo(c.format, c.clearedUpTo);
    nb::session.format = nb::playFormatFrom(c.format);
    nb::session.flow = nb::Flow::Challenge;
    h.load("ChallengeLevelsScene");
    const std::string first = h.text("levelText");
    for (const char* b : {"previousLevelButton", "nextLevelButton"}) {
        EXPECT_EQ(h.shown(std::string(b) + "Lock"), c.locked) << b;
        // An alpha below one half counts as looking disabled; in the unlocked cases the arrow must
        // not fall below it.
        EXPECT_EQ(h.find(b).tint().a < 0.5f, c.locked) << b;
    }
    EXPECT_FALSE(h.shown("lockedReasonText"));
    ASSERT_TRUE(h.tap("previousLevelButton"));
    EXPECT_EQ(h.text("lockedReasonText"), c.locked ? c.reason : "");
    EXPECT_EQ(h.shown("lockedReasonText"), c.locked);
    if (c.locked) {
        EXPECT_EQ(h.text("levelText"), first);
    }
    ASSERT_TRUE(h.tap("nextLevelButton"));
    if (!c.locked) {
        // The first forward step only undoes the step back. The second leaves the end of the list
        // and wraps to level 1, as in 20, 19, 20, 1.
        ASSERT_TRUE(h.tap("nextLevelButton"));
    }
    EXPECT_EQ(h.text("levelText"), c.levelAfterNext);
    EXPECT_EQ(h.text("lockedReasonText"), c.locked ? c.reason : "");
    EXPECT_EQ(h.engine().failedOperations(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserLocks,
    ::testing::Values(
        LockCase{"NothingClearedNumber", 0, 0, "en", true, "Clear Level 1 to open Level 2", "Level1"},
        LockCase{"NothingClearedSoundJapanese", 1, 0, "ja", true,
                 "レベル1をクリアするとレベル2が遊べます", "Level1"},
        LockCase{"OneClearedStepsBetweenTwo", 0, 1, "en", false, "", "Level1"},
        LockCase{"AllClearedWraps", 1, 20, "en", false, "", "Level1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrowserFormatsTest, EachFormatHasItsOwnList) {
    for (int format : {0, 1}) {
        Harness h;
        // Records are stored for format 1 alone. Format 0 must still open on level 1, where the
        // next arrow stays put, while format 1 opens on level 3 and wraps to level 1, which is
        // cleared and so carries the mark.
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
    // Overwrites the format that open() stored, so the Sound expected below has to come from the
    // start button and not from the setup.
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
        // Session format expected after the tap; 5 means the refusal left the preset value alone.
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
        // A null pointer skips the write, so that case covers a preference that was not stored,
        // which counts as on.
        if (c.sebgm) nb::prefs::setString(nb::keys::kSoundSwitch, c.sebgm);
        // Differs from both formats the buttons set, so an unchanged 5 proves that the refused
        // button wrote nothing.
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
