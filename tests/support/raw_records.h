#pragma once
// The one place of the tests that holds SQL text. The tests store and read plays through the
// game's store (records/store.h); what the store has no function for (a damaged file on
// purpose, a check that reads a file beside the game's own access layer, a count the game never
// reads) is written here.

#include <optional>
#include <string>
#include <vector>

#include "records/sqlite_database.h"

namespace nbtest {

// Any statement on the working copy of `dbName`, through the game's access layer: its
// failures raise as the game's do. For files a test damages or shapes on purpose.
std::optional<nb::DataTable> rawSql(const std::string& dbName, const std::string& sql);
// The first column of the first row as text; "" without one.
std::string rawText(const std::string& dbName, const std::string& sql);

// A score row with any values, each an SQL literal ("20260314", "1e308", "'NaN'", "NULL"):
// rows no finished play writes. Columns left out stay NULL.
void insertRawPlay(const std::vector<std::pair<std::string, std::string>>& literals);

// A row of only a day and its play seconds (the title's and calendar's figures).
void addDayPlay(int day, long long seconds);
// Levels 1..level of a format cleared, and N values 1..upTo of a format unlocked, as clearing
// challenge levels would leave them.
void clearLevelsUpTo(int format, int level);
void unlockNsUpTo(int format, int upTo);

// Every row of a table, in the table's order.
std::vector<nb::DataRow> tableRows(const std::string& dbName, const std::string& table);
// CLEAR of a level, RELEASE of an N value (RELEASE_KBN 0); -999 when there is none.
int levelClear(int format, int level);
int nRelease(int format, int value);
// sum(CLEAR) over every level; sum(RELEASE) over the unlocks of level 0 or of the others.
int clearSum();
int releaseSum(bool startLevels);
// Columns of the play `rowid` set to SQL literals.
void setPlayColumns(long long rowid,
                    const std::vector<std::pair<std::string, std::string>>& literals);

// A file that refuses a change: a trigger before `event` ("insert", "update", "delete") on
// `table` aborts with `message`.
void refuseChanges(const std::string& dbName, const std::string& event, const std::string& table,
                   const std::string& message = "refused");
// The levels of a format above `level` taken out: a shorter ladder.
void dropLevelsAbove(int format, int level);
// Every unlock row of a format taken out.
void dropUnlocksOf(int format);
// One column of a level (of every format) set to an SQL literal.
void setLevelColumn(int level, const std::string& column, const std::string& literal);
// The play records replaced by a view of two plays (20260315: 40 s, 20260101: 10 s) whose play
// time cannot be computed for 20260101: a statement over that day fails, one over today reads.
void playsAsAViewFailingOnOneDay();

// Sets one column of the plays of a day to an SQL literal ("NULL", "2", "'x'").
void setPlayColumn(int day, const std::string& column, const std::string& literal);

// count(*) of the rows of a table of `dbName` that meet `condition` (an SQL condition);
// -1 when it cannot be read.
int countRows(const std::string& dbName, const std::string& table,
              const std::string& condition = "1");

// Reads straight through sqlite3, read-only, beside the game's own access layer: a check must
// not prepare working copies or share the code it checks.

struct RawTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;  // NULL reads absent
    std::string error;                                          // empty on success
};

// One statement on the file at path, opened read-only unless writable; the error text on
// any failure.
RawTable rawQuery(const std::string& path, const std::string& sql, bool writable = false);

// The named columns of a table's rows that meet `condition` (an SQL condition, all rows when
// empty), in the given order (by rowid when empty), read through rawQuery.
RawTable rawColumns(const std::string& path, const std::string& table, const std::string& columns,
                    const std::string& condition = {}, const std::string& order = "rowid");

// "ok" when PRAGMA integrity_check passes, else what it reported (or the open error). The
// file is opened writable, as the game opens it, so a journal left by a killed process is
// rolled back first.
std::string integrity(const std::string& path);

// count(*) of a table; -1 when the file or the table cannot be read.
long long rowCount(const std::string& path, const std::string& table);

}  // namespace nbtest
