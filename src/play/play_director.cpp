/*
 * Runs the play screen around the TrialGenerator, which owns the trial clock and the rules.
 * start() looks up the layout's nodes and the generator; update() then reads the rules afresh each
 * frame for the counters and the combo, moves the countdown on by the generator's own delays, and
 * waits for its ended flag before leaving. Pausing works through the engine-wide time scale, with
 * paused_ recording that this screen has stopped it. leaving_ is set once by either exit, finish
 * or quit, and blocks the other as well as any later pause.
 */
#include "play/play_director.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/app_state.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "play/effect_timers.h"
#include "play/trial_generator.h"
#include "records/result_director.h"
#include "state/scene_flow.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace nb {

// The inactive hook captures this, so it must not outlive the object. A time scale left at 0 would
// carry over into the next screen.
PlayDirector::~PlayDirector() {
    if (inactiveHook_) removeAppInactive(inactiveHook_);
    if (paused_) Engine::instance().setTimeScale(1.0f);
}

void PlayDirector::start() {
    countdownStarted_ = false;
    trialsStarted_ = false;

    correctCountText_ = find("correctCountText");
    correctIcon_ = find("correctIcon");
    questionProgressText_ = find("questionProgressText");
    questionIcon_ = find("questionIcon");
    comboText_ = find("comboText");
    countdownText_ = find("countdownText");
    countdownText_.setActive(false);
    stopPanel_ = find("stopPanel");
    stopPanel_.setActive(false);
    countdownSound_ = find("countdownSound");

    // The switches only hide the nodes; update() goes on writing their texts either way.
    comboText_.setActive(session.switches.comboPopup);
    questionProgressText_.setActive(session.switches.questionCounter);
    questionIcon_.setActive(session.switches.questionCounter);
    correctCountText_.setActive(session.switches.okCounter);
    correctIcon_.setActive(session.switches.okCounter);

    comboText_.setText("");

    generator_ = find("trialGenerator").component<TrialGenerator>();
    if (!generator_) throw std::runtime_error("play screen has no TrialGenerator");

    comboAlpha_ = 1;
    // The layout's colour is kept because the fade overwrites the node's own colour with a
    // changing alpha.
    comboColor_ = comboText_.color();

    shownCombo_ = 0;
    endWait_ = 0;

    // %1 N, %2 the format, %3 the speed
    find("playInfo").setText(withArgs(translate("PlayScene", "%1-back\n%2 · %3"),
                                      {std::to_string(session.n), formatWord(session.format),
                                       speedWord(session.speed)}));
    // The hint stays within the playable range: a session n of 12 gives 10, and 0 gives 1.
    const std::string n = std::to_string(std::clamp(session.n, 1, 10));
    find("answerHint").setText(withArgs(translate("PlayScene", "Which matches the tile %1 back?"), {n}));
    // Nobody looking means nobody answering: pause instead of judging an empty room.
    inactiveHook_ = onAppInactive([this] { pauseOnLeave(); });
}

void PlayDirector::update(float dt) {
    TrialGenerator* g = generator_;
    if (!g) return;
    elapsed_ += dt;

    correctCountText_.setText(std::to_string(g->rules().correctCount()));
    questionProgressText_.setText(std::to_string(g->rules().questionsAsked()) + "/" +
                                  std::to_string(g->rules().questionCount()));

    if (elapsed_ > g->countdownDelay && !countdownStarted_) {
        countdownText_.setActive(true);
        countdownSound_.playSound();
        countdownStarted_ = true;
    }
    // This step comes before the node is destroyed below, and trialsStarted_ keeps later frames
    // from touching it. One long frame may start and end the countdown at once.
    if (countdownStarted_ && !trialsStarted_) showCountdownStep();
    if (elapsed_ > g->leadIn && !trialsStarted_) {
        countdownText_.destroy();
        trialsStarted_ = true;
    }

    comboPopup();

    if (g->ended && !leaving_) {
        endWait_ += dt;
        if (endWait_ > kEndWait) {
            // Copied now: the generator goes with this scene before the result screen exists.
            const PlayCounts counts = g->counts();
            // The hook is set before the scene change is requested and holds its own copy of the
            // counts, with no pointer to this screen. quit() sets none, so an abandoned play hands
            // nothing over.
            Engine::instance().onSceneLoaded([counts](Scene& s) { handOverTo(s, counts); });
            leaving_ = true;
            flow::leave(scenes::kPlay, "finish");
        }
    }
}

void PlayDirector::pause() {
    if (leaving_) return;
    stopPanel_.setActive(true);
    Engine::instance().setTimeScale(0.0f);
    paused_ = true;
}

void PlayDirector::quit() {
    stopPanel_.setActive(false);
    Engine::instance().setTimeScale(1.0f);
    paused_ = false;
    // Stops update() from also finishing the play if the generator has already ended.
    leaving_ = true;
    flow::leave(scenes::kPlay, "quit");
}

void PlayDirector::resume() {
    stopPanel_.setActive(false);
    Engine::instance().setTimeScale(1.0f);
    paused_ = false;
}

// Runs on the result screen once its objects exist and before its start(); the engine
// withdraws the hook after this one scene change.
void PlayDirector::handOverTo(Scene& result, const PlayCounts& counts) {
    auto* r = result.find("resultDirector").component<ResultDirector>();
    if (!r) {
        log::write("play: no ResultDirector on " + result.name() + " to receive the counts");
        return;
    }
    r->counts = counts;
}

// The countdown sound beeps once a second from the countdown delay on; the display follows
// it: 3, 2, 1, then the start word until the first trial begins.
void PlayDirector::showCountdownStep() {
    // Called only once the delay has passed, so beat is never negative. With a delay of 1.0, 2.3
    // seconds elapsed gives beat 1 and shows 2; from 4.0 on, left is 0 and the start word appears.
    const int beat = static_cast<int>(std::floor(elapsed_ - generator_->countdownDelay));
    const int left = 3 - beat;
    if (left >= 1) countdownText_.setText(std::to_string(left));
    else countdownText_.setText(translate("PlayScene", "Start!"));
}

// Shown at full strength whenever a run of two or more grows, fading 0.01 of alpha a frame.
void PlayDirector::comboPopup() {
    const int32_t now = generator_->rules().currentCombo();
    if (now < 2) {
        comboAlpha_ = 1;
        comboText_.setText("");
        shownCombo_ = 0;  // a later run shows again even when it only reaches the old value
        return;
    }
    comboText_.setColor(Color{comboColor_.r, comboColor_.g, comboColor_.b, comboAlpha_});
    // A fixed step per frame whatever dt is: about 100 frames from full to invisible, some 1.7
    // seconds at 60 frames a second.
    comboAlpha_ -= kComboFadePerFrame;
    // A run going from 2 to 3 lands here and replaces the faded colour set above in the same
    // frame.
    if (now != shownCombo_) {
        comboAlpha_ = 1;
        shownCombo_ = now;
        comboText_.setColor(Color{comboColor_.r, comboColor_.g, comboColor_.b, 1});
        comboText_.setText(withArgs(translate("PlayScene", "%1Combo!"), {std::to_string(now)}));
    }
}

void PlayDirector::pauseOnLeave() {
    // After the last trial nothing is left to judge, so the wait for the result screen runs on.
    if (leaving_ || paused_ || !generator_ || generator_->ended) return;
    pause();
}

namespace {
void setupPlayScene(Scene& s) {
    // The generator must be in place before the director's start() looks it up, as that throws
    // without it.
    auto& gen = s.find("trialGenerator").addComponent<TrialGenerator>();
    auto& d = s.root().addComponent<PlayDirector>();
    s.handle("onAnswerPosition", [&gen] { gen.answerPosition(); });
    s.handle("onAnswerNumber", [&gen] { gen.answerNumber(); });
    s.handle("onAnswerSound", [&gen] { gen.answerSound(); });
    s.handle("onAnswerBoth", [&gen] { gen.answerBoth(); });
    s.handle("onAnswerNeither", [&gen] { gen.answerNeither(); });
    s.handle("onPause", [&d] { d.pause(); });
    s.handle("onQuit", [&d] { d.quit(); });
    s.handle("onResume", [&d] { d.resume(); });
    // The generator creates tiles and marks but never removes them; the timer attached to each new
    // instance does.
    s.onInstantiate(TrialGenerator::kTileTemplate, [](Node n) { n.addComponent<TileTimer>(); });
    s.onInstantiate(TrialGenerator::kOkMarkTemplate, [](Node n) { n.addComponent<OkMarkTimer>(); });
    s.onInstantiate(TrialGenerator::kNgMarkTemplate, [](Node n) { n.addComponent<NgMarkTimer>(); });
}
NB_REGISTER_SCENE(scenes::kPlay, setupPlayScene);
}  // namespace

}  // namespace nb
