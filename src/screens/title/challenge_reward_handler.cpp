/*
 * Turns an earned reward into a challenge entry by storing the free-entry switch, preparing the
 * session and then leaving the current scene; a failed load is only logged.
 */
#include "screens/title/challenge_reward_handler.h"

#include "platform/memtable.h"
#include "platform/services.h"
#include "state/pref_keys.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

ChallengeRewardHandler::ChallengeRewardHandler() : creationDay(clock::today().toYmd()) {}

void ChallengeRewardHandler::onUserEarnedReward(const ads::Reward&) {
    prefs::setString(keys::kFreeChallengeEntry, kSwitchOn);
    // A creation day that does not parse is stored as 0.
    session.playDate = parseInt32(creationDay).value_or(0);
    session.flow = Flow::Challenge;
    flow::leave(flow::kAnyScene, "onUserEarnedReward");
}

void ChallengeRewardHandler::onAdFailedToLoad(const std::string& reason) {
    log::write("ad failed to load: " + reason);
}

}  // namespace nb
