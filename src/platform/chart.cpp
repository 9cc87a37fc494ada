#include "platform/chart.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QQuickItem>
#include <QVariant>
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
Color fromQt(const QColor& c) {
    return Color{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}

struct Plot {
    QQuickItem* chart = nullptr;
    QQuickItem* canvas = nullptr;  // the chart's drawing area, past the plot by a dot
    QQuickItem* plot = nullptr;
    QQuickItem* line = nullptr;
    QQuickItem* points = nullptr;
    explicit operator bool() const { return chart && canvas && plot && line && points; }
};

Plot plotOf(const Node& view) {
    Plot p;
    p.chart = qobject_cast<QQuickItem*>(view.object());
    if (!p.chart) return p;
    p.canvas = p.chart->findChild<QQuickItem*>("chartCanvas");
    p.plot = p.chart->findChild<QQuickItem*>("chartPlot");
    p.line = p.chart->findChild<QQuickItem*>("chartLine");
    p.points = p.chart->findChild<QQuickItem*>("chartPoints");
    return p;
}

// Value <-> plot pixels; an empty range counts as one unit wide.
struct Scale {
    double min, span, pixels;
    bool flip;  // y grows upwards, pixels downwards
    double toPixels(double v) const {
        const double t = (v - min) / span * pixels;
        return flip ? pixels - t : t;
    }
    double toValue(double px) const { return min + (flip ? pixels - px : px) / pixels * span; }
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

// A list property read back from the layout: QML may hand it back as a list of variants.
QList<QPolygonF> polygonsOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<QPolygonF>>()) return v.value<QList<QPolygonF>>();
    QList<QPolygonF> out;
    for (const QVariant& e : v.toList()) out.append(e.value<QPolygonF>());
    return out;
}

// Texts made by a Repeater are children of their parent item, not of its QObject tree.
void collectItems(QQuickItem* item, std::vector<QQuickItem*>& out) {
    for (QQuickItem* c : item->childItems()) {
        out.push_back(c);
        collectItems(c, out);
    }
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
    relayout();
}

void Chart::setGroupLabels(const std::vector<std::string>& labels) { state_.groupLabels = labels; }

void Chart::useGroupLabels(bool on) { state_.useGroupLabels = on; }

void Chart::setXAxisFromGroupLabels(float max, float min) {
    state_.xMax = max;
    state_.xMin = min;
    relayout();
}

void Chart::setYAxis(float max, float min, int ticks) {
    state_.yMax = max;
    state_.yMin = min;
    state_.yTicks = ticks;
    relayout();
}

void Chart::addSeries(const std::vector<ChartPoint>& points, Color pointColor, Color lineColor) {
    state_.points = points;
    state_.pointColor = pointColor;
    state_.lineColor = lineColor;
    state_.hasSeries = true;
    ++state_.seriesAdded;
    relayout();
}

Color Chart::drawnColor(Color handed) const {
    Plot p = plotOf(view_);
    if (!p) return handed;
    if (handed == Color{1, 0, 0, 1}) return fromQt(p.chart->property("paletteRed").value<QColor>());
    if (handed == Color{0, 1, 0, 1})
        return fromQt(p.chart->property("paletteGreen").value<QColor>());
    return handed;
}

// Everything is placed again from the handed state: a drawing has at most a few hundred
// corners, cheaper than keeping track of what changed.
void Chart::relayout() {
    Plot p = plotOf(view_);
    if (!p) return;
    const Scale x = scaleOf(state_.xMin, state_.xMax, p.plot->width(), false);
    const Scale y = scaleOf(state_.yMin, state_.yMax, p.plot->height(), true);
    const double labelPixels = p.chart->property("labelSize").toDouble();

    QVariantList xLabels;
    QList<QPolygonF> tickMarks;
    if (state_.useGroupLabels) {
        // Empty labels draw nothing, so only the named days take a place on the axis; that
        // keeps three months of days readable on a phone.
        for (size_t i = 0; i < state_.groupLabels.size(); ++i) {
            const std::string& text = state_.groupLabels[i];
            if (text.empty()) continue;
            const double at = insidePlot(x.toPixels(double(i + 1)), x.pixels);
            xLabels.append(label(QString::fromStdString(text), at));
            tickMarks.append(QPolygonF{QPointF(at, y.pixels), QPointF(at, y.pixels + kTickLength)});
        }
    }

    QVariantList yLabels;
    QList<QPolygonF> gridLines;
    const int ticks = std::max(2, state_.yTicks);
    const double step = y.span / (ticks - 1);
    for (int i = 0; i < ticks; ++i) {
        const double at = y.toPixels(y.min + i * step);
        gridLines.append(QPolygonF{QPointF(0, at), QPointF(x.pixels, at)});
    }
    for (int i : labelledTicks(ticks, y.pixels / (ticks - 1), labelPixels))
        yLabels.append(label(QString::number(y.min + i * step, 'f', 0), y.toPixels(y.min + i * step)));

    // Three months of days leave a few pixels a day: the dots shrink so the line shows.
    const double dayPixels = x.pixels / x.span;
    const double radius = std::clamp(dayPixels * 0.4, kSmallestDot, kDotRadius);
    QPolygonF line;
    QList<QPolygonF> dots;
    for (const ChartPoint& pt : state_.points) {
        // No number at all sits on the x axis: the bottom of the plot.
        const double py = std::isnan(pt.y) ? y.pixels : insidePlot(y.toPixels(pt.y), y.pixels);
        const QPointF c(insidePlot(x.toPixels(pt.x), x.pixels), py);
        line.append(c);
        dots.append(dot(c, radius));
    }

    QObject* c = p.chart;
    c->setProperty("xMin", state_.xMin);
    c->setProperty("xMax", state_.xMax);
    c->setProperty("yMin", state_.yMin);
    c->setProperty("yMax", state_.yMax);
    c->setProperty("yTicks", ticks);
    c->setProperty("xLabels", xLabels);
    c->setProperty("yLabels", yLabels);
    c->setProperty("tickMarks", QVariant::fromValue(tickMarks));
    c->setProperty("gridLines", QVariant::fromValue(gridLines));
    c->setProperty("linePoints", QVariant::fromValue(line));
    c->setProperty("pointOutlines", QVariant::fromValue(dots));
    c->setProperty("lineColor", toQt(drawnColor(state_.lineColor)));
    c->setProperty("pointColor", toQt(drawnColor(state_.pointColor)));
}

ChartDrawing Chart::drawing() const {
    ChartDrawing d;
    Plot p = plotOf(view_);
    if (!p) return d;
    d.found = true;
    QObject* c = p.chart;
    d.xMin = c->property("xMin").toFloat();
    d.xMax = c->property("xMax").toFloat();
    d.yMin = c->property("yMin").toFloat();
    d.yMax = c->property("yMax").toFloat();
    d.yTicks = c->property("yTicks").toInt();
    d.lineColor = fromQt(c->property("lineColor").value<QColor>());
    d.pointColor = fromQt(c->property("pointColor").value<QColor>());
    const Scale x = scaleOf(d.xMin, d.xMax, p.plot->width(), false);
    const Scale y = scaleOf(d.yMin, d.yMax, p.plot->height(), true);
    auto value = [&](QPointF px) { return ChartPoint{float(x.toValue(px.x())), float(y.toValue(px.y()))}; };

    for (const QPointF& px : c->property("linePoints").value<QPolygonF>()) d.line.push_back(value(px));
    d.dotsInsideChart = true;
    const QRectF drawn(QPointF(0, 0), p.canvas->size());
    for (const QPolygonF& dotPx : polygonsOf(c->property("pointOutlines"))) {
        const QRectF box = dotPx.boundingRect();
        d.points.push_back(value(box.center()));
        if (!drawn.contains(p.plot->mapRectToItem(p.canvas, box))) d.dotsInsideChart = false;
    }
    d.gridLines = int(polygonsOf(c->property("gridLines")).size());
    // A shape hidden and shown again within one frame keeps its old geometry (Qt 6.4), so
    // a removed series is drawn as empty paths instead of hidden.
    d.lineVisible = p.line->isVisible() && d.line.size() > 1;
    d.pointsVisible = p.points->isVisible() && !d.points.empty();

    // The texts the layout made from the labels, in the order of the axis.
    std::vector<std::pair<double, std::string>> xs, ys;
    d.smallestLabelPixels = 1e9f;
    std::vector<QQuickItem*> items;
    collectItems(p.chart, items);
    for (QQuickItem* t : items) {
        const bool isX = t->objectName() == "chartXLabel", isY = t->objectName() == "chartYLabel";
        if (!isX && !isY) continue;
        const QPointF centre = t->mapToItem(p.plot, QPointF(t->width() / 2, t->height() / 2));
        const std::string text = t->property("text").toString().toStdString();
        if (isX) xs.push_back({centre.x(), text});
        else ys.push_back({-centre.y(), text});
        d.smallestLabelPixels = std::min(
            d.smallestLabelPixels, float(t->property("font").value<QFont>().pixelSize()));
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (const auto& [at, text] : xs) {
        d.xLabels.push_back(text);
        d.xLabelValues.push_back(float(std::round(x.toValue(at) * 1000) / 1000));
    }
    d.closestYLabelPixels = ys.size() > 1 ? 1e9f : 0;
    for (size_t i = 0; i < ys.size(); ++i) {
        d.yLabels.push_back(ys[i].second);
        if (i > 0) d.closestYLabelPixels = std::min(d.closestYLabelPixels, float(ys[i].first - ys[i - 1].first));
    }
    if (xs.empty() && ys.empty()) d.smallestLabelPixels = 0;
    return d;
}

}  // namespace nb
