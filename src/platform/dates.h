#pragma once
// Calendar dates without Qt types, for the game code: yyyyMMdd numbers and texts,
// yyyy/MM/dd texts, adding days and calendar months, weekdays.

#include <cstdint>
#include <optional>
#include <string>

namespace nb {

struct Date {
    int y = 1;
    int m = 1;
    int d = 1;

    static Date fromYmdInt(int32_t yyyymmdd);           // 20260331 -> 2026-03-31
    static std::optional<Date> parseYmd(const std::string& text);    // "20260331"
    static std::optional<Date> parseSlash(const std::string& text);  // "2026/03/31"
    int32_t toYmdInt() const;
    std::string toYmd() const;    // "20260331"
    std::string toSlash() const;  // "2026/03/31"
    bool valid() const;

    Date addDays(int days) const;
    // Same day number, cut to the last day of a shorter month.
    Date addMonths(int months) const;
    int weekday() const;  // 0 Sunday .. 6 Saturday
    int64_t julianDay() const;
    static int daysInMonth(int y, int m);
    static int daysBetween(const Date& from, const Date& to);  // to - from

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

struct DateTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

}  // namespace nb
