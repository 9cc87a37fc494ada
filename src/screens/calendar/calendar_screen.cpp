/*
 * Shows one month as a fixed grid of day cells, marks the days that have recorded play time, and
 * gives a day's total when its cell is pressed. Opening the screen and stepping a month both end
 * in fillMonth, which reads the sums around the month into playedDays_ and then rebuilds the cells
 * from them. A press is answered from those rows without another database read, so cells and rows
 * must be refilled together. The list model serves the cells to the view and is told of changes
 * once the whole grid is filled.
 */
#include "screens/calendar/calendar_screen.h"

#include "platform/engine.h"
#include "platform/services.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {
// Packs a date into the yyyyMMdd form of the stored play days: 2023, 12, 5 gives 20231205. Nothing
// is range-checked.
int32_t ymdNumber(int y, int m, int d) { return y * 10000 + m * 100 + d; }

QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The list is flat, so a valid parent has no children.
int CalendarDays::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kCells;
}

QVariant CalendarDays::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= kCells) return {};
    const Day& d = days_[size_t(index.row())];
    switch (role) {
    case Number: return qs(d.number);
    case InMonth: return d.inMonth;
    case Weekday: return d.weekday;
    case Kind: return QString::fromLatin1(kindOf(d));
    case Played: return d.played;
    case LongPlay: return d.longPlay;
    case Today: return d.today;
    case Pressable: return d.pressable;
    }
    return {};
}

// Each role here needs its case in data(), which otherwise returns an empty value.
QHash<int, QByteArray> CalendarDays::roleNames() const {
    return {{Number, "number"}, {InMonth, "inMonth"}, {Weekday, "weekday"}, {Kind, "kind"},
            {Played, "played"}, {LongPlay, "longPlay"}, {Today, "today"}, {Pressable, "pressable"}};
}

// The month is tested first, so a Sunday of a neighbouring month is "outside", not "sunday".
// Weekdays run from 0, Sunday, to 6, Saturday.
const char* CalendarDays::kindOf(const Day& d) {
    if (!d.inMonth) return "outside";
    if (d.weekday == 0) return "sunday";
    return d.weekday == 6 ? "saturday" : "weekday";
}

// The number of cells is fixed, so a new month changes data only and no rows are inserted or
// removed.
void CalendarDays::changedAll() { emit dataChanged(index(0), index(kCells - 1)); }

void CalendarScreen::start() {
    shownDate_ = clock::now();
    // Stays at the opening time while shownDate_ moves from month to month; today's cell is found
    // by it.
    openedAt_ = shownDate_;

    fillMonth();

    const CalendarFrom from = session.calendarFrom;
    backShown_ = from == CalendarFrom::Totals;
    wayOutBlinks_ = from == CalendarFrom::Training || from == CalendarFrom::Challenge ||
                    from == CalendarFrom::Totals;
    emit routeChanged();
}

void CalendarScreen::fillMonth() {
    const Date shown = shownDate_.date;
    monthText_ = qs(numberText(shown.y) + " / " + numberText(shown.m));
    dayPlayTimeText_.clear();
    emit dayPlayTimeChanged();

    Date cursor{shown.y, shown.m, 1};
    const int firstWeekday = cursor.weekday();
    const int daysInMonth = Date::daysInMonth(shown.y, shown.m);
    const Date before = cursor.addMonths(-1);
    const int daysInMonthBefore = Date::daysInMonth(before.y, before.m);

    // The grid shows at most a week of each neighbouring month.
    const Date readFrom = cursor.addDays(-7);
    // Seven days either side of the month always land in the neighbouring months, so readFrom and
    // readTo also supply the year and month for the outer cells. For January 2024 readFrom is
    // 2023-12-25, which carries the year change.
    const Date readTo = lastDayOfMonth(cursor).addDays(7);

    // Emptied outside the guarded read, so a failed read cannot leave the previous month's marks.
    playedDays_.clear();
    // The month's days do not need the records: unreadable ones leave the grid unmarked.
    Engine::instance().guard("CalendarScene played days", [&] {
        SqliteDatabase db("nback.db");
        const DayRange days{readFrom.toYmdInt(), readTo.toYmdInt()};
        for (const DayPlaySeconds& row : playSecondsByDay(db, days)) {
            if (!row.day) continue;
            // A day's sum beyond 32 bits shows as the largest time the cell holds.
            playedDays_.addRow({numberText(*row.day),
                                row.seconds ? numberText(toShownInt32(*row.seconds)) : std::string()});
        }
        // Told once a visit, with the first month the records could be read for.
        if (!impossibleTold_) {
            // Set before the count runs, so a failure in counting is not repeated at each month
            // change.
            impossibleTold_ = true;
            tellImpossiblePlays(impossiblePlayCount(db, days), db.path);
        }
    });

    // Today's cell is framed on the month that holds it.
    todayShown_ = shown.y == openedAt_.date.y && shown.m == openedAt_.date.m;
    int trailing = 0;
    for (int k = 0; k < kCells; ++k) {
        CalendarDays::Day& cell = days_.edit(k);
        cell.weekday = k % 7;
        cell.today = false;
        if (k < firstWeekday) {
            // With a first weekday of 3 and 31 days in the month before, cells 0 to 2 become 29,
            // 30 and 31.
            const int day = daysInMonthBefore - firstWeekday + 1 + k;
            cell.number = numberText(day);
            cell.inMonth = false;
            cell.date = ymdNumber(readFrom.y, readFrom.m, day);
        } else if (k < firstWeekday + daysInMonth) {
            cell.number = numberText(cursor.d);
            cell.inMonth = true;
            cell.today = todayShown_ && cursor == openedAt_.date;
            cell.date = cursor.toYmdInt();
            cursor = cursor.addDays(1);
        } else {
            ++trailing;
            cell.number = numberText(trailing);
            cell.inMonth = false;
            cell.date = ymdNumber(readTo.y, readTo.m, trailing);
        }
        // A day outside the month shown loses its press action for good.
        if (!cell.inMonth) cell.pressable = false;
        // Needs cell.date, so it comes after the branches.
        markPlayedDay(cell);
    }
    days_.changedAll();
    emit monthChanged();
}

Date CalendarScreen::lastDayOfMonth(const Date& date) {
    const Date next = date.addMonths(1);
    return Date{next.y, next.m, 1}.addDays(-1);
}

// A row alone makes the day played, even when its sum is empty. The total is the last non-empty
// sum, found by walking backwards, and a total equal to kLongPlaySeconds already counts as long.
void CalendarScreen::markPlayedDay(CalendarDays::Day& cell) const {
    const auto rows = playedDays_.select("pday = '" + numberText(cell.date) + "'");
    cell.played = !rows.empty();
    int32_t total = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const std::string text = it->get("sum(ptime)");
        if (text.empty()) continue;
        total = it->getInt("sum(ptime)");
        break;
    }
    cell.longPlay = cell.played && total >= kLongPlaySeconds;
}

void CalendarScreen::showPreviousMonth() {
    act("showPreviousMonth", [this] {
        shownDate_.date = shownDate_.date.addMonths(-1);
        fillMonth();
    });
}

void CalendarScreen::showNextMonth() {
    act("showNextMonth", [this] {
        shownDate_.date = shownDate_.date.addMonths(1);
        fillMonth();
    });
}

void CalendarScreen::leave() {
    act("leave", [] { flow::leave(scenes::kCalendar, "leave"); });
}

// Ignores an index outside the grid before touching the cell. A pressable day without rows shows a
// total of 0.
void CalendarScreen::showDay(int cell) {
    act("showDay", [this, cell] {
        if (cell < 0 || cell >= kCells || !days_.day(cell).pressable) return;
        const int32_t date = days_.day(cell).date;
        const auto rows = playedDays_.select("pday = '" + numberText(date) + "'");
        const int32_t total = rows.empty() ? 0 : rows.back().getInt("sum(ptime)");
        dayPlayTimeText_ = qs(Date::fromYmdInt(date).toSlash() + "   " + clockText(total));
        emit dayPlayTimeChanged();
    });
}

NB_REGISTER_SCREEN(scenes::kCalendar, CalendarScreen);

}  // namespace nb
