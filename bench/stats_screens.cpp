// Start of the four statistics screens and the title on a score table of 100,000 plays over
// ten years (NBACK_BENCH_PLAYS sets another count): layout, directors, statements, filling the
// screen, each beside the store statements that screen's start runs. The graph is timed in its three-month range, and
// a press of its range button (statement, day walk, chart geometry and label texts) against
// the 16.7 ms of one frame at 60 Hz.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/dates.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/session.h"
#include "screens/graph/graph_screen.h"

namespace {

const nb::Date kFirstDay{2016, 1, 1};
const nb::Date kLastDay{2025, 12, 31};
// How many plays the history holds: NBACK_BENCH_PLAYS, else 100,000.
int historySize() {
    const char* v = std::getenv("NBACK_BENCH_PLAYS");
    const int n = v && *v ? std::atoi(v) : 0;
    return n > 0 ? n : 100000;
}

// Seven days in ten played, a few to sixty plays a day, the busiest setting 0/2/1/20.
void fillScores(int count) {
    std::mt19937 rnd(20160101);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
    std::geometric_distribution<int> playsOnDay(0.026);
    const int days = nb::Date::daysBetween(kFirstDay, kLastDay) + 1;
    std::vector<nb::ScoreRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int day = 0; int(rows.size()) < count; day = (day + 1) % days) {
        if (uni(0, 9) >= 7) continue;
        const int pday = kFirstDay.addDays(day).toYmdInt();
        const int plays = std::min(1 + playsOnDay(rnd), 60);
        for (int i = 0; i < plays && int(rows.size()) < count; ++i) {
            nb::ScoreRow r;
            r.playDay = pday;
            r.format = uni(0, 9) < 7 ? 0 : 1;
            r.n = std::min(1 + uni(0, 3) + uni(0, 2), 10);
            r.speed = uni(0, 9) < 6 ? 1 : 0;
            r.questions = uni(0, 9) < 6 ? 20 : 30;
            r.playSeconds = r.questions * 3;
            r.correct = uni(0, r.questions);
            r.correctRate.tenths = int(r.correct * 1000.0 / r.questions + 0.5);
            r.numberCorrect = r.numberJudged = r.positionCorrect = r.positionJudged = r.correct / 2;
            r.bestCombo = uni(0, r.correct);
            rows.push_back(r);
        }
    }
    nb::SqliteDatabase db(nb::kPlaysFile);
    nb::insertPlays(db, rows);
}

const nb::PlaySetting kSetting{nb::PlayFormat::Number, 2, nb::Speed::Normal, 20};

// The statements each screen's start runs, through the store as the screen runs them (each
// opens and closes its connection).
void graphStatements(nb::SqliteDatabase& db) {
    const nb::DayRange week{kLastDay.addDays(-6).toYmdInt(), kLastDay.toYmdInt()};
    const nb::DayRange threeMonths{kLastDay.addMonths(-3).toYmdInt(), kLastDay.toYmdInt()};
    benchmark::DoNotOptimize(nb::dailyFigures(db, nb::DayFigure::AveragePercent, kSetting, week));
    benchmark::DoNotOptimize(nb::impossiblePlayCount(db, kSetting, threeMonths));
}
void rankingStatements(nb::SqliteDatabase& db) {
    benchmark::DoNotOptimize(nb::topTen(db, nb::RankedBy::Percent, kSetting));
    benchmark::DoNotOptimize(nb::impossiblePlayCount(db, kSetting));
}
void calendarStatements(nb::SqliteDatabase& db) {
    const nb::DayRange days{20251124, 20260107};
    benchmark::DoNotOptimize(nb::playSecondsByDay(db, days));
    benchmark::DoNotOptimize(nb::impossiblePlayCount(db, days));
}
void totalsStatements(nb::SqliteDatabase& db) { benchmark::DoNotOptimize(nb::readPlayTotals(db)); }
void titleStatements(nb::SqliteDatabase& db) {
    benchmark::DoNotOptimize(nb::playSecondsOfDay(db, kLastDay.toYmdInt()));
    benchmark::DoNotOptimize(nb::readPlayTotals(db));
}

std::unique_ptr<nbtest::Harness> harness;

void prepareGlobals() {
    nb::session.format = nb::PlayFormat::Number;
    nb::session.n = 2;
    nb::session.speed = nb::Speed::Normal;
    nb::session.questionCount = 20;
    nb::session.playDate = kLastDay.toYmdInt();
    nb::session.flow = nb::Flow::Training;
    nb::session.calendarFrom = nb::CalendarFrom::Training;
}

void screenStart(benchmark::State& state, std::string scene, bool threeMonths) {
    for (auto _ : state) {
        harness->load(scene);
        if (threeMonths) {
            auto* d = dynamic_cast<nb::GraphScreen*>(harness->engine().screen());
            d->changeRange();  // month
            d->changeRange();  // three months
        }
        state.PauseTiming();
        harness->load(scene == "TitleScene" ? "SettingsScene" : "TitleScene");
        state.ResumeTiming();
    }
}

// The graph's three-month drawing alone: its statement, the day walk and the chart hand-over.
void graphThreeMonths(benchmark::State& state) {
    harness->load("GraphScene");
    auto* d = dynamic_cast<nb::GraphScreen*>(harness->engine().screen());
    for (auto _ : state)
        d->drawGraph(nb::GraphScreen::Measure::Average, nb::GraphScreen::Unit::Percent,
                     nb::GraphScreen::Range::ThreeMonths, nb::PlayFormat::Number, 2,
                     nb::Speed::Normal, 20);
    state.counters["points"] = double(d->points().size());
}

// One press of the range button: week, month, three months, week again, in turn.
void rangePress(benchmark::State& state) {
    harness->load("GraphScene");
    auto* d = dynamic_cast<nb::GraphScreen*>(harness->engine().screen());
    for (auto _ : state) {
        d->changeRange();
        harness->events();
    }
    state.counters["frame_ms"] = 1000.0 / 60;
}

void statements(benchmark::State& state, void (*run)(nb::SqliteDatabase&)) {
    nb::SqliteDatabase db(nb::kPlaysFile);
    for (auto _ : state) run(db);
}

// The totals' reading after a write: a play this program stored (the kept totals take it in),
// or a write they cannot follow (another program's, a batch): then every row is judged again.
void totalsAfterAWrite(benchmark::State& state, bool ownPlay) {
    nb::SqliteDatabase db(nb::kPlaysFile);
    const nb::ScoreRow play{kLastDay.toYmdInt(), 1, 0, 2, 1, 60, 0, 20, 10, nb::percentOf(10, 20),
                            3, 10, 0, 0, 5, 10, 2};
    benchmark::DoNotOptimize(nb::readPlayTotals(db));
    for (auto _ : state) {
        state.PauseTiming();
        if (ownPlay) nb::insertPlay(db, play);
        else nb::insertPlays(db, {play});
        state.ResumeTiming();
        benchmark::DoNotOptimize(nb::readPlayTotals(db));
    }
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    try {
        nbtest::HarnessOptions o;
        o.width = 540;
        o.height = 960;
        harness = std::make_unique<nbtest::Harness>(o);
        harness->clock().set(2025, 12, 31);
        nb::SqliteDatabase first(nb::kPlaysFile);  // the working copy from the packaged file
        if (!first.usable) throw std::runtime_error("no packaged nback.db");
        fillScores(historySize());
        prepareGlobals();

        benchmark::Initialize(&argc, argv);
        benchmark::AddCustomContext("plays", std::to_string(historySize()));
        const std::vector<std::pair<std::string, void (*)(nb::SqliteDatabase&)>> screens = {
            {"GraphScene", graphStatements},
            {"RankingScene", rankingStatements},
            {"CalendarScene", calendarStatements},
            {"TotalsScene", totalsStatements},
            {"TitleScene", titleStatements}};
        for (const auto& [scene, run] : screens) {
            benchmark::RegisterBenchmark((scene + "/start").c_str(), screenStart, scene, false)
                ->Unit(benchmark::kMillisecond);
            if (scene == "GraphScene")
                benchmark::RegisterBenchmark("Graph/start_then_three_months", screenStart, scene, true)
                    ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((scene + "/statements").c_str(), statements, run)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("TotalsScene/statements_after_storing_a_play", totalsAfterAWrite, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("TotalsScene/statements_after_another_write", totalsAfterAWrite, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Graph/three_month_display", graphThreeMonths)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Graph/range_press", rangePress)->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stats_screens: %s\n", e.what());
        status = 1;
    }
    harness.reset();
    return status;
}
