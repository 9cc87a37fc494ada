// The game's record statements over ten years of play (100,000 scores): each through
// SqliteDatabase, which opens and closes the file every time, beside the same statement on a
// connection that stays open. Names pair up as <statement>/access and <statement>/bare.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "platform/services.h"
#include "sqlite_bench_support.h"
#include "records/sqlite_database.h"

namespace fs = std::filesystem;

namespace {

using namespace benchsupport;

std::string num(int v) {
    return std::to_string(v);
}

struct Setting {
    int mode, n, speed, questions;
};

// The setting players use most; the filtering statements are timed on it, their worst case.
const Setting kBusiest{0, 2, 1, 20};
const nb::Date kFirstDay{2016, 1, 1};
const nb::Date kLastDay{2025, 12, 31};

// Ten years of scores: seven days in ten played, some days once, some a few dozen times.
void fillScores(const std::string& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "insert into score(pday,fc,mode,n,speed,ptime,new,quiz_num_all,"
                             "ok_cnt,ok_per,num_ok,num,sound_ok,sound,posi_ok,posi,combo) "
                             "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                             -1, &insert, nullptr),
          db, "prepare");

    std::mt19937 random(20160101);
    auto pick = [&](std::initializer_list<int> values, std::initializer_list<double> weights) {
        std::discrete_distribution<int> d(weights);
        return std::data(values)[d(random)];
    };
    const int days = nb::Date::daysBetween(kFirstDay, kLastDay) + 1;
    std::vector<double> keenness(static_cast<size_t>(days));
    std::bernoulli_distribution played(0.7);
    std::exponential_distribution<double> keen(1.0);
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
        const double rate = static_cast<int>(correct * 1000.0 / questions + 0.5) / 10.0;
        const int values[] = {pday, 0, mode, n, speed, questions * 3, 0, questions, correct};
        for (int c = 0; c < 9; ++c) sqlite3_bind_int(insert, c + 1, values[c]);
        sqlite3_bind_double(insert, 10, rate);
        for (int c = 11; c <= 16; ++c) sqlite3_bind_int(insert, c, correct / 2);
        sqlite3_bind_int(insert, 17, std::uniform_int_distribution<int>(0, correct)(random));
        check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "update score set new = 1 where rowid = (select max(rowid) from score)",
                       nullptr, nullptr, nullptr),
          db, "mark new");
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

struct Statement {
    std::string name, text;
};

std::vector<Statement> statements() {
    const int today = kLastDay.toYmdInt();
    const int yearAgo = kLastDay.addDays(-364).toYmdInt();
    const std::string setting =
        " and mode = " + num(kBusiest.mode) + " and n = " + num(kBusiest.n) +
        " and speed = " + num(kBusiest.speed) + " and quiz_num_all = " + num(kBusiest.questions);
    std::vector<Statement> list = {
        {"s1_today_time",
         "select sum(ptime) as now_sum_ptime from score where pday = " + num(today) + ";"},
        {"s2_total_time", "select sum(ptime) as sum_ptime from score;"},
        {"s3_day_count", "select count(DISTINCT pday) as day_cnt from score;"},
        {"s4_question_sum", "select sum(quiz_num_all) as quiz_num_sum from score;"},
        {"s5_play_count", "select count(*) as play_num from score;"},
        {"s6_daily_time_year", "SELECT pday,sum(ptime) from score WHERE pday >= " + num(yearAgo) +
                                   " and pday <= " + num(today) + " GROUP by pday ORDER by pday; "},
    };
    const std::pair<const char*, const char*> points[] = {
        {"s7_max_ok_per_year", "SELECT pday ,max(ok_per) as point from score where pday >= "},
        {"s7_max_ok_cnt_year", "SELECT pday ,max(ok_cnt) as point from score where pday >= "},
        {"s7_avg_ok_per_year", "SELECT pday ,avg(ok_per) as point from score where pday >= "},
        {"s7_avg_ok_cnt_year", "SELECT pday ,avg(ok_cnt) as point from score where pday >= "},
    };
    for (const auto& [name, head] : points)
        list.push_back({name, head + num(yearAgo) + " and pday <= " + num(today) + setting +
                                  " GROUP by pday ORDER by pday; "});
    const std::pair<const char*, const char*> ranks[] = {
        {"s8_rank_ok_per", "RANK() OVER(ORDER BY ok_per  DESC) Rank, ok_per as Score,"},
        {"s8_rank_ok_cnt", "RANK() OVER(ORDER BY ok_cnt  DESC) Rank, ok_cnt as Score,"},
        {"s8_rank_combo", "RANK() OVER(ORDER BY combo  DESC) Rank, combo as Score,"},
    };
    for (const auto& [name, rankBy] : ranks)
        list.push_back({name, std::string("SELECT new, ") + rankBy +
                                  " pday FROM score where  mode = " + num(kBusiest.mode) +
                                  " and n = " + num(kBusiest.n) +
                                  " and speed = " + num(kBusiest.speed) +
                                  " and quiz_num_all = " + num(kBusiest.questions) +
                                  " LIMIT 10; "});
    return list;
}

void throughAccessLayer(benchmark::State& state, const std::string& text) {
    nb::SqliteDatabase db("nback.db");
    size_t rows = 0;
    for (auto _ : state) {
        auto table = db.executeQuery(text);
        if (!table) {
            state.SkipWithError("the working copy is unusable");
            return;
        }
        rows = table->rows.size();
        benchmark::DoNotOptimize(table);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void writeThroughAccessLayer(benchmark::State& state, const std::string& text) {
    nb::SqliteDatabase db("nback.db");
    for (auto _ : state) db.executeNonQuery(text);
}

// The same statement on a connection kept open, reading every value the same way.
void onOpenConnection(benchmark::State& state, sqlite3* db, const std::string& text) {
    size_t rows = 0;
    for (auto _ : state) {
        rows = readAllRows(db, text);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path dataDir = installBenchServices();
    if (dataDir.empty()) return 1;

    int status = 0;
    sqlite3* open = nullptr;
    try {
        const nb::SqliteDatabase first("nback.db");  // copies the packaged file
        if (!first.usable) throw std::runtime_error("no packaged nback.db");
        fillScores(first.path);
        check(sqlite3_open_v2(first.path.c_str(), &open, SQLITE_OPEN_READWRITE, nullptr), open,
              "open");

        benchmark::Initialize(&argc, argv);
        for (const auto& s : statements()) {
            benchmark::RegisterBenchmark((s.name + "/access").c_str(), throughAccessLayer, s.text)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((s.name + "/bare").c_str(), onOpenConnection, open, s.text)
                ->Unit(benchmark::kMicrosecond);
        }
        // The two writes every finished game makes; last, as they change the table.
        const std::string insert =
            "insert into score(pday,fc,mode,n,speed,ptime,new,quiz_num_all ,ok_cnt,ok_per,"
            "num_ok,num,sound_ok,sound,posi_ok,posi,combo) values (" +
            num(kLastDay.toYmdInt()) + ",0,0,2,1,60,1,20,14,70,7,10,7,10,7,10,5)";
        const Statement writes[] = {{"s9_clear_new", "update score set new = 0;"},
                                    {"s10_insert", insert}};
        for (const auto& s : writes) {
            benchmark::RegisterBenchmark((s.name + "/access").c_str(), writeThroughAccessLayer,
                                         s.text)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((s.name + "/bare").c_str(), onOpenConnection, open, s.text)
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_statements: %s\n", e.what());
        status = 1;
    }
    sqlite3_close(open);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return status;
}
