/*
 * Turns the stored plays into CSV text and puts that text into a file. One table of columns drives
 * both the header and the rows, so the names and the fields below them keep the same order. The
 * export reads the records, builds the whole text in memory and only then opens a file, so a
 * failed read touches nothing at the target. Write failures end in a RecordError that carries the
 * target path.
 */
#include "stats/play_history_export.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/services.h"
#include "state/record_failure.h"

namespace nb {

// playHistoryCsv looks fields up by the names selected here, so a source in columns() has to be in
// this list too; the order of the list does not matter to it.
const char* const kPlayHistoryQuery =
    "select pday,fc,mode,n,speed,ptime,quiz_num_all,ok_cnt,ok_per,posi_ok,posi,num_ok,num,"
    "sound_ok,sound,combo from score order by rowid;";

namespace {
// Each CSV column with the score column it shows and how a stored code reads.
struct Column {
    const char* name;
    const char* source;
    std::vector<const char*> words;  // word for stored code 0, 1, ...; empty: the value itself
    // The stored code that words[0] stands for: with 1, code 1 reads "training" and code 2
    // "challenge".
    int firstCode = 0;
};

const std::vector<Column>& columns() {
    static const std::vector<Column> c = {
        {"date", "pday", {}},
        {"play_type", "fc", {"training", "challenge"}, 1},
        {"format", "mode", {"number", "sound"}},
        {"n", "n", {}},
        {"speed", "speed", {"high", "normal", "low"}},
        {"play_seconds", "ptime", {}},
        {"questions", "quiz_num_all", {}},
        {"correct_answers", "ok_cnt", {}},
        {"correct_percent", "ok_per", {}},
        {"position_correct", "posi_ok", {}},
        {"position_judgements", "posi", {}},
        {"number_correct", "num_ok", {}},
        {"number_judgements", "num", {}},
        {"sound_correct", "sound_ok", {}},
        {"sound_judgements", "sound", {}},
        {"longest_combo", "combo", {}},
    };
    return c;
}

// yyyyMMdd as yyyy-MM-dd; anything else as stored.
void appendDate(std::string& out, const std::string& day) {
    // Only the form is checked, not the calendar: "20261201" becomes 2026-12-01, and "20261399"
    // would become 2026-13-99.
    if (day.size() != 8 || day.find_first_not_of("0123456789") != std::string::npos) {
        out += day;
        return;
    }
    out.append(day, 0, 4).append(1, '-').append(day, 4, 2).append(1, '-').append(day, 6, 2);
}

void appendField(std::string& out, const Column& c, const std::string& value) {
    // The string_view makes this compare characters; two const char* would compare addresses.
    if (c.source == std::string_view("pday")) return appendDate(out, value);
    if (!c.words.empty()) {
        // A code without a word falls through and is written as stored, so a play_type of 3 reads
        // "3".
        for (size_t i = 0; i < c.words.size(); ++i)
            if (value == std::to_string(c.firstCode + static_cast<int>(i))) {
                out += c.words[i];
                return;
            }
    }
    // Stored values are numbers; a stray text must not break the row apart.
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        out += value;
        return;
    }
    // Quotes inside a quoted field are doubled: a"b is written as "a""b".
    out += '"';
    for (char ch : value) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}
}  // namespace

const std::vector<std::string>& playHistoryColumns() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& c : columns()) n.push_back(c.name);
        return n;
    }();
    return names;
}

std::string playHistoryCsv(const DataTable& plays) {
    std::string out;
    out.reserve(64 + plays.rows.size() * 72);
    for (size_t i = 0; i < columns().size(); ++i) {
        if (i) out += ',';
        out += columns()[i].name;
    }
    out += '\n';
    for (const DataRow& row : plays.rows) {
        for (size_t i = 0; i < columns().size(); ++i) {
            if (i) out += ',';
            // The comma is already out, so a cell without a value leaves an empty field and later
            // columns stay in place.
            if (auto v = row.text(columns()[i].source)) appendField(out, columns()[i], *v);
        }
        out += '\n';
    }
    return out;
}

size_t exportPlayHistory(const std::string& path) {
    DataTable plays;
    // Checked before the database is opened; without the file the result is the header row alone
    // and a count of 0.
    if (files::exists(files::join(files::dataDir(), "nback.db"))) {
        SqliteDatabase db("nback.db");
        if (auto t = db.executeQuery(kPlayHistoryQuery)) plays = std::move(*t);
    }
    const std::string text = playHistoryCsv(plays);

    const auto fail = [&](const std::string& why) {
        throw RecordError(RecordFailure::ExportFailed, path,
                          "cannot write the play history to " + path + ": " + why);
    };
    if (path.empty()) fail("no file name");
    // Written beside the target and renamed over it, so a failed export leaves no half file.
    const std::string part = path + ".part";
    std::error_code ec;
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        if (!f) fail(std::strerror(errno));
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings a buffered write error out here, where it can be reported; the
        // destructor would swallow it.
        f.flush();
        if (!f) {
            // Taken before close and remove, which may change errno.
            const std::string why = std::strerror(errno);
            f.close();
            std::filesystem::remove(part, ec);
            fail(why);
        }
    }
    // The block above has closed the stream, so a complete file is renamed.
    std::filesystem::rename(part, path, ec);
    if (ec) {
        // Copied first, because remove() overwrites ec.
        const std::string why = ec.message();
        std::filesystem::remove(part, ec);
        fail(why);
    }
    return plays.rows.size();
}

}  // namespace nb
