#pragma once
// The play history as a CSV file: one header row, one row per stored play in the order they
// were stored, dates as ISO 8601 (yyyy-MM-dd), numbers with a dot, codes as words.

#include <string>
#include <vector>

#include "records/sqlite_database.h"

namespace nb {

// The header row's names, in column order (the README explains each).
const std::vector<std::string>& playHistoryColumns();

// The rows of kPlayHistoryQuery as CSV text, header first.
std::string playHistoryCsv(const DataTable& plays);

extern const char* const kPlayHistoryQuery;

// Writes every play of nback.db to path, replacing the file whole; a data folder without a
// working copy yet has no plays and is left as it is. Returns the number of plays. A file
// that cannot be written raises RecordError(ExportFailed, path, ...).
size_t exportPlayHistory(const std::string& path);

}  // namespace nb
