// The real app: its own frame loop runs the title, and closing the window ends the event
// loop and tears everything down cleanly.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <vector>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include "harness.h"
#include "platform/app.h"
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
    QTimer::singleShot(1500, app->window(), [&] { app->window()->close(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });  // a hang fails, not blocks
    const int rc = QCoreApplication::exec();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(nb::Engine::instance().currentSceneName(), "TitleScene");
    EXPECT_GT(nb::Engine::instance().frameCount(), before + 5);
    app.reset();
    EXPECT_EQ(nb::Engine::instance().currentScene(), nullptr);
}

namespace {

// Notes the length of every frame the app's own loop runs.
class FrameProbe : public nb::Component {
public:
    explicit FrameProbe(std::vector<float>& dts) : dts_(dts) {}
    void update(float dt) override { dts_.push_back(dt); }

private:
    std::vector<float>& dts_;
};

struct LoopApp {
    LoopApp() {
        { nbtest::Harness warmup; }
        nb::AppOptions o = nbtest::ownAppOptions(dir.path().toStdString());
        app = std::make_unique<nb::App>(o);
        nb::Engine::instance().onSceneLoaded(
            [this](nb::Scene& s) { s.root().addComponent<FrameProbe>(dts); });
    }
    // Runs the event loop for ms milliseconds of the monotonic clock.
    double run(int ms) {
        QElapsedTimer t;
        t.start();
        QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        return t.nsecsElapsed() / 1e9;
    }
    QTemporaryDir dir;
    std::vector<float> dts;
    std::unique_ptr<nb::App> app;
};

}  // namespace

// The loop paces itself: no more frames than the display refreshes (offscreen windows have
// no vsync, so Qt's 60 Hz animation pace), each frame's dt the real time since the one before.
TEST(App, FramesArePacedToTheRefreshAndEachDtIsTheRealTimeSinceTheLast) {
    LoopApp a;
    a.app->show();
    a.app->start("TitleScene");
    a.run(200);  // past the first frames
    a.dts.clear();
    const double seconds = a.run(1000);
    ASSERT_GT(a.dts.size(), 5u) << "the loop runs by itself";
    EXPECT_LE(a.dts.size(), seconds * 60 * 1.1 + 2) << "more frames than refreshes";
    double sum = 0;
    for (float dt : a.dts) {
        EXPECT_GE(dt, 0.5f / 60) << "two frames within one refresh";
        sum += dt;
    }
    // The first frame also counts the time before the measured second, the last frame ends
    // before it does.
    const float longest = *std::max_element(a.dts.begin(), a.dts.end());
    EXPECT_LE(sum, seconds + longest);
    EXPECT_GE(sum, seconds - longest);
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
    a.run(300);
    ASSERT_EQ(nb::Engine::instance().currentSceneName(), "PlayScene");
    ASSERT_FALSE(a.dts.empty());
    a.app->window()->hide();
    a.run(50);
    a.dts.clear();
    a.run(400);
    EXPECT_TRUE(a.dts.empty()) << a.dts.size() << " frames while hidden";
    EXPECT_EQ(nb::Engine::instance().timeScale(), 0.0f) << "the play pauses";
    a.app->show();
    a.run(300);
    EXPECT_FALSE(a.dts.empty());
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
