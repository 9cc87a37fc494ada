// The record notice on every state of the screenshot tour: it covers no control and nothing the
// screen draws, a tap on a control while it shows is the control's, and its Japanese breaks
// only between phrases.
#include <QFont>
#include <QQuickItem>
#include <QQuickView>
#include <QTextLayout>
#include <QTextOption>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/record_failure.h"
#include "shots.h"
#include "tour_window.h"
#include "state/record_notice.h"

namespace {

struct Size {
    int width, height;
};

QQuickItem* itemOf(const nb::Node& n) { return qobject_cast<QQuickItem*>(n.object()); }

bool within(QQuickItem* it, QQuickItem* ancestor) {
    for (QQuickItem* p = it; p; p = p->parentItem())
        if (p == ancestor) return true;
    return false;
}

double effectiveOpacity(QQuickItem* it) {
    double o = 1;
    for (QQuickItem* p = it; p; p = p->parentItem()) o *= p->opacity();
    return o;
}

// Where an item is drawn in the window: cut by every clipping ancestor.
QRectF drawnRect(QQuickItem* it) {
    QRectF r = it->mapRectToScene(it->boundingRect());
    for (QQuickItem* p = it->parentItem(); p; p = p->parentItem())
        if (p->clip()) r &= p->mapRectToScene(p->boundingRect());
    return r;
}

// Two rectangles share more than a rounding's sliver of the window.
bool overlap(const QRectF& a, const QRectF& b) {
    const QRectF both = a & b;
    return both.width() > 0.5 && both.height() > 0.5;
}

std::string describe(QQuickItem* it) {
    std::string name = it->objectName().toStdString();
    if (name.empty()) name = it->metaObject()->className();
    const QString text = it->property("text").toString();
    if (!text.isEmpty()) name += " \"" + text.left(40).toStdString() + "\"";
    const QString image = it->property("image").toString();
    if (!image.isEmpty()) name += " [" + image.toStdString() + "]";
    return name;
}

// What a player sees of the screen: texts, pictures, shapes and filled or framed rectangles,
// shown and not see-through. A fill over the whole window (a panel's dim, a backdrop) lies
// behind everything and is no figure.
bool drawsSomething(QQuickItem* it, const QRectF& window) {
    if (it->inherits("QQuickText") || it->inherits("QQuickTextInput"))
        return !it->property("text").toString().trimmed().isEmpty();
    if (it->inherits("QQuickImage")) return !it->property("source").toUrl().isEmpty();
    if (it->inherits("QQuickShape")) return true;
    if (it->inherits("QQuickRectangle")) {
        const QRectF r = drawnRect(it);
        if (r.contains(window)) return false;
        const bool filled = it->property("color").value<QColor>().alpha() > 0;
        QObject* border = it->property("border").value<QObject*>();
        const bool framed = border && border->property("width").toDouble() > 0 &&
                            border->property("color").value<QColor>().alpha() > 0;
        return filled || framed;
    }
    return false;
}

void collectShown(QQuickItem* it, std::vector<QQuickItem*>& out) {
    if (!it->isVisible() || it->opacity() <= 0.0) return;
    out.push_back(it);
    for (QQuickItem* k : it->childItems()) collectShown(k, out);
}

// The notice the tests raise when the state shows none: the longest of the texts, or that and
// a second one joined to it, the tallest the notice gets.
enum class Told { One, Two };

void tellNotice(nbtest::Harness& h, Told told) {
    const std::string folder = h.dataDir();
    if (!h.present("recordNotice") || !h.shown("recordNotice"))
        nb::Engine::instance().tell(nb::RecordError(nb::RecordFailure::PrefsUnkept, folder + "/prefs.ini", "test"));
    if (told == Told::Two)
        nb::Engine::instance().tell(nb::RecordError(nb::RecordFailure::Busy, folder + "/nback.db", "test"));
    h.events();
}

struct Shown {
    QQuickItem* notice = nullptr;
    QRectF rect;
};

Shown noticeOf(nbtest::Harness& h) {
    Shown s;
    if (!h.present("recordNotice")) return s;
    s.notice = itemOf(h.find("recordNotice"));
    if (s.notice && s.notice->isVisible()) s.rect = drawnRect(s.notice);
    return s;
}

// Everything the notice covers of the screen: every control a tap could reach and every
// figure, by name.
std::vector<std::string> covered(nbtest::Harness& h, const Shown& shown) {
    QQuickView* view = h.app().window();
    const QRectF window(0, 0, view->width(), view->height());
    std::vector<std::string> out;
    for (const nb::Node& n : h.tappables()) {
        QQuickItem* it = itemOf(n);
        if (!it || within(it, shown.notice)) continue;
        if (overlap(drawnRect(it), shown.rect)) out.push_back("control " + describe(it));
    }
    std::vector<QQuickItem*> all;
    collectShown(nb::Engine::instance().currentScene()->rootItem(), all);
    for (QQuickItem* it : all) {
        if (within(it, shown.notice) || effectiveOpacity(it) < 0.05 || !drawsSomething(it, window)) continue;
        if (it->objectName() == "fadeCurtain") continue;
        if (overlap(drawnRect(it), shown.rect)) out.push_back("figure " + describe(it));
    }
    return out;
}

std::string where(const std::string& state, const char* lang, Size size, Told told) {
    char line[200];
    std::snprintf(line, sizeof line, "%s/%s at %dx%d, %s", lang, state.c_str(), size.width, size.height,
                  told == Told::One ? "one notice" : "two notices joined");
    return line;
}

}  // namespace

// Every state of the tour (its panels and lists included), in both languages, at the window a
// laptop opens and at the phone's full size: the notice lies wholly in the window and covers
// no control and no figure of the screen.
TEST(RecordNoticePlace, CoversNoControlAndNoFigureOnAnyScreen) {
    const Size sizes[] = {{410, 728}, {1080, 1920}};
    for (const char* lang : {"en", "ja"})
        for (const Size size : sizes)
            for (const Told told : {Told::One, Told::Two})
                for (auto& [name, fn] : nbshots::tour()) {
                    const std::string at = where(name, lang, size, told);
                    nbtest::Harness h(nbtest::tourWindow(lang, size.width, size.height));
                    fn(h);
                    tellNotice(h, told);
                    const Shown shown = noticeOf(h);
                    ASSERT_TRUE(shown.notice && h.shown("recordNotice")) << at;
                    const QRectF window(0, 0, h.app().window()->width(), h.app().window()->height());
                    EXPECT_TRUE(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown.rect))
                        << at << ": the notice reaches out of the window";
                    std::string list;
                    for (const std::string& c : covered(h, shown)) list += "\n  " + c;
                    EXPECT_TRUE(list.empty()) << at << ": the notice covers" << list;
                }
}

namespace {

// What a tap changed: the scene shown, or a text or face of the screen.
struct TapCase {
    const char* state;    // of the tour
    const char* control;  // tapped once while the notice shows
    const char* leadsTo;  // the scene it opens, or nullptr
    const char* changes;  // else the object whose text or image the tap changes
};

std::string look(nbtest::Harness& h, const char* name) {
    const nb::Node n = h.find(name);
    return n.text() + "|" + n.image() + "|" + (n.visibleOnScreen() ? "shown" : "hidden");
}

}  // namespace

// The controls nearest the notice, and those the old card covered: one tap while it shows does
// what the control does, and the notice stays until its own tap.
TEST(RecordNoticePlace, ATapOnAControlActsAtTheFirstTap) {
    const TapCase cases[] = {
        {"GraphScene", "measureButton", nullptr, "measureButton"},
        {"GraphScene", "unitButton", nullptr, "unitButton"},
        {"GraphScene", "rangeButton", nullptr, "rangeButton"},
        {"GraphScene", "nextButton", "RankingScene", nullptr},
        {"RankingScene", "orderButton", nullptr, "orderButton"},
        {"RankingScene", "nextButton", "CalendarScene", nullptr},
        {"CalendarScene", "previousMonthButton", nullptr, "monthText"},
        {"CalendarScene", "nextButton", "RetryMenuScene", nullptr},
        {"TrainingSetupScene", "startButton", "PlayScene", nullptr},
        {"TrainingSetupScene", "backButton", "TitleScene", nullptr},
        {"TitleScene", "totalsButton", "TotalsScene", nullptr},
        {"TitleScene", "settingsButton", "SettingsScene", nullptr},
        {"ResultScene", "nextButton", "GraphScene", nullptr},
        {"SettingsScene", "questionCounterButton", nullptr, "questionCounterButton"},
        {"SettingsScene", "deleteAllButton", nullptr, "deleteConfirmPanel"},
        {"SettingsScene-confirm", "cancelDeleteButton", nullptr, "deleteConfirmPanel"},
        {"RetryMenuScene", "titleButton", "TitleScene", nullptr},
        {"TotalsScene", "calendarButton", "CalendarScene", nullptr},
    };
    const auto tour = nbshots::tour();
    for (const char* lang : {"en", "ja"})
        for (const TapCase& c : cases) {
            const std::string at = std::string(lang) + "/" + c.state + ", " + c.control;
            ASSERT_TRUE(tour.count(c.state)) << at;
            nbtest::HarnessOptions o;
            o.lang = lang;
            o.width = 410;
            o.height = 728;
            nbtest::Harness h(o);
            tour.at(c.state)(h);
            tellNotice(h, Told::Two);
            ASSERT_TRUE(h.shown("recordNotice")) << at;
            const std::string scene = h.scene();
            const std::string before = c.changes ? look(h, c.changes) : std::string();
            ASSERT_TRUE(h.tap(c.control)) << at;
            if (c.leadsTo) {
                h.run(2.0f);
                EXPECT_EQ(h.scene(), c.leadsTo) << at;
            } else {
                h.run(0.2f);
                EXPECT_EQ(h.scene(), scene) << at;
                EXPECT_NE(look(h, c.changes), before) << at << ": the tap did nothing";
                EXPECT_TRUE(h.shown("recordNotice")) << at << ": a tap on a control closed the notice";
            }
        }
}

namespace {
std::string placesOf(nbtest::Harness& h) {
    std::string out;
    char one[96];
    for (const nb::Node& n : h.tappables()) {
        const QRectF r = drawnRect(itemOf(n));
        std::snprintf(one, sizeof one, "%s %.1f,%.1f %.1fx%.1f; ", n.name().c_str(), r.x(), r.y(), r.width(), r.height());
        out += one;
    }
    return out;
}
}  // namespace

// Closed by its own tap, the notice gives the screen back its whole size: every control is
// where it was before the notice came.
TEST(RecordNoticePlace, ClosedItGivesTheScreenItsPlaceBack) {
    for (const char* close : {"recordNotice", "recordNoticeCloseButton"}) {
        nbtest::Harness h;
        nbshots::tour().at("GraphScene")(h);
        const std::string before = placesOf(h);
        tellNotice(h, Told::One);
        ASSERT_TRUE(noticeOf(h).notice);
        EXPECT_NE(placesOf(h), before) << "the screen made no room for the notice";
        ASSERT_TRUE(h.tap(close));
        EXPECT_FALSE(h.shown("recordNotice")) << close;
        EXPECT_EQ(placesOf(h), before) << close;
    }
}

namespace {

// The open drop-down list: it lives in the window's overlay, outside the scene.
QQuickItem* openList(QQuickItem* it) {
    if (!it->isVisible()) return nullptr;
    if (it->inherits("QQuickPopupItem")) return it;
    for (QQuickItem* k : it->childItems())
        if (QQuickItem* found = openList(k)) return found;
    return nullptr;
}

}  // namespace

// A list opened before the notice came or while it shows is drawn at the layout's scale, under
// its box and as wide, and clear of the notice; when the notice goes, it follows the layout back.
TEST(RecordNoticePlace, AnOpenListTakesTheLayoutsScale) {
    for (const bool noticeFirst : {false, true}) {
        SCOPED_TRACE(noticeFirst ? "the notice, then the list" : "the list, then the notice");
        nbtest::HarnessOptions o;
        o.width = 410;
        o.height = 728;
        nbtest::Harness h(o);
        nbshots::tour().at("TrainingSetupScene")(h);
        if (noticeFirst) tellNotice(h, Told::Two);
        ASSERT_TRUE(h.tap("nList"));
        h.run(0.5f);
        if (!noticeFirst) tellNotice(h, Told::Two);
        for (const bool noticeShown : {true, false}) {
            SCOPED_TRACE(noticeShown ? "with the notice" : "the notice closed");
            if (!noticeShown) {
                nb::RecordNotice::instance().close();
                h.run(0.2f);
            }
            QQuickItem* list = openList(h.app().window()->contentItem());
            ASSERT_NE(list, nullptr) << "the list did not open, or closed";
            const QRectF box = drawnRect(itemOf(h.find("nList")));
            const QRectF drawn = list->mapRectToScene(list->boundingRect());
            EXPECT_NEAR(drawn.width(), box.width(), 2.0) << "the list is drawn at another scale than its box";
            EXPECT_NEAR(drawn.left(), box.left(), 2.0);
            EXPECT_GE(drawn.top(), box.bottom() - 1);
            EXPECT_LE(drawn.top(), box.bottom() + 0.1 * box.height() + 1) << "the list lies off its box";
            if (noticeShown) {
                EXPECT_FALSE(overlap(drawn, noticeOf(h).rect)) << "the open list lies over the notice";
            }
        }
    }
}

namespace {

bool kanji(QChar c) { return (c >= QChar(0x4e00) && c <= QChar(0x9fff)) || c == QChar(0x3005); }
bool katakana(QChar c) { return c >= QChar(0x30a1) && c <= QChar(0x30fa); }
bool hiragana(QChar c) { return c >= QChar(0x3041) && c <= QChar(0x309f); }
bool latin(QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); }

// Why a line may not end between a and b, or nothing when it may: inside a word written in one
// script, between a kanji and the kana ending its word, before what may not start a line.
const char* wrongBreak(QChar a, QChar b) {
    static const QString noStart = QString::fromUtf8("、。，．）」』！？：ーぁぃぅぇぉっゃゅょァィゥェォッャュョ・)");
    static const QString noEnd = QString::fromUtf8("（「『(");
    if (noStart.contains(b)) return "before a mark that may not start a line";
    if (noEnd.contains(a)) return "after an opening bracket";
    if (kanji(a) && kanji(b)) return "inside a word in kanji";
    if (katakana(a) && (katakana(b) || b == QChar(0x30fc))) return "inside a word in katakana";
    if (a == QChar(0x30fc) && katakana(b)) return "inside a word in katakana";
    if (kanji(a) && hiragana(b)) return "between a kanji and its ending";
    if (hiragana(a) && hiragana(b)) return "inside a word in kana";
    if (latin(a) && latin(b)) return "inside a Latin word";
    return nullptr;
}

// Words of the notices that must stay whole on one line.
const char* const kWholeWords[] = {"可能性", "修復", "ゲーム", "ファイル", "フォルダ", "プログラム", "ウィンドウ",
                                   "記録", "保存", "お試し", "スピーカー", "ヘッドホン", "サウンドサーバー",
                                   "読み取り専用", "空き容量", "連続日数", "正答率", "取り除く",
                                   "書き込み", "書き出し", "起動し直し"};

// The lines the text is drawn in, as the text item lays them out: its shown text (with the
// phrase joiners), width and wrapping, in its font at the largest whole size whose lines fit
// its box (the size a fitting text takes). The item's own count of lines and height must
// agree, so these are the breaks the player sees.
struct Laid {
    QString text;             // without the joiners
    std::vector<int> breaks;  // positions in text where a new line starts, not after a line feed
    int lines = 0;
    double height = 0;
};

Laid layOutAt(QQuickItem* shown, int pixelSize) {
    const QString drawn = shown->property("text").toString();
    QString plain;
    std::vector<int> plainAt;  // the plain position of each drawn character
    for (QChar c : drawn) {
        plainAt.push_back(static_cast<int>(plain.size()));
        if (c != QChar(0x2060)) plain += c;
    }
    plainAt.push_back(static_cast<int>(plain.size()));
    QString laid = drawn;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QFont font = shown->property("font").value<QFont>();
    font.setPixelSize(pixelSize);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(static_cast<QTextOption::WrapMode>(shown->property("wrapMode").toInt()));
    option.setUseDesignMetrics(shown->property("renderType").toInt() != 1);
    layout.setTextOption(option);
    const double lineHeight = shown->property("lineHeight").toDouble();
    Laid out;
    out.text = plain;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(shown->width());
        const int start = line.textStart();
        if (start > 0 && laid[start - 1] != QChar::LineSeparator) out.breaks.push_back(plainAt[start]);
        out.height += line.height() * lineHeight;
        ++out.lines;
    }
    layout.endLayout();
    return out;
}

Laid layOut(QQuickItem* shown) {
    const int largest = shown->property("font").value<QFont>().pixelSize();
    const int smallest = shown->property("minimumPixelSize").toInt();
    for (int px = largest; px > smallest; --px) {
        Laid l = layOutAt(shown, px);
        if (l.height <= shown->height() + 0.5) return l;
    }
    return layOutAt(shown, smallest);
}

// The text item that draws the notice's words: the box itself, or the one inside it.
QQuickItem* drawnTextOf(QQuickItem* box) {
    if (box->inherits("QQuickText")) return box;
    for (QQuickItem* k : box->childItems())
        if (k->inherits("QQuickText")) return k;
    return nullptr;
}

}  // namespace

// Every kind of notice in Japanese, alone and with a second kind joined to it, at both sizes:
// each line ends between phrases, never inside a word (可|能性, 修|復, ゲー|ム).
TEST(RecordNoticeText, JapaneseBreaksOnlyBetweenPhrases) {
    using nb::RecordFailure;
    const RecordFailure kinds[] = {RecordFailure::Unreadable,     RecordFailure::Unwritable,
                                   RecordFailure::Busy,           RecordFailure::FolderUnusable,
                                   RecordFailure::ExportFailed,   RecordFailure::NoSoundOutput,
                                   RecordFailure::ImpossiblePlays, RecordFailure::PrefsUnkept,
                                   RecordFailure::PlayFinished,   RecordFailure::DeleteFinished};
    const Size sizes[] = {{410, 728}, {1080, 1920}};
    int breaksSeen = 0;
    for (const Size size : sizes)
        for (size_t k = 0; k < std::size(kinds); ++k) {
            nbtest::HarnessOptions o;
            o.lang = "ja";
            o.width = size.width;
            o.height = size.height;
            nbtest::Harness h(o);
            h.load("TitleScene");
            h.run(0.2f);
            nb::RecordError first(kinds[k], h.dataDir() + "/nback.db", "test");
            first.count = 3;
            nb::Engine::instance().tell(first);
            // and the next kind joined to it, so the joint's lines are judged too
            nb::Engine::instance().tell(nb::RecordError(kinds[(k + 1) % std::size(kinds)], h.dataDir(), "test"));
            h.events();
            ASSERT_TRUE(h.shown("recordNotice"));
            QQuickItem* shown = drawnTextOf(itemOf(h.find("recordNoticeText")));
            ASSERT_NE(shown, nullptr);
            const Laid laid = layOut(shown);
            ASSERT_EQ(laid.text.toStdString(), h.text("recordNoticeText")) << "the drawn text differs";
            ASSERT_EQ(laid.lines, shown->property("lineCount").toInt()) << "the lines were laid out otherwise";
            ASSERT_NEAR(laid.height, shown->property("contentHeight").toDouble(), 1.0);
            EXPECT_FALSE(shown->property("truncated").toBool());
            for (int b : laid.breaks) {
                ++breaksSeen;
                const QChar a = laid.text[b - 1], c = laid.text[b];
                if (a.isSpace() || c.isSpace()) continue;
                const std::string line = laid.text.mid(std::max(0, b - 8), 16).toStdString();
                if (const char* why = wrongBreak(a, c))
                    ADD_FAILURE() << size.width << "x" << size.height << ": a line ends " << why << ": "
                                  << laid.text.mid(std::max(0, b - 8), 8).toStdString() << "|"
                                  << laid.text.mid(b, 8).toStdString();
                for (const char* word : kWholeWords) {
                    const QString w = QString::fromUtf8(word);
                    for (int at = static_cast<int>(laid.text.indexOf(w)); at >= 0;
                         at = static_cast<int>(laid.text.indexOf(w, at + 1)))
                        EXPECT_FALSE(b > at && b < at + w.size()) << "a line ends inside " << word << ": " << line;
                }
            }
        }
    EXPECT_GT(breaksSeen, 40) << "the notices' lines did not wrap at all: nothing was judged";
}
