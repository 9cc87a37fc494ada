#pragma once
// In-memory table of named text columns with a row filter of the form
// COLUMN = 'value' (or COLUMN = value). Used for day lookups and the level list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nb {

class MemTable;

class MemRow {
public:
    // The text in that column; empty when the table has no such column.
    std::string get(const std::string& column) const;
    int32_t getInt(const std::string& column) const;  // 0 when not a number
    float getFloat(const std::string& column) const;  // 0 when not a number

private:
    friend class MemTable;
    const MemTable* table_ = nullptr;
    std::vector<std::string> values_;
};

class MemTable {
public:
    MemTable() = default;
    explicit MemTable(std::string name, std::vector<std::string> columns = {});
    const std::string& name() const { return name_; }

    void addColumn(const std::string& column);
    const std::vector<std::string>& columns() const { return columns_; }
    void clear();  // rows only
    void addRow(const std::vector<std::string>& values);
    size_t rowCount() const { return rows_.size(); }
    const std::vector<MemRow>& rows() const { return rows_; }

    // Rows whose column equals the value. A malformed filter or an unknown column selects none.
    std::vector<MemRow> select(const std::string& filter) const;

    int columnIndex(const std::string& column) const;

private:
    std::string name_;
    std::vector<std::string> columns_;
    std::vector<MemRow> rows_;
};

// Locale-independent number texts shared by the screens.
std::string numberText(int32_t v);
std::string numberText(float v);
std::optional<int32_t> parseInt32(const std::string& text);
std::optional<float> parseFloat(const std::string& text);

}  // namespace nb
