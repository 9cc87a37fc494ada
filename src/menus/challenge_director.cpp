/*
 * Stores the number or sound format in a global and loads the level scene, or shows a panel
 * instead when sound is chosen while its stored switch is off.
 */
#include "menus/challenge_director.h"

#include "platform/services.h"
#include "state/fade_manager.h"
#include "state/global.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

void ChallengeDirector::start() {
    GO_BackGroundPanel = find("BackGroundPanel");
    // Hidden here so that it first appears when seBtn refuses the sound format.
    GO_BackGroundPanel.setActive(false);
    GO_release_panel = GO_BackGroundPanel.child(0);
}

void ChallengeDirector::numBtn() {
    global::int_gamefomat = global::CNT_GAMEFOMAT_NUM;
    loadSceneDirect(scenes::CLevScene);
}

void ChallengeDirector::seBtn() {
    // A switch never stored does not refuse the sound format.
    if (prefs::getString(keys::sebgm_flg) == global::FLG_OFF) {
        // Returning early leaves int_gamefomat as it was and loads no scene.
        GO_BackGroundPanel.setActive(true);
        return;
    }
    global::int_gamefomat = global::CNT_GAMEFOMAT_SE;
    loadSceneDirect(scenes::CLevScene);
}

void ChallengeDirector::ok_panel_btn() { GO_BackGroundPanel.setActive(false); }

void ChallengeDirector::Back() { loadSceneDirect(scenes::TitleScene); }

namespace {

void setupChallengeScene(Scene& s) {
    // The handlers hold this component by reference, so it must live as long as they can be
    // called.
    auto& d = s.root().addComponent<ChallengeDirector>();
    s.handle("numBtn", [&d] { d.numBtn(); });
    s.handle("seBtn", [&d] { d.seBtn(); });
    s.handle("ok_panel_btn", [&d] { d.ok_panel_btn(); });
    s.handle("Back", [&d] { d.Back(); });
}
NB_REGISTER_SCENE(scenes::ChallengeScene, setupChallengeScene);

}  // namespace

}  // namespace nb
