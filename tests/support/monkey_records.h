#pragma once
// Reads the record files straight through sqlite3, read-only, beside the game's own access
// layer: a check must not prepare working copies or share the code it checks.

#include <optional>
#include <string>
#include <vector>

namespace nbtest {

struct RawTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;  // NULL reads absent
    std::string error;                                          // empty on success
};

// One statement on the file at path, opened read-only unless writable; the error text on
// any failure.
RawTable rawQuery(const std::string& path, const std::string& sql, bool writable = false);

// "ok" when PRAGMA integrity_check passes, else what it reported (or the open error). The
// file is opened writable, as the game opens it, so a journal left by a killed process is
// rolled back first.
std::string integrity(const std::string& path);

// count(*) of a table; -1 when the file or the table cannot be read.
long long rowCount(const std::string& path, const std::string& table);

}  // namespace nbtest
