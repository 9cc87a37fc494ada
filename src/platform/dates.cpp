/*
 * Does calendar arithmetic by turning a Date into a QDate, letting Qt compute, and turning the
 * answer back, while the number and text forms are read and written by hand. Only the two text
 * parsers check the calendar on the way in; a Date made from a number or from fields may be
 * impossible until valid() is asked.
 */
#include "platform/dates.h"

#include <QDate>

namespace nb {
namespace {
QDate q(const Date& d) { return QDate(d.y, d.m, d.d); }
// An invalid QDate gives 0 for all three parts, so the result of a failed calculation is a Date
// that valid() rejects.
Date fromQ(const QDate& qd) { return Date{qd.year(), qd.month(), qd.day()}; }
// Fills up but does not cut: 3 at width 2 gives "03", 12026 at width 4 stays "12026".
std::string pad(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}
// Letting only 0 to 9 through keeps out the signs and spaces that std::stoi would accept.
bool allDigits(const std::string& s, size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    return true;
}
std::optional<Date> checked(int y, int m, int d) {
    if (!QDate::isValid(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}
}  // namespace

// For 20260331: 20260331 / 10000 = 2026, 202603 % 100 = 3, 20260331 % 100 = 31.
Date Date::fromYmdInt(int32_t v) { return Date{v / 10000, (v / 100) % 100, v % 100}; }

std::optional<Date> Date::parseYmd(const std::string& t) {
    if (t.size() != 8 || !allDigits(t, 0, 8)) return std::nullopt;
    return checked(std::stoi(t.substr(0, 4)), std::stoi(t.substr(4, 2)), std::stoi(t.substr(6, 2)));
}

std::optional<Date> Date::parseSlash(const std::string& t) {
    if (t.size() != 10 || t[4] != '/' || t[7] != '/' || !allDigits(t, 0, 4) ||
        !allDigits(t, 5, 2) || !allDigits(t, 8, 2))
        return std::nullopt;
    return checked(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)), std::stoi(t.substr(8, 2)));
}

int32_t Date::toYmdInt() const { return y * 10000 + m * 100 + d; }
std::string Date::toYmd() const { return pad(y, 4) + pad(m, 2) + pad(d, 2); }
std::string Date::toSlash() const { return pad(y, 4) + "/" + pad(m, 2) + "/" + pad(d, 2); }
bool Date::valid() const { return QDate::isValid(y, m, d); }
Date Date::addDays(int days) const { return fromQ(q(*this).addDays(days)); }
Date Date::addMonths(int months) const { return fromQ(q(*this).addMonths(months)); }
// Qt counts Monday as 1 to Sunday as 7; the remainder turns 7 into 0 and leaves the rest.
int Date::weekday() const { return q(*this).dayOfWeek() % 7; }
int64_t Date::julianDay() const { return q(*this).toJulianDay(); }
int Date::daysInMonth(int y, int m) { return QDate(y, m, 1).daysInMonth(); }
int Date::daysBetween(const Date& from, const Date& to) {
    return static_cast<int>(q(from).daysTo(q(to)));
}

}  // namespace nb
