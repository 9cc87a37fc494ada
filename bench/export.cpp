// The play-history export over 100,000 stored plays: exportPlayHistory (read through the
// access layer, CSV made, file written and renamed) beside the bare read of the same rows
// on an open connection. Names: export/whole and export/bare_read.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/services.h"
#include "sqlite_bench_support.h"
#include "platform/dates.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "export/play_history_export.h"

namespace fs = std::filesystem;

namespace {

using namespace benchsupport;

constexpr int kPlays = 100000;

// Plays with varied values: a few a day over the years, both formats, all speeds.
void fillPlays() {
    std::vector<nb::ScoreRow> rows;
    rows.reserve(kPlays);
    for (int i = 0; i < kPlays; ++i)
        rows.push_back({nb::Date{2016, 1, 1}.addDays(i / 30).toYmdInt(), 1 + i % 2, i % 2,
                        1 + i % 10, i % 3, 60 + i % 600, 0, 20 + i % 50, i % 20,
                        nb::Percent{i % 1000}, i % 10, 10, i % 7, 10, i % 9, 10, i % 15});
    nb::SqliteDatabase db(nb::kPlaysFile);
    nb::insertPlays(db, rows);
}

void exportWhole(benchmark::State& state, std::string target) {
    size_t plays = 0;
    for (auto _ : state) plays = nb::exportPlayHistory(target);
    state.counters["plays"] = static_cast<double>(plays);
    state.counters["bytes"] = static_cast<double>(fs::file_size(target));
}

void bareRead(benchmark::State& state, sqlite3* db) {
    const std::string text = nb::kPlayHistoryQuery;
    size_t rows = 0;
    for (auto _ : state) {
        rows = readAllRows(db, text);
    }
    state.counters["plays"] = static_cast<double>(rows);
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
        check(sqlite3_open_v2(first.path.c_str(), &open, SQLITE_OPEN_READWRITE, nullptr), open,
              "open");
        fillPlays();

        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark("export/whole", exportWhole, (dataDir / "plays.csv").string())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("export/bare_read", bareRead, open)
            ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_export: %s\n", e.what());
        status = 1;
    }
    sqlite3_close(open);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return status;
}
