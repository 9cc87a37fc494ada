/*
 * Shows one month of plays in a fixed grid of cells and lets the player step through the months.
 * start() creates the cells and fixes today, then fillMonth() reads the day sums into days_ and
 * gives each cell its number, date and mark; the month buttons move shownDate and fill again.
 * cellDates_ ties a cell's index to its yyyymmdd date, by which markPlayedDay() and showDay() look
 * up the sums. update() blinks today's marks and the button that leads out.
 */
#include "stats/calendar_director.h"

#include "platform/services.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "state/blink.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {
constexpr Color kOpaque{1, 1, 1, 1};

// Gives 20240305 for 5 March 2024, the form in which days_ holds its pday values.
int32_t ymdNumber(int y, int m, int d) { return y * 10000 + m * 100 + d; }

// A day outside the month shown loses the press action of its cell for good.
void removePressActions(Node cell) { cell.find("dayButton").setEnabled(false); }
}  // namespace

void CalendarDirector::start() {
    // The cells must exist before fillMonth(), which reaches them by index as children of the
    // grid.
    for (int k = 0; k < kCells; ++k) scene().instantiate(cellTemplate, dayGrid);

    // Both dates are static and outlast this object, so each visit sets them anew; otherwise the
    // calendar would open on the month last looked at.
    shownDate = clock::now();
    openedAt = shownDate;

    fillMonth();

    nextButton_ = find("nextButton");
    backButton_ = find("backButton");
    // With any other value both buttons stay as the layout has them and blinkingButton_ stays
    // empty, which update() tests for.
    const CalendarFrom from = session.calendarFrom;
    if (from == CalendarFrom::Training || from == CalendarFrom::Challenge) {
        nextButton_.setActive(true);
        backButton_.setActive(false);
        blinkingButton_ = nextButton_;
    } else if (from == CalendarFrom::Totals) {
        nextButton_.setActive(false);
        backButton_.setActive(true);
        blinkingButton_ = backButton_;
    }
}

void CalendarDirector::update(float dt) {
    // todayCell_ is an index that means today only in the month of openedAt. In another month the
    // same cell holds a different day, so the blink must stop there.
    if (shownDate.date.y == openedAt.date.y && shownDate.date.m == openedAt.date.m) {
        Node cell = dayGrid.child(todayCell_);
        todayShortMark_ = cell.child(2);
        todayLongMark_ = cell.child(3);
        auto [shortPhase, shortColor] = blinkFrame(shortMarkPhase_, todayShortMark_.tint(), dt);
        shortMarkPhase_ = shortPhase;
        todayShortMark_.setTint(shortColor);
        auto [longPhase, longColor] = blinkFrame(longMarkPhase_, todayLongMark_.tint(), dt);
        longMarkPhase_ = longPhase;
        todayLongMark_.setTint(longColor);
    }
    if (blinkingButton_) {
        auto [phase, color] = blinkFrame(buttonPhase_, blinkingButton_.tint(), dt);
        buttonPhase_ = phase;
        blinkingButton_.setTint(color);
    }
}

void CalendarDirector::fillMonth() {
    const Date shown = shownDate.date;
    find("monthText").setText(numberText(shown.y) + " / " + numberText(shown.m));
    find("dayPlayTimeText").setText("");

    cursorDate_ = Date{shown.y, shown.m, 1};
    firstWeekday_ = cursorDate_.weekday();
    const int daysInMonth = Date::daysInMonth(shown.y, shown.m);
    const Date before = cursorDate_.addMonths(-1);
    const int daysInMonthBefore = Date::daysInMonth(before.y, before.m);

    // The grid shows at most a week of each neighbouring month.
    const Date readFrom = cursorDate_.addDays(-7);
    const Date readTo = lastDayOfMonth(cursorDate_).addDays(7);

    // Cleared outside the guard, so that a failed read cannot leave the sums of the month shown
    // before.
    days_.clear();
    // The month's days do not need the records: unreadable ones leave the grid unmarked.
    Engine::instance().guard("CalendarScene played days", [&] {
        SqliteDatabase db("nback.db");
        const DayRange days{readFrom.toYmdInt(), readTo.toYmdInt()};
        for (const DayPlaySeconds& row : playSecondsByDay(db, days)) {
            // A row without a day has no cell to go to. A missing sum is stored as an empty text
            // instead, so that the day still counts as played.
            if (!row.day) continue;
            // A day's sum beyond 32 bits shows as the largest time the cell holds.
            days_.addRow({numberText(*row.day),
                          row.seconds ? numberText(toShownInt32(*row.seconds)) : std::string()});
        }
        // Told once a visit, with the first month the records could be read for.
        if (!impossibleTold_) {
            // Set before the count, so a count that fails is not tried again with the next month.
            impossibleTold_ = true;
            tellImpossiblePlays(impossiblePlayCount(db, days), db.path);
        }
    });

    int trailing = 0;
    for (int k = 0; k < kCells; ++k) {
        Node cell = dayGrid.child(k);
        Node number = cell.child(0);
        int32_t date;
        if (k < firstWeekday_) {
            // Counts up to the end of the month before. If the 1st is a Wednesday, firstWeekday_
            // is 3, and after a month of 31 days the cells 0 to 2 show 29, 30 and 31.
            const int day = daysInMonthBefore - firstWeekday_ + 1 + k;
            number.setText(numberText(day));
            number.setColor(kGray);
            removePressActions(cell);
            // readFrom lies seven days before the 1st, so its year and month are those of the
            // month before, also across New Year.
            date = ymdNumber(readFrom.y, readFrom.m, day);
        } else if (k < firstWeekday_ + daysInMonth) {
            number.setText(numberText(cursorDate_.d));
            const int weekday = cursorDate_.weekday();
            number.setColor(weekday == 0 ? kRed : weekday == 6 ? kBlue : kBlack);
            if (cursorDate_ == openedAt.date) todayCell_ = k;
            date = cursorDate_.toYmdInt();
            // The cursor moves only in this branch and only after number, colour and date were
            // taken from it, which keeps the three on the same day.
            cursorDate_ = cursorDate_.addDays(1);
        } else {
            ++trailing;
            number.setText(numberText(trailing));
            number.setColor(kGray);
            removePressActions(cell);
            date = ymdNumber(readTo.y, readTo.m, trailing);
        }
        cellDates_[size_t(k)] = date;
        markPlayedDay(cell, date, days_);
    }
    // Today's cell is framed on the month that holds it.
    const bool todayShown = shown.y == openedAt.date.y && shown.m == openedAt.date.m;
    // todayCell_ keeps its index while other months are shown, so the index alone would frame a
    // wrong day; the month has to match as well.
    for (int k = 0; k < kCells; ++k)
        dayGrid.child(k).child(0).child(1).setActive(todayShown && k == todayCell_);
}

// Steps back one day from the 1st of the next month, which settles leap years without a case of
// their own: February 2024 gives 1 March, then 29 February.
Date CalendarDirector::lastDayOfMonth(const Date& date) {
    const Date next = date.addMonths(1);
    return Date{next.y, next.m, 1}.addDays(-1);
}

void CalendarDirector::markPlayedDay(Node cell, int32_t date, const MemTable& days) {
    Node mark = cell.child(2);
    Node markLong = cell.child(3);
    // The marks are set again with each fill, so a blink left over from today's cell never
    // carries into another month.
    mark.setTint(kOpaque);
    markLong.setTint(kOpaque);

    const auto rows = days.select("pday = '" + numberText(date) + "'");
    if (rows.empty()) {
        cell.child(1).setColor(kGray);
        mark.setActive(false);
        markLong.setActive(false);
        return;
    }
    cell.child(1).setColor(kBlue);
    int32_t total = 0;
    // Searches from the last row back to the first one that has a sum. If none has, the total
    // stays 0 and the day gets the short mark.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const std::string text = it->get("sum(ptime)");
        if (text.empty()) continue;
        total = it->getInt("sum(ptime)");
        break;
    }
    // The two tests exclude each other, so a played day shows exactly one mark: 899 seconds the
    // short one, 900 the long one.
    mark.setActive(total < kLongPlaySeconds);
    markLong.setActive(total >= kLongPlaySeconds);
}

// Returns the new phase instead of storing it, so that the two marks and the button can share this
// step while each keeps its own phase.
std::pair<float, Color> CalendarDirector::blinkFrame(float phase, Color color, float dt) const {
    const float next = advanceBlink(phase, dt, blinkRate_);
    return {next, blinkColor(color, next)};
}

void CalendarDirector::showPreviousMonth() {
    // fillMonth() uses only the year and month of this date, so the day it lands on does not
    // matter.
    shownDate.date = shownDate.date.addMonths(-1);
    fillMonth();
}

void CalendarDirector::showNextMonth() {
    shownDate.date = shownDate.date.addMonths(1);
    fillMonth();
}

void CalendarDirector::leave() {
    flow::leave(scenes::kCalendar, "leave");
}

void CalendarDirector::showDay(int cell) {
    if (cell < 0 || cell >= kCells) return;
    const int32_t date = cellDates_[size_t(cell)];
    const auto rows = days_.select("pday = '" + numberText(date) + "'");
    // A day without plays shows a time of 00:00:00 rather than an empty line.
    const int32_t total = rows.empty() ? 0 : rows.back().getInt("sum(ptime)");
    find("dayPlayTimeText").setText(Date::fromYmdInt(date).toSlash() + "   " +
                                    clockText(total));
}

namespace {
void setupCalendar(Scene& s) {
    auto& d = s.root().addComponent<CalendarDirector>();
    // start() creates the cells inside dayGrid, so it has to be set here first.
    d.dayGrid = s.find("dayGrid");
    s.handle("onPreviousMonth", [&d] { d.showPreviousMonth(); });
    s.handle("onNextMonth", [&d] { d.showNextMonth(); });
    s.handle("onNext", [&d] { d.leave(); });
    s.handle("onBack", [&d] { d.leave(); });
    // One handler for each cell, "onShowDay0" to "onShowDay41". k is captured by value because the
    // loop variable is gone by the time a tap arrives.
    for (int k = 0; k < CalendarDirector::kCells; ++k)
        s.handle("onShowDay" + std::to_string(k), [&d, k] { d.showDay(k); });
}
NB_REGISTER_SCENE(scenes::kCalendar, setupCalendar);
}  // namespace

}  // namespace nb
