// The play history's CSV: any stored values, written and read back by an RFC 4180 reader,
// give one header and one record per play, sixteen fields each, and every field that shows
// a stored value as it is holds that value byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "export/play_history_export.h"

namespace {
// RFC 4180: fields split at commas, records at line breaks (LF, or CRLF); a quoted field holds
// commas, line breaks and doubled quotes. Nothing else is accepted: a quote inside an
// unquoted field or text after a closing quote fails the read.
bool readCsv(const std::string& text, std::vector<std::vector<std::string>>& records) {
    std::vector<std::string> record;
    std::string field;
    size_t i = 0;
    const size_t n = text.size();
    if (n == 0 || text.back() != '\n') return false;
    while (i < n) {
        if (text[i] == '"') {
            ++i;
            while (true) {
                if (i >= n) return false;
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') return false;
        } else {
            while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                if (text[i] == '"') return false;
                field += text[i++];
            }
        }
        if (i >= n) return false;
        if (text[i] == ',') {
            record.push_back(std::move(field));
            field.clear();
            ++i;
            continue;
        }
        if (text[i] == '\r') {
            if (i + 1 >= n || text[i + 1] != '\n') return false;
            ++i;
        }
        ++i;  // the line feed
        record.push_back(std::move(field));
        field.clear();
        records.push_back(std::move(record));
        record.clear();
    }
    return true;
}

// The score columns whose values the CSV shows as stored (no code word, no date form).
constexpr const char* kAsStored[] = {"n", "ptime", "quiz_num_all", "ok_cnt", "ok_per", "posi_ok",
                                     "posi", "num_ok", "num", "sound_ok", "sound", "combo"};
constexpr const char* kAll[] = {"pday", "fc", "mode", "n", "speed", "ptime", "quiz_num_all", "ok_cnt",
                                "ok_per", "posi_ok", "posi", "num_ok", "num", "sound_ok", "sound", "combo"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    nb::DataTable plays;
    const size_t rows = in.ConsumeIntegralInRange<size_t>(0, 8);
    for (size_t r = 0; r < rows; ++r) {
        nb::DataRow row;
        for (const char* column : kAll) {
            if (in.ConsumeIntegralInRange(0, 9) == 0) continue;  // NULL: an empty field
            row.values[column] = in.ConsumeRandomLengthString(24);
        }
        plays.rows.push_back(std::move(row));
    }
    const std::string csv = nb::playHistoryCsv(plays);
    std::vector<std::vector<std::string>> back;
    FUZZ_CHECK(readCsv(csv, back));
    FUZZ_CHECK(back.size() == rows + 1);
    FUZZ_CHECK(back[0] == nb::playHistoryColumns());
    for (size_t r = 0; r < rows; ++r) {
        FUZZ_CHECK(back[r + 1].size() == nb::playHistoryColumns().size());
        for (size_t c = 0; c < std::size(kAll); ++c) {
            const auto stored = plays.rows[r].text(kAll[c]);
            bool asStored = false;
            for (const char* s : kAsStored) asStored = asStored || std::string(s) == kAll[c];
            if (asStored) FUZZ_CHECK(back[r + 1][c] == stored.value_or(""));
            // A date not of the yyyyMMdd form, and a code the game does not know, as stored.
            const std::string v = stored.value_or("");
            const bool eightDigits = v.size() == 8 && v.find_first_not_of("0123456789") == std::string::npos;
            if (std::string(kAll[c]) == "pday" && !eightDigits) FUZZ_CHECK(back[r + 1][c] == v);
            if (std::string(kAll[c]) == "fc" && v != "1" && v != "2") FUZZ_CHECK(back[r + 1][c] == v);
            if ((std::string(kAll[c]) == "mode" || std::string(kAll[c]) == "speed") && v != "0" &&
                v != "1" && v != "2")
                FUZZ_CHECK(back[r + 1][c] == v);
        }
    }
    return 0;
}
