// The game's record statements over ten years of play (100,000 scores), each through the
// store as the screens call it: every statement opens and closes the file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "sqlite_bench_support.h"

namespace fs = std::filesystem;

namespace {

using namespace benchsupport;

// The setting players use most; the filtering statements are timed on it, their worst case.
const nb::PlaySetting kBusiest{nb::PlayFormat::Number, 2, nb::Speed::Normal, 20};

// Both ends belong to the history, which makes 3653 days with the leap days of 2016, 2020 and
// 2024. The last one stands for today in the statements below.
const nb::Date kFirstDay{2016, 1, 1};
const nb::Date kLastDay{2025, 12, 31};

// Ten years of scores: seven days in ten played, some days once, some a few dozen times.
// The last play is marked new.
void fillScores() {
    std::vector<nb::ScoreRow> rows;
    // The fixed seed makes runs on the same standard library fill the table alike, so their
    // timings can be compared.
    std::mt19937 random(20160101);
    // Draws an index by weight and returns the value at that index, so both lists must have the
    // same length. Weights are relative and need not add up to 1: those for n below sum to 100,
    // which gives n = 2 a share of 30 in 100.
    auto pick = [&](std::initializer_list<int> values, std::initializer_list<double> weights) {
        std::discrete_distribution<int> d(weights);
        return std::data(values)[d(random)];
    };
    const int days = nb::Date::daysBetween(kFirstDay, kLastDay) + 1;
    std::vector<double> keenness(static_cast<size_t>(days));
    std::bernoulli_distribution played(0.7);
    std::exponential_distribution<double> keen(1.0);
    // Each day gets a weight, not a number of plays. A day left at 0 is never drawn, and the
    // exponential spread makes a few days much busier than the rest. With about 2557 days played,
    // 100,000 draws come to some 39 plays on an average one.
    for (auto& k : keenness) k = played(random) ? keen(random) : 0.0;
    keenness.back() = 1.0;  // today has plays
    std::discrete_distribution<int> dayOf(keenness.begin(), keenness.end());
    constexpr int kRows = 100000;
    std::vector<int> playDays(kRows);
    for (auto& d : playDays) d = dayOf(random);
    std::sort(playDays.begin(), playDays.end());  // recorded in the order they were played

    for (int day : playDays) {
        const int pday = kFirstDay.addDays(day).toYmdInt();
        const int mode = pick({0, 1}, {0.7, 0.3});
        const int n = pick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {15, 30, 22, 12, 8, 5, 3, 2, 2, 1});
        const int speed = pick({0, 1}, {0.4, 0.6});
        const int questions = pick({20, 30, 40, 50}, {0.6, 0.2, 0.1, 0.1});
        const int correct = std::uniform_int_distribution<int>(0, questions)(random);
        nb::ScoreRow r;
        r.playDay = pday;
        r.format = mode;
        r.n = n;
        r.speed = speed;
        r.playSeconds = questions * 3;
        r.questions = questions;
        r.correct = correct;
        // Tenths of a percent, rounded to the nearest: 17 of 30 gives 566.67 + 0.5, cut to 567, or
        // 56.7%. The question count is at least 20, so the division is never by zero.
        r.correctRate.tenths = static_cast<int>(correct * 1000.0 / questions + 0.5);
        r.numberCorrect = r.numberJudged = r.soundCorrect = r.soundJudged = r.positionCorrect =
            r.positionJudged = correct / 2;
        // A run of right answers cannot be longer than the number of right answers, hence the
        // upper bound.
        r.bestCombo = std::uniform_int_distribution<int>(0, correct)(random);
        rows.push_back(r);
    }
    rows.back().isNew = 1;
    nb::SqliteDatabase db(nb::kPlaysFile);
    nb::insertPlays(db, rows);
}

// One timed read: the name becomes part of the benchmark's name, and the result of run becomes its
// rows counter.
struct Statement {
    std::string name;
    std::function<size_t(nb::SqliteDatabase&)> run;  // the rows it returned
};

// The lambdas outlive this call, so they hold today and year by value.
std::vector<Statement> statements() {
    const int today = kLastDay.toYmdInt();
    // Going back 364 days gives 365 with both ends counted: 20250101 to 20251231.
    const nb::DayRange year{kLastDay.addDays(-364).toYmdInt(), today};
    // Not every entry yields a list to measure. The time of one day counts as 1 or 0, the totals
    // as a fixed 1, and the left-out entries report the number of plays they counted.
    std::vector<Statement> list = {
        {"s1_today_time", [=](nb::SqliteDatabase& db) { return size_t(bool(nb::playSecondsOfDay(db, today))); }},
        {"s2_totals", [](nb::SqliteDatabase& db) { nb::readPlayTotals(db); return size_t{1}; }},
        {"s6_daily_time_year", [=](nb::SqliteDatabase& db) { return nb::playSecondsByDay(db, year).size(); }},
        {"s6_left_out_year", [=](nb::SqliteDatabase& db) { return size_t(nb::impossiblePlayCount(db, year)); }},
    };
    const std::pair<const char*, nb::DayFigure> points[] = {
        {"s7_max_ok_per_year", nb::DayFigure::BestPercent},
        {"s7_max_ok_cnt_year", nb::DayFigure::BestCount},
        {"s7_avg_ok_per_year", nb::DayFigure::AveragePercent},
        {"s7_avg_ok_cnt_year", nb::DayFigure::AverageCount},
    };
    // The figure is copied under its own name because C++17 does not allow a structured binding to
    // be captured directly.
    for (const auto& [name, figure] : points)
        list.push_back({name, [=, figure = figure](nb::SqliteDatabase& db) {
                            return nb::dailyFigures(db, figure, kBusiest, year).size();
                        }});
    const std::pair<const char*, nb::RankedBy> ranks[] = {
        {"s8_rank_ok_per", nb::RankedBy::Percent},
        {"s8_rank_ok_cnt", nb::RankedBy::Count},
        {"s8_rank_combo", nb::RankedBy::Combo},
    };
    for (const auto& [name, by] : ranks)
        list.push_back({name, [by = by](nb::SqliteDatabase& db) { return nb::topTen(db, by, kBusiest).size(); }});
    list.push_back({"s8_left_out_setting",
                    [](nb::SqliteDatabase& db) { return size_t(nb::impossiblePlayCount(db, kBusiest)); }});
    return list;
}

// The database object is made once, outside the timed loop, so its construction is not part of the
// result. The reads leave the table as it is, so the row count of the last pass holds for all of
// them.
void throughStore(benchmark::State& state, const Statement& s) {
    nb::SqliteDatabase db(nb::kPlaysFile);
    size_t rows = 0;
    for (auto _ : state) rows = s.run(db);
    state.counters["rows"] = static_cast<double>(rows);
}

// Nothing is restored between passes, so each insert leaves the table one row longer. The library
// may also call this several times while it settles on an iteration count, which adds rows beyond
// the reported iterations.
void writeThroughStore(benchmark::State& state, std::function<void(nb::SqliteDatabase&)> write) {
    nb::SqliteDatabase db(nb::kPlaysFile);
    for (auto _ : state) write(db);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the first database is opened, as it sets the data folder and the packaged
    // files the store works with.
    const fs::path dataDir = installBenchServices();
    if (dataDir.empty()) return 1;

    int status = 0;
    try {
        const nb::SqliteDatabase first(nb::kPlaysFile);  // copies the packaged file
        if (!first.usable) throw std::runtime_error("no packaged nback.db");
        fillScores();

        benchmark::Initialize(&argc, argv);
        static const std::vector<Statement> list = statements();
        for (const auto& s : list)
            benchmark::RegisterBenchmark((s.name + "/store").c_str(), throughStore, s)
                ->Unit(benchmark::kMicrosecond);
        // The two writes every finished game makes; last, as they change the table.
        nb::ScoreRow play{kLastDay.toYmdInt(), 0, 0, 2, 1, 60, 1, 20, 14, nb::Percent{700},
                          7, 10, 7, 10, 7, 10, 5};
        benchmark::RegisterBenchmark("s9_clear_new/store", writeThroughStore,
                                     [](nb::SqliteDatabase& db) { nb::clearNewMarks(db); })
            ->Unit(benchmark::kMicrosecond);
        // The play is held by value and is the same on every pass: 14 right of 20, stored as 700
        // tenths.
        benchmark::RegisterBenchmark("s10_insert/store", writeThroughStore,
                                     [play](nb::SqliteDatabase& db) { nb::insertPlay(db, play); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        // Failures in the setup end up here instead of leaving main, so the temporary folder is
        // still removed below.
        std::fprintf(stderr, "bench_statements: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    // With an error code passed in, a folder that cannot be removed raises no exception and leaves
    // the status unchanged. The database objects made in the try block are already gone by now.
    fs::remove_all(dataDir, ec);
    return status;
}
