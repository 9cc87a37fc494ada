#include "screens/settings/settings_screen.h"

#include "platform/services.h"
#include "records/record_checks.h"
#include "records/record_journal.h"
#include "records/sqlite_database.h"
#include "records/store.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

void SettingsScreen::start() { showSwitches(); }

void SettingsScreen::toggleSound() {
    act("toggleSound", [this] {
        const bool on = flip(session.switches.sound, keys::kSoundSwitch);
        audio::setMasterVolume(on ? 1.0f : 0.0f);
    });
}

void SettingsScreen::toggleComboPopup() {
    act("toggleComboPopup", [this] { flip(session.switches.comboPopup, keys::kComboPopupSwitch); });
}

void SettingsScreen::toggleOkCounter() {
    act("toggleOkCounter", [this] { flip(session.switches.okCounter, keys::kOkCounterSwitch); });
}

void SettingsScreen::toggleQuestionCounter() {
    act("toggleQuestionCounter",
        [this] { flip(session.switches.questionCounter, keys::kQuestionCounterSwitch); });
}

void SettingsScreen::showDeleteConfirm() {
    act("showDeleteConfirm", [this] { showPanels(true, deletedShown_); });
}

void SettingsScreen::deleteAll() {
    act("deleteAll", [this] {
        showPanels(false, deletedShown_);
        SqliteDatabase db("nback.db");
        SqliteDatabase master("nBackMaster.db");
        requireUsable(db);
        requireUsable(master);
        // Both databases in one transaction, then the keys in one batch; the marker written
        // first lets the next start finish a deletion killed between them. A failure hides
        // the notice, so the player never reads "deleted" after a delete that did not happen.
        journal::DeleteStep step;
        if (const std::optional<DataRow> last = lastStoredPlay(db)) {
            step.lastRowid = last->toInt("r").value_or(0);
            for (const std::string& c : journal::rowColumns())
                step.lastRow.push_back(last->toInt(c).value_or(0));
        }
        step.keys[keys::kStreakDays] = "0";
        // The last play's day goes too: a play later today starts a new streak of 1.
        step.keys[keys::kLastPlayDate] = "";
        journal::Marker marker(step);
        deleteAllRecords(db, master);
        prefs::apply(step.keys);
        marker.end();
        showPanels(false, true);
    });
}

void SettingsScreen::cancelDelete() {
    act("cancelDelete", [this] { showPanels(false, deletedShown_); });
}

void SettingsScreen::closeDeletedNotice() {
    act("closeDeletedNotice", [this] { showPanels(deleteConfirmShown_, false); });
}

void SettingsScreen::back() {
    act("back", [] { flow::leave(scenes::kSettings, "back"); });
}

bool SettingsScreen::flip(bool& on, const char* key) {
    on = !on;
    showSwitches();
    prefs::setString(key, switchText(on));
    return on;
}

void SettingsScreen::showSwitches() {
    soundOn_ = session.switches.sound;
    comboPopupOn_ = session.switches.comboPopup;
    okCounterOn_ = session.switches.okCounter;
    questionCounterOn_ = session.switches.questionCounter;
    emit switchesChanged();
}

void SettingsScreen::showPanels(bool confirm, bool deleted) {
    deleteConfirmShown_ = confirm;
    deletedShown_ = deleted;
    emit panelsChanged();
}

NB_REGISTER_SCREEN(scenes::kSettings, SettingsScreen);

}  // namespace nb
