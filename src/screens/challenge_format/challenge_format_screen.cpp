/*
 * Each choice stores its format in the session and then leaves with the name of its action; a
 * refused sound choice only raises messageShown, which stays up until closeMessage lowers it.
 */
#include "screens/challenge_format/challenge_format_screen.h"

#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

void ChallengeFormatScreen::chooseNumber() {
    act("chooseNumber", [] {
        session.format = PlayFormat::Number;
        flow::leave(scenes::kChallengeFormat, "chooseNumber");
    });
}

void ChallengeFormatScreen::chooseSound() {
    act("chooseSound", [this] {
        // A switch never stored does not refuse the sound format.
        if (prefs::getString(keys::kSoundSwitch) == kSwitchOff) {
            // Returning here skips both lines below, so the session keeps the format it had and
            // the scene stays open.
            showMessage(true);
            return;
        }
        session.format = PlayFormat::Sound;
        flow::leave(scenes::kChallengeFormat, "chooseSound");
    });
}

void ChallengeFormatScreen::closeMessage() {
    act("closeMessage", [this] { showMessage(false); });
}

void ChallengeFormatScreen::back() {
    act("back", [] { flow::leave(scenes::kChallengeFormat, "back"); });
}

void ChallengeFormatScreen::showMessage(bool shown) {
    messageShown_ = shown;
    emit messageShownChanged();
}

NB_REGISTER_SCREEN(scenes::kChallengeFormat, ChallengeFormatScreen);

}  // namespace nb
