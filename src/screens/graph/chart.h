#pragma once
// The line chart of the score graph. The graph screen hands its Chart the labels, the axes and
// one series of points, and the chart keeps what it was handed (tests read it back). The
// layout's ChartGeometry turns that into the pixels of the layout's plot: the line, the dots,
// the grid, the tick marks and where each label goes, as properties its shapes and texts draw.
// Pure red and pure green are drawn as the palette's red and green the layout gives it.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QPolygonF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <string>
#include <vector>

#include "platform/color.h"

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

class Chart : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the graph screen owns its chart")
public:
    using QObject::QObject;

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

signals:
    // What is drawn changed: the geometry is placed again.
    void changed();

private:
    ChartState state_;
};

// The chart placed in the layout's plot: the layout gives the plot's size, the label size and
// the palette; the shapes and texts bind to the rest. Everything is in the plot's own units
// (origin top-left, y down).
class ChartGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nb::Chart* chart READ chart WRITE setChart NOTIFY inputChanged)
    Q_PROPERTY(qreal plotWidth READ plotWidth WRITE setPlotWidth NOTIFY inputChanged)
    Q_PROPERTY(qreal plotHeight READ plotHeight WRITE setPlotHeight NOTIFY inputChanged)
    Q_PROPERTY(qreal labelPixels READ labelPixels WRITE setLabelPixels NOTIFY inputChanged)
    Q_PROPERTY(QColor paletteRed READ paletteRed WRITE setPaletteRed NOTIFY inputChanged)
    Q_PROPERTY(QColor paletteGreen READ paletteGreen WRITE setPaletteGreen NOTIFY inputChanged)

    Q_PROPERTY(qreal xMin READ xMin NOTIFY geometryChanged)
    Q_PROPERTY(qreal xMax READ xMax NOTIFY geometryChanged)
    Q_PROPERTY(qreal yMin READ yMin NOTIFY geometryChanged)
    Q_PROPERTY(qreal yMax READ yMax NOTIFY geometryChanged)
    Q_PROPERTY(int yTicks READ yTicks NOTIFY geometryChanged)
    // Each label as {text, at}: at is its place along its axis, in plot pixels.
    Q_PROPERTY(QVariantList xLabels READ xLabels NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList yLabels READ yLabels NOTIFY geometryChanged)
    // A polygon, and lists of polygons, as the shapes' paths take them.
    Q_PROPERTY(QVariant linePoints READ linePoints NOTIFY geometryChanged)
    Q_PROPERTY(QVariant pointOutlines READ pointOutlines NOTIFY geometryChanged)
    Q_PROPERTY(QVariant gridLines READ gridLines NOTIFY geometryChanged)
    Q_PROPERTY(QVariant tickMarks READ tickMarks NOTIFY geometryChanged)
    Q_PROPERTY(QColor lineColor READ lineColor NOTIFY geometryChanged)
    Q_PROPERTY(QColor pointColor READ pointColor NOTIFY geometryChanged)
public:
    using QObject::QObject;

    Chart* chart() const { return chart_; }
    void setChart(Chart* chart);
    qreal plotWidth() const { return plotWidth_; }
    void setPlotWidth(qreal w) { setInput(plotWidth_, w); }
    qreal plotHeight() const { return plotHeight_; }
    void setPlotHeight(qreal h) { setInput(plotHeight_, h); }
    qreal labelPixels() const { return labelPixels_; }
    void setLabelPixels(qreal p) { setInput(labelPixels_, p); }
    QColor paletteRed() const { return paletteRed_; }
    void setPaletteRed(const QColor& c) { setInput(paletteRed_, c); }
    QColor paletteGreen() const { return paletteGreen_; }
    void setPaletteGreen(const QColor& c) { setInput(paletteGreen_, c); }

    qreal xMin() const { return xMin_; }
    qreal xMax() const { return xMax_; }
    qreal yMin() const { return yMin_; }
    qreal yMax() const { return yMax_; }
    int yTicks() const { return yTicks_; }
    QVariantList xLabels() const { return xLabels_; }
    QVariantList yLabels() const { return yLabels_; }
    QVariant linePoints() const { return linePoints_; }
    QVariant pointOutlines() const { return pointOutlines_; }
    QVariant gridLines() const { return gridLines_; }
    QVariant tickMarks() const { return tickMarks_; }
    QColor lineColor() const { return lineColor_; }
    QColor pointColor() const { return pointColor_; }

signals:
    void inputChanged();
    void geometryChanged();

private:
    template <class T>
    void setInput(T& field, const T& value) {
        if (field == value) return;
        field = value;
        emit inputChanged();
        relayout();
    }
    void relayout();
    QColor drawnColor(Color handed) const;

    QPointer<Chart> chart_;
    qreal plotWidth_ = 0, plotHeight_ = 0, labelPixels_ = 0;
    QColor paletteRed_ = Qt::red, paletteGreen_ = Qt::green;

    qreal xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
    int yTicks_ = 0;
    QVariantList xLabels_, yLabels_;
    // Empty paths, not "no value", until the first placing: the shapes take nothing else.
    QVariant linePoints_ = QVariant::fromValue(QPolygonF());
    QVariant pointOutlines_ = QVariant::fromValue(QList<QPolygonF>());
    QVariant gridLines_ = QVariant::fromValue(QList<QPolygonF>());
    QVariant tickMarks_ = QVariant::fromValue(QList<QPolygonF>());
    QColor lineColor_, pointColor_;
};

}  // namespace nb
