// The real app: its own frame loop runs the title, and closing the window ends the event
// loop and tears everything down cleanly.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include "harness.h"
#include "app/app.h"
#include "platform/engine.h"
#include "state/session.h"

TEST(App, FramesRunByThemselvesAndClosingTheWindowEndsTheLoop) {
    { nbtest::Harness warmup; }  // makes the application object the tests share
    QTemporaryDir dir;
    nb::AppOptions o = nbtest::ownAppOptions(dir.path().toStdString());
    auto app = std::make_unique<nb::App>(o);
    app->show();
    app->start("TitleScene");
    const uint64_t before = nb::Engine::instance().frameCount();
    // Closed once the loop has run a few frames by itself, however long a loaded machine takes.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, app->window(), [&] {
        if (nb::Engine::instance().frameCount() <= before + 5) return;
        poll.stop();
        app->window()->close();
    });
    poll.start(10);
    QTimer::singleShot(120000, [] { QCoreApplication::exit(2); });  // a hang fails, not blocks
    const int rc = QCoreApplication::exec();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(nb::Engine::instance().currentSceneName(), "TitleScene");
    EXPECT_GT(nb::Engine::instance().frameCount(), before + 5);
    app.reset();
    EXPECT_EQ(nb::Engine::instance().currentScene(), nullptr);
}

namespace {

// Notes the length of every frame the app's own loop runs, and when it ran on the monotonic
// clock.
struct Frame {
    float dt;
    double at;  // seconds
};
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
struct FrameProbe {
    std::vector<Frame>& frames;
    void frame(float dt) { frames.push_back({dt, monotonicSeconds()}); }
};

struct LoopApp {
    LoopApp() {
        { nbtest::Harness warmup; }
        nb::AppOptions o = nbtest::ownAppOptions(dir.path().toStdString());
        app = std::make_unique<nb::App>(o);
        nb::Engine::instance().onEveryFrame([this](float dt) { probe.frame(dt); });
    }
    // Runs the event loop for ms milliseconds of the monotonic clock.
    void run(int ms) {
        QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    // Runs the event loop until done() holds, for as long as a loaded machine needs (a
    // minute at most); true when it holds.
    bool runUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        poll.start(5);
        if (!done()) loop.exec();
        return done();
    }
    QTemporaryDir dir;
    std::vector<Frame> frames;
    FrameProbe probe{frames};
    std::unique_ptr<nb::App> app;
};

}  // namespace

// The loop paces itself: no more frames than the display refreshes (offscreen windows have
// no vsync, so Qt's 60 Hz animation pace), each frame's dt the real time since the one before.
// Each frame's dt is checked against when the frames ran, which holds however slowly they come.
TEST(App, FramesArePacedToTheRefreshAndEachDtIsTheRealTimeSinceTheLast) {
    LoopApp a;
    a.app->show();
    a.app->start("TitleScene");
    ASSERT_TRUE(a.runUntil([&] { return a.frames.size() >= 3; })) << "the loop runs by itself";
    a.frames.clear();  // past the first frames
    ASSERT_TRUE(a.runUntil([&] { return a.frames.size() >= 40; })) << "the loop stopped";
    const std::vector<Frame> f = a.frames;
    const double span = f.back().at - f.front().at;
    EXPECT_LE(f.size() - 1, span * 60 * 1.1 + 2) << "more frames than refreshes";
    for (size_t k = 1; k < f.size(); ++k) EXPECT_GE(f[k].dt, 0.5f / 60) << "two frames within one refresh";
    // A frame's dt is read before its step, so the steps from frame 1 to frame n-1 lie between
    // what the probe saw in frames 0 and n-2 and what it saw in frames 1 and n-1 (float dt:
    // a microsecond of slack).
    double sum = 0;
    for (size_t k = 2; k < f.size(); ++k) {
        EXPECT_LT(f[k].dt, f[k].at - f[k - 2].at + 1e-6) << "frame " << k << " counts more than its time";
        sum += f[k].dt;
    }
    EXPECT_GT(sum, f[f.size() - 2].at - f[1].at - 1e-6);
    EXPECT_LT(sum, f.back().at - f.front().at + 1e-6);
}

// A hidden window needs no frames; a play pauses as when the window loses focus, and frames
// come back when the window is shown again.
TEST(App, AHiddenWindowRunsNoFramesAndPausesThePlay) {
    LoopApp a;
    nb::session.n = 1;
    nb::session.questionCount = 20;
    nb::session.speed = nb::Speed::Normal;
    a.app->show();
    a.app->start("PlayScene");
    ASSERT_TRUE(a.runUntil([&] { return !a.frames.empty(); }));
    ASSERT_EQ(nb::Engine::instance().currentSceneName(), "PlayScene");
    a.app->window()->hide();
    a.run(50);
    a.frames.clear();
    a.run(400);
    EXPECT_TRUE(a.frames.empty()) << a.frames.size() << " frames while hidden";
    EXPECT_EQ(nb::Engine::instance().timeScale(), 0.0f) << "the play pauses";
    a.app->show();
    EXPECT_TRUE(a.runUntil([&] { return !a.frames.empty(); })) << "no frames once shown again";
    EXPECT_EQ(nb::Engine::instance().timeScale(), 0.0f) << "it stays paused until resumed";
    nb::Engine::instance().setTimeScale(1.0f);
}

// The first screen is built at the window's size, before the window is shown: built at 0 x 0,
// it would be laid out and its pictures drawn again once the window came up.
TEST(App, TheFirstScreenIsBuiltAtTheWindowsSize) {
    { nbtest::Harness warmup; }
    QTemporaryDir dir;
    nb::AppOptions o = nbtest::ownAppOptions(dir.path().toStdString());
    o.width = 600;
    o.height = 1000;
    nb::App app(o);
    ASSERT_NE(app.window()->rootObject(), nullptr);
    EXPECT_EQ(app.window()->rootObject()->size(), QSizeF(600, 1000));
    app.start("TitleScene");
    EXPECT_EQ(app.window()->rootObject()->size(), QSizeF(600, 1000));
}

namespace {
bool prefsHoldTheDaysEntry(const QTemporaryDir& dir) {
    QFile f(dir.filePath("prefs.ini"));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("dairy_reward_date=");
}
}  // namespace

// What the first screen renews in the preferences reaches the disk once the first frame is
// shown, not before it: the window does not wait for the disk. A window never drawn gets
// them written all the same, by the fallback. Each trigger is checked with the other one
// out of reach (the fallback set to an hour when the window is shown), so a test on a slow
// machine cannot take one for the other.
TEST(App, TheFirstScreensPreferenceWritesFollowTheFirstFrame) {
    { nbtest::Harness warmup; }
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        QTemporaryDir dir;
        nb::AppOptions o;
        o.dataDir = dir.path().toStdString();
        o.lang = "en";
        o.mute = true;
        o.softwareRendering = true;
        o.firstWritesFallbackMs = shown ? 3600 * 1000 : 0;
        auto app = std::make_unique<nb::App>(o);
        int frames = 0;
        QObject::connect(app->window(), &QQuickWindow::frameSwapped, app->window(), [&] { ++frames; });
        if (shown) app->show();
        app->start("TitleScene");
        EXPECT_FALSE(prefsHoldTheDaysEntry(dir));
        QElapsedTimer t;
        t.start();
        // Generous bounds: the verdict is what happened, not how soon.
        if (shown)
            while (frames == 0 && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (!prefsHoldTheDaysEntry(dir) && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(prefsHoldTheDaysEntry(dir));
        if (shown) EXPECT_GE(frames, 1);
        else EXPECT_EQ(frames, 0);
        app.reset();
    }
}
