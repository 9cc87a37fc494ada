#include "records/settings_director.h"

#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

namespace {
constexpr const char* kSeBgmBtn = "SeBgmBtn";
constexpr const char* kComboDisBtn = "ComboDisBtn";
constexpr const char* kOkDispBtn = "OkDispBtn";
constexpr const char* kQuizDispBtn = "QuizDispBtn";
}  // namespace

void SettingsDirector::start() {
    GO_BackGroundPanel = find("BackGroundPanel");
    GO_BackGroundPanel2 = find("BackGroundPanel2");
    GO_BackGroundPanel.setActive(false);

    const auto face = [this](bool on) { return on ? T2D_on : T2D_off; };
    chage_button_image(kSeBgmBtn, face(session.switches.sound));
    chage_button_image(kComboDisBtn, face(session.switches.comboPopup));
    chage_button_image(kOkDispBtn, face(session.switches.okCounter));
    chage_button_image(kQuizDispBtn, face(session.switches.questionCounter));
}

void SettingsDirector::se_bgn_btn() {
    const bool on = flip(session.switches.sound, kSeBgmBtn, keys::sebgm_flg);
    audio::setMasterVolume(on ? 1.0f : 0.0f);
}

void SettingsDirector::combo_dis_btn() { flip(session.switches.comboPopup, kComboDisBtn, keys::combo_flg); }

void SettingsDirector::ok_disp_btn() { flip(session.switches.okCounter, kOkDispBtn, keys::ok_disp_flg); }

void SettingsDirector::quiz_disp_btn() {
    flip(session.switches.questionCounter, kQuizDispBtn, keys::quiz_disp_flg);
}

void SettingsDirector::delete_all_btn() { GO_BackGroundPanel.setActive(true); }

void SettingsDirector::delete_ok_btn() {
    GO_BackGroundPanel.setActive(false);
    SqliteDatabase db("nback.db");
    SqliteDatabase master("nBackMaster.db");
    // In this order and without a transaction: a failure stops the rest and hides the
    // notice, so the player never reads "deleted" after a delete that did not happen.
    db.executeQuery("delete from score");
    prefs::setInt(keys::PlayCnt, 0);
    master.executeQuery("update challenge_master set CLEAR = 0");
    master.executeQuery("update release_master set RELEASE = 0 where LEVEL <> 0");
    GO_BackGroundPanel2.setActive(true);
}

void SettingsDirector::cancel_btn() { GO_BackGroundPanel.setActive(false); }

void SettingsDirector::continue_ok_btn() { GO_BackGroundPanel2.setActive(false); }

void SettingsDirector::Back() { loadSceneDirect(scenes::kTitle); }

void SettingsDirector::chage_button_image(const std::string& btn_obj, const std::string& T2D_image) {
    find(btn_obj).setImage(T2D_image);
}

bool SettingsDirector::flip(bool& on, const char* button, const char* key) {
    on = !on;
    chage_button_image(button, on ? T2D_on : T2D_off);
    prefs::setString(key, switchText(on));
    return on;
}

namespace {

void setupSettingScene(Scene& s) {
    auto& d = s.root().addComponent<SettingsDirector>();
    s.handle("se_bgn_btn", [&d] { d.se_bgn_btn(); });
    s.handle("combo_dis_btn", [&d] { d.combo_dis_btn(); });
    s.handle("ok_disp_btn", [&d] { d.ok_disp_btn(); });
    s.handle("quiz_disp_btn", [&d] { d.quiz_disp_btn(); });
    s.handle("delete_all_btn", [&d] { d.delete_all_btn(); });
    s.handle("delete_ok_btn", [&d] { d.delete_ok_btn(); });
    s.handle("cancel_btn", [&d] { d.cancel_btn(); });
    s.handle("continue_ok_btn", [&d] { d.continue_ok_btn(); });
    s.handle("Back", [&d] { d.Back(); });
}
NB_REGISTER_SCENE("SettingsScene", setupSettingScene);

}  // namespace

}  // namespace nb
