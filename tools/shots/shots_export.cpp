// The totals screen's save dialog: asking for the name, asking before a file is replaced,
// and what was written or why not. Its home is a fixed scratch folder, so every picture
// shows the same paths on any machine.
#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "records/sqlite_database.h"
#include "records/store.h"
#include "shots.h"
#include "state/session.h"

namespace {

// A home with a documents folder inside the program's own (the harness gives each program
// one, since tours run side by side; the pictures show it as "~").
QString shotHome() {
    static const QString programHome = qEnvironmentVariable("HOME", QDir::tempPath());
    const QString home = programHome + "/export-shots/home";
    QDir(home).removeRecursively();
    QDir().mkpath(home + "/Documents");
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    return home;
}

void open(nbtest::Harness& h, const std::vector<std::string>& taps = {}) {
    h.clock().set(2026, 3, 15, 18, 30);
    nb::session.flow = nb::Flow::Training;
    nb::ScoreRow play;
    play.playDay = 20260315;
    play.flow = 1;
    play.n = 2;
    play.speed = 1;
    play.playSeconds = 65;
    play.questions = 20;
    play.correct = 15;
    play.correctRate.tenths = 750;
    {
        nb::SqliteDatabase db("nback.db");
        nb::insertPlay(db, play);
    }
    h.load("TotalsScene");
    h.tap("exportButton");
    for (const std::string& t : taps) h.tap(t);
    h.run(0.5f);
}

}  // namespace

NB_SHOT("TotalsScene-exportDialog", [](nbtest::Harness& h) {
    shotHome();
    open(h);
});
NB_SHOT("TotalsScene-exportReplace", [](nbtest::Harness& h) {
    const QString home = shotHome();
    QFile old(home + "/Documents/nback-plays-2026-03-15.csv");
    old.open(QIODevice::WriteOnly);
    open(h, {"exportSaveButton"});
});
NB_SHOT("TotalsScene-exportSaved", [](nbtest::Harness& h) {
    shotHome();
    open(h, {"exportSaveButton"});
});
NB_SHOT("TotalsScene-exportFailed", [](nbtest::Harness& h) {
    // The documents folder gone after the dialog opened on it.
    const QString home = shotHome();
    open(h);
    QDir(home + "/Documents").removeRecursively();
    h.tap("exportSaveButton");
    h.run(0.5f);
});
