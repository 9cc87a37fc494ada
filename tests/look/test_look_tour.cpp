// The screenshot tour looked at by machine: every state draws the same picture at every window
// size, and every text a player can see stands out from what lies behind it.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "shots.h"
#include "tour_window.h"

namespace {

constexpr double kMinContrast = 4.5;

struct Size {
    int width, height;
};

QImage render(const nbshots::ShotFn& fn, const char* lang, Size size) {
    nbtest::Harness h(nbtest::tourWindow(lang, size.width, size.height));
    fn(h);
    h.events();
    return h.app().window()->grabWindow().convertToFormat(QImage::Format_RGB32);
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(QRgb c) {
    return 0.2126 * channel(qRed(c) / 255.0) + 0.7152 * channel(qGreen(c) / 255.0) +
           0.0722 * channel(qBlue(c) / 255.0);
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
QRgb over(QColor top, double alpha, QRgb below) {
    auto mix = [&](int t, int b) { return static_cast<int>(std::lround(t * alpha + b * (1 - alpha))); };
    return qRgb(mix(top.red(), qRed(below)), mix(top.green(), qGreen(below)), mix(top.blue(), qBlue(below)));
}
int difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

double effectiveOpacity(QQuickItem* it) {
    double o = 1;
    for (QQuickItem* p = it; p; p = p->parentItem()) o *= p->opacity();
    return o;
}

// The part of an item's rectangle that is drawn: cut by every clipping ancestor.
QRectF drawnRect(QQuickItem* it, QRectF local) {
    QRectF r = it->mapRectToScene(local);
    for (QQuickItem* p = it->parentItem(); p; p = p->parentItem())
        if (p->clip()) r &= p->mapRectToScene(p->boundingRect());
    return r;
}

// The items in the order the renderer paints them: children by z, those below zero under
// their parent; hidden and fully transparent subtrees are not painted.
void paintOrder(QQuickItem* it, std::vector<QQuickItem*>& out) {
    if (!it->isVisible() || it->opacity() <= 0.0) return;
    const QList<QQuickItem*> children = it->childItems();
    std::vector<QQuickItem*> kids(children.begin(), children.end());
    std::stable_sort(kids.begin(), kids.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* k : kids)
        if (k->z() < 0) paintOrder(k, out);
    out.push_back(it);
    for (QQuickItem* k : kids)
        if (k->z() >= 0) paintOrder(k, out);
}

bool isText(QQuickItem* it) {
    return (it->inherits("QQuickText") || it->inherits("QQuickTextInput")) &&
           !it->property("text").toString().trimmed().isEmpty();
}

// An opaque enough rectangle painted later that covers the text hides it from the player
// (a panel's dim or card, an open list).
bool hiddenBehind(const std::vector<QQuickItem*>& order, size_t textAt, const QRectF& r) {
    for (size_t j = textAt + 1; j < order.size(); ++j) {
        QQuickItem* it = order[j];
        if (!it->inherits("QQuickRectangle")) continue;
        const QColor c = it->property("color").value<QColor>();
        if (c.alphaF() * effectiveOpacity(it) < 0.5) continue;
        if (drawnRect(it, it->boundingRect()).contains(r.center())) return true;
    }
    return false;
}

struct TextContrast {
    std::string text;
    double ratio;
};

// Each shown text's colour against the pixels behind its glyphs: the scene is drawn once as it
// is and once with every text hidden; the pixels that change are the glyphs, and the second
// picture gives what lies behind them. The worst tenth of those pixels decides, so a text half
// over a light face and half over a dark card is judged by its weaker half.
std::vector<TextContrast> textContrastsNow(nbtest::Harness& h, double minAlpha);

// A blink that runs on the screen: its phase moves with the frame clock.
bool blinks(QObject* root) {
    for (QObject* o : root->findChildren<QObject*>())
        if (QByteArray(o->metaObject()->className()).startsWith("Blink") && o->property("running").toBool())
            return true;
    return false;
}

// One pulse of the blink lasts 2 pi / 5 seconds; a screen that blinks is judged at eight
// moments spread over a whole pulse, its faintest and brightest among them. At the later
// moments only the texts drawn whole are judged (a label on a pulsing face); a text that
// itself fades with the pulse is a blinking line, judged as it first shows.
constexpr double kPulseSeconds = 2 * 3.14159265358979 / 5;
constexpr int kPulseSamples = 8;

std::vector<TextContrast> textContrasts(const nbshots::ShotFn& fn, const char* lang) {
    nbtest::Harness h(nbtest::tourWindow(lang));
    fn(h);
    h.events();
    std::vector<TextContrast> out = textContrastsNow(h, 0.05);
    if (!blinks(h.app().window()->contentItem())) return out;
    for (int i = 1; i < kPulseSamples; ++i) {
        h.run(static_cast<float>(kPulseSeconds / kPulseSamples), static_cast<float>(kPulseSeconds / kPulseSamples / 8));
        for (const TextContrast& t : textContrastsNow(h, 0.95)) out.push_back(t);
    }
    return out;
}

std::vector<TextContrast> textContrastsNow(nbtest::Harness& h, double minAlpha) {
    QQuickView* view = h.app().window();
    std::vector<QQuickItem*> order;
    paintOrder(view->contentItem(), order);
    const QImage shown = view->grabWindow().convertToFormat(QImage::Format_RGB32);
    std::vector<QQuickItem*> texts;
    for (QQuickItem* it : order)
        if (isText(it)) texts.push_back(it);
    std::vector<double> opacities;
    for (QQuickItem* t : texts) {
        opacities.push_back(t->opacity());
        t->setOpacity(0);
    }
    const QImage behind = view->grabWindow().convertToFormat(QImage::Format_RGB32);
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->setOpacity(opacities[i]);

    std::vector<TextContrast> out;
    const QRect image = shown.rect();
    for (size_t i = 0; i < order.size(); ++i) {
        QQuickItem* t = order[i];
        if (!isText(t)) continue;
        const QColor colour = t->property("color").value<QColor>();
        const double alpha = colour.alphaF() * effectiveOpacity(t);
        const QRectF where = drawnRect(t, t->boundingRect());
        const QRect px = where.toAlignedRect() & image;
        if (alpha < minAlpha || px.isEmpty() || hiddenBehind(order, i, where)) continue;
        std::vector<double> ratios, all;
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x) {
                const QRgb b = behind.pixel(x, y);
                const double r = contrast(over(colour, alpha, b), b);
                all.push_back(r);
                if (difference(shown.pixel(x, y), b) > 40) ratios.push_back(r);
            }
        // No glyph stands out at all: judge by the whole box, which then fails.
        std::vector<double>& judged = ratios.size() >= 4 ? ratios : all;
        std::sort(judged.begin(), judged.end());
        out.push_back({t->property("text").toString().toStdString(), judged[judged.size() / 10]});
    }
    return out;
}

// The shown texts drawn beyond their box: wider or taller than it even at the smallest size a
// fitting text may take, or cut short.
std::vector<std::string> overflowingTexts(const nbshots::ShotFn& fn, const char* lang) {
    nbtest::Harness h(nbtest::tourWindow(lang));
    fn(h);
    h.events();
    std::vector<QQuickItem*> order;
    paintOrder(h.app().window()->contentItem(), order);
    std::vector<std::string> out;
    for (size_t i = 0; i < order.size(); ++i) {
        QQuickItem* t = order[i];
        if (!isText(t) || !t->inherits("QQuickText")) continue;
        if (effectiveOpacity(t) < 0.05 || hiddenBehind(order, i, drawnRect(t, t->boundingRect()))) continue;
        const double w = t->property("contentWidth").toDouble(), ht = t->property("contentHeight").toDouble();
        // A fitting text's size is found in whole pixels, so it may stand 1 % past its box; one
        // line's height is the face's line spacing, taller than its letters, so a single line
        // overflows only when that spacing is a quarter more than the box.
        const int lines = t->property("lineCount").toInt();
        const bool wide = t->width() > 0 && w > t->width() * 1.01 + 1;
        const bool tall = t->height() > 0 && ht > (lines > 1 ? t->height() * 1.01 + 1 : t->height() * 1.25);
        if (wide || tall || t->property("truncated").toBool()) {
            char size[96];
            std::snprintf(size, sizeof size, " (%.0f x %.0f in %.0f x %.0f)", w, ht, t->width(), t->height());
            out.push_back("\"" + t->property("text").toString().toStdString() + "\"" + size);
        }
    }
    return out;
}

std::string summary(const std::string& state, const char* lang) { return std::string(lang) + "/" + state; }

}  // namespace

// "pseudo" is every English text lengthened by about 40 % in accented letters: a later,
// longer language must not lose its texts' contrast or its boxes either.
TEST(LookTour, EveryTextStandsOutFromWhatLiesBehindIt) {
    double worst = 100;
    std::string worstText;
    for (const char* lang : {"en", "ja", "pseudo"}) {
        for (auto& [name, fn] : nbshots::tour()) {
            std::string weak;
            for (auto& t : textContrasts(fn, lang)) {
                char line[160];
                std::snprintf(line, sizeof line, " \"%s\" %.2f : 1;", t.text.c_str(), t.ratio);
                if (t.ratio < kMinContrast) weak += line;
                if (t.ratio < worst) {
                    worst = t.ratio;
                    worstText = summary(name, lang) + line;
                }
            }
            EXPECT_TRUE(weak.empty()) << summary(name, lang) << ":" << weak;
        }
    }
    std::printf("lowest contrast: %s\n", worstText.c_str());
}

// The shown items that clip their children but not to an upright rectangle on the window: the
// window has no stencil buffer, so such a clip would not cut anything.
void slantedClips(QQuickItem* it, std::vector<std::string>& out) {
    if (!it->isVisible()) return;
    if (it->clip()) {
        const QPointF a = it->mapToScene({0, 0}), b = it->mapToScene({it->width(), 0}),
                      c = it->mapToScene({0, it->height()});
        auto same = [](double u, double v) { return std::abs(u - v) < 1e-3; };
        if (!(same(a.y(), b.y()) && same(a.x(), c.x())) && !(same(a.x(), b.x()) && same(a.y(), c.y())))
            out.push_back(it->objectName().isEmpty() ? it->metaObject()->className() : it->objectName().toStdString());
    }
    for (QQuickItem* k : it->childItems()) slantedClips(k, out);
}

// How far the small window's picture, scaled up, lies from the large one, judged on 8 x 8
// blocks of the large picture (one block is 4 x 4 pixels of the small one): glyphs hinted at
// half size land a pixel or two off, and lines of one canvas unit fade at half scale, which
// averaging over a block evens out; a thing drawn at another size or place does not.
struct PictureDifference {
    double share;  // of the blocks whose colours differ by more than kBlockTolerance
    int largest;   // the largest difference of one block, 0 to 255
};
constexpr int kBlock = 8;
constexpr int kBlockTolerance = 32;

PictureDifference compare(const QImage& small, const QImage& large) {
    const QImage up = small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QSize blocks = large.size() / kBlock;
    const QImage a = up.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = large.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int over = 0, largest = 0;
    for (int y = 0; y < blocks.height(); ++y)
        for (int x = 0; x < blocks.width(); ++x) {
            const int d = difference(a.pixel(x, y), b.pixel(x, y));
            largest = std::max(largest, d);
            if (d > kBlockTolerance) ++over;
        }
    return {static_cast<double>(over) / (blocks.width() * blocks.height()), largest};
}

// The bars of a wide window are one colour, the one the canvas shows along its sides.
std::string barsAgainstCanvas(const QImage& wide) {
    const int canvasWidth = static_cast<int>(1080.0 * wide.height() / 1920);
    const int left = (wide.width() - canvasWidth) / 2 - 2, right = wide.width() - left;
    std::map<QRgb, int> edge;
    for (int y = 0; y < wide.height(); ++y) {
        ++edge[wide.pixel(left + 4, y)];
        ++edge[wide.pixel(right - 5, y)];
    }
    const QRgb canvas = std::max_element(edge.begin(), edge.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
    int worst = 0;
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x)
            if (x < left || x >= right) worst = std::max(worst, difference(wide.pixel(x, y), canvas));
    if (worst <= 3) return {};
    char line[120];
    std::snprintf(line, sizeof line, "the bars differ from the canvas's side colour #%06X by up to %d",
                  canvas & 0xFFFFFF, worst);
    return line;
}

// The window as drawn, and once more with every text, picture and shape hidden: what is left
// are the boxes, borders and rules, drawn with sharp edges at any size.
struct Pictures {
    QImage shown, boxes;
};
Pictures renderBoth(const nbshots::ShotFn& fn, const char* lang, Size size) {
    nbtest::Harness h(nbtest::tourWindow(lang, size.width, size.height));
    fn(h);
    h.events();
    QQuickView* view = h.app().window();
    Pictures p;
    p.shown = view->grabWindow().convertToFormat(QImage::Format_RGB32);
    std::vector<QQuickItem*> order;
    paintOrder(view->contentItem(), order);
    for (QQuickItem* it : order)
        if (isText(it) || it->inherits("QQuickImage") || it->inherits("QQuickShape") || it->inherits("QQuickCanvasItem") ||
            it->inherits("QQuickPaintedItem"))
            it->setOpacity(0);
    p.boxes = view->grabWindow().convertToFormat(QImage::Format_RGB32);
    return p;
}

// The canvas's place in a window: its scale and the offset of its left and top edges.
struct Placing {
    double scale, left, top;
};
Placing placing(QSize window) {
    const double s = std::min(window.width() / 1080.0, window.height() / 1920.0);
    return {s, (window.width() - 1080 * s) / 2, (window.height() - 1920 * s) / 2};
}

// The boxes of a small window against those of the canvas-sized one, pixel by pixel. A sharp
// edge drawn at another scale lands up to half a pixel off, so each pixel is judged against the
// colours of its neighbourhood, both ways: a colour the small window shows that the large one
// has nowhere near (a nick: a corner's row of what lies behind), and a line the large one draws
// that the small one shows nowhere near (a rule lost between two pixel centres).
struct BoxMismatch {
    int nicks = 0, lost = 0;
    QPoint firstNick{-1, -1}, firstLost{-1, -1};
};
constexpr int kColourTolerance = 12;
constexpr int kRun = 4;
constexpr int kNickPixels = 4;
constexpr int kLostLinePixels = 200;

// The blend of a and b nearest to c.
QRgb nearestBlend(QRgb c, QRgb a, QRgb b) {
    const double d[3] = {double(qRed(b) - qRed(a)), double(qGreen(b) - qGreen(a)), double(qBlue(b) - qBlue(a))};
    const double e[3] = {double(qRed(c) - qRed(a)), double(qGreen(c) - qGreen(a)), double(qBlue(c) - qBlue(a))};
    const double len = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double t = len > 0 ? std::clamp((e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / len, 0.0, 1.0) : 0.0;
    auto at = [&](int from, double by) { return static_cast<int>(std::lround(from + t * by)); };
    return qRgb(at(qRed(a), d[0]), at(qGreen(a), d[1]), at(qBlue(a), d[2]));
}

BoxMismatch compareBoxes(const QImage& small, const QImage& large) {
    const Placing at = placing(small.size());
    BoxMismatch m;
    // A colour is found near when one of the colours there is it, or a blend of two of them:
    // an antialiased edge blends its two sides by how much of a pixel each covers, and that
    // share differs from size to size.
    auto nearAny = [](QRgb c, const QImage& img, QRect r) {
        r &= img.rect();
        std::vector<QRgb> there;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (difference(c, p) <= kColourTolerance) return true;
                if (std::find(there.begin(), there.end(), p) == there.end()) there.push_back(p);
            }
        for (size_t i = 0; i < there.size(); ++i)
            for (size_t j = i + 1; j < there.size(); ++j)
                if (difference(c, nearestBlend(c, there[i], there[j])) <= kColourTolerance) return true;
        return false;
    };
    // Small pixels wholly on the canvas, a pixel in from its edges.
    const int x0 = static_cast<int>(std::ceil(at.left)) + 1, y0 = static_cast<int>(std::ceil(at.top)) + 1;
    const int x1 = static_cast<int>(std::floor(at.left + 1080 * at.scale)) - 2;
    const int y1 = static_cast<int>(std::floor(at.top + 1920 * at.scale)) - 2;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // the pixel and its neighbours, in canvas units
            const QRect around(QPoint(static_cast<int>(std::floor((x - 1 - at.left) / at.scale)),
                                      static_cast<int>(std::floor((y - 1 - at.top) / at.scale))),
                               QPoint(static_cast<int>(std::ceil((x + 2 - at.left) / at.scale)),
                                      static_cast<int>(std::ceil((y + 2 - at.top) / at.scale))));
            if (!nearAny(small.pixel(x, y), large, around) && m.nicks++ == 0) m.firstNick = {x, y};
        }
    for (int v = 1; v < large.height() - 1; ++v)
        for (int u = 1; u < large.width() - 1; ++u) {
            const QRgb c = large.pixel(u, v);
            // Only the inside of a straight run of one colour, nine pixels long: a line, not
            // the blend along a rounded edge, which differs at any size.
            auto runs = [&](int du, int dv) {
                for (int k = 1; k <= kRun; ++k)
                    if (!large.valid(u + k * du, v + k * dv) || !large.valid(u - k * du, v - k * dv) ||
                        large.pixel(u + k * du, v + k * dv) != c || large.pixel(u - k * du, v - k * dv) != c)
                        return false;
                return true;
            };
            if (!runs(1, 0) && !runs(0, 1)) continue;
            const int x = static_cast<int>(std::floor(at.left + (u + 0.5) * at.scale));
            const int y = static_cast<int>(std::floor(at.top + (v + 0.5) * at.scale));
            if (x < x0 || x > x1 || y < y0 || y > y1) continue;
            if (!nearAny(c, small, QRect(x - 2, y - 2, 5, 5)) && m.lost++ == 0) m.firstLost = {u, v};
        }
    return m;
}

std::string describe(const BoxMismatch& m) {
    if (m.nicks == 0 && m.lost == 0) return {};
    char line[200];
    std::snprintf(line, sizeof line,
                  "%d pixels show a colour found nowhere near in the canvas-sized window (first at %d,%d); "
                  "%d canvas pixels of lines show nowhere near (first at %d,%d)",
                  m.nicks, m.firstNick.x(), m.firstNick.y(), m.lost, m.firstLost.x(), m.firstLost.y());
    return line;
}

// Measured over the tour (both languages): at most 0.43 % of the blocks differ by more than
// 32 and no block by more than 80; the drop-down list drawn outside the scaled canvas made
// 8.3 % and 208. The window a 1366 x 768 laptop opens (410 x 728, a scale of 0.38) and a
// window of that screen's shape (the canvas between bars) are held to the same marks.
TEST(LookTour, SamePictureAtEverySize) {
    for (const char* lang : {"en", "ja"}) {
        for (auto& [name, fn] : nbshots::tour()) {
            SCOPED_TRACE(summary(name, lang));
            const QImage large = render(fn, lang, {1080, 1920});
            for (Size size : {Size{540, 960}, Size{410, 728}, Size{1366, 768}}) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
                const QImage small = render(fn, lang, size);
                const Placing at = placing(small.size());
                const QRect canvas = QRectF(at.left, at.top, 1080 * at.scale, 1920 * at.scale).toAlignedRect();
                const PictureDifference d = compare(small.copy(canvas), large);
                EXPECT_LE(d.share, 0.015);
                EXPECT_LE(d.largest, 140);
            }
            EXPECT_EQ(barsAgainstCanvas(render(fn, lang, {1920, 1080})), "");
        }
    }
}

// The blocks above even out a rule or a corner's row of a pixel; the boxes alone, pixel by
// pixel, do not. Every state of the tour (its boxes hold no words, so in one language) at the
// sizes above. Measured: a rule lost between two pixel centres left 1716 canvas pixels of
// line unshown, a card's corners drawn from a scaled picture 21 pixels of what lies behind;
// now no such pixel, and at most 128 canvas pixels of the gap of two units beside today's
// frame in the calendar, which a 0.4 scale closes.
TEST(LookTour, BoxesKeepTheirCornersAndRulesAtEverySize) {
    const auto tour = nbshots::tour();
    for (auto& [name, fn] : tour) {
        SCOPED_TRACE(name);
        const Pictures large = renderBoth(fn, "en", {1080, 1920});
        for (Size size : {Size{540, 960}, Size{410, 728}, Size{1366, 768}}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            const BoxMismatch m = compareBoxes(renderBoth(fn, "en", size).boxes, large.boxes);
            EXPECT_LE(m.nicks, kNickPixels) << describe(m);
            EXPECT_LE(m.lost, kLostLinePixels) << describe(m);
        }
    }
}

TEST(LookTour, EveryClipIsAnUprightRectangle) {
    for (auto& [name, fn] : nbshots::tour()) {
        SCOPED_TRACE(summary(name, "en"));
        nbtest::Harness h(nbtest::tourWindow("en"));
        fn(h);
        h.events();
        std::vector<std::string> slanted;
        slantedClips(h.app().window()->contentItem(), slanted);
        EXPECT_TRUE(slanted.empty()) << slanted.front();
    }
}

TEST(LookTour, EveryTextFitsItsBoxInEveryLanguage) {
    for (const char* lang : {"en", "ja", "pseudo"}) {
        for (auto& [name, fn] : nbshots::tour()) {
            std::string over;
            for (const std::string& t : overflowingTexts(fn, lang)) over += " " + t + ";";
            EXPECT_TRUE(over.empty()) << summary(name, lang) << ":" << over;
        }
    }
}

// The tour's pseudo-language is what the look checks above measure: its texts must really be
// the lengthened ones, or the checks would pass on English.
TEST(LookTour, ThePseudoLanguageShowsLengthenedTexts) {
    nbtest::HarnessOptions o;
    o.lang = "pseudo";
    nbtest::Harness h(o);
    h.load("TitleScene");
    h.events();
    EXPECT_EQ(h.text("trainingHelpCloseButton"), "\u00c7l\u00f3s\u00e9 ~");
}

// Next pulses to draw the eye, but stays a button all the while: at every moment of a pulse
// its face stands out from the canvas beside it as a control must (3 : 1), and its label keeps
// one colour.
TEST(LookTour, NextStaysAButtonThroughItsPulse) {
    for (auto& [name, fn] : nbshots::tour()) {
        if (name.rfind("ResultScene", 0) != 0) continue;
        SCOPED_TRACE(name);
        nbtest::Harness h(nbtest::tourWindow("en"));
        fn(h);
        h.events();
        auto* next = qobject_cast<QQuickItem*>(h.find("nextButton").object());
        ASSERT_NE(next, nullptr);
        const QColor label = next->property("textColor").value<QColor>();
        double faintest = 100;
        for (int i = 0; i < 2 * kPulseSamples; ++i) {
            h.run(static_cast<float>(kPulseSeconds / kPulseSamples), static_cast<float>(kPulseSeconds / kPulseSamples / 8));
            const QImage shown = h.app().window()->grabWindow().convertToFormat(QImage::Format_RGB32);
            // inside the face's left end, clear of the label, and the canvas just beside it
            const QPoint face = next->mapToScene({30, next->height() / 2}).toPoint();
            const QPoint beside = next->mapToScene({-20, next->height() / 2}).toPoint();
            faintest = std::min(faintest, contrast(shown.pixel(face), shown.pixel(beside)));
            EXPECT_EQ(next->property("textColor").value<QColor>(), label) << "at " << i;
        }
        EXPECT_GE(faintest, 3.0);
        std::printf("%s: the face at its faintest %.2f : 1 against the canvas\n", name.c_str(), faintest);
    }
}
