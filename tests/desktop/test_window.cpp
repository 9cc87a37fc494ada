// The real app's window: the first one fits the screen, size, place and full screen come
// back at the next start from window.ini, a damaged file gives the default, and Ctrl+Q
// closes the window without a Qt warning and without storing a play.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <fstream>
#include <functional>

#include "raw_records.h"
#include "records/store.h"
#include "desktop_support.h"
#include "harness.h"
#include "app/app.h"
#include "app/window_geometry.h"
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

// The screen's whole area: where it is all available, the first window leaves room for a panel.
nb::WindowRect primaryWhole() {
    const QRect a = QGuiApplication::primaryScreen()->geometry();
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
    EXPECT_EQ(geometry(*app), nb::firstWindow(primaryArea(), primaryWhole()));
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
        {"garbage", "\x01garbage\xff", nb::firstWindow(area, primaryWhole())},
        {"empty", "", nb::firstWindow(area, primaryWhole())},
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
    nb::SqliteDatabase db("nback.db");
    EXPECT_EQ(nb::playCount(db), 0);
}

// The program itself, as a child on the offscreen platform, with whatever lies at window.ini's
// place: the start completes (the first screen writes the preferences), a signal closes it
// normally, and what is not a plain file is left exactly as it was; a plain file that is no
// state the program wrote gives the first window, as no file does.
struct ChildStart {
    bool cameUp = false;
    int exitCode = -1;
    bool normalExit = false;
    std::string err;
};

ChildStart startAndClose(const desktoptest::ChildHome& home, const QString& data) {
    QProcessEnvironment env = home.environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(NBACK_PROGRAM, {"--data-dir", data, "--mute", "--lang", "en", "--verbose"});
    ChildStart r;
    if (!p.waitForStarted(60000)) return r;
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(data + "/prefs.ini") && t.elapsed() < 60000 && !p.waitForFinished(20)) {
    }
    r.cameUp = QFile::exists(data + "/prefs.ini");
    desktoptest::signalChild(p, SIGTERM);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    r.normalExit = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

mode_t typeAt(const std::string& path, bool follow) {
    struct stat st {};
    if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return 0;
    return st.st_mode & S_IFMT;
}

size_t linesWith(const std::string& text, const std::string& what) {
    size_t n = 0, from = 0;
    while ((from = text.find(what, from)) != std::string::npos) {
        ++n;
        from = text.find('\n', from);
        if (from == std::string::npos) break;
    }
    return n;
}

TEST(WindowFile, WhateverLiesAtItsPlaceTheStartCompletes) {
    // The first window on this platform, from a start with no window.ini.
    desktoptest::ChildHome control;
    const QString controlData = control.path("data");
    const ChildStart first = startAndClose(control, controlData);
    ASSERT_TRUE(first.cameUp) << first.err;
    const auto firstState = nb::parseWindowState(nbtest::readFile((controlData + "/window.ini").toStdString()));
    ASSERT_TRUE(firstState) << "the control start kept no window";

    const auto write = [](const std::string& text) {
        return [text](const std::string& p) { std::ofstream(p, std::ios::binary) << text; };
    };
    // Device nodes of the scratch folder's own (as root), never the machine's /dev: a fault
    // that replaced one replaces only this copy.
    const auto device = [](unsigned minor) {
        return [minor](const std::string& p) {
            const std::string node = p + ".device";
            if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return;
            EXPECT_EQ(::symlink(node.c_str(), p.c_str()), 0);
        };
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        mode_t keptAs;  // the type still there after the run (following links); 0: a state file
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, S_IFIFO},
        {"a link to a zero device", device(5), S_IFCHR},
        {"a link to a random device", device(9), S_IFCHR},
        {"a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, S_IFDIR},
        {"a huge file", write("x=1\n" + std::string(16 << 20, '\n')), 0},
        {"INT_MIN", write("x=-2147483648\ny=-2147483648\nwidth=300\nheight=533\nfullscreen=0\n"), 0},
        {"INT_MAX", write("x=2147483647\ny=2147483647\nwidth=2147483647\nheight=2147483647\nfullscreen=1\n"), 0},
        {"garbage", write("\x01garbage\xff\n\n=\n"), 0},
    };
    for (const auto& c : cases) {
        desktoptest::ChildHome home;
        const QString data = home.path("data");
        ASSERT_TRUE(QDir().mkpath(data));
        const std::string file = (data + "/window.ini").toStdString();
        c.make(file);
        if (typeAt(file, true) == 0) {
            std::cout << "[  SKIPPED ] " << c.name << ": cannot be made here (not root?)\n";
            continue;
        }
        const ChildStart r = startAndClose(home, data);
        EXPECT_TRUE(r.cameUp) << c.name << ": the start did not complete\n" << r.err;
        EXPECT_TRUE(r.normalExit) << c.name << "\n" << r.err;
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
        EXPECT_EQ(linesWith(r.err, "window.ini"), 1u) << c.name << ": one line tells it\n" << r.err;
        if (c.keptAs) {
            EXPECT_EQ(typeAt(file, true), c.keptAs) << c.name << ": replaced";
            if (c.keptAs == S_IFCHR) {
                EXPECT_EQ(typeAt(file, false), mode_t(S_IFLNK)) << c.name << ": the link was replaced";
            }
        } else {
            EXPECT_EQ(nb::parseWindowState(nbtest::readFile(file)), firstState)
                << c.name << ": not the first window";
        }
    }
}

}  // namespace
