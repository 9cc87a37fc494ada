// The play calendar on its real layout: the grid's leading and trailing days, weekday colours,
// the two marks around 900 seconds, the range read, today's blinking and browsing months.
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "contrast.h"
#include "harness.h"
#include "keyboard.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "screens/calendar/calendar_screen.h"
#include "test_stats_seed.h"

using nb::CalendarScreen;
using nbtest::Harness;
using statsseed::Play;

namespace {

// What the screen says of a day, which the layout colours: Sundays, Saturdays and the other
// days of the month, and the days of the weeks around it.
enum class Kind { Outside, Sunday, Saturday, Weekday };

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>();
        nb::session.calendarFrom = nb::CalendarFrom::Training;
    }
    void open(int y, int m, int d) {
        h->clock().set(y, m, d);
        h->load("CalendarScene");
    }
    CalendarScreen& screen() const { return *dynamic_cast<CalendarScreen*>(h->engine().screen()); }
    nb::Node cell(int k) const { return h->find("dayCell" + std::to_string(k)); }
    int cellCount() const {
        int n = 0;
        while (h->present("dayCell" + std::to_string(n))) ++n;
        return n;
    }
    std::string day(int k) const { return cell(k).find("dayNumberText").text(); }
    // The kind of day as the model gives it to the layout.
    std::string kindName(int k) const {
        QAbstractListModel* days = screen().days();
        return days->data(days->index(k), nb::CalendarDays::Kind).toString().toStdString();
    }
    Kind kind(int k) const {
        static const std::map<std::string, Kind> kinds = {{"outside", Kind::Outside},
                                                          {"sunday", Kind::Sunday},
                                                          {"saturday", Kind::Saturday},
                                                          {"weekday", Kind::Weekday}};
        const auto it = kinds.find(kindName(k));
        EXPECT_TRUE(it != kinds.end()) << "cell " << k << " has the kind \"" << kindName(k) << "\"";
        return it == kinds.end() ? Kind::Outside : it->second;
    }
    QColor colour(const nb::Node& n, const char* property = "color") const {
        return n.object()->property(property).value<QColor>();
    }
    bool played(int k) const { return cell(k).find("playedDot").active(); }
    bool shortMark(int k) const { return cell(k).find("shortMark").active(); }
    bool longMark(int k) const { return cell(k).find("longMark").active(); }
    // A tap on grid cell k, in canvas coordinates of the layout.
    bool tapCell(int k) { return h->tapAt(30 + 20 + (k % 7) * 140 + 70, 370 + 80 + (k / 7) * 156 + 78); }
    std::unique_ptr<Harness> h;
};

TEST_F(CalendarTest, LeadingAndTrailingDaysAroundTheMonth) {
    struct Case {
        int y, m;
        int leading;
        std::string firstCell;
        Kind firstOfMonth;
        std::string title;
        int trailing;
    };
    // March 2026 starts on a Sunday, August 2026 on a Saturday, January 2027 on a Friday.
    const std::vector<Case> cases = {{2026, 3, 0, "1", Kind::Sunday, "2026 / 3", 11},
                                     {2026, 8, 6, "26", Kind::Saturday, "2026 / 8", 5},
                                     {2027, 1, 5, "27", Kind::Weekday, "2027 / 1", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        open(c.y, c.m, 10);
        EXPECT_EQ(h->text("monthText"), c.title);
        EXPECT_EQ(cellCount(), 42);
        EXPECT_EQ(day(0), c.firstCell);
        for (int k = 0; k < c.leading; ++k) EXPECT_EQ(kind(k), Kind::Outside) << k;
        EXPECT_EQ(day(c.leading), "1");
        EXPECT_EQ(kind(c.leading), c.firstOfMonth);
        EXPECT_EQ(day(42 - c.trailing), "1");
        EXPECT_EQ(kind(42 - c.trailing), Kind::Outside);
        EXPECT_EQ(day(41), std::to_string(c.trailing));
    }
}

TEST_F(CalendarTest, WeekdayColoursInsideTheMonth) {
    open(2026, 3, 10);  // Sunday 1st: columns are weekdays
    for (int k = 0; k < 31; ++k) {
        const Kind want = k % 7 == 0 ? Kind::Sunday : k % 7 == 6 ? Kind::Saturday : Kind::Weekday;
        EXPECT_EQ(kind(k), want) << k;
    }
}

TEST_F(CalendarTest, MarksSplitAtFifteenMinutesAcrossEverySetting) {
    statsseed::insert(Play{.day = 20260310, .playSeconds = 500});
    statsseed::insert(Play{.day = 20260310, .format = 1, .n = 5, .playSeconds = 399});  // 899 s
    statsseed::insert(Play{.day = 20260311, .playSeconds = 450});
    statsseed::insert(Play{.day = 20260311, .speed = 0, .playSeconds = 450, .questionCount = 40});  // 900 s
    statsseed::insert(Play{.day = 20260312, .playSeconds = 65});
    open(2026, 3, 20);
    // March 2026 starts on Sunday: day d sits in cell d - 1.
    EXPECT_TRUE(played(9));
    EXPECT_TRUE(shortMark(9));
    EXPECT_FALSE(longMark(9));
    EXPECT_TRUE(played(10));
    EXPECT_FALSE(shortMark(10));
    EXPECT_TRUE(longMark(10));
    EXPECT_TRUE(shortMark(11));
    EXPECT_FALSE(played(12));
    EXPECT_FALSE(shortMark(12) || longMark(12));
    EXPECT_FALSE(cell(12).find("playedDot").visibleOnScreen());
}

TEST_F(CalendarTest, RangeReadReachesSevenDaysEachSide) {
    statsseed::insert(Play{.day = 20261228, .playSeconds = 100});  // leading cell of January 2027
    statsseed::insert(Play{.day = 20261224, .playSeconds = 100});  // before the range
    statsseed::insert(Play{.day = 20270206, .playSeconds = 100});  // trailing, 6th
    statsseed::insert(Play{.day = 20260407, .playSeconds = 100});  // trailing 7th of a March grid
    statsseed::insert(Play{.day = 20260409, .playSeconds = 1000});  // trailing 9th: outside the range
    open(2027, 1, 5);
    EXPECT_EQ(day(1), "28");
    EXPECT_TRUE(played(1));
    EXPECT_TRUE(shortMark(1));
    EXPECT_FALSE(played(0));  // 27 December: nothing stored
    EXPECT_EQ(day(41), "6");
    EXPECT_TRUE(played(41));

    open(2026, 3, 5);
    EXPECT_EQ(day(31 + 6), "7");
    EXPECT_TRUE(played(31 + 6));
    EXPECT_EQ(day(31 + 8), "9");
    EXPECT_FALSE(played(31 + 8));
}

TEST_F(CalendarTest, BrowsingMonthsWithoutLimit) {
    open(2026, 12, 10);
    const nb::Node first = cell(0);
    ASSERT_TRUE(h->tap("nextMonthButton"));
    EXPECT_EQ(h->text("monthText"), "2027 / 1");
    ASSERT_TRUE(h->tap("previousMonthButton"));
    ASSERT_TRUE(h->tap("previousMonthButton"));
    EXPECT_EQ(h->text("monthText"), "2026 / 11");
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(h->tap("previousMonthButton"));
    EXPECT_EQ(h->text("monthText"), "2024 / 11");
    EXPECT_EQ(cellCount(), 42);
    EXPECT_TRUE(first == cell(0)) << "the grid is reused";
}

TEST_F(CalendarTest, TodaysMarkBlinksOnlyInItsMonth) {
    statsseed::insert(Play{.day = 20260315, .playSeconds = 120});
    statsseed::insert(Play{.day = 20260215, .playSeconds = 120});
    open(2026, 3, 15);
    const int today = 14;
    ASSERT_TRUE(shortMark(today));
    auto alpha = [&] { return cell(today).find("shortMark").tint().a; };
    h->step(0.1f);
    const float a = alpha();
    h->step(0.1f);
    EXPECT_NE(alpha(), a);

    ASSERT_TRUE(h->tap("previousMonthButton"));  // February 2026 also starts on Sunday: 15th in cell 14
    ASSERT_TRUE(shortMark(today));
    EXPECT_EQ(alpha(), 1.0f);
    h->step(0.1f, 3);
    EXPECT_EQ(alpha(), 1.0f);

    ASSERT_TRUE(h->tap("nextMonthButton"));
    h->step(0.1f);
    const float b = alpha();
    h->step(0.1f);
    EXPECT_NE(alpha(), b);
}

TEST_F(CalendarTest, OnlyTodaysCellIsFramedAndOnlyInItsMonth) {
    auto framed = [&] {
        std::vector<int> cells;
        for (int k = 0; k < 42; ++k)
            if (cell(k).find("todayFrame").active()) cells.push_back(k);
        return cells;
    };
    open(2026, 3, 15);  // a Sunday: cell 14, played or not
    EXPECT_EQ(framed(), std::vector<int>{14});
    ASSERT_TRUE(h->tap("previousMonthButton"));  // 15 February sits in the same cell
    EXPECT_TRUE(framed().empty());
    ASSERT_TRUE(h->tap("nextMonthButton"));
    ASSERT_TRUE(h->tap("nextMonthButton"));
    EXPECT_TRUE(framed().empty());
    ASSERT_TRUE(h->tap("previousMonthButton"));
    EXPECT_EQ(framed(), std::vector<int>{14});
}

TEST_F(CalendarTest, PastMidnightTheEarlierDayStaysToday) {
    statsseed::insert(Play{.day = 20260331, .playSeconds = 120});
    statsseed::insert(Play{.day = 20260401, .playSeconds = 120});
    h->clock().set(2026, 3, 31, 23, 59);
    h->load("CalendarScene");
    h->clock().set(2026, 4, 1, 0, 1);
    // A browse refills the grid; March stays the month of today, and 31 March (cell 30) blinks.
    ASSERT_TRUE(h->tap("nextMonthButton"));
    EXPECT_EQ(h->text("monthText"), "2026 / 4");
    h->step(0.1f, 3);
    EXPECT_EQ(cell(3).find("shortMark").tint().a, 1.0f);  // 1 April: played, not blinking
    ASSERT_TRUE(h->tap("previousMonthButton"));
    EXPECT_EQ(h->text("monthText"), "2026 / 3");
    auto alpha = [&] { return cell(30).find("shortMark").tint().a; };
    h->step(0.1f);
    const float a = alpha();
    h->step(0.1f);
    EXPECT_NE(alpha(), a);
}

TEST_F(CalendarTest, OnlyDaysOfTheMonthKeepTheirPressAction) {
    statsseed::insert(Play{.day = 20260801, .playSeconds = 930});
    statsseed::insert(Play{.day = 20260728, .playSeconds = 100});
    open(2026, 8, 10);
    ASSERT_TRUE(tapCell(2));  // 28 July: a leading day
    EXPECT_EQ(h->text("dayPlayTimeText"), "");
    ASSERT_TRUE(tapCell(6));
    EXPECT_EQ(h->text("dayPlayTimeText"), "2026/08/01   00:15:30");

    ASSERT_TRUE(h->tap("previousMonthButton"));  // July: cell 2 now shows a day of the month, still inert
    ASSERT_TRUE(tapCell(2));
    EXPECT_EQ(h->text("dayPlayTimeText"), "");
    ASSERT_TRUE(tapCell(30));  // 28 July
    EXPECT_EQ(h->text("dayPlayTimeText"), "2026/07/28   00:01:40");
}

TEST_F(CalendarTest, LeaveButtonFollowsTheRoute) {
    struct Route { nb::CalendarFrom from; std::string shown, hidden, next; };
    for (const Route& r : {Route{nb::CalendarFrom::Training, "nextButton", "backButton", "RetryMenuScene"},
                           Route{nb::CalendarFrom::Challenge, "nextButton", "backButton", "RetryMenuScene"},
                           Route{nb::CalendarFrom::Totals, "backButton", "nextButton", "TotalsScene"}}) {
        SCOPED_TRACE(r.next);
        nb::FadeManager::resetForTests();
        nb::session.calendarFrom = r.from;
        open(2026, 3, 15);
        EXPECT_TRUE(h->shown(r.shown));
        EXPECT_FALSE(h->shown(r.hidden));
        ASSERT_TRUE(h->tap(r.shown));
        EXPECT_EQ(nb::FadeManager::nextScene, r.next);
    }
}

// December's grid reaches into January of the next year, and its right button leads there.
TEST_F(CalendarTest, DecemberReachesIntoTheNextYear) {
    statsseed::insert(Play{.day = 20270102, .playSeconds = 100});
    statsseed::insert(Play{.day = 20260102, .playSeconds = 1000});  // January of this year
    statsseed::insert(Play{.day = 20261130, .playSeconds = 950});
    statsseed::insert(Play{.day = 20261224, .playSeconds = 65});
    statsseed::insert(Play{.day = 20251224, .playSeconds = 1000});  // a year before
    open(2026, 12, 25);
    EXPECT_EQ(h->text("monthText"), "2026 / 12");
    // 1 December 2026 is a Tuesday: two leading days of November, nine trailing of January.
    EXPECT_EQ(day(1), "30");
    EXPECT_TRUE(played(1));
    EXPECT_TRUE(longMark(1));
    EXPECT_EQ(day(34), "2");
    EXPECT_TRUE(played(34));
    EXPECT_TRUE(shortMark(34)) << "2 January of the next year, not of this one";
    EXPECT_FALSE(longMark(34));
    EXPECT_TRUE(played(25));
    EXPECT_TRUE(shortMark(25)) << "24 December of this year only";
    ASSERT_TRUE(tapCell(25));
    EXPECT_EQ(h->text("dayPlayTimeText"), "2026/12/24   00:01:05");

    ASSERT_TRUE(h->tap("nextMonthButton"));
    EXPECT_EQ(h->text("monthText"), "2027 / 1");
    // 1 January 2027 is a Friday: five leading days of December 2026.
    EXPECT_EQ(day(0), "27");
    EXPECT_EQ(day(5 + 1), "2");
    EXPECT_TRUE(shortMark(5 + 1));
    ASSERT_TRUE(tapCell(5 + 1));
    EXPECT_EQ(h->text("dayPlayTimeText"), "2027/01/02   00:01:40");
    ASSERT_TRUE(h->tap("previousMonthButton"));
    ASSERT_TRUE(h->tap("previousMonthButton"));
    EXPECT_EQ(h->text("monthText"), "2026 / 11");
    EXPECT_TRUE(longMark(29 + 0)) << "30 November: November 2026 starts on a Sunday";
}

// Each kind of day has its own colour, whatever month it is: Sundays red and Saturdays blue as
// in the header, the other days of the month plain, the days around the month muted on a face
// of their own (a Sunday among them too). Each number stays readable on its face.
TEST_F(CalendarTest, DayNumbersAreColouredByTheirKindOfDay) {
    // Starting on a Sunday, a Saturday, a Tuesday and a Friday: leading Sundays and Saturdays
    // and trailing ones around them.
    struct Month { int y, m; };
    std::map<Kind, std::set<QRgb>> numbers, faces;
    for (const Month& month : {Month{2026, 3}, Month{2026, 8}, Month{2026, 12}, Month{2027, 1}}) {
        open(month.y, month.m, 10);
        for (int k = 0; k < 42; ++k) {
            SCOPED_TRACE(h->text("monthText") + " cell " + std::to_string(k));
            const QColor number = colour(cell(k).find("dayNumberText"));
            const QColor face = nbtest::faceUnder(qobject_cast<QQuickItem*>(cell(k).object()));
            EXPECT_GE(nbtest::contrast(number, face), 4.5);
            numbers[kind(k)].insert(number.rgba());
            faces[kind(k)].insert(face.rgba());
        }
    }
    for (Kind k : {Kind::Outside, Kind::Sunday, Kind::Saturday, Kind::Weekday}) {
        ASSERT_EQ(numbers[k].size(), 1u) << "kind " << int(k) << " in more than one colour";
        ASSERT_EQ(faces[k].size(), 1u) << "kind " << int(k) << " on more than one face";
    }
    const auto one = [](const std::set<QRgb>& s) { return QColor::fromRgba(*s.begin()); };
    const QColor sunday = one(numbers[Kind::Sunday]), saturday = one(numbers[Kind::Saturday]),
                 weekday = one(numbers[Kind::Weekday]), outside = one(numbers[Kind::Outside]);
    EXPECT_EQ(sunday, colour(h->find("weekdayHeader0")));
    EXPECT_EQ(saturday, colour(h->find("weekdayHeader6")));
    EXPECT_GT(sunday.redF(), std::max(sunday.greenF(), sunday.blueF()) + 0.2) << "Sundays are red";
    EXPECT_GT(saturday.blueF(), std::max(saturday.redF(), saturday.greenF()) + 0.2) << "Saturdays are blue";
    const std::vector<QColor> all = {sunday, saturday, weekday, outside};
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b) EXPECT_NE(all[a], all[b]) << a << " and " << b;
    // The days around the month sit on another face than the month's own days.
    EXPECT_EQ(faces[Kind::Sunday], faces[Kind::Weekday]);
    EXPECT_EQ(faces[Kind::Saturday], faces[Kind::Weekday]);
    EXPECT_NE(faces[Kind::Outside], faces[Kind::Weekday]);
}

// Today's frame is not the focus ring: with the ring on today's cell the two tones lie far
// apart on the colour wheel, today's tone is none of the cell's other tones, and it stands
// out from the cell (3 : 1); the legend shows the same frame.
TEST_F(CalendarTest, TodaysFrameHasAToneOfItsOwn) {
    statsseed::insert(Play{.day = 20260315, .playSeconds = 120});
    open(2026, 3, 15);  // today in cell 14
    const nb::Node today = cell(14);
    ASSERT_TRUE(today.find("todayFrame").visibleOnScreen());
    const QColor frame = nbtest::borderColour(today.find("todayFrame").object());
    EXPECT_EQ(nbtest::borderColour(h->find("todayLegendBox").object()), frame);
    EXPECT_GE(nbtest::contrast(frame, nbtest::faceUnder(qobject_cast<QQuickItem*>(today.object()))), 3.0);

    // The keyboard brings the ring onto today's cell.
    QObject* todayButton = today.find("dayButton").object();
    for (int i = 0; i < 60 && nbtest::focusedControl(*h) != todayButton; ++i) nbtest::key(*h, Qt::Key_Tab);
    ASSERT_EQ(nbtest::focusedControl(*h), todayButton);
    ASSERT_TRUE(nbtest::ringShownOnFocus(*h));
    // Drawn over the ring: the frame's band shows on the focused cell.
    {
        auto* item = qobject_cast<QQuickItem*>(today.object());
        auto* window = h->app().window();
        const QImage shot = window->grabWindow();
        const double scale = shot.width() / double(window->width());
        for (const QPointF at : {QPointF(40, 5), QPointF(70, 5), QPointF(5, 80), QPointF(135, 80)}) {
            const QPointF p = item->mapToScene(at) * scale;
            const QColor drawn = shot.pixelColor(int(p.x()), int(p.y()));
            EXPECT_LE(std::abs(drawn.red() - frame.red()) + std::abs(drawn.green() - frame.green()) +
                          std::abs(drawn.blue() - frame.blue()),
                      24)
                << "at " << at.x() << "," << at.y() << ": " << drawn.name().toStdString();
        }
    }
    std::vector<QColor> others;
    std::function<void(QQuickItem*)> bands = [&](QQuickItem* it) {
        if (it->inherits("QQuickRectangle")) others.push_back(nbtest::borderColour(it));
        for (QQuickItem* k : it->childItems()) bands(k);
    };
    for (QQuickItem* ring : nbtest::focusedControl(*h)->findChildren<QQuickItem*>("focusRing")) bands(ring);
    ASSERT_FALSE(others.empty());
    const size_t ringTones = others.size();
    others.push_back(colour(today.find("playedDot")));
    for (int k = 0; k < 42; ++k) others.push_back(colour(cell(k).find("dayNumberText")));
    for (size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(others[i].name().toStdString() + (i < ringTones ? " of the ring" : " of a cell"));
        EXPECT_NE(others[i].rgb(), frame.rgb());
        // Greys (the ring's dark band, plain numbers) have no hue to mistake.
        if (others[i].hslSaturationF() < 0.3 || others[i].lightnessF() < 0.15) continue;
        EXPECT_GE(nbtest::hueDistance(frame, others[i]), i < ringTones ? 90 : 40);
    }
}

}  // namespace
