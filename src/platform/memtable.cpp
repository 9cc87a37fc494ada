/*
 * Keeps rows of text under named columns and converts between numbers and text without the locale.
 * A row stores its values by position and asks its table for a column's index, so get() and
 * select() both rest on columnIndex(). Numbers are parsed only when read.
 */
#include "platform/memtable.h"

#include <charconv>

namespace nb {

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}
}  // namespace

std::string MemRow::get(const std::string& column) const {
    if (!table_) return {};
    int i = table_->columnIndex(column);
    // A column added after this row was made has an index past the row's values.
    if (i < 0 || i >= static_cast<int>(values_.size())) return {};
    return values_[i];
}
int32_t MemRow::getInt(const std::string& column) const {
    return parseInt32(get(column)).value_or(0);
}
float MemRow::getFloat(const std::string& column) const {
    return parseFloat(get(column)).value_or(0.0f);
}

MemTable::MemTable(std::string name, std::vector<std::string> columns)
    : name_(std::move(name)), columns_(std::move(columns)) {}

void MemTable::addColumn(const std::string& column) { columns_.push_back(column); }
void MemTable::clear() { rows_.clear(); }

void MemTable::addRow(const std::vector<std::string>& values) {
    MemRow r;
    // Rows, and the copies select() hands out, find columns through this pointer, so the table
    // must outlive them at the same address.
    r.table_ = this;
    r.values_ = values;
    // Short rows are padded with empty texts and extra values are cut.
    r.values_.resize(columns_.size());
    rows_.push_back(std::move(r));
}

int MemTable::columnIndex(const std::string& column) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i] == column) return static_cast<int>(i);
    return -1;
}

std::vector<MemRow> MemTable::select(const std::string& filter) const {
    std::vector<MemRow> out;
    // Only the first '=' splits, so ID = 'a=b' looks for a=b in column ID.
    size_t eq = filter.find('=');
    if (eq == std::string::npos) return out;
    int col = columnIndex(trim(filter.substr(0, eq)));
    if (col < 0) return out;
    std::string value = trim(filter.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        value = value.substr(1, value.size() - 2);
    for (const MemRow& r : rows_)
        if (r.values_[col] == value) out.push_back(r);
    return out;
}

std::string numberText(int32_t v) { return std::to_string(v); }

std::string numberText(float v) {
    char buf[64];
    // Gives the shortest text that reads back as the same float: 0.1f becomes "0.1".
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

std::optional<int32_t> parseInt32(const std::string& text) {
    int32_t v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // One sign at most: "+-5" is no number.
    if (b != e && *b == '+') {
        // from_chars takes a minus but no plus, so the plus is skipped here: "+5" gives 5.
        ++b;
        if (b != e && *b == '-') return std::nullopt;
    }
    auto [p, ec] = std::from_chars(b, e, v);
    // The whole text must be used up: "12x" stops at x, and "2147483648" is out of range; both
    // give nothing.
    if (ec != std::errc() || p != e || b == e) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(const std::string& text) {
    float v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || b == e) return std::nullopt;
    return v;
}

}  // namespace nb
