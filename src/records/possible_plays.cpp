#include "records/possible_plays.h"

#include "records/sqlite_database.h"

namespace nb {

namespace {

// A whole number in low..high, or no value at all. A text or a real where an integer belongs
// (a date with a line break, "abc", 20.5 questions) is refused.
bool wholeOrAbsent(const DbValue& v, int64_t low, int64_t high) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    const auto* i = std::get_if<int64_t>(&v);
    return i && *i >= low && *i <= high;
}

bool isCalendarDay(const DbValue& v) {
    const auto* ymd = std::get_if<int64_t>(&v);
    if (!ymd || *ymd < 10000101 || *ymd > 99991231) return false;
    const int64_t year = *ymd / 10000, month = *ymd / 100 % 100, day = *ymd % 100;
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Inf and NaN fail the comparisons; SQLite stores a NaN as NULL.
bool percentOrAbsent(const DbValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    if (const auto* i = std::get_if<int64_t>(&v)) return *i >= 0 && *i <= 100;
    const auto* r = std::get_if<double>(&v);
    return r && *r >= 0 && *r <= 100;
}

}  // namespace

bool isPossiblePlay(const StoredPlay& p) {
    if (!isCalendarDay(p.day) || !wholeOrAbsent(p.format, 0, 1) || !wholeOrAbsent(p.n, 1, 10) ||
        !wholeOrAbsent(p.speed, 0, 2) || !wholeOrAbsent(p.questions, 1, 300) ||
        !wholeOrAbsent(p.seconds, 0, std::numeric_limits<int32_t>::max()) ||
        !percentOrAbsent(p.percent))
        return false;
    const auto* q = std::get_if<int64_t>(&p.questions);
    const int64_t questions = q ? *q : 300;
    if (!wholeOrAbsent(p.correct, 0, questions) || !wholeOrAbsent(p.combo, 0, questions))
        return false;
    for (const DbValue& count : p.judgements)
        if (!wholeOrAbsent(count, 0, questions)) return false;
    return true;
}

const std::string& possiblePlayCondition() {
    static const std::string condition =
        std::string(kPossiblePlayFunction) +
        "(pday, mode, n, speed, quiz_num_all, ptime, ok_cnt, ok_per, combo, num_ok, num, "
        "sound_ok, sound, posi_ok, posi)";
    return condition;
}

int64_t impossiblePlayCount(SqliteDatabase& db, const std::string& among) {
    auto t = db.executeQuery("select count(*) as impossible from score where " +
                             (among.empty() ? std::string() : among + " and ") + "not " +
                             possiblePlayCondition() + ";");
    if (!t || t->rows.empty()) return 0;
    return t->rows.front().toInt64("impossible").value_or(0);
}

PlayTotals readPlayTotals(SqliteDatabase& db) {
    // The sub-select's LIMIT keeps SQLite from folding it into the aggregates, which would
    // judge each row once per aggregate; so it runs as a co-routine, one judgement a row.
    auto t = db.executeQuery(
        "select sum(ptime) filter (where possible) as sum_ptime,"
        " sum(quiz_num_all) filter (where possible) as quiz_num_sum,"
        " count(*) filter (where possible) as play_num,"
        " count(DISTINCT pday) filter (where possible) as day_cnt,"
        " count(*) filter (where not possible) as impossible"
        " from (select pday, ptime, quiz_num_all, " +
        possiblePlayCondition() + " as possible from score limit -1);");
    PlayTotals totals;
    if (!t || t->rows.empty()) return totals;
    const DataRow& row = t->rows.front();
    totals.seconds = row.toInt64("sum_ptime");
    totals.questions = row.toInt64("quiz_num_sum");
    totals.plays = row.toInt64("play_num").value_or(0);
    totals.days = row.toInt64("day_cnt").value_or(0);
    totals.impossible = row.toInt64("impossible").value_or(0);
    return totals;
}

}  // namespace nb
