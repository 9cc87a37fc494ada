#include "screens/graph/chart.h"

#include <QPointF>
#include <QPolygonF>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace nb {

namespace {

constexpr double kDotRadius = 10;   // of a point, in plot pixels, when the days leave room
constexpr double kSmallestDot = 4;
constexpr int kDotCorners = 16;     // a dot is a small polygon: one path for all points
constexpr double kTickLength = 12;  // x tick marks below the axis
constexpr double kLabelGap = 1.3;   // y labels at least this many label heights apart

QColor toQt(Color c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }
// Value <-> plot pixels; an empty range counts as one unit wide.
struct Scale {
    double min, span, pixels;
    bool flip;  // y grows upwards, pixels downwards
    double toPixels(double v) const {
        const double t = (v - min) / span * pixels;
        return flip ? pixels - t : t;
    }
};
// A place on the plot, kept inside it: a value beyond the axis (or no number at all) is drawn
// on the plot's edge, never over the screen around the chart.
double insidePlot(double px, double pixels) {
    if (std::isnan(px)) return 0;
    return std::clamp(px, 0.0, pixels);
}
Scale scaleOf(double min, double max, double pixels, bool flip) {
    const double span = max > min ? max - min : 1.0;
    return Scale{min, span, pixels > 0 ? pixels : 1.0, flip};
}

// Drawn counter-clockwise all alike, so overlapping dots fill as one.
QPolygonF dot(QPointF centre, double radius) {
    QPolygonF d;
    d.reserve(kDotCorners + 1);
    for (int i = 0; i <= kDotCorners; ++i) {
        const double a = 2 * M_PI * i / kDotCorners;
        d.append(centre + QPointF(radius * std::cos(a), radius * std::sin(a)));
    }
    return d;
}

QVariantMap label(const QString& text, double at) { return {{"text", text}, {"at", at}}; }

// Which of `ticks` evenly spread ticks carry a label: every k-th from 0, so that labels stay
// apart, and always the top one.
std::vector<int> labelledTicks(int ticks, double spacing, double labelPixels) {
    int k = 1;
    while (k < ticks && spacing * k < labelPixels * kLabelGap) ++k;
    std::vector<int> out;
    for (int i = 0; i < ticks; i += k) out.push_back(i);
    if (out.back() != ticks - 1) {
        if (out.size() > 1) out.pop_back();
        out.push_back(ticks - 1);
    }
    return out;
}

}  // namespace


void Chart::initialise() { ++state_.initialised; }

void Chart::removeLastSeries() {
    if (!state_.hasSeries) return;
    state_.hasSeries = false;
    state_.points.clear();
    ++state_.seriesRemoved;
    emit changed();
}

void Chart::setGroupLabels(const std::vector<std::string>& labels) { state_.groupLabels = labels; }

void Chart::useGroupLabels(bool on) { state_.useGroupLabels = on; }

void Chart::setXAxisFromGroupLabels(float max, float min) {
    state_.xMax = max;
    state_.xMin = min;
    emit changed();
}

void Chart::setYAxis(float max, float min, int ticks) {
    state_.yMax = max;
    state_.yMin = min;
    state_.yTicks = ticks;
    emit changed();
}

void Chart::addSeries(const std::vector<ChartPoint>& points, Color pointColor, Color lineColor) {
    state_.points = points;
    state_.pointColor = pointColor;
    state_.lineColor = lineColor;
    state_.hasSeries = true;
    ++state_.seriesAdded;
    emit changed();
}

void ChartGeometry::setChart(Chart* chart) {
    if (chart_ == chart) return;
    if (chart_) disconnect(chart_, nullptr, this, nullptr);
    chart_ = chart;
    if (chart_) connect(chart_, &Chart::changed, this, &ChartGeometry::relayout);
    emit inputChanged();
    relayout();
}

QColor ChartGeometry::drawnColor(Color handed) const {
    if (handed == Color{1, 0, 0, 1}) return paletteRed_;
    if (handed == Color{0, 1, 0, 1}) return paletteGreen_;
    return toQt(handed);
}

// Everything is placed again from the handed state: a drawing has at most a few hundred
// corners, cheaper than keeping track of what changed.
void ChartGeometry::relayout() {
    static const ChartState kNothing;
    const ChartState& state = chart_ ? chart_->handed() : kNothing;
    const Scale x = scaleOf(state.xMin, state.xMax, plotWidth_, false);
    const Scale y = scaleOf(state.yMin, state.yMax, plotHeight_, true);

    QVariantList xLabels;
    QList<QPolygonF> tickMarks;
    if (state.useGroupLabels) {
        // Empty labels draw nothing, so only the named days take a place on the axis; that
        // keeps three months of days readable on a phone.
        for (size_t i = 0; i < state.groupLabels.size(); ++i) {
            const std::string& text = state.groupLabels[i];
            if (text.empty()) continue;
            const double at = insidePlot(x.toPixels(double(i + 1)), x.pixels);
            xLabels.append(label(QString::fromStdString(text), at));
            tickMarks.append(QPolygonF{QPointF(at, y.pixels), QPointF(at, y.pixels + kTickLength)});
        }
    }

    QVariantList yLabels;
    QList<QPolygonF> gridLines;
    const int ticks = std::max(2, state.yTicks);
    const double step = y.span / (ticks - 1);
    for (int i = 0; i < ticks; ++i) {
        const double at = y.toPixels(y.min + i * step);
        gridLines.append(QPolygonF{QPointF(0, at), QPointF(x.pixels, at)});
    }
    for (int i : labelledTicks(ticks, y.pixels / (ticks - 1), labelPixels_))
        yLabels.append(label(QString::number(y.min + i * step, 'f', 0), y.toPixels(y.min + i * step)));

    // Three months of days leave a few pixels a day: the dots shrink so the line shows.
    const double dayPixels = x.pixels / x.span;
    const double radius = std::clamp(dayPixels * 0.4, kSmallestDot, kDotRadius);
    QPolygonF line;
    QList<QPolygonF> dots;
    for (const ChartPoint& pt : state.points) {
        // No number at all sits on the x axis: the bottom of the plot.
        const double py = std::isnan(pt.y) ? y.pixels : insidePlot(y.toPixels(pt.y), y.pixels);
        const QPointF c(insidePlot(x.toPixels(pt.x), x.pixels), py);
        line.append(c);
        dots.append(dot(c, radius));
    }

    xMin_ = state.xMin;
    xMax_ = state.xMax;
    yMin_ = state.yMin;
    yMax_ = state.yMax;
    yTicks_ = ticks;
    xLabels_ = xLabels;
    yLabels_ = yLabels;
    tickMarks_ = QVariant::fromValue(tickMarks);
    gridLines_ = QVariant::fromValue(gridLines);
    linePoints_ = QVariant::fromValue(line);
    pointOutlines_ = QVariant::fromValue(dots);
    lineColor_ = drawnColor(state.lineColor);
    pointColor_ = drawnColor(state.pointColor);
    emit geometryChanged();
}

}  // namespace nb
