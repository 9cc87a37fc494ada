/*
 * Draws the daily scores of one play setting as a line chart that ends on the session's play date.
 * start copies the setting from the session, draws the first graph and tells of impossible plays;
 * each change button then alters one choice and calls redraw. drawGraph does the work: it turns
 * the range into a first day, reads the daily figures, builds one point and one label a day, and
 * hands both to chart_ with the axes. The setting stays fixed after start, but the play date is
 * read from the session at every drawing.
 */
#include "screens/graph/graph_screen.h"

#include "platform/dates.h"
#include "platform/memtable.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"

namespace nb {

namespace {
// Exactly pure red and pure green: ChartGeometry compares for these values and swaps in the
// palette's colours. Any other shade would be drawn as it is.
const Color kPointRed{1, 0, 0, 1};
const Color kLineGreen{0, 1, 0, 1};

std::string xAxisTitleOf(GraphScreen::Range range) {
    if (range == GraphScreen::Range::Week) return translate("GraphScene", "Training period(day ago)");
    if (range == GraphScreen::Range::Month) return translate("GraphScene", "Training period(week ago)");
    return translate("GraphScene", "Training period(month ago)");
}

std::string todayLabel() { return translate("GraphScene", "Today"); }

QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void GraphScreen::start() {
    format_ = session.format;
    n_ = session.n;
    speed_ = session.speed;
    questionCount_ = session.questionCount;

    // %1 N, %2 the questions, %3 the speed, %4 the format (their stored English names)
    settingText_ = qs(withArgs(translate("GraphScene", "N = %1\u3000Q:%2\u3000Speed:%3\u3000Mode:%4"),
                               {numberText(n_), numberText(questionCount_), speedLabel(speed_),
                                formatLabel(format_)}));
    backShown_ = session.flow == Flow::TotalsGraph;
    wayOutBlinks_ = session.flow == Flow::TotalsGraph || session.flow == Flow::Training;
    emit settingChanged();

    // These opening choices are not written to measure_, unit_ and range_, so the members have to
    // start with the same ones, or the first press of a button would not change what is seen.
    drawGraph(Measure::Average, Unit::Percent, Range::Week, format_, n_, speed_, questionCount_);
    // The plays of the setting any of its ranges could draw.
    const Date playDay = Date::fromYmdInt(session.playDate);
    // Counted over three months, the longest range, and here instead of in drawGraph, so that
    // changing the range does not tell it again.
    SqliteDatabase db("nback.db");
    tellImpossiblePlays(impossiblePlayCount(db, PlaySetting{format_, n_, speed_, questionCount_},
                                            DayRange{playDay.addMonths(-3).toYmdInt(),
                                                     session.playDate}),
                        db.path);
}

void GraphScreen::drawGraph(Measure measure, Unit unit, Range range, PlayFormat format,
                              int32_t n, Speed speed, int32_t questionCount) {
    chart_.initialise();
    // The old line goes before the records are read, so a failing read cannot leave it standing
    // under the new titles. initialise only counts its calls and clears nothing.
    chart_.removeLastSeries();
    points_.clear();
    groupLabels_.clear();

    const Date playDay = Date::fromYmdInt(session.playDate);
    Date firstDay;
    // The play day is itself one of the days, hence the 1: a week of seven days begins six days
    // back.
    if (range == Range::Week) firstDay = playDay.addDays(1 - kDaysInWeek);
    else if (range == Range::Month) firstDay = playDay.addMonths(-1);
    else firstDay = playDay.addMonths(-3);
    xAxisTitle_ = qs(xAxisTitleOf(range));

    const int lastIndex = Date::daysBetween(firstDay, playDay);

    DayFigure figure;
    if (measure == Measure::Best)
        figure = unit == Unit::Percent ? DayFigure::BestPercent : DayFigure::BestCount;
    else
        figure = unit == Unit::Percent ? DayFigure::AveragePercent : DayFigure::AverageCount;
    yAxisTitle_ = unit == Unit::Percent ? "%" : "OK";

    SqliteDatabase db("nback.db");
    MemTable days("score", {"pday", "point"});
    for (const DayPoint& row : dailyFigures(db, figure, PlaySetting{format, n, speed, questionCount},
                                            DayRange{firstDay.toYmdInt(), session.playDate})) {
        // A row without a day has no place on the axis. One with a day but no figure counts as 0
        // in the next line.
        if (!row.day) continue;
        days.addRow({numberText(*row.day), numberText(row.point.value_or(0.0f))});
    }

    // Month and three months name only the day each week or month back begins.
    int labelNumber = 0;
    Date labelDay;
    for (int i = 0; i <= lastIndex; ++i) {
        const Date day = firstDay.addDays(i);
        const int32_t ymd = day.toYmdInt();
        const auto found = days.select("pday = " + numberText(ymd));
        // A day without plays gets a point at 0, so the line has one point for every day of the
        // range.
        const float y = found.empty() ? 0.0f : found.front().getFloat("point");
        // Counted from 1 because the chart puts label i at x = i + 1; the two have to agree.
        points_.push_back({float(i + 1), y});

        std::string label;
        // For a play day of 30 April the range begins on 30 March, labelled 4; then 9 April gets
        // 3, 16 April 2 and 23 April 1. Days between keep an empty label, which the chart skips.
        if (range == Range::Month) {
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
            // For a play day of 15 June, 15 March gets 3, 15 April 2 and 15 May 1. Each label day
            // is counted back from the play day, not from the label before it.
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
        // Comes after the branches because it replaces the 0 their countdown gives the play day.
        if (i == lastIndex) label = todayLabel();
        groupLabels_.push_back(label);
    }

    // The two label calls emit no signal; the labels reach the drawing with the changed signal of
    // the axis call that follows.
    chart_.setGroupLabels(groupLabels_);
    chart_.useGroupLabels(true);
    // Starting at 0 while the points start at 1 leaves one day's space on the left; the play day
    // sits on the right edge.
    chart_.setXAxisFromGroupLabels(float(lastIndex + 1), 0.0f);
    if (unit == Unit::Percent) chart_.setYAxis(100.0f, 0.0f, 5);
    else chart_.setYAxis(float(questionCount), 0.0f, countTicks(questionCount));
    chart_.addSeries(points_, kPointRed, kLineGreen);
    emit graphChanged();
}

// Both ends count as ticks, so every step is a whole number of questions: 20 questions give 21
// ticks, one apart, and 50 give 6, ten apart. 45 is over 30 and no multiple of ten, so only 0 and
// 45 are marked.
int32_t GraphScreen::countTicks(int32_t questionCount) {
    if (questionCount <= 30) return questionCount + 1;
    return questionCount % 10 == 0 ? questionCount / 10 + 1 : 2;
}

void GraphScreen::changeMeasure() {
    act("changeMeasure", [this] {
        measure_ = measure_ == Measure::Average ? Measure::Best : Measure::Average;
        redraw();
    });
}

void GraphScreen::changeUnit() {
    act("changeUnit", [this] {
        unit_ = unit_ == Unit::Percent ? Unit::Count : Unit::Percent;
        redraw();
    });
}

void GraphScreen::changeRange() {
    act("changeRange", [this] {
        if (range_ == Range::Week) range_ = Range::Month;
        else if (range_ == Range::Month) range_ = Range::ThreeMonths;
        else range_ = Range::Week;
        redraw();
    });
}

void GraphScreen::leave() {
    act("leave", [] { flow::leave(scenes::kGraph, "leave"); });
}

QString GraphScreen::measureImage() const {
    return measure_ == Measure::Average ? kAverageImage : kBestImage;
}

QString GraphScreen::unitImage() const { return unit_ == Unit::Percent ? kPercentImage : kCountImage; }

QString GraphScreen::rangeImage() const {
    if (range_ == Range::Week) return kWeekImage;
    return range_ == Range::Month ? kMonthImage : kThreeMonthsImage;
}

// The face shows the new choice even when its records cannot be read.
void GraphScreen::redraw() {
    // drawGraph emits this signal again at its end, once the new titles and points are in place.
    emit graphChanged();
    drawGraph(measure_, unit_, range_, format_, n_, speed_, questionCount_);
}

NB_REGISTER_SCREEN(scenes::kGraph, GraphScreen);

}  // namespace nb
