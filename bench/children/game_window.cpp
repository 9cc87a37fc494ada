// The game's window as the program starts it, for the start part of bench_window_costs: a
// program of its own that links what the game links and nothing of the benchmark, set up as
// main.cpp sets it up, but on a given data folder, in English, muted and at 540 x 960 (the
// anchor window's size). It prints the first-frame line of bench/anchors/anchor_support.h.
//   --data=DIR            the data folder, kept from one start to the next
//   --visit=first         (default) prefs.ini is rewritten before the start: the first visit
//                         of a day, which renews the day's free challenge entry
//   --visit=returning     prefs.ini is written only when missing: after the first start the
//                         folder is as the game left it, the case of a second visit that day
#include <QGuiApplication>
#include <QIcon>
#include <QQuickView>
#include <cstring>

#include "../anchors/anchor_support.h"
#include "game_child_support.h"
#include "app/app.h"
#include "state/scene_names.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("nback-bench");
    QGuiApplication::setApplicationDisplayName("N-Back");
    QGuiApplication::setWindowIcon(QIcon(":/images/AppIcon.svg"));
    const anchor::Options o = anchor::parse(argc, argv);
    QString dataDir;
    bool returning = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--data=", 7) == 0) dataDir = QString::fromLocal8Bit(argv[i] + 7);
        else if (std::strcmp(argv[i], "--visit=returning") == 0) returning = true;
    }
    if (dataDir.isEmpty()) return 2;
    gamechild::writeTodaysStreak(dataDir, returning);
    nb::AppOptions ao = gamechild::appOptions(dataDir);
    ao.firstScene = nb::scenes::kTitle;
    nb::App a(ao);
    anchor::report(a.window(), o);
    a.show();
    a.start(nb::scenes::kTitle);
    return app.exec();
}
