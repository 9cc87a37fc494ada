/*
 * Holds the advertisement SDK in use and supplies the offline one as the default. The holder is a
 * static inside current(), which sdk() and hasAdNetwork() read and install() swaps. An offline
 * advertisement answers loadAd() and show() with a failure event posted to the Qt event loop.
 */
#include "platform/ads.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/engine.h"

namespace nb::ads {

namespace {

class OfflineRewardedAd : public RewardedAd, public std::enable_shared_from_this<OfflineRewardedAd> {
public:
    explicit OfflineRewardedAd(std::string id) : RewardedAd(std::move(id)) {}

    void loadAd(const AdRequest&) override {
        // The answer comes later, as a real network's would; an advertisement dropped in
        // the meantime hears nothing.
        std::weak_ptr<OfflineRewardedAd> self = weak_from_this();
        // A zero delay still waits for the event loop, so a subscriber added right after loadAd()
        // returns hears the failure too.
        QTimer::singleShot(0, QCoreApplication::instance(), [self] {
            if (auto ad = self.lock()) ad->onAdFailedToLoad.raise(*ad, {kOfflineLoadError});
        });
    }
    bool isLoaded() override { return false; }
    void show() override {
        std::weak_ptr<OfflineRewardedAd> self = weak_from_this();
        QTimer::singleShot(0, QCoreApplication::instance(), [self] {
            if (auto ad = self.lock()) ad->onAdFailedToShow.raise(*ad, {"no advertisement is loaded"});
        });
    }
};

class OfflineSdk : public AdsSdk {
public:
    void initialize(std::function<void(const InitializationStatus&)> done) override {
        if (done) raiseGuarded([&] { done(InitializationStatus{}); });
    }
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override {
        // Shared ownership is required: without it weak_from_this() would be empty and the posted
        // events would never be raised.
        return std::make_shared<OfflineRewardedAd>(adUnitId);
    }
    bool hasAdNetwork() const override { return false; }
};

std::shared_ptr<AdsSdk>& current() {
    static std::shared_ptr<AdsSdk> s = makeOfflineSdk();
    return s;
}

}  // namespace

// The reference does not keep the SDK alive; after install() it is valid only if someone holds the
// returned old pointer.
AdsSdk& sdk() { return *current(); }

bool hasAdNetwork() { return current()->hasAdNetwork(); }

std::shared_ptr<AdsSdk> install(std::shared_ptr<AdsSdk> s) {
    auto old = current();
    // Null brings back a new offline SDK, so current() always holds one and sdk() can dereference
    // it unchecked.
    current() = s ? std::move(s) : makeOfflineSdk();
    return old;
}

std::shared_ptr<AdsSdk> makeOfflineSdk() { return std::make_shared<OfflineSdk>(); }

void raiseGuarded(const std::function<void()>& fn) { Engine::instance().guard("ad event", fn); }

}  // namespace nb::ads
