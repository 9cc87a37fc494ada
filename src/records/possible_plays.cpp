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

}  // namespace nb
