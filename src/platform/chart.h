#pragma once
// The line chart of the score graph, drawn on the scene graph with Qt Quick Shapes and Text.
// The graph hands over labels, axes and one series of points; the adapter keeps a copy of
// what it was handed so that tests can read it back, places everything in the pixels of the
// layout's plot item "chartPlot" (inside the drawn area "chartCanvas") and hands the geometry to the chart item's properties
// (linePoints, pointOutlines, gridLines, tickMarks, xLabels, yLabels), which the layout's
// shapes and texts draw. Pure red and pure green are drawn as the palette's red and green
// (the chart item's paletteRed and paletteGreen).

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

// What the layout draws now, read back from its shapes and texts and turned back into the
// chart's values (for tests of the drawing itself).
struct ChartDrawing {
    bool found = false;  // the layout has the chart, its plot, line and points
    bool lineVisible = false, pointsVisible = false;
    std::vector<ChartPoint> line, points;  // points: the centre of each drawn dot
    Color lineColor{}, pointColor{};
    std::vector<std::string> xLabels;  // labels placed on the x axis, in order
    std::vector<float> xLabelValues;   // the x value of each placed label
    std::vector<std::string> yLabels;  // labels beside the y axis, from the bottom
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int yTicks = 0;
    int gridLines = 0;              // one per y tick
    float smallestLabelPixels = 0;  // font size, on the canvas
    float closestYLabelPixels = 0;  // between the centres of two neighbouring y labels
    bool dotsInsideChart = false;   // every dot lies whole inside the drawn area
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
    void relayout();
    Color drawnColor(Color handed) const;

    Node view_;
    ChartState state_;
};

}  // namespace nb
