#pragma once
// The play calendar ("CalendarScene"): a six-week month grid, Sunday first, marking every day
// played with a short (< 15 min) or a long mark; today's mark blinks while its month is shown.

#include <QAbstractListModel>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "platform/dates.h"
#include "platform/memtable.h"
#include "platform/screen_model.h"

namespace nb {

// The grid's 42 cells, Sunday first: the rows stay, their roles change with the month shown.
class CalendarDays : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kCells = 42;
    struct Day {
        std::string number;
        bool inMonth = false;  // a day of the month shown, not of the weeks around it
        int weekday = 0;       // 0 Sunday .. 6 Saturday
        bool played = false;
        bool longPlay = false;  // played 15 minutes or more in all
        bool today = false;     // today's cell, on the month that holds it
        bool pressable = true;  // shows its play time when pressed
        int32_t date = 0;       // yyyymmdd
    };
    enum Role { Number = Qt::UserRole + 1, InMonth, Weekday, Kind, Played, LongPlay, Today, Pressable };
    // The kind of day the layout colours a number by: "outside" (a day of the weeks around
    // the month shown, whatever its weekday), "sunday", "saturday" or "weekday".
    static const char* kindOf(const Day& d);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Day& day(int cell) const { return days_[size_t(cell)]; }
    Day& edit(int cell) { return days_[size_t(cell)]; }
    void changedAll();

private:
    std::array<Day, kCells> days_{};
};

class CalendarScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString monthText READ monthText NOTIFY monthChanged)
    Q_PROPERTY(QString dayPlayTimeText READ dayPlayTimeText NOTIFY dayPlayTimeChanged)
    Q_PROPERTY(QAbstractListModel* days READ days CONSTANT)
    // Today's month is shown: its marks blink.
    Q_PROPERTY(bool todayShown READ todayShown NOTIFY monthChanged)
    // The way out shown (Back from the totals, Next elsewhere) and whether it blinks.
    Q_PROPERTY(bool backShown READ backShown NOTIFY routeChanged)
    Q_PROPERTY(bool wayOutBlinks READ wayOutBlinks NOTIFY routeChanged)
public:
    static constexpr int kCells = CalendarDays::kCells;
    static constexpr int32_t kLongPlaySeconds = 900;

    void start() override;

    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();
    // Next and Back are one way out; where it leads depends on where the calendar was opened.
    Q_INVOKABLE void leave();
    // A day cell of the shown month pressed: that day's play time below the grid.
    Q_INVOKABLE void showDay(int cell);

    // Fills the grid with the month of shownDate and the plays stored around it.
    void fillMonth();
    static Date lastDayOfMonth(const Date& date);

    QString monthText() const { return monthText_; }
    QString dayPlayTimeText() const { return dayPlayTimeText_; }
    QAbstractListModel* days() { return &days_; }
    const CalendarDays::Day& day(int cell) const { return days_.day(cell); }
    bool todayShown() const { return todayShown_; }
    bool backShown() const { return backShown_; }
    bool wayOutBlinks() const { return wayOutBlinks_; }

signals:
    void monthChanged();
    void dayPlayTimeChanged();
    void routeChanged();

private:
    void markPlayedDay(CalendarDays::Day& cell) const;

    DateTime shownDate_;
    // Today is the day the calendar was opened, also past midnight.
    DateTime openedAt_;
    CalendarDays days_;
    MemTable playedDays_{"score", {"pday", "sum(ptime)"}};
    QString monthText_, dayPlayTimeText_;
    bool todayShown_ = false;
    bool backShown_ = false;
    bool wayOutBlinks_ = false;
    bool impossibleTold_ = false;  // the plays left out are told once a visit
};

}  // namespace nb
