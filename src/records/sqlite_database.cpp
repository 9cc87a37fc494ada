/*
 * Gives access to the SQLite record files through short-lived connections. The constructor makes
 * sure a working copy is in the data folder, taking it from the packaged file when there is none,
 * and marks the object unusable when that fails. A statement call on a usable object opens the
 * file, prepares, binds, steps, finalizes and closes, and turns a failure into an exception that
 * carries its kind and the file. Rows come back as variant values that are turned into text or
 * numbers on request. Each connection also gets a C++ function that judges plays, so that
 * statements can filter by it.
 */
#include "records/sqlite_database.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "platform/services.h"
#include "records/possible_plays.h"

namespace nb {

namespace {

// A working copy another program holds locked is waited for at most this long per statement:
// the statement runs on the frame thread, and the player sees a notice rather than a frozen game.
constexpr std::chrono::milliseconds kBusyWait{100};

const char* const kUnusableMessage = "ERROR: Can't execute the query, verify DB origin file";

// Covers the exits through an exception. unique_ptr does not call it for a null pointer, so a
// statement that finalize() has released is not finalized a second time.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite calls this while a lock is in its way: 1 makes it try again, 0 makes it give up with a
// busy code. The deadline is one point in time for the connection, so the statements of an atomic
// step share it. The time left caps the sleep: with 99 of 100 ms gone it sleeps 1 ms, not 2.
int waitWhileBusy(void* deadline, int /*attempts*/) {
    const auto until = *static_cast<std::chrono::steady_clock::time_point*>(deadline);
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return 0;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(2), until - now));
    return 1;
}

// What the player is told, from SQLite's extended result code of a failed statement.
RecordFailure failureOf(int code, bool writes) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return RecordFailure::Busy;
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_PERM:
            return RecordFailure::Unwritable;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return RecordFailure::Unreadable;
        case SQLITE_IOERR:
            // The full code is needed here, since the primary one does not tell a failed read from
            // a failed write or sync. The other I/O errors fall through to the question whether
            // the statement writes.
            if (code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ)
                return RecordFailure::Unreadable;
            break;
        default:
            break;
    }
    // The journal that cannot be made, a refused write: what failed is the storing.
    return writes ? RecordFailure::Unwritable : RecordFailure::Unreadable;
}

// The storage class is asked before the value, because SQLite's value calls may convert the column
// and leave its type undefined. Text and blobs are copied, as SQLite's pointers last only until
// the next step or the finalize.
DbValue columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // Asked after the text pointer, so it is the byte count of the UTF-8 form. With the
            // length given, a zero byte inside the text does not cut it short.
            const int size = sqlite3_column_bytes(statement, column);
            return text ? std::string(text, static_cast<size_t>(size)) : std::string();
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            // SQLite returns a null pointer for a blob of length zero. It becomes an empty vector,
            // which stays distinct from the monostate of NULL.
            return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
        }
        default:
            return std::monostate{};
    }
}

// The counterpart of columnValue() for the arguments of a called function, which SQLite hands over
// through calls of their own. The type is asked first and the bytes are copied for the same
// reasons.
DbValue argumentValue(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const int size = sqlite3_value_bytes(value);
            return text ? std::string(text, static_cast<size_t>(size)) : std::string();
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_value_blob(value));
            const int size = sqlite3_value_bytes(value);
            return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
        }
        default:
            return std::monostate{};
    }
}

// The rule of the possible plays, in C++ and called by the statements: one call a row costs
// far less than the same rule spelt out in SQL over a long history.
void possiblePlay(sqlite3_context* context, int count, sqlite3_value** values) {
    StoredPlay p;
    // Pairs argument i with a field, so the order has to agree with the column list in
    // possiblePlayCondition(): the seventh column, ok_cnt, lands in correct and the eighth,
    // ok_per, in percent.
    DbValue* fields[kPossiblePlayArguments] = {
        &p.day,           &p.format,        &p.n,             &p.speed,
        &p.questions,     &p.seconds,       &p.correct,       &p.percent,
        &p.combo,         &p.judgements[0], &p.judgements[1], &p.judgements[2],
        &p.judgements[3], &p.judgements[4], &p.judgements[5]};
    for (int i = 0; i < count && i < kPossiblePlayArguments; ++i)
        *fields[i] = argumentValue(values[i]);
    // The result is 1 or 0 and not NULL, so a row meets either the condition or its negation. With
    // NULL it would meet neither and drop out of both counts.
    sqlite3_result_int(context, isPossiblePlay(p) ? 1 : 0);
}

}  // namespace

// The widening picks the 64-bit overload; passing the int32_t on as it is would call this function
// again.
std::string textForm(int32_t value) { return textForm(int64_t{value}); }

std::string textForm(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room. to_chars writes no terminating zero, hence the end pointer below.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string textForm(double value) {
    // to_chars, not printf or streams: the app's setlocale would turn the point into a comma.
    char buffer[32];
    // With 17 digits 66.7 would read 66.700000000000003; 15 digits round that away. The longest
    // results, such as -1.23456789012345e-308 with 22 characters, fit the buffer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

// NULL alone has no text form: an empty text or blob gives an empty string, not an absent one.
// Blob bytes are taken over unchanged, and integers and reals go to the overloads above.
std::optional<std::string> textForm(const DbValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<std::string> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                return std::string(v.begin(), v.end());
            } else {
                return textForm(v);
            }
        },
        value);
}

// The pointer leads into this row's map and ends with the row. A column that holds NULL gives a
// pointer to a monostate, so only a missing column gives nullptr.
const DbValue* DataRow::value(const std::string& column) const {
    const auto it = values.find(column);
    return it == values.end() ? nullptr : &it->second;
}

std::optional<std::string> DataRow::text(const std::string& column) const {
    const DbValue* v = value(column);
    if (!v) return std::nullopt;
    return textForm(*v);
}

namespace {

// from_chars accepts no leading blank or plus sign and does not depend on the locale. Empty text
// and numbers out of range come back as errors: 2147483648 is absent as an int32_t but present as
// an int64_t.
template <typename Number>
std::optional<Number> parseWhole(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    Number number{};
    const char* end = text->data() + text->size();
    const auto result = std::from_chars(text->data(), end, number);
    // "12.5" is not an integer: a partly read text counts as unparsable.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return number;
}

}  // namespace

// Parsing goes through the text form, so the storage class does not matter: the real 3.0 has the
// text "3" and reads as 3, while 2.5 is absent.
std::optional<int32_t> DataRow::toInt(const std::string& column) const {
    return parseWhole<int32_t>(text(column));
}

std::optional<int64_t> DataRow::toInt64(const std::string& column) const {
    return parseWhole<int64_t>(text(column));
}

std::optional<float> DataRow::toFloat(const std::string& column) const {
    return parseWhole<float>(text(column));
}

SqliteDatabase::SqliteDatabase(const std::string& dbName) {
    path = files::join(files::dataDir(), dbName);
    const std::string packaged = files::join(files::packagedDir(), dbName);

    if (files::exists(path)) return;  // the player's records: never replaced
    if (refuseDanglingLink()) return;

    std::vector<uint8_t> bytes;
    if (files::isUrl(packaged)) {
        UrlReply reply = files::request(packaged);
        if (!reply.error.empty()) {
            // The refusal stays None when packaged data is missing, unreadable or empty. A later
            // statement then writes to the log and returns without a result instead of throwing.
            usable = false;
            return;
        }
        bytes = std::move(reply.bytes);
    } else if (files::exists(packaged)) {
        auto read = files::readAll(packaged);
        if (!read) {
            usable = false;
            log::write("ERROR: " + packaged + " cannot be read");
            return;
        }
        bytes = std::move(*read);
    } else {
        usable = false;
        log::write("ERROR: " + dbName + " is missing from the packaged data folder " +
                   files::packagedDir() + "; copy it there");
        return;
    }
    if (bytes.empty()) {
        // An empty file would open as a database without tables and be kept for good.
        usable = false;
        log::write("ERROR: " + packaged + " is empty in the packaged data");
        return;
    }

    // The copy appears whole or not at all, and a program that placed its copy first keeps
    // it: both then use the same file.
    files::sweepLeftovers(path);
    std::string error;
    switch (files::placeNew(path, bytes, error)) {
        case files::Placement::Placed:
            return;
        case files::Placement::AlreadyThere:
            // The name can be taken by a working copy another program placed, by a dangling link,
            // or by something exists() does not accept. The first leaves the object usable, the
            // second has set its own refusal, and the third goes on to be reported below.
            if (files::exists(path) || refuseDanglingLink()) return;
            error = "something else took its name";
            break;
        case files::Placement::Failed:
            break;
    }
    usable = false;
    // Unlike missing packaged data, this makes later statements throw and name the data folder.
    refusal_ = Refusal::FolderUnusable;
    log::write("ERROR: Could not write the working copy " + path + ": " + error +
               " (is the data folder writable and not full?)");
}

SqliteDatabase::~SqliteDatabase() {
    // The statement calls close their own connection, so normally none is left here; close()
    // accepts that.
    close();
}

// A link to records that are not there is the player's to mend; a fresh copy in its place
// would hide the records it pointed at.
bool SqliteDatabase::refuseDanglingLink() {
    if (!files::isDanglingLink(path)) return false;
    usable = false;
    refusal_ = Refusal::DanglingLink;
    log::write("ERROR: " + path + " is a link to a file that does not exist");
    return true;
}

// Returns normally when no refusal is set, so a caller has to return right after it and not go on
// to open().
void SqliteDatabase::refuseUnusable() const {
    log::write(kUnusableMessage);
    raiseRefusal();
}

void SqliteDatabase::raiseRefusal() const {
    switch (refusal_) {
        case Refusal::None:
            return;
        case Refusal::FolderUnusable:
            throw SqliteException(RecordFailure::FolderUnusable, files::dataDir(),
                                  "Could not place the working copy " + path +
                                      " in the data folder");
        case Refusal::DanglingLink:
            throw SqliteException(RecordFailure::Unreadable, path,
                                  path + " is a link to a file that does not exist");
    }
}

void SqliteDatabase::open() {
    // Statements on one object cannot nest. The callers create their ConnectionScope after open(),
    // so this exception does not close the connection of the statement already running.
    if (connectionOpen)
        throw SqliteException(RecordFailure::Unreadable, path,
                              "There is already an open connection");
    // READWRITE without CREATE: a working copy that vanished must raise an error rather than
    // come back as an empty file with no tables.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed; a
        // null one is accepted.
        sqlite3_close(db);
        throw SqliteException(RecordFailure::Unreadable, path,
                              "Could not open database file: " + path);
    }
    // Without this a step reports just the primary code, and failureOf() could not recognise the
    // read errors.
    sqlite3_extended_result_codes(db, 1);
    // The wait is counted from the opening. The handler keeps a pointer to this member, so the
    // object must stay where it is while the connection is open.
    busyDeadline_ = std::chrono::steady_clock::now() + kBusyWait;
    sqlite3_busy_handler(db, waitWhileBusy, &busyDeadline_);
    busyWait_ = kBusyWait;
    // A function belongs to its connection and is registered again at each opening; without it a
    // statement that uses possiblePlayCondition() would not prepare. DETERMINISTIC holds as long
    // as the rule depends on its arguments alone.
    sqlite3_create_function_v2(db, kPossiblePlayFunction, kPossiblePlayArguments,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               possiblePlay, nullptr, nullptr, nullptr);
    connection_ = db;
    connectionOpen = true;
}

void SqliteDatabase::close() {
    if (connection_) sqlite3_close_v2(connection_);
    // Cleared so that a second call, such as the destructor's, finds nothing to close.
    connection_ = nullptr;
    connectionOpen = false;
}

namespace {

// Closes the connection however the statement ends, a thrown error included.
class ConnectionScope {
public:
    explicit ConnectionScope(std::function<void()> close) : close_(std::move(close)) {}
    ~ConnectionScope() { close_(); }
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;

private:
    std::function<void()> close_;
};

// Places are counted from 1. SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the
// values need not outlive the binding.
int bind(sqlite3_stmt* statement, int index, const DbValue& value) {
    return std::visit(
        [&](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return sqlite3_bind_null(statement, index);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return sqlite3_bind_int64(statement, index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(statement, index, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
            } else {
                return sqlite3_bind_blob64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT);
            }
        },
        value);
}

StatementHandle prepare(sqlite3* db, const std::string& path, const std::string& query,
                        const BoundValues& values = {}) {
    sqlite3_stmt* raw = nullptr;
    // Only the first statement in the text is compiled, and with no tail pointer asked for the
    // rest would be ignored. Several statements therefore need several calls.
    const int code =
        sqlite3_prepare_v2(db, query.data(), static_cast<int>(query.size()), &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        // Preparing reads the schema, so it counts as reading: a missing table gives the plain
        // SQLITE_ERROR and thus Unreadable. The message is fetched while the connection is still
        // open.
        throw SqliteException(failureOf(code, false), path, sqlite3_errmsg(db));
    }
    StatementHandle statement(raw);
    // A statement with fewer places than values is a fault of the caller, not of the file.
    if (static_cast<int>(values.size()) > sqlite3_bind_parameter_count(raw))
        throw std::logic_error("more values than places in: " + query);
    // values[0] goes to ?1. A place used twice in the text takes a single value, and a place left
    // without one stays NULL.
    for (size_t i = 0; i < values.size(); ++i) {
        const int bound = bind(raw, static_cast<int>(i) + 1, values[i]);
        if (bound != SQLITE_OK)
            throw SqliteException(failureOf(bound, false), path, sqlite3_errmsg(db));
    }
    return statement;
}

void finalize(StatementHandle statement, const std::string& path) {
    // Asked first, because the statement no longer exists after the next line.
    const bool writes = !sqlite3_stmt_readonly(statement.get());
    // sqlite3_finalize repeats the error of the last step, a result the handle's deleter would
    // throw away. release() gives up ownership, so the deleter does not run on the same statement.
    const int code = sqlite3_finalize(statement.release());
    if (code != SQLITE_OK)
        throw SqliteException(failureOf(code, writes), path, "Could not finalize SQL statement.");
}

}  // namespace

std::optional<DataTable> SqliteDatabase::executeQuery(const std::string& query,
                                                      const BoundValues& values) {
    if (!usable) {
        refuseUnusable();
        return std::nullopt;
    }
    open();
    // Declared before the statement, so on every exit the statement is finalized first and the
    // connection closes after it.
    ConnectionScope scope([this] { close(); });
    StatementHandle statement = prepare(connection_, path, query, values);

    // An update run through here gives a table with no columns and no rows; its work is done in
    // the first step of the loop below.
    DataTable table;
    const int count = sqlite3_column_count(statement.get());
    table.columns.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(statement.get(), i);
        table.columns.emplace_back(name ? name : "");
    }
    // Any result but a row ends the reading; an error shows up again in finalize.
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        // Names and values are copied, so the table can be used after the connection has closed.
        DataRow row;
        for (int i = 0; i < count; ++i)
            row.values.insert_or_assign(table.columns[static_cast<size_t>(i)],
                                        columnValue(statement.get(), i));
        table.rows.push_back(std::move(row));
    }
    // Throws before the return, so a table cut short by an error does not reach the caller.
    finalize(std::move(statement), path);
    return table;
}

void SqliteDatabase::executeNonQuery(const std::string& query, const BoundValues& values) {
    if (!usable) {
        refuseUnusable();
        return;
    }
    open();
    ConnectionScope scope([this] { close(); });
    StatementHandle statement = prepare(connection_, path, query, values);
    const int code = sqlite3_step(statement.get());
    // A result row counts as a failure too, so a query that yields rows does not belong here.
    if (code != SQLITE_DONE)
        throw SqliteException(failureOf(code, !sqlite3_stmt_readonly(statement.get())), path,
                              "Could not execute SQL statement.");
    finalize(std::move(statement), path);
}

void SqliteDatabase::executeAtomically(const std::vector<BoundStatement>& statements,
                                       const SqliteDatabase* other, const std::string& alias) {
    if (!usable) {
        refuseUnusable();
        return;
    }
    // Both objects are checked before the file is opened, so an unusable one stops the step with
    // nothing changed.
    if (other && !other->usable) {
        other->refuseUnusable();
        return;
    }
    open();
    ConnectionScope scope([this] { close(); });
    // A statement is prepared when its turn comes, after the attaching, so names with the alias in
    // front can be resolved. A result row is accepted here and dropped, unlike in
    // executeNonQuery().
    const auto run = [this](const BoundStatement& query, const std::string& file) {
        StatementHandle statement = prepare(connection_, file, query.text, query.values);
        const int code = sqlite3_step(statement.get());
        if (code != SQLITE_DONE && code != SQLITE_ROW)
            throw SqliteException(failureOf(code, !sqlite3_stmt_readonly(statement.get())), file,
                                  "Could not execute SQL statement.");
        finalize(std::move(statement), file);
    };
    if (other) {
        // The path is bound as a value, but the alias becomes part of the SQL text and has to be a
        // plain name such as master. This comes before BEGIN so that the transaction's locks cover
        // the second file, and the attachment ends with the connection.
        StatementHandle attach = prepare(connection_, other->path, "ATTACH DATABASE ?1 AS " + alias);
        sqlite3_bind_text(attach.get(), 1, other->path.c_str(), -1, SQLITE_TRANSIENT);
        const int code = sqlite3_step(attach.get());
        if (code != SQLITE_DONE)
            throw SqliteException(failureOf(code, false), other->path,
                                  "Could not attach " + other->path);
        finalize(std::move(attach), other->path);
    }
    // IMMEDIATE: the write locks of both files are taken before anything changes, so a busy
    // file fails the step at its start.
    run(BoundStatement("BEGIN IMMEDIATE"), path);
    // BEGIN stands outside the try: when it fails there is no transaction to roll back.
    try {
        for (const BoundStatement& query : statements) run(query, path);
        run(BoundStatement("COMMIT"), path);
    } catch (...) {
        // The result is ignored on purpose: SQLite may have rolled back by itself already, and the
        // caller should see the error that stopped the step.
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace nb
