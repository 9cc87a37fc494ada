// How punctually the play's events land on frames. A whole play of the real play screen runs
// offscreen; a probe component on the scene notes, per event kind (tile shown, judge, cycle
// end), the delay between the moment the event was due and the end of the frame that
// performed it, next to the frame interval itself, and the play's total length against the
// nominal 4.5 s + (N + questions) x cycle. "Due" is measured twice:
// - on the generator's own clock: the cycle's start plus the event's offset, where a cycle
//   starts at the start of the frame that ends the lead-in (that frame counts whole) or at
//   the end of the frame that ended the cycle before (the next cycle counts from the next
//   frame on);
// - on the nominal schedule: lead-in + k cycles + the event's offset. The difference between
//   the two is the drift the frame-granular cycle starts pile up over the play.
//
// Paced/<speed>: 300 questions, frames of exactly 1/60 s fed to the engine as fast as the
// machine runs them (the wall time per frame is reported as the frame's work).
// Realtime/0: frames paced by the wall clock at 60 a second, each given its measured length,
// on a shorter play, so the delays include real frame jitter. AppLoop/0: the same play on the
// app's own frame loop (Qt's animation timing: vsync, or its 60 Hz pace where there is none),
// with the window drawing. Their length: --realtime_questions=N (default 10).
//
// Google Benchmark reports the counters; the distributions are printed after each run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQuickView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "screens/play/play_screen.h"
#include "state/session.h"

namespace {

int g_realtimeQuestions = 10;

class QuietLog : public nb::LogSink {
public:
    void write(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

struct Delays {
    std::vector<double> own, nominal;  // on the generator's clock, on the nominal schedule
    std::vector<double> frame;         // length of the frame that performed the event
};

struct Sample {
    Delays tile, judge, cycleEnd;
    std::vector<double> frame;
    double total = 0;
    double nominal = 0;
    bool ended = false;
};

// Stepped by the engine every frame after the play screen's model, so it sees each frame's
// result.
class Probe {
public:
    explicit Probe(Sample& s) : s_(s) {}
    void frame(float dt) {
        auto* play = dynamic_cast<nb::PlayScreen*>(nb::Engine::instance().screen());
        if (!play || s_.ended) return;
        if (!gen_) gen_ = &play->cycle();
        t_ += dt;
        dt_ = dt;
        s_.frame.push_back(dt);
        const nb::TrialCycle& g = *gen_;
        const double lead = g.leadIn, cycle = g.cycleLength;
        if (!inCycles_ && g.elapsed > g.leadIn) {
            inCycles_ = true;
            origin_ = t_ - dt;  // the frame that ends the lead-in counts whole
        }
        if (g.rules().trialsShown() != shown_) {
            shown_ = g.rules().trialsShown();
            note(s_.tile, origin_ + g.tileDelay, lead + (shown_ - 1) * cycle + g.tileDelay);
        }
        if (g.judged && !judged_)
            note(s_.judge, origin_ + g.answerDeadline,
                 lead + (shown_ - 1) * cycle + g.answerDeadline);
        if (!g.tileShown && displayed_) {
            note(s_.cycleEnd, origin_ + cycle, lead + shown_ * cycle);
            origin_ = t_;  // the next cycle counts from the next frame on
        }
        judged_ = g.judged;
        displayed_ = g.tileShown;
        if (g.ended) {
            s_.ended = true;
            s_.total = g.playTime;
            s_.nominal = lead + (g.rules().n() + g.rules().questionCount()) * cycle;
        }
    }

private:
    void note(Delays& d, double ownDue, double nominalDue) {
        d.own.push_back(t_ - ownDue);
        d.nominal.push_back(t_ - nominalDue);
        d.frame.push_back(dt_);
    }

    Sample& s_;
    const nb::TrialCycle* gen_ = nullptr;
    double t_ = 0;
    double dt_ = 0;
    double origin_ = 0;  // start of the current cycle on the generator's clock
    bool inCycles_ = false;
    int shown_ = 0;
    bool judged_ = false;
    bool displayed_ = false;
};

struct Stats {
    double min = 0, median = 0, p95 = 0, max = 0, mean = 0;
};

Stats stats(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / v.size();
    return s;
}

// An event lands on the first frame after it was due when 0 < delay <= that frame's length.
// The game's clocks are float sums, so a due moment that falls exactly on a frame end is
// allowed 0.1 ms either way.
double firstFrameShare(const std::vector<double>& delays, const std::vector<double>& frames) {
    if (delays.empty()) return 0;
    size_t n = 0;
    for (size_t i = 0; i < delays.size(); ++i)
        if (delays[i] > -1e-4 && delays[i] <= frames[i] + 1e-4) ++n;
    return double(n) / delays.size();
}

void report(benchmark::State& state, const char* label, int speed, const Sample& s,
            const std::vector<double>& frameWork) {
    const Stats f = stats(s.frame);
    std::printf("\n%s speed %d: %zu frames, frame interval ms min %.3f median %.3f p95 %.3f max %.3f\n",
                label, speed, s.frame.size(), f.min * 1e3, f.median * 1e3, f.p95 * 1e3, f.max * 1e3);
    if (!frameWork.empty()) {
        const Stats w = stats(frameWork);
        std::printf("  frame work (wall) ms median %.3f p95 %.3f max %.3f\n", w.median * 1e3,
                    w.p95 * 1e3, w.max * 1e3);
        state.counters["work_p95_ms"] = w.p95 * 1e3;
    }
    struct Kind {
        const char* name;
        const char* key;
        const Delays* d;
    };
    for (const Kind k : {Kind{"tile shown", "tile", &s.tile}, Kind{"judge", "judge", &s.judge},
                         Kind{"cycle end", "end", &s.cycleEnd}}) {
        struct Clock {
            const char* name;
            const char* key;
            const std::vector<double>* v;
        };
        for (const Clock c : {Clock{"own clock", "own", &k.d->own},
                              Clock{"nominal", "nom", &k.d->nominal}}) {
            const Stats d = stats(*c.v);
            std::printf("  %-10s %-9s n=%zu delay ms min %.3f median %.3f p95 %.3f max %.3f; on the first frame after due: %.1f%%\n",
                        k.name, c.name, c.v->size(), d.min * 1e3, d.median * 1e3, d.p95 * 1e3,
                        d.max * 1e3, 100 * firstFrameShare(*c.v, k.d->frame));
            state.counters[std::string(k.key) + "_" + c.key + "_max_ms"] = d.max * 1e3;
        }
    }
    std::printf("  play length %.3f s, nominal %.3f s, difference %+.3f s (%+.1f median frames)\n",
                s.total, s.nominal, s.total - s.nominal,
                f.median > 0 ? (s.total - s.nominal) / f.median : 0.0);
    state.counters["frame_ms"] = f.median * 1e3;
    state.counters["length_diff_s"] = s.total - s.nominal;
}

struct PlayApp {
    explicit PlayApp(bool loop) {
        dir.setAutoRemove(true);
        nb::Services svc;
        svc.log = log;
        svc.dataDir = dir.path().toStdString();
        nb::AppOptions o;
        o.lang = "en";
        o.mute = true;
        o.softwareRendering = true;
        o.frameLoop = loop;
        o.width = 540;
        o.height = 960;
        app = std::make_unique<nb::App>(o, svc);
        app->show();
    }
    QTemporaryDir dir{QDir::tempPath() + "/nback-bench-XXXXXX"};
    std::shared_ptr<QuietLog> log = std::make_shared<QuietLog>();
    std::unique_ptr<nb::App> app;
};

void prepare(int speed, int questions, Sample& sample) {
    nb::session.format = nb::PlayFormat::Number;
    nb::session.n = 2;
    nb::session.questionCount = questions;
    nb::session.speed = nb::speedFrom(speed);
    nb::session.flow = nb::Flow::Training;
    nb::session.switches = {.sound = false, .comboPopup = true, .okCounter = true, .questionCounter = true};
    auto probe = std::make_shared<Probe>(sample);
    nb::Engine::instance().onEveryFrame([probe](float dt) { probe->frame(dt); });
}

void Paced(benchmark::State& state) {
    const int speed = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PlayApp p(false);
        Sample sample;
        std::vector<double> work;
        prepare(speed, 300, sample);
        p.app->start("PlayScene");
        QElapsedTimer wall;
        while (!sample.ended) {
            wall.restart();
            nb::Engine::instance().frame(1.0f / 60.0f);
            p.app->window()->update();
            QCoreApplication::processEvents();
            work.push_back(wall.nsecsElapsed() / 1e9);
        }
        report(state, "paced 60 fps", speed, sample, work);
    }
}

// Frames paced by the wall clock at 60 a second (offscreen windows have no vsync), each
// given its measured length, as the app's loop does.
void Realtime(benchmark::State& state) {
    const int speed = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PlayApp p(false);
        Sample sample;
        prepare(speed, g_realtimeQuestions, sample);
        p.app->start("PlayScene");
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::nanoseconds(16666667);
        auto next = clock::now() + period;
        auto last = clock::now();
        while (!sample.ended) {
            std::this_thread::sleep_until(next);
            next += period;
            const auto now = clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            nb::Engine::instance().frame(dt);
            p.app->window()->update();
            QCoreApplication::processEvents();
        }
        report(state, "real 60 fps loop", speed, sample, {});
    }
}

// The app's own loop paces the frames and measures each one.
void AppLoop(benchmark::State& state) {
    const int speed = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PlayApp p(true);
        Sample sample;
        prepare(speed, g_realtimeQuestions, sample);
        p.app->start("PlayScene");
        while (!sample.ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        report(state, "app frame loop", speed, sample, {});
    }
}

// The bare operation: an engine frame on the empty title layout.
void EmptyFrame(benchmark::State& state) {
    PlayApp p(false);
    p.app->start("TitleScene");
    for (auto _ : state) {
        nb::Engine::instance().frame(1.0f / 60.0f);
        QCoreApplication::processEvents();
    }
}

BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(Paced)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Realtime)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(AppLoop)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const char* flag = "--realtime_questions=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            g_realtimeQuestions = std::max(1, std::atoi(argv[i] + std::strlen(flag)));
        else
            rest.push_back(argv[i]);
    }
    int n = static_cast<int>(rest.size());
    QGuiApplication app(n, rest.data());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
