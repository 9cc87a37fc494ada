#include "records/sqlite_database.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define NB_HAVE_FSYNC 1
#endif

#include "platform/services.h"

namespace nb {

namespace {

// A locked working copy (another program holding it) is waited for this long before the
// statement gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 3000;

const char* const kUnusableMessage = "ERROR: Can't execute the query, verify DB origin file";

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Flushes a freshly written file to the disk, so the rename that follows cannot publish a
// name whose contents a power cut would still lose.
bool flushToDisk(const std::string& path) {
#ifdef NB_HAVE_FSYNC
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    (void)path;
    return true;
#endif
}

// The working copy appears whole or not at all: it is written under a temporary name in the
// same folder and renamed into place. Writing straight to the final name would let a crash
// during the first copy leave a truncated file, which every later start keeps as it exists.
bool placeWorkingCopy(const std::string& finalPath,
                      const std::function<bool(const std::string&)>& writeTo) {
    namespace fs = std::filesystem;
    const std::string temp = finalPath + ".copying";
    std::error_code ec;
    fs::remove(temp, ec);  // left over from a run that crashed while copying
    bool ok = writeTo(temp) && flushToDisk(temp);
    if (ok) {
        fs::rename(temp, finalPath, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        log::write("ERROR: Could not write the working copy " + finalPath +
                   " (is the data folder writable and not full?)");
    }
    return ok;
}

DbValue columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<int32_t>(sqlite3_column_int(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            return text ? std::string(text, static_cast<size_t>(size)) : std::string();
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
        }
        default:
            return std::monostate{};
    }
}

}  // namespace

std::string textForm(int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string textForm(double value) {
    // to_chars, not printf or streams: the app's setlocale would turn the point into a comma.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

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

std::optional<int32_t> DataRow::toInt(const std::string& column) const {
    return parseWhole<int32_t>(text(column));
}

std::optional<float> DataRow::toFloat(const std::string& column) const {
    return parseWhole<float>(text(column));
}

SqliteDatabase::SqliteDatabase(const std::string& dbName) {
    path = files::join(files::dataDir(), dbName);
    const std::string packaged = files::join(files::packagedDir(), dbName);

    if (files::exists(path)) return;  // the player's records: never replaced

    if (files::isUrl(packaged)) {
        UrlReply reply = files::request(packaged);
        if (!reply.error.empty()) {
            usable = false;
            return;
        }
        if (reply.bytes.empty()) {
            // An empty file would open as a database without tables and be kept for good.
            usable = false;
            log::write("ERROR: " + packaged + " is empty in the packaged data");
            return;
        }
        usable = placeWorkingCopy(
            path, [&](const std::string& temp) { return files::writeNew(temp, reply.bytes); });
    } else if (files::exists(packaged)) {
        usable = placeWorkingCopy(
            path, [&](const std::string& temp) { return files::copy(packaged, temp); });
    } else {
        usable = false;
        log::write("ERROR: " + dbName + " is missing from the packaged data folder " +
                   files::packagedDir() + "; copy it there");
    }
}

SqliteDatabase::~SqliteDatabase() {
    close();
}

void SqliteDatabase::open() {
    if (connectionOpen) throw SqliteException("There is already an open connection");
    // READWRITE without CREATE: a working copy that vanished must raise an error rather than
    // come back as an empty file with no tables.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw SqliteException("Could not open database file: " + path);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    connection_ = db;
    connectionOpen = true;
}

void SqliteDatabase::close() {
    if (connection_) sqlite3_close_v2(connection_);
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

StatementHandle prepare(sqlite3* db, const std::string& query) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, query.data(), static_cast<int>(query.size()), &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        throw SqliteException(sqlite3_errmsg(db));
    }
    return StatementHandle(raw);
}

void finalize(StatementHandle statement) {
    if (sqlite3_finalize(statement.release()) != SQLITE_OK)
        throw SqliteException("Could not finalize SQL statement.");
}

}  // namespace

std::optional<DataTable> SqliteDatabase::executeQuery(const std::string& query) {
    if (!usable) {
        log::write(kUnusableMessage);
        return std::nullopt;
    }
    open();
    ConnectionScope scope([this] { close(); });
    StatementHandle statement = prepare(connection_, query);

    DataTable table;
    const int count = sqlite3_column_count(statement.get());
    table.columns.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(statement.get(), i);
        table.columns.emplace_back(name ? name : "");
    }
    // Any result but a row ends the reading; an error shows up again in finalize.
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        DataRow row;
        for (int i = 0; i < count; ++i)
            row.values.insert_or_assign(table.columns[static_cast<size_t>(i)],
                                        columnValue(statement.get(), i));
        table.rows.push_back(std::move(row));
    }
    finalize(std::move(statement));
    return table;
}

void SqliteDatabase::executeNonQuery(const std::string& query) {
    if (!usable) {
        log::write(kUnusableMessage);
        return;
    }
    open();
    ConnectionScope scope([this] { close(); });
    StatementHandle statement = prepare(connection_, query);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        throw SqliteException("Could not execute SQL statement.");
    finalize(std::move(statement));
}

}  // namespace nb
