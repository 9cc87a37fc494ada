/*
 * Reads the play totals once at start and turns them into display strings, then sends the player
 * on to other screens or through an export of the play history. Menu actions record their route in
 * the shared session before leaving, since the next screen reads it. The export is a small state
 * machine held in exportStep_: opening leads to the desktop's chooser or the screen's own form,
 * and both paths fill target_ before writeExport uses it. The writing ends in "saved" or "failed".
 */
#include "screens/totals/totals_screen.h"

#include <sys/stat.h>

#include <QFile>
#include <QGuiApplication>
#include <QWindow>

#include "platform/memtable.h"
#include "platform/translations.h"
#include "records/possible_plays.h"
#include "records/sqlite_database.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"
#include "export/export_place.h"
#include "export/play_history_export.h"
#include "platform/portal_chooser.h"
#include "platform/services.h"
#include "state/record_notice.h"

namespace nb {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void TotalsScreen::start() {
    // The four figures in one reading of the records; each sum is whole, a figure too large
    // for its 32 bits shows the largest it holds, and the average divides the whole sum.
    SqliteDatabase db("nback.db");
    // A throw here leaves the members as they were, since none is assigned before the reading is
    // complete.
    const PlayTotals totals = readPlayTotals(db);
    const int32_t seconds = toShownInt32(totals.seconds.value_or(0));
    totalPlayTime_ = qs(totals.seconds ? clockText(seconds) : "00:00:00");
    totalQuestions_ = qs(withArgs(translate("TotalsScene", "%1 Quiz"),
                                  {numberText(toShownInt32(totals.questions.value_or(0)))}));
    playCount_ = qs(withArgs(translate("TotalsScene", "%1 Play"), {numberText(toShownInt32(totals.plays))}));
    // The zero check keeps an empty table from dividing by zero. The division drops the fraction:
    // 100 seconds over 3 days show as 33.
    averagePerDay_ = qs(totals.days != 0
                            ? clockText(toShownInt32(totals.seconds.value_or(0) / totals.days))
                            : "00:00:00");
    emit figuresChanged();
    tellImpossiblePlays(totals.impossible, db.path);
}

void TotalsScreen::back() {
    act("back", [] { flow::leave(scenes::kTotals, "back"); });
}

void TotalsScreen::openRanking() {
    act("openRanking", [] {
        // Set before leaving: the setup screen's start checks this value to show itself for
        // statistics.
        session.flow = Flow::TotalsRanking;
        flow::leave(scenes::kTotals, "openRanking");
    });
}

void TotalsScreen::openGraph() {
    act("openGraph", [] {
        session.flow = Flow::TotalsGraph;
        flow::leave(scenes::kTotals, "openGraph");
    });
}

void TotalsScreen::openCalendar() {
    act("openCalendar", [] {
        session.calendarFrom = CalendarFrom::Totals;
        flow::leave(scenes::kTotals, "openCalendar");
    });
}

void TotalsScreen::openExport(QObject* window) {
    act("openExport", [this, window] {
        if (exportStep_ == "portal") return;  // the desktop's dialog is still open
        // Every opening starts afresh, so no target or message of an earlier export carries over.
        // setStep later announces these fields.
        folders_ = nb::exportFolders();
        folderIndex_ = 0;
        exportName_ = qs(suggestedExportName(clock::now().date));
        target_.clear();
        exportMessage_.clear();
        if (!PortalSaveChooser::available()) {
            setStep("name");
            return;
        }
        // Made once and kept. Connecting again at each opening would run writeExport several times
        // for one choice.
        if (!portal_) {
            portal_ = new PortalSaveChooser(this);
            connect(portal_, &PortalSaveChooser::chosen, this, [this](const QString& path) {
                // The desktop's dialog has asked before replacing a file.
                target_ = QFile::encodeName(path).toStdString();
                writeExport();
            });
            connect(portal_, &PortalSaveChooser::cancelled, this, [this] { setStep(""); });
            // Falls back to the screen's own form, for which the folders and the name are already
            // prepared.
            connect(portal_, &PortalSaveChooser::failed, this, [this] { setStep("name"); });
        }
        QString parent;
        auto* w = qobject_cast<QWindow*>(window);
        // Only under xcb is winId an X11 window id. The portal takes it in hexadecimal, so id 255
        // becomes "x11:ff"; otherwise the parent stays empty.
        if (w && QGuiApplication::platformName() == "xcb") parent = "x11:" + QString::number(w->winId(), 16);
        // Set before asking, so that an answer given during the call is not overwritten by
        // "portal".
        setStep("portal");
        portal_->ask(qs(translate("TotalsScene", "Export play history")), qs(translate("TotalsScene", "Save")),
                     QFile::decodeName(folders_.front().c_str()), exportName_, parent);
    });
}

void TotalsScreen::chooseExportFolder(int index) {
    // This range check is what lets saveExport index folders_ without one of its own.
    if (exportStep_ != "name" || index < 0 || index >= static_cast<int>(folders_.size())) return;
    folderIndex_ = index;
    emit exportChanged();
}

void TotalsScreen::saveExport(const QString& name) {
    if (exportStep_ != "name" || folders_.empty()) return;
    const std::string path =
        exportPath(folders_[static_cast<size_t>(folderIndex_)], QFile::encodeName(name).toStdString());
    if (path.empty()) return;  // Save waits for a name
    target_ = path;
    struct stat st {};
    // stat follows links, so a link to a regular file also asks first. target_ already holds the
    // path for replaceExport.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        exportMessage_ = qs(withArgs(translate("TotalsScene",
                                               "%1 is there already. Replacing it writes the play "
                                               "history over what it holds."),
                                     {shownPath(path)}));
        setStep("replace");
        return;
    }
    writeExport();
}

void TotalsScreen::replaceExport() {
    if (exportStep_ == "replace") writeExport();
}

void TotalsScreen::keepExport() {
    if (exportStep_ == "replace") setStep("name");
}

void TotalsScreen::closeExport() { setStep(""); }

// Keeps the order of folders_, so a position in this list is the index chooseExportFolder expects.
QStringList TotalsScreen::exportFolders() const {
    QStringList shown;
    for (const std::string& f : folders_) shown << QFile::decodeName(shownPath(f).c_str());
    return shown;
}

// Needs target_ set. A RecordError is handled here and becomes the "failed" step; other exceptions
// pass on to act.
void TotalsScreen::writeExport() {
    const std::string shown = shownPath(target_);
    act("saveExport", [this, shown] {
        try {
            const size_t plays = exportPlayHistory(target_);
            // Two texts because the placeholders shift: %1 is the path for one play, but the count
            // for several.
            exportMessage_ = qs(
                plays == 1
                    ? withArgs(translate("TotalsScene", "The play history (1 play) was written to %1."),
                               {shown})
                    : withArgs(translate("TotalsScene", "The play history (%1 plays) was written to %2."),
                               {std::to_string(plays), shown}));
            setStep("saved");
        } catch (const RecordError& e) {
            // Told here, in the dialog the player is looking at, not in the notice.
            log::write(e.what());
            if (e.kind == RecordFailure::ExportFailed) {
                const std::string lead = "cannot write the play history to " + target_ + ": ";
                const std::string what = e.what();
                // Cuts the lead only when the text starts with it, leaving the bare reason:
                // "cannot write the play history to /a/b: disk full" gives "disk full". Any other
                // wording is kept whole.
                const std::string why = what.rfind(lead, 0) == 0 ? what.substr(lead.size()) : what;
                exportMessage_ = qs(withArgs(translate("TotalsScene",
                                                       "%1 could not be written (%2). Nothing was "
                                                       "saved. Choose another folder or name and "
                                                       "save again."),
                                             {shown, why}));
            } else {
                exportMessage_ = qs(RecordNotice::message(e.kind, e.path, currentLanguage() == "ja"));
            }
            setStep("failed");
        }
    });
}

// One signal covers all export properties, so callers set message, name and folders first.
void TotalsScreen::setStep(const QString& step) {
    exportStep_ = step;
    emit exportChanged();
}

NB_REGISTER_SCREEN(scenes::kTotals, TotalsScreen);

}  // namespace nb
