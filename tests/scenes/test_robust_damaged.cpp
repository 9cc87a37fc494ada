// Damaged inputs on the real scenes: working copies that are no database, truncated or
// read-only, a read-only data folder, a full disk, a preferences file full of garbage, the
// clock a year off either way and the midnight change during a play. Each must end in no
// crash, a clear log line where something failed, the record notice on the screen that met
// it, the screen's own failure behaviour, a way on that still works, and the player's
// working copies left in place.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "unprivileged.h"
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

std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

fs::path packaged(const std::string& name) { return fs::path(NBACK_GEN_DIR) / "data" / name; }

// Root ignores file modes: permission checks run as an unprivileged user, who is handed the
// test's folder first.
bool asUnprivileged(const fs::path& root) {
    if (::geteuid() != 0) return false;
    if (nbtest::rerunInChild("nobody")) return true;
    // Qt's runtime folder of that user goes with the test's folder, not into the temp folder.
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    for (auto& e : fs::recursive_directory_iterator(root))
        if (::chown(e.path().c_str(), 65534, 65534) != 0) ADD_FAILURE() << e.path();
    if (::chown(root.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        ADD_FAILURE() << "cannot drop to uid 65534";
    return false;
}

class RobustDamaged : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("nback-robust-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        data_ = root_ / "data";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(data_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    std::unique_ptr<nbtest::Harness> start() {
        nbtest::HarnessOptions o;
        o.dataDir = data_.string();
        auto h = std::make_unique<nbtest::Harness>(o);
        h->clock().set(2026, 3, 15, 10, 0, 0);
        return h;
    }
    // A finished training play handed to the result screen.
    static recordstest::Play training() {
        recordstest::Play p;
        p.playDate = 20260315;
        return p;
    }
    fs::path root_, data_;
};

// --- Working copies that are no longer databases ------------------------------------------

struct Damage {
    const char* name;
    std::string (*make)(const std::string& good);
    const char* logged;  // what SQLite says about it
};

const Damage kDamages[] = {
    {"garbage", [](const std::string&) { return std::string(3000, '\x5a') + "not a database"; },
     "file is not a database"},
    {"truncated", [](const std::string& good) { return good.substr(0, 100); },
     "database disk image is malformed"},
    {"empty", [](const std::string&) { return std::string(); }, "no such table"},
    {"header only", [](const std::string& good) { return good.substr(0, 4096); },
     "malformed"},
};

TEST_F(RobustDamaged, DamagedPlayHistoryEndsEachStatementAndIsNeverReplaced) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        fs::remove_all(data_);
        fs::create_directories(data_);
        const std::string bad = d.make(readAll(packaged("nback.db")));
        writeAll(data_ / "nback.db", bad);
        {
            auto h = start();
            const uint64_t failedBefore = h->engine().failedOperations();
            nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/14");
            nb::prefs::setInt(nb::keys::kStreakDays, 4);
            h->load(nb::scenes::kTitle);
            h->run(0.3f);
            EXPECT_EQ(h->scene(), nb::scenes::kTitle);
            EXPECT_GT(h->engine().failedOperations(), failedBefore);
            EXPECT_TRUE(h->log().contains(d.logged)) << h->log().lines.back();
            // Only the play times need the records: the streak still shows.
            EXPECT_TRUE(h->shown("recordNotice"));
            EXPECT_EQ(h->text("streakText"), "4 days in continue!");

            // The play is shown but not stored, so neither streak nor settings move.
            recordstest::finishPlay(*h, training());
            EXPECT_EQ(h->text("correctCountText"), "12 / 20");
            EXPECT_TRUE(h->shown("notSavedText"));
            EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 4);
            EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), "2026/03/14");
            EXPECT_FALSE(nb::prefs::hasKey(nb::keys::kLastFormat));

            // The app goes on: the totals and the delete-all fail the same way, no more.
            h->load(nb::scenes::kTotals);
            h->run(0.3f);
            h->load(nb::scenes::kSettings);
            h->run(0.3f);
            ASSERT_TRUE(h->tap("deleteAllButton"));
            ASSERT_TRUE(h->tap("deleteOkButton"));
            EXPECT_FALSE(h->shown("deletedPanel")) << "a failed delete reported done";
            EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 4);
            ASSERT_TRUE(h->tap("backButton"));
            h->run(0.5f);
            EXPECT_EQ(h->scene(), nb::scenes::kTitle);
        }
        EXPECT_EQ(readAll(data_ / "nback.db"), bad) << "the damaged working copy was changed";
    }
}

TEST_F(RobustDamaged, DamagedMasterFileLeavesSetupAndProgressAsFarAsTheyGot) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        fs::remove_all(data_);
        fs::create_directories(data_);
        const std::string bad = d.make(readAll(packaged("nBackMaster.db")));
        writeAll(data_ / "nBackMaster.db", bad);
        {
            auto h = start();
            const uint64_t failedBefore = h->engine().failedOperations();
            h->load(nb::scenes::kTitle);
            h->run(0.3f);
            ASSERT_EQ(h->engine().failedOperations(), failedBefore);
            ASSERT_TRUE(h->tap("trainingButton"));
            h->run(0.5f);
            ASSERT_EQ(h->scene(), nb::scenes::kTrainingSetup);
            EXPECT_GT(h->engine().failedOperations(), failedBefore);
            EXPECT_TRUE(h->log().contains(d.logged)) << h->log().lines.back();
            EXPECT_EQ(h->find("nList").optionCount(), 0);

            // With no N to offer the setup cannot start a play.
            session.n = 7;
            h->tap("startButton");
            h->run(0.5f);
            EXPECT_EQ(h->scene(), nb::scenes::kTrainingSetup);

            // A cleared challenge level: the play is stored and the streak moves, the clear
            // statement fails and nothing after it runs.
            recordstest::finishPlay(*h, recordstest::challenge(0, 2, 18));
            EXPECT_EQ(nbtest::rowCount((data_ / "nback.db").string(), "score"), 1);
            EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 1);
            EXPECT_FALSE(h->shown("unlockPanel"));
            EXPECT_TRUE(h->shown("clearStamp"));
        }
        EXPECT_EQ(readAll(data_ / "nBackMaster.db"), bad) << "the damaged working copy was changed";
    }
}

// --- What the player sees on each screen ---------------------------------------------------

// One damaged input met on one real screen: the notice says what happened, the screen's own
// parts that do not need the damaged rows still work, the way on still leads on, and the
// damaged file is left byte for byte as it was.
struct ScreenCase {
    const char* screen;
    std::function<void(nbtest::Harness&)> open;  // brings the screen up as a player would
    const char* noticeSays;                      // part of the notice's text
    std::function<void(nbtest::Harness&)> alsoSees;
    const char* wayOn;  // the button that leads on, tapped while the notice still shows
    const char* leadsTo;
};

void load(nbtest::Harness& h, const char* scene) {
    h.load(scene);
    h.run(0.3f);
}

const char* const kUnreadable = "Your records could not be read.";
const char* const kFolder = "The data folder ";

TEST_F(RobustDamaged, EachScreenTellsTheFailureAndLeadsOnLeavingTheFileAsItWas) {
    const auto garbage = [](const fs::path& f) {
        writeAll(f, std::string(3000, '\x5a') + "not a database");
    };
    // The packaged master file with one statement run on it.
    const auto master = [this](std::function<void()> damage) {
        return [this, damage](const fs::path& f) {
            fs::copy_file(packaged("nBackMaster.db"), f);
            auto h = start();
            damage();
        };
    };
    struct Damage {
        const char* name;
        const char* file;  // relative to the test's folder
        std::function<void(const fs::path&)> make;
    };
    const Damage historyGarbage{"nback.db is no database", "data/nback.db", garbage};
    const Damage masterGarbage{"nBackMaster.db is no database", "data/nBackMaster.db", garbage};
    const Damage noN{"no N released for the number format", "data/nBackMaster.db",
                     master([] { nbtest::dropUnlocksOf(0); })};
    const Damage noLevels{"no challenge level of the sound format", "data/nBackMaster.db",
                          master([] { nbtest::dropLevelsAbove(1, 0); })};
    const Damage okLine{"level 1's OK line is no number", "data/nBackMaster.db",
                        master([] { nbtest::setLevelColumn(1, "OKLINE", "'x'"); })};
    const Damage folderIsFile{"the data folder is a file", "data", garbage};

    const auto flow = [](Flow f, const char* scene) {
        return [f, scene](nbtest::Harness& h) {
            session.flow = f;
            session.calendarFrom = CalendarFrom::Training;
            load(h, scene);
        };
    };
    const auto levels = [](PlayFormat format) {
        return [format](nbtest::Harness& h) {
            session.format = format;
            load(h, nb::scenes::kChallengeLevels);
        };
    };
    const auto stays = [](const char* button, const char* scene) {
        return [button, scene](nbtest::Harness& h) {
            ASSERT_TRUE(h.tap(button));
            h.run(0.5f);
            EXPECT_EQ(h.scene(), scene) << "after " << button;
        };
    };
    const auto setupPanelsHidden = [](nbtest::Harness& h) {
        EXPECT_FALSE(h.shown("messagePanel"));
        EXPECT_FALSE(h.shown("nHelpPanel"));
        EXPECT_EQ(h.find("nList").optionCount(), 0);
    };

    const std::vector<std::pair<Damage, ScreenCase>> cases = {
        {historyGarbage,
         {nb::scenes::kTitle,
          [](nbtest::Harness& h) {
              nb::prefs::setString(nb::keys::kLastPlayDate, "2026/03/14");
              nb::prefs::setInt(nb::keys::kStreakDays, 4);
              nb::prefs::setString(nb::keys::kSoundSwitch, "0");
              session.switches.sound = true;
              load(h, nb::scenes::kTitle);
          },
          kUnreadable,
          [](nbtest::Harness& h) {
              // Streak, daily renewal and switches do not need the play history.
              EXPECT_EQ(h.text("streakText"), "4 days in continue!");
              EXPECT_EQ(nb::prefs::getString(nb::keys::kFreeChallengeEntryDate), "20260315");
              EXPECT_FALSE(session.switches.sound);
              EXPECT_FLOAT_EQ(nb::audio::masterVolume(), 0.0f);
          },
          "trainingButton", nb::scenes::kTrainingSetup}},
        {historyGarbage,
         {nb::scenes::kResult,
          [](nbtest::Harness& h) {
              recordstest::Play p;
              recordstest::finishPlay(h, p);
          },
          kUnreadable,
          [](nbtest::Harness& h) {
              EXPECT_EQ(h.text("correctCountText"), "12 / 20");
              EXPECT_TRUE(h.shown("notSavedText"));
              EXPECT_EQ(h.text("notSavedText"), "This play could not be saved");
              EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 0);
              EXPECT_FALSE(nb::prefs::hasKey(nb::keys::kLastPlayDate));
              EXPECT_FALSE(nb::prefs::hasKey(nb::keys::kLastFormat));
          },
          "nextButton", nb::scenes::kGraph}},
        {historyGarbage,
         {nb::scenes::kGraph, flow(Flow::Training, nb::scenes::kGraph), kUnreadable, {},
          "nextButton", nb::scenes::kRanking}},
        {historyGarbage,
         {nb::scenes::kRanking, flow(Flow::Training, nb::scenes::kRanking), kUnreadable,
          {}, "nextButton", nb::scenes::kCalendar}},
        {historyGarbage,
         {nb::scenes::kCalendar, flow(Flow::Training, nb::scenes::kCalendar), kUnreadable,
          [](nbtest::Harness& h) { EXPECT_EQ(h.text("monthText"), "2026 / 3"); }, "nextButton",
          nb::scenes::kRetryMenu}},
        {historyGarbage,
         {nb::scenes::kRetryMenu, flow(Flow::Training, nb::scenes::kRetryMenu),
          kUnreadable, {}, "titleButton", nb::scenes::kTitle}},
        {historyGarbage,
         {nb::scenes::kTotals, flow(Flow::Training, nb::scenes::kTotals), kUnreadable, {},
          "backButton", nb::scenes::kTitle}},
        {historyGarbage,
         {nb::scenes::kSettings,
          [](nbtest::Harness& h) {
              load(h, nb::scenes::kSettings);
              ASSERT_TRUE(h.tap("deleteAllButton"));
              ASSERT_TRUE(h.tap("deleteOkButton"));
          },
          kUnreadable, [](nbtest::Harness& h) { EXPECT_FALSE(h.shown("deletedPanel")); },
          "backButton", nb::scenes::kTitle}},
        {masterGarbage,
         {nb::scenes::kTrainingSetup, flow(Flow::Training, nb::scenes::kTrainingSetup),
          kUnreadable, setupPanelsHidden, "backButton", nb::scenes::kTitle}},
        {masterGarbage,
         {nb::scenes::kTrainingSetup,
          flow(Flow::TotalsRanking, nb::scenes::kTrainingSetup), kUnreadable, setupPanelsHidden,
          "backButton", nb::scenes::kTotals}},
        {masterGarbage,
         {nb::scenes::kChallengeLevels, levels(PlayFormat::Number), kUnreadable, {},
          "backButton", nb::scenes::kChallengeFormat}},
        {masterGarbage,
         {nb::scenes::kResult,
          [](nbtest::Harness& h) { recordstest::finishPlay(h, recordstest::challenge(0, 2, 18)); },
          kUnreadable,
          [](nbtest::Harness& h) {
              EXPECT_FALSE(h.shown("notSavedText")) << "the play itself was stored";
              EXPECT_TRUE(h.shown("clearStamp"));
          },
          "nextButton", nb::scenes::kTitle}},
        {noN,
         {nb::scenes::kTrainingSetup, flow(Flow::Training, nb::scenes::kTrainingSetup),
          kUnreadable,
          [&](nbtest::Harness& h) {
              setupPanelsHidden(h);
              stays("startButton", nb::scenes::kTrainingSetup)(h);
          },
          "backButton", nb::scenes::kTitle}},
        {noLevels,
         {nb::scenes::kChallengeLevels, levels(PlayFormat::Sound), kUnreadable,
          stays("startButton", nb::scenes::kChallengeLevels), "backButton",
          nb::scenes::kChallengeFormat}},
        {okLine,
         {nb::scenes::kChallengeLevels,
          [&](nbtest::Harness& h) {
              levels(PlayFormat::Number)(h);
              EXPECT_FALSE(h.present("recordNotice")) << "the level list itself was read";
              EXPECT_EQ(h.text("okLineText"), "OK Line - Over");
              stays("startButton", nb::scenes::kChallengeLevels)(h);
          },
          kUnreadable, {}, "backButton", nb::scenes::kChallengeFormat}},
        {folderIsFile,
         {nb::scenes::kTitle, flow(Flow::Training, nb::scenes::kTitle), kFolder, {},
          "trainingButton", nb::scenes::kTrainingSetup}},
    };

    for (const auto& [damage, c] : cases) {
        SCOPED_TRACE(std::string(damage.name) + " on " + c.screen);
        fs::remove_all(root_);
        fs::create_directories(data_);
        const fs::path file = root_ / damage.file;
        if (file == data_) fs::remove_all(data_);
        damage.make(file);
        const std::string bytes = readAll(file);
        {
            auto h = start();
            c.open(*h);
            ASSERT_EQ(h->scene(), c.screen);
            ASSERT_TRUE(h->present("recordNotice"));
            EXPECT_TRUE(h->shown("recordNotice"));
            EXPECT_NE(h->text("recordNoticeText").find(c.noticeSays), std::string::npos)
                << h->text("recordNoticeText");
            if (c.alsoSees) c.alsoSees(*h);
            ASSERT_TRUE(h->tap(c.wayOn));
            h->run(0.5f);
            EXPECT_EQ(h->scene(), c.leadsTo);
        }
        EXPECT_EQ(readAll(file), bytes) << damage.file << " was changed";
    }
}

// --- Permissions -------------------------------------------------------------------------

TEST_F(RobustDamaged, ReadOnlyWorkingCopiesAreReadButNeverWritten) {
    if (asUnprivileged(root_)) return;
    {
        auto h = start();  // makes both working copies and one stored play
        recordstest::finishPlay(*h, training());
    }
    const std::string scoreBefore = readAll(data_ / "nback.db");
    const std::string masterBefore = readAll(data_ / "nBackMaster.db");
    fs::permissions(data_ / "nback.db", fs::perms::owner_read);
    fs::permissions(data_ / "nBackMaster.db", fs::perms::owner_read);

    auto h = start();
    const uint64_t failedBefore = h->engine().failedOperations();
    h->load(nb::scenes::kTitle);
    h->run(0.3f);
    EXPECT_EQ(h->engine().failedOperations(), failedBefore) << "reading a read-only copy must work";
    EXPECT_NE(h->text("totalPlayTimeText").find("00:01:35"), std::string::npos) << h->text("totalPlayTimeText");

    const int cnt = nb::prefs::getInt(nb::keys::kStreakDays);
    h->clock().addDays(1);
    recordstest::finishPlay(*h, training());
    EXPECT_TRUE(h->log().contains("Could not execute SQL statement.")) << h->log().lines.back();
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), cnt)
        << "a play that was not stored counted";

    EXPECT_TRUE(h->shown("notSavedText"));

    // The ranking clears its marks when left: the failed update is logged and told, the
    // marks stay as stored, and the player still goes on to the calendar.
    session.flow = Flow::Training;
    h->load(nb::scenes::kRanking);
    h->run(0.3f);
    const size_t before = h->log().count("Could not finalize SQL statement.");
    ASSERT_TRUE(h->tap("nextButton"));
    h->run(0.5f);
    EXPECT_EQ(h->scene(), nb::scenes::kCalendar);
    EXPECT_EQ(h->log().count("Could not finalize SQL statement."), before + 1);

    h->load(nb::scenes::kSettings);
    const size_t executeBefore = h->log().count("Could not execute SQL statement.");
    ASSERT_TRUE(h->tap("deleteAllButton"));
    ASSERT_TRUE(h->tap("deleteOkButton"));
    EXPECT_FALSE(h->shown("deletedPanel"));
    EXPECT_EQ(h->log().count("Could not execute SQL statement."), executeBefore + 1);
    h.reset();
    EXPECT_EQ(readAll(data_ / "nback.db"), scoreBefore);
    EXPECT_EQ(readAll(data_ / "nBackMaster.db"), masterBefore);
}

TEST_F(RobustDamaged, ReadOnlyDataFolderRunsWithoutRecordsAndSaysSo) {
    if (asUnprivileged(root_)) return;
    fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
    auto h = start();
    const uint64_t failedBefore = h->engine().failedOperations();
    h->load(nb::scenes::kTitle);
    h->run(0.3f);
    EXPECT_TRUE(h->log().contains("Could not write the working copy"));
    EXPECT_TRUE(h->log().contains("Could not place the working copy"));
    EXPECT_EQ(h->engine().failedOperations(), failedBefore + 1) << "the play times, no other step";
    EXPECT_TRUE(h->shown("recordNotice"));
    EXPECT_NE(h->text("recordNoticeText").find("The data folder " + data_.string()),
              std::string::npos) << h->text("recordNoticeText");

    // A play without usable records is a play not saved: nothing moves, and the screen says so.
    recordstest::finishPlay(*h, training());
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), 0);
    EXPECT_TRUE(h->shown("notSavedText"));
    EXPECT_TRUE(h->log().contains("preferences: cannot write"));
    const uint64_t failedAtCalendar = h->engine().failedOperations();
    h->load(nb::scenes::kCalendar);
    h->run(0.3f);
    EXPECT_EQ(h->engine().failedOperations(), failedAtCalendar + 1) << "the month's plays";
    EXPECT_TRUE(h->shown("recordNotice"));

    // No N can be offered, so the setup must not start a play without one.
    session.flow = Flow::Training;
    h->load(nb::scenes::kTrainingSetup);
    h->run(0.3f);
    EXPECT_EQ(h->find("nList").optionCount(), 0);
    EXPECT_TRUE(h->shown("recordNotice"));
    ASSERT_TRUE(h->tap("startButton"));
    h->run(0.5f);
    EXPECT_EQ(h->scene(), nb::scenes::kTrainingSetup) << "a play started with N " << session.n;
    EXPECT_GE(h->log().count("Could not place the working copy"), 3u) << "title, calendar, setup";
    h.reset();
    EXPECT_TRUE(fs::is_empty(data_)) << "something was written into a read-only folder";
}

// --- A full disk -------------------------------------------------------------------------

// Fills what is left of the file system under dir.
void fill(const fs::path& dir) {
    std::ofstream f(dir / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 1 << 16 && f.write(block.data(), block.size()); ++i) f.flush();
}

class RobustFullDisk : public RobustDamaged {
protected:
    // A small tmpfs where mounting works (root), else a file-size limit in a child process.
    bool prepare() {
        if (::geteuid() == 0 && ::mount("none", data_.c_str(), "tmpfs", 0, "size=2m") == 0) {
            mounted_ = true;
            return true;
        }
        if (nbtest::rerunInChild("fsize")) return false;
        ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }
    // No room for one more byte from here on.
    void diskFull() {
        if (mounted_) {
            fill(data_);
        } else {
            rlimit r{};
            uintmax_t largest = 0;
            for (auto& e : fs::directory_iterator(data_))
                largest = std::max(largest, fs::file_size(e.path()));
            r.rlim_cur = r.rlim_max = largest;
            ::setrlimit(RLIMIT_FSIZE, &r);
        }
    }
    void TearDown() override {
        if (mounted_) ::umount(data_.c_str());
        RobustDamaged::TearDown();
    }
    bool mounted_ = false;
};

TEST_F(RobustFullDisk, FullDiskKeepsTheRecordsWholeAndTheScreensGoing) {
    if (!prepare()) return;
    auto h = start();
    const std::string score = (data_ / "nback.db").string();
    recordstest::finishPlay(*h, training());
    ASSERT_EQ(nbtest::rowCount(score, "score"), 1);
    // Enough plays that the table needs a new page while the disk is full.
    for (int i = 0; i < 60; ++i) recordstest::finishPlay(*h, training());
    diskFull();

    // Each play on a new day; the first one the disk refuses must leave the streak, the
    // date and the rows as they were before it.
    size_t failed = 0;
    int cntBefore = 0;
    std::string dateBefore;
    long long rowsBefore = 0;
    for (int i = 0; i < 200 && failed == 0; ++i) {
        h->clock().addDays(1);
        cntBefore = nb::prefs::getInt(nb::keys::kStreakDays);
        dateBefore = nb::prefs::getString(nb::keys::kLastPlayDate);
        rowsBefore = nbtest::rowCount(score, "score");
        recordstest::finishPlay(*h, training());
        failed = h->log().count("Could not execute SQL statement.");
    }
    ASSERT_GT(failed, 0u) << "the disk never filled up";
    EXPECT_EQ(h->scene(), nb::scenes::kResult);
    EXPECT_EQ(h->text("correctCountText"), "12 / 20");
    EXPECT_EQ(nb::prefs::getInt(nb::keys::kStreakDays), cntBefore);
    EXPECT_EQ(nb::prefs::getString(nb::keys::kLastPlayDate), dateBefore);
    EXPECT_EQ(nbtest::rowCount(score, "score"), rowsBefore);

    h->load(nb::scenes::kTitle);
    h->run(0.3f);
    h->load(nb::scenes::kTotals);
    h->run(0.3f);
    EXPECT_EQ(h->scene(), nb::scenes::kTotals);
    h.reset();
    EXPECT_EQ(nbtest::integrity(score), "ok");
    EXPECT_EQ(nbtest::integrity((data_ / "nBackMaster.db").string()), "ok");
    EXPECT_EQ(nbtest::rowCount(score, "score"), rowsBefore);
    // The preferences are the last whole file, never a cut one.
    auto back = nb::makeIniPrefs((data_ / "prefs.ini").string());
    EXPECT_EQ(back->getInt(nb::keys::kLastQuestionCount), 20);
    EXPECT_EQ(back->getInt(nb::keys::kStreakDays), cntBefore);
}

TEST_F(RobustFullDisk, FullDiskBeforeTheFirstCopyLeavesNoHalfWorkingCopy) {
    if (!prepare()) return;
    if (mounted_) {
        fill(data_);
    } else {
        rlimit r{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    auto h = start();
    const uint64_t failedBefore = h->engine().failedOperations();
    h->load(nb::scenes::kTitle);
    h->run(0.3f);
    EXPECT_EQ(h->engine().failedOperations(), failedBefore + 1);
    EXPECT_TRUE(h->log().contains("Could not write the working copy"));
    EXPECT_TRUE(h->log().contains("Could not place the working copy"));
    EXPECT_TRUE(h->shown("recordNotice"));
    h.reset();
    EXPECT_FALSE(fs::exists(data_ / "nback.db"));
    for (const auto& e : fs::directory_iterator(data_))
        EXPECT_EQ(e.path().filename().string().find("nback.db"), std::string::npos) << e.path();
}

}  // namespace
