// The score graph on its real layout: what is handed to the chart for each range and
// selection, what the chart's shapes and texts then draw, the button faces and the two ways out.
#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <limits>
#include <QObject>
#include <QVariant>

#include "chart_drawing.h"
#include "harness.h"
#include "platform/dates.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "screens/graph/graph_screen.h"
#include "test_stats_seed.h"

using chartdrawing::drawingOf;
using nb::GraphScreen;
using nbtest::Harness;
using statsseed::Play;

namespace {

class GraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>();
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 2;
        nb::session.speed = nb::Speed::Normal;
        nb::session.questionCount = 20;
        nb::session.playDate = 20260315;
        nb::session.flow = nb::Flow::Training;
    }
    GraphScreen& open() {
        h->load("GraphScene");
        auto* d = dynamic_cast<GraphScreen*>(h->engine().screen());
        EXPECT_NE(d, nullptr);
        return *d;
    }
    std::unique_ptr<Harness> h;
};

std::vector<float> ys(const std::vector<nb::ChartPoint>& pts) {
    std::vector<float> out;
    for (auto& p : pts) out.push_back(p.y);
    return out;
}

TEST_F(GraphTest, WeekOfOneSettingAveragesOrTakesTheBestPerDay) {
    statsseed::insert(Play{.day = 20260315, .correctCount = 12, .correctPercent = 60});
    statsseed::insert(Play{.day = 20260315, .correctCount = 17, .correctPercent = 85.5});
    statsseed::insert(Play{.day = 20260310, .correctCount = 10, .correctPercent = 50});
    // After the play date, another setting, before the week, another question count.
    statsseed::insert(Play{.day = 20260316, .correctCount = 20, .correctPercent = 100});
    statsseed::insert(Play{.day = 20260312, .n = 3, .correctPercent = 90});
    statsseed::insert(Play{.day = 20260308, .correctPercent = 95});
    statsseed::insert(Play{.day = 20260313, .format = 0, .n = 2, .speed = 1, .questionCount = 30,
                           .correctPercent = 40});

    GraphScreen& d = open();
    const nb::ChartState& c = d.graph().handed();
    ASSERT_EQ(c.points.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(c.points[i].x, float(i + 1));
    EXPECT_EQ(ys(c.points), (std::vector<float>{0, 50, 0, 0, 0, 0, 72.75f}));
    EXPECT_EQ(c.groupLabels, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "Today"}));
    EXPECT_TRUE(c.useGroupLabels);
    EXPECT_EQ(c.xMax, 7);
    EXPECT_EQ(c.xMin, 0);
    EXPECT_EQ(c.yMax, 100);
    EXPECT_EQ(c.yMin, 0);
    EXPECT_EQ(c.yTicks, 5);
    EXPECT_EQ(c.pointColor, (nb::Color{1, 0, 0, 1}));
    EXPECT_EQ(c.lineColor, (nb::Color{0, 1, 0, 1}));
    EXPECT_EQ(h->text("xAxisTitleText"), "Training period(day ago)");
    EXPECT_EQ(h->text("yAxisTitleText"), "%");

    ASSERT_TRUE(h->tap("measureButton"));  // best of the day
    EXPECT_EQ(ys(d.graph().handed().points), (std::vector<float>{0, 50, 0, 0, 0, 0, 85.5f}));
    ASSERT_TRUE(h->tap("unitButton"));  // best count
    EXPECT_EQ(ys(d.graph().handed().points), (std::vector<float>{0, 10, 0, 0, 0, 0, 17}));
    EXPECT_EQ(h->text("yAxisTitleText"), "OK");
    EXPECT_EQ(d.graph().handed().yMax, 20);
    EXPECT_EQ(d.graph().handed().yTicks, 21);
    ASSERT_TRUE(h->tap("measureButton"));  // average count, a fraction
    EXPECT_EQ(ys(d.graph().handed().points), (std::vector<float>{0, 10, 0, 0, 0, 0, 14.5f}));
}

// The palette colour the chart item carries, as the chart reads colours.
nb::Color paletteColor(const nb::Node& chart, const char* name) {
    const QColor c = chart.object()->property(name).value<QColor>();
    return nb::Color{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}

TEST_F(GraphTest, TheChartDrawsWhatWasHandedOverInThePalette) {
    statsseed::insert(Play{.day = 20260314, .correctPercent = 80});
    GraphScreen& d = open();
    h->step(1.0f / 60);
    chartdrawing::ChartDrawing w = drawingOf(h->find("graph"));
    ASSERT_TRUE(w.found);
    EXPECT_TRUE(w.lineVisible);
    EXPECT_TRUE(w.pointsVisible);
    EXPECT_EQ(w.line, d.graph().handed().points);
    EXPECT_EQ(w.points, d.graph().handed().points);
    EXPECT_EQ(w.line[5].y, 80);
    // Handed pure red and green, drawn in the palette's red and green.
    const nb::Color red = paletteColor(h->find("graph"), "paletteRed");
    const nb::Color green = paletteColor(h->find("graph"), "paletteGreen");
    EXPECT_EQ(w.pointColor, red);
    EXPECT_EQ(w.lineColor, green);
    EXPECT_NE(red, (nb::Color{1, 0, 0, 1}));
    EXPECT_TRUE(red.r > red.g && red.r > red.b);
    EXPECT_TRUE(green.g > green.r && green.g > green.b);
    EXPECT_EQ(w.xLabels, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "Today"}));
    EXPECT_EQ(w.xLabelValues, (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(w.yLabels, (std::vector<std::string>{"0", "25", "50", "75", "100"}));
    EXPECT_EQ(w.gridLines, 5);
    EXPECT_EQ(w.xMin, 0);
    EXPECT_EQ(w.xMax, 7);
    EXPECT_EQ(w.yMax, 100);
    EXPECT_EQ(w.yTicks, 5);
    EXPECT_GE(w.smallestLabelPixels, 30);
    EXPECT_TRUE(w.dotsInsideChart) << "the last day sits on the right edge, empty days at 0";

    // Three months: only the named days take a place on the axis, so nothing overlaps.
    ASSERT_TRUE(h->tap("rangeButton"));
    ASSERT_TRUE(h->tap("rangeButton"));
    w = drawingOf(h->find("graph"));
    EXPECT_EQ(w.line.size(), 91u);
    EXPECT_EQ(w.xLabels, (std::vector<std::string>{"3", "2", "1", "Today"}));
    EXPECT_EQ(w.xMax, 91);
    EXPECT_EQ(d.graph().handed().seriesAdded, 3);
    EXPECT_EQ(d.graph().handed().seriesRemoved, 2);
    EXPECT_TRUE(w.dotsInsideChart);
}

// Thirty-one ticks leave no room for thirty-one labels: every tick keeps its grid line, the
// labels thin out but keep both ends, and none comes closer to the next than its height.
TEST_F(GraphTest, CountAxisLabelsStayApartAndKeepBothEnds) {
    struct Case { int questions; size_t ticks; std::string top; };
    for (const Case& c : {Case{20, 21, "20"}, Case{25, 26, "25"}, Case{30, 31, "30"},
                          Case{45, 2, "45"}, Case{300, 31, "300"}}) {
        SCOPED_TRACE(c.questions);
        nb::session.questionCount = c.questions;
        statsseed::insert(Play{.day = 20260315, .questionCount = c.questions,
                               .correctCount = c.questions, .correctPercent = 100});
        open();
        ASSERT_TRUE(h->tap("unitButton"));
        const chartdrawing::ChartDrawing w = drawingOf(h->find("graph"));
        EXPECT_EQ(w.gridLines, int(c.ticks));
        ASSERT_GE(w.yLabels.size(), 2u);
        EXPECT_EQ(w.yLabels.front(), "0");
        EXPECT_EQ(w.yLabels.back(), c.top);
        EXPECT_TRUE(w.dotsInsideChart) << "a full score sits on the top line";
        EXPECT_GE(w.closestYLabelPixels, w.smallestLabelPixels);
        int previous = -1;
        for (const std::string& text : w.yLabels) {
            const int v = std::stoi(text);
            EXPECT_GT(v, previous);
            previous = v;
        }
    }
}

struct RangeCase {
    int playdate;
    int presses;  // of rangeButton: 1 month, 2 three months
    size_t points;
    std::vector<std::pair<int, std::string>> labels;  // every non-empty label by index
    std::string xTitle;
    int firstDay;
};

TEST_F(GraphTest, MonthAndThreeMonthLabelWalks) {
    const std::vector<RangeCase> cases = {
        {20260331, 1, 32, {{0, "4"}, {10, "3"}, {17, "2"}, {24, "1"}, {31, "Today"}},
         "Training period(week ago)", 20260228},
        {20260331, 2, 91, {{0, "3"}, {31, "2"}, {59, "1"}, {90, "Today"}},
         "Training period(month ago)", 20251231},
        {20260315, 1, 29, {{0, "4"}, {7, "3"}, {14, "2"}, {21, "1"}, {28, "Today"}},
         "Training period(week ago)", 20260215},
        {20260731, 2, 93, {{0, "3"}, {31, "2"}, {61, "1"}, {92, "Today"}},
         "Training period(month ago)", 20260430},
    };
    for (const RangeCase& rc : cases) {
        SCOPED_TRACE(rc.playdate * 10 + rc.presses);
        nb::session.playDate = rc.playdate;
        statsseed::insert(Play{.day = rc.firstDay, .correctPercent = 30});
        GraphScreen& d = open();
        for (int i = 0; i < rc.presses; ++i) ASSERT_TRUE(h->tap("rangeButton"));
        const nb::ChartState& c = d.graph().handed();
        ASSERT_EQ(c.points.size(), rc.points);
        ASSERT_EQ(c.groupLabels.size(), rc.points);
        std::vector<std::pair<int, std::string>> named;
        for (size_t i = 0; i < c.groupLabels.size(); ++i)
            if (!c.groupLabels[i].empty()) named.emplace_back(int(i), c.groupLabels[i]);
        EXPECT_EQ(named, rc.labels);
        EXPECT_EQ(c.xMax, float(rc.points));
        EXPECT_EQ(c.points.front().y, 30);  // the first day is inside the range
        EXPECT_EQ(h->text("xAxisTitleText"), rc.xTitle);
    }
}

TEST_F(GraphTest, ButtonsCycleTheirFacesAndRangeComesBackToTheWeek) {
    GraphScreen& d = open();
    const std::vector<std::string> rangeFaces = {"MONTH", "3MONTH", "WEEK"};
    const std::vector<size_t> rangePoints = {29, 91, 7};  // play date 15 March
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(h->tap("rangeButton"));
        EXPECT_EQ(h->find("rangeButton").image(), rangeFaces[i]);
        EXPECT_EQ(d.graph().handed().points.size(), rangePoints[i]);
    }
    EXPECT_EQ(d.range(), GraphScreen::Range::Week);
    EXPECT_EQ(h->text("xAxisTitleText"), "Training period(day ago)");

    ASSERT_TRUE(h->tap("measureButton"));
    EXPECT_EQ(h->find("measureButton").image(), "HISCORE");
    ASSERT_TRUE(h->tap("measureButton"));
    EXPECT_EQ(h->find("measureButton").image(), "AVG");
    ASSERT_TRUE(h->tap("unitButton"));
    EXPECT_EQ(h->find("unitButton").image(), "CNT");
    ASSERT_TRUE(h->tap("unitButton"));
    EXPECT_EQ(h->find("unitButton").image(), "PER");
    EXPECT_EQ(d.graph().handed().yTicks, 5);
}

TEST_F(GraphTest, EmptyRangeDrawsEveryDayAtZero) {
    GraphScreen& d = open();
    ASSERT_TRUE(h->tap("rangeButton"));
    const nb::ChartState& c = d.graph().handed();
    ASSERT_EQ(c.points.size(), 29u);
    for (auto& p : c.points) EXPECT_EQ(p.y, 0);
    EXPECT_EQ(c.groupLabels.back(), "Today");
}

TEST_F(GraphTest, CountAxisTicks) {
    const std::vector<std::pair<int, int>> table = {
        {1, 2}, {20, 21}, {30, 31}, {35, 2}, {40, 5}, {45, 2}, {100, 11}, {300, 31}};
    for (auto [q, ticks] : table) EXPECT_EQ(GraphScreen::countTicks(q), ticks) << q;

    nb::session.questionCount = 45;
    GraphScreen& d = open();
    ASSERT_TRUE(h->tap("unitButton"));
    EXPECT_EQ(d.graph().handed().yMax, 45);
    EXPECT_EQ(d.graph().handed().yTicks, 2);
    ASSERT_TRUE(h->tap("unitButton"));
    EXPECT_EQ(d.graph().handed().yMax, 100);  // percentage whatever the question count
    EXPECT_EQ(d.graph().handed().yTicks, 5);
}

TEST_F(GraphTest, HeaderNamesTheSetting) {
    nb::session.format = nb::PlayFormat::Sound;
    nb::session.n = 3;
    nb::session.speed = nb::Speed::High;
    open();
    EXPECT_EQ(h->text("settingText"), "N = 3\u3000Q:20\u3000Speed:High\u3000Mode:Sound");
}

TEST_F(GraphTest, LeaveButtonFollowsTheRoute) {
    struct Route { nb::Flow flow; std::string shown, hidden, next; };
    for (const Route& r : {Route{nb::Flow::Training, "nextButton", "backButton", "RankingScene"},
                           Route{nb::Flow::TotalsGraph, "backButton", "nextButton", "TotalsScene"}}) {
        SCOPED_TRACE(r.next);
        nb::FadeManager::resetForTests();
        nb::session.flow = r.flow;
        open();
        EXPECT_TRUE(h->shown(r.shown));
        EXPECT_FALSE(h->shown(r.hidden));
        h->step(0.1f);
        const float a1 = h->find(r.shown).tint().a;
        h->step(0.1f);
        EXPECT_NE(h->find(r.shown).tint().a, a1);  // blinking
        EXPECT_EQ(h->find(r.hidden).tint().a, 1.0f);
        ASSERT_TRUE(h->tap(r.shown));
        EXPECT_EQ(nb::FadeManager::nextScene, r.next);
        h->run(0.5f);
        EXPECT_EQ(h->scene(), r.next);
    }
}

}  // namespace

// Whatever the chart is handed, nothing is drawn beyond its plot: values off the axes (or no
// number at all) sit on the plot's edge, and the drawn area clips with an upright rectangle.
TEST_F(GraphTest, PointsOffTheAxesStayOnThePlot) {
    GraphScreen& d = open();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    d.chart()->removeLastSeries();
    d.chart()->addSeries({{1, -50}, {2, 150}, {3, nan}, {4, 1e30f}, {9, 50}, {-3, 50}, {5, 60}},
                      nb::Color{1, 0, 0, 1}, nb::Color{0, 1, 0, 1});
    h->step(1.0f / 60);
    const chartdrawing::ChartDrawing w = drawingOf(h->find("graph"));
    ASSERT_EQ(w.line.size(), 7u);
    for (const nb::ChartPoint& p : w.line) {
        EXPECT_GE(p.x, w.xMin - 1e-3f);
        EXPECT_LE(p.x, w.xMax + 1e-3f);
        EXPECT_GE(p.y, w.yMin - 1e-3f);
        EXPECT_LE(p.y, w.yMax + 1e-3f);
    }
    EXPECT_NEAR(w.line[0].y, 0, 1e-3);    // below the axis: on it
    EXPECT_NEAR(w.line[1].y, 100, 1e-3);  // above the top: on it
    EXPECT_NEAR(w.line[2].y, 0, 1e-3);    // no number: on the axis
    EXPECT_NEAR(w.line[4].x, 7, 1e-3);    // past the last day: on the right edge
    EXPECT_NEAR(w.line[5].x, 0, 1e-3);
    EXPECT_NEAR(w.line[6].y, 60, 1e-3);   // a point inside stays where it is
    EXPECT_TRUE(w.dotsInsideChart);
    QObject* canvas = h->find("graph").object()->findChild<QObject*>("chartCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->property("clip").toBool());
    EXPECT_EQ(canvas->property("rotation").toDouble(), 0.0);
}

// The way on blinks on the frame clock, scaled by the time scale, on each of the three
// statistics screens: after n frames of dt its alpha is 0.5 + 0.5 sin(5 n dt x scale), the
// phase pictures of the tour are taken at.
TEST_F(GraphTest, TheWayOnBlinksOnTheFrameClockOnEveryStatisticsScreen) {
    struct Case { std::string scene; float scale; int frames; };
    for (const Case& c : {Case{"GraphScene", 1, 30}, Case{"RankingScene", 1, 7},
                          Case{"CalendarScene", 2, 11}}) {
        SCOPED_TRACE(c.scene);
        nb::session.calendarFrom = nb::CalendarFrom::Training;
        h->load(c.scene);
        EXPECT_EQ(h->find("nextButton").tint().a, 1.0f) << "opaque until the first frame";
        h->engine().setTimeScale(c.scale);
        h->step(1.0f / 60, c.frames);
        h->engine().setTimeScale(1);
        const double phase = 5.0 * c.frames * (1.0 / 60) * c.scale;
        EXPECT_NEAR(h->find("nextButton").tint().a, 0.5 + 0.5 * std::sin(phase), 1e-3);
        EXPECT_EQ(h->find("backButton").tint().a, 1.0f);
    }
}
