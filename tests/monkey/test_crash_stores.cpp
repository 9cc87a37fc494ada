// A child stores plays and deletes every record in a loop, on one fixed day, while this test
// kills it with SIGKILL at random moments, hundreds of times, on one data folder. Each step
// spans files that share no transaction (a play's row and its preference keys and levels;
// both databases and the preferences of a deletion), so a kill may leave one half done; the
// next start must then finish it and say so. After every kill, before and after that start:
// - a half state is only ever one that a step marker in the folder names;
// - after the start there is none, no marker is left, and the player was told if there was;
// - "no half state": no rows <=> no streak, no play day, no cleared level, no unlocked N;
//   rows => the streak and the day of today's play, and the last row's setting remembered;
//   every challenge row at its OK line has its level cleared.
//
// The kill delays are drawn from the child's own measured pace (the time a step takes on this
// machine now), so kills land within the first few steps however fast or loaded it is.
// NBACK_STORE_KILLS changes the number of kills; NBACK_QUICK=1 makes it a few dozen.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "file_bytes.h"
#include "raw_records.h"
#include "records/record_journal.h"
#include "state/pref_keys.h"

namespace fs = std::filesystem;

namespace {

int killCount() {
    const char* kills = std::getenv("NBACK_STORE_KILLS");
    if (kills && std::atoi(kills) > 0) return std::atoi(kills);
    const char* quick = std::getenv("NBACK_QUICK");
    return quick && std::string(quick) == "1" ? 60 : 200;
}

std::map<std::string, std::string> prefsOf(const fs::path& file) {
    std::map<std::string, std::string> out;
    const std::string text = nbtest::readBytes(file);
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        const std::string line = text.substr(from, to - from);
        from = to + 1;
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

bool hasMarker(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (nb::journal::isMarkerName(e.path().filename().string())) return true;
    return false;
}

// The first half state found, empty when the folder is whole.
std::string halfState(const fs::path& dir) {
    const std::string score = (dir / "nback.db").string(), master = (dir / "nBackMaster.db").string();
    if (!fs::exists(score)) return {};  // killed before the first store
    // Opened writable first, as the game does: a journal a kill left is rolled back.
    if (nbtest::integrity(score) != "ok") return "nback.db damaged";
    if (fs::exists(master) && nbtest::integrity(master) != "ok") return "nBackMaster.db damaged";
    auto prefs = prefsOf(dir / "prefs.ini");
    const auto key = [&](const char* k) { return prefs.count(k) ? prefs[k] : std::string("<none>"); };
    auto rows = nbtest::rawColumns(score, "score", "fc, mode, n, speed, quiz_num_all, ok_cnt");
    if (!rows.error.empty()) return rows.error;
    auto cleared = nbtest::rawColumns(master, "challenge_master", "MODE, LEVEL", "CLEAR = 1");
    auto unlocked = nbtest::rawColumns(master, "release_master", "count(*)", "RELEASE = 1 and LEVEL <> 0", "");
    if (!cleared.error.empty() || !unlocked.error.empty()) return cleared.error + unlocked.error;
    const std::string streak = key(nb::keys::kStreakDays), day = key(nb::keys::kLastPlayDate);
    if (rows.rows.empty()) {
        if (streak != "<none>" && streak != "0") return "no plays but a streak of " + streak;
        if (day != "<none>" && !day.empty()) return "no plays but a play day " + day;
        if (!cleared.rows.empty()) return "no plays but cleared levels";
        if (*unlocked.rows[0][0] != "0") return "no plays but unlocked N";
        return {};
    }
    if (streak != "1") return "plays today but a streak of " + streak;
    if (day != "2026/03/15") return "plays today but the play day " + day;
    const auto& last = rows.rows.back();
    const std::string setting = *last[1] + " " + std::to_string(std::stoi(*last[2]) - 1) + " " +
                                *last[3] + " " + *last[4];
    const std::string remembered = key(nb::keys::kLastFormat) + " " + key(nb::keys::kLastNIndex) +
                                   " " + key(nb::keys::kLastSpeed) + " " +
                                   key(nb::keys::kLastQuestionCount);
    if (setting != remembered) return "last play " + setting + " but remembered " + remembered;
    std::set<std::pair<std::string, int>> levels;
    for (const auto& r : cleared.rows) levels.insert({*r[0], std::stoi(*r[1])});
    for (const auto& r : rows.rows)
        if (*r[0] == "2" && std::stoi(*r[5]) >= 16 && !levels.count({*r[1], 2 * std::stoi(*r[2]) - 1}))
            return "a cleared challenge play's level is not cleared";
    return {};
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // its standard output
    int in = -1;   // its standard input
    std::string lines;
};

Child startChild(const std::string& data, const std::string& errLog, unsigned seed) {
    Child c;
    int out[2], in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0) return c;
    c.pid = ::fork();
    if (c.pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(in[0], 0);
        const int err = ::open(errLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) ::dup2(err, 2);
        ::close(out[0]);
        ::close(in[1]);
        const std::string s = std::to_string(seed);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(NBACK_CRASH_CHILD, "nback_crash_child", data.c_str(), s.c_str(), "stores", nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    c.out = out[0];
    c.in = in[1];
    return c;
}

// Reads until `count` lines `line` came, the child ended, or a generous bound passed.
bool readUntil(Child& c, const std::string& line, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto seen = [&] {
        int n = 0;
        for (size_t at = c.lines.find(line + "\n"); at != std::string::npos;
             at = c.lines.find(line + "\n", at + 1))
            ++n;
        return n;
    };
    while (seen() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{c.out, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) continue;
        char chunk[512];
        const ssize_t n = ::read(c.out, chunk, sizeof chunk);
        if (n <= 0) return false;
        c.lines.append(chunk, static_cast<size_t>(n));
    }
    return seen() >= count;
}

int steps(const std::string& lines) {
    int n = 0;
    for (size_t at = lines.find("step\n"); at != std::string::npos; at = lines.find("step\n", at + 1)) ++n;
    return n;
}

// Kills the child and reads what it printed until then.
int killChild(Child& c) {
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(c.out, chunk, sizeof chunk)) > 0) c.lines.append(chunk, static_cast<size_t>(n));
    ::close(c.out);
    ::close(c.in);
    return status;
}

}  // namespace

TEST(CrashStores, AKillInTheMiddleOfAStoreOrADeletionIsFinishedByTheNextStart) {
    const int kills = killCount();
    const fs::path root = fs::temp_directory_path() / ("nback-crash-stores-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    const fs::path data = root / "data";
    const std::string errLog = (root / "child.log").string();
    std::mt19937 rng(4711);

    // The pace: one unkilled run of a few steps, then every run's own steps and time.
    double stepSeconds = 0;
    {
        Child c = startChild(data.string(), errLog, 1);
        ASSERT_TRUE(readUntil(c, "ready", 1)) << "the child never came up, see " << errLog;
        const auto go = std::chrono::steady_clock::now();
        ASSERT_EQ(::write(c.in, "g", 1), 1);
        ASSERT_TRUE(readUntil(c, "step", 12)) << "see " << errLog;
        stepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - go).count() / 12;
        killChild(c);
    }
    double measuredSeconds = 0;
    long measuredSteps = 0;
    int halfStates = 0, told = 0, markersLeft = 0;
    long totalSteps = 0;
    for (int k = 0; k < kills; ++k) {
        const std::string before = halfState(data);
        const bool marker = hasMarker(data);
        markersLeft += marker;
        if (!before.empty()) {
            ++halfStates;
            ASSERT_TRUE(marker) << "a half state no marker names, after kill " << k << ": " << before;
        }
        Child c = startChild(data.string(), errLog, static_cast<unsigned>(rng()));
        ASSERT_TRUE(readUntil(c, "ready", 1)) << "the child never came up, see " << errLog;
        // The start is done and the child waits: nothing writes while the folder is checked.
        const std::string after = halfState(data);
        ASSERT_EQ(after, "") << "after the start that followed kill " << k << " (before it: '" << before << "')";
        ASSERT_FALSE(hasMarker(data)) << "a marker outlived the start after kill " << k;
        const bool said = c.lines.find("told\n") != std::string::npos;
        told += said;
        if (!before.empty()) {
            ASSERT_TRUE(said) << "the start finished '" << before << "' without telling, kill " << k;
        }

        // Within the first two steps, at a moment drawn uniformly over them.
        std::uniform_real_distribution<double> at(0, 2 * stepSeconds);
        const auto delay = std::chrono::duration<double>(at(rng));
        const auto go = std::chrono::steady_clock::now();
        ASSERT_EQ(::write(c.in, "g", 1), 1);
        std::this_thread::sleep_for(delay);
        const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - go).count();
        const int status = killChild(c);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (status " << status << "), see " << errLog;
        const int done = steps(c.lines);
        totalSteps += done;
        measuredSeconds += ran;
        measuredSteps += done;
        if (measuredSteps >= 10) stepSeconds = measuredSeconds / measuredSteps;
    }
    // The last kill's state too.
    {
        const std::string before = halfState(data);
        if (!before.empty()) {
            ++halfStates;
            ASSERT_TRUE(hasMarker(data)) << before;
        }
        Child c = startChild(data.string(), errLog, 2);
        ASSERT_TRUE(readUntil(c, "ready", 1));
        EXPECT_EQ(halfState(data), "");
        EXPECT_FALSE(hasMarker(data));
        killChild(c);
    }
    std::cout << "crash stores: " << kills << " kills, " << totalSteps << " steps done, "
              << halfStates << " half states left by a kill and finished by the next start, "
              << markersLeft << " markers left by a kill, " << told << " starts told the player, "
              << "a step took " << stepSeconds * 1000 << " ms\n";
    fs::remove_all(root);
}
