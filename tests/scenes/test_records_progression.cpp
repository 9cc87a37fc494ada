// What a finished play changes beyond its row: the streak, the daily challenge flag, clears,
// unlocks and the all-levels notice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "raw_records.h"
#include "records/store.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "test_records_support.h"

using namespace recordstest;
using nbtest::Harness;

namespace {

// Gives the level's stored clear flag: 1 once it is cleared, 0 before that.
int cleared(int format, int level) { return nbtest::levelClear(format, level); }
int released(int format, int value) { return nbtest::nRelease(format, value); }
// Packs both flag columns into one string, the clear flags before the bar and the release flags
// after it, so a single comparison of two snapshots shows whether a play changed a flag. A row
// without a value contributes "?" and so still takes up its place.
std::string masterState() {
    std::string out;
    for (const auto& r : nbtest::tableRows("nBackMaster.db", "challenge_master"))
        out += r.text("CLEAR").value_or("?");
    out += "|";
    for (const auto& r : nbtest::tableRows("nBackMaster.db", "release_master"))
        out += r.text("RELEASE").value_or("?");
    return out;
}

}  // namespace

TEST(RecordsProgression, StreakOverAScriptedCalendar) {
    // One harness serves all the days, because each expected streak builds on the date and count
    // the day before it left in the preferences. The order of the table therefore matters.
    Harness h;
    struct Day { int y, m, d; int expected; const char* what; };
    // The streak grows by one when the last play was yesterday, stays on a second play the same
    // day and starts again at 1 after a gap. 2026 has no 29 February, so 28 February to 1 March is
    // one day and gives 3, while 1 to 3 March skips a day and gives 1.
    const Day days[] = {
        {2026, 2, 27, 1, "first play ever"},
        {2026, 2, 28, 2, "next day"},
        {2026, 3, 1, 3, "third day, across the month end"},
        {2026, 3, 1, 3, "second play on the third day"},
        {2026, 3, 3, 1, "after one free day"},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.what);
        h.clock().set(d.y, d.m, d.d, 21, 30);
        // The same default play is handed over each day. Only the clock differs, so the stored
        // date must follow the clock.
        finishPlay(h, Play{});
        EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), d.expected);
        EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate),
                  (nb::Date{d.y, d.m, d.d}.toSlash()));
    }
}

TEST(RecordsProgression, OkLineClearsExactlyAndEveryChallengeUsesTheDailyEntry) {
    struct Case { const char* what; int ok; bool clears; };
    // The OK line is 16 of 20 and counts as reached when met exactly: 16 clears, 15 does not.
    const Case cases[] = {{"OK line reached exactly", 16, true},
                          {"one correct answer fewer", 15, false},
                          {"all correct", 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh harness for each case keeps the clear of the first from showing up as a clear in
        // the second, which expects the flag at 0.
        Harness h;
        nb::prefs::setString(nb::keys::kFreeChallengeEntry, "1");
        finishPlay(h, challenge(0, 3, c.ok));
        // The daily entry is used up by playing, not by clearing: the case with 15 correct expects
        // "0" here as well.
        EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
        EXPECT_EQ(cleared(0, 3), c.clears ? 1 : 0);
        EXPECT_EQ(cleared(1, 3), 0) << "the other format is untouched";
        EXPECT_EQ(h.shown("clearStamp"), c.clears);
        EXPECT_TRUE(h.shown("okLineText"));
        EXPECT_FALSE(h.shown("unlockPanel")) << "level 3 unlocks nothing";
    }
}

TEST(RecordsProgression, ClearingLevelTwoUnlocksNTwoOnce) {
    struct Case { int format; const char* word; };
    for (const Case c : {Case{0, "Number"}, Case{1, "Sound"}}) {
        SCOPED_TRACE(c.word);
        Harness h;
        // The unlock panel depends on the release flag changing, so the test is only meaningful if
        // N = 2 starts out locked.
        ASSERT_EQ(released(c.format, 2), 0);
        finishPlay(h, challenge(c.format, 2, 17));
        EXPECT_TRUE(h.shown("unlockPanel"));
        auto* d = resultDirector(h);
        EXPECT_EQ(d->unlockFormatText.text(), c.word);
        EXPECT_EQ(d->unlockNText.text(), "N = 2");
        EXPECT_EQ(released(c.format, 2), 1);
        EXPECT_EQ(released(c.format, 3), 0);
        // 1 - format picks the other format (0 gives 1, 1 gives 0), whose releases must stay as
        // they were.
        EXPECT_EQ(released(1 - c.format, 2), 0);
        nb::SqliteDatabase master("nBackMaster.db");
        const auto offered = nb::unlockedNs(master, nb::playFormatFrom(c.format));
        // The size is asserted, not just expected, because the next check indexes the second
        // entry.
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[1], 2);

        ASSERT_TRUE(h.tap("unlockOkButton"));
        EXPECT_FALSE(h.shown("unlockPanel"));

        // Level 2 is cleared again with N = 2 already released. The stamp follows the result of
        // this play and so shows again, while the panel needs a new release.
        finishPlay(h, challenge(c.format, 2, 20));
        EXPECT_TRUE(h.shown("clearStamp"));
        EXPECT_FALSE(h.shown("unlockPanel")) << "already unlocked";
        EXPECT_EQ(released(c.format, 2), 1);
    }
}

TEST(RecordsProgression, LastLevelShowsTheAllLevelsNoticeOnEveryClear) {
    struct Case { const char* lang; int format; const char* start; };
    const Case cases[] = {{"en", 0, "Achieved all levels of number mode!\n\n"},
                          {"en", 1, "Achieved all levels of sound mode!\n\n"},
                          {"ja", 0, "数字モード・全ステージクリア！"},
                          {"ja", 1, "音モード・全ステージクリア！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.format));
        nbtest::HarnessOptions o;
        o.lang = c.lang;
        Harness h(o);
        // The second round finds level 20 already cleared. Unlike the unlock panel, this notice
        // must come back.
        for (int round = 0; round < 2; ++round) {
            finishPlay(h, challenge(c.format, 20, 16));
            EXPECT_TRUE(h.shown("allClearPanel")) << round;
            EXPECT_FALSE(h.shown("unlockPanel")) << "level 20 unlocks nothing";
            // A reverse search limited to position 0 can match only at the very start, so this is
            // a prefix test and text after the prefix is not checked.
            EXPECT_EQ(resultDirector(h)->allClearText.text().rfind(c.start, 0), 0u)
                << resultDirector(h)->allClearText.text();
        }
        finishPlay(h, challenge(c.format, 19, 16));
        EXPECT_FALSE(h.shown("allClearPanel")) << "not the last level";
        // Level 20 is stored as cleared by the rounds above, yet 15 correct shows no notice: it
        // depends on this play's result, not on the stored flag.
        finishPlay(h, challenge(c.format, 20, 15));
        EXPECT_FALSE(h.shown("allClearPanel")) << "not cleared";
    }
}

TEST(RecordsProgression, BothNoticesTogetherCloseWithOneTap) {
    Harness h;
    // The ladder is shortened before the play, so that level 18 counts as the last one when the
    // result is worked out. One clear then raises both panels.
    nbtest::dropLevelsAbove(0, 18);  // a ladder whose last level unlocks N = 10
    finishPlay(h, challenge(0, 18, 16));
    EXPECT_TRUE(h.shown("unlockPanel"));
    EXPECT_TRUE(h.shown("allClearPanel"));
    EXPECT_EQ(resultDirector(h)->unlockNText.text(), "N = 10");
    ASSERT_TRUE(h.tap("unlockOkButton"));
    EXPECT_FALSE(h.shown("unlockPanel"));
    EXPECT_FALSE(h.shown("allClearPanel"));
}

// The notices congratulate; they do not hold the player: Next leaves while they show.
TEST(RecordsProgression, NextButtonWorksWhileTheNoticesShow) {
    Harness h;
    addStubLayouts(h);
    nbtest::dropLevelsAbove(0, 18);  // the last level also unlocks N = 10
    finishPlay(h, challenge(0, 18, 16));
    ASSERT_TRUE(h.shown("unlockPanel"));
    ASSERT_TRUE(h.shown("allClearPanel"));
    h.step(0.1f);
    ASSERT_TRUE(h.tap("nextButton"));
    // The scene is read after one more step, whose zero length lets no time pass.
    h.step(0.0f);
    EXPECT_EQ(h.scene(), "TitleScene");
}

TEST(RecordsProgression, TrainingPlayTouchesNoMasterRowAndNoDailyFlag) {
    Harness h;
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "1");
    const std::string before = masterState();
    Play p;
    // All answers are right, which would clear a challenge level, so only the kind of play keeps
    // the master rows unchanged.
    p.counts.correct = p.counts.questions = 20;
    p.n = 2;
    finishPlay(h, p);
    EXPECT_EQ(scoreCount(), 1);
    EXPECT_EQ(masterState(), before);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
    EXPECT_FALSE(h.shown("clearStamp"));
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);
}

TEST(RecordsProgression, FailedClearStopsTheUnlockButKeepsTheStoredPlay) {
    Harness h;
    // Only updates of the level table are refused. The play's row goes into the other file, so it
    // and the streak are still kept, while the release that would follow the clear is not made.
    nbtest::refuseChanges("nBackMaster.db", "update", "challenge_master");
    finishPlay(h, challenge(0, 2, 18));
    EXPECT_EQ(scoreCount(), 1);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);
    EXPECT_TRUE(h.shown("clearStamp")) << "the stamp shows before the update";
    EXPECT_EQ(released(0, 2), 0);
    EXPECT_FALSE(h.shown("unlockPanel"));
}

// Without a usable master file the progression ends after the clear stamp with the record
// notice: no unlock or all-levels notice, though the play is stored and the daily entry used.
TEST(RecordsProgression, UnusableMasterFileEndsTheProgressionAfterTheClearStamp) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "nb-progress-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so the path may be taken from
    // the string only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path packaged = pattern;
    {
        // The inner scope ends the probe before the harness under test is built. Only the play
        // history is copied, which leaves the new packaged folder without a master file.
        Harness probe;  // only to reach the packaged record file
        nb::SqliteDatabase db("nback.db");
        fs::copy_file(db.path, packaged / "nback.db");
    }
    nbtest::HarnessOptions o;
    o.packagedDir = packaged.string();
    Harness h(o);
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "1");
    // The count is compared with its value just before the play, so failures counted earlier do
    // not matter. The play must add exactly one, although several steps depend on the master file.
    const auto failedBefore = h.engine().failedOperations();
    finishPlay(h, challenge(0, 20, 16));  // the last level: every step would show something
    EXPECT_EQ(h.engine().failedOperations(), failedBefore + 1);
    EXPECT_EQ(h.log().count("ERROR: Can't execute the query, verify DB origin file"), 0u)
        << "no statement runs on an unusable file";
    ASSERT_TRUE(h.present("recordNotice"));
    EXPECT_TRUE(h.shown("recordNotice"));
    EXPECT_NE(h.text("recordNoticeText").find("data folder"), std::string::npos);
    EXPECT_FALSE(h.shown("notSavedText")) << "the play itself was stored";
    EXPECT_EQ(scoreCount(), 1);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");
    EXPECT_TRUE(h.shown("clearStamp"));
    EXPECT_FALSE(h.shown("unlockPanel"));
    EXPECT_FALSE(h.shown("allClearPanel"));
    fs::remove_all(packaged);
}

// Clocks jump: a stored date later than today means the clock moved, never a lock-out or a
// lost streak. Each case plays on its days in turn (a title visit first, as the player
// comes), with a challenge play where it says so, and reads the title afterwards.
TEST(RecordsProgression, AClockThatJumpsNeverLocksOutOrCostsAStreak) {
    struct Step {
        nb::Date day;
        int hour;
        bool challenge;
        int streakAfter;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        nb::Date titleDay;         // the title read afterwards, on this day
        int streakShown;           // 0: no streak text
        const char* entryOnTitle;  // the free challenge entry the title leaves
    };
    // In the first case the play on the 25th makes the streak 6. The clock then goes back to the
    // 24th, the stored date lies ahead, and the streak stays 6 while the stored date becomes the
    // 24th. On the 25th the title sees a play from yesterday, shows 6 and grants a new entry. A
    // streak of 1 is written as 0 in the shown column, because the title has no text for it.
    const std::vector<Case> cases = {
        {"six days, then the clock one day back",
         {{{2026, 12, 20}, 10, false, 1}, {{2026, 12, 21}, 10, false, 2},
          {{2026, 12, 22}, 10, false, 3}, {{2026, 12, 23}, 10, false, 4},
          {{2026, 12, 24}, 10, false, 5}, {{2026, 12, 25}, 10, true, 6},
          {{2026, 12, 24}, 10, true, 6}},
         {2026, 12, 25}, 6, "1"},
        {"normal next day", {{{2026, 12, 24}, 10, false, 1}, {{2026, 12, 25}, 10, false, 2}},
         {2026, 12, 25}, 2, "1"},
        {"a gap of two days ends the streak",
         {{{2026, 12, 21}, 10, false, 1}, {{2026, 12, 22}, 10, false, 2},
          {{2026, 12, 25}, 10, false, 1}},
         {2026, 12, 25}, 0, "1"},
        {"a challenge a year ahead, then back",
         {{{2026, 12, 24}, 10, false, 1}, {{2026, 12, 25}, 10, false, 2},
          {{2027, 12, 25}, 10, true, 1}},
         {2026, 12, 25}, 0, "1"},
        {"back from a year ahead, the next real play dates it afresh",
         {{{2027, 12, 25}, 10, true, 1}, {{2026, 12, 24}, 10, false, 1},
          {{2026, 12, 25}, 10, false, 2}},
         {2026, 12, 25}, 2, "1"},
        {"a challenge today keeps today's entry used", {{{2026, 12, 25}, 10, true, 1}},
         {2026, 12, 25}, 0, "0"},
        {"across midnight", {{{2026, 12, 24}, 23, false, 1}, {{2026, 12, 25}, 0, false, 2}},
         {2026, 12, 25}, 2, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        for (const Step& s : c.steps) {
            // Hour 0 gets minute 0 and other hours minute 59, so the midnight case plays at
            // 23:59:30 and then at 00:00:30, one minute apart but on two dates.
            h.clock().set(s.day.y, s.day.m, s.day.d, s.hour, s.hour == 0 ? 0 : 59, 30);
            // The clock is set before the title loads, and the play takes its date from the
            // session only after that visit.
            h.load("TitleScene");
            nb::session.flow = s.challenge ? nb::Flow::Challenge : nb::Flow::Training;
            // The challenge is played with no correct answer: it clears nothing, yet still uses
            // the entry and counts for the streak.
            Play p = s.challenge ? challenge(0, 1, 0) : Play{};
            p.playDate = nb::session.playDate;
            finishPlay(h, p);
            EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), s.streakAfter) << s.day.toSlash();
            // The stored date follows the clock backwards too. If it stayed ahead, the next real
            // day could not continue the streak.
            EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), s.day.toSlash());
        }
        h.clock().set(c.titleDay.y, c.titleDay.m, c.titleDay.d, 12);
        h.load("TitleScene");
        EXPECT_EQ(h.text("streakText"),
                  c.streakShown >= 2 ? std::to_string(c.streakShown) + " days in continue!" : "");
        EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), c.entryOnTitle);
        // The entry's date must be the title's day whether or not the entry is still free. After
        // the challenge in 2027 this means it moves back a year.
        EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntryDate),
                  c.titleDay.toYmd());
    }
}
