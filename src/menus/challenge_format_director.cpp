#include "menus/challenge_format_director.h"

#include "platform/services.h"
#include "state/fade_manager.h"
#include "state/session.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

void ChallengeFormatDirector::start() {
    GO_BackGroundPanel = find("BackGroundPanel");
    GO_BackGroundPanel.setActive(false);
    GO_release_panel = GO_BackGroundPanel.child(0);
}

void ChallengeFormatDirector::numBtn() {
    session.format = PlayFormat::Number;
    loadSceneDirect(scenes::kChallengeLevels);
}

void ChallengeFormatDirector::seBtn() {
    // A switch never stored does not refuse the sound format.
    if (prefs::getString(keys::sebgm_flg) == kSwitchOff) {
        GO_BackGroundPanel.setActive(true);
        return;
    }
    session.format = PlayFormat::Sound;
    loadSceneDirect(scenes::kChallengeLevels);
}

void ChallengeFormatDirector::ok_panel_btn() { GO_BackGroundPanel.setActive(false); }

void ChallengeFormatDirector::Back() { loadSceneDirect(scenes::kTitle); }

namespace {

void setupChallengeScene(Scene& s) {
    auto& d = s.root().addComponent<ChallengeFormatDirector>();
    s.handle("numBtn", [&d] { d.numBtn(); });
    s.handle("seBtn", [&d] { d.seBtn(); });
    s.handle("ok_panel_btn", [&d] { d.ok_panel_btn(); });
    s.handle("Back", [&d] { d.Back(); });
}
NB_REGISTER_SCENE(scenes::kChallengeFormat, setupChallengeScene);

}  // namespace

}  // namespace nb
