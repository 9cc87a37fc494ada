/*
 * Runs a screen with four on/off switches and a deletion of the stored records that passes through
 * two panels. The scene setup ties button names to one component; start() paints the switches from
 * global flag strings, and a later press goes through flip(), which changes flag, picture and
 * stored preference together. The deletion opens the first panel, runs when that is confirmed and
 * ends by showing the second. start() has to come first, since it finds the panels the other
 * methods show and hide.
 */
#include "records/setting_director.h"

#include "platform/services.h"
#include "records/sqlite_database.h"
#include "state/fade_manager.h"
#include "state/global.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

namespace {
constexpr const char* kSeBgmBtn = "SeBgmBtn";
constexpr const char* kComboDisBtn = "ComboDisBtn";
constexpr const char* kOkDispBtn = "OkDispBtn";
constexpr const char* kQuizDispBtn = "QuizDispBtn";
}  // namespace

void SettingDirector::start() {
    GO_BackGroundPanel = find("BackGroundPanel");
    GO_BackGroundPanel2 = find("BackGroundPanel2");
    GO_BackGroundPanel.setActive(false);

    // A flag text other than FLG_ON shows the off picture, the same reading flip() uses for the
    // state before a press.
    const auto face = [this](const std::string& flag) {
        return flag == global::FLG_ON ? T2D_on : T2D_off;
    };
    chage_button_image(kSeBgmBtn, face(global::str_sebgm_flg));
    chage_button_image(kComboDisBtn, face(global::str_combo_flg));
    chage_button_image(kOkDispBtn, face(global::str_ok_disp_flg));
    chage_button_image(kQuizDispBtn, face(global::str_quiz_disp_flg));
}

void SettingDirector::se_bgn_btn() {
    const bool on = flip(global::str_sebgm_flg, kSeBgmBtn, keys::sebgm_flg);
    // The volume follows the new state that flip() returns, so the press is heard at once.
    audio::setMasterVolume(on ? 1.0f : 0.0f);
}

void SettingDirector::combo_dis_btn() { flip(global::str_combo_flg, kComboDisBtn, keys::combo_flg); }

void SettingDirector::ok_disp_btn() { flip(global::str_ok_disp_flg, kOkDispBtn, keys::ok_disp_flg); }

void SettingDirector::quiz_disp_btn() {
    flip(global::str_quiz_disp_flg, kQuizDispBtn, keys::quiz_disp_flg);
}

void SettingDirector::delete_all_btn() { GO_BackGroundPanel.setActive(true); }

void SettingDirector::delete_ok_btn() {
    GO_BackGroundPanel.setActive(false);
    SqliteDatabase db("nback.db");
    SqliteDatabase master("nBackMaster.db");
    // In this order and without a transaction: a failure stops the rest and hides the
    // notice, so the player never reads "deleted" after a delete that did not happen.
    db.ExecuteQuery("delete from score");
    prefs::setInt(keys::PlayCnt, 0);
    master.ExecuteQuery("update challenge_master set CLEAR = 0");
    // Rows of LEVEL 0 keep their RELEASE value, so what is released there stays released after a
    // reset.
    master.ExecuteQuery("update release_master set RELEASE = 0 where LEVEL <> 0");
    GO_BackGroundPanel2.setActive(true);
}

void SettingDirector::cancel_btn() { GO_BackGroundPanel.setActive(false); }

void SettingDirector::continue_ok_btn() { GO_BackGroundPanel2.setActive(false); }

void SettingDirector::Back() { loadSceneDirect(scenes::TitleScene); }

void SettingDirector::chage_button_image(const std::string& btn_obj, const std::string& T2D_image) {
    find(btn_obj).setImage(T2D_image);
}

bool SettingDirector::flip(std::string& flag, const char* button, const char* key) {
    const bool on = flag != global::FLG_ON;
    std::string next = on ? global::FLG_ON : global::FLG_OFF;
    // The reference names the global flag itself, so after the swap the preference below is
    // written from the new text.
    flag.swap(next);
    chage_button_image(button, on ? T2D_on : T2D_off);
    prefs::setString(key, flag);
    return on;
}

namespace {

void setupSettingScene(Scene& s) {
    // The handlers keep a reference to this component, so it has to live on the root node for as
    // long as they can be called.
    auto& d = s.root().addComponent<SettingDirector>();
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
NB_REGISTER_SCENE("SettingScene", setupSettingScene);

}  // namespace

}  // namespace nb
