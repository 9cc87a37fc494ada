// The play history as CSV, against stored plays: from the totals screen's save dialog and
// from --export-csv, parsed back and compared; a cancelled dialog and an unwritable file.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QUrl>

#include "desktop_support.h"
#include "harness.h"
#include "keyboard.h"
#include "records/progression.h"
#include "records/sqlite_database.h"
#include "state/record_failure.h"
#include "stats/play_history_export.h"

using desktoptest::parseCsv;
using desktoptest::split;

namespace {

const char* const kHeader =
    "date,play_type,format,n,speed,play_seconds,questions,correct_answers,correct_percent,"
    "position_correct,position_judgements,number_correct,number_judgements,sound_correct,"
    "sound_judgements,longest_combo";

struct StoredPlay {
    nb::ScoreRow row;
    const char* csv;  // the row it exports as
};

std::vector<StoredPlay> plays() {
    auto row = [](int day, int flow, int format, int n, int speed, int seconds, int questions,
                  int correct, int tenths, int posOk, int pos, int numOk, int num, int sndOk,
                  int snd, int combo) {
        nb::ScoreRow r;
        r.playDay = day;
        r.flow = flow;
        r.format = format;
        r.n = n;
        r.speed = speed;
        r.playSeconds = seconds;
        r.isNew = 1;
        r.questions = questions;
        r.correct = correct;
        r.correctRate.tenths = tenths;
        r.positionCorrect = posOk;
        r.positionJudged = pos;
        r.numberCorrect = numOk;
        r.numberJudged = num;
        r.soundCorrect = sndOk;
        r.soundJudged = snd;
        r.bestCombo = combo;
        return r;
    };
    // Stored out of date order on purpose: the export keeps the order they were stored in.
    return {
        {row(20260315, 1, 0, 2, 1, 65, 20, 15, 750, 8, 10, 7, 10, 0, 0, 5),
         "2026-03-15,training,number,2,normal,65,20,15,75,8,10,7,10,0,0,5"},
        {row(20251231, 2, 1, 10, 0, 3600, 300, 200, 667, 100, 150, 0, 0, 100, 150, 42),
         "2025-12-31,challenge,sound,10,high,3600,300,200,66.7,100,150,0,0,100,150,42"},
        {row(20260101, 1, 0, 1, 2, 9, 1, 1, 1000, 1, 1, 1, 1, 0, 0, 1),
         "2026-01-01,training,number,1,low,9,1,1,100,1,1,1,1,0,0,1"},
    };
}

void store(const std::vector<StoredPlay>& ps) {
    for (const auto& p : ps) nb::SqliteDatabase("nback.db").executeNonQuery(nb::scoreInsert(p.row));
}

std::string readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<unreadable>");
}

void expectExportOf(const std::vector<StoredPlay>& ps, const std::string& text) {
    const auto rows = parseCsv(text);
    ASSERT_EQ(rows.size(), ps.size() + 1) << text;
    EXPECT_EQ(rows[0], split(kHeader));
    EXPECT_EQ(rows[0], nb::playHistoryColumns());
    for (size_t i = 0; i < ps.size(); ++i) EXPECT_EQ(rows[i + 1], split(ps[i].csv)) << "row " << i;
}

// The dialog's own parts live in the window's overlay, outside the scene.
QObject* findItem(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QObject* found = findItem(child, name)) return found;
    return nullptr;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { h = std::make_unique<nbtest::Harness>(); }

    QObject* openDialog() {
        h->load("TotalsScene");
        EXPECT_TRUE(h->tap("exportButton"));
        QObject* dialog = h->find("exportDialog").object();
        EXPECT_TRUE(dialog && dialog->property("visible").toBool())
            << "the save dialog is not open";
        return dialog;
    }
    // As the player does: the folder, the name typed into the dialog's own field, a button.
    void answer(QObject* dialog, const QString& file, const char* button) {
        const QFileInfo target(file);
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(target.absolutePath()));
        h->events();
        QObject* nameField = findItem(h->app().window()->contentItem(), "fileNameTextField");
        ASSERT_TRUE(nameField) << "the save dialog has no file name field";
        nameField->setProperty("text", target.fileName());
        QMetaObject::invokeMethod(nameField, "editingFinished");
        QMetaObject::invokeMethod(dialog, button);
        h->events();
    }

    std::unique_ptr<nbtest::Harness> h;
    QTemporaryDir out;
};

TEST_F(ExportTest, SaveDialogWritesEveryStoredPlay) {
    const auto ps = plays();
    store(ps);
    // A name with a blank and Japanese, which reach the dialog as a percent-encoded URL.
    const QString file = out.path() + "/プレイ 履歴.csv";
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older export that is replaced whole\n");
    old.close();

    answer(openDialog(), file, "accept");
    expectExportOf(ps, readAll(file));
    EXPECT_FALSE(QFileInfo::exists(file + ".part"));
    EXPECT_EQ(h->scene(), "TotalsScene");
}

// The name typed key by key into the dialog's field: the screen's keyboard focus leaves the
// dialog's own controls alone, so the keys reach the field and stay there.
TEST_F(ExportTest, NameTypedIntoTheDialogReachesItsField) {
    const auto ps = plays();
    store(ps);
    QObject* dialog = openDialog();
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(out.path()));
    h->events();
    auto* nameField = qobject_cast<QQuickItem*>(
        findItem(h->app().window()->contentItem(), "fileNameTextField"));
    ASSERT_TRUE(nameField) << "the save dialog has no file name field";
    nameField->forceActiveFocus(Qt::MouseFocusReason);  // as a tap on it does
    h->events();
    ASSERT_TRUE(nameField->hasActiveFocus()) << "the screen took the focus back from the dialog";
    nbtest::type(*h, "plays.csv");
    EXPECT_TRUE(nameField->hasActiveFocus());
    EXPECT_EQ(nameField->property("text").toString(), "plays.csv");
    nbtest::key(*h, Qt::Key_Return);  // ends the editing; Save takes the name from there
    QMetaObject::invokeMethod(dialog, "accept");
    h->events();
    expectExportOf(ps, readAll(out.path() + "/plays.csv"));
}

TEST_F(ExportTest, CancelledDialogWritesNothing) {
    store(plays());
    const QString file = out.path() + "/plays.csv";
    answer(openDialog(), file, "reject");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_EQ(h->scene(), "TotalsScene");
}

TEST_F(ExportTest, UnwritableFileIsAnExportFailureAndLeavesNothing) {
    store(plays());
    for (const QString& file : {out.path() + "/missing/plays.csv", QString("/proc/plays.csv")}) {
        const uint64_t failedBefore = h->engine().failedOperations();
        answer(openDialog(), file, "accept");
        EXPECT_EQ(h->engine().failedOperations(), failedBefore + 1) << file.toStdString();
        EXPECT_EQ(h->scene(), "TotalsScene");
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << file.toStdString();
        try {
            nb::exportPlayHistory(file.toStdString());
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const nb::RecordError& e) {
            EXPECT_EQ(e.kind, nb::RecordFailure::ExportFailed);
            EXPECT_EQ(e.path, file.toStdString());
        }
    }
}

TEST_F(ExportTest, CommandLineExportsTheSamePlays) {
    const auto ps = plays();
    store(ps);
    desktoptest::ChildHome home;
    const QString file = home.path("plays.csv");
    const auto r =
        home.run({"--export-csv", file, "--data-dir", QString::fromStdString(h->dataDir())});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expectExportOf(ps, readAll(file));
    EXPECT_TRUE(home.homeWrites().empty());
}

}  // namespace
