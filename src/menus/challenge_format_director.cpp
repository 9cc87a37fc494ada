/*
 * Writes the chosen format to the session and leaves through the scene flow by action name, so no
 * destination is fixed here; a sound choice with the switch stored as off opens a message panel
 * instead.
 */
#include "menus/challenge_format_director.h"

#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

void ChallengeFormatDirector::start() {
    messagePanel_ = find("messagePanel");
    messagePanel_.setActive(false);
    messageCard_ = messagePanel_.child(0);
}

void ChallengeFormatDirector::chooseNumber() {
    // Set before leaving, because ChallengeLevelsDirector::start reads session.format to pick its
    // levels.
    session.format = PlayFormat::Number;
    flow::leave(scenes::kChallengeFormat, "chooseNumber");
}

void ChallengeFormatDirector::chooseSound() {
    // A switch never stored does not refuse the sound format.
    if (prefs::getString(keys::kSoundSwitch) == kSwitchOff) {
        // The early return keeps the session's previous format and stays on this screen.
        messagePanel_.setActive(true);
        return;
    }
    session.format = PlayFormat::Sound;
    flow::leave(scenes::kChallengeFormat, "chooseSound");
}

void ChallengeFormatDirector::closeMessage() { messagePanel_.setActive(false); }

void ChallengeFormatDirector::back() { flow::leave(scenes::kChallengeFormat, "back"); }

namespace {

void setupChallengeFormatScene(Scene& s) {
    auto& d = s.root().addComponent<ChallengeFormatDirector>();
    // The lambdas capture the component by reference, so it must outlive these handlers.
    s.handle("onChooseNumber", [&d] { d.chooseNumber(); });
    s.handle("onChooseSound", [&d] { d.chooseSound(); });
    s.handle("onCloseMessage", [&d] { d.closeMessage(); });
    s.handle("onBack", [&d] { d.back(); });
}
NB_REGISTER_SCENE(scenes::kChallengeFormat, setupChallengeFormatScene);

}  // namespace

}  // namespace nb
