/*
 * Gives scene code a handle on a QML object that may vanish at any moment. Each operation first
 * asks object() for the live target; when it is gone, setters do nothing and getters return a
 * neutral value such as an empty string, zero or a default colour. The rest goes through Qt
 * properties and invokable methods looked up by name, so the layouts and this code must agree on
 * those names. Lookups walk the visual tree first, then plain QObject children.
 */
#include "node.h"

#include <QColor>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <set>
#include <stdexcept>

#include "platform/resources.h"

namespace nb {

// QPointer turns null by itself when Qt deletes the object, so a handle kept too long reads as
// empty instead of dangling.
struct NodeRef {
    QPointer<QObject> p;
};

namespace {
constexpr const char* kDestroyed = "_nbDestroyed";

QString qs(const std::string& s) { return QString::fromStdString(s); }

// An object whose marker property is true counts as gone even while it still exists in memory;
// lookups, child counts and handles all skip it.
bool alive(QObject* o) { return o && !o->property(kDestroyed).toBool(); }

QQuickItem* item(QObject* o) { return qobject_cast<QQuickItem*>(o); }

// Sees declared properties only. setProperty on an undeclared name would quietly create a dynamic
// property that no layout reads, so callers with a fallback ask here first.
bool hasProp(QObject* o, const char* name) {
    return o->metaObject()->indexOfProperty(name) >= 0;
}

Color toColor(const QVariant& v) {
    const QColor c = v.value<QColor>();
    if (!c.isValid()) return Color{};
    return Color{static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
                 static_cast<float>(c.blueF()), static_cast<float>(c.alphaF())};
}

QColor toQColor(Color c) {
    // Out-of-range channels are cut to the nearest bound: 1.2 becomes 1 and -0.1 becomes 0.
    auto clamp = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
    return QColor::fromRgbF(clamp(c.r), clamp(c.g), clamp(c.b), clamp(c.a));
}

// Visual children first (they carry layout order), then plain QObject children such as
// sound objects and delegates the layout made.
std::vector<QObject*> childrenOf(QObject* o) {
    std::vector<QObject*> out;
    std::set<QObject*> seen;
    if (QQuickItem* it = item(o)) {
        for (QQuickItem* c : it->childItems()) {
            out.push_back(c);
            seen.insert(c);
        }
    }
    for (QObject* c : o->children()) {
        // An item is often both a visual child and a QObject child of the same parent; without
        // this check it would be listed, and searched, twice.
        if (seen.count(c)) continue;
        out.push_back(c);
    }
    return out;
}

// Looks at all direct children before going deeper, then searches one child's whole subtree after
// another. With children A and B, a direct child B wins over a B nested in A, but a match at
// A/x/target wins over B/target. The starting object itself is never matched, and the depth limit
// ends runaway nesting.
QObject* findIn(QObject* o, const QString& name, int depth) {
    if (depth > 64) return nullptr;
    for (QObject* c : childrenOf(o)) {
        if (!alive(c)) continue;
        if (c->objectName() == name) return c;
    }
    for (QObject* c : childrenOf(o)) {
        if (!alive(c)) continue;
        if (QObject* f = findIn(c, name, depth + 1)) return f;
    }
    return nullptr;
}
}  // namespace


Node::Node(QObject* object) : ref_(std::make_shared<NodeRef>()) { ref_->p = object; }

// Checked afresh on each call, because the object can die between two uses; keep the Node rather
// than the raw pointer.
QObject* Node::object() const {
    if (!ref_) return nullptr;
    QObject* o = ref_->p.data();
    return alive(o) ? o : nullptr;
}

bool Node::valid() const { return object() != nullptr; }

std::string Node::name() const {
    QObject* o = object();
    return o ? o->objectName().toStdString() : std::string();
}

Node Node::find(const std::string& name) const {
    QObject* o = object();
    if (!o) return Node();
    return Node(findIn(o, qs(name), 0));
}

// The index counts live visual children only, as childCount() does: with a, a destroyed b, and c,
// child(1) is c.
Node Node::child(int index) const {
    QQuickItem* it = item(object());
    if (!it || index < 0) return Node();
    int k = 0;
    for (QQuickItem* c : it->childItems()) {
        if (!alive(c)) continue;
        if (k++ == index) return Node(c);
    }
    return Node();
}

int Node::childCount() const {
    QQuickItem* it = item(object());
    if (!it) return 0;
    int k = 0;
    for (QQuickItem* c : it->childItems())
        if (alive(c)) ++k;
    return k;
}

// For an item this is the visual parent, which can differ from the QObject parent that owns it.
Node Node::parent() const {
    QObject* o = object();
    if (!o) return Node();
    if (QQuickItem* it = item(o)) return Node(it->parentItem());
    return Node(o->parent());
}

void Node::setActive(bool shown) {
    if (QObject* o = object()) o->setProperty("visible", shown);
}

// An item's isVisible() also depends on its ancestors, so this can be false right after
// setActive(true) under a hidden parent.
bool Node::active() const {
    QObject* o = object();
    if (!o) return false;
    if (QQuickItem* it = item(o)) return it->isVisible();
    return o->property("visible").toBool();
}

bool Node::visibleOnScreen() const {
    QQuickItem* it = item(object());
    if (!it || !it->isVisible()) return false;
    // Opacity does not affect isVisible(), so each ancestor is checked for it too: one fully
    // transparent parent hides the item.
    for (QQuickItem* p = it; p; p = p->parentItem())
        if (!p->isVisible() || p->opacity() <= 0.0) return false;
    return it->window() != nullptr;
}

void Node::setEnabled(bool e) {
    if (QObject* o = object()) o->setProperty("enabled", e);
}

bool Node::enabled() const {
    QObject* o = object();
    return o && o->property("enabled").toBool();
}

void Node::setText(const std::string& text) {
    if (QObject* o = object()) o->setProperty("text", qs(text));
}

std::string Node::text() const {
    QObject* o = object();
    return o ? o->property("text").toString().toStdString() : std::string();
}

void Node::setColor(Color c) {
    if (QObject* o = object()) o->setProperty("color", toQColor(c));
}

Color Node::color() const {
    QObject* o = object();
    return o ? toColor(o->property("color")) : Color{};
}

void Node::setImage(const std::string& name) {
    QObject* o = object();
    if (!o) return;
    // Thrown before any property changes, so a wrong name leaves the old picture in place.
    if (!resources::imageExists(name)) throw std::runtime_error("missing image resource: " + name);
    if (hasProp(o, "image")) o->setProperty("image", qs(name));
    else o->setProperty("source", QUrl("qrc:/images/" + qs(name) + ".svg"));
}

std::string Node::image() const {
    QObject* o = object();
    return o ? o->property("image").toString().toStdString() : std::string();
}

void Node::setTint(Color c) {
    if (QObject* o = object()) o->setProperty("tint", toQColor(c));
}

Color Node::tint() const {
    QObject* o = object();
    return o ? toColor(o->property("tint")) : Color{};
}

void Node::setImageEnabled(bool e) {
    QObject* o = object();
    if (!o) return;
    // Without an imageEnabled property the whole object is hidden, its children included.
    if (hasProp(o, "imageEnabled")) o->setProperty("imageEnabled", e);
    else o->setProperty("visible", e);
}

bool Node::imageEnabled() const {
    QObject* o = object();
    if (!o) return false;
    if (hasProp(o, "imageEnabled")) return o->property("imageEnabled").toBool();
    return o->property("visible").toBool();
}

// A QQuickItem has a single scale factor, so x drives it and y is only kept as a property. After
// setScale(2, 3) the item's own scale is 2, while scale() returns the pair 2, 3.
void Node::setScale(float x, float y) {
    QObject* o = object();
    if (!o) return;
    o->setProperty("_nbScaleX", x);
    o->setProperty("_nbScaleY", y);
    if (QQuickItem* it = item(o)) it->setScale(x);
}

std::pair<float, float> Node::scale() const {
    QObject* o = object();
    if (!o) return {1, 1};
    QVariant x = o->property("_nbScaleX");
    // Never set through setScale(): the item's own factor stands for both axes.
    if (!x.isValid()) {
        float s = item(o) ? static_cast<float>(item(o)->scale()) : 1.0f;
        return {s, s};
    }
    return {x.toFloat(), o->property("_nbScaleY").toFloat()};
}

// Places the item's centre relative to the parent's centre, with y pointing up, whereas Qt
// measures from the top left with y down. In a 1000x800 parent, a 100x60 item at (20, 30) gets x =
// 500 + 20 - 50 = 470 and y = 400 - 30 - 30 = 340. The sizes are those of the moment of the call.
void Node::setAnchoredPosition(float x, float y) {
    QQuickItem* it = item(object());
    if (!it) return;
    it->setProperty("_nbAnchorX", x);
    it->setProperty("_nbAnchorY", y);
    QQuickItem* p = it->parentItem();
    const double pw = p ? p->width() : 0, ph = p ? p->height() : 0;
    it->setX(pw / 2 + x - it->width() / 2);
    it->setY(ph / 2 - y - it->height() / 2);
}

// The inverse, computed from the current geometry: 470 + 50 - 500 = 20 and 400 - (340 + 30) = 30.
std::pair<float, float> Node::anchoredPosition() const {
    QQuickItem* it = item(object());
    if (!it) return {0, 0};
    QQuickItem* p = it->parentItem();
    const double pw = p ? p->width() : 0, ph = p ? p->height() : 0;
    return {static_cast<float>(it->x() + it->width() / 2 - pw / 2),
            static_cast<float>(ph / 2 - (it->y() + it->height() / 2))};
}

void Node::playSound() {
    if (QObject* o = object()) QMetaObject::invokeMethod(o, "play");
}

// invokeMethod matches parameter types, so the layout's playClip must declare a string parameter;
// choose, below, is passed a QVariant, the type of an untyped QML parameter.
void Node::playClip(const std::string& clip) {
    if (QObject* o = object()) QMetaObject::invokeMethod(o, "playClip", Q_ARG(QString, qs(clip)));
}

int Node::playCount() const {
    QObject* o = object();
    return o ? o->property("playCount").toInt() : 0;
}

void Node::clearOptions() {
    if (QObject* o = object()) {
        o->setProperty("options", QStringList());
        o->setProperty("selected", -1);
    }
}

void Node::addOption(const std::string& text) {
    QObject* o = object();
    if (!o) return;
    // The property yields a copy of the list, so it must be written back for the layout to see the
    // new entry.
    QStringList l = o->property("options").toStringList();
    l.append(qs(text));
    o->setProperty("options", l);
}

int Node::optionCount() const {
    QObject* o = object();
    return o ? static_cast<int>(o->property("options").toStringList().size()) : 0;
}

std::string Node::optionText(int index) const {
    QObject* o = object();
    if (!o) return {};
    const QStringList l = o->property("options").toStringList();
    return index >= 0 && index < l.size() ? l[index].toStdString() : std::string();
}

int Node::selectedIndex() const {
    QObject* o = object();
    return o ? o->property("selected").toInt() : -1;
}

// Clamps to the list: with three options, 7 selects 2 and -4 selects 0. An empty list returns
// early, as the upper bound would be -1.
void Node::setSelectedIndex(int index) {
    QObject* o = object();
    if (!o) return;
    const int n = optionCount();
    if (n == 0) return;
    if (index < 0) index = 0;
    if (index > n - 1) index = n - 1;
    // Choosing the current entry again stops here, so the layout's choose is not run for an
    // unchanged selection.
    if (index == selectedIndex()) return;
    // The list tells its screen, which holds the selection.
    QMetaObject::invokeMethod(o, "choose", Q_ARG(QVariant, index));
}

void Node::refreshCaption() {
    if (QObject* o = object()) QMetaObject::invokeMethod(o, "refreshCaption");
}

std::string Node::inputText() const { return text(); }
void Node::setInputText(const std::string& t) { setText(t); }

}  // namespace nb
