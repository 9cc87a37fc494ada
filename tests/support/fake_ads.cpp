#include "fake_ads.h"

namespace nbtest {

bool FakeRewardedAd::IsLoaded() {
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
    OnAdLoaded.raise(*this, {});
}
void FakeRewardedAd::failToLoad(const std::string& message) {
    loaded = false;
    OnAdFailedToLoad.raise(*this, {message});
}
void FakeRewardedAd::open() { OnAdOpening.raise(*this, {}); }
void FakeRewardedAd::failToShow(const std::string& message) { OnAdFailedToShow.raise(*this, {message}); }
void FakeRewardedAd::earnReward(const std::string& type, double amount) {
    OnUserEarnedReward.raise(*this, {type, amount});
}
void FakeRewardedAd::close() {
    loaded = false;  // a shown advertisement is used up
    OnAdClosed.raise(*this, {});
}

void FakeAds::Initialize(std::function<void(const nb::ads::InitializationStatus&)> done) {
    ++initializeCount;
    if (done) done({});
}

std::shared_ptr<nb::ads::RewardedAd> FakeAds::CreateRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<FakeRewardedAd>(adUnitId);
    ad->isLoadedScript = std::move(nextIsLoadedScript);
    nextIsLoadedScript.clear();
    created.push_back(ad);
    return ad;
}

FakeAdsScope::FakeAdsScope() : fake_(std::make_shared<FakeAds>()) {
    previous_ = nb::ads::install(fake_);
}
FakeAdsScope::~FakeAdsScope() { nb::ads::install(previous_); }

}  // namespace nbtest
