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
    static constexpr Color kRed{1, 0, 0, 1};
    static constexpr Color kBlue{0, 0, 1, 1};
    static constexpr Color kBlack{0, 0, 0, 1};
    static constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};

    void start() override;
    void update(float dt) override;

    void CalendarController();
    static Date getLastDayOfMonth(const Date& dt);
    void play_judge(Node DAY, int32_t int_pday_where, const MemTable& datatable_c);
    std::pair<float, Color> GetAlphaColor(float time, Color color, float dt) const;

    void LeftBtnDown();
    void RightBtnDown();
    void NextBtnDown();
    // The press action a day cell of the shown month carries: that day's play time below the grid.
    void DayBtnDown(int cell);

    Node canvas;
    std::string cellTemplate = "dayCell";
    static inline DateTime SelectDate;
    static inline DateTime NowDate;
    Date D_Date;
    int startday = 0;
    int int_nowdate_i = 0;
    Node Img_ten, Img_ten2;
    float today_time = 0, today_time2 = 0, next_time = 0;
    float speed = 1;
    Node Next_Btn, Return_To_Record_Btn;
    Node Next_Img;

private:
    MemTable days_{"score", {"pday", "sum(ptime)"}};
    std::array<int32_t, kCells> cellDates_{};
};

}  // namespace nb
