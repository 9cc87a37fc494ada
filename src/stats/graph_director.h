#pragma once
// The score graph ("GraphScene"): the daily average or best of one setting over a week, a month or
// three months up to the play date, drawn by the chart adapter.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chart.h"
#include "platform/engine.h"
#include "state/session.h"

namespace nb {

class GraphDirector : public Component {
public:
    enum class Measure { Average, Best };
    enum class Unit { Percent, Count };
    enum class Range { Week, Month, ThreeMonths };

    static constexpr int32_t kDaysInWeek = 7;

    void start() override;
    void update(float dt) override;

    void drawGraph(Measure measure, Unit unit, Range range, PlayFormat format, int32_t n,
                   Speed speed, int32_t questionCount);
    Color blinkFrame(Color color, float dt);

    void changeMeasure();
    void changeUnit();
    void changeRange();
    // Next and Back are one way out; the flow decides where it leads.
    void leave();
    void setButtonImage(const std::string& button, const std::string& image);

    // The y axis of the count measure: ticks counted with both ends.
    static int32_t countTicks(int32_t questionCount);

    Chart graph;
    std::vector<ChartPoint> points;
    std::vector<std::string> groupLabels;

    PlayFormat format = PlayFormat::Number;
    int32_t n = 1;
    Speed speed = Speed::High;
    int32_t questionCount = 1;
    Measure measure = Measure::Average;
    Unit unit = Unit::Percent;
    Range range = Range::Week;

    static constexpr const char* kAverageImage = "AVG";
    static constexpr const char* kBestImage = "HISCORE";
    static constexpr const char* kPercentImage = "PER";
    static constexpr const char* kCountImage = "CNT";
    static constexpr const char* kWeekImage = "WEEK";
    static constexpr const char* kMonthImage = "MONTH";
    static constexpr const char* kThreeMonthsImage = "3MONTH";

private:
    void redraw();

    Node nextButton_, backButton_;
    Node xAxisTitle_, yAxisTitle_, settingText_;
    Node blinkingButton_;
    float blinkPhase_ = 0;
    float blinkRate_ = 1;
};

}  // namespace nb
