/*
 * Runs nb::SqliteDatabase and the record functions built on it against real SQLite files in a
 * temporary folder. The fixture puts copies of the packaged databases there and installs the
 * folder paths and a recording log as global services, which a test must do before it creates a
 * database object. Small builders produce the statement texts, and results are turned into lists
 * of text for comparison. Forked children play the unprivileged user, the second program and the
 * holder of a lock, and they report back through exit codes or a pipe.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "raw_records.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "records/store.h"

namespace fs = std::filesystem;

namespace {

// Keeps the logged lines in order, so a test can compare the whole log and can also show that
// nothing was logged. Tests that run several cases clear the lines between them.
class RecordingLog : public nb::LogSink {
public:
    void write(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

const std::string kNback = "nback.db";
const std::string kMaster = "nBackMaster.db";
// The line expected for each statement given to an object whose packaged source could not be had.
// Such a statement is dropped without an exception, so this line is its only trace.
const std::string kUnusableLine = "ERROR: Can't execute the query, verify DB origin file";

using nbtest::readBytes;
using nbtest::writeBytes;

// The names are sorted because a directory is listed in no particular order; callers compare the
// result with a list that is sorted too.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    // With the error_code form, a folder that cannot be opened gives an empty list instead of an
    // exception. The test that puts an ordinary file where the folder's parent should be relies on
    // this.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Descriptors of this process that refer to path: a leaked connection keeps one.
int handlesTo(const fs::path& path) {
    int count = 0;
    std::error_code ec;
    // The links under /proc/self/fd show absolute paths with symbolic links resolved, so the path
    // is brought into the same form before the comparison.
    const fs::path target = fs::weakly_canonical(path, ec);
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        // A descriptor that cannot be read as a link gives an empty path, which does not match the
        // target and so is not counted.
        std::error_code linkError;
        if (fs::read_symlink(e.path(), linkError) == target) ++count;
    }
    return count;
}

// Runs check in a child process, as an unprivileged user when the test runs as root (root
// ignores file modes), after handing it the folder root. True when the check passed there.
template <typename Check>
bool passesUnprivileged(const fs::path& root, Check check) {
    // The child works on its own copy of the memory. Log lines and variables that check changes
    // there stay unseen by the parent; only the exit code and changes on disk come back.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::geteuid() == 0) {
            std::error_code ec;
            // Ownership is handed over while the child is still root, as an ordinary user may not
            // give files away. lchown acts on a link itself and not on what it points to.
            for (const auto& e : fs::recursive_directory_iterator(root, ec))
                (void)::lchown(e.path().c_str(), 65534, 65534);
            // The group goes before the user, because after setuid the process no longer has the
            // right to change its group. A failed switch exits with 3, so check does not run with
            // root's rights and the caller gets false.
            if (::chown(root.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 ||
                ::setuid(65534) != 0)
                ::_exit(3);
        }
        // Expectations that fail in the child are recorded only in its copy of the test framework,
        // so HasFailure has to be turned into an exit code. _exit skips the exit handlers and the
        // stdio buffers inherited from the parent, which would otherwise run or be written twice.
        check();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // A child killed by a signal does not count as passed: WIFEXITED is false for it, whatever the
    // rest of the status holds.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another program holding the file locked, until the object ends: a child process with its
// own connection inside a transaction begun with begin ("BEGIN EXCLUSIVE" takes even the
// readers' lock, "BEGIN IMMEDIATE" only the writers').
class LockHolder {
public:
    // Returns only once the child has answered or ended, so the lock is already in place when the
    // test goes on. If a pipe or the fork fails, held() stays false, and tests must assert it
    // before they rely on the lock.
    LockHolder(const fs::path& file, const char* begin) {
        // This pipe carries the single answer of the child. The other one, release_, carries no
        // data at all: its closing is the signal to let go.
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            sqlite3* db = nullptr;
            // Opened without the create flag, so a missing file is a failure and is not made. The
            // answer is 'y' only if the open, the begin and a read inside the transaction all
            // succeeded.
            const bool held = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                                  SQLITE_OK &&
                              sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK &&
                              sqlite3_exec(db, "select count(*) from sqlite_master", nullptr,
                                           nullptr, nullptr) == SQLITE_OK;
            const char answer = held ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            // The child closed its own copy of the write end above. If it had kept one, the pipe
            // would never reach its end, this read would block for good and the destructor would
            // wait forever.
            char none;
            (void)!::read(release_[0], &none, 1);  // returns when the test closes its end
            // Closing the connection rolls back the open transaction, which frees the lock and
            // leaves the file's content as it was.
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        // Starts as 'n', and exactly one byte must arrive: a child that dies before it answers
        // closes the pipe, read returns 0 and the lock counts as not held.
        char answer = 'n';
        held_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    // Ends the lock and waits for it to be gone: closing the pipe wakes the child, and waitpid
    // returns after the child has closed its connection and exited. A statement that follows the
    // object's scope therefore no longer meets the lock.
    ~LockHolder() {
        ::close(release_[1]);
        // The check matters because waitpid with -1 would wait for whichever child ends next.
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    // The values stay -1 if no pipe was made; closing -1 in the destructor only returns an error.
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

// --- The game's statement texts -------------------------------------------------------------

std::string num(int v) {
    return std::to_string(v);
}

// The parts of a score row that the tests vary; the defaults describe one play of 20 questions
// with 10 correct. The rate is a text because it goes into the SQL as written, so "66.7" reaches
// SQLite without a detour through a float.
struct Play {
    int pday = 20260101;
    int mode = 0, n = 2, speed = 1, questions = 20;
    int ptime = 60;
    int correct = 10;
    std::string rate = "50";
    int combo = 3;
    int isNew = 1;
};

// Splices the seventeen values into the text in the order of the column list, so a change to one
// of the two lists needs the same change in the other. Fixed here are fc with 0 and the part
// counts with 8 of 10, 4 of 5 and 4 of 5. nb::insertPlay, which some tests call with a ScoreRow,
// is a different function.
std::string insertPlay(const Play& p) {
    const std::vector<std::string> values = {
        num(p.pday),  "0",         num(p.mode),  num(p.n), num(p.speed), num(p.ptime),
        num(p.isNew), num(p.questions), num(p.correct), p.rate,  "8",          "10",
        "4",          "5",         "4",          "5",      num(p.combo)};
    std::string text =
        "insert into score(pday,fc,mode,n,speed,ptime,new,quiz_num_all ,ok_cnt,ok_per,num_ok,num,"
        "sound_ok,sound,posi_ok,posi,combo) values (";
    for (size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + values[i];
    return text + ")";
}

std::string todayTime(int today) {
    return "select sum(ptime) as now_sum_ptime from score where pday = " + num(today) + ";";
}
// Both end days belong to the range. Packed days sort as plain integers, and a day without plays
// has no row at all instead of a zero.
std::string dailyTime(int start, int end) {
    return "SELECT pday,sum(ptime) from score WHERE pday >= " + num(start) +
           " and pday <= " + num(end) + " GROUP by pday ORDER by pday; ";
}
// The head must stop right after "pday >= ", since the start day is appended to it directly. Its
// aggregate decides what a day's point is; the rest narrows the rows to one setting.
std::string dailyPoint(const std::string& head, int start, int end, const Play& s) {
    return head + num(start) + " and pday <= " + num(end) + " and mode = " + num(s.mode) +
           " and n = " + num(s.n) + " and speed = " + num(s.speed) +
           " and quiz_num_all = " + num(s.questions) + " GROUP by pday ORDER by pday; ";
}
// rankBy has to end with its own comma, because pday follows at once. LIMIT applies after the
// window function has ranked the rows of the setting, so a rank counts plays beyond the ten
// returned as well.
std::string ranking(const std::string& rankBy, const Play& s) {
    return "SELECT new, " + rankBy + " pday FROM score where  mode = " + num(s.mode) +
           " and n = " + num(s.n) + " and speed = " + num(s.speed) +
           " and quiz_num_all = " + num(s.questions) + " LIMIT 10; ";
}
// RANK leaves a gap after a tie: the rates 100, 66.7, 66.7, 60 and 40 get the ranks 1, 2, 2, 4 and
// 5.
const std::string kRankByOkPer = "RANK() OVER(ORDER BY ok_per  DESC) Rank, ok_per as Score,";
const std::string kAverageCorrect = "SELECT pday ,avg(ok_cnt) as point from score where pday >= ";
const std::string kMaxOkPer = "SELECT pday ,max(ok_per) as point from score where pday >= ";

// The first half lists the cleared levels, the second adds the lowest one not yet cleared. With 2
// and 5 cleared that is level 1, so the list is 1, 2, 5; with all levels cleared the second half
// is empty and nothing is added.
std::string levelList(int mode) {
    return "select * from challenge_master where MODE = " + num(mode) +
           " AND CLEAR = 1 UNION select * from(select * from challenge_master where MODE = " +
           num(mode) + " AND CLEAR = 0 order by LEVEL limit 1 )";
}
// Sorted by value in the statement itself, so the expected lists are written in ascending order.
std::string unlockedValues(int mode) {
    return "select RELEASE_VALUE from release_master where MODE = " + num(mode) +
           " AND RELEASE_KBN = " + num(0) + " AND RELEASE = 1   order by RELEASE_VALUE";
}
std::string clearLevel(int mode, int level) {
    return "UPDATE challenge_master set CLEAR = 1  where MODE = " + num(mode) +
           " AND LEVEL = " + num(level);
}
// Few levels have a release row: level 0 and the even levels from 2 to 18. Other levels, such as 3
// or 20, give an empty table, which is not an error.
std::string releaseOf(int mode, int level) {
    return "select RELEASE ,RELEASE_VALUE from release_master  where MODE = " + num(mode) +
           " AND LEVEL = " + num(level);
}
std::string unlockLevel(int mode, int level) {
    return "UPDATE release_master set RELEASE = 1  where MODE = " + num(mode) +
           " AND LEVEL = " + num(level);
}

// One column of every row, as text ("-" for absent).
std::vector<std::string> column(const nb::DataTable& table, const std::string& name) {
    // text() gives nothing for a NULL and also for a name the row does not have, so both become a
    // dash. An empty table gives an empty list whatever name is asked for.
    std::vector<std::string> out;
    for (const auto& row : table.rows) out.push_back(row.text(name).value_or("-"));
    return out;
}

// column() returns texts, so expected integers are converted to the same form here.
std::vector<std::string> numbers(std::initializer_list<int> values) {
    std::vector<std::string> out;
    for (int v : values) out.push_back(num(v));
    return out;
}

// Gives each test a root folder of its own, with an empty data folder and fresh copies of both
// packaged databases. A test may therefore damage, lock or delete either side without touching the
// generated originals.
class SqliteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nb-db-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer with a unique name, so the root can be
        // taken from pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        dataDir_ = root_ / "data";
        packagedDir_ = root_ / "packaged";
        fs::create_directories(dataDir_);
        fs::create_directories(packagedDir_);
        for (const auto& name : {kNback, kMaster})
            fs::copy_file(fs::path(NBACK_GEN_DIR) / "data" / name, packagedDir_ / name);
        install(dataDir_.string(), packagedDir_.string());
    }

    void TearDown() override {
        std::error_code ec;
        // A test may have left the data folder without write permission, and its entries could
        // then not be removed. The bits are added to the present mode, and the error_code keeps a
        // failed clean-up from throwing.
        fs::permissions(dataDir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
        // The services are global and outlive the fixture; default ones are put back so that no
        // later test sees this log or the deleted folders.
        nb::Services::install(nb::Services{});
    }

    // Replaces the services as a whole, so members not set here return to their defaults. The log
    // object stays the same across calls, which lets a test switch folders and keep reading the
    // same lines. packagedDir may be a plain folder or a URL.
    void install(const std::string& dataDir, const std::string& packagedDir) {
        nb::Services s;
        s.log = log_;
        s.dataDir = dataDir;
        s.packagedDir = packagedDir;
        nb::Services::install(s);
    }

    // For statements that are expected to run. An empty optional means the object is unusable;
    // that is recorded as a failure and replaced by an empty table, so the caller can go on
    // without a check. Exceptions from SQLite errors pass through.
    nb::DataTable query(nb::SqliteDatabase& db, const std::string& text) {
        auto table = db.executeQuery(text);
        EXPECT_TRUE(table.has_value()) << text;
        return table.value_or(nb::DataTable{});
    }

    fs::path root_, dataDir_, packagedDir_;
    std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

// --- Working copy ---------------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, FirstUseCopiesThePackagedFileAndLaterUseKeepsIt) {
    {
        // The block ends this object before the next one is created, as if the program had been
        // closed and started again.
        nb::SqliteDatabase db(kNback);
        EXPECT_TRUE(db.usable);
        EXPECT_EQ(db.path, (dataDir_ / kNback).string());
        // Compared before the insert, while the working copy must still equal the packaged file
        // byte for byte.
        EXPECT_EQ(readBytes(dataDir_ / kNback), readBytes(packagedDir_ / kNback));
        EXPECT_EQ(entries(dataDir_), std::vector<std::string>{kNback});  // no temporary left
        db.executeNonQuery(insertPlay(Play{}));
    }
    // A newer packaged file must not replace the player's records.
    writeBytes(packagedDir_ / kNback, "replaced");
    // The packaged file is no longer a database by now, so a second copy could not answer the
    // query; a count of 1 shows that the file with the stored play was kept.
    nb::SqliteDatabase again(kNback);
    ASSERT_TRUE(again.usable);
    EXPECT_EQ(column(query(again, "select count(*) as play_num from score;"), "play_num"),
              numbers({1}));
    EXPECT_TRUE(log_->lines.empty());
}

// What a program killed during its first copy left is removed; what another program is
// still writing (it holds the lock) and what the player put there are not.
TEST_F(SqliteDatabaseTest, FirstCopySweepsOnlyTheTemporariesOfDeadCopies) {
    struct Entry {
        std::string name;
        bool lockedByItsWriter;
        bool stays;
    };
    // The first two names have the same form, with six characters at the end, and differ only in
    // the lock. The other names deviate in one point each: five characters at the end, another
    // suffix, or another file's name in front.
    const Entry entries_[] = {
        {kNback + ".nback-tmp-Ab12Cd", false, false},  // its writer died
        {kNback + ".nback-tmp-x9Y8z7", true, true},    // its writer is still copying
        {kNback + ".nback-tmp-short", false, true},    // not a name the game makes
        {kNback + ".backup", false, true},
        {kNback + ".copying", false, true},
        {"prefs.ini.nback-tmp-Ab12Cd", false, true},  // not this file's
    };
    std::vector<int> locks;
    // The working copy itself is listed from the start, as creating the object adds it to the
    // folder.
    std::vector<std::string> staying = {kNback};
    for (const auto& e : entries_) {
        writeBytes(dataDir_ / e.name, "half a copy");
        if (e.lockedByItsWriter) {
            // flock belongs to the open file description, so a second open of this file finds it
            // locked even within the same process. The descriptor has to stay open until the
            // checks are done, because closing it would release the lock.
            const int fd = ::open((dataDir_ / e.name).c_str(), O_RDONLY);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            locks.push_back(fd);
        }
        if (e.stays) staying.push_back(e.name);
    }
    std::sort(staying.begin(), staying.end());
    {
        nb::SqliteDatabase db(kNback);
        EXPECT_TRUE(db.usable);
        EXPECT_EQ(column(query(db, "select count(*) as play_num from score;"), "play_num"),
                  numbers({0}));
    }
    EXPECT_EQ(entries(dataDir_), staying);
    for (const auto& e : entries_)
        if (e.stays) {
            // Staying in the folder is not enough: the content must also be untouched, so a file
            // that was truncated or written over would be noticed.
            EXPECT_EQ(readBytes(dataDir_ / e.name), "half a copy") << e.name;
        }
    for (int fd : locks) ::close(fd);
}

// Two programs started at once on a fresh data folder: both copy, one copy is kept, and both
// store into that one.
TEST_F(SqliteDatabaseTest, TwoProgramsStartingOnAFreshFolderShareOneWorkingCopy) {
    // Whether two starts collide is a matter of timing, so a single round would prove little; many
    // rounds make a rare bad order likely to show up.
    constexpr int kRounds = 60;
    int failedRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round has to begin without a working copy, or both programs would find one and the
        // race for the first copy would not take place.
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        // Both children block in read until the last write end is closed. The parent closes its
        // end only after both forks, so the two start at nearly the same moment.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        pid_t programs[2];
        for (pid_t& pid : programs) {
            pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(gate[1]);
                char none;
                (void)!::read(gate[0], &none, 1);  // both go when the gate closes
                // A lock held by the other program costs a statement a tenth of a second, which
                // a loaded machine can outlast; a player would try again, and so does each
                // program, so only the shared working copy decides the round.
                bool ok = false;
                // The retries are bounded, so a lock that never goes away ends as a failed round
                // and not as a test that hangs.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                try {
                    nb::SqliteDatabase db(kNback);
                    for (;;) {
                        try {
                            db.executeNonQuery(insertPlay(Play{}));
                            // The return of the statement is not proof enough, since an unusable
                            // object drops a statement without throwing; the round counts only if
                            // the object was usable too.
                            ok = db.usable;
                            break;
                        } catch (const nb::SqliteException& e) {
                            // Only Busy is worth another attempt. A different failure, or a minute
                            // gone by, leaves the loop with ok still false.
                            if (e.kind != nb::RecordFailure::Busy ||
                                std::chrono::steady_clock::now() > giveUp)
                                break;
                        }
                    }
                } catch (const std::exception&) {
                }
                ::_exit(ok ? 0 : 1);
            }
        }
        ::close(gate[0]);
        ::close(gate[1]);
        int stored = 0;
        for (pid_t pid : programs) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++stored;
        }
        nb::SqliteDatabase db(kNback);
        // Two good exit codes would also come from two programs that each stored into a file of
        // their own, but then the surviving file would hold one play instead of two. The folder is
        // compared first, so the query runs only if the working copy is its sole entry.
        const bool good = stored == 2 && entries(dataDir_) == std::vector<std::string>{kNback} &&
                          column(query(db, "select count(*) as play_num from score;"),
                                 "play_num") == numbers({2});
        if (!good) {
            ++failedRounds;
            ADD_FAILURE() << "round " << round << ": " << stored << " programs stored, entries "
                          << ::testing::PrintToString(entries(dataDir_));
        }
        // The loop stops after the fourth failed round, which is enough to show the pattern
        // without sixty reports.
        if (failedRounds > 3) break;
    }
}

TEST_F(SqliteDatabaseTest, PackagedUrlIsFetchedOnceOrLeavesTheObjectUnusable) {
    struct Case {
        std::string url;
        bool usable;
    };
    // The first two lead to the packaged files. The third names a folder that does not exist, the
    // last a local port where no server is expected to answer.
    const Case cases[] = {
        {"qrc:///data", true},
        {"file://" + packagedDir_.string(), true},
        {"qrc:///no-such-folder", false},
        {"http://127.0.0.1:9/data", false},
    };
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Each case has a data folder of its own; a working copy left there by an earlier case
        // would make the object usable without fetching anything.
        const fs::path data = root_ / ("url" + num(folder++));
        fs::create_directories(data);
        install(data.string(), c.url);
        log_->lines.clear();

        nb::SqliteDatabase db(kMaster);
        EXPECT_EQ(db.usable, c.usable);
        // Holds for the failing URLs as well: a fetch that brings nothing is not logged at
        // construction. The first line appears when a statement is run.
        EXPECT_TRUE(log_->lines.empty());
        if (c.usable) {
            EXPECT_EQ(readBytes(data / kMaster), readBytes(packagedDir_ / kMaster));
            EXPECT_EQ(column(query(db, levelList(0)), "LEVEL"), numbers({1}));
        } else {
            EXPECT_TRUE(entries(data).empty());
            // No exception here: when the packaged data cannot be had, the caller gets an empty
            // optional and the log gets one line.
            EXPECT_FALSE(db.executeQuery(levelList(0)).has_value());
            EXPECT_EQ(log_->lines, std::vector<std::string>{kUnusableLine});
        }
    }
}

// A broken installation: the object only logs, as the packaged data is not the player's.
TEST_F(SqliteDatabaseTest, MissingOrEmptyPackagedFileLeavesTheObjectUnusable) {
    struct Case {
        const char* what;
        std::string packagedDir;
        std::optional<std::string> packagedBytes;  // absent: no file
        std::string logged;
    };
    const std::string plain = packagedDir_.string();
    const Case cases[] = {
        {"missing", plain, std::nullopt, kNback + " is missing from the packaged data folder " +
                                             plain + "; copy it there"},
        {"empty file", plain, "",
         "ERROR: " + plain + "/" + kNback + " is empty in the packaged data"},
        {"empty URL reply", "file://" + plain, "",
         "ERROR: file://" + plain + "/" + kNback + " is empty in the packaged data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(packagedDir_ / kNback);
        // The file was removed just before, so the case without bytes really has no packaged file,
        // while an empty string creates one of zero length.
        if (c.packagedBytes) writeBytes(packagedDir_ / kNback, *c.packagedBytes);
        install(dataDir_.string(), c.packagedDir);
        log_->lines.clear();

        nb::SqliteDatabase db(kNback);
        EXPECT_FALSE(db.usable);
        // Has to be a fatal check, because the next line reads the first entry.
        ASSERT_EQ(log_->lines.size(), 1u);
        EXPECT_NE(log_->lines[0].find(c.logged), std::string::npos) << log_->lines[0];
        EXPECT_FALSE(db.executeQuery("select count(*) as play_num from score;").has_value());
        db.executeNonQuery(insertPlay(Play{}));
        // One line from the constructor and one for each of the two refused statements; the first
        // is compared with itself, as its text was checked above.
        EXPECT_EQ(log_->lines,
                  (std::vector<std::string>{log_->lines[0], kUnusableLine, kUnusableLine}));
        // An empty working copy left behind would do lasting harm, since a later start keeps
        // whatever file it finds there.
        EXPECT_TRUE(entries(dataDir_).empty());
    }
}

// The copy cannot be placed: the object says why, every statement raises FolderUnusable with
// the data folder, and no file is left.
void expectFolderUnusable(const fs::path& dataDir, RecordingLog& log) {
    nb::SqliteDatabase db(kNback);
    EXPECT_FALSE(db.usable);
    // Exactly one line is expected, so the log must be empty when this function is called.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Could not write the working copy " + db.path), std::string::npos)
        << log.lines[0];
    // The two ways to run a statement are tried in turn on the same object, so the second also
    // shows that the failure lasts and is not reported just once.
    for (bool nonQuery : {false, true}) {
        try {
            if (nonQuery)
                db.executeNonQuery(insertPlay(Play{}));
            else
                db.executeQuery("select count(*) as play_num from score;");
            // Reached only if the statement came back normally. An unusable object that merely
            // logged, as with a broken installation, would end up here.
            ADD_FAILURE() << "no exception";
        } catch (const nb::SqliteException& e) {
            EXPECT_EQ(e.kind, nb::RecordFailure::FolderUnusable);
            // The path is the data folder and not the file in it, because the folder is what has
            // to be put right.
            EXPECT_EQ(e.path, dataDir.string());
        }
    }
    EXPECT_TRUE(entries(dataDir).empty());
}

TEST_F(SqliteDatabaseTest, DataFolderThatCannotHoldTheCopyIsReportedAsSuch) {
    EXPECT_TRUE(passesUnprivileged(root_, [&] {
        // Read and execute permission still let the folder be listed, which the last check of the
        // helper needs, but without write permission no file can be created in it.
        fs::permissions(dataDir_, fs::perms::owner_read | fs::perms::owner_exec);
        expectFolderUnusable(dataDir_, *log_);
    })) << "read-only data folder";

    // No folder can be made below an ordinary file, whatever rights the process has, so this half
    // needs no child and runs as the present user.
    const fs::path blocker = root_ / "blocker";
    writeBytes(blocker, "a file where the folder should be");
    install((blocker / "data").string(), packagedDir_.string());
    log_->lines.clear();
    expectFolderUnusable(blocker / "data", *log_);
}

// A dangling link is the player's to mend: a fresh copy would hide the records it points to.
TEST_F(SqliteDatabaseTest, DanglingLinkIsReportedAndNotReplaced) {
    // The folder "moved" is not created, so the link leads nowhere.
    const fs::path target = root_ / "moved" / kNback;
    fs::create_symlink(target, dataDir_ / kNback);
    nb::SqliteDatabase db(kNback);
    EXPECT_FALSE(db.usable);
    for (bool nonQuery : {false, true}) {
        try {
            if (nonQuery)
                db.executeNonQuery(insertPlay(Play{}));
            else
                db.executeQuery("select count(*) as play_num from score;");
            ADD_FAILURE() << "no exception";
        } catch (const nb::SqliteException& e) {
            // Reported as a problem of the file, with the path of the link. The data folder is in
            // order, so FolderUnusable would send the player to the wrong place.
            EXPECT_EQ(e.kind, nb::RecordFailure::Unreadable);
            EXPECT_EQ(e.path, db.path);
        }
    }
    // The link must survive with the same target, and nothing may appear where it points: the
    // object has written neither over the link nor through it.
    EXPECT_TRUE(fs::is_symlink(dataDir_ / kNback));
    EXPECT_EQ(fs::read_symlink(dataDir_ / kNback), target);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(entries(dataDir_), std::vector<std::string>{kNback});
}

// --- Values and their text forms ------------------------------------------------------------

TEST(DbTextForm, NumbersInTheirShortDecimalForm) {
    // Texts keep up to fifteen significant digits. 0.1 + 0.2 is 0.30000000000000004 as a double
    // and shortens to 0.3, while 2 / 3 shows all fifteen. A whole number loses its decimal point,
    // so 50.0 becomes "50".
    const std::pair<double, const char*> doubles[] = {
        {50.0, "50"},       {66.7, "66.7"},           {100.0, "100"},
        {0.0, "0"},         {12.5, "12.5"},           {-3.25, "-3.25"},
        {0.1 + 0.2, "0.3"}, {1234567.5, "1234567.5"}, {2.0 / 3, "0.666666666666667"},
    };
    for (const auto& [value, text] : doubles) EXPECT_EQ(nb::textForm(value), text) << text;
    EXPECT_EQ(nb::textForm(int32_t{-7}), "-7");
    EXPECT_EQ(nb::textForm(int32_t{2147483647}), "2147483647");
    // An empty DbValue stands for NULL and has no text form at all, which keeps it apart from an
    // empty text.
    EXPECT_EQ(nb::textForm(nb::DbValue{}), std::nullopt);
}

TEST(DbDataRow, ParsesOnlyWholeTexts) {
    nb::DataRow row;
    row.values = {{"int", int32_t{42}},
                  {"real", 66.7},
                  {"digits", std::string("12")},
                  {"junk", std::string("12x")},
                  {"null", std::monostate{}}};
    // A conversion succeeds only if nothing is lost: the text "12" is read as a whole, but "12x"
    // is not cut to 12 and 66.7 is not rounded. NULL and a missing column give an empty optional
    // instead of a zero.
    EXPECT_EQ(row.toInt("int"), 42);
    EXPECT_EQ(row.toInt("digits"), 12);
    EXPECT_EQ(row.toInt("real"), std::nullopt);
    EXPECT_EQ(row.toInt("junk"), std::nullopt);
    EXPECT_EQ(row.toInt("null"), std::nullopt);
    EXPECT_EQ(row.toInt("absent"), std::nullopt);
    EXPECT_FLOAT_EQ(row.toFloat("real").value_or(0), 66.7f);
    // The other direction is allowed: an integer can be read as a float.
    EXPECT_FLOAT_EQ(row.toFloat("int").value_or(0), 42.0f);
    EXPECT_EQ(row.toFloat("junk"), std::nullopt);
    // value() returns a null pointer for a column that is not there, so it must be checked before
    // it is dereferenced.
    EXPECT_EQ(row.value("absent"), nullptr);
    EXPECT_EQ(row.text("absent"), std::nullopt);
}

TEST_F(SqliteDatabaseTest, ValuesKeepTheirStorageClassAndLaterDuplicateColumnsWin) {
    nb::SqliteDatabase db(kNback);
    const auto table = query(db,
                             "select 7 as i, 2.5 as f, 'x' as t, x'0102' as b, NULL as z, "
                             "1 as dup, 2 as dup");
    // The column list follows the statement and so names dup twice. The row keeps its values by
    // name, which leaves six values for seven columns, with the later 2 in place of the 1.
    EXPECT_EQ(table.columns, (std::vector<std::string>{"i", "f", "t", "b", "z", "dup", "dup"}));
    ASSERT_EQ(table.rows.size(), 1u);
    const auto& row = table.rows[0];
    // The comparison takes in the kind of the value as well as its content, so an integer that
    // came back as a text or a REAL would not be equal.
    EXPECT_EQ(*row.value("i"), nb::DbValue(int32_t{7}));
    EXPECT_EQ(*row.value("f"), nb::DbValue(2.5));
    EXPECT_EQ(*row.value("t"), nb::DbValue(std::string("x")));
    EXPECT_EQ(*row.value("b"), nb::DbValue(std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(*row.value("z"), nb::DbValue(std::monostate{}));
    EXPECT_EQ(row.text("dup"), "2");
    EXPECT_EQ(row.values.size(), 6u);
}

TEST_F(SqliteDatabaseTest, RecordedRatesReadBackInTheirShortForm) {
    nb::SqliteDatabase db(kNback);
    const std::pair<const char*, const char*> rates[] = {
        {"50", "50"}, {"66.7", "66.7"}, {"100", "100"}, {"0", "0"}, {"33.3", "33.3"}};
    int day = 20260101;
    for (const auto& [stored, read] : rates) {
        Play p;
        // Each rate goes to a day of its own, so the select by day finds just the row stored a
        // moment ago.
        p.pday = day++;
        p.rate = stored;
        db.executeNonQuery(insertPlay(p));
        // at() throws if the row is missing, so a lost insert fails the test instead of reading
        // past the end.
        const auto row =
            query(db, "select ok_per from score where pday = " + num(p.pday)).rows.at(0);
        // The statement writes 50 without a decimal point, yet the column turns it into a REAL;
        // the short text form then brings back "50".
        EXPECT_EQ(row.value("ok_per")->index(), 2u) << "ok_per is stored as REAL";
        EXPECT_EQ(row.text("ok_per"), read);
    }
}

TEST_F(SqliteDatabaseTest, AggregatesOverNoRows) {
    nb::SqliteDatabase db(kNback);
    struct Case {
        std::string statement, column;
        std::optional<std::string> text;
    };
    // In SQL a sum over no rows is NULL while a count is 0, and both still come as one row. A
    // reader of these totals therefore always has a first row but must be ready for an absent
    // value in it.
    const Case cases[] = {
        {todayTime(20260101), "now_sum_ptime", std::nullopt},
        {"select sum(ptime) as sum_ptime from score;", "sum_ptime", std::nullopt},
        {"select sum(quiz_num_all) as quiz_num_sum from score;", "quiz_num_sum", std::nullopt},
        {"select count(DISTINCT pday) as day_cnt from score;", "day_cnt", "0"},
        {"select count(*) as play_num from score;", "play_num", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const auto table = query(db, c.statement);
        EXPECT_EQ(table.columns, std::vector<std::string>{c.column});
        ASSERT_EQ(table.rows.size(), 1u);
        EXPECT_EQ(table.rows[0].text(c.column), c.text);
        // std::optional(0) and an empty optional differ, so "no plays at all" is not confused with
        // a total of zero.
        EXPECT_EQ(table.rows[0].toInt(c.column), c.text ? std::optional(0) : std::nullopt);
    }
}

TEST_F(SqliteDatabaseTest, ScoreStatementsOverRecordedPlays) {
    nb::SqliteDatabase db(kNback);
    const Play setting;  // mode 0, n 2, speed 1, 20 questions
    Play other = setting;
    other.n = 3;
    // The last member points to the setting that supplies mode, n, speed and questions; the others
    // replace the values of that one play.
    struct Row {
        int pday, ptime, correct;
        const char* rate;
        const Play* as;
    };
    // Each filter has something to leave out: one play lies a day before the range, another has n
    // 3 and the best rate within the range.
    const Row plays[] = {
        {20251231, 30, 20, "100", &setting},  // before the range
        {20260101, 60, 12, "60", &setting},  {20260101, 40, 13, "66.7", &setting},
        {20260101, 90, 19, "95", &other},    {20260103, 50, 8, "40", &setting},
    };
    for (const auto& r : plays) {
        Play p = *r.as;
        p.pday = r.pday;
        p.ptime = r.ptime;
        p.correct = r.correct;
        p.rate = r.rate;
        db.executeNonQuery(insertPlay(p));
    }

    // 60 + 40 + 90 = 190 seconds: the time of a day counts plays of all settings, including the
    // one with n 3.
    EXPECT_EQ(column(query(db, todayTime(20260101)), "now_sum_ptime"), numbers({190}));
    EXPECT_EQ(column(query(db, "select count(DISTINCT pday) as day_cnt from score;"), "day_cnt"),
              numbers({3}));

    const auto daily = query(db, dailyTime(20260101, 20260107));
    EXPECT_EQ(daily.columns, (std::vector<std::string>{"pday", "sum(ptime)"}));
    // 2 January has no play and is missing from the list, and so are the days after the last play,
    // though the range runs to the 7th.
    EXPECT_EQ(column(daily, "pday"), numbers({20260101, 20260103}));
    EXPECT_EQ(column(daily, "sum(ptime)"), numbers({190, 50}));

    const auto average = query(db, dailyPoint(kAverageCorrect, 20260101, 20260107, setting));
    EXPECT_EQ(column(average, "pday"), numbers({20260101, 20260103}));
    // The first day averages to (12 + 13) / 2 = 12.5. The 19 correct answers of the play with n 3
    // would have raised it to 14.67 if the setting were ignored.
    EXPECT_EQ(column(average, "point"), (std::vector<std::string>{"12.5", "8"}));
    const auto best = query(db, dailyPoint(kMaxOkPer, 20260101, 20260107, setting));
    EXPECT_EQ(column(best, "point"), (std::vector<std::string>{"66.7", "40"}));

    // Statement 9 goes through ExecuteQuery like the reads: nothing comes back.
    const auto update = query(db, "update score set new = 0;");
    EXPECT_TRUE(update.columns.empty());
    EXPECT_TRUE(update.rows.empty());
    // Has the same rate as an older play, so the check for the new mark below cannot be met by the
    // rate alone: only one of the two rows with 66.7 may be marked.
    Play latest = setting;
    latest.pday = 20260104;
    latest.rate = "66.7";
    db.executeNonQuery(insertPlay(latest));

    const auto rank = query(db, ranking(kRankByOkPer, setting));
    EXPECT_EQ(rank.columns, (std::vector<std::string>{"new", "Rank", "Score", "pday"}));
    // The ranking has no limit on days, so the 100 from the old year leads it. The 95 is missing
    // because it belongs to the other setting.
    EXPECT_EQ(column(rank, "Score"), (std::vector<std::string>{"100", "66.7", "66.7", "60", "40"}));
    EXPECT_EQ(column(rank, "Rank"), numbers({1, 2, 2, 4, 5}));
    // Only the play recorded after statement 9 is still marked new.
    std::vector<std::string> newScores;
    for (const auto& row : rank.rows)
        if (row.toInt("new") == 1) newScores.push_back(row.text("Score").value_or("-"));
    EXPECT_EQ(newScores, std::vector<std::string>{"66.7"});

    query(db, "delete from score");
    EXPECT_EQ(column(query(db, "select count(*) as play_num from score;"), "play_num"),
              numbers({0}));
}

TEST_F(SqliteDatabaseTest, ScoreReadsUseAnIndexAndNeverSort) {
    nb::SqliteDatabase db(kNback);
    const Play s;
    const std::string statements[] = {
        todayTime(20260101),
        dailyTime(20260101, 20261231),
        dailyPoint(kMaxOkPer, 20260101, 20261231, s),
        dailyPoint("SELECT pday ,max(ok_cnt) as point from score where pday >= ", 20260101,
                   20261231, s),
        dailyPoint("SELECT pday ,avg(ok_per) as point from score where pday >= ", 20260101,
                   20261231, s),
        dailyPoint(kAverageCorrect, 20260101, 20261231, s),
        ranking(kRankByOkPer, s),
        ranking("RANK() OVER(ORDER BY ok_cnt  DESC) Rank, ok_cnt as Score,", s),
        ranking("RANK() OVER(ORDER BY combo  DESC) Rank, combo as Score,", s),
    };
    for (const auto& text : statements) {
        SCOPED_TRACE(text);
        // EXPLAIN QUERY PLAN describes the steps without running the statement, so an empty table
        // is enough. SEARCH stands for a lookup through an index, where SCAN would walk through
        // the rows; a TEMP B-TREE shows up when SQLite has to sort or group in temporary storage.
        const auto plan = column(query(db, "EXPLAIN QUERY PLAN " + text), "detail");
        const bool searched = std::any_of(plan.begin(), plan.end(), [](const std::string& d) {
            return d.rfind("SEARCH score USING ", 0) == 0;
        });
        EXPECT_TRUE(searched) << ::testing::PrintToString(plan);
        for (const auto& detail : plan) EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos);
    }
    // Statement 9 rewrites "new" in every row after each game; an index on it would be
    // rewritten whole each time too.
    const auto indexed = query(db,
                               "select distinct i.name as col from pragma_index_list('score') l, "
                               "pragma_index_info(l.name) i");
    // Without this check the loop after it would pass for a table with no index at all.
    EXPECT_FALSE(column(indexed, "col").empty());
    for (const auto& name : column(indexed, "col")) EXPECT_NE(name, "new");
}

// --- Failures -------------------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, FailuresRaiseTheirMessageAndReleaseTheFile) {
    struct Case {
        const char* what;
        std::string file;
        bool nonQuery;
        std::string statement;
        std::string message;
    };
    // The same refused insert has two messages: executeNonQuery reports that it could not execute,
    // executeQuery that it could not finalize. A select given to executeNonQuery also fails, since
    // it produces rows.
    const Case cases[] = {
        {"broken SQL", kNback, false, "selec * from score", "near \"selec\": syntax error"},
        {"unknown table", kNback, true, "insert into no_table values (1)",
         "no such table: no_table"},
        {"unknown column", kNback, false, "select nope from score", "no such column: nope"},
        {"rows from a non-query", kNback, true, "select 1", "Could not execute SQL statement."},
        {"constraint in a non-query", kMaster, true,
         "insert into challenge_master values (0, 1, 1, 20, 1, 16, 0)",
         "Could not execute SQL statement."},
        {"constraint in a query", kMaster, false,
         "insert into challenge_master values (0, 1, 1, 20, 1, 16, 0)",
         "Could not finalize SQL statement."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nb::SqliteDatabase db(c.file);
        try {
            if (c.nonQuery)
                db.executeNonQuery(c.statement);
            else
                db.executeQuery(c.statement);
            ADD_FAILURE() << "no exception";
        } catch (const nb::SqliteException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The exception must not skip the closing of the connection. The flag is the object's own
        // view, the count of descriptors is the system's, and the two could disagree after a leak.
        EXPECT_FALSE(db.connectionOpen);
        EXPECT_EQ(handlesTo(db.path), 0);
        EXPECT_EQ(query(db, "select count(*) as c from sqlite_master").rows.size(), 1u)
            << "the object stays usable";
    }
    nb::SqliteDatabase master(kMaster);
    EXPECT_EQ(column(query(master, "select count(*) as c from challenge_master"), "c"),
              numbers({40}))
        << "the refused inserts added nothing";
}

TEST_F(SqliteDatabaseTest, SecondOpenWhileConnectedIsRefused) {
    nb::SqliteDatabase db(kNback);
    // Set by hand, because a statement opens and closes its connection within one call and leaves
    // no moment at which a second call could come in between.
    db.connectionOpen = true;
    try {
        db.executeQuery("select 1");
        ADD_FAILURE() << "no exception";
    } catch (const nb::SqliteException& e) {
        EXPECT_EQ(std::string(e.what()), "There is already an open connection");
    }
}

TEST_F(SqliteDatabaseTest, VanishedWorkingCopyIsNotRecreatedEmpty) {
    nb::SqliteDatabase db(kNback);
    // Removed after construction, so the object still counts as usable and the loss shows only
    // when a statement opens the file.
    fs::remove(db.path);
    for (bool nonQuery : {false, true}) {
        try {
            if (nonQuery)
                db.executeNonQuery(insertPlay(Play{}));
            else
                db.executeQuery("select count(*) as play_num from score;");
            ADD_FAILURE() << "no exception";
        } catch (const nb::SqliteException& e) {
            EXPECT_EQ(std::string(e.what()), "Could not open database file: " + db.path);
            EXPECT_EQ(e.kind, nb::RecordFailure::Unreadable);
            EXPECT_EQ(e.path, db.path);
        }
        EXPECT_FALSE(db.connectionOpen);
        // SQLite creates a missing file if it is opened with the create flag. The player would
        // then see an empty database in place of the message that the records are gone.
        EXPECT_FALSE(fs::exists(db.path));
    }
}

TEST_F(SqliteDatabaseTest, DamagedWorkingCopyRaisesAndIsLeftAsItIs) {
    const std::string packaged = readBytes(packagedDir_ / kNback);
    // Three depths of damage: no database at all, a file that ends within the 100 bytes of
    // SQLite's header, and one with a whole header but only half of its pages.
    const std::pair<const char*, std::string> damages[] = {
        {"text file", std::string(2000, 'x')},
        {"truncated header", packaged.substr(0, 60)},
        {"truncated pages", packaged.substr(0, packaged.size() / 2)},
    };
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        writeBytes(dataDir_ / kNback, bytes);
        nb::SqliteDatabase db(kNback);
        // A file is in place, so nothing is copied and the object counts as usable; the damage
        // comes to light with the first statement.
        ASSERT_TRUE(db.usable);
        EXPECT_THROW(db.executeQuery("select count(*) as play_num from score;"),
                     nb::SqliteException);
        EXPECT_THROW(db.executeNonQuery(insertPlay(Play{})), nb::SqliteException);
        EXPECT_FALSE(db.connectionOpen);
        EXPECT_EQ(handlesTo(db.path), 0);
        // A damaged file may still hold records that can be rescued, so it is neither replaced by
        // the packaged one nor changed by the failed insert.
        EXPECT_EQ(readBytes(dataDir_ / kNback), bytes);
        EXPECT_EQ(entries(dataDir_), std::vector<std::string>{kNback});
    }
}

// What the player is told: each failure carries its kind and the file to look at, and the
// file is left as it was.
TEST_F(SqliteDatabaseTest, FailuresCarryTheirKindAndTheFile) {
    const std::string packaged = readBytes(packagedDir_ / kNback);
    using Kind = nb::RecordFailure;
    using Restriction = std::function<void(const fs::path& copy)>;
    struct Case {
        const char* what;
        std::string content;
        Restriction restrict;  // run as the unprivileged user
        std::string statement;
        bool nonQuery;
        std::optional<Kind> kind;  // absent: the statement runs
    };
    const Restriction none = [](const fs::path&) {};
    const Restriction unreadable = [](const fs::path& c) { fs::permissions(c, fs::perms::none); };
    // Only the file loses its write permission. The folder stays writable, so the failure comes
    // from the database file itself and not from the journal next to it.
    const Restriction readOnly = [](const fs::path& c) {
        fs::permissions(c, fs::perms::owner_read);
    };
    // The file stays writable here. An insert fails all the same, because SQLite has to create its
    // rollback journal in the folder; a read needs no journal and goes through.
    const Restriction readOnlyFolder = [](const fs::path& c) {
        fs::permissions(c.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    };
    const Restriction sizeLimit = [](const fs::path&) {
        // With a limit of zero a write to a file fails. The signal must be ignored first, as its
        // default action ends the process and no exception would be seen. Both settings apply to
        // the child alone.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit zero{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &zero);
    };
    const std::string read = "select count(*) as play_num from score;";
    const std::string insert = insertPlay(Play{});
    const std::string update = "update score set new = 0;";
    // A sound SQLite database without a score table: for the player it is as little use as a
    // damaged file and gets the same kind.
    const std::string master = readBytes(packagedDir_ / kMaster);
    const Case cases[] = {
        {"not a database", std::string(2000, 'x'), none, read, false, Kind::Unreadable},
        {"truncated", packaged.substr(0, packaged.size() / 2), none, read, false,
         Kind::Unreadable},
        {"no score table", master, none, insert, true, Kind::Unreadable},
        {"unreadable file", packaged, unreadable, read, false, Kind::Unreadable},
        {"read-only file, read", packaged, readOnly, read, false, std::nullopt},
        {"read-only file, insert", packaged, readOnly, insert, true, Kind::Unwritable},
        {"read-only file, update", packaged, readOnly, update, false, Kind::Unwritable},
        {"read-only folder, read", packaged, readOnlyFolder, read, false, std::nullopt},
        {"read-only folder, insert", packaged, readOnlyFolder, insert, true, Kind::Unwritable},
        {"file size limit, insert", packaged, sizeLimit, insert, true, Kind::Unwritable},
        {"no damage, insert", packaged, none, insert, true, std::nullopt},
    };
    const fs::path copy = dataDir_ / kNback;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Modes and owners that the child changed are on disk and outlast it, so the folder is
        // made writable again, deleted and built anew before each case.
        fs::permissions(dataDir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dataDir_, ec);
        fs::create_directories(dataDir_);
        writeBytes(copy, c.content);
        const bool passed = passesUnprivileged(root_, [&] {
            // The restriction comes before the object is created, so the constructor already meets
            // the file or folder in its restricted state, and does so without root's rights.
            c.restrict(copy);
            nb::SqliteDatabase db(kNback);
            try {
                if (c.nonQuery)
                    db.executeNonQuery(c.statement);
                else
                    db.executeQuery(c.statement);
                EXPECT_FALSE(c.kind.has_value()) << "no exception";
            } catch (const nb::SqliteException& e) {
                // For a case that should run, the kind is absent and differs from the one caught,
                // so an unexpected exception fails here as well.
                EXPECT_EQ(std::optional(e.kind), c.kind) << e.what();
                EXPECT_EQ(e.path, copy.string());
            }
            EXPECT_FALSE(db.connectionOpen);
        });
        EXPECT_TRUE(passed) << "the check failed in the child";
        const bool changed = readBytes(copy) != c.content;
        // The file may differ only after an insert that was expected to succeed. The failed writes
        // and the plain reads must leave it byte for byte as it was.
        EXPECT_EQ(changed, !c.kind && c.nonQuery) << "only a stored play changes the file";
    }
}

// Another program holding the file: the statement gives up with Busy after a short wait
// (never the seconds a frame cannot spare) and runs again once the lock is gone.
TEST_F(SqliteDatabaseTest, LockedFileFailsAsBusyAndWorksOnceReleased) {
    struct Case {
        const char* begin;
        bool nonQuery;
        bool busy;
    };
    const Case cases[] = {
        {"BEGIN EXCLUSIVE", false, true},
        {"BEGIN EXCLUSIVE", true, true},
        {"BEGIN IMMEDIATE", false, false},  // a writer in progress still lets readers read
        {"BEGIN IMMEDIATE", true, true},
    };
    // Created before there is a lock and used for all cases, so the working copy exists already
    // and a failed statement is followed by others on the same object.
    nb::SqliteDatabase db(kNback);
    const std::string before = readBytes(db.path);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + (c.nonQuery ? ", insert" : ", read"));
        {
            // The lock lasts as long as this object, and the block ends before the file is
            // compared.
            LockHolder other(db.path, c.begin);
            ASSERT_TRUE(other.held());
            try {
                if (c.nonQuery)
                    db.executeNonQuery(insertPlay(Play{}));
                else
                    db.executeQuery("select count(*) as play_num from score;");
                // Reached when the statement ran, which is right only for the read beside BEGIN
                // IMMEDIATE.
                EXPECT_FALSE(c.busy) << "no exception";
            } catch (const nb::SqliteException& e) {
                EXPECT_TRUE(c.busy) << e.what();
                EXPECT_EQ(e.kind, nb::RecordFailure::Busy) << e.what();
                EXPECT_EQ(e.path, db.path);
            }
            EXPECT_FALSE(db.connectionOpen);
        }
        // Neither side may have written: the refused inserts left nothing behind, and the holder's
        // transaction was rolled back.
        EXPECT_EQ(readBytes(db.path), before);
    }
    db.executeNonQuery(insertPlay(Play{}));
    EXPECT_EQ(column(query(db, "select count(*) as play_num from score;"), "play_num"),
              numbers({1}));
}

// The wait for a lock is bounded per statement: at most a tenth of a second, whatever the
// machine's speed, then the statement fails as busy while the other program still holds it.
TEST_F(SqliteDatabaseTest, AStatementWaitsAtMostATenthOfASecondForALock) {
    nb::SqliteDatabase db(kNback);
    // Zero to begin with, as no statement has met a lock yet.
    EXPECT_EQ(db.busyWait(), std::chrono::milliseconds(0));
    LockHolder other(db.path, "BEGIN EXCLUSIVE");
    ASSERT_TRUE(other.held());
    try {
        db.executeQuery("select count(*) as play_num from score;");
        ADD_FAILURE() << "the statement ran while another program held the file";
    } catch (const nb::SqliteException& e) {
        EXPECT_EQ(e.kind, nb::RecordFailure::Busy) << e.what();
    }
    // Both bounds are needed: zero would mean that the statement gave up at the first refusal,
    // more than 100 ms that a frame was held up. The figure comes from the object, so time spent
    // around the call does not enter into it.
    EXPECT_GT(db.busyWait(), std::chrono::milliseconds(0)) << "no wait at all for a lock";
    EXPECT_LE(db.busyWait(), std::chrono::milliseconds(100));
}

// --- Challenge levels -----------------------------------------------------------------------

TEST_F(SqliteDatabaseTest, PackagedMasterRows) {
    nb::SqliteDatabase db(kMaster);
    const auto levels = query(db, "select * from challenge_master order by MODE, LEVEL");
    EXPECT_EQ(levels.columns, (std::vector<std::string>{"MODE", "LEVEL", "N", "QUIZNUM", "SPEED",
                                                        "OKLINE", "CLEAR"}));
    // Two levels share each N and differ in speed. Levels 1 and 2 both give (level + 1) / 2 = 1 in
    // integer division, with speeds 1 and 0; level 20 gives N 10 and speed 0. Nothing is cleared
    // in the packaged file.
    std::vector<std::vector<int>> expected;
    for (int mode : {0, 1})
        for (int level = 1; level <= 20; ++level)
            expected.push_back({mode, level, (level + 1) / 2, 20, level % 2, 16, 0});
    std::vector<std::vector<int>> actual;
    for (const auto& row : levels.rows) {
        actual.emplace_back();
        // value() throws on an empty optional, so a NULL or a value that is no integer fails the
        // test as well.
        for (const auto& name : levels.columns) actual.back().push_back(row.toInt(name).value());
    }
    EXPECT_EQ(actual, expected);

    const auto releases = query(db, "select * from release_master order by MODE, RELEASE_VALUE");
    EXPECT_EQ(releases.columns, (std::vector<std::string>{"MODE", "RELEASE_KBN", "RELEASE",
                                                          "RELEASE_VALUE", "LEVEL"}));
    expected.clear();
    for (int mode : {0, 1}) {
        // Value 1 is free from the beginning and hangs on level 0, which is not a level of the
        // challenge. The others follow the cleared N: value 3 belongs to level 4, and value 10 to
        // level 18.
        expected.push_back({mode, 0, 1, 1, 0});
        for (int k = 1; k <= 9; ++k) expected.push_back({mode, 0, 0, k + 1, 2 * k});
    }
    actual.clear();
    for (const auto& row : releases.rows) {
        actual.emplace_back();
        for (const auto& name : releases.columns) actual.back().push_back(row.toInt(name).value());
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(
        column(query(db, "select MAX(LEVEL) LEVEL from challenge_master  where MODE = 1"), "LEVEL"),
        numbers({20}));
}

TEST_F(SqliteDatabaseTest, LevelListShowsClearedLevelsAndTheFirstUncleared) {
    nb::SqliteDatabase db(kMaster);
    struct Case {
        std::vector<int> cleared;
        std::vector<std::string> listed;
    };
    std::vector<int> all;
    for (int level = 1; level <= 20; ++level) all.push_back(level);
    const Case cases[] = {
        {{}, numbers({1})},
        {{1, 2, 3}, numbers({1, 2, 3, 4})},
        {{5, 2}, numbers({1, 2, 5})},  // out of order still lists ascending
        {{20, 1, 19}, numbers({1, 2, 19, 20})},
        {all, numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cleared));
        // Has no mode in its condition, so both modes start from nothing cleared in each case.
        EXPECT_TRUE(query(db, "update challenge_master set CLEAR = 0").rows.empty());
        for (int level : c.cleared) query(db, clearLevel(0, level));
        const auto list = query(db, levelList(0));
        EXPECT_EQ(list.columns.size(), 7u);
        EXPECT_EQ(column(list, "LEVEL"), c.listed);
        EXPECT_EQ(column(list, "MODE"), std::vector<std::string>(c.listed.size(), "0"));
        // Clearing levels in mode 0 must not reach mode 1, which still shows just its first level.
        EXPECT_EQ(column(query(db, levelList(1)), "LEVEL"), numbers({1})) << "other mode";
    }
}

TEST_F(SqliteDatabaseTest, UnlockedValuesSurviveOnlyFromLevelZeroAfterReset) {
    nb::SqliteDatabase db(kMaster);
    EXPECT_EQ(column(query(db, unlockedValues(0)), "RELEASE_VALUE"), numbers({1}));

    const auto before = query(db, releaseOf(0, 4));
    EXPECT_EQ(before.columns, (std::vector<std::string>{"RELEASE", "RELEASE_VALUE"}));
    EXPECT_EQ(column(before, "RELEASE"), numbers({0}));
    EXPECT_EQ(column(before, "RELEASE_VALUE"), numbers({3}));
    EXPECT_TRUE(query(db, releaseOf(0, 3)).rows.empty());
    EXPECT_TRUE(query(db, releaseOf(0, 20)).rows.empty());

    // Level 2 frees value 2 and level 4 frees value 3. With value 1 free from the start, the list
    // becomes 1, 2, 3 in mode 0 and stays at 1 in mode 1.
    query(db, unlockLevel(0, 2));
    query(db, unlockLevel(0, 4));
    EXPECT_EQ(column(query(db, releaseOf(0, 4)), "RELEASE"), numbers({1}));
    EXPECT_EQ(column(query(db, unlockedValues(0)), "RELEASE_VALUE"), numbers({1, 2, 3}));
    EXPECT_EQ(column(query(db, unlockedValues(1)), "RELEASE_VALUE"), numbers({1}));

    // Leaves out level 0. Without that condition the reset would take away value 1 too, and
    // neither mode would have a value left to choose.
    query(db, "update release_master set RELEASE = 0 where LEVEL <> 0");
    for (int mode : {0, 1})
        EXPECT_EQ(column(query(db, unlockedValues(mode)), "RELEASE_VALUE"), numbers({1}));
}

// The store's insert of a play: each of the seventeen values lands in its own column.
TEST_F(SqliteDatabaseTest, InsertOfAPlayCarriesTheSeventeenValuesInColumnOrder) {
    struct Case { nb::Percent rate; nb::DbValue stored; };
    // Percent counts in tenths: 500 is 50 % and 667 is 66.7 %. A whole rate is written here as an
    // integer.
    const Case cases[] = {{nb::Percent{500}, int64_t{50}}, {nb::Percent{667}, 66.7},
                          {nb::Percent{0}, int64_t{0}}};
    nb::SqliteDatabase db(kNback);
    for (const Case& c : cases) {
        // Neighbouring values differ from each other, so two that changed places would end up in
        // the wrong column and be noticed.
        const nb::ScoreRow r{20260315, 1, 0, 3, 2, 60, 1, 20, 10, c.rate, 4, 18, 7, 8, 6, 19, 5};
        nb::insertPlay(db, r);
        const auto last = nb::lastStoredPlay(db);
        ASSERT_TRUE(last.has_value());
        const std::vector<std::pair<const char*, int64_t>> expected = {
            {"pday", 20260315}, {"fc", 1},    {"mode", 0},  {"n", 3},       {"speed", 2},
            {"ptime", 60},      {"new", 1},   {"quiz_num_all", 20},         {"ok_cnt", 10},
            {"num_ok", 4},      {"num", 18},  {"sound_ok", 7}, {"sound", 8}, {"posi_ok", 6},
            {"posi", 19},       {"combo", 5}};
        for (const auto& [column, value] : expected) {
            // value() gives a null pointer for an unknown column, so this must be fatal before the
            // next line dereferences it.
            ASSERT_NE(last->value(column), nullptr) << column;
            EXPECT_EQ(*last->value(column), nb::DbValue(value)) << column;
        }
        // ok_per is a REAL column: SQLite keeps a whole rate as 50.0.
        const nb::DbValue* rate = last->value("ok_per");
        ASSERT_NE(rate, nullptr);
        // Compared as texts, because the integer 50 and the REAL 50.0 are different values but
        // have the same short form.
        EXPECT_EQ(nb::textForm(*rate), nb::textForm(c.stored));
    }
}

// Values are bound, never spliced: a text that would end the statement stays a text.
TEST_F(SqliteDatabaseTest, BoundValuesStayValuesWhateverTheirText) {
    nb::SqliteDatabase db(kNback);
    nb::insertPlay(db, nb::ScoreRow{20260315, 1, 0, 2, 1, 60, 1, 20, 10, nb::Percent{500}, 5, 10, 0,
                                    0, 5, 10, 3});
    // The length is passed along with "a\0b" so that the text keeps its zero byte and what
    // follows; a plain literal would end after the a.
    const std::vector<std::string> hostile = {"1; delete from score", "' or 1 = 1 --",
                                              "x\"); drop table score; --", std::string("a\0b", 3),
                                              "?1", ""};
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        // Both places of ?1 take the same single value. It has to come back unchanged as v, which
        // shows that nothing was cut or interpreted, and it matches no day, so the count is 0 even
        // for the texts with "or 1 = 1".
        const auto t = db.executeQuery("select ?1 as v, count(*) as c from score where pday = ?1",
                                       {nb::DbValue(text)});
        ASSERT_TRUE(t.has_value());
        ASSERT_EQ(t->rows.size(), 1u);
        EXPECT_EQ(*t->rows.front().value("v"), nb::DbValue(text));
        EXPECT_EQ(t->rows.front().toInt("c"), 0);
    }
    // The one play stored at the start is still there, so none of the deletes or drops inside the
    // texts was carried out.
    EXPECT_EQ(nb::playCount(db), 1);
    // More values than the statement has places for is a mistake of the calling code, not a
    // failure of the file, so it is raised as std::logic_error.
    EXPECT_THROW(db.executeQuery("select 1", {nb::DbValue(int64_t{1})}), std::logic_error);
}

// A player's file from before the indexes: the first reader adds them, and every reader
// answers as on the packaged file that always had them.
TEST_F(SqliteDatabaseTest, ReadersAddTheirIndexesToAnOlderFileAndAnswerAlike) {
    // present() reports the names in this order, which lets its result be compared with the whole
    // list at once.
    const std::vector<std::string> indexes = {"score_day", "score_setting_day",
                                              "score_rank_ok_per", "score_rank_ok_cnt",
                                              "score_rank_combo"};
    // Spreads 60 plays over twenty days and two settings. (i * 7) % 21 takes just the values 0, 7
    // and 14, so the rankings contain many ties, where a different reading order could show. The
    // extra play is impossible twice over, with -5 seconds and 30 of 20 correct.
    const auto fill = [](nb::SqliteDatabase& db) {
        for (int i = 0; i < 60; ++i) {
            const int correct = (i * 7) % 21;
            nb::insertPlay(db, nb::ScoreRow{20260301 + i % 20, 1, i % 2, 2 + i % 2, 1, 30 + i,
                                            i % 3 == 0, 20, correct,
                                            nb::percentOf(correct, 20), correct / 2, 10, 0, 0,
                                            correct - correct / 2, 10, correct % 6});
        }
        // One play no game writes: left out alike.
        nb::insertPlay(db, nb::ScoreRow{20260305, 1, 0, 2, 1, -5, 0, 20, 30, nb::Percent{1500}, 0,
                                        0, 0, 0, 0, 0, 0});
    };
    // Joins what the readers return into one text, so that two files can be compared with a single
    // expectation. -1 stands for an absent value. The range from the 3rd to the 17th cuts off
    // stored days at both ends.
    const auto answers = [](nb::SqliteDatabase& db) {
        std::string out;
        const nb::PlaySetting setting{nb::PlayFormat::Number, 2, nb::Speed::Normal, 20};
        const nb::DayRange days{20260303, 20260317};
        const nb::PlayTotals totals = nb::readPlayTotals(db);
        out += std::to_string(totals.seconds.value_or(-1)) + "/" + std::to_string(totals.plays) +
               "/" + std::to_string(totals.days) + "/" + std::to_string(totals.impossible) + ";";
        out += std::to_string(nb::playSecondsOfDay(db, 20260305).value_or(-1)) + ";";
        for (const auto& d : nb::playSecondsByDay(db, days))
            out += std::to_string(d.day.value_or(-1)) + "=" + std::to_string(d.seconds.value_or(-1)) + ",";
        for (auto figure : {nb::DayFigure::BestPercent, nb::DayFigure::AverageCount})
            for (const auto& p : nb::dailyFigures(db, figure, setting, days))
                out += std::to_string(p.day.value_or(-1)) + "=" + nb::textForm(double(p.point.value_or(-1))) + ",";
        for (auto by : {nb::RankedBy::Percent, nb::RankedBy::Count, nb::RankedBy::Combo})
            for (const auto& r : nb::topTen(db, by, setting))
                out += (r.isNew ? "*" : "") + r.rank + ":" + r.score + "@" + r.day + ",";
        out += std::to_string(nb::impossiblePlayCount(db, setting, days));
        return out;
    };
    // Looks at the file through a read-only connection of its own. Going through the readers would
    // add the very indexes whose absence is to be shown.
    const auto present = [&](const fs::path& file) {
        std::vector<std::string> found;
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        for (const std::string& name : indexes) {
            sqlite3_stmt* st = nullptr;
            const std::string text = "select 1 from sqlite_master where type = 'index' and name = ?1";
            sqlite3_prepare_v2(raw, text.c_str(), -1, &st, nullptr);
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) found.push_back(name);
            // Has to happen in each round: sqlite3_close refuses to close a connection that still
            // has unfinalized statements.
            sqlite3_finalize(st);
        }
        sqlite3_close(raw);
        return found;
    };

    std::string packagedAnswers;
    {
        nb::SqliteDatabase db(kNback);
        fill(db);
        packagedAnswers = answers(db);
    }
    // The same plays in a file without the indexes, in a folder of its own.
    const fs::path older = root_ / "older";
    fs::create_directories(older);
    // From here on a new object for the same file name makes its working copy in the other folder,
    // so the first file with its indexes is left alone.
    install(older.string(), packagedDir_.string());
    {
        nb::SqliteDatabase db(kNback);
        std::vector<nb::BoundStatement> drops;
        for (const std::string& name : indexes) drops.emplace_back("drop index " + name);
        db.executeAtomically(drops);
        // Must hold before the readers run, or the comparison would be between two files that both
        // had their indexes from the start.
        ASSERT_TRUE(present(older / kNback).empty());
        fill(db);
        EXPECT_EQ(answers(db), packagedAnswers);
    }
    // Checked on the file after the object is gone: the readers have stored the indexes, not just
    // worked without them.
    EXPECT_EQ(present(older / kNback), indexes);
}

}  // namespace

// The totals are kept between visits, but never past a change of the file: another
// connection's insert, an update in place (same size), a deletion; a lock still fails as it
// would without them.
TEST_F(SqliteDatabaseTest, KeptTotalsFollowEveryChangeOfTheFileAndKeepItsFailures) {
    nb::SqliteDatabase db(kNback);
    // Only the day and the seconds vary, since these decide the totals checked here; the rest is
    // one possible play.
    const auto play = [](int32_t day, int32_t seconds) {
        return nb::ScoreRow{day, 1, 0, 2, 1, seconds, 0, 20, 10, nb::percentOf(10, 20), 3, 10,
                            0, 0, 5, 10, 2};
    };
    // Puts the totals in the order seconds, plays, days, impossible plays; "30/1/1/0" is one
    // possible play of 30 seconds. Absent seconds appear as -1.
    const auto figures = [&] {
        const nb::PlayTotals t = nb::readPlayTotals(db);
        return std::to_string(t.seconds.value_or(-1)) + "/" + std::to_string(t.plays) + "/" +
               std::to_string(t.days) + "/" + std::to_string(t.impossible);
    };
    nb::insertPlay(db, play(20260301, 30));
    EXPECT_EQ(figures(), "30/1/1/0");
    // Nothing has changed since the first call, so this one may use the kept totals and has to
    // give the same figures.
    EXPECT_EQ(figures(), "30/1/1/0");
    {
        nb::SqliteDatabase other(kNback);  // another screen or program on the same file
        nb::insertPlay(other, play(20260302, 40));
    }
    EXPECT_EQ(figures(), "70/2/2/0");
    // Plays this program stores are taken into the kept totals: a day already played, a new
    // day, and a play no game writes.
    nb::insertPlay(db, play(20260302, 5));
    EXPECT_EQ(figures(), "75/3/2/0");
    // A play of 0 seconds is possible: it counts as a play and opens a new day but adds no time.
    nb::insertPlay(db, play(20260303, 0));
    EXPECT_EQ(figures(), "75/4/3/0");
    // A negative time is not possible, so this row raises only the last figure; seconds, plays and
    // days stay as they were.
    nb::insertPlay(db, play(20260304, -7));
    EXPECT_EQ(figures(), "75/4/3/1");
    // Goes past the object. It removes the plays of the 3rd and 4th and the one of 5 seconds,
    // which leaves 30 + 40 = 70 seconds in two plays on two days.
    nbtest::rawSql(kNback, "delete from score where pday >= 20260303 or ptime = 5;");
    EXPECT_EQ(figures(), "70/2/2/0");
    nb::clearNewMarks(db);
    EXPECT_EQ(figures(), "70/2/2/0");
    // Taken to prove that the next update cannot be recognised by the size of the file; a check of
    // the size alone would go on returning 70 instead of 30 + 41 = 71.
    const auto size = fs::file_size(db.path);
    nbtest::rawSql(kNback, "update score set ptime = 41 where ptime = 40;");
    ASSERT_EQ(fs::file_size(db.path), size) << "the update was to keep the file's size";
    EXPECT_EQ(figures(), "71/2/2/0");
    // Turns a possible play into an impossible one in place: its time, its play and its day leave
    // the totals, and the last figure goes up by one.
    nbtest::rawSql(kNback, "update score set ptime = -1 where ptime = 41;");
    EXPECT_EQ(figures(), "30/1/1/1");
    {
        // The totals are known at this point and the file is unchanged, yet the call must fail as
        // Busy, just as a real read would.
        LockHolder holder(db.path, "BEGIN EXCLUSIVE");
        ASSERT_TRUE(holder.held());
        try {
            figures();
            ADD_FAILURE() << "kept totals hid another program's lock";
        } catch (const nb::SqliteException& e) {
            EXPECT_EQ(e.kind, nb::RecordFailure::Busy) << e.what();
        }
    }
    nbtest::rawSql(kNback, "delete from score;");
    // With no rows left the sum is absent again, shown as -1, while the counts are 0.
    EXPECT_EQ(figures(), "-1/0/0/0");
}
