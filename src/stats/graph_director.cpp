/*
 * Draws the results of one play setting as a line over a week, a month or three months that end on
 * the session's play date. start() copies the setting from the session and draws the first graph;
 * each of the three buttons then steps one choice (measure, unit or range) and calls redraw().
 * drawGraph() turns these choices into a span of days and a kind of figure, reads the figures from
 * the database and builds one point and one label for each day. update() only blinks the button
 * that leads out.
 */
#include "stats/graph_director.h"

#include "platform/dates.h"
#include "platform/memtable.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "state/blink.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"

namespace nb {

namespace {
const Color kPointRed{1, 0, 0, 1};
const Color kLineGreen{0, 1, 0, 1};

std::string xAxisTitle(GraphDirector::Range range) {
    if (range == GraphDirector::Range::Week) return translate("GraphScene", "Training period(day ago)");
    if (range == GraphDirector::Range::Month) return translate("GraphScene", "Training period(week ago)");
    return translate("GraphScene", "Training period(month ago)");
}

std::string todayLabel() { return translate("GraphScene", "Today"); }
}  // namespace

void GraphDirector::start() {
    // The setting is copied once, and later redraws use these copies rather than the session. The
    // play date is different: drawGraph() reads it from the session at each drawing.
    format = session.format;
    n = session.n;
    speed = session.speed;
    questionCount = session.questionCount;

    settingText_ = find("settingText");
    // %1 N, %2 the questions, %3 the speed, %4 the format (their stored English names)
    settingText_.setText(withArgs(translate("GraphScene", "N = %1\u3000Q:%2\u3000Speed:%3\u3000Mode:%4"),
                                  {numberText(n), numberText(questionCount), speedLabel(speed),
                                   formatLabel(format)}));

    xAxisTitle_ = find("xAxisTitleText");
    yAxisTitle_ = find("yAxisTitleText");

    nextButton_ = find("nextButton");
    backButton_ = find("backButton");
    // These are the two flows for which the scene table lets this screen lead on. For others no
    // button is chosen, and update() skips the empty blinkingButton_.
    if (session.flow == Flow::TotalsGraph) {
        nextButton_.setActive(false);
        backButton_.setActive(true);
        blinkingButton_ = backButton_;
    } else if (session.flow == Flow::Training) {
        nextButton_.setActive(true);
        backButton_.setActive(false);
        blinkingButton_ = nextButton_;
    }

    // The parameters of drawGraph() hide the members of the same names, so this call does not set
    // the choices the buttons step from. The members have to start at the same three values, or
    // the first tap would not follow from the graph shown.
    drawGraph(Measure::Average, Unit::Percent, Range::Week, format, n, speed, questionCount);
    // The plays of the setting any of its ranges could draw.
    const Date playDay = Date::fromYmdInt(session.playDate);
    SqliteDatabase db("nback.db");
    tellImpossiblePlays(impossiblePlayCount(db, PlaySetting{format, n, speed, questionCount},
                                            DayRange{playDay.addMonths(-3).toYmdInt(),
                                                     session.playDate}),
                        db.path);
}

void GraphDirector::update(float dt) {
    if (blinkingButton_) blinkingButton_.setTint(blinkFrame(blinkingButton_.tint(), dt));
}

void GraphDirector::drawGraph(Measure measure, Unit unit, Range range, PlayFormat format,
                              int32_t n, Speed speed, int32_t questionCount) {
    // The chart and both lists are used again for each drawing, so what the last one left is
    // removed before new points are added.
    graph.initialise();
    graph.removeLastSeries();
    points.clear();
    groupLabels.clear();

    const Date playDay = Date::fromYmdInt(session.playDate);
    Date firstDay;
    // The play day itself belongs to the week, hence 1 minus the seven days: for a play date of 10
    // March the first day is 4 March.
    if (range == Range::Week) firstDay = playDay.addDays(1 - kDaysInWeek);
    else if (range == Range::Month) firstDay = playDay.addMonths(-1);
    else firstDay = playDay.addMonths(-3);
    xAxisTitle_.setText(xAxisTitle(range));

    // The index of the play day counted from firstDay. The loop below includes it, so the graph
    // has lastIndex + 1 points, 7 for a week.
    const int lastIndex = Date::daysBetween(firstDay, playDay);

    DayFigure figure;
    if (measure == Measure::Best)
        figure = unit == Unit::Percent ? DayFigure::BestPercent : DayFigure::BestCount;
    else
        figure = unit == Unit::Percent ? DayFigure::AveragePercent : DayFigure::AverageCount;
    yAxisTitle_.setText(unit == Unit::Percent ? "%" : "OK");

    SqliteDatabase db("nback.db");
    MemTable days("score", {"pday", "point"});
    for (const DayPoint& row : dailyFigures(db, figure, PlaySetting{format, n, speed, questionCount},
                                            DayRange{firstDay.toYmdInt(), session.playDate})) {
        // A row without a day cannot be placed on the axis. A day whose figure is missing is kept
        // as 0, which draws the same as a day without plays.
        if (!row.day) continue;
        days.addRow({numberText(*row.day), numberText(row.point.value_or(0.0f))});
    }

    // Month and three months name only the day each week or month back begins.
    int labelNumber = 0;
    Date labelDay;
    // Walks over the calendar days and not over the rows, so days without plays keep their place
    // on the axis with the value 0. The x values start at 1.
    for (int i = 0; i <= lastIndex; ++i) {
        const Date day = firstDay.addDays(i);
        const int32_t ymd = day.toYmdInt();
        const auto found = days.select("pday = " + numberText(ymd));
        const float y = found.empty() ? 0.0f : found.front().getFloat("point");
        points.push_back({float(i + 1), y});

        std::string label;
        if (range == Range::Month) {
            // Counts the weeks back from the play day, while the first day takes "4" even where
            // the month is longer than 28 days. For 15 April, 15 March gets "4", 25 March "3", 1
            // April "2" and 8 April "1"; labelDay then reaches the play day itself.
            if (i == 0) {
                label = "4";
                labelNumber = 3;
                labelDay = playDay.addDays(-labelNumber * kDaysInWeek);
            } else if (ymd == labelDay.toYmdInt()) {
                label = numberText(labelNumber);
                labelNumber = labelNumber - 1;
                labelDay = playDay.addDays(-labelNumber * kDaysInWeek);
            }
        } else if (range != Range::Week) {
            // The same countdown in months. For 15 June, 15 March gets "3", 15 April "2" and 15
            // May "1". The next labelDay is worked out before labelNumber goes down, hence the - 1
            // inside it.
            if (i == 0) {
                label = "3";
                labelNumber = 2;
                labelDay = playDay.addMonths(-2);
            } else if (ymd == labelDay.toYmdInt()) {
                label = numberText(labelNumber);
                labelDay = playDay.addMonths(-(labelNumber - 1));
                labelNumber = labelNumber - 1;
            }
        } else {
            label = numberText(lastIndex - i);
        }
        // Has to follow the branches above, since it replaces the "0" that the countdown gives the
        // play day.
        if (i == lastIndex) label = todayLabel();
        groupLabels.push_back(label);
    }

    graph.setGroupLabels(groupLabels);
    graph.useGroupLabels(true);
    graph.setXAxisFromGroupLabels(float(lastIndex + 1), 0.0f);
    // Percentages share one fixed scale, so graphs of different settings can be compared. Counts
    // run up to the number of questions, the most a play can reach.
    if (unit == Unit::Percent) graph.setYAxis(100.0f, 0.0f, 5);
    else graph.setYAxis(float(questionCount), 0.0f, countTicks(questionCount));
    graph.addSeries(points, kPointRed, kLineGreen);
}

// The number of marks on the count axis, zero included. 20 questions give 21, one for each count;
// 50 give 6, one for every ten; 45 cannot be divided into tens, so only the two ends are marked.
int32_t GraphDirector::countTicks(int32_t questionCount) {
    if (questionCount <= 30) return questionCount + 1;
    return questionCount % 10 == 0 ? questionCount / 10 + 1 : 2;
}

// Moves the stored phase on with each call, so it must be called once a frame; a second call would
// make the button blink faster.
Color GraphDirector::blinkFrame(Color color, float dt) {
    blinkPhase_ = advanceBlink(blinkPhase_, dt, blinkRate_);
    return blinkColor(color, blinkPhase_);
}

void GraphDirector::changeMeasure() {
    if (measure == Measure::Average) {
        // The member changes before redraw(), which takes its choices from the members. The image
        // set is the one for the measure now drawn.
        measure = Measure::Best;
        setButtonImage("measureButton", kBestImage);
    } else {
        measure = Measure::Average;
        setButtonImage("measureButton", kAverageImage);
    }
    redraw();
}

void GraphDirector::changeUnit() {
    if (unit == Unit::Percent) {
        unit = Unit::Count;
        setButtonImage("unitButton", kCountImage);
    } else {
        unit = Unit::Percent;
        setButtonImage("unitButton", kPercentImage);
    }
    redraw();
}

void GraphDirector::changeRange() {
    // Steps in a ring: week, month, three months and back to the week.
    if (range == Range::Week) {
        range = Range::Month;
        setButtonImage("rangeButton", kMonthImage);
    } else if (range == Range::Month) {
        range = Range::ThreeMonths;
        setButtonImage("rangeButton", kThreeMonthsImage);
    } else {
        range = Range::Week;
        setButtonImage("rangeButton", kWeekImage);
    }
    redraw();
}

void GraphDirector::leave() {
    flow::leave(scenes::kGraph, "leave");
}

void GraphDirector::setButtonImage(const std::string& button, const std::string& image) {
    find(button).setImage(image);
}

// Runs the whole drawing again, database query included, because a new measure, unit or range
// needs other figures or other days.
void GraphDirector::redraw() { drawGraph(measure, unit, range, format, n, speed, questionCount); }

namespace {
void setupGraph(Scene& s) {
    auto& d = s.root().addComponent<GraphDirector>();
    // start() already draws, so the chart has to be tied to its node here beforehand.
    d.graph = Chart(s.find("graph"));
    s.handle("onChangeMeasure", [&d] { d.changeMeasure(); });
    s.handle("onChangeUnit", [&d] { d.changeUnit(); });
    s.handle("onChangeRange", [&d] { d.changeRange(); });
    s.handle("onNext", [&d] { d.leave(); });
    s.handle("onBack", [&d] { d.leave(); });
}
NB_REGISTER_SCENE(scenes::kGraph, setupGraph);
}  // namespace

}  // namespace nb
