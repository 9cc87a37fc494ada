// Outside inputs that are wrong rather than broken: a preferences file full of garbage, wrong
// types and huge values; the clock a year behind or ahead of the records; the date changing
// at midnight in the middle of a play. The screens must run on them with no failed operation
// and with the behaviour their rules give for such values.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness.h"
#include "raw_records.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"
#include "state/session.h"
#include "test_records_support.h"

namespace fs = std::filesystem;
using nb::session;
using nb::Flow;
using nb::CalendarFrom;
using nb::PlayFormat;
using nb::Speed;

namespace {

class RobustInputs : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = fs::temp_directory_path() /
                ("nback-inputs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        fs::create_directories(data_);
    }
    void TearDown() override { fs::remove_all(data_); }
    std::unique_ptr<nbtest::Harness> start() {
        nbtest::HarnessOptions o;
        o.dataDir = data_.string();
        auto h = std::make_unique<nbtest::Harness>(o);
        failedBefore_ = h->engine().failedOperations();
        return h;
    }
    // Visits a screen and lets it run a little; no operation may fail there.
    void visit(nbtest::Harness& h, const char* scene) {
        h.load(scene);
        h.run(0.4f);
        EXPECT_EQ(h.scene(), scene);
        EXPECT_EQ(h.engine().failedOperations(), failedBefore_)
            << scene << ": " << (h.log().lines.empty() ? "" : h.log().lines.back());
    }
    long long rows(const std::string& where) {
        auto t = nbtest::rawColumns((data_ / "nback.db").string(), "score", "count(*)", where, "");
        return t.rows.empty() || !t.rows[0][0] ? -1 : std::stoll(*t.rows[0][0]);
    }
    fs::path data_;
    uint64_t failedBefore_ = 0;
};

TEST_F(RobustInputs, GarbagePreferencesReadAsDefaultsOrClampedValues) {
    {
        std::ofstream f(data_ / "prefs.ini", std::ios::binary);
        static const char junk[] = "\0\x01\xff\xfe binary junk\n";
        f << std::string(junk, sizeof junk - 1) << "[General]\n"
          << "no equals sign here\n=value without key\n"
          << "First=1\nPlayFormat=-5\nPlayN=99999999999\nPlayQuizNum=2147483647\n"
          << "PlaySpeed=abc\nPlayDate=not a date\nPlayCnt=-7\n"
          << "dairy_reward_flg=yes\ndairy_reward_date=99999999999999\n"
          << "sebgm_flg=maybe\ncombo_flg=\nok_disp_flg=1e9\nquiz_disp_flg=0\n"
          << std::string(200000, 'k') << "=" << std::string(200000, 'v') << "\n";
    }
    auto h = start();
    h->clock().set(2026, 3, 15);

    // The title: an unreadable streak date ends the streak; unknown switch texts are kept
    // as texts and count as off, an empty one as on.
    visit(*h, nb::scenes::kTitle);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 0);
    EXPECT_EQ(h->text("streakText"), "");
    EXPECT_FALSE(session.switches.sound);
    EXPECT_TRUE(session.switches.comboPopup);
    EXPECT_FALSE(session.switches.questionCounter);

    // The setup: indexes out of range are clamped, an unreadable number reads as the first
    // visit's (speed Normal), and the huge question count is refused with the question-count
    // message.
    session.flow = Flow::Training;
    visit(*h, nb::scenes::kTrainingSetup);
    EXPECT_EQ(h->find("formatList").selectedIndex(), 0);
    EXPECT_EQ(h->find("nList").selectedIndex(), 0);
    EXPECT_EQ(h->find("speedList").selectedIndex(), 1);
    EXPECT_EQ(h->find("questionCountInput").inputText(), "2147483647");
    ASSERT_TRUE(h->tap("startButton"));
    h->run(0.4f);
    EXPECT_EQ(h->scene(), nb::scenes::kTrainingSetup);
    EXPECT_TRUE(h->shown("messagePanel"));

    // The settings show the unknown switch as off; one tap turns it on and stores "1".
    visit(*h, nb::scenes::kSettings);
    ASSERT_TRUE(h->tap("soundButton"));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kSoundSwitch), "1");

    // The gate: an entry flag that is neither "1" nor "0" is no entry; on the desktop, with no
    // advertisement to ask for, the entry is granted at once.
    visit(*h, nb::scenes::kTitle);
    ASSERT_TRUE(h->tap("challengeButton"));
    EXPECT_FALSE(h->shown("challengeGatePanel"));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
    h->run(0.6f);
    EXPECT_EQ(h->scene(), nb::scenes::kChallengeFormat);
    EXPECT_EQ(h->engine().failedOperations(), failedBefore_);

    // A stored play starts a new streak and leaves a clean file behind.
    recordstest::Play p;
    p.playDate = 20260315;
    recordstest::finishPlay(*h, p);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), "2026/03/15");
    h.reset();
    auto back = nb::makeIniPrefs((data_ / "prefs.ini").string());
    EXPECT_EQ(back->getInt(nb::keys::kStreakDays), 1);
    EXPECT_EQ(back->getString(nb::keys::kSoundSwitch), "1");
    EXPECT_EQ(back->getInt(nb::keys::kLastQuestionCount), 20);
}

TEST_F(RobustInputs, ClockAYearBehindOrAheadOfTheRecords) {
    auto h = start();
    h->clock().set(2026, 3, 15);
    visit(*h, nb::scenes::kTitle);
    recordstest::Play p;
    p.playDate = session.playDate;
    recordstest::finishPlay(*h, p);
    ASSERT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);
    session.flow = Flow::Challenge;  // uses up today's challenge entry
    recordstest::finishPlay(*h, recordstest::challenge(0, 1, 10));
    ASSERT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "0");

    struct Case {
        int years;
        const char* total;  // all plays so far on the title
        int streakOnTitle;
    };
    // A year back: the last play lies in the future, which breaks no streak and frees the
    // challenge entry again (the clock moved). A year ahead: the streak is over.
    for (const Case c : {Case{-1, "00:03:10", 1}, Case{+1, "00:04:45", 0}}) {
        SCOPED_TRACE(c.years);
        h->clock().set(2026 + c.years, 3, 15);
        visit(*h, nb::scenes::kTitle);
        EXPECT_NE(h->text("todayPlayTimeText").find("00:00:00"), std::string::npos) << h->text("todayPlayTimeText");
        EXPECT_NE(h->text("totalPlayTimeText").find(c.total), std::string::npos)
            << h->text("totalPlayTimeText");
        EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), c.streakOnTitle);
        EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");

        session.flow = Flow::Training;
        session.calendarFrom = CalendarFrom::Training;
        session.format = nb::PlayFormat::Number;
        session.n = 2;
        session.speed = nb::Speed::Normal;
        session.questionCount = 20;
        for (const char* s : {nb::scenes::kGraph, nb::scenes::kRanking,
                              nb::scenes::kCalendar, nb::scenes::kRetryMenu,
                              nb::scenes::kTotals})
            visit(*h, s);

        // A play on the shifted day is stored on it and starts a new streak there.
        recordstest::Play q;
        q.playDate = session.playDate;
        recordstest::finishPlay(*h, q);
        EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);
        EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate),
                  (nb::Date{2026 + c.years, 3, 15}.toSlash()));
        EXPECT_EQ(rows("pday = " + std::to_string((2026 + c.years) * 10000 + 315)), 1);
    }
    EXPECT_EQ(nbtest::integrity((data_ / "nback.db").string()), "ok");
}

TEST_F(RobustInputs, MidnightDuringAPlayCountsThePlayForTheDayItStarted) {
    auto h = start();
    h->clock().set(2026, 3, 15, 23, 59, 30);
    visit(*h, nb::scenes::kTitle);
    ASSERT_TRUE(h->tap("trainingButton"));
    h->run(0.5f);
    ASSERT_EQ(h->scene(), nb::scenes::kTrainingSetup);
    h->find("questionCountInput").setInputText("3");
    ASSERT_TRUE(h->tap("startButton"));
    h->run(0.5f);
    ASSERT_EQ(h->scene(), nb::scenes::kPlay);
    h->run(10.0f, 0.1f);
    h->clock().set(2026, 3, 16, 0, 0, 5);
    for (int i = 0; i < 1200 && h->scene() == nb::scenes::kPlay; ++i) h->step(0.1f);
    ASSERT_EQ(h->scene(), nb::scenes::kResult);
    EXPECT_EQ(h->engine().failedOperations(), failedBefore_);

    // Stored for the day the title was opened; the streak counts the clock's day.
    EXPECT_EQ(rows("pday = 20260315"), 1);
    EXPECT_EQ(rows("pday = 20260316"), 0);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), "2026/03/16");
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);

    // The next title: the new day has no play time yet, and the streak is kept.
    visit(*h, nb::scenes::kTitle);
    EXPECT_NE(h->text("todayPlayTimeText").find("00:00:00"), std::string::npos);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);
    EXPECT_EQ(session.playDate, 20260316);
}

}  // namespace
