#pragma once
// A reward handler that a screen's set-up can bind to the events of a rewarded placement:
// a reward grants a challenge entry. No screen carries it today; the title screen's gate
// works without it.

#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace nb {

// A reward handler a screen can carry: grants a challenge entry on the reward.
class ChallengeRewardHandler : public Component {
public:
    ChallengeRewardHandler();
    void OnUserEarnedReward(const ads::Reward& reward);
    void OnAdFailedToLoad(const std::string& reason);

    std::string str_ymd;  // the day the handler was made, not the day of the reward
};

}  // namespace nb
