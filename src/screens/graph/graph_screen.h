#pragma once
// The score graph ("GraphScene"): the daily average or best of one setting over a week, a month or
// three months up to the play date, handed to its chart.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_model.h"
#include "screens/graph/chart.h"
#include "state/session.h"

namespace nb {

class GraphScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString settingText READ settingText NOTIFY settingChanged)
    Q_PROPERTY(QString xAxisTitle READ xAxisTitle NOTIFY graphChanged)
    Q_PROPERTY(QString yAxisTitle READ yAxisTitle NOTIFY graphChanged)
    // The faces of the three selection buttons.
    Q_PROPERTY(QString measureImage READ measureImage NOTIFY graphChanged)
    Q_PROPERTY(QString unitImage READ unitImage NOTIFY graphChanged)
    Q_PROPERTY(QString rangeImage READ rangeImage NOTIFY graphChanged)
    // The way out shown (Back from the totals, Next elsewhere) and whether it blinks.
    Q_PROPERTY(bool backShown READ backShown NOTIFY settingChanged)
    Q_PROPERTY(bool wayOutBlinks READ wayOutBlinks NOTIFY settingChanged)
    Q_PROPERTY(nb::Chart* chart READ chart CONSTANT)
public:
    enum class Measure { Average, Best };
    enum class Unit { Percent, Count };
    enum class Range { Week, Month, ThreeMonths };

    static constexpr int32_t kDaysInWeek = 7;

    void start() override;

    Q_INVOKABLE void changeMeasure();
    Q_INVOKABLE void changeUnit();
    Q_INVOKABLE void changeRange();
    // Next and Back are one way out; the flow decides where it leads.
    Q_INVOKABLE void leave();

    void drawGraph(Measure measure, Unit unit, Range range, PlayFormat format, int32_t n,
                   Speed speed, int32_t questionCount);
    // The y axis of the count measure: ticks counted with both ends.
    static int32_t countTicks(int32_t questionCount);

    QString settingText() const { return settingText_; }
    QString xAxisTitle() const { return xAxisTitle_; }
    QString yAxisTitle() const { return yAxisTitle_; }
    QString measureImage() const;
    QString unitImage() const;
    QString rangeImage() const;
    bool backShown() const { return backShown_; }
    bool wayOutBlinks() const { return wayOutBlinks_; }
    Chart* chart() { return &chart_; }
    const Chart& graph() const { return chart_; }
    const std::vector<ChartPoint>& points() const { return points_; }
    Range range() const { return range_; }

    static constexpr const char* kAverageImage = "AVG";
    static constexpr const char* kBestImage = "HISCORE";
    static constexpr const char* kPercentImage = "PER";
    static constexpr const char* kCountImage = "CNT";
    static constexpr const char* kWeekImage = "WEEK";
    static constexpr const char* kMonthImage = "MONTH";
    static constexpr const char* kThreeMonthsImage = "3MONTH";

signals:
    void settingChanged();
    void graphChanged();

private:
    void redraw();

    PlayFormat format_ = PlayFormat::Number;
    int32_t n_ = 1;
    Speed speed_ = Speed::High;
    int32_t questionCount_ = 1;
    Measure measure_ = Measure::Average;
    Unit unit_ = Unit::Percent;
    Range range_ = Range::Week;

    Chart chart_;
    std::vector<ChartPoint> points_;
    std::vector<std::string> groupLabels_;
    QString settingText_, xAxisTitle_, yAxisTitle_;
    bool backShown_ = false;
    bool wayOutBlinks_ = false;
};

}  // namespace nb
