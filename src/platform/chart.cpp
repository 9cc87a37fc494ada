#include "platform/chart.h"

#include <QCategoryAxis>
#include <QColor>
#include <QLineSeries>
#include <QMetaObject>
#include <QObject>
#include <QScatterSeries>
#include <QValueAxis>

namespace nb {

namespace {

struct ChartObjects {
    QLineSeries* line = nullptr;
    QScatterSeries* points = nullptr;
    QCategoryAxis* x = nullptr;
    QValueAxis* y = nullptr;
    explicit operator bool() const { return line && points && x && y; }
};

// Series declared in a ChartView belong to its chart, not to the view's object tree, so they
// are reached through the view's own series list, and the axes through the series.
ChartObjects objectsOf(const Node& view) {
    ChartObjects p;
    QObject* v = view.object();
    if (!v) return p;
    const int count = v->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QAbstractSeries* s = nullptr;
        QMetaObject::invokeMethod(v, "series", Q_RETURN_ARG(QAbstractSeries*, s), Q_ARG(int, i));
        if (!s) continue;
        if (s->objectName() == "chartLine") p.line = qobject_cast<QLineSeries*>(s);
        if (s->objectName() == "chartPoints") p.points = qobject_cast<QScatterSeries*>(s);
        for (QAbstractAxis* a : s->attachedAxes()) {
            if (a->objectName() == "chartXAxis") p.x = qobject_cast<QCategoryAxis*>(a);
            if (a->objectName() == "chartYAxis") p.y = qobject_cast<QValueAxis*>(a);
        }
    }
    return p;
}

QColor toQt(Color c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }
Color fromQt(const QColor& c) {
    return Color{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}

QList<QPointF> toQt(const std::vector<ChartPoint>& pts) {
    QList<QPointF> out;
    out.reserve(qsizetype(pts.size()));
    for (const ChartPoint& p : pts) out.append(QPointF(p.x, p.y));
    return out;
}
std::vector<ChartPoint> fromQt(const QList<QPointF>& pts) {
    std::vector<ChartPoint> out;
    out.reserve(size_t(pts.size()));
    for (const QPointF& p : pts) out.push_back({float(p.x()), float(p.y())});
    return out;
}

}  // namespace

void Chart::initialise() {
    // Axis settings are the same for every drawing; setting them again would relayout the chart.
    if (state_.initialised++ > 0) return;
    if (ChartObjects p = objectsOf(view_)) {
        p.x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        p.y->setLabelFormat("%.0f");
    }
}

void Chart::removeLastSeries() {
    if (!state_.hasSeries) return;
    state_.hasSeries = false;
    state_.points.clear();
    ++state_.seriesRemoved;
    if (ChartObjects p = objectsOf(view_)) {
        // Hidden is removed for the eye; the next series replaces the points in one go.
        p.line->setVisible(false);
        p.points->setVisible(false);
    }
}

void Chart::setGroupLabels(const std::vector<std::string>& labels) { state_.groupLabels = labels; }

void Chart::useGroupLabels(bool on) { state_.useGroupLabels = on; }

void Chart::setXAxisFromGroupLabels(float max, float min) {
    state_.xMax = max;
    state_.xMin = min;
    ChartObjects p = objectsOf(view_);
    if (!p) return;
    for (const QString& label : p.x->categoriesLabels()) p.x->remove(label);
    p.x->setStartValue(min);
    if (state_.useGroupLabels) {
        // Empty labels draw nothing, so only the named days take a place on the axis; that
        // keeps three months of days readable on a phone.
        for (size_t i = 0; i < state_.groupLabels.size(); ++i) {
            const std::string& label = state_.groupLabels[i];
            if (label.empty()) continue;
            p.x->append(QString::fromStdString(label), double(i + 1));
        }
    }
    p.x->setRange(min, max);
}

void Chart::setYAxis(float max, float min, int ticks) {
    state_.yMax = max;
    state_.yMin = min;
    state_.yTicks = ticks;
    if (ChartObjects p = objectsOf(view_)) {
        p.y->setRange(min, max);
        p.y->setTickCount(ticks);
    }
}

void Chart::addSeries(const std::vector<ChartPoint>& points, Color pointColor, Color lineColor) {
    state_.points = points;
    state_.pointColor = pointColor;
    state_.lineColor = lineColor;
    state_.hasSeries = true;
    ++state_.seriesAdded;
    ChartObjects p = objectsOf(view_);
    if (!p) return;
    const QList<QPointF> q = toQt(points);
    p.line->replace(q);
    p.line->setColor(toQt(lineColor));
    p.points->replace(q);
    p.points->setColor(toQt(pointColor));
    p.points->setBorderColor(toQt(pointColor));
    p.line->setVisible(true);
    p.points->setVisible(true);
}

ChartDrawing Chart::drawing() const {
    ChartDrawing d;
    ChartObjects p = objectsOf(view_);
    if (!p) return d;
    d.found = true;
    d.lineVisible = p.line->isVisible();
    d.pointsVisible = p.points->isVisible();
    d.line = fromQt(p.line->points());
    d.points = fromQt(p.points->points());
    d.lineColor = fromQt(p.line->color());
    d.pointColor = fromQt(p.points->color());
    for (const QString& label : p.x->categoriesLabels()) {
        d.xLabels.push_back(label.toStdString());
        d.xLabelValues.push_back(float(p.x->endValue(label)));
    }
    d.xMin = float(p.x->min());
    d.xMax = float(p.x->max());
    d.yMin = float(p.y->min());
    d.yMax = float(p.y->max());
    d.yTicks = p.y->tickCount();
    return d;
}

}  // namespace nb
