#pragma once
// The play screen ("PlayScene"): the countdown before the first trial, the trial cycle with
// its tiles, answer faces and judge marks, the OK and question counters, the combo popup, the
// stop panel that pauses or abandons the play, and the switch to the result screen with the
// hand-over of the play's counts.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "platform/screen_model.h"
#include "screens/play/effect_timers.h"
#include "screens/play/trial_cycle.h"
#include "state/play_counts.h"

namespace nb {

class Scene;

class PlayScreen : public nb::ScreenModel, private TrialCycle::Show {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString playInfo READ playInfo NOTIFY textsChanged)
    Q_PROPERTY(QString answerHint READ answerHint NOTIFY textsChanged)
    Q_PROPERTY(bool okCounterShown READ okCounterShown NOTIFY switchesChanged)
    Q_PROPERTY(bool questionCounterShown READ questionCounterShown NOTIFY switchesChanged)
    Q_PROPERTY(bool comboShown READ comboShown NOTIFY switchesChanged)
    Q_PROPERTY(QString correctCount READ correctCount NOTIFY countersChanged)
    Q_PROPERTY(QString questionProgress READ questionProgress NOTIFY countersChanged)
    Q_PROPERTY(bool countdownShown READ countdownShown NOTIFY countdownChanged)
    Q_PROPERTY(bool countdownOver READ countdownOver NOTIFY countdownChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
    Q_PROPERTY(QString comboText READ comboText NOTIFY comboChanged)
    Q_PROPERTY(double comboAlpha READ comboAlpha NOTIFY comboChanged)
    Q_PROPERTY(bool soundFormat READ soundFormat NOTIFY formatChanged)
    Q_PROPERTY(bool buttonsLive READ buttonsLive NOTIFY buttonsChanged)
    Q_PROPERTY(QStringList buttonFaces READ buttonFaces NOTIFY buttonsChanged)
    Q_PROPERTY(int wrongButton READ wrongButton NOTIFY buttonsChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY pausedChanged)
    Q_PROPERTY(nb::EffectList* effects READ effects CONSTANT)
public:
    // The answer buttons, as buttonFaces lists them.
    enum AnswerButton { PositionButton, NumberButton, SoundButton, BothButton, NeitherButton };
    Q_ENUM(AnswerButton)

    ~PlayScreen() override;
    void start() override;
    void frame(float dt) override;

    Q_INVOKABLE void answerPosition();
    Q_INVOKABLE void answerNumber();
    Q_INVOKABLE void answerSound();
    Q_INVOKABLE void answerBoth();
    Q_INVOKABLE void answerNeither();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void quit();
    Q_INVOKABLE void resume();

    // The trial clock and the rules of this play (tests and benchmarks read them).
    const TrialCycle& cycle() const { return cycle_; }

    QString playInfo() const { return playInfo_; }
    QString answerHint() const { return answerHint_; }
    bool okCounterShown() const { return okCounterShown_; }
    bool questionCounterShown() const { return questionCounterShown_; }
    bool comboShown() const { return comboShown_; }
    QString correctCount() const { return correctCount_; }
    QString questionProgress() const { return questionProgress_; }
    bool countdownShown() const { return countdownStarted_; }
    bool countdownOver() const { return trialsStarted_; }
    QString countdownText() const { return countdownText_; }
    QString comboText() const { return comboText_; }
    // Drawn as invisible once the fade has run below 0.
    double comboAlpha() const { return shownComboAlpha_ < 0 ? 0.0 : shownComboAlpha_; }
    bool soundFormat() const { return soundFormat_; }
    bool buttonsLive() const { return buttonsLive_; }
    QStringList buttonFaces() const;
    // The button pressed when the judge showed another as the answer; -1 for none.
    int wrongButton() const;
    bool paused() const { return paused_; }
    EffectList* effects() { return &effects_; }

signals:
    void textsChanged();
    void switchesChanged();
    void countersChanged();
    void countdownChanged();
    void comboChanged();
    void formatChanged();
    void buttonsChanged();
    void pausedChanged();
    // The layout plays the sounds.
    void countdownAsked();
    void stimulusAsked(int index);  // 0 ... 8
    void judgeSoundAsked(bool ok);

private:
    enum class Face { Idle, Selected, Ok, Ng };
    static constexpr float kCountdownDelay = 1.0f;  // from the screen's start to the first beep
    static constexpr float kComboFadePerFrame = 0.01f;
    static constexpr float kEndWait = 2.5f;  // from the last judge to the result screen

    void tileShown(const nback::Trial& trial) override;
    void judged(const nback::Judgement& judgement) override;
    void cycleEnded() override;

    void select(AnswerButton button, nback::Press press);
    void setFace(AnswerButton button, Face face);
    bool buttonShown(AnswerButton button) const;
    void showCounters();
    void showCountdownStep();
    void comboPopup();
    void setPaused(bool paused);
    void pauseOnLeave();
    void checkResources();

    TrialCycle cycle_;
    EffectList effects_;
    bool ready_ = false;  // start() went through; a play without its resources never runs
    bool soundFormat_ = false;
    std::array<Face, 5> faces_{};
    bool buttonsLive_ = false;

    QString playInfo_;
    QString answerHint_;
    bool okCounterShown_ = false;
    bool questionCounterShown_ = false;
    bool comboShown_ = false;
    QString correctCount_ = "0";
    QString questionProgress_ = "0/0";
    QString countdownText_;
    QString comboText_;

    float elapsed_ = 0;
    float comboAlpha_ = 1;
    float shownComboAlpha_ = 1;
    int32_t shownCombo_ = 0;  // the run the popup announced last
    float endWait_ = 0;
    bool countdownStarted_ = false;
    bool trialsStarted_ = false;

    bool leaving_ = false;
    bool paused_ = false;
    int inactiveHook_ = 0;
};

}  // namespace nb
