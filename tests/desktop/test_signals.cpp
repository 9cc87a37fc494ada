// A logout, a shutdown or Ctrl+C in a terminal sends the program a signal: it closes its
// window as Ctrl+Q does, exits normally and keeps the window's size and place. One that comes
// before the window ends the program with nothing written; a second one ends it at once.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <fstream>

#include "desktop_support.h"

namespace {

struct Ended {
    bool finished = false;
    bool normalExit = false;
    int code = -1;  // the exit code, or the signal that ended it
    std::string err;
};

Ended waitForEnd(QProcess& p) {
    Ended e;
    e.finished = p.waitForFinished(60000);
    if (!e.finished) {
        p.kill();
        p.waitForFinished();
    }
    e.normalExit = p.exitStatus() == QProcess::NormalExit;
    e.code = p.exitCode();
    e.err = p.readAllStandardError().toStdString();
    return e;
}

// The child starts with these signals already pending: blocked and raised between fork and
// exec, they wait for the program to unblock them. Nothing can come earlier, and the verdict
// depends on no timing. The three start with their default action, as from a login shell.
void startWithPending(QProcess& p, const desktoptest::ChildHome& home, std::vector<int> pending,
                      const QStringList& args, int ignored = 0) {
    QProcessEnvironment env = home.environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([pending, ignored] {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, sig == ignored ? SIG_IGN : SIG_DFL);
        for (int sig : pending) sigaddset(&set, sig);
        ::sigprocmask(SIG_BLOCK, &set, nullptr);
        for (int sig : pending) ::raise(sig);
    });
    p.start(NBACK_PROGRAM, args);
}

bool waitUntilUp(QProcess& p, const QString& prefs) {
    QElapsedTimer t;
    t.start();
    // The title's first visit of the day writes the preferences: the program is up.
    // Waiting on the child itself, so one that ended is seen at once.
    while (!QFile::exists(prefs) && t.elapsed() < 60000 && !p.waitForFinished(20)) {
    }
    return QFile::exists(prefs);
}

class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, TheWindowClosesAsByCtrlQAndItsPlaceIsKept) {
    desktoptest::ChildHome home;
    QProcess p;
    startWithPending(p, home, {}, {"--data-dir", home.path("data"), "--mute", "--lang", "en"});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(waitUntilUp(p, home.path("data/prefs.ini"))) << p.readAllStandardError().toStdString();
    desktoptest::signalChild(p, GetParam());
    const Ended e = waitForEnd(p);
    ASSERT_TRUE(e.finished) << "the program did not end";
    EXPECT_TRUE(e.normalExit) << "ended by signal " << e.code << "\n" << e.err;
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_TRUE(QFile::exists(home.path("data/window.ini")));
}

// Before the handler of the event loop, before the options are read: the signal is noted from
// main's first line, so it is no default action (exit 128 + signal) and nothing is written.
TEST_P(SignalTest, OneBeforeTheWindowEndsTheProgramWithNothingWritten) {
    desktoptest::ChildHome home;
    QProcess p;
    startWithPending(p, home, {GetParam()}, {"--data-dir", home.path("data"), "--mute"});
    ASSERT_TRUE(p.waitForStarted());
    const Ended e = waitForEnd(p);
    ASSERT_TRUE(e.finished) << "the program did not end";
    EXPECT_TRUE(e.normalExit) << "ended by signal " << e.code << "\n" << e.err;
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_FALSE(QDir(home.path("data")).exists()) << "the data folder was made";
    EXPECT_TRUE(home.homeWrites().empty());
}

// nohup starts the program with SIGHUP ignored, so that a logout does not end it: that stays
// so. A blocked, ignored signal stays pending (Linux keeps it), so this one reaches the
// program the moment it would be caught, were the program to catch it.
TEST(IgnoredSignal, StaysIgnored) {
    desktoptest::ChildHome home;
    QProcess p;
    startWithPending(p, home, {SIGHUP}, {"--data-dir", home.path("data"), "--mute", "--lang", "en"},
                     SIGHUP);
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(waitUntilUp(p, home.path("data/prefs.ini"))) << "the ignored SIGHUP ended the start";
    desktoptest::signalChild(p, SIGTERM);
    const Ended e = waitForEnd(p);
    ASSERT_TRUE(e.finished);
    EXPECT_TRUE(e.normalExit) << "ended by signal " << e.code;
    EXPECT_EQ(e.code, 0) << e.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

char processState(qint64 pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), {});
    const size_t close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() ? all[close + 2] : '?';
}

// The first signal asks the window to close; should that hang, a second one (of any of the
// three) ends the program at once, with that signal's default action. Two signals that are
// both pending when the program can first take one: the first is handled, the second kills.
TEST(SecondSignal, EndsTheProgramAtOnce) {
    struct Case {
        const char* name;
        bool atStart;  // pending from the exec on; else sent while the program is stopped
    };
    for (const Case c : {Case{"at the start", true}, Case{"with the window up", false}}) {
        desktoptest::ChildHome home;
        QProcess p;
        const QStringList args{"--data-dir", home.path("data"), "--mute", "--lang", "en"};
        if (c.atStart) {
            startWithPending(p, home, {SIGHUP, SIGTERM}, args);
            ASSERT_TRUE(p.waitForStarted());
        } else {
            startWithPending(p, home, {}, args);
            ASSERT_TRUE(p.waitForStarted());
            ASSERT_TRUE(waitUntilUp(p, home.path("data/prefs.ini")));
            const auto pid = static_cast<pid_t>(p.processId());
            ASSERT_GT(pid, 0);
            // Stopped, the two wait together; continued, the program meets both at once.
            ::kill(pid, SIGSTOP);
            QElapsedTimer t;
            t.start();
            while (processState(pid) != 'T' && t.elapsed() < 60000) QThread::msleep(5);
            ASSERT_EQ(processState(pid), 'T');
            ::kill(pid, SIGHUP);
            ::kill(pid, SIGTERM);
            ::kill(pid, SIGCONT);
        }
        const Ended e = waitForEnd(p);
        ASSERT_TRUE(e.finished) << c.name << ": the program did not end";
        EXPECT_FALSE(e.normalExit) << c.name << ": it closed normally (exit " << e.code << ")";
        EXPECT_TRUE(e.code == SIGHUP || e.code == SIGTERM) << c.name << ": signal " << e.code;
    }
}

}  // namespace
