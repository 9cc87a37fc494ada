// The real app's window: the first one fits the screen, size, place and full screen come
// back at the next start from window.ini, a damaged file gives the default, and Ctrl+Q
// closes the window without a Qt warning and without storing a play.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "harness.h"
#include "platform/app.h"
#include "platform/window_geometry.h"
#include "records/sqlite_database.h"
#include "state/session.h"

namespace {

std::vector<std::string> qtMessages;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& m) {
    qtMessages.push_back(m.toStdString());
}

nb::WindowRect primaryArea() {
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    return {a.x(), a.y(), a.width(), a.height()};
}

// A window shortcut needs the window active, as it is under the player's hands.
void pressCtrlQ(QQuickView* window) {
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 60000));
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { nbtest::Harness warmup; }  // the shared application object

    std::unique_ptr<nb::App> start() {
        nb::AppOptions o = nbtest::ownAppOptions(dir.path().toStdString());
        o.frameLoop = false;
        o.rememberWindow = true;
        auto app = std::make_unique<nb::App>(o);
        app->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app->window(), 60000));
        app->start("TitleScene");
        return app;
    }
    nb::WindowRect geometry(nb::App& app) {
        const QRect g = app.window()->geometry();
        return {g.x(), g.y(), g.width(), g.height()};
    }
    void quitKey(nb::App& app) { pressCtrlQ(app.window()); }
    std::string stateFile() { return nbtest::readFile(dir.filePath("window.ini").toStdString()); }

    QTemporaryDir dir;
};

TEST_F(WindowTest, FirstWindowFitsTheScreenAndComesBackAsLeft) {
    auto app = start();
    EXPECT_EQ(geometry(*app), nb::firstWindow(primaryArea()));
    EXPECT_EQ(app->window()->minimumSize(), QSize(nb::kMinWindowWidth, nb::kMinWindowHeight));

    const nb::WindowRect moved{30, 60, 300, 533};
    app->window()->setGeometry(moved.x, moved.y, moved.width, moved.height);
    QCoreApplication::processEvents();
    qtMessages.clear();
    QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    quitKey(*app);
    qInstallMessageHandler(previous);
    EXPECT_FALSE(app->window()->isVisible()) << "Ctrl+Q did not close the window";
    EXPECT_TRUE(qtMessages.empty()) << qtMessages.front();
    EXPECT_EQ(nb::parseWindowState(stateFile()), (nb::WindowState{moved, false}));
    app.reset();

    app = start();
    EXPECT_EQ(geometry(*app), moved);
    app->setFullScreen(true);
    QCoreApplication::processEvents();
    app.reset();  // leaving without Ctrl+Q keeps it too
    const auto kept = nb::parseWindowState(stateFile());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->fullScreen);
    EXPECT_EQ(kept->normal, moved) << "full screen replaced the window's own size";

    app = start();
    EXPECT_TRUE(app->window()->windowStates().testFlag(Qt::WindowFullScreen));
}

TEST_F(WindowTest, DamagedOrOffScreenStateGivesASensibleWindow) {
    struct Case {
        const char* name;
        std::string text;
        nb::WindowRect want;
    };
    const nb::WindowRect area = primaryArea();
    const Case cases[] = {
        {"garbage", "\x01garbage\xff", nb::firstWindow(area)},
        {"empty", "", nb::firstWindow(area)},
        {"a screen that is gone",
         nb::windowStateText({{area.x + area.width + 5000, 100, 300, 533}, false}),
         nb::placeWindow({area.x + area.width + 5000, 100, 300, 533}, {area})},
    };
    for (const auto& c : cases) {
        QFile f(dir.filePath("window.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text.data(), qint64(c.text.size()));
        f.close();
        auto app = start();
        const nb::WindowRect got = geometry(*app);
        EXPECT_EQ(got, c.want) << c.name;
        EXPECT_TRUE(area.contains(got.x + got.width / 2, got.y)) << c.name;
    }
}

TEST_F(WindowTest, CtrlQInAPlayStoresNothing) {
    nbtest::Harness h;
    nb::session.format = nb::PlayFormat::Number;
    nb::session.n = 1;
    nb::session.questionCount = 5;
    nb::session.speed = nb::Speed::High;
    nb::session.flow = nb::Flow::Training;
    h.load("PlayScene");
    h.run(12.0f);  // into the trials, short of the end
    ASSERT_EQ(h.scene(), "PlayScene");
    pressCtrlQ(h.app().window());
    EXPECT_FALSE(h.app().window()->isVisible());
    const auto rows =
        nb::SqliteDatabase("nback.db").executeQuery("select count(*) as n from score;");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rows.at(0).text("n"), "0");
}

}  // namespace
