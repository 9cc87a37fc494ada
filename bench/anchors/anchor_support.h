#pragma once
// Shared by the bare anchor windows and the game's children of bench_window_costs: the lines
// a child prints for its parent, and how long it stays.
//   --first-frame     print "first-frame rss_kib=N" once the first frame is on screen, then quit
//   --seconds=S       otherwise stay S seconds, then print "frames N seconds S" for the frames
//   --warmup=W        drawn after the first W seconds (W counted within S)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace anchor {

struct Options {
    bool firstFrame = false;
    double seconds = 10;
    double warmup = 2;
};

inline Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first-frame") == 0) o.firstFrame = true;
        else if (std::strncmp(argv[i], "--seconds=", 10) == 0) o.seconds = std::atof(argv[i] + 10);
        else if (std::strncmp(argv[i], "--warmup=", 9) == 0) o.warmup = std::atof(argv[i] + 9);
    }
    return o;
}

inline long residentKib() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            in >> kib;
            return kib;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

// Counts the frames the window draws and reports as the options ask.
inline void report(QQuickWindow* w, const Options& o) {
    if (o.firstFrame) {
        QObject::connect(w, &QQuickWindow::frameSwapped, w, [] {
            std::printf("first-frame rss_kib=%ld\n", residentKib());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }, Qt::QueuedConnection);
        return;
    }
    static int frames = 0;
    static bool counting = false;
    QObject::connect(w, &QQuickWindow::frameSwapped, w, [] { if (counting) ++frames; });
    QTimer::singleShot(int(o.warmup * 1000), w, [] { counting = true; });
    QTimer::singleShot(int(o.seconds * 1000), w, [o] {
        std::printf("frames %d seconds %.3f\n", frames, o.seconds - o.warmup);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

}  // namespace anchor
