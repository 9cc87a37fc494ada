#include "stats/calendar_director.h"

#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/blink.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/scene_names.h"

namespace nb {

namespace {
constexpr Color kOpaque{1, 1, 1, 1};

int32_t ymdNumber(int y, int m, int d) { return y * 10000 + m * 100 + d; }

// A day outside the month shown loses the press action of its cell for good.
void removePressActions(Node cell) { cell.find("DayBtn").setEnabled(false); }
}  // namespace

void CalendarDirector::start() {
    for (int k = 0; k < kCells; ++k) scene().instantiate(cellTemplate, canvas);

    SelectDate = clock::now();
    NowDate = SelectDate;

    CalendarController();

    Next_Btn = find("NextBtn");
    Return_To_Record_Btn = find("RetrunBtn");
    const CalendarFrom from = session.calendarFrom;
    if (from == CalendarFrom::Training || from == CalendarFrom::Challenge) {
        Next_Btn.setActive(true);
        Return_To_Record_Btn.setActive(false);
        Next_Img = Next_Btn;
    } else if (from == CalendarFrom::Totals) {
        Next_Btn.setActive(false);
        Return_To_Record_Btn.setActive(true);
        Next_Img = Return_To_Record_Btn;
    }
}

void CalendarDirector::update(float dt) {
    if (SelectDate.date.y == NowDate.date.y && SelectDate.date.m == NowDate.date.m) {
        Node today = canvas.child(int_nowdate_i);
        Img_ten = today.child(2);
        Img_ten2 = today.child(3);
        auto [t1, c1] = GetAlphaColor(today_time, Img_ten.tint(), dt);
        today_time = t1;
        Img_ten.setTint(c1);
        auto [t2, c2] = GetAlphaColor(today_time2, Img_ten2.tint(), dt);
        today_time2 = t2;
        Img_ten2.setTint(c2);
    }
    if (Next_Img) {
        auto [t, c] = GetAlphaColor(next_time, Next_Img.tint(), dt);
        next_time = t;
        Next_Img.setTint(c);
    }
}

void CalendarDirector::CalendarController() {
    const Date sel = SelectDate.date;
    find("TXT_YM").setText(numberText(sel.y) + " / " + numberText(sel.m));
    find("Day_Info").setText("");

    D_Date = Date{sel.y, sel.m, 1};
    startday = D_Date.weekday();
    const int M = Date::daysInMonth(sel.y, sel.m);
    const Date before = D_Date.addMonths(-1);
    const int V = Date::daysInMonth(before.y, before.m);

    const Date F = D_Date.addDays(-7);
    const Date T = getLastDayOfMonth(D_Date).addDays(7);

    days_.clear();
    SqliteDatabase db("nback.db");
    const std::string query = "SELECT pday,sum(ptime) from score WHERE pday >= " +
                              numberText(F.toYmdInt()) + " and pday <= " +
                              numberText(T.toYmdInt()) + " GROUP by pday ORDER by pday; ";
    if (auto t = db.executeQuery(query)) {
        for (const DataRow& row : t->rows) {
            const auto pday = row.toInt("pday");
            if (!pday) continue;
            const auto total = row.toInt("sum(ptime)");
            days_.addRow({numberText(*pday), total ? numberText(*total) : std::string()});
        }
    }

    int trailing = 0;
    for (int k = 0; k < kCells; ++k) {
        Node cell = canvas.child(k);
        Node number = cell.child(0);
        int32_t date;
        if (k < startday) {
            const int n = V - startday + 1 + k;
            number.setText(numberText(n));
            number.setColor(kGray);
            removePressActions(cell);
            date = ymdNumber(F.y, F.m, n);
        } else if (k < startday + M) {
            number.setText(numberText(D_Date.d));
            const int wd = D_Date.weekday();
            number.setColor(wd == 0 ? kRed : wd == 6 ? kBlue : kBlack);
            if (D_Date == NowDate.date) int_nowdate_i = k;
            date = D_Date.toYmdInt();
            D_Date = D_Date.addDays(1);
        } else {
            ++trailing;
            number.setText(numberText(trailing));
            number.setColor(kGray);
            removePressActions(cell);
            date = ymdNumber(T.y, T.m, trailing);
        }
        cellDates_[size_t(k)] = date;
        play_judge(cell, date, days_);
    }
}

Date CalendarDirector::getLastDayOfMonth(const Date& dt) {
    const Date next = dt.addMonths(1);
    return Date{next.y, next.m, 1}.addDays(-1);
}

void CalendarDirector::play_judge(Node DAY, int32_t int_pday_where, const MemTable& datatable_c) {
    Node mark = DAY.child(2);
    Node markLong = DAY.child(3);
    // The marks are set again with each fill, so a blink left over from today's cell never
    // carries into another month.
    mark.setTint(kOpaque);
    markLong.setTint(kOpaque);

    const auto rows = datatable_c.select("pday = '" + numberText(int_pday_where) + "'");
    if (rows.empty()) {
        DAY.child(1).setColor(kGray);
        mark.setActive(false);
        markLong.setActive(false);
        return;
    }
    DAY.child(1).setColor(kBlue);
    int32_t total = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const std::string text = it->get("sum(ptime)");
        if (text.empty()) continue;
        total = it->getInt("sum(ptime)");
        break;
    }
    mark.setActive(total < kLongPlaySeconds);
    markLong.setActive(total >= kLongPlaySeconds);
}

std::pair<float, Color> CalendarDirector::GetAlphaColor(float time, Color color, float dt) const {
    const float phase = advanceBlink(time, dt, speed);
    return {phase, blinkColor(color, phase)};
}

void CalendarDirector::LeftBtnDown() {
    SelectDate.date = SelectDate.date.addMonths(-1);
    CalendarController();
}

void CalendarDirector::RightBtnDown() {
    SelectDate.date = SelectDate.date.addMonths(1);
    CalendarController();
}

void CalendarDirector::NextBtnDown() {
    const CalendarFrom from = session.calendarFrom;
    if (from == CalendarFrom::Training || from == CalendarFrom::Challenge)
        FadeManager::fadeOut(scenes::kRetryMenu);
    else if (from == CalendarFrom::Totals)
        FadeManager::fadeOut(scenes::kTotals);
}

void CalendarDirector::DayBtnDown(int cell) {
    if (cell < 0 || cell >= kCells) return;
    const int32_t date = cellDates_[size_t(cell)];
    const auto rows = days_.select("pday = '" + numberText(date) + "'");
    const int32_t total = rows.empty() ? 0 : rows.back().getInt("sum(ptime)");
    find("Day_Info").setText(Date::fromYmdInt(date).toSlash() + "   " +
                             clockText(total));
}

namespace {
void setupCalendar(Scene& s) {
    auto& d = s.root().addComponent<CalendarDirector>();
    d.canvas = s.find("canvas");
    s.handle("LeftBtnDown", [&d] { d.LeftBtnDown(); });
    s.handle("RightBtnDown", [&d] { d.RightBtnDown(); });
    s.handle("NextBtnDown", [&d] { d.NextBtnDown(); });
    for (int k = 0; k < CalendarDirector::kCells; ++k)
        s.handle("DayBtnDown" + std::to_string(k), [&d, k] { d.DayBtnDown(k); });
}
NB_REGISTER_SCENE("CalendarScene", setupCalendar);
}  // namespace

}  // namespace nb
