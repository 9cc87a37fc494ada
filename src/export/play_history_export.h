#pragma once
// The play history as a CSV file: one header row, one row per stored play in the order they
// were stored, dates as ISO 8601 (yyyy-MM-dd), numbers with a dot, codes as words.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "records/sqlite_database.h"
#include "records/store.h"

namespace nb {

// The header row's names, in column order (the README explains each).
const std::vector<std::string>& playHistoryColumns();

// One field by RFC 4180: quoted, with its quotes doubled, when it holds a comma, a quote, a
// carriage return or a line feed; as it is otherwise.
std::string csvField(std::string_view value);
// One row: the fields quoted as above, separated by commas, ended by a line feed.
void writeCsvRow(std::ostream& out, const std::vector<std::string>& fields);

// The rows of kPlayHistoryQuery as CSV, header first.
void writePlayHistoryCsv(std::ostream& out, const DataTable& plays);
std::string playHistoryCsv(const DataTable& plays);

// The path that means standard output.
inline constexpr const char* kStandardOutput = "-";

// Writes every play of nback.db to path and returns the number of plays. A regular file (or
// the file a symbolic link ends at) is replaced whole through a temporary beside it; a pipe,
// a terminal or another character device is written in place and never replaced; "-" and
// a path that is standard output write to standard output. Refused, each with
// RecordError(ExportFailed, path, one line): a folder, a socket, a block device, a FIFO
// with no reader, a file of the data folder (by name or as the same file), a write that
// fails. A data folder or nback.db that is missing raises RecordError(FolderUnusable); a
// database that cannot be read raises what the record layer raises. A reader that stops
// reading early (EPIPE) ends the export without an error.
size_t exportPlayHistory(const std::string& path);

}  // namespace nb
