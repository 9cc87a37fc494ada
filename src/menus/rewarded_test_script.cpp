/*
 * Turns an earned reward into a challenge entry by storing the flag, setting the play globals and
 * fading to the challenge scene; a failed load is only logged.
 */
#include "menus/rewarded_test_script.h"

#include "platform/memtable.h"
#include "platform/services.h"
#include "state/fade_manager.h"
#include "state/global.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace nb {

RewardedTestScript::RewardedTestScript() : str_ymd(clock::today().toYmd()) {}

void RewardedTestScript::OnUserEarnedReward(const ads::Reward&) {
    prefs::setString(keys::dairy_reward_flg, global::FLG_ON);
    // A date text that cannot be parsed gives 0.
    global::int_playdate = parseInt32(str_ymd).value_or(0);
    global::int_level_kbn = global::LEVEL_SEL_CHALLENGE;
    FadeManager::FadeOut(scenes::ChallengeScene);
}

void RewardedTestScript::OnAdFailedToLoad(const std::string& reason) {
    log::write("ad failed to load: " + reason);
}

}  // namespace nb
