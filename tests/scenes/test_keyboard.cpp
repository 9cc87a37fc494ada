// The screens without a mouse, on their real layouts: the focus order of Tab and the arrows,
// where the focus lands, panels and Escape, the drop-down lists and the question field, and the
// focus ring on screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickView>
#include <string>
#include <vector>

#include "fake_ads.h"
#include "raw_records.h"
#include "records/store.h"
#include "harness.h"
#include "keyboard.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/pref_keys.h"
#include "state/session.h"

using nbtest::Harness;
using nbtest::focused;
using nbtest::key;

namespace {

using nb::CalendarFrom;
using nb::Flow;

void addPlay(int32_t pday, int32_t ptime) { nbtest::addDayPlay(pday, ptime); }

int plays() {
    nb::SqliteDatabase db("nback.db");
    return static_cast<int>(nb::playCount(db));
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { h.clock().set(2026, 3, 15); }
    // The title first, as the app starts: it loads the switches and dates the play.
    void open(const char* scene, Flow flow = Flow::Training, CalendarFrom from = CalendarFrom::Training) {
        h.load("TitleScene");
        nb::session.flow = flow;
        nb::session.calendarFrom = from;
        nb::session.format = nb::PlayFormat::Number;
        nb::session.n = 1;
        nb::session.questionCount = 5;
        if (std::string(scene) != "TitleScene") h.load(scene);
        settle();
    }
    void settle() { h.run(0.4f); }  // past the fade-in, which blocks the keys as it blocks taps
    void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { key(h, k, m); }
    // Tabs (or Shift+Tabs) n times and tells where the focus went each time.
    std::vector<std::string> tabs(size_t n, bool back = false) {
        std::vector<std::string> seen;
        for (size_t i = 0; i < n; ++i) {
            press(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            seen.push_back(focused(h));
        }
        return seen;
    }
    // Waits for the fade a press started, up to a second.
    void untilScene(const std::string& scene) {
        for (int f = 0; f < 60 && h.scene() != scene; ++f) h.step(1.0f / 60.0f);
    }
    QObject* popupOf(const char* dropdown) {
        auto* combo = h.find(dropdown).object()->findChild<QQuickItem*>();
        while (combo && !combo->inherits("QQuickComboBox")) combo = combo->findChild<QQuickItem*>();
        return combo ? combo->property("popup").value<QObject*>() : nullptr;
    }
    bool listOpen(const char* dropdown) {
        QObject* popup = popupOf(dropdown);
        return popup && popup->property("visible").toBool();
    }
    // The list closes with an animation on the real clock.
    void untilListClosed(const char* dropdown) {
        nbtest::waitFor([&] { return !listOpen(dropdown); });
    }
    Harness h;
};

TEST_F(Keyboard, TabVisitsTheShownControlsInReadingOrderAndShiftTabGoesBack) {
    struct Case {
        const char* scene;
        Flow flow;
        const char* start;  // where the focus lands; "" no control
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"TitleScene", Flow::Training, "trainingButton",
         {"trainingButton", "trainingHelpButton", "challengeButton", "challengeHelpButton", "totalsButton",
          "settingsButton"}},
        {"TrainingSetupScene", Flow::Training, "startButton",
         {"backButton", "formatList", "nList", "nHelpButton", "questionCountInput", "speedList", "startButton"}},
        {"SettingsScene", Flow::Training, "soundButton",
         {"backButton", "soundButton", "comboPopupButton", "okCounterButton", "questionCounterButton",
          "deleteAllButton"}},
        {"TotalsScene", Flow::Training, "rankingButton", {"backButton", "rankingButton", "graphButton", "calendarButton", "exportButton"}},
        // The way back of the statistics screens is hidden after a play, the way on from the totals.
        {"GraphScene", Flow::Training, "nextButton", {"measureButton", "unitButton", "rangeButton", "nextButton"}},
        {"GraphScene", Flow::TotalsGraph, "backButton", {"measureButton", "unitButton", "rangeButton", "backButton"}},
        {"RankingScene", Flow::TotalsRanking, "backButton", {"orderButton", "backButton"}},
        {"RetryMenuScene", Flow::Training, "retryButton", {"retryButton", "changeSettingsButton", "titleButton"}},
        {"ChallengeFormatScene", Flow::Challenge, "numberButton", {"backButton", "numberButton", "soundButton"}},
        {"ChallengeLevelsScene", Flow::Challenge, "startButton",
         {"backButton", "previousLevelButton", "nextLevelButton", "startButton"}},
        // The play keeps the focus to its own keys until Tab; the sound button is hidden.
        {"PlayScene", Flow::Training, "",
         {"stopButton", "positionButton", "numberButton", "bothButton", "neitherButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " flow " + std::to_string(nb::storedValue(c.flow)));
        open(c.scene, c.flow);
        EXPECT_EQ(focused(h), c.start);
        if (&c == &cases.front()) {
            EXPECT_FALSE(nbtest::ringShownOnFocus(h)) << "the ring waits for the first key";
        }
        const size_t n = c.order.size();
        size_t at = 0;
        while (at < n && c.order[at] != c.start) ++at;
        std::vector<std::string> forward, backward;
        for (size_t k = 1; k <= n; ++k) forward.push_back(c.order[(at + k) % n]);
        if (at == n) forward = c.order;  // from no control, Tab begins at the first
        EXPECT_EQ(tabs(n), forward);
        EXPECT_TRUE(nbtest::ringShownOnFocus(h));
        for (size_t k = 1; k <= n; ++k) backward.push_back(forward[(2 * n - 1 - k) % n]);
        EXPECT_EQ(tabs(n, true), backward);
    }
}

TEST_F(Keyboard, ArrowsGoToTheNearestControlThatWay) {
    open("TitleScene");
    struct Step {
        Qt::Key key;
        const char* to;
    };
    const std::vector<Step> walk = {
        {Qt::Key_Right, "trainingHelpButton"}, {Qt::Key_Down, "challengeHelpButton"},
        {Qt::Key_Left, "challengeButton"},     {Qt::Key_Down, "totalsButton"},
        {Qt::Key_Right, "settingsButton"},     {Qt::Key_Right, "settingsButton"},  // nothing further
        {Qt::Key_Down, "settingsButton"},      {Qt::Key_Up, "challengeHelpButton"},
        {Qt::Key_Up, "trainingHelpButton"},    {Qt::Key_Left, "trainingButton"},
    };
    for (const Step& s : walk) {
        press(s.key);
        EXPECT_EQ(focused(h), s.to) << "after " << QTest::toString(s.key);
    }
    EXPECT_EQ(h.scene(), "TitleScene");
}

TEST_F(Keyboard, CalendarDaysOfTheMonthTakeTheFocusAndShowTheirTimeOnEnter) {
    addPlay(20260310, 125);
    open("CalendarScene", Flow::Training, CalendarFrom::Training);
    // March 2026 begins on a Sunday: day d is cell d - 1; the eleven days of April are not in reach.
    const auto cycle = tabs(2 + 31 + 1);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), "dayButton"), 31);
    EXPECT_EQ(cycle.back(), "nextButton");

    auto dayCell = [&]() -> int {
        QQuickItem* c = nbtest::focusedControl(h);
        if (!c || c->objectName() != "dayButton") return -1;
        const auto cells = c->parentItem()->parentItem()->childItems();
        return static_cast<int>(cells.indexOf(c->parentItem()));
    };
    tabs(3);  // the two month buttons, then the first of March
    EXPECT_EQ(dayCell(), 0);
    const std::vector<std::pair<Qt::Key, int>> walk = {
        {Qt::Key_Right, 1}, {Qt::Key_Down, 8}, {Qt::Key_Right, 9}, {Qt::Key_Left, 8}, {Qt::Key_Up, 1}, {Qt::Key_Down, 8},
        {Qt::Key_Right, 9}};
    for (auto [k, cell] : walk) {
        press(k);
        EXPECT_EQ(dayCell(), cell);
    }
    EXPECT_EQ(h.text("dayPlayTimeText"), "");
    press(Qt::Key_Return);
    EXPECT_EQ(h.text("dayPlayTimeText"), "2026/03/10   00:02:05");

    // Down from the last week of the month reaches the way on, past the days of April.
    for (int i = 0; i < 3; ++i) press(Qt::Key_Down);
    EXPECT_EQ(dayCell(), 30);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(h), "nextButton");
}

TEST_F(Keyboard, APanelTakesTheFocusKeepsTabInsideAndEscapeClosesItAndGivesTheFocusBack) {
    struct Case {
        const char* scene;
        std::vector<Qt::Key> toOpener;  // from where the focus lands
        const char* opener;
        const char* panel;
        const char* focusInPanel;
        std::vector<std::string> tabCycle;
    };
    const std::vector<Case> cases = {
        {"TitleScene", {Qt::Key_Tab}, "trainingHelpButton", "trainingHelpPanel", "trainingHelpCloseButton",
         {"trainingHelpCloseButton"}},
        // Both choices of the daily gate; Escape and the focus on opening take the safe one.
        {"TitleScene", {Qt::Key_Down}, "challengeButton", "challengeGatePanel", "cancelButton", {"watchAdButton", "cancelButton"}},
        {"TrainingSetupScene", {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab}, "nHelpButton", "nHelpPanel",
         "nHelpCloseButton", {"nHelpCloseButton"}},
        // Deleting everything: the focus lands on Cancel, so Enter pressed twice deletes nothing.
        {"SettingsScene", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, "deleteAllButton",
         "deleteConfirmPanel", "cancelDeleteButton", {"deleteOkButton", "cancelDeleteButton"}},
    };
    // The gate is there only where advertisements are.
    nbtest::FakeAdsScope phone;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.panel);
        // The free challenge of the day is used up, so the challenge asks through the gate.
        nb::prefs::setString(nb::keys::kFreeChallengeEntry, "0");
        nb::prefs::setString(nb::keys::kFreeChallengeEntryDate, "20260315");
        addPlay(20260315, 60);
        open(c.scene);
        nbtest::keys(h, c.toOpener);
        ASSERT_EQ(focused(h), c.opener);
        press(Qt::Key_Return);
        ASSERT_TRUE(h.shown(c.panel));
        EXPECT_EQ(focused(h), c.focusInPanel);
        EXPECT_EQ(tabs(c.tabCycle.size() * 2),
                  [&] {
                      auto twice = c.tabCycle;
                      twice.insert(twice.end(), c.tabCycle.begin(), c.tabCycle.end());
                      return twice;
                  }());
        // The arrows stay inside too.
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right}) {
            press(k);
            EXPECT_TRUE(std::find(c.tabCycle.begin(), c.tabCycle.end(), focused(h)) != c.tabCycle.end())
                << focused(h);
        }
        press(Qt::Key_Escape);
        EXPECT_FALSE(h.shown(c.panel));
        EXPECT_EQ(focused(h), c.opener);
        settle();
        EXPECT_EQ(h.scene(), c.scene);
        EXPECT_EQ(h.engine().failedOperations(), 0u);
    }
    EXPECT_EQ(plays(), 4);  // nothing deleted
}

// The result's two notices are no panels of the shared kind; the one on top takes the keys,
// with the next button that lies above both, and Escape closes them as a tap on either does.
TEST_F(Keyboard, TheResultNoticesTakeTheFocusAndEscapeClosesBoth) {
    open("ResultScene");
    ASSERT_EQ(focused(h), "nextButton");
    h.find("allClearPanel").setActive(true);
    h.find("unlockPanel").setActive(true);
    h.events();
    EXPECT_EQ(focused(h), "unlockOkButton");
    EXPECT_EQ(tabs(2), (std::vector<std::string>{"nextButton", "unlockOkButton"}));
    press(Qt::Key_Escape);
    EXPECT_FALSE(h.shown("unlockPanel"));
    EXPECT_FALSE(h.shown("allClearPanel"));
    EXPECT_EQ(focused(h), "nextButton");
    EXPECT_EQ(h.scene(), "ResultScene");
}

// Holding Enter presses once: its repeats would otherwise run through the screens.
TEST_F(Keyboard, AHeldKeyPressesOnce) {
    open("RetryMenuScene");
    ASSERT_EQ(focused(h), "retryButton");
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        QKeyEvent repeat(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
        QGuiApplication::sendEvent(h.app().window(), &repeat);
        h.events();
    }
    EXPECT_FALSE(nb::FadeManager::fadingOut);
    h.run(0.5f);
    EXPECT_EQ(h.scene(), "RetryMenuScene");
    press(Qt::Key_Return);
    untilScene("PlayScene");
    EXPECT_EQ(h.scene(), "PlayScene");
}

TEST_F(Keyboard, EscapeTakesTheWayBackWhereTheScreenHasOne) {
    struct Case {
        const char* scene;
        Flow flow;
        CalendarFrom from;
        const char* after;  // the scene itself: no way back
    };
    const std::vector<Case> cases = {
        {"TrainingSetupScene", Flow::Training, CalendarFrom::Training, "TitleScene"},
        {"TrainingSetupScene", Flow::TotalsGraph, CalendarFrom::Totals, "TotalsScene"},
        {"SettingsScene", Flow::Training, CalendarFrom::Training, "TitleScene"},
        {"TotalsScene", Flow::Training, CalendarFrom::Training, "TitleScene"},
        {"ChallengeFormatScene", Flow::Challenge, CalendarFrom::Challenge, "TitleScene"},
        {"ChallengeLevelsScene", Flow::Challenge, CalendarFrom::Challenge, "ChallengeFormatScene"},
        {"GraphScene", Flow::TotalsGraph, CalendarFrom::Totals, "TotalsScene"},
        {"RankingScene", Flow::TotalsRanking, CalendarFrom::Totals, "TotalsScene"},
        {"CalendarScene", Flow::Training, CalendarFrom::Totals, "TotalsScene"},
        {"RetryMenuScene", Flow::Training, CalendarFrom::Training, "TitleScene"},
        {"TitleScene", Flow::Training, CalendarFrom::Training, "TitleScene"},
        {"ResultScene", Flow::Training, CalendarFrom::Training, "ResultScene"},
        {"GraphScene", Flow::Training, CalendarFrom::Training, "GraphScene"},
        {"RankingScene", Flow::Training, CalendarFrom::Training, "RankingScene"},
        {"CalendarScene", Flow::Training, CalendarFrom::Training, "CalendarScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " flow " + std::to_string(nb::storedValue(c.flow)));
        open(c.scene, c.flow, c.from);
        press(Qt::Key_Escape);
        untilScene(c.after);
        settle();
        EXPECT_EQ(h.scene(), c.after);
    }
    EXPECT_EQ(h.engine().failedOperations(), 0u);
}

TEST_F(Keyboard, DropDownsOpenChooseAndCloseByKeys) {
    nbtest::unlockNsUpTo(0, 3);
    open("TrainingSetupScene");
    ASSERT_EQ(h.find("nList").optionCount(), 3);
    nbtest::keys(h, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});  // Start, speed, questions, N
    ASSERT_EQ(focused(h), "nList");

    // Closed, the arrows move on and leave the choice alone.
    press(Qt::Key_Down);
    EXPECT_EQ(focused(h), "questionCountInput");
    press(Qt::Key_Up);
    EXPECT_EQ(focused(h), "nList");
    EXPECT_EQ(h.find("nList").selectedIndex(), 0);

    struct Case {
        Qt::Key open;
        std::vector<Qt::Key> inside;
        Qt::Key close;
        int selected;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Return, {Qt::Key_Down, Qt::Key_Down}, Qt::Key_Return, 2},
        {Qt::Key_Space, {Qt::Key_Up}, Qt::Key_Return, 1},
        {Qt::Key_Space, {Qt::Key_Down}, Qt::Key_Escape, 1},  // closed unchanged, the screen stays
        {Qt::Key_Enter, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, Qt::Key_Space, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        press(c.open);
        ASSERT_TRUE(listOpen("nList"));
        nbtest::keys(h, c.inside);
        EXPECT_EQ(focused(h), "nList");
        press(c.close);
        untilListClosed("nList");
        EXPECT_FALSE(listOpen("nList"));
        EXPECT_EQ(h.find("nList").selectedIndex(), c.selected);
        EXPECT_EQ(focused(h), "nList");
        settle();
        EXPECT_EQ(h.scene(), "TrainingSetupScene");
    }

    // A choice by keys reaches the director as a tap's does: the sound format has N = 1 only.
    press(Qt::Key_Up);
    ASSERT_EQ(focused(h), "formatList");
    nbtest::keys(h, {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
    untilListClosed("formatList");
    EXPECT_EQ(h.find("formatList").selectedIndex(), 1);
    EXPECT_EQ(h.find("nList").optionCount(), 1);
}

TEST_F(Keyboard, TheQuestionFieldTakesDigitsKeepsItsCursorKeysAndEnterMovesOn) {
    open("TrainingSetupScene");
    nbtest::keys(h, {Qt::Key_Up, Qt::Key_Up});
    ASSERT_EQ(focused(h), "questionCountInput");
    EXPECT_TRUE(nbtest::ringShownOnFocus(h));
    // Reached by the keys, its text is selected: typing replaces it.
    nbtest::type(h, "12");
    EXPECT_EQ(h.find("questionCountInput").inputText(), "12");
    press(Qt::Key_Left);  // inside the text the cursor moves; the focus stays
    EXPECT_EQ(focused(h), "questionCountInput");
    nbtest::type(h, "0");
    EXPECT_EQ(h.find("questionCountInput").inputText(), "102");
    press(Qt::Key_Return);
    EXPECT_EQ(focused(h), "speedList");
    press(Qt::Key_Down);
    ASSERT_EQ(focused(h), "startButton");
    press(Qt::Key_Return);
    untilScene("PlayScene");
    EXPECT_EQ(nb::session.questionCount, 102);

    // A count out of range gets the setup's message, whose OK takes the focus and gives it back.
    open("TrainingSetupScene");
    nbtest::keys(h, {Qt::Key_Up, Qt::Key_Up});
    nbtest::type(h, "301");
    nbtest::keys(h, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    ASSERT_TRUE(h.shown("messagePanel"));
    EXPECT_EQ(focused(h), "messageOkButton");
    press(Qt::Key_Return);
    EXPECT_FALSE(h.shown("messagePanel"));
    EXPECT_EQ(focused(h), "startButton");
    EXPECT_EQ(h.scene(), "TrainingSetupScene");
}

TEST_F(Keyboard, TheFocusLeavesAControlThatIsHiddenOrDisabled) {
    open("GraphScene", Flow::Training);
    ASSERT_EQ(focused(h), "nextButton");
    h.find("nextButton").setActive(false);
    h.events();
    EXPECT_EQ(focused(h), "measureButton");
    h.find("measureButton").setEnabled(false);
    h.events();
    EXPECT_EQ(focused(h), "unitButton");
    EXPECT_EQ(tabs(2), (std::vector<std::string>{"rangeButton", "unitButton"}));
    ASSERT_EQ(h.find("unitButton").image(), "PER");
    press(Qt::Key_Return);  // the focus is real: Enter presses the button it went to
    EXPECT_EQ(h.find("unitButton").image(), "CNT");
}

// The ring on screen: amber between two dark bands just outside the control, in canvas units.
TEST(KeyboardRing, ShowsWithTheKeysGoesWithATapAndScalesWithTheWindow) {
    for (auto [w, hgt] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        SCOPED_TRACE(w);
        nbtest::HarnessOptions o;
        o.width = w;
        o.height = hgt;
        Harness h(o);
        h.load("TitleScene");
        h.run(0.4f);
        auto* stage = h.app().window()->rootObject()->findChild<QQuickItem*>("stage");
        // The training button's left edge is at x 60, its middle at y 1055 of the canvas.
        auto pixel = [&](float canvasX) {
            const QPointF p = stage->mapToScene(QPointF(canvasX, 1055));
            return QColor(h.app().window()->grabWindow().pixel(p.toPoint()));
        };
        auto amber = [](QColor c) { return c.red() > 230 && c.green() > 180 && c.green() < 220 && c.blue() < 120; };
        auto dark = [](QColor c) { return c.red() < 40 && c.green() < 50 && c.blue() < 60; };
        ASSERT_EQ(nbtest::focused(h), "trainingButton");
        EXPECT_TRUE(dark(pixel(52)));
        nbtest::key(h, Qt::Key_Tab);
        nbtest::key(h, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(nbtest::focused(h), "trainingButton");
        EXPECT_TRUE(amber(pixel(52))) << pixel(52).name().toStdString();
        EXPECT_TRUE(dark(pixel(58)));  // the dark band next to the face
        EXPECT_TRUE(dark(pixel(40)));  // nothing beyond the ring
        h.tapAt(540, 1880);            // a tap on the empty bottom of the screen
        EXPECT_TRUE(dark(pixel(52)));
        EXPECT_EQ(nbtest::focused(h), "trainingButton");
    }
}

}  // namespace
