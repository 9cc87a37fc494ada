#pragma once
// What the score graph's layout draws now, read back from its chart's shapes and texts and
// turned back into the chart's values: for tests of the drawing itself.

#include <QColor>
#include <QFont>
#include <QPolygonF>
#include <QQuickItem>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "node.h"
#include "screens/graph/chart.h"

namespace chartdrawing {

struct ChartDrawing {
    bool found = false;  // the layout has the chart, its plot, line, points and geometry
    bool lineVisible = false, pointsVisible = false;
    std::vector<nb::ChartPoint> line, points;  // points: the centre of each drawn dot
    nb::Color lineColor{}, pointColor{};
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

namespace detail {
inline nb::Color fromQt(const QColor& c) {
    return nb::Color{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}
// A list property read back: QML may hand it back as a list of variants.
inline QList<QPolygonF> polygonsOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<QPolygonF>>()) return v.value<QList<QPolygonF>>();
    QList<QPolygonF> out;
    for (const QVariant& e : v.toList()) out.append(e.value<QPolygonF>());
    return out;
}
// Texts made by a Repeater are children of their parent item, not of its QObject tree.
inline void collectItems(QQuickItem* item, std::vector<QQuickItem*>& out) {
    for (QQuickItem* c : item->childItems()) {
        out.push_back(c);
        collectItems(c, out);
    }
}
struct Scale {
    double min, span, pixels;
    double toValue(double px, bool flip) const { return min + (flip ? pixels - px : px) / pixels * span; }
};
inline Scale scaleOf(double min, double max, double pixels) {
    return Scale{min, max > min ? max - min : 1.0, pixels > 0 ? pixels : 1.0};
}
}  // namespace detail

// The chart item of the layout ("graph") as it is drawn.
inline ChartDrawing drawingOf(const nb::Node& graph) {
    using namespace detail;
    ChartDrawing d;
    auto* chart = qobject_cast<QQuickItem*>(graph.object());
    if (!chart) return d;
    auto* canvas = chart->findChild<QQuickItem*>("chartCanvas");
    auto* plot = chart->findChild<QQuickItem*>("chartPlot");
    auto* lineShape = chart->findChild<QQuickItem*>("chartLine");
    auto* pointShape = chart->findChild<QQuickItem*>("chartPoints");
    QObject* g = chart->findChild<QObject*>("chartGeometry");
    if (!canvas || !plot || !lineShape || !pointShape || !g) return d;
    d.found = true;
    d.xMin = g->property("xMin").toFloat();
    d.xMax = g->property("xMax").toFloat();
    d.yMin = g->property("yMin").toFloat();
    d.yMax = g->property("yMax").toFloat();
    d.yTicks = g->property("yTicks").toInt();
    d.lineColor = fromQt(g->property("lineColor").value<QColor>());
    d.pointColor = fromQt(g->property("pointColor").value<QColor>());
    const Scale x = scaleOf(d.xMin, d.xMax, plot->width());
    const Scale y = scaleOf(d.yMin, d.yMax, plot->height());
    auto value = [&](QPointF px) {
        return nb::ChartPoint{float(x.toValue(px.x(), false)), float(y.toValue(px.y(), true))};
    };

    for (const QPointF& px : g->property("linePoints").value<QPolygonF>()) d.line.push_back(value(px));
    d.dotsInsideChart = true;
    const QRectF drawn(QPointF(0, 0), canvas->size());
    for (const QPolygonF& dotPx : polygonsOf(g->property("pointOutlines"))) {
        const QRectF box = dotPx.boundingRect();
        d.points.push_back(value(box.center()));
        if (!drawn.contains(plot->mapRectToItem(canvas, box))) d.dotsInsideChart = false;
    }
    d.gridLines = int(polygonsOf(g->property("gridLines")).size());
    // A shape hidden and shown again within one frame keeps its old geometry (Qt 6.4), so
    // a removed series is drawn as empty paths instead of hidden.
    d.lineVisible = lineShape->isVisible() && d.line.size() > 1;
    d.pointsVisible = pointShape->isVisible() && !d.points.empty();

    // The texts the layout made from the labels, in the order of the axis.
    std::vector<std::pair<double, std::string>> xs, ys;
    d.smallestLabelPixels = 1e9f;
    std::vector<QQuickItem*> items;
    collectItems(chart, items);
    for (QQuickItem* t : items) {
        const bool isX = t->objectName() == "chartXLabel", isY = t->objectName() == "chartYLabel";
        if (!isX && !isY) continue;
        const QPointF centre = t->mapToItem(plot, QPointF(t->width() / 2, t->height() / 2));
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
        d.xLabelValues.push_back(float(std::round(x.toValue(at, false) * 1000) / 1000));
    }
    d.closestYLabelPixels = ys.size() > 1 ? 1e9f : 0;
    for (size_t i = 0; i < ys.size(); ++i) {
        d.yLabels.push_back(ys[i].second);
        if (i > 0) d.closestYLabelPixels = std::min(d.closestYLabelPixels, float(ys[i].first - ys[i - 1].first));
    }
    if (xs.empty() && ys.empty()) d.smallestLabelPixels = 0;
    return d;
}

}  // namespace chartdrawing
