#pragma once
// Colour arithmetic for tests that judge what a layout draws: relative luminance and contrast
// ratio as the web's accessibility guidelines define them, a colour laid over another, and
// how far apart two hues lie.
#include <QColor>
#include <QObject>
#include <QQuickItem>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nbtest {

inline double luminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

inline double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// top painted over an opaque below, by top's alpha.
inline QColor over(const QColor& top, const QColor& below) {
    const double a = top.alphaF();
    auto mix = [a](double t, double b) { return t * a + b * (1 - a); };
    return QColor::fromRgbF(float(mix(top.redF(), below.redF())), float(mix(top.greenF(), below.greenF())),
                            float(mix(top.blueF(), below.blueF())));
}

// Degrees between two hues on the colour wheel, 0 to 180; -1 when either has no hue (grey).
inline int hueDistance(const QColor& a, const QColor& b) {
    const int ha = a.hslHue(), hb = b.hslHue();
    if (ha < 0 || hb < 0) return -1;
    const int d = std::abs(ha - hb) % 360;
    return std::min(d, 360 - d);
}

// The opaque face an item is drawn on: its own fill and those of the rectangles under it,
// each laid over the next one down, up to the first opaque one.
inline QColor faceUnder(QQuickItem* item) {
    QColor face(Qt::black);
    std::vector<QColor> layers;
    for (QQuickItem* p = item; p; p = p->parentItem()) {
        if (!p->inherits("QQuickRectangle")) continue;
        const QColor c = p->property("color").value<QColor>();
        layers.push_back(c);
        if (c.alpha() == 255) break;
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) face = over(*it, face);
    return face;
}

inline QColor borderColour(QObject* rectangle) {
    // A box drawn at the window's pixels names its border colour itself.
    if (rectangle && rectangle->property("borderColor").isValid())
        return rectangle->property("borderColor").value<QColor>();
    QObject* border = rectangle ? rectangle->property("border").value<QObject*>() : nullptr;
    return border ? border->property("color").value<QColor>() : QColor();
}

}  // namespace nbtest
