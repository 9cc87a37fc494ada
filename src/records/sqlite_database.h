#pragma once
// Access layer of the two record files. The only code that includes sqlite3.h is its .cpp.
// An access object is made for a file name; each statement opens the working copy, runs and
// closes it again. Failures raise SqliteException, which ends the screen operation that ran
// the statement (the engine logs it and goes on).

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/record_failure.h"

struct sqlite3;

namespace nb {

class SqliteException : public RecordError {
public:
    explicit SqliteException(const std::string& message)
        : RecordError(RecordFailure::Unreadable, {}, message) {}
    SqliteException(RecordFailure kind, std::string path, const std::string& message)
        : RecordError(kind, std::move(path), message) {}
};

// One value of a result row, by SQLite's storage class of that value.
using DbValue = std::variant<std::monostate,  // NULL: absent
                             int64_t,         // INTEGER (all 64 bits)
                             double,          // FLOAT
                             std::string,     // TEXT (UTF-8)
                             std::vector<uint8_t>>;  // BLOB

// Text forms: integers as plain decimals; floats as the shortest decimal of at most 15
// significant digits with a point and no fraction when whole ("66.7", "100").
std::string textForm(int64_t value);
std::string textForm(int32_t value);
std::string textForm(double value);
std::optional<std::string> textForm(const DbValue& value);  // absent for NULL

class DataRow {
public:
    // Absent when the column holds NULL or the result has no column of that name.
    std::optional<std::string> text(const std::string& column) const;
    const DbValue* value(const std::string& column) const;  // nullptr when no such column
    // The whole text parsed; a value beyond 32 bits reads as absent, never as its low bits.
    std::optional<int32_t> toInt(const std::string& column) const;
    std::optional<int64_t> toInt64(const std::string& column) const;
    std::optional<float> toFloat(const std::string& column) const;  // the whole text parsed

    std::map<std::string, DbValue> values;  // a later column of the same name wins
};

struct DataTable {
    std::vector<std::string> columns;
    std::vector<DataRow> rows;
};

// Values bound to a statement's ?1, ?2, ... in order; NULL for an absent one.
using BoundValues = std::vector<DbValue>;

// One statement of an atomic step with its bound values.
struct BoundStatement {
    BoundStatement(std::string text, BoundValues values = {})  // NOLINT: a bare text converts
        : text(std::move(text)), values(std::move(values)) {}
    std::string text;
    BoundValues values;
};

class SqliteDatabase {
public:
    explicit SqliteDatabase(const std::string& dbName);  // "nback.db" or "nBackMaster.db"
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Every result row; no table when the object is unusable. A statement that fails raises
    // SqliteException with the kind of failure and the file; so does a statement on an object
    // whose working copy could not be placed (the data folder) or is a dangling link.
    std::optional<DataTable> executeQuery(const std::string& query, const BoundValues& values = {});
    // A statement that must complete in one step (the score insert).
    void executeNonQuery(const std::string& query, const BoundValues& values = {});
    // Statements that take effect all together or not at all, in one transaction; with
    // `other`, that file is attached as `alias` and shares it (both files keep rollback
    // journals, so SQLite commits them as one).
    void executeAtomically(const std::vector<BoundStatement>& statements,
                           const SqliteDatabase* other = nullptr, const std::string& alias = {});

    // Raises what a statement on an unusable object would raise; nothing when the working copy
    // was refused for no reason the player can act on (the packaged data missing).
    void raiseRefusal() const;

    // The longest the last connection let a statement wait for a lock another program holds
    // before it failed as busy; zero before the first statement.
    std::chrono::milliseconds busyWait() const { return busyWait_; }

    bool usable = true;
    std::string path;
    bool connectionOpen = false;

private:
    enum class Refusal { None, FolderUnusable, DanglingLink };
    bool refuseDanglingLink();
    void refuseUnusable() const;
    void open();
    void close();
    sqlite3* connection_ = nullptr;
    Refusal refusal_ = Refusal::None;
    std::chrono::steady_clock::time_point busyDeadline_;
    std::chrono::milliseconds busyWait_{0};
};

}  // namespace nb
