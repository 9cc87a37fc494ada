#include "screens/play/play_screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app_state.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "state/play_handover.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The faces of each answer button, in the order of PlayScreen::AnswerButton: idle, selected,
// and after the judge when it was the right one, answered or not.
constexpr const char* kFaceImages[5] = {"POSI_BTN", "NUM_BTN", "SE_BTN", "ALL_BTN", "NO_BTN"};
constexpr const char* kFaceEndings[4] = {"", "_SEL", "_OK", "_NG"};
// Both in the sound format: the position's grid with the sound's mark, not the digits.
constexpr const char* kSoundBothFace = "ALL_SE_BTN";

constexpr const char* kDigitImages[9] = {"NUM_1", "NUM_2", "NUM_3", "NUM_4", "NUM_5",
                                         "NUM_6", "NUM_7", "NUM_8", "NUM_9"};
constexpr const char* kSoundTileImage = "SOUND_TILE";
constexpr const char* kOkMarkImage = "MARK_OK";
constexpr const char* kNgMarkImage = "MARK_NG";

// The sounds the layout's sound objects play.
std::string stimulusSoundResource(int32_t stimulus) { return "SE" + std::to_string(stimulus + 1); }

// The rules draw from the platform's random source, so seeded and scripted plays stay as
// they were.
class ServiceRandom : public nback::Random {
public:
    int32_t range(int32_t lo, int32_t hiExclusive) override {
        return random::range(lo, hiExclusive);
    }
};

// Set while a play's stop panel holds the clock: whatever screen comes next starts at
// normal speed.
bool g_clockHeld = false;
NB_REGISTER_VISIT_RESET([] {
    if (!g_clockHeld) return;
    g_clockHeld = false;
    Engine::instance().setTimeScale(1.0f);
});
}  // namespace

PlayScreen::~PlayScreen() {
    if (inactiveHook_) removeAppInactive(inactiveHook_);
}

void PlayScreen::start() {
    countdownStarted_ = false;
    trialsStarted_ = false;
    okCounterShown_ = session.switches.okCounter;
    questionCounterShown_ = session.switches.questionCounter;
    comboShown_ = session.switches.comboPopup;
    emit switchesChanged();
    comboText_.clear();
    comboAlpha_ = 1;
    shownComboAlpha_ = 1;
    shownCombo_ = 0;
    endWait_ = 0;
    emit comboChanged();

    // %1 N, %2 the format, %3 the speed
    playInfo_ = qs(withArgs(translate("PlayScene", "%1-back\n%2 · %3"),
                            {std::to_string(session.n), formatWord(session.format),
                             speedWord(session.speed)}));
    const std::string n = std::to_string(std::clamp(session.n, 1, 10));
    answerHint_ = qs(withArgs(translate("PlayScene", "Which matches the tile %1 back?"), {n}));
    emit textsChanged();
    // Nobody looking means nobody answering: pause instead of judging an empty room.
    inactiveHook_ = onAppInactive([this] { pauseOnLeave(); });

    soundFormat_ = session.format == PlayFormat::Sound;
    emit formatChanged();
    // The screens only offer 1 to 10; anything else would read outside the history.
    cycle_.start(session.n, session.questionCount, storedValue(session.speed));
    if (cycle_.rules().n() != session.n)
        log::write("play: N " + std::to_string(session.n) + " is outside 1 to 10, playing " +
                   std::to_string(cycle_.rules().n()));
    checkResources();
    ready_ = true;
}

void PlayScreen::frame(float dt) {
    // The tiles and marks shown before this frame count it first; the cycle may show more.
    effects_.advance(dt);
    if (ready_) {
        ServiceRandom random;
        cycle_.step(dt, random, *this);
    }
    elapsed_ += dt;
    showCounters();

    if (elapsed_ > kCountdownDelay && !countdownStarted_) {
        countdownStarted_ = true;
        emit countdownChanged();
        emit countdownAsked();
    }
    if (countdownStarted_ && !trialsStarted_) showCountdownStep();
    if (elapsed_ > cycle_.leadIn && !trialsStarted_) {
        trialsStarted_ = true;
        emit countdownChanged();
    }

    comboPopup();

    if (cycle_.ended && !leaving_) {
        endWait_ += dt;
        if (endWait_ > kEndWait) {
            // Copied now: the cycle goes with this screen before the result screen exists.
            const PlayCounts counts = cycle_.counts();
            handover::putPlay(counts);
            leaving_ = true;
            flow::leave(scenes::kPlay, "finish");
        }
    }
}

void PlayScreen::answerPosition() {
    act("answerPosition", [this] { select(PositionButton, nback::Press::Position); });
}
void PlayScreen::answerNumber() {
    act("answerNumber", [this] { select(NumberButton, nback::Press::Stimulus); });
}
void PlayScreen::answerSound() {
    act("answerSound", [this] { select(SoundButton, nback::Press::Stimulus); });
}
void PlayScreen::answerBoth() {
    act("answerBoth", [this] { select(BothButton, nback::Press::Both); });
}
void PlayScreen::answerNeither() {
    act("answerNeither", [this] { select(NeitherButton, nback::Press::Neither); });
}

void PlayScreen::pause() {
    act("pause", [this] {
        if (leaving_) return;
        setPaused(true);
    });
}

void PlayScreen::quit() {
    act("quit", [this] {
        setPaused(false);
        leaving_ = true;
        flow::leave(scenes::kPlay, "quit");
    });
}

void PlayScreen::resume() {
    act("resume", [this] { setPaused(false); });
}

QStringList PlayScreen::buttonFaces() const {
    QStringList out;
    for (size_t b = 0; b < faces_.size(); ++b) {
        const char* face = soundFormat_ && b == BothButton ? kSoundBothFace : kFaceImages[b];
        out << QString::fromLatin1(face) + kFaceEndings[static_cast<int>(faces_[b])];
    }
    return out;
}

int PlayScreen::wrongButton() const {
    bool answerShownElsewhere = false;
    int selected = -1;
    for (int b = 0; b < static_cast<int>(faces_.size()); ++b) {
        if (!buttonShown(static_cast<AnswerButton>(b))) continue;
        if (faces_[b] == Face::Selected) selected = b;
        if (faces_[b] == Face::Ng) answerShownElsewhere = true;
    }
    return answerShownElsewhere ? selected : -1;
}

void PlayScreen::tileShown(const nback::Trial& trial) {
    auto [x, y] = TrialCycle::cellPosition(trial.position);
    effects_.add("tile", soundFormat_ ? kSoundTileImage : kDigitImages[trial.stimulus], x, y,
                 kTileLifetime);
    if (soundFormat_) emit stimulusAsked(trial.stimulus);
}

void PlayScreen::judged(const nback::Judgement& j) {
    AnswerButton right = NeitherButton;
    switch (nback::rightPress(j.right)) {
        case nback::Press::Position: right = PositionButton; break;
        case nback::Press::Stimulus: right = soundFormat_ ? SoundButton : NumberButton; break;
        case nback::Press::Both: right = BothButton; break;
        case nback::Press::Neither:
        case nback::Press::None: break;
    }
    emit judgeSoundAsked(j.correct);
    setFace(right, j.correct ? Face::Ok : Face::Ng);

    // A short mark over the cell of this trial, gone after its lifetime.
    auto [x, y] = TrialCycle::cellPosition(cycle_.rules().trialBack(0).position);
    if (j.correct) effects_.add("okMark", kOkMarkImage, x, y, kOkMarkLifetime);
    else effects_.add("ngMark", kNgMarkImage, x, y, kNgMarkLifetime);
}

void PlayScreen::cycleEnded() {
    // From the last free trial's end on the buttons look live; they take presses once the
    // next tile is shown.
    if (cycle_.rules().trialsShown() < cycle_.rules().n()) return;
    buttonsLive_ = true;
    for (int b = 0; b < static_cast<int>(faces_.size()); ++b)
        if (buttonShown(static_cast<AnswerButton>(b))) faces_[b] = Face::Idle;
    emit buttonsChanged();
}

void PlayScreen::select(AnswerButton button, nback::Press press) {
    if (!cycle_.press(press)) return;
    for (int b = 0; b < static_cast<int>(faces_.size()); ++b)
        if (buttonShown(static_cast<AnswerButton>(b)) || b == button)
            faces_[b] = b == button ? Face::Selected : Face::Idle;
    emit buttonsChanged();
}

void PlayScreen::setFace(AnswerButton button, Face face) {
    faces_[button] = face;
    emit buttonsChanged();
}

// Only the digit or the sound button is shown: the one of the play's format.
bool PlayScreen::buttonShown(AnswerButton button) const {
    if (button == NumberButton) return !soundFormat_;
    if (button == SoundButton) return soundFormat_;
    return true;
}

void PlayScreen::showCounters() {
    const QString correct = QString::number(cycle_.rules().correctCount());
    const QString progress = QString::number(cycle_.rules().questionsAsked()) + "/" +
                             QString::number(cycle_.rules().questionCount());
    if (correct == correctCount_ && progress == questionProgress_) return;
    correctCount_ = correct;
    questionProgress_ = progress;
    emit countersChanged();
}

// The countdown sound beeps once a second from the countdown delay on; the display follows
// it: 3, 2, 1, then the start word until the first trial begins.
void PlayScreen::showCountdownStep() {
    const int beat = static_cast<int>(std::floor(elapsed_ - kCountdownDelay));
    const int left = 3 - beat;
    const QString text = left >= 1 ? QString::number(left) : qs(translate("PlayScene", "Start!"));
    if (text == countdownText_) return;
    countdownText_ = text;
    emit countdownChanged();
}

// Shown at full strength whenever a run of two or more grows, fading 0.01 of alpha a frame:
// it counts frames, not time, so the stop panel's pause does not hold it. The alpha drawn is
// the one of the frame before, as the fade steps after it is shown.
void PlayScreen::comboPopup() {
    const int32_t now = cycle_.rules().currentCombo();
    if (now < 2) {
        comboAlpha_ = 1;
        shownCombo_ = 0;  // a later run shows again even when it only reaches the old value
        if (comboText_.isEmpty()) return;
        comboText_.clear();
        emit comboChanged();
        return;
    }
    shownComboAlpha_ = comboAlpha_;
    comboAlpha_ -= kComboFadePerFrame;
    if (now != shownCombo_) {
        comboAlpha_ = 1;
        shownCombo_ = now;
        shownComboAlpha_ = 1;
        comboText_ = qs(withArgs(translate("PlayScene", "%1Combo!"), {std::to_string(now)}));
    }
    emit comboChanged();
}

void PlayScreen::setPaused(bool paused) {
    Engine::instance().setTimeScale(paused ? 0.0f : 1.0f);
    g_clockHeld = paused;
    if (paused_ == paused) return;
    paused_ = paused;
    emit pausedChanged();
}

void PlayScreen::pauseOnLeave() {
    if (Engine::instance().screen() != this) return;
    if (leaving_ || paused_ || cycle_.ended) return;
    setPaused(true);
}

// A play without one of its pictures or sounds would show blank tiles or stay silent:
// refuse to start it with a message naming what is missing.
void PlayScreen::checkResources() {
    std::vector<std::string> images;
    for (const char* ending : kFaceEndings)
        for (const char* face : {"ALL_BTN", kSoundBothFace, "NO_BTN", "NUM_BTN", "POSI_BTN", "SE_BTN"})
            images.push_back(std::string(face) + ending);
    images.push_back(kSoundTileImage);
    images.insert(images.end(), std::begin(kDigitImages), std::end(kDigitImages));
    std::string missing;
    for (const std::string& img : images)
        if (!resources::imageExists(img)) missing += " image " + img;
    std::vector<std::string> sounds = {"SE_OK", "SE_NG"};
    for (int32_t i = 0; i < 9; ++i) sounds.push_back(stimulusSoundResource(i));
    for (const std::string& sound : sounds)
        if (!resources::soundExists(sound)) missing += " sound " + sound;
    if (!missing.empty()) throw std::runtime_error("play screen cannot start, missing:" + missing);
}

NB_REGISTER_SCREEN(scenes::kPlay, PlayScreen);

}  // namespace nb
