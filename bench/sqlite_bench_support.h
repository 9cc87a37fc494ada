#pragma once
// What the record benchmarks share: a quiet log, SQLite return checks, the bare read of a
// statement on an open connection, and a data folder with the packaged files.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/services.h"

namespace benchsupport {

class DropLog : public nb::LogSink {
public:
    void write(const std::string&) override {}
};

inline void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Runs text on db and reads every value of every row the way the access layer does;
// the number of rows.
inline size_t readAllRows(sqlite3* db, const std::string& text) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, text.data(), static_cast<int>(text.size()), &statement, nullptr),
          db, "prepare");
    size_t rows = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_FLOAT)
                benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
            else
                benchmark::DoNotOptimize(sqlite3_column_int(statement, c));
        }
        ++rows;
    }
    check(sqlite3_finalize(statement), db, "finalize");
    return rows;
}

// A fresh temporary data folder, installed with the packaged files of this build; empty
// when none could be made.
inline std::filesystem::path installBenchServices() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nb-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    nb::Services services;
    services.log = std::make_shared<DropLog>();
    services.dataDir = pattern;
    services.packagedDir = std::string(NBACK_GEN_DIR) + "/data";
    nb::Services::install(services);
    return pattern;
}

}  // namespace benchsupport
