// A control the keys move the focus to gets it for the reason Tab gives, so Qt Quick Controls
// show their keyboard focus on it (the Material drop-down list's highlight).
#include <gtest/gtest.h>

#include <QQuickItem>

#include "harness.h"
#include "keyboard.h"
#include "state/session.h"

TEST(KeyboardFocusReason, AListReachedWithTabShowsItsKeyboardFocus) {
    nbtest::Harness h;
    h.clock().set(2026, 3, 15);
    h.load("TitleScene");
    nb::session.flow = nb::Flow::Training;
    nb::session.format = nb::PlayFormat::Number;
    nb::session.n = 1;
    nb::session.questionCount = 5;
    h.load("TrainingSetupScene");
    h.run(0.4f);  // past the fade-in, which blocks the keys
    for (int i = 0; i < 8 && nbtest::focused(h) != "formatList"; ++i) nbtest::key(h, Qt::Key_Tab);
    ASSERT_EQ(nbtest::focused(h), "formatList");
    QQuickItem* combo = nbtest::focusedControl(h)->findChild<QQuickItem*>();
    while (combo && !combo->inherits("QQuickComboBox")) combo = combo->findChild<QQuickItem*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->property("focusReason").toInt(), int(Qt::TabFocusReason));
    EXPECT_TRUE(combo->property("visualFocus").toBool());
}
