// A logout, a shutdown or Ctrl+C in a terminal sends the program a signal: it closes its
// window as Ctrl+Q does, exits normally and keeps the window's size and place.
#include <gtest/gtest.h>

#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "desktop_support.h"

namespace {

class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, TheWindowClosesAsByCtrlQAndItsPlaceIsKept) {
    desktoptest::ChildHome home;
    QProcessEnvironment env = home.environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(NBACK_PROGRAM, {"--data-dir", home.path("data"), "--mute", "--lang", "en"});
    ASSERT_TRUE(p.waitForStarted());
    // The title's first visit of the day writes the preferences: the program is up.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(home.path("data/prefs.ini")) && t.elapsed() < 120000) QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(home.path("data/prefs.ini"))) << p.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(p.processId()), GetParam());
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        FAIL() << "the program did not end";
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(home.path("data/window.ini")));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
