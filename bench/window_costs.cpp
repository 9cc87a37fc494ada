// What the game's window costs beside the two bare anchor windows (bench/anchors/), each
// measured in a process of its own:
// - Start/*: from the start of the process to its first frame on screen, and the resident
//   memory then: the game's title against a bare Qt Quick + Controls window
//   (anchor_controls_window). The game runs as child_game_window (bench/children/), a program
//   with the game's libraries only, on a data folder kept across the starts: first_visit
//   rewrites prefs.ini before each start, so each is the day's first visit (the title renews
//   the free challenge entry and writes prefs.ini); returning_visit leaves the folder as the
//   previous start left it, a later visit the same day (nothing is written). Each game start
//   alternates with a start of the bare window, whose medians and the ratios are reported
//   beside the game's.
// - Idle/*: frames drawn and CPU time per second, the game's title (a streak blinking) and a
//   play of 300 questions, run side by side with a bare window whose one text blinks by a
//   QML animation (anchor_blinking_window). The CPU time is read from /proc/<pid>/stat over
//   a fixed interval after a warm-up.
// The children draw on the platform given by QT_QPA_PLATFORM (offscreen unless set; under
// Xvfb: QT_QPA_PLATFORM=xcb DISPLAY=:N); both inherit QSG_RHI_BACKEND, so with
// QSG_RHI_BACKEND=opengl the game too draws with OpenGL. --idle_seconds=S sets the measured
// interval (default 10), --start_runs=R the starts per program (default 15, the median is
// reported).

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "anchors/anchor_support.h"
#include "children/game_child_support.h"
#include "app/app.h"
#include "state/session.h"

namespace {

double g_idleSeconds = 10;
int g_startRuns = 15;
constexpr double kWarmup = 3;
std::string g_self;

std::string besideSelf(const std::string& name) {
    const size_t slash = g_self.rfind('/');
    return (slash == std::string::npos ? std::string() : g_self.substr(0, slash + 1)) + name;
}

struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

Child spawn(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    return Child{pid, fdopen(fds[0], "r")};
}

std::string readLine(Child& c) {
    char buf[256] = {0};
    if (!c.out || !std::fgets(buf, sizeof buf, c.out)) return {};
    return buf;
}

int finish(Child& c) {
    if (c.out) std::fclose(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return status;
}

// utime + stime of a process, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One start: seconds from the spawn to the first-frame line, and the resident MiB it reports;
// false when no such line came.
bool startOnce(const std::vector<std::string>& args, double& seconds, double& mib) {
    const auto t0 = std::chrono::steady_clock::now();
    Child c = spawn(args);
    const std::string line = readLine(c);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    finish(c);
    long kib = 0;
    if (std::sscanf(line.c_str(), "first-frame rss_kib=%ld", &kib) != 1) return false;
    mib = kib / 1024.0;
    return true;
}

// Start: process start to the first frame, and the resident memory at that moment. Given a
// bare anchor, each start alternates with one of the anchor's, so both meet the same load of
// the machine, and the ratios compare medians of the same stretch of time.
void start(benchmark::State& state, std::vector<std::string> args, std::vector<std::string> bare) {
    args.push_back("--first-frame");
    if (!bare.empty()) bare.push_back("--first-frame");
    for (auto _ : state) {
        std::vector<double> seconds, mib, bareSeconds, bareMib;
        for (int i = 0; i < g_startRuns; ++i) {
            double s = 0, m = 0;
            if (!startOnce(args, s, m)) {
                state.SkipWithError(("no first frame from " + args[0]).c_str());
                return;
            }
            seconds.push_back(s);
            mib.push_back(m);
            if (bare.empty()) continue;
            if (!startOnce(bare, s, m)) {
                state.SkipWithError(("no first frame from " + bare[0]).c_str());
                return;
            }
            bareSeconds.push_back(s);
            bareMib.push_back(m);
        }
        state.SetIterationTime(median(seconds));
        state.counters["first_frame_ms"] = median(seconds) * 1e3;
        state.counters["rss_mib"] = median(mib);
        if (bare.empty()) continue;
        state.counters["bare_first_frame_ms"] = median(bareSeconds) * 1e3;
        state.counters["bare_rss_mib"] = median(bareMib);
        state.counters["time_ratio"] = median(seconds) / median(bareSeconds);
        state.counters["rss_ratio"] = median(mib) / median(bareMib);
    }
}

// Idle: the game's child and the blinking anchor side by side, CPU read over the same interval.
void idle(benchmark::State& state, std::string gameChild) {
    const std::string seconds = "--seconds=" + std::to_string(kWarmup + g_idleSeconds);
    const std::string warmup = "--warmup=" + std::to_string(kWarmup);
    for (auto _ : state) {
        Child game = spawn({g_self, "--child=" + gameChild, seconds, warmup});
        Child bare = spawn({besideSelf("anchor_blinking_window"), seconds, warmup});
        std::this_thread::sleep_for(std::chrono::duration<double>(kWarmup));
        const double g0 = cpuSeconds(game.pid), b0 = cpuSeconds(bare.pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(g_idleSeconds));
        const double g1 = cpuSeconds(game.pid), b1 = cpuSeconds(bare.pid);
        int gameFrames = 0, bareFrames = 0;
        double span = g_idleSeconds;
        std::sscanf(readLine(game).c_str(), "frames %d seconds %lf", &gameFrames, &span);
        std::sscanf(readLine(bare).c_str(), "frames %d seconds %lf", &bareFrames, &span);
        finish(game);
        finish(bare);
        state.SetIterationTime(g_idleSeconds);
        const double gameCpu = (g1 - g0) / g_idleSeconds * 100, bareCpu = (b1 - b0) / g_idleSeconds * 100;
        state.counters["game_cpu_pct"] = gameCpu;
        state.counters["bare_cpu_pct"] = bareCpu;
        state.counters["cpu_ratio"] = bareCpu > 0 ? gameCpu / bareCpu : 0;
        state.counters["game_fps"] = gameFrames / span;
        state.counters["bare_fps"] = bareFrames / span;
    }
}

// The game's children: the app as main.cpp builds it (window icon included), on a fresh
// data folder.
int runChild(const std::string& kind, int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("nback-bench");
    QGuiApplication::setWindowIcon(QIcon(":/images/AppIcon.svg"));
    const anchor::Options o = anchor::parse(argc, argv);
    // --data=DIR: a folder kept across starts, as a returning player's; else a fresh one.
    QTemporaryDir fresh(QDir::tempPath() + "/nback-bench-XXXXXX");
    QString dataDir = fresh.path();
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--data=", 7) == 0) dataDir = QString::fromLocal8Bit(argv[i] + 7);
    gamechild::writeTodaysStreak(dataDir, false);
    nb::AppOptions ao = gamechild::appOptions(dataDir);
    nb::App a(ao);
    std::string scene = "TitleScene";
    if (kind == "play") {
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 2;
        nb::session.questionCount = 300;
        nb::session.speed = nb::Speed::Normal;
        nb::session.flow = nb::Flow::Training;
        scene = "PlayScene";
    }
    anchor::report(a.window(), o);
    a.show();
    a.start(scene);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    g_self = argv[0];
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0) return runChild(argv[i] + 8, argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle_seconds=", 15) == 0) g_idleSeconds = std::max(1.0, std::atof(argv[i] + 15));
        else if (std::strncmp(argv[i], "--start_runs=", 13) == 0) g_startRuns = std::max(1, std::atoi(argv[i] + 13));
        else rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    const std::vector<std::string> bareControls{besideSelf("anchor_controls_window")};
    benchmark::RegisterBenchmark("Start/bare_controls_window", start, bareControls,
                                 std::vector<std::string>{})
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    QTemporaryDir kept(QDir::tempPath() + "/nback-bench-XXXXXX");
    for (const char* visit : {"first", "returning"})
        benchmark::RegisterBenchmark(("Start/game_title_" + std::string(visit) + "_visit").c_str(), start,
                                     std::vector<std::string>{besideSelf("child_game_window"),
                                                              "--data=" + kept.path().toStdString(),
                                                              "--visit=" + std::string(visit)},
                                     bareControls)
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Idle/title_beside_bare_blinking_window", idle, "title")
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("Idle/play_beside_bare_blinking_window", idle, "play")
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
