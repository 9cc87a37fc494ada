/*
 * Carries one play from draw to score. nextTrial() pushes a trial into the history, press()
 * overwrites the pending answer, judge() compares history entries 0 and N and updates the counts,
 * and endTrial() clears the answer so it cannot carry over to the next trial.
 */
#include "nback/play_rules.h"

#include <algorithm>

#include "nback/draw.h"

namespace nb::nback {

int32_t PlayRules::playableN(int32_t requested) { return std::clamp(requested, 1, kMaxN); }

PlayRules::PlayRules(int32_t n, int32_t questionCount)
    : n_(playableN(n)), questionCount_(questionCount > 0 ? questionCount : kDefaultQuestions) {}

Trial PlayRules::nextTrial(Random& random) {
    // Counted before judging() is asked: with N = 2, trials 1 and 2 are free and trial 3 is the
    // first judged.
    trialsShown_ += 1;
    Trial t;
    if (!judging()) {
        t = drawFreeTrial(random);
    } else {
        questionsAsked_ += 1;
        drawn_ = drawMatch(random);
        // Entry n - 1 is the trial that is N back once this one is stored.
        t = drawTrialMatching(random, drawn_, history_.back(n_ - 1));
    }
    history_.push(t);
    return t;
}

bool PlayRules::press(Press press) {
    if (!judging()) return false;
    pressed_ = press;
    return true;
}

std::optional<Judgement> PlayRules::judge() {
    // trialsShown_ doubles as the current trial's number, so a repeated call cannot score the same
    // trial twice.
    if (!judging() || judgedTrial_ == trialsShown_) return std::nullopt;
    judgedTrial_ = trialsShown_;
    Judgement j;
    j.right = matchOf(history_.back(0), history_.back(n_));
    j.correct = isCorrect(pressed_, j.right);
    if (j.correct) correctCount_ += 1;
    combo_.count(j.correct);
    countStreams(tally_, j.right, pressed_);
    return j;
}

void PlayRules::endTrial() { pressed_ = Press::None; }

PlayCounts PlayRules::counts(float seconds) const {
    PlayCounts c;
    c.seconds = seconds;
    c.correct = correctCount_;
    c.questions = questionCount_;
    c.position = {tally_.positionCorrect, tally_.positionJudged};
    c.stimulus = {tally_.stimulusCorrect, tally_.stimulusJudged};
    c.bestCombo = combo_.longest;
    return c;
}

}  // namespace nb::nback
