#pragma once
// The title screen: play-time figures, the streak, the daily renewal of the challenge entry,
// the four switches, the menu buttons, and the daily gate with its rewarded advertisement.

#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace nb {

class TitleDirector : public Component {
public:
    TitleDirector();
    ~TitleDirector() override;

    void start() override;
    void update(float dt) override;

    // Advances the blink by the frame and returns `color` at its new alpha.
    Color blinkColor(Color color);

    void openTraining();
    void showTrainingHelp();
    void closeTrainingHelp();
    void showChallengeHelp();
    void closeChallengeHelp();
    void openTotals();
    void openSettings();

    // The daily gate.
    void openChallenge();
    void watchAd();
    void cancelGate();
    void createAndLoadRewardedAd();
    void handleRewardedAdLoaded(ads::RewardedAd& sender, const ads::NoArgs& args);
    void handleRewardedAdFailedToLoad(ads::RewardedAd& sender, const ads::AdError& error);
    void handleRewardedAdOpening(ads::RewardedAd& sender, const ads::NoArgs& args);
    void handleRewardedAdFailedToShow(ads::RewardedAd& sender, const ads::AdError& error);
    void handleUserEarnedReward(ads::RewardedAd& sender, const ads::Reward& reward);
    void handleRewardedAdClosed(ads::RewardedAd& sender, const ads::NoArgs& args);

    static constexpr const char* kTodayPlayTimeLabel = QT_TRANSLATE_NOOP("TitleScene", "Today Play Time     ");
    static constexpr const char* kTotalPlayTimeLabel = QT_TRANSLATE_NOOP("TitleScene", "Total Play Time       ");
    static constexpr const char* kAveragePlayTimeLabel = QT_TRANSLATE_NOOP("TitleScene", "Average Play Time  ");

    int32_t todayPlaySeconds = 0;
    int32_t totalPlaySeconds = 0;
    float blinkSpeed = 1.0f;
    float blinkPhase = 0.0f;

    std::string dailyEntry;  // the stored entry switch as last read
    std::string grantDay;    // yyyymmdd of the last entry granted here
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    std::string adUnitId;

private:
    void showPlayTimes(const std::string& today);
    void renewStreak();
    void renewDailyEntry(const std::string& today);
    void loadSwitches();
    void grantEntry();

    Node todayPlayTimeText_, totalPlayTimeText_, averagePlayTimeText_, streakText_;
    Node gatePanel_, trainingHelpPanel_, challengeHelpPanel_;
    Node trainingHelpTitleText_, trainingHelpText_, challengeHelpTitleText_, challengeHelpText_,
        gateMessageText_;
    float lastDt_ = 0.0f;  // the frame's seconds, for blinkColor
    // Advertisement events may come after the screen is gone; they then do nothing.
    std::shared_ptr<TitleDirector*> alive_;
};

}  // namespace nb
