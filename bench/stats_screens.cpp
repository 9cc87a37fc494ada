// Start of the four statistics screens on a score table of 100,000 plays over ten years
// (layout, directors, statements, filling the screen), each beside the statements that
// screen runs, bare on an open connection. The graph is timed in its three-month range, and
// a press of its range button (statement, day walk, chart geometry and label texts) against
// the 16.7 ms of one frame at 60 Hz.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/dates.h"
#include "records/sqlite_database.h"
#include "state/session.h"
#include "screens/graph/graph_screen.h"

namespace {

const nb::Date kFirstDay{2016, 1, 1};
const nb::Date kLastDay{2025, 12, 31};
std::string num(int v) { return std::to_string(v); }

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Seven days in ten played, a few to sixty plays a day, the busiest setting 0/2/1/20.
void fillScores(const std::string& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* ins = nullptr;
    check(sqlite3_prepare_v2(db,
                             "insert into score(pday,fc,mode,n,speed,ptime,new,quiz_num_all,"
                             "ok_cnt,ok_per,num_ok,num,sound_ok,sound,posi_ok,posi,combo) "
                             "values (?,0,?,?,?,?,0,?,?,?,?,?,0,0,?,?,?)",
                             -1, &ins, nullptr),
          db, "prepare");
    std::mt19937 rnd(20160101);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
    std::geometric_distribution<int> playsOnDay(0.026);
    const int days = nb::Date::daysBetween(kFirstDay, kLastDay) + 1;
    int rows = 0;
    for (int day = 0; rows < 100000; day = (day + 1) % days) {
        if (uni(0, 9) >= 7) continue;
        const int pday = kFirstDay.addDays(day).toYmdInt();
        const int plays = std::min(1 + playsOnDay(rnd), 60);
        for (int i = 0; i < plays && rows < 100000; ++i, ++rows) {
            const int mode = uni(0, 9) < 7 ? 0 : 1;
            const int n = std::min(1 + uni(0, 3) + uni(0, 2), 10);
            const int speed = uni(0, 9) < 6 ? 1 : 0;
            const int quiz = uni(0, 9) < 6 ? 20 : 30;
            const int ok = uni(0, quiz);
            const int v[] = {pday, mode, n, speed, quiz * 3, quiz, ok};
            for (int c = 0; c < 7; ++c) sqlite3_bind_int(ins, c + 1, v[c]);
            sqlite3_bind_double(ins, 8, int(ok * 1000.0 / quiz + 0.5) / 10.0);
            for (int c = 9; c <= 12; ++c) sqlite3_bind_int(ins, c, ok / 2);
            sqlite3_bind_int(ins, 13, uni(0, ok));
            check(sqlite3_step(ins), db, "insert");
            sqlite3_reset(ins);
        }
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

const std::string kSetting = " and mode = 0 and n = 2 and speed = 1 and quiz_num_all = 20";

std::vector<std::string> graphStatements() {
    const nb::Date from = kLastDay.addMonths(-3);
    return {"SELECT pday ,avg(ok_per) as point from score where pday >= " + num(from.toYmdInt()) +
            " and pday <= " + num(kLastDay.toYmdInt()) + kSetting + " GROUP by pday ORDER by pday; "};
}
std::vector<std::string> rankingStatements() {
    return {"SELECT new, RANK() OVER(ORDER BY ok_per  DESC) Rank, ok_per as Score, pday FROM score "
            "where  mode = 0 and n = 2 and speed = 1 and quiz_num_all = 20 LIMIT 10; "};
}
std::vector<std::string> calendarStatements() {
    return {"SELECT pday,sum(ptime) from score WHERE pday >= 20251124 and pday <= 20260107 "
            "GROUP by pday ORDER by pday; "};
}
std::vector<std::string> totalsStatements() {
    return {"select sum(ptime) as sum_ptime from score;",
            "select sum(quiz_num_all) as quiz_num_sum from score;",
            "select count(*) as play_num from score;",
            "select count(DISTINCT pday) as day_cnt from score;"};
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
        harness->load("TitleScene");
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

void bare(benchmark::State& state, sqlite3* db, std::vector<std::string> texts) {
    for (auto _ : state) {
        for (const std::string& text : texts) {
            sqlite3_stmt* st = nullptr;
            check(sqlite3_prepare_v2(db, text.data(), int(text.size()), &st, nullptr), db, "prepare");
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
            check(sqlite3_finalize(st), db, "finalize");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    sqlite3* open = nullptr;
    try {
        nbtest::HarnessOptions o;
        o.width = 540;
        o.height = 960;
        harness = std::make_unique<nbtest::Harness>(o);
        harness->clock().set(2025, 12, 31);
        nb::SqliteDatabase first("nback.db");  // the working copy from the packaged file
        if (!first.usable) throw std::runtime_error("no packaged nback.db");
        fillScores(first.path);
        check(sqlite3_open_v2(first.path.c_str(), &open, SQLITE_OPEN_READWRITE, nullptr), open,
              "open");
        prepareGlobals();

        benchmark::Initialize(&argc, argv);
        const std::vector<std::pair<std::string, std::vector<std::string>>> screens = {
            {"GraphScene", graphStatements()},
            {"RankingScene", rankingStatements()},
            {"CalendarScene", calendarStatements()},
            {"TotalsScene", totalsStatements()}};
        for (const auto& [scene, texts] : screens) {
            benchmark::RegisterBenchmark((scene + "/start").c_str(), screenStart, scene, false)
                ->Unit(benchmark::kMillisecond);
            if (scene == "GraphScene")
                benchmark::RegisterBenchmark("Graph/start_then_three_months", screenStart, scene, true)
                    ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((scene + "/bare").c_str(), bare, open, texts)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("Graph/three_month_display", graphThreeMonths)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Graph/range_press", rangePress)->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stats_screens: %s\n", e.what());
        status = 1;
    }
    sqlite3_close(open);
    harness.reset();
    return status;
}
