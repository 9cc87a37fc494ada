#pragma once
// A reward handler that a screen can bind to the events of a rewarded placement: a reward
// grants a challenge entry. No screen carries it today; the title screen's gate works without it.

#include <string>

#include "platform/ads.h"

namespace nb {

class ChallengeRewardHandler {
public:
    ChallengeRewardHandler();
    void onUserEarnedReward(const ads::Reward& reward);
    void onAdFailedToLoad(const std::string& reason);

    std::string creationDay;  // yyyymmdd the handler was made, not the day of the reward
};

}  // namespace nb
