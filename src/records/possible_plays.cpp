#include "records/possible_plays.h"

#include "records/sqlite_database.h"
#include "state/record_notice.h"

namespace nb {

namespace {

// Each comparison is guarded by its typeof, so a rule is true or false, never NULL: the rows
// the condition refuses are exactly the rows its negation counts. A text or real where an
// integer belongs (a date with a line break, "abc") is refused; so is SQLite's Inf (NaN is
// stored as NULL). A value not given (NULL) is left to the aggregates, which skip it, except
// the day: every play has one.
std::string whole(const std::string& column, const std::string& low, const std::string& high) {
    return "(" + column + " IS NULL OR (typeof(" + column + ") = 'integer' AND " + column +
           " BETWEEN " + low + " AND " + high + "))";
}

std::string possiblePlay() {
    // The day check is arithmetic: SQLite's date() takes 2026-11-31 as given.
    const std::string month = "pday / 100 % 100", year = "pday / 10000";
    const std::string day =
        "(typeof(pday) = 'integer' AND pday BETWEEN 10000101 AND 99991231 AND " + month +
        " BETWEEN 1 AND 12 AND pday % 100 BETWEEN 1 AND CASE WHEN " + month +
        " IN (4, 6, 9, 11) THEN 30 WHEN " + month + " <> 2 THEN 31 WHEN (" + year +
        " % 4 = 0 AND " + year + " % 100 <> 0) OR " + year + " % 400 = 0 THEN 29 ELSE 28 END)";
    const std::string questions = "coalesce(quiz_num_all, 300)";
    const std::string percent =
        "(ok_per IS NULL OR (typeof(ok_per) IN ('integer', 'real') AND ok_per BETWEEN 0 AND 100))";
    std::string all = "(" + day + " AND " + whole("mode", "0", "1") + " AND " +
                      whole("n", "1", "10") + " AND " + whole("speed", "0", "2") + " AND " +
                      whole("quiz_num_all", "1", "300") + " AND " +
                      whole("ptime", "0", "2147483647") + " AND " +
                      whole("ok_cnt", "0", questions) + " AND " + percent + " AND " +
                      whole("combo", "0", questions);
    for (const char* count : {"num_ok", "num", "sound_ok", "sound", "posi_ok", "posi"})
        all += " AND " + whole(count, "0", questions);
    return all + ")";
}

}  // namespace

const std::string& possiblePlayCondition() {
    static const std::string condition = possiblePlay();
    return condition;
}

int64_t impossiblePlayCount(SqliteDatabase& db) {
    auto t = db.executeQuery("select count(*) as impossible from score where not " +
                             possiblePlayCondition() + ";");
    if (!t || t->rows.empty()) return 0;
    return t->rows.front().toInt64("impossible").value_or(0);
}

void tellImpossiblePlays(int64_t count, const std::string& path) {
    if (count <= 0) return;
    RecordError told(RecordFailure::ImpossiblePlays, path,
                     std::to_string(count) + " stored plays hold values no play can produce");
    told.count = count;
    RecordNotice::tell(told);
}

}  // namespace nb
