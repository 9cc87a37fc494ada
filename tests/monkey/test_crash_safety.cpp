// A child process plays and stores plays in a loop while this test kills it with SIGKILL at
// random moments, hundreds of times, on one data folder. The moments follow the child's own
// reports and pace, so they fall among the plays on a fast machine and a loaded one alike. After every kill both record files
// must pass integrity_check and hold every play the child had reported stored, and the
// preferences file must read back whole with every key it had before; at the end every row
// must be whole.
//
// NBACK_CRASH_KILLS changes the number of kills; NBACK_QUICK=1 (the quick test loop) makes
// it a few dozen.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "raw_records.h"
#include "platform/dates.h"
#include "platform/services.h"
#include "records/record_journal.h"
#include "state/pref_keys.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// How long a child takes to come up and to store a play is its own: a loaded or sanitized
// build is many times slower. Kills are timed by what the child reports, not by the clock.
struct KillPlan {
    int stores = 0;     // plays the child must report stored first
    double delayMs = 0;  // then this long
};

struct ChildRun {
    bool ready = false;
    bool planReached = false;  // the child reported the stores the plan waits for
    int stored = 0;            // plays the child reported stored
    int status = 0;
    double firstStoreMs = -1;       // from "ready" to the first report
    std::vector<double> cyclesMs;   // between two reports
};

// The child's lines as they come, each with when it was read. A wait ends at the child's end
// or after a silence far longer than any store takes.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    std::optional<std::string> next() {
        const auto silence = std::chrono::seconds(120);
        auto deadline = Clock::now() + silence;
        for (;;) {
            const size_t eol = buffer_.find('\n');
            if (eol != std::string::npos) {
                std::string line = buffer_.substr(0, eol);
                buffer_.erase(0, eol + 1);
                return line;
            }
            if (Clock::now() >= deadline) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) continue;
            char chunk[256];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
            deadline = Clock::now() + silence;
        }
    }
    std::string rest() {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(fd_, chunk, sizeof chunk)) > 0) buffer_.append(chunk, static_cast<size_t>(n));
        return std::move(buffer_);
    }

private:
    int fd_;
    std::string buffer_;
};

int countLines(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1))
        ++n;
    return n;
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

ChildRun runAndKill(const std::string& dataDir, const std::string& errLog, unsigned seed,
                    const KillPlan& plan) {
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        const int err = ::open(errLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) ::dup2(err, 2);
        ::close(fds[0]);
        const std::string s = std::to_string(seed);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(NBACK_CRASH_CHILD, "nback_crash_child", dataDir.c_str(), s.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    LineReader lines(fds[0]);
    while (!run.ready) {
        const auto l = lines.next();
        if (!l) break;
        run.ready = *l == "ready";
    }
    if (run.ready) {
        const auto ready = Clock::now();
        auto last = ready;
        while (run.stored < plan.stores) {
            const auto l = lines.next();
            if (!l) break;
            if (*l != "stored") continue;
            ++run.stored;
            if (run.stored == 1) run.firstStoreMs = msSince(ready);
            else run.cyclesMs.push_back(msSince(last));
            last = Clock::now();
        }
        run.planReached = run.stored >= plan.stores;
        if (run.planReached)
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(plan.delayMs * 1000)));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    run.stored += countLines(lines.rest(), "stored");
    ::close(fds[0]);
    return run;
}

// The child's pace as last seen: the median of its recent times.
class Pace {
public:
    void add(const ChildRun& run) {
        if (run.firstStoreMs >= 0) keep(firstStore_, run.firstStoreMs);
        for (double c : run.cyclesMs) keep(cycle_, c);
    }
    std::optional<double> firstStoreMs() const { return median(firstStore_); }
    std::optional<double> cycleMs() const { return median(cycle_); }

private:
    static void keep(std::deque<double>& d, double v) {
        d.push_back(v);
        if (d.size() > 25) d.pop_front();
    }
    static std::optional<double> median(std::deque<double> d) {
        if (d.empty()) return std::nullopt;
        std::nth_element(d.begin(), d.begin() + d.size() / 2, d.end());
        return d[d.size() / 2];
    }
    std::deque<double> firstStore_, cycle_;
};

int toInt(const std::optional<std::string>& v) { return v ? std::stoi(*v) : -99999; }

int killCount() {
    const char* kills = std::getenv("NBACK_CRASH_KILLS");
    if (kills && std::atoi(kills) > 0) return std::atoi(kills);
    const char* quick = std::getenv("NBACK_QUICK");
    return quick && std::string(quick) == "1" ? 40 : 300;
}

// Reads the preferences file as text: every line a known key with a sound value. The keys
// found go into keys; the first fault found is the answer, empty when there is none.
std::string readPrefsFile(const std::string& path, std::set<std::string>& keys) {
    std::ifstream prefs(path, std::ios::binary);
    if (!prefs.good()) return "cannot open " + path;
    const std::set<std::string> known(std::begin(nb::keys::kAll), std::end(nb::keys::kAll));
    const std::string text(std::istreambuf_iterator<char>(prefs), {});
    if (!text.empty() && text.back() != '\n')
        return "the last line is cut: '" + text.substr(text.rfind('\n') + 1) + "'";
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) return "broken line '" + line + "'";
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (!known.count(key)) return "unknown key in '" + line + "'";
        keys.insert(key);
        if (key.find("_flg") != std::string::npos && value != "1" && value != "0")
            return "a switch neither on nor off: '" + line + "'";
        if (key == nb::keys::kLastPlayDate && !nb::Date::parseSlash(value))
            return "no date: '" + line + "'";
    }
    return {};
}

}  // namespace

TEST(CrashSafety, KilledAtRandomMomentsLosesNoStoredPlay) {
    const int kills = killCount();
    const fs::path root = fs::temp_directory_path() / ("nback-crash-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    const std::string data = (root / "data").string();
    const std::string errLog = (root / "child.log").string();
    const std::string score = data + "/nback.db", master = data + "/nBackMaster.db";

    std::mt19937 rng(8128);
    Pace pace;
    long reported = 0;
    int survived = 0, duringPlays = 0, prefsChecked = 0;
    std::set<std::string> prefsKeys;  // keys are never removed, so none may go missing
    for (int k = 0; k < kills; ++k) {
        // Early kills land in the first copy of the working copies. Later ones land at a
        // random moment of a play (its run, its store, the screens between), after the child
        // reported one to three plays stored; every fourth before its first store. The
        // moment is a share of the child's own pace, so a slow machine moves no kill out of
        // the plays.
        const unsigned seed = static_cast<unsigned>(rng());
        const unsigned stores = rng() % 3;
        const double share = (rng() % 1000) / 1000.0;
        KillPlan plan{0, k * 7.0};
        if (k >= 10 && k % 4 == 0 && pace.firstStoreMs()) {
            plan = {0, share * *pace.firstStoreMs()};
        } else if (k >= 10) {
            plan.stores = 1 + static_cast<int>(stores);
            plan.delayMs = share * pace.cycleMs().value_or(pace.firstStoreMs().value_or(0));
        }
        const ChildRun run = runAndKill(data, errLog, seed, plan);
        ASSERT_TRUE(run.ready) << "the child never came up, see " << errLog;
        ASSERT_TRUE(run.planReached) << "the child stopped storing plays before kill " << k
                                     << " (" << run.stored << " of " << plan.stores << "), see " << errLog;
        ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
            << "the child ended by itself (status " << run.status << "), see " << errLog;
        pace.add(run);
        reported += run.stored;
        if (run.stored > 0) ++duringPlays;
        if (fs::exists(data + "/prefs.ini")) {
            std::set<std::string> keys;
            const std::string fault = readPrefsFile(data + "/prefs.ini", keys);
            ASSERT_EQ(fault, "") << "preferences after kill " << k;
            for (const auto& key : prefsKeys)
                ASSERT_TRUE(keys.count(key)) << "key " << key << " lost at kill " << k;
            prefsKeys = keys;
            ++prefsChecked;
        }
        if (!fs::exists(score)) continue;  // killed before the first play reached storing
        ASSERT_EQ(nbtest::integrity(score), "ok") << "after kill " << k;
        if (fs::exists(master)) {
            ASSERT_EQ(nbtest::integrity(master), "ok") << "after kill " << k;
        }
        // Every play reported stored is in the file; at most one more per kill was stored
        // in the moment between the insert and the report.
        const long long rows = nbtest::rowCount(score, "score");
        ASSERT_GE(rows, reported) << "a stored play was lost at kill " << k;
        ASSERT_LE(rows, reported + k + 1) << "more rows than plays at kill " << k;
        ++survived;
    }

    // Every row whole: no NULL, every value within what a play can produce.
    long rowsChecked = 0;
    auto plays = nbtest::rawColumns(score, "score",
                                    "pday, fc, mode, n, speed, ptime, new, quiz_num_all, "
                                    "ok_cnt, ok_per, num_ok, num, sound_ok, sound, posi_ok, posi, "
                                    "combo");
    ASSERT_EQ(plays.error, "");
    ASSERT_GE(static_cast<long>(plays.rows.size()), reported);
    for (auto& r : plays.rows) {
        for (auto& v : r) ASSERT_TRUE(v.has_value()) << "a NULL in a score row";
        ASSERT_TRUE(nb::Date::parseYmd(*r[0]).has_value()) << *r[0];
        EXPECT_TRUE(toInt(r[1]) == 1 || toInt(r[1]) == 2);
        EXPECT_TRUE(toInt(r[2]) == 0 || toInt(r[2]) == 1);
        EXPECT_TRUE(toInt(r[3]) >= 1 && toInt(r[3]) <= 10);
        EXPECT_TRUE(toInt(r[4]) >= 0 && toInt(r[4]) <= 2);
        EXPECT_GE(toInt(r[5]), 0);
        EXPECT_EQ(toInt(r[6]), toInt(r[1]) == 1 ? 1 : 0);
        EXPECT_TRUE(toInt(r[7]) >= 1 && toInt(r[8]) >= 0 && toInt(r[8]) <= toInt(r[7]));
        const double per = std::stod(*r[9]);
        EXPECT_TRUE(per >= 0 && per <= 100) << *r[9];
        EXPECT_LE(toInt(r[10]), toInt(r[11]));
        EXPECT_LE(toInt(r[12]), toInt(r[13]));
        EXPECT_LE(toInt(r[14]), toInt(r[15]));
        EXPECT_LE(toInt(r[16]), toInt(r[7]));
        ++rowsChecked;
    }
    auto levels = nbtest::rawColumns(master, "challenge_master",
                                     "MODE, LEVEL, N, QUIZNUM, SPEED, OKLINE, CLEAR");
    ASSERT_EQ(levels.error, "");
    EXPECT_EQ(levels.rows.size(), 40u);
    for (auto& r : levels.rows) {
        const int level = toInt(r[1]);
        EXPECT_EQ(toInt(r[2]), (level + 1) / 2);
        EXPECT_EQ(toInt(r[3]), 20);
        EXPECT_EQ(toInt(r[4]), level % 2 ? 1 : 0);
        EXPECT_EQ(toInt(r[5]), 16);
        EXPECT_TRUE(toInt(r[6]) == 0 || toInt(r[6]) == 1);
        ++rowsChecked;
    }
    auto release = nbtest::rawColumns(master, "release_master",
                                      "MODE, RELEASE_KBN, RELEASE_VALUE, RELEASE, LEVEL");
    ASSERT_EQ(release.error, "");
    EXPECT_EQ(release.rows.size(), 20u);
    for (auto& r : release.rows) {
        EXPECT_EQ(toInt(r[1]), 0);
        EXPECT_EQ(toInt(r[4]), toInt(r[2]) == 1 ? 0 : 2 * (toInt(r[2]) - 1));
        EXPECT_TRUE(toInt(r[3]) == 0 || toInt(r[3]) == 1);
        if (toInt(r[4]) == 0) {
            EXPECT_EQ(toInt(r[3]), 1);
        }
        ++rowsChecked;
    }

    // Reading the file back is the next start: it also clears what the last kill left.
    EXPECT_GT(prefsChecked, kills / 2);
    auto back = nb::makeIniPrefs(data + "/prefs.ini");
    EXPECT_GE(back->getInt(nb::keys::kStreakDays), 1);
    EXPECT_EQ(back->getInt(nb::keys::kSetupRemembered), 0);  // the setup screen never ran
    EXPECT_GE(prefsKeys.size(), 7u);

    // Nothing half-written is left beside the records.
    std::set<std::string> expected = {"nback.db", "nBackMaster.db", "prefs.ini",
                                      "nback.db-journal", "nBackMaster.db-journal"};
    // A step marker the last kill left is the next start's to finish.
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_TRUE(expected.count(e.path().filename().string()) ||
                    nb::journal::isMarkerName(e.path().filename().string()))
            << "left behind: " << e.path().filename();

    std::cout << "crash safety: " << kills << " kills, " << survived
              << " checked after the kill with intact files, " << prefsChecked
              << " with whole preferences, " << duringPlays
              << " while plays were stored, " << reported << " plays reported stored, "
              << plays.rows.size() << " score rows, " << rowsChecked << " rows checked whole\n";
    fs::remove_all(root);
}
