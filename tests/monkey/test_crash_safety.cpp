// A child process plays and stores plays in a loop while this test kills it with SIGKILL at
// random moments, hundreds of times, on one data folder. After every kill both record files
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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "monkey_records.h"
#include "platform/dates.h"
#include "platform/services.h"
#include "records/record_journal.h"
#include "state/pref_keys.h"

namespace fs = std::filesystem;

namespace {

struct ChildRun {
    bool ready = false;
    int stored = 0;         // plays the child reported stored
    int status = 0;
};

// Reads the child's lines until "ready" (true) or its end / a long silence (false).
bool readUntilReady(int fd, ChildRun& run, std::string& buffer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) continue;
        char chunk[256];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
        if (buffer.find("ready\n") != std::string::npos) return run.ready = true;
    }
    return false;
}

void drain(int fd, std::string& buffer) {
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) buffer.append(chunk, static_cast<size_t>(n));
}

int countLines(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1))
        ++n;
    return n;
}

ChildRun runAndKill(const std::string& dataDir, const std::string& errLog, unsigned seed,
                    int killAfterMs) {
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
    std::string out;
    if (readUntilReady(fds[0], run, out))
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    drain(fds[0], out);
    ::close(fds[0]);
    run.stored = countLines(out, "stored");
    return run;
}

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
    long reported = 0;
    int survived = 0, duringPlays = 0, prefsChecked = 0;
    std::set<std::string> prefsKeys;  // keys are never removed, so none may go missing
    for (int k = 0; k < kills; ++k) {
        // Early kills land in the first copy of the working copies; later ones in play.
        const int delay = k < 10 ? k * 7 : static_cast<int>(rng() % 500);
        const ChildRun run = runAndKill(data, errLog, static_cast<unsigned>(rng()), delay);
        ASSERT_TRUE(run.ready) << "the child never came up, see " << errLog;
        ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
            << "the child ended by itself (status " << run.status << "), see " << errLog;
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
    EXPECT_GT(duringPlays, kills / 2) << "most kills should land while plays are stored";

    // Every row whole: no NULL, every value within what a play can produce.
    long rowsChecked = 0;
    auto plays = nbtest::rawQuery(score,
                                  "select pday, fc, mode, n, speed, ptime, new, quiz_num_all, "
                                  "ok_cnt, ok_per, num_ok, num, sound_ok, sound, posi_ok, posi, "
                                  "combo from score");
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
    auto levels = nbtest::rawQuery(master, "select MODE, LEVEL, N, QUIZNUM, SPEED, OKLINE, CLEAR "
                                           "from challenge_master");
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
    auto release = nbtest::rawQuery(master, "select MODE, RELEASE_KBN, RELEASE_VALUE, RELEASE, "
                                            "LEVEL from release_master");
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
