// Title screen: play-time figures, streak, daily renewal of the challenge entry, switches,
// the blinking streak text and the menu buttons.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cmath>

#include <QQuickItem>

#include "raw_records.h"
#include "fake_ads.h"
#include "harness.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/pref_keys.h"
#include "state/session.h"

using nbtest::Harness;

namespace {

// Loads the title scene in a test harness and checks what it shows, stores and starts. The clock,
// prefs and play records are set before the load, because the scene reads them while it loads, and
// taps meant to work come after the fade-in has been run out. Results are read back from the shown
// texts, nb::prefs, nb::session and nb::FadeManager. The table tests build a new harness for each
// row, so that one row's records and prefs do not reach the next, while the fixture holds a single
// harness for one test.
void addPlay(int32_t pday, int32_t ptime) { nbtest::addDayPlay(pday, ptime); }

// Counts the times prefs.ini is put in place in a folder: every write renames a new file over it.
class PrefsReplacements {
public:
    // The watch sees only what happens after this point, so a test stores its own prefs first and
    // builds the counter last. IN_NONBLOCK matters to count(): once the queue is empty, read()
    // fails at once instead of waiting for an event that may not come.
    explicit PrefsReplacements(const std::string& dir)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // The moves from are watched too: two equal events in a row would be merged into one.
        if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~PrefsReplacements() {
        if (fd_ >= 0) close(fd_);
    }
    // Drains the queue and adds to a running total, so a second call returns the replacements
    // since construction, not since the first call.
    int count() {
        // The bytes are read through an inotify_event pointer below, so the buffer needs that
        // type's alignment.
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                // The name is present only when len is not zero, so len is tested before the name
                // is read. The moves from, which are watched just to keep equal events apart, are
                // dropped by the mask.
                if ((e->mask & IN_MOVED_TO) && e->len > 0 && std::string(e->name) == "prefs.ini")
                    ++count_;
                // Events differ in size: each is a header followed by len bytes of name, padding
                // included. Stepping by the header alone would land inside the name.
                p += sizeof(inotify_event) + e->len;
            }
        return count_;
    }
    // Has to be asserted before count() is believed: with no descriptor read() fails, count()
    // returns 0, and a row that expects no replacement would pass without having watched anything.
    bool watching() const { return fd_ >= 0; }

private:
    int fd_;
    int count_ = 0;
};

class TitleTest : public ::testing::Test {
protected:
    // The stored dates and the streak differences in the fixture's tests depend on this day, so it
    // is set before a test body can load the scene.
    void SetUp() override { h.clock().set(2026, 3, 15); }
    void open() {
        h.load("TitleScene");
        h.run(0.3f);  // past the fade-in, which takes every tap
    }
    Harness h;
    // Stands for the whole test, so the scene is loaded as on a platform with advertisements and
    // the help texts are the ones that mention ads.
    nbtest::FakeAdsScope ads;
};

TEST_F(TitleTest, FirstLaunchStoresTheEntryReadsSwitchesAsOnAndStoresNoSwitch) {
    open();
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntryDate), "20260315");
    EXPECT_EQ(nb::session.playDate, 20260315);
    EXPECT_TRUE(nb::session.switches.sound);
    EXPECT_TRUE(nb::session.switches.comboPopup);
    EXPECT_TRUE(nb::session.switches.okCounter);
    EXPECT_TRUE(nb::session.switches.questionCounter);
    EXPECT_FLOAT_EQ(nb::audio::masterVolume(), 1.0f);
    // The switches above read as on although their keys are absent. A key written here would turn
    // that default into a stored choice.
    for (const char* k : {nb::keys::kSoundSwitch, nb::keys::kComboPopupSwitch,
                          nb::keys::kOkCounterSwitch, nb::keys::kQuestionCounterSwitch})
        EXPECT_FALSE(nb::prefs::hasKey(k)) << k;
    EXPECT_EQ(h.text("todayPlayTimeText"), "Today Play Time     00:00:00");
    EXPECT_EQ(h.text("totalPlayTimeText"), "Total Play Time       00:00:00");
    EXPECT_EQ(h.text("averagePlayTimeText"), "Average Play Time  00:00:00");
    EXPECT_EQ(h.text("streakText"), "");
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 0);
    // The zero has to be written, not just read: the existing key separates a stored 0 from one
    // that is missing.
    EXPECT_TRUE(nb::prefs::hasKey(nb::keys::kStreakDays));
    for (const char* p : {"challengeGatePanel", "trainingHelpPanel", "challengeHelpPanel"})
        EXPECT_FALSE(h.shown(p)) << p;
}

TEST(TitleTableTest, PlayTimesFromTheRecords) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> plays;  // pday, ptime
        const char* today;
        const char* total;
        const char* average;
    };
    // The average divides by the number of different days with a play, not by the plays or by the
    // calendar days since the first. In the first row 100 s / 3 gives 33.3 and shows 33; in the
    // second 60 s / 2 days gives 30 although there are three plays; in the last 3725 s on one day
    // is 1 h 2 min 5 s for both total and average.
    const Case cases[] = {
        {"average truncates: 100 s over 3 days", {{20260301, 30}, {20260302, 30}, {20260315, 40}},
         "00:00:40", "00:01:40", "00:00:33"},
        {"several plays on one day are one day", {{20260315, 10}, {20260315, 20}, {20260314, 30}},
         "00:00:30", "00:01:00", "00:00:30"},
        {"records only on earlier days", {{20260101, 3725}}, "00:00:00", "01:02:05", "01:02:05"},
    };
    for (const Case& c : cases) {
        Harness fresh;
        fresh.clock().set(2026, 3, 15);
        // The plays go in before the load, since the texts are compared straight after it, without
        // a frame in between.
        for (auto [d, t] : c.plays) addPlay(d, t);
        fresh.load("TitleScene");
        EXPECT_EQ(fresh.text("todayPlayTimeText"), std::string("Today Play Time     ") + c.today) << c.what;
        EXPECT_EQ(fresh.text("totalPlayTimeText"), std::string("Total Play Time       ") + c.total)
            << c.what;
        EXPECT_EQ(fresh.text("averagePlayTimeText"), std::string("Average Play Time  ") + c.average)
            << c.what;
    }
}

TEST(TitleTableTest, StreakIsResetAfterAMissedDayAndShownFromTwoDays) {
    struct Case {
        const char* playDate;  // nullptr: never stored
        int32_t count;
        int32_t storedAfter;
        const char* text;
    };
    // With today at 15 March, a stored date one day back keeps the count and two days back sets it
    // to 0. 20 March gives a difference of -5, which is not a missed day, so 3 stays. A missing,
    // empty or unreadable date resets the count like a long absence. A count of 1 is kept but
    // shows no text.
    const Case cases[] = {
        {"2026/03/14", 1, 1, ""},
        {"2026/03/14", 2, 2, "2 days in continue!"},
        {"2026/03/15", 12, 12, "12 days in continue!"},
        {"2026/03/13", 5, 0, ""},        // two days back
        {"2025/12/31", 30, 0, ""},
        {"2026/03/20", 3, 3, "3 days in continue!"},  // clock set back: negative difference
        {nullptr, 4, 0, ""},
        {"", 4, 0, ""},
        {"not a date", 4, 0, ""},
    };
    for (const Case& c : cases) {
        Harness fresh;
        fresh.clock().set(2026, 3, 15);
        // A null row leaves the key absent, which is a different input from the row that stores an
        // empty string.
        if (c.playDate) nb::prefs::setString(nb::keys::kLastPlayDate, c.playDate);
        nb::prefs::setInt(nb::keys::kStreakDays, c.count);
        fresh.load("TitleScene");
        const std::string label = std::string(c.playDate ? c.playDate : "(none)") + " / " +
                                  std::to_string(c.count);
        // The reset is checked in the prefs as well as on the screen, because a count of 1 and a
        // count of 0 show the same empty text.
        EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), c.storedAfter) << label;
        EXPECT_EQ(fresh.text("streakText"), c.text) << label;
        // The switches are still loaded after whatever the streak read.
        EXPECT_TRUE(nb::session.switches.sound) << label;
    }
}

TEST(TitleTableTest, DailyRenewalOfTheChallengeEntry) {
    struct Case {
        const char* flg;   // nullptr: never stored
        const char* date;  // nullptr: never stored
        const char* flgAfter;
        const char* dateAfter;
    };
    // The entry becomes "1" whenever the stored date is not today, be it earlier, later or
    // unreadable. Only "0" dated today stays used. The row with "x" shows the limit of the rule: a
    // value that is neither "0" nor "1" is left as it is, and its old date with it.
    const Case cases[] = {
        {nullptr, nullptr, "1", "20260315"},
        {"1", nullptr, "1", "20260315"},
        {nullptr, "20260301", "1", "20260315"},
        {"0", "", "1", "20260315"},
        {"0", "20260314", "1", "20260315"},  // a new day, a new entry
        {"0", "20250101", "1", "20260315"},  // however many days passed
        {"0", "20260315", "0", "20260315"},  // used today
        {"0", "20260401", "1", "20260315"},  // later than today: the clock moved, a new entry
        {"0", "20270315", "1", "20260315"},  // a year ahead, then back
        {"1", "20260301", "1", "20260315"},  // an unused entry is kept and dated today
        {"x", "20260301", "x", "20260301"},
        {"0", "garbage", "1", "20260315"},  // an unreadable date counts as a past day
    };
    for (const Case& c : cases) {
        Harness fresh;
        fresh.clock().set(2026, 3, 15);
        if (c.flg) nb::prefs::setString(nb::keys::kFreeChallengeEntry, c.flg);
        if (c.date) nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, c.date);
        fresh.load("TitleScene");
        const std::string label =
            std::string(c.flg ? c.flg : "(none)") + " / " + (c.date ? c.date : "(none)");
        EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), c.flgAfter) << label;
        // The date is compared apart from the entry: in the row "1" / 20260301 the entry does not
        // change, and the new date is the only sign that the renewal ran.
        EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntryDate), c.dateAfter) << label;
    }
}

TEST(TitleTableTest, AStartReplacesThePrefsFileAtMostOnce) {
    struct Case {
        const char* what;
        const char* playDate;  // nullptr: nothing stored at all
        const char* flg;
        const char* date;
        int replacements;
        const char* onDisk;  // a line the file holds afterwards
    };
    // The first row writes three keys and the second two, each with one replacement, so the writes
    // of a start have to be gathered. In the second row the last play was yesterday, so the streak
    // of 3 stays. In the third, five days have passed and only PlayCnt changes, as the entry
    // already bears today's date.
    const Case cases[] = {
        {"first launch: streak, entry and its date", nullptr, nullptr, nullptr, 1,
         "dairy_reward_date=20260315"},
        {"first visit of a day: entry and date", "2026/03/14", "0", "20260314", 1,
         "dairy_reward_flg=1"},
        {"missed days: the streak only", "2026/03/10", "1", "20260315", 1, "PlayCnt=0"},
        {"later visit the same day: nothing", "2026/03/15", "1", "20260315", 0,
         "dairy_reward_date=20260315"},
    };
    for (const Case& c : cases) {
        Harness fresh;
        fresh.clock().set(2026, 3, 15);
        // playDate decides for the whole row: when it is set, flg and date are stored too and must
        // not be null.
        if (c.playDate) {
            nb::prefs::setString(nb::keys::kLastPlayDate, c.playDate);
            nb::prefs::setInt(nb::keys::kStreakDays, 3);
            nb::prefs::setString(nb::keys::kFreeChallengeEntry, c.flg);
            nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, c.date);
        }
        // Built after the set calls above, whose own writes would otherwise be counted as the
        // scene's.
        PrefsReplacements written(nb::files::dataDir());
        ASSERT_TRUE(written.watching());
        fresh.load("TitleScene");
        EXPECT_EQ(written.count(), c.replacements) << c.what;
        // Reads the file itself, not nb::prefs, so a value still held in memory after the load
        // would not satisfy the check.
        EXPECT_NE(nbtest::readFile(nb::files::join(nb::files::dataDir(), "prefs.ini")).find(c.onDisk),
                  std::string::npos)
            << c.what;
    }
}

TEST(TitleTableTest, StoredSwitchesReachGlobalAndAnyTextButOneMutes) {
    {
    Harness h;
    nb::prefs::setString(nb::keys::kSoundSwitch, "0");
    nb::prefs::setString(nb::keys::kComboPopupSwitch, "0");
    nb::prefs::setString(nb::keys::kOkCounterSwitch, "1");
    nb::prefs::setString(nb::keys::kQuestionCounterSwitch, "0");
    h.load("TitleScene");
    EXPECT_FALSE(nb::session.switches.sound);
    EXPECT_FALSE(nb::session.switches.comboPopup);
    EXPECT_TRUE(nb::session.switches.okCounter);
    EXPECT_FALSE(nb::session.switches.questionCounter);
    EXPECT_FLOAT_EQ(nb::audio::masterVolume(), 0.0f);
    }
    // Built after the block above has ended and destroyed the first harness. Both reach the same
    // nb::session, so the two must not be alive together.
    Harness other;
    // Only the text "1" means on. A value such as "yes" is present and not "0", and still mutes.
    nb::prefs::setString(nb::keys::kSoundSwitch, "yes");
    other.load("TitleScene");
    EXPECT_FALSE(nb::session.switches.sound);
    EXPECT_FLOAT_EQ(nb::audio::masterVolume(), 0.0f);
}

TEST_F(TitleTest, StreakTextBlinksWithTheSinOfItsPhase) {
    nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/15");
    nb::prefs::setInt(nb::keys::kStreakDays, 3);
    // The scene is loaded without open(), which would run frames and move the phase away from 0
    // before the first comparison.
    h.load("TitleScene");
    const nb::Color before = h.find("streakText").color();
    float phase = 0;
    for (float dt : {0.1f, 0.1f, 0.1f, 0.25f}) {
        h.step(dt);
        // The phase grows by 5 radians a second. After the first step of 0.1 s it is 0.5, giving
        // an alpha of 0.5 + 0.5 * 0.479, about 0.74. The longer last step takes it from 1.5 to
        // 2.75, which a blink counted in frames would miss.
        phase += dt * 5.0f;
        const nb::Color c = h.find("streakText").color();
        EXPECT_NEAR(c.a, 0.5f + 0.5f * std::sin(phase), 0.01f) << phase;
        EXPECT_NEAR(c.r, before.r, 0.01f);
        EXPECT_NEAR(c.g, before.g, 0.01f);
        EXPECT_NEAR(c.b, before.b, 0.01f);
    }
}

// The blink starts with the first frame: the screen's first picture shows the streak whole.
TEST_F(TitleTest, StreakTextIsWholeUntilTheFirstFrame) {
    nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/15");
    nb::prefs::setInt(nb::keys::kStreakDays, 3);
    h.load("TitleScene");
    // The blink formula at phase 0 would give 0.5, so a value of 1 shows that the alpha has not
    // been touched yet.
    EXPECT_FLOAT_EQ(h.find("streakText").color().a, 1.0f);
    h.step(0.1f);
    EXPECT_NEAR(h.find("streakText").color().a, 0.5f + 0.5f * std::sin(0.5f), 0.01f);
}

TEST(TitleTableTest, TrainingTotalsAndSettingsButtonsFadeToTheirScenes) {
    struct Case {
        const char* button;
        const char* next;
    };
    for (const Case& c : {Case{"trainingButton", "TrainingSetupScene"}, Case{"totalsButton", "TotalsScene"},
                          Case{"settingsButton", "SettingsScene"}}) {
        Harness fresh;
        // Both values are set to something the training button does not choose, so the later
        // checks for Training show that the tap changed them.
        nb::session.flow = nb::Flow::TotalsRanking;
        nb::session.calendarFrom = nb::CalendarFrom::Totals;
        fresh.load("TitleScene");
        fresh.run(0.3f);
        ASSERT_TRUE(fresh.tap(c.button)) << c.button;
        // The tap names the next scene and begins the fade at once. The scene itself changes when
        // the fade is over, which is why the training row runs 0.3 s more before asking for
        // scene().
        EXPECT_EQ(nb::FadeManager::nextScene, c.next);
        EXPECT_TRUE(nb::FadeManager::fadingOut);
        if (std::string(c.button) == "trainingButton") {
            EXPECT_EQ(nb::session.flow, nb::Flow::Training);
            EXPECT_EQ(nb::session.calendarFrom, nb::CalendarFrom::Training);
            fresh.run(0.3f);
            EXPECT_EQ(fresh.scene(), "TrainingSetupScene");
        }
    }
}

TEST_F(TitleTest, ButtonsDoNothingDuringTheFadeIn) {
    h.load("TitleScene");
    // One short frame leaves the scene inside its fade-in, which open() would have run out.
    h.step(0.05f);
    h.tap("trainingButton");
    EXPECT_FALSE(nb::FadeManager::fadingOut);
}

TEST_F(TitleTest, ExplanationPanelsOpenWithTheirTextsAndClose) {
    open();
    ASSERT_TRUE(h.tap("trainingHelpButton"));
    EXPECT_TRUE(h.shown("trainingHelpPanel"));
    EXPECT_EQ(h.text("trainingHelpTitleText"), "Training mode\n(no ads)");
    EXPECT_EQ(h.text("trainingHelpText"),
              "Suitable for setting difficulty and repetitive training. \n\n You can increase the "
              "number of N that can be specified by passing the challenge mode \n\n (up to N = 10)");
    ASSERT_TRUE(h.tap("trainingHelpCloseButton"));
    EXPECT_FALSE(h.shown("trainingHelpPanel"));

    ASSERT_TRUE(h.tap("challengeHelpButton"));
    EXPECT_TRUE(h.shown("challengeHelpPanel"));
    EXPECT_EQ(h.text("challengeHelpTitleText"), "Challenge mode\n(Some ads are included)");
    EXPECT_EQ(h.text("challengeHelpText"),
              "It is a mode to play a fixed difficulty level. Ideal for testing your skills.\n\n"
              "As you progress, the number of N available in training mode will be released\n"
              "(up to N = 10)\n\nIf you play more than once a day, you need to watch the ads video");
    // The panel lies over the menu: the training button under it takes no tap.
    h.tap("trainingButton");
    EXPECT_FALSE(nb::FadeManager::fadingOut);
    ASSERT_TRUE(h.tap("challengeHelpCloseButton"));
    EXPECT_FALSE(h.shown("challengeHelpPanel"));
}

// The texts of a platform with advertisements (the desktop's are in the gate's tests).
TEST(TitleJapaneseTest, ExplanationTextsInJapanese) {
    Harness h(nbtest::HarnessOptions{.lang = "ja"});
    // Placed before the load, so that the scene takes the texts with ads. This test does not use
    // the fixture, which has a scope of its own.
    nbtest::FakeAdsScope phone;
    h.load("TitleScene");
    h.run(0.3f);
    ASSERT_TRUE(h.tap("trainingHelpButton"));
    EXPECT_EQ(h.text("trainingHelpTitleText"), "トレーニングモード\n(広告なし)");
    EXPECT_EQ(h.text("trainingHelpText"),
              "難易度を設定し、繰り返し訓練するのに適しています。\n\nチャレンジモードをクリアすることによって\n"
              "指定できるNの数を増やすことができます\n\n(最大N=10まで)");
    ASSERT_TRUE(h.tap("trainingHelpCloseButton"));
    ASSERT_TRUE(h.tap("challengeHelpButton"));
    EXPECT_EQ(h.text("challengeHelpTitleText"), "チャレンジモード\n(一部広告あり)");
    EXPECT_EQ(h.text("challengeHelpText"),
              "決められた難易度をクリアしていくモードです。腕試しに最適です。\n\n"
              "進めていくとトレーニングモードで利用できるNの数が解放されます\n(N=10まで)\n\n"
              "1日2回以上プレイする場合は動画視聴が必要です");
}

// A long notice draws its text with joiners that keep words whole, Japanese breaking only
// between phrases; the text itself stays the one given.
TEST(TitleJapaneseTest, NoticesBreakOnlyBetweenPhrases) {
    // U+2060 has no width and forbids a line break where it stands, so it changes the wrapping but
    // not the look of the text.
    const std::string joiner = "\u2060";
    auto without = [](std::string s, const std::string& cut) {
        for (size_t at; (at = s.find(cut)) != std::string::npos;) s.erase(at, cut.size());
        return s;
    };
    auto joined = [&](const std::string& word) {  // UTF-8 characters, joiners between
        std::string out;
        for (size_t i = 0; i < word.size();) {
            // The lead byte gives the length of the character: 1 byte for ASCII, 2 for the pattern
            // 110, otherwise 3. That covers the kana and kanji used below, but not characters of 4
            // bytes. For "利用" the result is 3 + 3 + 3 = 9 bytes, with the joiner in the middle.
            const size_t len = (word[i] & 0x80) == 0 ? 1 : (word[i] & 0xE0) == 0xC0 ? 2 : 3;
            if (!out.empty()) out += joiner;
            out += word.substr(i, len);
            i += len;
        }
        return out;
    };

    Harness ja(nbtest::HarnessOptions{.lang = "ja"});
    nbtest::FakeAdsScope phone;  // the longer text, with its sentence on videos
    ja.load("TitleScene");
    ja.run(0.3f);
    ASSERT_TRUE(ja.tap("challengeHelpButton"));
    const std::string text = ja.text("challengeHelpText");
    // The first child holds the drawn text with its joiners, while text() on the node gives the
    // text as it was set.
    const std::string shown = ja.find("challengeHelpText").child(0).text();
    EXPECT_EQ(without(shown, joiner), text);
    // The entry "最適です。" carries its full stop, so a line cannot begin with the stop alone.
    for (const char* word : {"難易度", "クリア", "腕試し", "最適です。", "トレーニングモード", "利用", "視聴"})
        EXPECT_NE(shown.find(joined(word)), std::string::npos) << word;
    // free to break after a particle or a full stop
    for (const char* pair : {"を" "ク", "。" "腕", "で" "利"})
        EXPECT_NE(shown.find(pair), std::string::npos) << pair;
}

TEST(TitleTableTest, NoticesKeepTheLastTwoWordsOfALineTogether) {
    Harness en;
    en.load("TitleScene");
    en.run(0.3f);
    ASSERT_TRUE(en.tap("trainingHelpButton"));
    const std::string shown = en.find("trainingHelpText").child(0).text();
    // The no-break space ties the last two words of the line. The ordinary blank before the line
    // feed belongs to the given text and stays.
    EXPECT_NE(shown.find("challenge\u00A0mode \n"), std::string::npos);
    std::string back = shown;  // the joiner stands for a blank, nothing else changes
    // U+00A0 takes two bytes in UTF-8, hence the 2; replacing one byte would leave half a
    // character behind.
    for (size_t at; (at = back.find("\u00A0")) != std::string::npos;) back.replace(at, 2, " ");
    EXPECT_EQ(back, en.text("trainingHelpText"));
}

// The play-time card: three rows in one type size, every label ending at one edge and every
// time at another, whatever the lengths of the labels and times (the largest figures too).
TEST(TitlePlayTimeCard, OneSizeAndOneRightEdgeForLabelsAndTimes) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        Harness h(nbtest::HarnessOptions{.lang = lang});
        h.clock().set(2026, 3, 15, 19, 30);
        nbtest::addDayPlay(20260315, 86399);
        // Together with the 86399 s above, 23:59:59, this makes exactly 9999 * 3600 s, so the
        // total shows four digits of hours. The average over the two days is 4999:30:00, which is
        // also wide.
        nbtest::addDayPlay(20250101, 9999 * 3600 - 86399);
        h.load("TitleScene");
        h.run(0.3f);
        std::vector<double> sizes, labelEnds, valueEnds;
        for (const char* row : {"todayPlayTimeText", "totalPlayTimeText", "averagePlayTimeText"}) {
            auto* r = qobject_cast<QQuickItem*>(h.find(row).object());
            ASSERT_TRUE(r) << row;
            const QList<QQuickItem*> parts = r->childItems();
            ASSERT_EQ(parts.size(), 2) << row;
            for (QQuickItem* t : parts) {
                // An empty label or time would fit its box and pass the width check below without
                // showing anything.
                ASSERT_FALSE(t->property("text").toString().isEmpty()) << row;
                sizes.push_back(t->property("font").value<QFont>().pixelSize());
                // What is drawn stays in its box, so the box's right edge is the text's.
                EXPECT_LE(t->property("contentWidth").toDouble(), t->width() + 0.5) << row;
            }
            // Each part has coordinates relative to its own row, so the right edges are mapped to
            // the scene before rows are compared.
            labelEnds.push_back(parts[0]->mapToScene(QPointF(parts[0]->width(), 0)).x());
            valueEnds.push_back(parts[1]->mapToScene(QPointF(parts[1]->width(), 0)).x());
            EXPECT_EQ(parts[0]->property("horizontalAlignment").toInt(), Qt::AlignRight) << row;
            EXPECT_EQ(parts[1]->property("horizontalAlignment").toInt(), Qt::AlignRight) << row;
        }
        for (double v : sizes) EXPECT_EQ(v, sizes.front());
        for (double v : labelEnds) EXPECT_NEAR(v, labelEnds.front(), 0.5);
        for (double v : valueEnds) EXPECT_NEAR(v, valueEnds.front(), 0.5);
        // The row's own text keeps the English label and its padding in both languages.
        EXPECT_EQ(h.text("totalPlayTimeText"), "Total Play Time       9999:00:00");
    }
}

}  // namespace
