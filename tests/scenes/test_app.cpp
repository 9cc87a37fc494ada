// The real app: its own frame loop runs the title, and closing the window ends the event
// loop and tears everything down cleanly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include "harness.h"
#include "platform/app.h"
#include "platform/engine.h"

TEST(App, FramesRunByThemselvesAndClosingTheWindowEndsTheLoop) {
    { nbtest::Harness warmup; }  // makes the QApplication the tests share
    QTemporaryDir dir;
    nb::AppOptions o;
    o.dataDir = dir.path().toStdString();
    o.lang = "en";
    o.mute = true;
    o.softwareRendering = true;
    auto app = std::make_unique<nb::App>(o);
    app->show();
    app->start("TitleScene");
    const uint64_t before = nb::Engine::instance().frameCount();
    QTimer::singleShot(1500, app->window(), [&] { app->window()->close(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });  // a hang fails, not blocks
    const int rc = QApplication::exec();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(nb::Engine::instance().currentSceneName(), "TitleScene");
    EXPECT_GT(nb::Engine::instance().frameCount(), before + 5);
    app.reset();
    EXPECT_EQ(nb::Engine::instance().currentScene(), nullptr);
}
