#pragma once
// The title screen ("TitleScene"): play-time figures, the streak, the daily renewal of the
// challenge entry, the four switches, the menu buttons, the two explanation panels, and the
// daily gate with its rewarded advertisement (where the platform has an ad network; without
// one a further challenge the same day is granted at once).

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/screen_model.h"

namespace nb {

class TitleScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString todayPlayTime READ todayPlayTime NOTIFY playTimesChanged)
    Q_PROPERTY(QString totalPlayTime READ totalPlayTime NOTIFY playTimesChanged)
    Q_PROPERTY(QString averagePlayTime READ averagePlayTime NOTIFY playTimesChanged)
    // The same figures as a label and a value each, for the card that sets them in columns.
    Q_PROPERTY(QStringList playTimeLabels READ playTimeLabels CONSTANT)
    Q_PROPERTY(QStringList playTimeValues READ playTimeValues NOTIFY playTimesChanged)
    Q_PROPERTY(QString streak READ streak NOTIFY streakChanged)
    Q_PROPERTY(bool trainingHelpShown READ trainingHelpShown NOTIFY panelsChanged)
    Q_PROPERTY(bool challengeHelpShown READ challengeHelpShown NOTIFY panelsChanged)
    Q_PROPERTY(bool gateShown READ gateShown NOTIFY panelsChanged)
    // A panel's texts are set when it first opens.
    Q_PROPERTY(QString trainingHelpTitle READ trainingHelpTitle NOTIFY panelsChanged)
    Q_PROPERTY(QString trainingHelpText READ trainingHelpText NOTIFY panelsChanged)
    Q_PROPERTY(QString challengeHelpTitle READ challengeHelpTitle NOTIFY panelsChanged)
    Q_PROPERTY(QString challengeHelpText READ challengeHelpText NOTIFY panelsChanged)
    Q_PROPERTY(QString gateMessage READ gateMessage NOTIFY panelsChanged)
    // Whether the platform shows advertisements at all: without, no text speaks of them.
    Q_PROPERTY(bool adNetwork READ adNetwork CONSTANT)
public:
    TitleScreen();
    ~TitleScreen() override;

    void start() override;

    Q_INVOKABLE void openTraining();
    Q_INVOKABLE void showTrainingHelp();
    Q_INVOKABLE void closeTrainingHelp();
    Q_INVOKABLE void showChallengeHelp();
    Q_INVOKABLE void closeChallengeHelp();
    Q_INVOKABLE void openTotals();
    Q_INVOKABLE void openSettings();
    // The daily gate.
    Q_INVOKABLE void openChallenge();
    Q_INVOKABLE void watchAd();
    Q_INVOKABLE void cancelGate();

    static constexpr const char* kTodayPlayTimeLabel = QT_TRANSLATE_NOOP("TitleScene", "Today Play Time     ");
    static constexpr const char* kTotalPlayTimeLabel = QT_TRANSLATE_NOOP("TitleScene", "Total Play Time       ");
    static constexpr const char* kAveragePlayTimeLabel = QT_TRANSLATE_NOOP("TitleScene", "Average Play Time  ");

    QString todayPlayTime() const { return todayPlayTime_; }
    QString totalPlayTime() const { return totalPlayTime_; }
    QString averagePlayTime() const { return averagePlayTime_; }
    QStringList playTimeLabels() const { return playTimeLabels_; }
    QStringList playTimeValues() const { return playTimeValues_; }
    QString streak() const { return streak_; }
    bool trainingHelpShown() const { return trainingHelpShown_; }
    bool challengeHelpShown() const { return challengeHelpShown_; }
    bool gateShown() const { return gateShown_; }
    QString trainingHelpTitle() const { return trainingHelpTitle_; }
    QString trainingHelpText() const { return trainingHelpText_; }
    QString challengeHelpTitle() const { return challengeHelpTitle_; }
    QString challengeHelpText() const { return challengeHelpText_; }
    QString gateMessage() const { return gateMessage_; }
    bool adNetwork() const { return adNetwork_; }

signals:
    void playTimesChanged();
    void streakChanged();
    void panelsChanged();

private:
    void showPlayTimes(const std::string& today);
    void renewStreak();
    void renewDailyEntry(const std::string& today);
    void loadSwitches();
    void grantEntry();
    void setPanels(bool trainingHelp, bool challengeHelp, bool gate);

    void createAndLoadRewardedAd();
    void handleRewardedAdLoaded(ads::RewardedAd& sender, const ads::NoArgs& args);
    void handleRewardedAdFailedToLoad(ads::RewardedAd& sender, const ads::AdError& error);
    void handleRewardedAdOpening(ads::RewardedAd& sender, const ads::NoArgs& args);
    void handleRewardedAdFailedToShow(ads::RewardedAd& sender, const ads::AdError& error);
    void handleUserEarnedReward(ads::RewardedAd& sender, const ads::Reward& reward);
    void handleRewardedAdClosed(ads::RewardedAd& sender, const ads::NoArgs& args);

    QString todayPlayTime_, totalPlayTime_, averagePlayTime_, streak_;
    QStringList playTimeLabels_, playTimeValues_{QString(), QString(), QString()};
    const bool adNetwork_;
    bool trainingHelpShown_ = false, challengeHelpShown_ = false, gateShown_ = false;
    QString trainingHelpTitle_, trainingHelpText_, challengeHelpTitle_, challengeHelpText_, gateMessage_;

    std::shared_ptr<ads::RewardedAd> rewardedAd_;
    // Advertisement events may come after the screen is gone; they then do nothing.
    std::shared_ptr<TitleScreen*> alive_;
};

}  // namespace nb
