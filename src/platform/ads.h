#pragma once
// Rewarded video advertisements, shaped like a mobile rewarded-video SDK: initialise, create
// an advertisement for an ad unit id, load it with a request, ask whether it is loaded, show
// it, and six events. Events arrive on the main thread between frames; each subscriber runs
// as one engine operation.
//
// The shipped SDK has no ad network: every load fails with a clear message on the next pass
// of the event loop, and it says so (hasAdNetwork), so the game neither speaks of
// advertisements nor asks for one and grants its entries at once. A phone's SDK and the
// tests' scripted one (tests/support/fake_ads.h) have a network.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nb::ads {

class RewardedAd;

struct NoArgs {};  // what loaded, opening and closed carry
struct AdError {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};
struct InitializationStatus {};
struct AdRequest {};  // the SDK's defaults; no option is ever set

// A multicast event: subscribers are called in the order they were added.
template <class Args>
class AdEvent {
public:
    using Fn = std::function<void(RewardedAd& sender, const Args& args)>;
    AdEvent& operator+=(Fn fn) {
        subscribers_.push_back(std::move(fn));
        return *this;
    }
    size_t subscriberCount() const { return subscribers_.size(); }
    void raise(RewardedAd& sender, const Args& args) const;

private:
    std::vector<Fn> subscribers_;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    const std::string& adUnitId() const { return adUnitId_; }

    // Loading runs in the background; its outcome is onAdLoaded or onAdFailedToLoad.
    virtual void loadAd(const AdRequest& request) = 0;
    // Answered at once.
    virtual bool isLoaded() = 0;
    // The outcome arrives as onAdOpening, onUserEarnedReward, onAdClosed or onAdFailedToShow.
    virtual void show() = 0;

    AdEvent<NoArgs> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<NoArgs> onAdOpening;
    AdEvent<AdError> onAdFailedToShow;
    AdEvent<Reward> onUserEarnedReward;
    AdEvent<NoArgs> onAdClosed;

protected:
    explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

private:
    std::string adUnitId_;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    // Repeated calls are accepted; `done` runs once the SDK is ready.
    virtual void initialize(std::function<void(const InitializationStatus&)> done) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    // Whether this platform can show advertisements at all (not whether one is loaded now).
    virtual bool hasAdNetwork() const = 0;
};

// The SDK the game uses; the shipped one unless another was installed.
AdsSdk& sdk();
// Whether the SDK in use has an ad network: where it has none, no text speaks of ads.
bool hasAdNetwork();
// Installs an SDK and returns the one it replaces (tests put it back afterwards).
std::shared_ptr<AdsSdk> install(std::shared_ptr<AdsSdk> sdk);

// The shipped SDK without an ad network.
std::shared_ptr<AdsSdk> makeOfflineSdk();
inline constexpr const char* kOfflineLoadError = "no ad network in this build";

// Runs fn as one engine operation; SDK implementations raise events through it.
void raiseGuarded(const std::function<void()>& fn);

template <class Args>
void AdEvent<Args>::raise(RewardedAd& sender, const Args& args) const {
    auto copy = subscribers_;  // a subscriber may subscribe more
    for (auto& fn : copy) raiseGuarded([&] { fn(sender, args); });
}

}  // namespace nb::ads
