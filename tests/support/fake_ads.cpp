/*
 * Plays the SDK's side of rewarded advertisements: the loaded flag changes before the matching
 * event is raised, so a handler that asks isLoaded() from within the event gets the new answer,
 * unless scripted answers are still queued.
 */
#include "fake_ads.h"

namespace nbtest {

bool FakeRewardedAd::isLoaded() {
    ++isLoadedCount;
    if (!isLoadedScript.empty()) {
        bool v = isLoadedScript.front();
        isLoadedScript.pop_front();
        return v;
    }
    return loaded;
}

void FakeRewardedAd::answerLoaded() {
    loaded = true;
    onAdLoaded.raise(*this, {});
}
void FakeRewardedAd::failToLoad(const std::string& message) {
    loaded = false;
    onAdFailedToLoad.raise(*this, {message});
}
void FakeRewardedAd::open() { onAdOpening.raise(*this, {}); }
void FakeRewardedAd::failToShow(const std::string& message) { onAdFailedToShow.raise(*this, {message}); }
void FakeRewardedAd::earnReward(const std::string& type, double amount) {
    onUserEarnedReward.raise(*this, {type, amount});
}
void FakeRewardedAd::close() {
    loaded = false;  // a shown advertisement is used up
    onAdClosed.raise(*this, {});
}

void FakeAds::initialize(std::function<void(const nb::ads::InitializationStatus&)> done) {
    ++initializeCount;
    if (done) done({});
}

std::shared_ptr<nb::ads::RewardedAd> FakeAds::createRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<FakeRewardedAd>(adUnitId);
    // A moved-from deque is valid but not surely empty; the clear that follows keeps a second
    // advertisement from inheriting this script.
    ad->isLoadedScript = std::move(nextIsLoadedScript);
    nextIsLoadedScript.clear();
    created.push_back(ad);
    return ad;
}

// Nested scopes must end in reverse order, since each puts back the SDK it found.
FakeAdsScope::FakeAdsScope() : fake_(std::make_shared<FakeAds>()) {
    previous_ = nb::ads::install(fake_);
}
FakeAdsScope::~FakeAdsScope() { nb::ads::install(previous_); }

}  // namespace nbtest
