#pragma once
// Shared by the game's benchmark children (child_game_window and bench_window_costs' own):
// the player they start as and the app options they start with.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

#include "app/app.h"

namespace gamechild {

// A five-day streak played today, so the title has its blinking line. keepExisting: a file
// already there (left by the last start) stays as it is.
inline void writeTodaysStreak(const QString& dataDir, bool keepExisting) {
    QFile prefs(QDir(dataDir).filePath("prefs.ini"));
    if (keepExisting && prefs.exists()) return;
    if (prefs.open(QIODevice::WriteOnly))
        prefs.write(("PlayDate=" + QDate::currentDate().toString("yyyy/MM/dd") + "\nPlayCnt=5\n").toUtf8());
}

inline nb::AppOptions appOptions(const QString& dataDir) {
    nb::AppOptions ao;
    ao.dataDir = dataDir.toStdString();
    ao.lang = "en";
    ao.mute = true;
    return ao;
}

}  // namespace gamechild
