/*
 * Helpers for the game's databases join strings into one statement and run it through an
 * nb::SqliteDatabase constructed for that statement alone. The readers that take a path go through
 * rawQuery instead, which opens the file with sqlite3 itself and reports failures as text. On both
 * routes table names, conditions and literals enter the SQL as given, so callers pass text that is
 * already valid SQL.
 */
#include "raw_records.h"

#include <sqlite3.h>

namespace nbtest {

std::optional<nb::DataTable> rawSql(const std::string& dbName, const std::string& sql) {
    nb::SqliteDatabase db(dbName);
    return db.executeQuery(sql);
}

// Builds two lists in step: {pday, 20260314} and {ptime, 40} become score(pday,ptime) values
// (20260314,40).
void insertRawPlay(const std::vector<std::pair<std::string, std::string>>& literals) {
    std::string columns, values;
    for (const auto& [column, value] : literals) {
        columns += (columns.empty() ? "" : ",") + column;
        values += (values.empty() ? "" : ",") + value;
    }
    nb::SqliteDatabase db("nback.db");
    db.executeNonQuery("insert into score(" + columns + ") values (" + values + ")");
}

void addDayPlay(int day, long long seconds) {
    insertRawPlay({{"pday", std::to_string(day)}, {"ptime", std::to_string(seconds)}});
}

void clearLevelsUpTo(int format, int level) {
    rawSql("nBackMaster.db", "update challenge_master set CLEAR = 1 where MODE = " +
                                 std::to_string(format) + " and LEVEL <= " + std::to_string(level));
}

void unlockNsUpTo(int format, int upTo) {
    rawSql("nBackMaster.db",
           "update release_master set RELEASE = 1 where MODE = " + std::to_string(format) +
               " and RELEASE_KBN = 0 and RELEASE_VALUE <= " + std::to_string(upTo));
}

std::vector<nb::DataRow> tableRows(const std::string& dbName, const std::string& table) {
    auto t = rawSql(dbName, "select * from " + table);
    return t ? t->rows : std::vector<nb::DataRow>{};
}

namespace {
// A sum over no rows still returns one row, holding NULL, so it passes the first check and rests
// on value_or.
int firstInt(const std::string& dbName, const std::string& sql) {
    auto t = rawSql(dbName, sql);
    if (!t || t->rows.empty() || t->columns.empty()) return -999;
    return t->rows.front().toInt(t->columns.front()).value_or(-999);
}
}  // namespace

int levelClear(int format, int level) {
    return firstInt("nBackMaster.db",
                    "select CLEAR from challenge_master where MODE = " + std::to_string(format) +
                        " AND LEVEL = " + std::to_string(level));
}

int nRelease(int format, int value) {
    return firstInt("nBackMaster.db",
                    "select RELEASE from release_master where MODE = " + std::to_string(format) +
                        " AND RELEASE_KBN = 0 AND RELEASE_VALUE = " + std::to_string(value));
}

int clearSum() {
    return firstInt("nBackMaster.db", "select sum(CLEAR) as s from challenge_master");
}

// A row whose LEVEL is NULL meets neither condition and is in neither sum.
int releaseSum(bool startLevels) {
    return firstInt("nBackMaster.db",
                    std::string("select sum(RELEASE) as s from release_master where ") +
                        (startLevels ? "LEVEL = 0" : "LEVEL <> 0"));
}

void setPlayColumns(long long rowid,
                    const std::vector<std::pair<std::string, std::string>>& literals) {
    std::string set;
    for (const auto& [column, value] : literals)
        set += (set.empty() ? "" : ", ") + column + " = " + value;
    rawSql("nback.db", "update score set " + set + " where rowid = " + std::to_string(rowid));
}

// The trigger fires per row, so a statement that touches no rows still succeeds; an abort undoes
// what the failing statement had changed. Its name is fixed, so one database file holds one such
// trigger at a time. The message sits between single quotes and must contain none.
void refuseChanges(const std::string& dbName, const std::string& event, const std::string& table,
                   const std::string& message) {
    rawSql(dbName, "create trigger refuse before " + event + " on " + table +
                       " begin select raise(abort, '" + message + "'); end");
}

void dropLevelsAbove(int format, int level) {
    rawSql("nBackMaster.db", "delete from challenge_master where MODE = " + std::to_string(format) +
                                 " AND LEVEL > " + std::to_string(level));
}

void dropUnlocksOf(int format) {
    rawSql("nBackMaster.db", "delete from release_master where MODE = " + std::to_string(format));
}

void setLevelColumn(int level, const std::string& column, const std::string& literal) {
    rawSql("nBackMaster.db", "update challenge_master set " + column + " = " + literal +
                                 " where LEVEL = " + std::to_string(level));
}

void playsAsAViewFailingOnOneDay() {
    // The table goes first because the view takes its name. For 20260101 the inner sum is the
    // smallest 64-bit integer, whose positive value does not fit, so abs raises an overflow; CASE
    // skips that branch for 20260315, which reads 40. The NULL columns let statements that name
    // them still compile.
    for (const char* sql :
         {"DROP TABLE score", "CREATE TABLE plays (pday INTEGER, ptime INTEGER)",
          "INSERT INTO plays VALUES (20260315, 40), (20260101, 10)",
          "CREATE VIEW score AS SELECT pday, CASE WHEN pday = 20260101 THEN "
          "abs(-9223372036854775807 - 1) ELSE ptime END AS ptime, NULL AS fc, NULL AS mode, "
          "NULL AS n, NULL AS speed, NULL AS new, NULL AS quiz_num_all, NULL AS ok_cnt, "
          "NULL AS ok_per, NULL AS num_ok, NULL AS num, NULL AS sound_ok, NULL AS sound, "
          "NULL AS posi_ok, NULL AS posi, NULL AS combo FROM plays"})
        rawSql("nback.db", sql);
}

void setPlayColumn(int day, const std::string& column, const std::string& literal) {
    rawSql("nback.db",
           "update score set " + column + " = " + literal + " where pday = " + std::to_string(day));
}

// count(*) gives a row even when nothing matches, so 0 means no match and -1 no readable count.
// The alias c is the name toInt looks up.
int countRows(const std::string& dbName, const std::string& table, const std::string& condition) {
    auto t = rawSql(dbName, "select count(*) as c from " + table + " where " + condition);
    if (!t || t->rows.empty()) return -1;
    return t->rows.front().toInt("c").value_or(-1);
}

std::string rawText(const std::string& dbName, const std::string& sql) {
    auto t = rawSql(dbName, sql);
    if (!t || t->rows.empty() || t->columns.empty()) return "";
    return t->rows.front().text(t->columns.front()).value_or("");
}

RawTable rawQuery(const std::string& path, const std::string& sql, bool writable) {
    RawTable t;
    sqlite3* db = nullptr;
    // Neither mode includes SQLITE_OPEN_CREATE, so a missing file is an error instead of a new
    // empty database.
    const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle to release; its message is copied first, and
        // closing null does nothing.
        t.error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return t;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    // Only the first statement in the text is compiled; anything after it is ignored.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        t.error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return t;
    }
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) t.columns.emplace_back(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::optional<std::string>> row;
        for (int i = 0; i < n; ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                row.emplace_back();
            } else {
                // Text is fetched before the byte count, so the length is that of the UTF-8 form,
                // and NUL bytes inside it are kept.
                const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                row.emplace_back(std::string(s, static_cast<size_t>(sqlite3_column_bytes(st, i))));
            }
        }
        t.rows.push_back(std::move(row));
    }
    // Rows read before a failure stay in the table, so callers look at error first. The message is
    // taken before the cleanup calls, and the statement is finalized before closing because
    // sqlite3_close refuses while one is open.
    if (rc != SQLITE_DONE) t.error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

RawTable rawColumns(const std::string& path, const std::string& table, const std::string& columns,
                    const std::string& condition, const std::string& order) {
    return rawQuery(path, "select " + columns + " from " + table +
                              (condition.empty() ? "" : " where " + condition) +
                              (order.empty() ? "" : " order by " + order));
}

std::string integrity(const std::string& path) {
    RawTable t = rawQuery(path, "PRAGMA integrity_check", true);
    if (!t.error.empty()) return t.error;
    // An intact file answers with the single row "ok"; several reported problems are joined with
    // "; ".
    std::string out;
    for (auto& r : t.rows)
        if (!r.empty() && r[0]) out += (out.empty() ? "" : "; ") + *r[0];
    return out.empty() ? "no answer" : out;
}

long long rowCount(const std::string& path, const std::string& table) {
    RawTable t = rawQuery(path, "select count(*) from " + table);
    if (!t.error.empty() || t.rows.empty() || !t.rows[0][0]) return -1;
    return std::stoll(*t.rows[0][0]);
}

}  // namespace nbtest
