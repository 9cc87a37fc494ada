// The result screen: its texts, stamps and leaving, and the one row it stores per play.
#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "raw_records.h"
#include "records/store.h"
#include "platform/services.h"
#include "state/play_handover.h"
#include "state/pref_keys.h"
#include "test_records_support.h"
#include "unprivileged.h"

using namespace recordstest;
using nbtest::Harness;

TEST(RecordsResult, SceneStartTexts) {
  {
    Harness h;
    Play p;
    p.counts.seconds = 59.6f;
    p.counts.correct = 12;
    p.counts.questions = 20;
    p.counts.position = {0, 0};
    p.counts.stimulus = {1, 16};  // no position judgement at all
    p.counts.bestCombo = 7;
    finishPlay(h, p);
    EXPECT_EQ(h.text("playTimeText"), "00:00:59");
    EXPECT_EQ(h.text("correctCountText"), "12 / 20");
    EXPECT_EQ(h.text("correctRateText"), "(60.0%)");
    EXPECT_EQ(h.text("stimulusRateText"), "6.2%");
    EXPECT_EQ(h.text("positionRateText"), "- %");
    EXPECT_EQ(h.text("bestComboText"), "7Combo");
    EXPECT_TRUE(h.shown("numberRateIcon"));
    EXPECT_FALSE(h.shown("soundRateIcon"));
    EXPECT_FALSE(h.shown("okLineIcon"));
    EXPECT_FALSE(h.shown("okLineText"));
    EXPECT_FALSE(h.shown("clearStamp"));
    auto* d = resultScreen(h);
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->correctRate(), 60.0f);
    EXPECT_FLOAT_EQ(d->positionRate(), -1.0f);
  }
    Harness h2;
    Play c = challenge(1, 5, 15);
    c.okLine = 15;
    c.counts.position = {3, 16};
    c.counts.stimulus = {0, 0};
    finishPlay(h2, c);
    EXPECT_EQ(h2.text("okLineText"), "15 OVER");
    EXPECT_TRUE(h2.shown("okLineIcon"));
    EXPECT_TRUE(h2.shown("soundRateIcon"));
    EXPECT_FALSE(h2.shown("numberRateIcon"));
    EXPECT_EQ(h2.text("positionRateText"), "18.8%");
    EXPECT_EQ(h2.text("stimulusRateText"), "- %");
}

TEST(RecordsResult, StoredRowHoldsAllSeventeenValues) {
    struct Case {
        const char* what;
        Play play;
        std::vector<std::pair<const char*, std::string>> expected;
    };
    Play training;
    training.format = nb::PlayFormat::Number;
    training.n = 3;
    training.questionCount = 20;
    training.speed = nb::Speed::Low;
    training.playDate = 20260314;  // set before midnight: not the clock's day
    training.counts.seconds = 2.5f;
    training.counts.correct = 10;
    training.counts.questions = 20;
    training.counts.position = {6, 18};
    training.counts.stimulus = {4, 18};
    training.counts.bestCombo = 5;
    Play sound = challenge(1, 4, 16);
    sound.counts.seconds = 3.5f;
    sound.counts.position = {15, 16};
    sound.counts.stimulus = {1, 16};
    sound.counts.bestCombo = 9;
    const Case cases[] = {
        {"training, number format", training,
         {{"pday", "20260314"}, {"fc", "1"}, {"mode", "0"}, {"n", "3"}, {"speed", "2"},
          {"ptime", "2"}, {"new", "1"}, {"quiz_num_all", "20"}, {"ok_cnt", "10"},
          {"ok_per", "50"}, {"num_ok", "4"}, {"num", "18"}, {"sound_ok", "0"}, {"sound", "0"},
          {"posi_ok", "6"}, {"posi", "18"}, {"combo", "5"}}},
        {"challenge, sound format", sound,
         {{"pday", "20260315"}, {"fc", "2"}, {"mode", "1"}, {"n", "2"}, {"speed", "0"},
          {"ptime", "4"}, {"new", "0"}, {"quiz_num_all", "20"}, {"ok_cnt", "16"},
          {"ok_per", "80"}, {"num_ok", "0"}, {"num", "0"}, {"sound_ok", "1"}, {"sound", "16"},
          {"posi_ok", "15"}, {"posi", "16"}, {"combo", "9"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        finishPlay(h, c.play);
        const auto stored = nbtest::tableRows("nback.db", "score");
        ASSERT_EQ(stored.size(), 1u);
        for (const auto& [column, value] : c.expected)
            EXPECT_EQ(stored[0].text(column).value_or("<absent>"), value) << column;
    }
}

TEST(RecordsResult, RateWithAFractionIsStoredWithItsDecimal) {
    Harness h;
    Play p;
    p.counts.correct = 3;
    p.counts.questions = 16;
    finishPlay(h, p);
    EXPECT_EQ(h.text("correctRateText"), "(18.8%)");
    const auto stored = nbtest::tableRows("nback.db", "score");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text("ok_per"), "18.8");
}

TEST(RecordsResult, RemembersTheSettingsOfThePlay) {
    Harness h;
    Play p = challenge(0, 6, 10);
    p.questionCount = 20;
    p.counts.questions = 20;
    finishPlay(h, p);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastFormat), 0);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastNIndex), 2);  // N = 3 is the third entry
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastQuestionCount), 20);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kLastSpeed), 0);
}

TEST(RecordsResult, PlayIsStoredOncePerHandOver) {
    Harness h;
    finishPlay(h, Play{});
    ASSERT_EQ(scoreCount(), 1);
    h.run(2.0f);
    resultScreen(h)->storePlay();  // a second call on the same screen
    EXPECT_EQ(scoreCount(), 1);
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);

    h.load("ResultScene");  // the same scene again, without a play behind it
    EXPECT_EQ(scoreCount(), 1);
    EXPECT_TRUE(h.log().contains("nothing stored"));

    finishPlay(h, Play{});  // the next finished play is a row of its own
    EXPECT_EQ(scoreCount(), 2);
}

// The counts go with the one scene change after the play; a visit elsewhere drops them, so a
// later result screen (a reload, a stray switch) stores nothing of an old play.
TEST(RecordsResult, HandedOverCountsLastOneSceneChange) {
    Harness h;
    addStubLayouts(h);
    nb::handover::putPlay(Play{}.counts);
    h.load("TitleScene");
    h.load("ResultScene");
    EXPECT_EQ(scoreCount(), 0);
    EXPECT_TRUE(h.log().contains("nothing stored"));
    EXPECT_EQ(h.text("correctCountText"), "0 / 0");

    finishPlay(h, Play{});
    EXPECT_EQ(scoreCount(), 1);
    EXPECT_EQ(h.text("correctCountText"), "12 / 20");
}

TEST(RecordsResult, PerfectStampAfterItsDelay) {
    Play training;
    training.counts.correct = training.counts.questions = 20;
    Play perfectChallenge = challenge(0, 1, 20);
    struct Case { const char* what; Play play; int framesBeforeStamp; };
    // Quarter-second frames add up exactly: a training play shows it on the first frame, a
    // challenge play once more than 1 s has passed.
    const Case cases[] = {{"training", training, 0}, {"challenge", perfectChallenge, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        finishPlay(h, c.play);
        EXPECT_FALSE(h.shown("perfectStamp"));
        if (c.framesBeforeStamp > 0) {
            h.step(0.25f, c.framesBeforeStamp);
            EXPECT_FALSE(h.shown("perfectStamp"));
        }
        h.step(0.25f);
        EXPECT_TRUE(h.shown("perfectStamp"));
        h.step(0.1f, 30);
        EXPECT_TRUE(h.shown("perfectStamp")) << "it stays";
    }
    Harness h;
    Play p;
    p.counts.correct = 19;
    finishPlay(h, p);
    h.step(0.1f, 30);
    EXPECT_FALSE(h.shown("perfectStamp"));
}

// From ten times its size to its own in 1.5 s, evenly (0.1 a frame at 60 Hz), landing with
// one stamp sound. The animation's clock counts whole milliseconds: 1 ms is 0.006 of scale.
TEST(RecordsResult, ClearStampShrinksEvenlyAndSoundsOnceAsItLands) {
    Harness h;
    finishPlay(h, challenge(0, 1, 16));
    nb::Node stamp = h.find("clearStamp");
    nb::Node audio = h.find("stampSound");
    ASSERT_TRUE(h.shown("clearStamp"));
    EXPECT_FLOAT_EQ(stamp.scale().first, 10.0f) << "it shows at its largest";
    h.step(1.0f / 60);
    EXPECT_NEAR(stamp.scale().first, 9.9f, 0.007);
    h.step(0.5f);  // the shrink follows the time, whatever the frame's length
    EXPECT_NEAR(stamp.scale().first, 9.9f - 3.0f, 0.007);
    h.step(0.25f, 3);  // 1.2667 s
    EXPECT_NEAR(stamp.scale().first, 10.0f - 9.0f * 1.2667f / 1.5f, 0.007);
    h.step(0.2f);  // 1.4667 s: still shrinking, still silent
    EXPECT_GT(stamp.scale().first, 1.1f);
    EXPECT_LT(stamp.scale().first, 1.3f);
    EXPECT_EQ(audio.playCount(), 0);
    h.step(1.0f / 30);  // 1.5 s: landed, with the sound
    EXPECT_FLOAT_EQ(stamp.scale().first, 1.0f);
    EXPECT_FLOAT_EQ(stamp.scale().second, 1.0f);
    EXPECT_EQ(audio.playCount(), 1);
    EXPECT_EQ(audio.object()->property("lastClip").toString().toStdString(), "Stamp");
    h.step(1.0f / 60, 120);
    EXPECT_EQ(audio.playCount(), 1);
    EXPECT_FLOAT_EQ(stamp.scale().first, 1.0f);
}

TEST(RecordsResult, NextButtonBlinksAndLeadsByThePlayKind) {
    struct Case { const char* what; Play play; const char* next; };
    const Case cases[] = {{"training", Play{}, "GraphScene"},
                          {"challenge", challenge(0, 1, 3), "TitleScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        addStubLayouts(h);
        finishPlay(h, c.play);
        // The face pulses between 0.7 and fully opaque, never fading out.
        auto face = [](float phase) { return 0.7f + 0.3f * (0.5f + 0.5f * std::sin(phase)); };
        h.step(0.1f);  // phase 0.5
        EXPECT_NEAR(h.find("nextButton").tint().a, face(0.5f), 1e-3);
        h.step(0.2f);  // phase 1.5
        EXPECT_NEAR(h.find("nextButton").tint().a, face(1.5f), 1e-3);
        ASSERT_TRUE(h.tap("nextButton"));
        h.step(0.0f);
        EXPECT_EQ(h.scene(), c.next);
        EXPECT_EQ(scoreCount(), 1);
    }
}

// A record file that refuses the insert: nothing after the insert runs, the screen stays.
TEST(RecordsResult, FailedInsertLeavesStreakSettingsAndProgressUntouched) {
    namespace fs = std::filesystem;
    if (nbtest::rerunAsNobody()) return;  // the read-only file binds no root
    struct Case { const char* what; std::function<void(const fs::path&)> spoil; };
    const Case cases[] = {
        {"damaged file", [](const fs::path& f) { std::ofstream(f) << std::string(3000, 'x'); }},
        {"file that refuses writes",
         [](const fs::path&) {
             nbtest::refuseChanges("nback.db", "insert", "score",
                                   "attempt to write a readonly database");
         }},
        {"read-only file",
         [](const fs::path& f) {
             nb::SqliteDatabase db("nback.db");  // the working copy exists
             fs::permissions(f, fs::perms::owner_read | fs::perms::group_read);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        const fs::path file = fs::path(h.dataDir()) / "nback.db";
        nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/14");
        nb::prefs::setInt(nb::keys::kStreakDays, 4);
        nb::prefs::setString(nb::keys::kFreeChallengeEntry, "1");
        c.spoil(file);
        const auto failedBefore = h.engine().failedOperations();
        finishPlay(h, challenge(0, 2, 20));
        EXPECT_EQ(h.engine().failedOperations(), failedBefore + 1);
        EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), "2026/03/14");
        EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 4);
        EXPECT_FALSE(nb::prefs::hasKey(nb::keys::kLastFormat));
        EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
        EXPECT_FALSE(h.shown("clearStamp"));
        EXPECT_FALSE(h.shown("unlockPanel"));
        EXPECT_EQ(nbtest::clearSum(), 0);
        EXPECT_EQ(h.text("correctCountText"), "20 / 20");
        EXPECT_EQ(h.text("correctRateText"), "(100.0%)");
        EXPECT_TRUE(h.shown("notSavedText"));
        EXPECT_EQ(h.text("notSavedText"), "This play could not be saved");
        ASSERT_TRUE(h.present("recordNotice"));
        EXPECT_TRUE(h.shown("recordNotice"));
        h.step(0.1f, 15);
        EXPECT_TRUE(h.shown("perfectStamp")) << "frames go on";
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
    }
}

// No usable play history (its working copy could not be made): the play is not stored, and
// the screen says so like any other failed store instead of counting it.
TEST(RecordsResult, UnusableRecordFileIsAPlayNotSaved) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "nb-records-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path packaged = pattern;
    {
        Harness probe;  // only to reach the packaged master file
        nb::SqliteDatabase master("nBackMaster.db");
        fs::copy_file(master.path, packaged / "nBackMaster.db");
    }
    nbtest::HarnessOptions o;
    o.packagedDir = packaged.string();
    Harness h(o);
    nb::prefs::setString(nb::keys::kFreeChallengeEntry, "1");
    const auto failedBefore = h.engine().failedOperations();
    finishPlay(h, challenge(0, 2, 18));
    EXPECT_EQ(h.engine().failedOperations(), failedBefore + 1);
    EXPECT_TRUE(h.shown("notSavedText"));
    ASSERT_TRUE(h.present("recordNotice"));
    EXPECT_NE(h.text("recordNoticeText").find("The data folder " + h.dataDir()), std::string::npos)
        << h.text("recordNoticeText");
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 0);
    EXPECT_FALSE(nb::prefs::hasKey(nb::keys::kLastNIndex));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntry), "1");
    EXPECT_FALSE(h.shown("clearStamp"));
    EXPECT_FALSE(h.shown("unlockPanel"));
    EXPECT_EQ(nbtest::clearSum(), 0);
    fs::remove_all(packaged);
}
