#pragma once
// A scripted rewarded-video SDK: the test decides when and in which order each advertisement
// answers loaded, fails to load, opens, fails to show, earns the reward or closes.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace nbtest {

class FakeRewardedAd : public nb::ads::RewardedAd {
public:
    explicit FakeRewardedAd(std::string id) : RewardedAd(std::move(id)) {}

    void loadAd(const nb::ads::AdRequest&) override { ++loadCount; }
    // Scripted answers first, then whether the ad has loaded.
    bool isLoaded() override;
    void show() override { ++showCount; }

    // The SDK's side.
    void answerLoaded();
    void failToLoad(const std::string& message);
    void open();
    void failToShow(const std::string& message);
    void earnReward(const std::string& type = "coins", double amount = 1);
    void close();

    int loadCount = 0;
    int showCount = 0;
    int isLoadedCount = 0;
    bool loaded = false;
    std::deque<bool> isLoadedScript;
};

class FakeAds : public nb::ads::AdsSdk {
public:
    void initialize(std::function<void(const nb::ads::InitializationStatus&)> done) override;
    std::shared_ptr<nb::ads::RewardedAd> createRewardedAd(const std::string& adUnitId) override;
    // A phone's network: the gate and the texts about advertisements are there.
    bool hasAdNetwork() const override { return true; }

    FakeRewardedAd& latest() { return *created.back(); }
    // Every advertisement created, the dropped ones too (their events may still come).
    std::vector<std::shared_ptr<FakeRewardedAd>> created;
    int initializeCount = 0;
    // Each isLoaded of a new advertisement answers this first (for the next ad only).
    std::deque<bool> nextIsLoadedScript;
};

// Installs a FakeAds for its lifetime and puts the previous SDK back.
class FakeAdsScope {
public:
    FakeAdsScope();
    ~FakeAdsScope();
    FakeAds& ads() { return *fake_; }

private:
    std::shared_ptr<FakeAds> fake_;
    std::shared_ptr<nb::ads::AdsSdk> previous_;
};

}  // namespace nbtest
