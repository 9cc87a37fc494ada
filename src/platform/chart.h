#pragma once
// The line chart of the score graph, over a Qt Charts ChartView in the layout. The graph
// hands over labels, axes and one series of points; the adapter keeps a copy of what it was
// handed so that tests can read it back, and draws it with the Qt Charts objects the layout
// declares inside the ChartView:
//   LineSeries "chartLine" (the line), ScatterSeries "chartPoints" (the points on it),
//   CategoryAxis "chartXAxis" (group labels) and ValueAxis "chartYAxis".

#include <string>
#include <vector>

#include "platform/node.h"

namespace nb {

struct ChartPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// Everything the chart was handed since it was initialised.
struct ChartState {
    int initialised = 0;     // how often initialise() ran
    int seriesAdded = 0;     // series added over the chart's life
    int seriesRemoved = 0;   // series removed over the chart's life
    bool hasSeries = false;  // a series is drawn now
    std::vector<std::string> groupLabels;
    bool useGroupLabels = false;
    float xMax = 0, xMin = 0;
    float yMax = 0, yMin = 0;
    int yTicks = 0;
    std::vector<ChartPoint> points;
    Color pointColor{}, lineColor{};
};

// What the Qt Charts objects draw now, read from them (for tests of the drawing itself).
struct ChartDrawing {
    bool found = false;  // the layout has the four chart objects
    bool lineVisible = false, pointsVisible = false;
    std::vector<ChartPoint> line, points;
    Color lineColor{}, pointColor{};
    std::vector<std::string> xLabels;  // labels placed on the x axis, in order
    std::vector<float> xLabelValues;   // the x value of each placed label
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int yTicks = 0;
};

class Chart {
public:
    Chart() = default;
    explicit Chart(Node chartView) : view_(chartView) {}

    void initialise();
    void removeLastSeries();
    void setGroupLabels(const std::vector<std::string>& labels);
    void useGroupLabels(bool on);
    // X axis labelled by the group labels: label i belongs to the point at x = i + 1.
    void setXAxisFromGroupLabels(float max, float min);
    // Y axis; ticks are counted with both ends (5 over 0..100 give steps of 25).
    void setYAxis(float max, float min, int ticks);
    void addSeries(const std::vector<ChartPoint>& points, Color pointColor, Color lineColor);

    const ChartState& handed() const { return state_; }
    ChartDrawing drawing() const;

private:
    Node view_;
    ChartState state_;
};

}  // namespace nb
