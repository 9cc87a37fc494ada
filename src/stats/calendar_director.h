#pragma once
// The play calendar ("CalendarScene"): a six-week month grid, Sunday first, marking every day
// played with a short (< 15 min) or a long mark; today's mark blinks while its month is shown.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/memtable.h"

namespace nb {

class CalendarDirector : public Component {
public:
    static constexpr int kCells = 42;
    static constexpr int32_t kLongPlaySeconds = 900;
    static constexpr Color kRed{0.8f, 0.1f, 0.1f, 1};  // darker than pure red: 4.5 : 1 on the white card
    static constexpr Color kBlue{0, 0, 1, 1};
    static constexpr Color kBlack{0, 0, 0, 1};
    static constexpr Color kGray{0.45f, 0.45f, 0.45f, 1};

    void start() override;
    void update(float dt) override;

    // Fills the grid with the month of shownDate and the plays stored around it.
    void fillMonth();
    static Date lastDayOfMonth(const Date& date);
    void markPlayedDay(Node cell, int32_t date, const MemTable& days);
    std::pair<float, Color> blinkFrame(float phase, Color color, float dt) const;

    void showPreviousMonth();
    void showNextMonth();
    // Next and Back are one way out; where it leads depends on where the calendar was opened.
    void leave();
    // The press action a day cell of the shown month carries: that day's play time below the grid.
    void showDay(int cell);

    Node dayGrid;
    std::string cellTemplate = "dayCell";
    static inline DateTime shownDate;
    // Today is the day the calendar was opened, also past midnight.
    static inline DateTime openedAt;

private:
    Date cursorDate_;
    int firstWeekday_ = 0;
    int todayCell_ = 0;
    Node todayShortMark_, todayLongMark_;
    float shortMarkPhase_ = 0, longMarkPhase_ = 0, buttonPhase_ = 0;
    float blinkRate_ = 1;
    Node nextButton_, backButton_;
    Node blinkingButton_;
    MemTable days_{"score", {"pday", "sum(ptime)"}};
    std::array<int32_t, kCells> cellDates_{};
    bool impossibleTold_ = false;  // the plays left out are told once a visit
};

}  // namespace nb
