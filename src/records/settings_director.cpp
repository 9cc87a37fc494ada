/*
 * Runs the settings screen on switch states that live in the shared session as booleans. A press
 * goes through flip(), which changes the session, the picture and the stored preference in one go.
 * The deletion spans two databases and some preference keys: both databases are checked, a marker
 * describing the step is made, then records and keys are cleared, the marker is ended and the
 * notice appears. An exception on that path leaves the later steps undone.
 */
#include "records/settings_director.h"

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

namespace {
constexpr const char* kSoundButton = "soundButton";
constexpr const char* kComboPopupButton = "comboPopupButton";
constexpr const char* kOkCounterButton = "okCounterButton";
constexpr const char* kQuestionCounterButton = "questionCounterButton";
}  // namespace

void SettingsDirector::start() {
    deleteConfirmPanel = find("deleteConfirmPanel");
    deletedPanel = find("deletedPanel");
    deleteConfirmPanel.setActive(false);

    // Painted from the session, not from the preferences; flip() changes both, so they agree after
    // a press.
    const auto face = [](bool on) { return on ? kOnImage : kOffImage; };
    setButtonImage(kSoundButton, face(session.switches.sound));
    setButtonImage(kComboPopupButton, face(session.switches.comboPopup));
    setButtonImage(kOkCounterButton, face(session.switches.okCounter));
    setButtonImage(kQuestionCounterButton, face(session.switches.questionCounter));
}

void SettingsDirector::toggleSound() {
    const bool on = flip(session.switches.sound, kSoundButton, keys::kSoundSwitch);
    audio::setMasterVolume(on ? 1.0f : 0.0f);
}

void SettingsDirector::toggleComboPopup() {
    flip(session.switches.comboPopup, kComboPopupButton, keys::kComboPopupSwitch);
}

void SettingsDirector::toggleOkCounter() {
    flip(session.switches.okCounter, kOkCounterButton, keys::kOkCounterSwitch);
}

void SettingsDirector::toggleQuestionCounter() {
    flip(session.switches.questionCounter, kQuestionCounterButton, keys::kQuestionCounterSwitch);
}

void SettingsDirector::showDeleteConfirm() { deleteConfirmPanel.setActive(true); }

void SettingsDirector::deleteAll() {
    deleteConfirmPanel.setActive(false);
    SqliteDatabase db("nback.db");
    SqliteDatabase master("nBackMaster.db");
    // executeAtomically() returns without an error for an object that is unusable with no refusal
    // set, as when packaged data is missing. These checks stand before the marker, the key reset
    // and the notice for that reason.
    requireUsable(db);
    requireUsable(master);
    // Both databases in one transaction, then the keys in one batch; the marker written
    // first lets the next start finish a deletion killed between them. A failure hides the
    // notice, so the player never reads "deleted" after a delete that did not happen.
    journal::DeleteStep step;
    // Read before the delete, because afterwards the row is gone. With no stored play the step
    // keeps its default row fields.
    if (const std::optional<DataRow> last = lastStoredPlay(db)) {
        step.lastRowid = last->toInt("r").value_or(0);
        // A value that is absent or not an integer is recorded as 0, which keeps one number per
        // column in the order of rowColumns().
        for (const std::string& c : journal::rowColumns())
            step.lastRow.push_back(last->toInt(c).value_or(0));
    }
    step.keys[keys::kStreakDays] = "0";
    // The last play's day goes too: a play later today starts a new streak of 1.
    step.keys[keys::kLastPlayDate] = "";
    // Built from the finished step, so further keys have to be added above this line.
    journal::Marker marker(step);
    deleteAllRecords(db, master);
    prefs::apply(step.keys);
    marker.end();
    deletedPanel.setActive(true);
}

void SettingsDirector::cancelDelete() { deleteConfirmPanel.setActive(false); }

void SettingsDirector::closeDeletedNotice() { deletedPanel.setActive(false); }

void SettingsDirector::back() { flow::leave(scenes::kSettings, "back"); }

void SettingsDirector::setButtonImage(const std::string& button, const std::string& image) {
    find(button).setImage(image);
}

bool SettingsDirector::flip(bool& on, const char* button, const char* key) {
    // The reference is the session's own field, so the other screens that read the session see the
    // change without a copy back.
    on = !on;
    setButtonImage(button, on ? kOnImage : kOffImage);
    prefs::setString(key, switchText(on));
    return on;
}

namespace {

void setupSettingsScene(Scene& s) {
    auto& d = s.root().addComponent<SettingsDirector>();
    s.handle("onToggleSound", [&d] { d.toggleSound(); });
    s.handle("onToggleComboPopup", [&d] { d.toggleComboPopup(); });
    s.handle("onToggleOkCounter", [&d] { d.toggleOkCounter(); });
    s.handle("onToggleQuestionCounter", [&d] { d.toggleQuestionCounter(); });
    // This button only opens the question; the delete itself hangs on onConfirmDelete below.
    s.handle("onDeleteAll", [&d] { d.showDeleteConfirm(); });
    s.handle("onConfirmDelete", [&d] { d.deleteAll(); });
    s.handle("onCancelDelete", [&d] { d.cancelDelete(); });
    s.handle("onCloseDeletedNotice", [&d] { d.closeDeletedNotice(); });
    s.handle("onBack", [&d] { d.back(); });
}
NB_REGISTER_SCENE(scenes::kSettings, setupSettingsScene);

}  // namespace

}  // namespace nb
