// The step markers a program killed in the middle of a store leaves behind, as the next
// scene start finds them: it finishes what the stored row or the deletion calls for, drops
// what never began, leaves a step its living program is still in, and tells the player once
// when it finished one.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "raw_records.h"
#include "file_bytes.h"
#include "records/store.h"
#include "records/record_journal.h"
#include "records/progression.h"
#include "state/pref_keys.h"
#include "state/record_notice.h"
#include "state/scene_names.h"
#include "test_records_support.h"

namespace fs = std::filesystem;
using recordstest::intOf;
using recordstest::scoreCount;

namespace {

nb::ScoreRow aRow(int32_t correct) {
    nb::ScoreRow r;
    r.playDay = 20260315;
    r.flow = 2;
    r.format = 0;
    r.n = 1;
    r.speed = 1;
    r.playSeconds = 95;
    r.questions = 20;
    r.correct = correct;
    r.correctRate = nb::percentOf(correct, 20);
    r.positionCorrect = correct / 2;
    r.positionJudged = 20;
    r.bestCombo = 3;
    return r;
}

void insert(const nb::ScoreRow& r) {
    nb::SqliteDatabase db("nback.db");
    nb::insertPlay(db, r);
}

int64_t lastRowid() {
    nb::SqliteDatabase db("nback.db");
    return nb::lastPlayRowid(db);
}

std::vector<std::string> markers(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (nb::journal::isMarkerName(e.path().filename().string())) out.push_back(e.path().string());
    return out;
}

int levelCleared() {
    return nbtest::levelClear(0, 2);
}

}  // namespace

TEST(RecordsJournal, TheNextStartFinishesWhatAStoredRowOrADeletionCallsForAndSaysSo) {
    const nb::prefs::Changes playKeys = {{nb::keys::kStreakDays, "2"},
                                         {nb::keys::kLastPlayDate, "2026/03/15"},
                                         {nb::keys::kLastNIndex, "0"}};
    const auto playStep = [&](bool cleared) {
        nb::journal::PlayStep s;
        s.after = lastRowid();
        s.row = nb::journal::rowValues(aRow(18));
        s.keys = playKeys;
        s.cleared = cleared;
        s.format = 0;
        s.level = 2;
        return s;
    };
    const auto deleteStep = [] {
        nb::journal::DeleteStep s;
        s.lastRowid = lastRowid();
        s.lastRow = nb::journal::rowValues(aRow(10));  // the row the setup stored last
        s.keys = {{nb::keys::kStreakDays, "0"}, {nb::keys::kLastPlayDate, ""}};
        return s;
    };
    struct Case {
        const char* what;
        // Runs the part of the step the program got through, the marker held; the marker is
        // then let go of as a killed program lets go of it.
        std::function<void()> interrupted;
        nb::RecordFailure told;  // PrefsUnkept: nothing to tell
        std::function<void()> expect;
    };
    const auto keysAre = [](const nb::prefs::Changes& keys) {
        for (const auto& [k, v] : keys) EXPECT_EQ(nb::prefs::getString(k), v) << k;
    };
    const Case cases[] = {
        {"a play's row stored, its keys not",
         [&] {
             nb::journal::Marker m(playStep(false));
             insert(aRow(18));
             m.leave();
         },
         nb::RecordFailure::PlayFinished, [&] { keysAre(playKeys); }},
        {"a challenge play's row stored, neither its keys nor its level",
         [&] {
             nb::journal::Marker m(playStep(true));
             insert(aRow(18));
             m.leave();
         },
         nb::RecordFailure::PlayFinished,
         [&] {
             keysAre(playKeys);
             EXPECT_EQ(levelCleared(), 1);
         }},
        {"a play killed before its row",
         [&] {
             nb::journal::Marker m(playStep(true));
             m.leave();
         },
         nb::RecordFailure::PrefsUnkept,
         [&] {
             EXPECT_EQ(nb::prefs::getString(nb::keys::kStreakDays), "1");
             EXPECT_EQ(scoreCount(), 1);
             EXPECT_EQ(levelCleared(), 0);
         }},
        {"a play's row stored and a later play after it: the later keys stay",
         [&] {
             nb::journal::Marker m(playStep(false));
             insert(aRow(18));
             insert(aRow(5));
             m.leave();
         },
         nb::RecordFailure::PrefsUnkept,
         [&] { EXPECT_EQ(nb::prefs::getString(nb::keys::kStreakDays), "1"); }},
        {"a deletion killed before its transaction",
         [&] {
             nb::journal::Marker m(deleteStep());
             m.leave();
         },
         nb::RecordFailure::DeleteFinished,
         [&] {
             EXPECT_EQ(scoreCount(), 0);
             EXPECT_EQ(levelCleared(), 0);
             EXPECT_EQ(nb::prefs::getString(nb::keys::kStreakDays), "0");
             EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), "");
         }},
        {"a deletion killed between the records and the preferences",
         [&] {
             nb::journal::Marker m(deleteStep());
             nb::SqliteDatabase db("nback.db");
             nb::SqliteDatabase master("nBackMaster.db");
             nb::deleteAllRecords(db, master);
             m.leave();
         },
         nb::RecordFailure::DeleteFinished,
         [&] {
             EXPECT_EQ(scoreCount(), 0);
             EXPECT_EQ(nb::prefs::getString(nb::keys::kStreakDays), "0");
             EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), "");
         }},
        {"a deletion done but for its marker, and a play stored since: the play stays",
         [&] {
             nb::journal::Marker m(deleteStep());
             nb::SqliteDatabase db("nback.db");
             nb::SqliteDatabase master("nBackMaster.db");
             nb::deleteAllRecords(db, master);
             nb::prefs::apply({{nb::keys::kStreakDays, "0"}, {nb::keys::kLastPlayDate, ""}});
             insert(aRow(7));
             nb::prefs::apply({{nb::keys::kStreakDays, "1"}, {nb::keys::kLastPlayDate, "2026/03/15"}});
             m.leave();
         },
         nb::RecordFailure::PrefsUnkept,
         [&] {
             EXPECT_EQ(scoreCount(), 1);
             EXPECT_EQ(nb::prefs::getString(nb::keys::kStreakDays), "1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nbtest::Harness h;
        h.load(nb::scenes::kTitle);
        // One play stored whole before the step: a streak of one, level 2 not cleared.
        insert(aRow(10));
        nb::prefs::apply({{nb::keys::kStreakDays, "1"}, {nb::keys::kLastPlayDate, "2026/03/15"},
                          {nb::keys::kLastNIndex, "4"}});
        c.interrupted();
        ASSERT_EQ(markers(h.dataDir()).size(), 1u);
        h.load(nb::scenes::kSettings);  // the next screen's start
        EXPECT_TRUE(markers(h.dataDir()).empty());
        c.expect();
        const bool tells = c.told != nb::RecordFailure::PrefsUnkept;
        EXPECT_EQ(h.present("recordNotice") && h.shown("recordNotice"), tells);
        if (tells) {
            EXPECT_EQ(h.text("recordNoticeText"), nb::RecordNotice::message(c.told, {}, false));
        }
        // Told once: the next start finds nothing.
        h.load(nb::scenes::kTitle);
        EXPECT_FALSE(h.present("recordNotice") && h.shown("recordNotice"));
    }
}

// A marker cut short was being written when its program died, before the step began: it is
// dropped and nothing is applied. One still locked belongs to a program in the middle of its
// step: it is left alone.
TEST(RecordsJournal, AMarkerCutShortIsDroppedAndOneStillHeldIsLeftAlone) {
    nbtest::Harness h;
    h.load(nb::scenes::kTitle);
    const fs::path dir = h.dataDir();
    const std::string whole = "nback step 1\nkind=delete-all\nlast=0\nrow=\nk.PlayCnt=0\nend\n";
    nbtest::writeBytes(dir / "records.nback-step-AAAAAA", whole.substr(0, whole.size() - 4));
    nbtest::writeBytes(dir / "records.nback-step-BBBBBB", whole);
    const int held = ::open((dir / "records.nback-step-BBBBBB").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    nb::prefs::setString(nb::keys::kStreakDays, "3");
    h.load(nb::scenes::kSettings);
    EXPECT_FALSE(fs::exists(dir / "records.nback-step-AAAAAA"));
    EXPECT_TRUE(fs::exists(dir / "records.nback-step-BBBBBB"));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kStreakDays), "3");
    EXPECT_FALSE(h.present("recordNotice") && h.shown("recordNotice"));
    ::close(held);  // its program ended: the next start finishes it
    h.load(nb::scenes::kTitle);
    EXPECT_FALSE(fs::exists(dir / "records.nback-step-BBBBBB"));
    EXPECT_EQ(nb::prefs::getString(nb::keys::kStreakDays), "0");
    EXPECT_TRUE(h.present("recordNotice") && h.shown("recordNotice"));
}
