#pragma once
// The result screen ("ResultScene"): the figures of the play just finished, which it stores
// once as it starts (the row, the streak, the settings and, after a challenge, the clear and
// the unlock), the stamps, the notices of an unlock and of the last level, and the way on.

#include <QString>
#include <cstdint>

#include "platform/screen_model.h"
#include "state/play_counts.h"

namespace nb {

class ResultScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString settingLine READ settingLine NOTIFY figuresChanged)
    Q_PROPERTY(QString playTime READ playTime NOTIFY figuresChanged)
    Q_PROPERTY(QString correctCount READ correctCount NOTIFY figuresChanged)
    Q_PROPERTY(QString correctRateText READ correctRateText NOTIFY figuresChanged)
    Q_PROPERTY(QString stimulusRateText READ stimulusRateText NOTIFY figuresChanged)
    Q_PROPERTY(QString positionRateText READ positionRateText NOTIFY figuresChanged)
    Q_PROPERTY(QString bestCombo READ bestCombo NOTIFY figuresChanged)
    Q_PROPERTY(bool numberFormat READ numberFormat NOTIFY figuresChanged)
    Q_PROPERTY(bool challenge READ challenge NOTIFY figuresChanged)
    Q_PROPERTY(QString okLine READ okLine NOTIFY figuresChanged)
    Q_PROPERTY(bool clearStampShown READ clearStampShown NOTIFY stampsChanged)
    Q_PROPERTY(bool perfectStampShown READ perfectStampShown NOTIFY stampsChanged)
    Q_PROPERTY(bool notSaved READ notSaved NOTIFY notSavedChanged)
    Q_PROPERTY(QString notSavedText READ notSavedText NOTIFY notSavedChanged)
    Q_PROPERTY(bool unlockShown READ unlockShown NOTIFY noticesChanged)
    Q_PROPERTY(QString unlockFormat READ unlockFormat NOTIFY noticesChanged)
    Q_PROPERTY(QString unlockN READ unlockN NOTIFY noticesChanged)
    Q_PROPERTY(bool allClearShown READ allClearShown NOTIFY noticesChanged)
    Q_PROPERTY(QString allClearText READ allClearText NOTIFY noticesChanged)
public:
    void start() override;
    void frame(float dt) override;

    Q_INVOKABLE void next();
    // One tap on either notice closes both.
    Q_INVOKABLE void closeNotices();

    // Stores the play, advances the streak, remembers the settings and, after a challenge,
    // carries out its progression. Runs at most once per handed-over play.
    void storePlay();

    // What the play screen handed over (zero counts when nothing was).
    const PlayCounts& counts() const { return counts_; }
    float correctRate() const { return correctRate_; }
    float stimulusRate() const { return stimulusRate_; }  // -1: no number or sound judgement
    float positionRate() const { return positionRate_; }  // -1: no position judgement

    QString settingLine() const { return settingLine_; }
    QString playTime() const { return playTime_; }
    QString correctCount() const { return correctCount_; }
    QString correctRateText() const { return correctRateText_; }
    QString stimulusRateText() const { return stimulusRateText_; }
    QString positionRateText() const { return positionRateText_; }
    QString bestCombo() const { return bestCombo_; }
    bool numberFormat() const { return numberFormat_; }
    bool challenge() const { return challenge_; }
    QString okLine() const { return okLine_; }
    bool clearStampShown() const { return clearStampShown_; }
    bool perfectStampShown() const { return perfectStampShown_; }
    bool notSaved() const { return notSaved_; }
    QString notSavedText() const { return notSavedText_; }
    bool unlockShown() const { return unlockShown_; }
    QString unlockFormat() const { return unlockFormat_; }
    QString unlockN() const { return unlockN_; }
    bool allClearShown() const { return allClearShown_; }
    QString allClearText() const { return allClearText_; }

signals:
    void figuresChanged();
    void stampsChanged();
    void notSavedChanged();
    void noticesChanged();

private:
    void showFigures();
    void advanceStreak();
    void rememberSettings();
    void useFreeEntry();  // a challenge play uses the day's free entry
    void challengeProgress();

    PlayCounts counts_;
    int32_t correctTenths_ = 0;
    float correctRate_ = 0;
    float stimulusRate_ = -1;
    float positionRate_ = -1;
    bool perfect_ = false;
    float perfectDelay_ = 1;  // seconds before the perfect stamp shows
    float elapsed_ = 0;
    bool stored_ = false;  // one store per hand-over, whatever calls it again

    QString settingLine_;
    QString playTime_ = "00:00:00";
    QString correctCount_ = "0 / 0";
    QString correctRateText_ = "(0.0%)";
    QString stimulusRateText_ = "- %";
    QString positionRateText_ = "- %";
    QString bestCombo_ = "0Combo";
    bool numberFormat_ = true;
    bool challenge_ = false;
    QString okLine_;
    bool clearStampShown_ = false;
    bool perfectStampShown_ = false;
    bool notSaved_ = false;
    QString notSavedText_;
    bool unlockShown_ = false;
    QString unlockFormat_;
    QString unlockN_;
    bool allClearShown_ = false;
    QString allClearText_;
};

}  // namespace nb
