#pragma once
// The keyboard as a player uses it: real key events sent to the window, so the focus chain of
// the layouts decides what they do, and reads of where the focus and its ring are.

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <string>
#include <vector>

#include "harness.h"

namespace nbtest {

inline void key(Harness& h, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(h.app().window(), k, m);
    h.events();
}

inline void keys(Harness& h, const std::vector<Qt::Key>& ks) {
    for (Qt::Key k : ks) key(h, k);
}

// Types digits and letters as key presses.
inline void type(Harness& h, const std::string& text) {
    for (char c : text) QTest::keyClick(h.app().window(), c);
    h.events();
}

// The control holding the keyboard focus (the control that marks itself focusable around the
// item Qt gives the focus to); null when no control has it.
inline QQuickItem* focusedControl(Harness& h) {
    for (QQuickItem* p = h.app().window()->activeFocusItem(); p; p = p->parentItem())
        if (p->property("keyFocusable").toBool()) return p;
    return nullptr;
}

inline std::string focused(Harness& h) {
    QQuickItem* c = focusedControl(h);
    return c ? c->objectName().toStdString() : std::string();
}

// The focus ring drawn around the focused control, when it shows.
inline bool ringShownOnFocus(Harness& h) {
    QQuickItem* c = focusedControl(h);
    if (!c) return false;
    for (QQuickItem* k : c->findChildren<QQuickItem*>("focusRing"))
        if (k->isVisible() && !k->childItems().isEmpty()) return true;  // made only while it shows
    return false;
}

}  // namespace nbtest
